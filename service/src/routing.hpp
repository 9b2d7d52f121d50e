// Which handler answers a request.
#pragma once

#include <string>
#include <string_view>

#include "url.hpp"

namespace veyra::service {

enum class Endpoint {
    chat,
    probe,
    connectionTest,
    selectLocalModel,
    runtimeSetup,
    preflight,
    unknown
};

std::string_view endpointName(Endpoint endpoint);

struct RouteMatch {
    Endpoint endpoint = Endpoint::unknown;
    bool knownPath = false;  // the path exists, whatever the method
    bool methodAllowed = false;
    std::string_view allow;    // methods for a 405 answer
    std::string testUpstream;  // the decoded id of ?test=
};

RouteMatch matchRoute(std::string_view method, const Target& target);

}  // namespace veyra::service
