// The web build compressed into the executable by the build.
#pragma once

#include "embedded_files.hpp"

namespace veyra::shell {

extern const EmbeddedFiles web_files;

}  // namespace veyra::shell
