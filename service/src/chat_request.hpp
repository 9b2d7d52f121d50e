// The chat request body: checked before anything is sent upstream.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.hpp"
#include "config.hpp"

namespace veyra::service {

struct ChatMessage {
    std::string role;
    std::string content;
};

struct ChatRequest {
    std::vector<ChatMessage> messages;
    const CatalogModel* model = nullptr;
    // The caller's id when it is a short plain token, else empty.
    std::string requestId;
};

// The error is a sentence naming what is wrong with the body.
std::expected<ChatRequest, std::string> parseChatRequest(std::string_view body,
                                                         const Limits& limits);

// A request id safe to echo and log: 1 to 128 of [A-Za-z0-9._:-].
bool isPlainRequestId(std::string_view id);

// The body sent to an OpenAI-compatible chat-completions endpoint.
std::string upstreamChatBody(const ChatRequest& request, std::string_view upstreamModel);
std::string upstreamProbeBody(std::string_view upstreamModel);

}  // namespace veyra::service
