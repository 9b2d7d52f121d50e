// The platform services behind the native commands, kept behind an interface so dispatch is testable.
#pragma once

#include <string_view>

namespace veyra::shell {

class HostServices {
 public:
  virtual ~HostServices() = default;
  virtual void write_log_line(std::string_view line) = 0;
};

}  // namespace veyra::shell
