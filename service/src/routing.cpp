#include "routing.hpp"

namespace veyra::service {

std::string_view endpointName(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::chat:
            return "chat";
        case Endpoint::probe:
            return "probe";
        case Endpoint::connectionTest:
            return "connection-test";
        case Endpoint::selectLocalModel:
            return "local-model-select";
        case Endpoint::runtimeSetup:
            return "runtime-setup";
        case Endpoint::preflight:
            return "preflight";
        case Endpoint::unknown:
            break;
    }
    return "unknown";
}

RouteMatch matchRoute(std::string_view method, const Target& target) {
    RouteMatch match;
    auto fixed = [&](Endpoint endpoint, std::string_view only) {
        match.knownPath = true;
        match.allow = only;
        if (method == "OPTIONS") {
            match.endpoint = Endpoint::preflight;
            match.methodAllowed = true;
        } else if (method == only) {
            match.endpoint = endpoint;
            match.methodAllowed = true;
        }
        return match;
    };
    if (target.path == "/api/local-models/select") return fixed(Endpoint::selectLocalModel, "POST");
    if (target.path == "/api/local-runtimes/setup") return fixed(Endpoint::runtimeSetup, "POST");
    if (target.path != "/api/chat") return match;

    match.knownPath = true;
    match.allow = "GET, POST";
    if (method == "OPTIONS") {
        match.endpoint = Endpoint::preflight;
        match.methodAllowed = true;
        return match;
    }
    auto probe = target.query.find("probe");
    auto test = target.query.find("test");
    if (method == "GET") {
        match.methodAllowed = probe != target.query.end() && probe->second == "1";
        if (match.methodAllowed) match.endpoint = Endpoint::probe;
    } else if (method == "POST") {
        match.methodAllowed = true;
        if (test != target.query.end()) {
            match.endpoint = Endpoint::connectionTest;
            match.testUpstream = test->second;
        } else {
            match.endpoint = Endpoint::chat;
        }
    }
    return match;
}

}  // namespace veyra::service
