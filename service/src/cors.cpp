#include "cors.hpp"

#include <algorithm>
#include <cctype>

#include "catalogue.hpp"

namespace veyra::service {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

OriginCheck checkOrigin(std::optional<std::string_view> origin,
                        const std::vector<std::string>& allowed) {
    if (!origin) return {true, std::nullopt};
    if (std::ranges::find(allowed, *origin) == allowed.end()) return {false, std::nullopt};
    return {true, std::string(*origin)};
}

bool isAllowedRequestHeader(std::string_view name) {
    auto n = lower(name);
    if (n == "content-type" || n == "accept" || n == "authorization" || n == "x-veyra-experience")
        return true;
    constexpr std::string_view prefix = "x-veyra-key-";
    return n.starts_with(prefix) && findUpstream(std::string_view(n).substr(prefix.size()));
}

Preflight answerPreflight(const OriginCheck& origin, std::optional<std::string_view> method,
                          std::optional<std::string_view> requestHeaders,
                          bool privateNetworkAsked) {
    Preflight answer;
    if (!origin.allowed || !origin.allowOrigin || !method) return answer;
    if (*method != "GET" && *method != "POST") return answer;
    std::string allowHeaders;
    if (requestHeaders) {
        std::string_view rest = *requestHeaders;
        while (!rest.empty()) {
            auto comma = rest.find(',');
            auto name = trim(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            if (name.empty()) continue;
            if (!isAllowedRequestHeader(name)) return answer;
            if (!allowHeaders.empty()) allowHeaders += ", ";
            allowHeaders += lower(name);
        }
    }
    answer.ok = true;
    answer.headers = {{"Access-Control-Allow-Origin", *origin.allowOrigin},
                      {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                      {"Access-Control-Max-Age", "600"},
                      {"Vary", "Origin"}};
    if (!allowHeaders.empty())
        answer.headers.emplace_back("Access-Control-Allow-Headers", allowHeaders);
    if (privateNetworkAsked)
        answer.headers.emplace_back("Access-Control-Allow-Private-Network", "true");
    return answer;
}

}  // namespace veyra::service
