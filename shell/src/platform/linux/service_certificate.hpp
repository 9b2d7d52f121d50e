// The connection service's certificate, fixed when the shell was built (empty when none was given).
#pragma once

#include <string_view>

namespace veyra::shell::platform {

std::string_view service_certificate_pem();

}  // namespace veyra::shell::platform
