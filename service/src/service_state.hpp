// What the running service holds: its settings, TLS contexts and the local selection.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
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
    std::atomic<std::size_t> connections{0};
    std::atomic<std::uint64_t> served{0};
    std::ostream* log = nullptr;

    // The io_context runs on several threads; these two are shared by every connection.
    std::optional<LocalSelection> selection() const {
        std::lock_guard lock(mutex_);
        return localSelection_;
    }
    void select(LocalSelection chosen) {
        std::lock_guard lock(mutex_);
        localSelection_ = std::move(chosen);
    }
    // When a runtime was last started from here, so the probe can say "starting".
    bool recentlyLaunched(std::string_view id, std::chrono::steady_clock::duration window) const {
        std::lock_guard lock(mutex_);
        auto it = launches_.find(id);
        return it != launches_.end() && std::chrono::steady_clock::now() - it->second < window;
    }
    void markLaunched(std::string_view id, bool launched) {
        std::lock_guard lock(mutex_);
        if (launched)
            launches_[std::string(id)] = std::chrono::steady_clock::now();
        else if (auto it = launches_.find(id); it != launches_.end())
            launches_.erase(it);
    }

    const BaseUrl& baseOf(std::string_view upstreamId) const {
        return config.upstreamBases.find(upstreamId)->second;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<LocalSelection> localSelection_;
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> launches_;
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
