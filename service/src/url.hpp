// Upstream base addresses and request targets.
#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace veyra::service {

struct BaseUrl {
    bool tls = false;
    std::string host;
    std::string port;
    // Path prefix without a trailing slash ("" for the root).
    std::string path;

    bool isLoopback() const;
    std::string display() const;  // scheme://host:port/path, for the log
};

std::expected<BaseUrl, std::string> parseBaseUrl(std::string_view text);

struct Target {
    std::string path;
    std::map<std::string, std::string, std::less<>> query;
};

// Splits a request target into its path and decoded query; nullopt for malformed escapes.
std::optional<Target> parseTarget(std::string_view target);
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace veyra::service
