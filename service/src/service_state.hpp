// What the running service holds: its settings, TLS contexts and the local selection.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "asio.hpp"
#include "catalogue.hpp"
#include "config.hpp"
#include "credentials.hpp"

namespace veyra::service {

struct ServiceState {
    explicit ServiceState(Config cfg) : config(std::move(cfg)) {}

    Config config;
    ssl::context serverTls{ssl::context::tls_server};
    ssl::context clientTls{ssl::context::tls_client};
    std::map<std::string, Secret, std::less<>> envKeys;
    std::optional<LocalSelection> localSelection;
    // When a runtime was last started from here, so the probe can say "starting".
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> launches;
    std::size_t connections = 0;
    std::uint64_t served = 0;
    std::ostream* log = nullptr;

    const BaseUrl& baseOf(std::string_view upstreamId) const {
        return config.upstreamBases.find(upstreamId)->second;
    }
};

// Native MLX serves only Apple Silicon Macs.
constexpr bool mlxSupported() {
#if defined(__APPLE__) && defined(__aarch64__)
    return true;
#else
    return false;
#endif
}

}  // namespace veyra::service
