#include "commands.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host_services.hpp"

namespace veyra::shell {
namespace {

class RecordingHost : public HostServices {
 public:
  void write_log_line(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

std::vector<CommandAnswer> send(HostServices& host, const std::string& name, nlohmann::json args = nlohmann::json::object()) {
  std::vector<CommandAnswer> answers;
  handle_page_request(host, CommandRequest{name, std::move(args), [&](CommandAnswer a) { answers.push_back(a); }});
  return answers;
}

struct RefusalCase {
  std::string name;
  std::string text;
};

class PageRequestRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(PageRequestRefusal, AnswersOnceWithTheRefusalText) {
  RecordingHost host;
  const auto answers = send(host, GetParam().name, {{"path", "https://example.com"}});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], CommandAnswer::reject(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageRequestRefusal,
    testing::Values(RefusalCase{"plugin:shell|open", "Command plugin:shell|open not allowed by ACL"},
                    RefusalCase{"plugin:dialog|message", "Command plugin:dialog|message not allowed by ACL"},
                    RefusalCase{"plugin:dialog|confirm", "Command plugin:dialog|confirm not allowed by ACL"},
                    RefusalCase{"plugin:window|title", "Command plugin:window|title not allowed by ACL"},
                    RefusalCase{"open_everything", "Command open_everything not found"},
                    RefusalCase{"", "Command  not found"}));

struct MessageCase {
  std::string text;
  bool valid;
  std::string name;
  std::string args;
};

class BridgeMessageParse : public testing::TestWithParam<MessageCase> {};

TEST_P(BridgeMessageParse, AcceptsOnlyANamedCommandWithObjectArguments) {
  const auto parsed = parse_bridge_message(GetParam().text);
  ASSERT_EQ(parsed.has_value(), GetParam().valid);
  if (!parsed) return;
  EXPECT_EQ(parsed->name, GetParam().name);
  EXPECT_EQ(parsed->args.dump(), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeMessageParse,
                         testing::Values(MessageCase{R"({"cmd":"log_error","args":{"message":"x"}})", true, "log_error",
                                                     R"({"message":"x"})"},
                                         MessageCase{R"({"cmd":"secret_has"})", true, "secret_has", "{}"},
                                         MessageCase{R"({"cmd":"secret_has","args":[1]})", true, "secret_has", "{}"},
                                         MessageCase{R"({"cmd":7})", false, "", ""},
                                         MessageCase{R"(["log_error"])", false, "", ""},
                                         MessageCase{"not json", false, "", ""}, MessageCase{"", false, "", ""}));

}  // namespace
}  // namespace veyra::shell
