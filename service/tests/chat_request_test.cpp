#include "chat_request.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace veyra::service {
namespace {

struct BodyCase {
    std::string name;
    std::string body;
    std::string error;  // empty: accepted
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class ChatBodies : public ::testing::TestWithParam<BodyCase> {};

Limits smallLimits() {
    Limits limits;
    limits.maxMessages = 3;
    limits.maxMessageBytes = 10;
    return limits;
}

TEST_P(ChatBodies, AreCheckedBeforeAnythingIsSent) {
    auto result = parseChatRequest(GetParam().body, smallLimits());
    if (GetParam().error.empty()) {
        EXPECT_TRUE(result.has_value()) << result.error();
    } else {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), GetParam().error);
    }
}

const std::string user = R"({"role":"user","content":"hi","turnId":"turn-1"})";

INSTANTIATE_TEST_SUITE_P(
    Table, ChatBodies,
    ::testing::Values(
        BodyCase{"valid",
                 R"({"modelId":"gemini_eu","requestId":"req-1","messages":[)" + user + "]}", ""},
        BodyCase{"extra_fields_ignored",
                 R"({"modelId":"gemini_eu","x":1,"messages":[{"role":"system","content":""},)" +
                     user + "]}",
                 ""},
        BodyCase{"not_json", "{", "The request body is not valid JSON."},
        BodyCase{"not_object", "[]", "The request body must be a JSON object."},
        BodyCase{"no_model", R"({"messages":[)" + user + "]}",
                 "The request does not name a model."},
        BodyCase{"unknown_model", R"({"modelId":"gpt-9","messages":[)" + user + "]}",
                 "The requested model is not offered by this service."},
        BodyCase{"old_model_id", R"({"modelId":"eden-care","messages":[)" + user + "]}",
                 "The requested model is not offered by this service."},
        BodyCase{"no_messages", R"({"modelId":"gemini_eu","messages":[]})",
                 "The request has no messages."},
        BodyCase{"messages_not_list", R"({"modelId":"gemini_eu","messages":"hi"})",
                 "The request has no messages."},
        BodyCase{"too_many",
                 R"({"modelId":"gemini_eu","messages":[)" + user + "," + user + "," + user + "," +
                     user + "]}",
                 "The request has more messages than the service accepts."},
        BodyCase{"unknown_role",
                 R"({"modelId":"gemini_eu","messages":[{"role":"tool","content":"x"}]})",
                 "Each message needs the role system, user or assistant."},
        BodyCase{"content_not_text",
                 R"({"modelId":"gemini_eu","messages":[{"role":"user","content":["x"]}]})",
                 "Each message needs its content as text."},
        BodyCase{"content_too_long",
                 R"({"modelId":"gemini_eu","messages":[{"role":"user","content":"12345678901"}]})",
                 "A message is longer than the service accepts."},
        BodyCase{"turn_id_not_text",
                 R"({"modelId":"gemini_eu","messages":[{"role":"user","content":"x","turnId":3}]})",
                 "A message's turnId must be text."},
        BodyCase{"no_user_message",
                 R"({"modelId":"gemini_eu","messages":[{"role":"assistant","content":"x"}]})",
                 "The request has no message from the clinician."},
        BodyCase{"message_not_object", R"({"modelId":"gemini_eu","messages":[1]})",
                 "Each message must be a JSON object."}),
    [](const auto& info) { return info.param.name; });

TEST(ChatBodies, KeepOnlyPlainRequestIds) {
    for (auto [id, kept] :
         std::vector<std::pair<std::string, bool>>{{"req-m3k2x1", true},
                                                   {"a.b_c:d", true},
                                                   {"", false},
                                                   {"with space", false},
                                                   {"line\nbreak", false},
                                                   {std::string(129, 'a'), false}}) {
        nlohmann::json body{{"modelId", "gemini_eu"},
                            {"requestId", id},
                            {"messages", {{{"role", "user"}, {"content", "x"}}}}};
        auto request = parseChatRequest(body.dump(), Limits{});
        ASSERT_TRUE(request);
        EXPECT_EQ(request->requestId, kept ? id : "") << id;
    }
}

TEST(UpstreamBody, AsksForAStreamWithUsageAndDropsPageFields) {
    auto request =
        parseChatRequest(R"({"modelId":"seek_eu_lite","messages":[)" + user + "]}", Limits{});
    ASSERT_TRUE(request);
    auto body = nlohmann::json::parse(upstreamChatBody(*request, "deepseek-chat"));
    EXPECT_EQ(body["model"], "deepseek-chat");
    EXPECT_EQ(body["stream"], true);
    EXPECT_EQ(body["stream_options"]["include_usage"], true);
    EXPECT_EQ(body["messages"], nlohmann::json::parse(R"([{"role":"user","content":"hi"}])"));
}

}  // namespace
}  // namespace veyra::service
