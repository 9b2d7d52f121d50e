#include "chat_request.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace veyra::service {

namespace {

using nlohmann::json;

bool knownRole(std::string_view role) {
    return role == "system" || role == "user" || role == "assistant";
}

}  // namespace

bool isPlainRequestId(std::string_view id) {
    return !id.empty() && id.size() <= 128 && std::ranges::all_of(id, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == ':' ||
               c == '-';
    });
}

std::expected<ChatRequest, std::string> parseChatRequest(std::string_view body,
                                                         const Limits& limits) {
    json root = json::parse(body, nullptr, false);
    if (root.is_discarded()) return std::unexpected("The request body is not valid JSON.");
    if (!root.is_object()) return std::unexpected("The request body must be a JSON object.");

    ChatRequest request;
    auto modelId = root.find("modelId");
    if (modelId == root.end() || !modelId->is_string())
        return std::unexpected("The request does not name a model.");
    request.model = findModel(modelId->get<std::string>());
    if (request.model == nullptr)
        return std::unexpected("The requested model is not offered by this service.");

    auto messages = root.find("messages");
    if (messages == root.end() || !messages->is_array() || messages->empty())
        return std::unexpected("The request has no messages.");
    if (messages->size() > limits.maxMessages)
        return std::unexpected("The request has more messages than the service accepts.");
    bool hasUser = false;
    for (auto& message : *messages) {
        if (!message.is_object()) return std::unexpected("Each message must be a JSON object.");
        auto role = message.find("role");
        if (role == message.end() || !role->is_string() || !knownRole(role->get<std::string>()))
            return std::unexpected("Each message needs the role system, user or assistant.");
        auto content = message.find("content");
        if (content == message.end() || !content->is_string())
            return std::unexpected("Each message needs its content as text.");
        auto& text = content->get_ref<const std::string&>();
        if (text.size() > limits.maxMessageBytes)
            return std::unexpected("A message is longer than the service accepts.");
        if (auto turn = message.find("turnId");
            turn != message.end() && !turn->is_string() && !turn->is_null())
            return std::unexpected("A message's turnId must be text.");
        hasUser = hasUser || *role == "user";
        request.messages.push_back({role->get<std::string>(), text});
    }
    if (!hasUser) return std::unexpected("The request has no message from the clinician.");

    if (auto id = root.find("requestId");
        id != root.end() && id->is_string() && isPlainRequestId(id->get_ref<const std::string&>()))
        request.requestId = id->get<std::string>();
    return request;
}

std::string upstreamChatBody(const ChatRequest& request, std::string_view upstreamModel) {
    json messages = json::array();
    for (auto& message : request.messages)
        messages.push_back({{"role", message.role}, {"content", message.content}});
    json body{{"model", upstreamModel},
              {"messages", std::move(messages)},
              {"stream", true},
              {"stream_options", {{"include_usage", true}}}};
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string upstreamProbeBody(std::string_view upstreamModel) {
    json body{{"model", upstreamModel},
              {"messages", json::array({{{"role", "user"}, {"content", "Reply with: ok"}}})},
              {"max_tokens", 4},
              {"stream", false}};
    return body.dump();
}

}  // namespace veyra::service
