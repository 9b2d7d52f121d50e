#include "commands.hpp"

#include "host_services.hpp"

namespace veyra::shell {

std::optional<BridgeMessage> parse_bridge_message(std::string_view text) {
  nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
  BridgeMessage out{cmd->get<std::string>(), nlohmann::json::object()};
  auto args = message.find("args");
  if (args != message.end() && args->is_object()) out.args = std::move(*args);
  return out;
}

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

std::string command_not_allowed(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

bool dispatch_command(HostServices&, CommandRequest&) { return false; }

void handle_page_request(HostServices& host, CommandRequest request) {
  if (dispatch_command(host, request)) return;
  // The shell has no framework commands of its own, so the grant allows no framework request.
  if (request.name.starts_with("plugin:")) {
    request.respond(CommandAnswer::reject(command_not_allowed(request.name)));
    return;
  }
  request.respond(CommandAnswer::reject(command_not_found(request.name)));
}

}  // namespace veyra::shell
