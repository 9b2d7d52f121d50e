// Cross-origin rules: the page runs under the shell's own scheme, so every call is cross-origin.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veyra::service {

struct OriginCheck {
    bool allowed = false;
    // Set for an allowed Origin header; absent when the caller sent none.
    std::optional<std::string> allowOrigin;
};

// No Origin header: a program rather than a page, which CORS does not govern.
OriginCheck checkOrigin(std::optional<std::string_view> origin,
                        const std::vector<std::string>& allowed);

bool isAllowedRequestHeader(std::string_view name);

struct Preflight {
    bool ok = false;
    std::vector<std::pair<std::string, std::string>> headers;
};

Preflight answerPreflight(const OriginCheck& origin, std::optional<std::string_view> method,
                          std::optional<std::string_view> requestHeaders, bool privateNetworkAsked);

}  // namespace veyra::service
