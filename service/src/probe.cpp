#include "probe.hpp"

#include "chat_request.hpp"
#include "http_client.hpp"
#include "served_model.hpp"
#include "texts.hpp"
#include "upstream_errors.hpp"
#include "upstream_stream.hpp"

namespace veyra::service {

namespace {

using nlohmann::json;
using namespace net::experimental::awaitable_operators;

JsonAnswer testFailed(http::status status, std::string reason) {
    return {status, {{"ok", false}, {"reason", std::move(reason)}}};
}

JsonAnswer testPassed(const std::string& model) {
    return {http::status::ok, {{"ok", true}, {"model", model}}};
}

struct RuntimeEntries {
    json mlx, ollama, lmstudio;
};

json probeBody(const ServiceState& state, json connections, RuntimeEntries runtimes) {
    json body{{"ok", true},
              {"service", {{"name", "veyra-connection-service"}, {"running", true}}},
              {"credentials",
               {{"source", credentialSourceName(state.config.credentialSource)},
                {"connections", std::move(connections)}}},
              {"runtimes",
               {{"mlx-native", std::move(runtimes.mlx)},
                {"ollama", std::move(runtimes.ollama)},
                {"lmstudio", std::move(runtimes.lmstudio)}}}};
    if (auto selection = state.selection())
        body["localSelection"] = {{"connection", selection->connection},
                                  {"model", selection->model}};
    return body;
}

}  // namespace

net::awaitable<JsonAnswer> probeCatalogue(ServiceState& state, const KeySet& keys) {
    json connections = json::object();
    for (auto& info : upstreams()) {
        if (info.kind != UpstreamKind::cloud) continue;
        auto it = keys.find(info.id);
        connections[std::string(info.id)] = it != keys.end() && it->second.state == KeyState::valid;
    }
    auto* mlx = findUpstream("mlx-native");
    auto* ollama = findUpstream("ollama");
    auto* lmstudio = findUpstream("lmstudio");
    auto [mlxReport, ollamaReport, lmstudioReport] =
        co_await (inspectRuntime(state, *mlx) && inspectRuntime(state, *ollama) &&
                  inspectRuntime(state, *lmstudio));
    co_return JsonAnswer{
        http::status::ok,
        probeBody(state, std::move(connections),
                  {runtimeJson(state, *mlx, mlxReport), runtimeJson(state, *ollama, ollamaReport),
                   runtimeJson(state, *lmstudio, lmstudioReport)})};
}

net::awaitable<JsonAnswer> testConnection(ServiceState& state, std::string_view upstreamId,
                                          const KeySet& keys) {
    const UpstreamInfo* info = findUpstream(upstreamId);
    if (info == nullptr)
        co_return testFailed(http::status::not_found, std::string(texts::unknownConnection));

    if (info->kind == UpstreamKind::local) {
        auto report = co_await inspectRuntime(state, *info);
        if (!report.answered)
            co_return testFailed(http::status::service_unavailable,
                                 texts::localNotRunning(info->label));
        if (report.models.empty())
            co_return testFailed(http::status::conflict, texts::runtimeEmpty(info->label));
        std::string model = report.models.front();
        if (auto selection = state.selection(); selection && selection->connection == info->id)
            model = selection->model;
        co_return testPassed(model);
    }

    auto key = keys.find(info->id);
    if (key == keys.end() || key->second.state == KeyState::absent)
        co_return testFailed(http::status::bad_request,
                             state.config.credentialSource == CredentialSource::serverEnv
                                 ? texts::needServerKey(info->label)
                                 : texts::needKey(info->label));
    if (key->second.state == KeyState::malformed || key->second.state == KeyState::tooLong)
        co_return testFailed(http::status::bad_request,
                             unusableKeyReason(*info, key->second.state));

    auto model = firstModelThrough(info->id).value_or("");
    auto& base = state.baseOf(info->id);
    auto& limits = state.config.limits;
    auto executor = co_await net::this_coro::executor;
    auto answer = co_await fetch(executor, state.clientTls, base,
                                 upstreamRequest(http::verb::post, base, info->chatPath,
                                                 upstreamProbeBody(model), &key->second.key, false),
                                 limits.connectTimeout, limits.firstByteTimeout, 256 * 1024);
    switch (answer.problem) {
        case FetchResult::Problem::unreachable:
            co_return testFailed(http::status::bad_gateway, texts::unreachable(info->label));
        case FetchResult::Problem::timedOut:
            co_return testFailed(http::status::gateway_timeout, texts::slowStart(info->label));
        case FetchResult::Problem::brokeOff:
            co_return testFailed(http::status::bad_gateway, texts::brokeOff(info->label));
        case FetchResult::Problem::none:
            break;
    }
    if (answer.status != 200)
        co_return testFailed(http::status::bad_gateway,
                             errorForStatus(*info, answer.status).reason);
    auto summary = summariseAnswer(answer.body);
    if (!summary)
        co_return testFailed(http::status::bad_gateway,
                             errorForFailure(*info, summary.error()).reason);
    // The upstream's own model name only when it is plainly one: some echo the key there.
    std::vector<std::string_view> heldKeys{key->second.key.view()};
    for (auto& [id, envKey] : state.envKeys) heldKeys.push_back(envKey.view());
    co_return testPassed(passableModelName(summary->model, model, heldKeys));
}

}  // namespace veyra::service
