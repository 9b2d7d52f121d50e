// Local runtimes (Native MLX, Ollama, LM Studio): their state, model lists and start-up.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "asio.hpp"
#include "service_state.hpp"

namespace veyra::service {

struct JsonAnswer {
    http::status status = http::status::ok;
    nlohmann::json body;
};

// Built outside coroutines: g++ 12 mishandles braced JSON literals inside them.
JsonAnswer errorAnswer(http::status status, std::string_view message);

struct RuntimeReport {
    bool available = false;
    std::string state;  // one of disabled, unsupported, missing-engine, starting, ready, offline,
                        // empty, failed
    std::string detail;
    std::vector<std::string> models;
    bool answered = false;  // the runtime's port answered with a model list
};

net::awaitable<RuntimeReport> inspectRuntime(ServiceState& state, const UpstreamInfo& runtime);
nlohmann::json runtimeJson(const ServiceState& state, const UpstreamInfo& runtime,
                           const RuntimeReport& report);

net::awaitable<JsonAnswer> selectLocalModel(ServiceState& state, std::string_view body);
net::awaitable<JsonAnswer> setUpRuntime(ServiceState& state, std::string_view body);

// Collects exited runtime launchers so none is left a zombie.
void reapChildren();

}  // namespace veyra::service
