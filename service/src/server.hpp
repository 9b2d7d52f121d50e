// The HTTPS listener and the handling of each request.
#pragma once

namespace veyra::service {

// Runs the service until SIGINT or SIGTERM; the exit code for main.
int run(int argc, char** argv);

}  // namespace veyra::service
