// The page-to-host bridge: command requests from the page and their answers.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace veyra::shell {

// Exactly one of: a JSON value for the page, or a rejection text.
struct CommandAnswer {
  bool ok;
  std::string text;  // JSON when ok, the rejection text otherwise

  static CommandAnswer value(const nlohmann::json& v) { return {true, v.dump()}; }
  static CommandAnswer null() { return {true, "null"}; }
  static CommandAnswer reject(std::string reason) { return {false, std::move(reason)}; }
  bool operator==(const CommandAnswer&) const = default;
};

using Responder = std::function<void(CommandAnswer)>;

struct CommandRequest {
  std::string name;
  nlohmann::json args;  // always an object
  Responder respond;
};

// What a bridge message carried, before any command runs.
struct BridgeMessage {
  std::string name;
  nlohmann::json args;
};

// Parses {"cmd": name, "args": {...}}; a message of any other form has no command to name.
std::optional<BridgeMessage> parse_bridge_message(std::string_view text);

std::string command_not_found(std::string_view name);
std::string command_not_allowed(std::string_view name);

class HostServices;

// Runs one of the program's own commands; false when the name is not one of them.
bool dispatch_command(HostServices& host, CommandRequest& request);

// Every request the page sends: own commands unchecked, framework requests against the grant.
void handle_page_request(HostServices& host, CommandRequest request);

}  // namespace veyra::shell
