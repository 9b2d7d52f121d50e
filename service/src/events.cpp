#include "events.hpp"

#include <nlohmann/json.hpp>

namespace veyra::service {

namespace {

using nlohmann::json;

std::string frame(std::string_view name, const json& payload) {
    std::string out = "event: ";
    out += name;
    out += "\ndata: ";
    out += payload.dump(-1, ' ', false, json::error_handler_t::replace);
    out += "\n\n";
    return out;
}

}  // namespace

std::string deltaEvent(std::string_view text) { return frame("delta", {{"text", text}}); }

std::string doneEvent(const DoneInfo& done) {
    json payload{{"servedModel", done.servedModel},
                 {"provider", done.provider},
                 {"requestId", done.requestId},
                 {"credentialSource", done.credentialSource}};
    if (!done.usage.empty()) {
        json usage = json::object();
        if (done.usage.inputTokens) usage["inputTokens"] = *done.usage.inputTokens;
        if (done.usage.outputTokens) usage["outputTokens"] = *done.usage.outputTokens;
        if (done.usage.costUsd) usage["costUsd"] = *done.usage.costUsd;
        payload["usage"] = usage;
    }
    return frame("done", payload);
}

std::string errorEvent(const ReplyError& error) {
    return frame("error", {{"kind", errorKindName(error.kind)}, {"reason", error.reason}});
}

std::string keepAliveComment() { return ": keep-alive\n\n"; }

}  // namespace veyra::service
