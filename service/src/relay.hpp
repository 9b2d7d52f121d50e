// The chat relay: one upstream streaming request turned into the page's reply events.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "asio.hpp"
#include "chat_request.hpp"
#include "credentials.hpp"
#include "request_log.hpp"
#include "service_state.hpp"

namespace veyra::service {

// Answers with an event stream and leaves the connection closed.
net::awaitable<void> streamReply(ClientStream& client, ServiceState& state,
                                 const ChatRequest& request,
                                 std::expected<RouteChoice, ReplyError> route,
                                 const std::optional<std::string>& allowOrigin,
                                 RequestRecord& record);

}  // namespace veyra::service
