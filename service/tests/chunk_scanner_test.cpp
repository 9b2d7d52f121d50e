#include "chunk_scanner.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "events.hpp"

namespace veyra::service {
namespace {

struct ScanCase {
    std::string name;
    std::string json;
    bool common;  // read by the scanner; otherwise left to the full parser
    std::string content = {};
    std::string model = {};
    std::string finish = {};
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class Scanner : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scanner, ReadsTheUsualChunkAndLeavesTheRest) {
    auto& c = GetParam();
    auto chunk = scanCommonChunk(c.json);
    ASSERT_EQ(chunk.has_value(), c.common) << c.json;
    if (!chunk) return;
    EXPECT_EQ(chunk->content, c.content);
    EXPECT_EQ(chunk->model.value_or(""), c.model);
    EXPECT_EQ(chunk->finishReason.value_or(""), c.finish);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Scanner,
    ::testing::Values(
        ScanCase{"openai_delta",
                 R"({"id":"c1","object":"chat.completion.chunk","created":1,"model":"gpt-x",)"
                 R"("system_fingerprint":null,"choices":[{"index":0,"delta":{"role":"assistant",)"
                 R"("content":"Hi"},"logprobs":null,"finish_reason":null}],"usage":null})",
                 true, "Hi", "gpt-x", ""},
        ScanCase{"finish_chunk", R"({"choices":[{"delta":{},"finish_reason":"stop"}]})", true, "",
                 "", "stop"},
        ScanCase{"empty_choices", R"( {"choices":[]} )", true, "", "", ""},
        ScanCase{"escapes", R"({"choices":[{"delta":{"content":"a\n\"\u00e9\ud83d\ude00\/"}}]})",
                 true, "a\n\"\xc3\xa9\xf0\x9f\x98\x80/", "", ""},
        ScanCase{"escaped_key", R"({"choices":[{"delta":{"cont\u0065nt":"x"}}]})", true, "x", "",
                 ""},
        ScanCase{"usage_object", R"({"choices":[],"usage":{"prompt_tokens":1}})", false},
        ScanCase{"error", R"({"error":{"message":"x"}})", false},
        ScanCase{"groq_extension", R"({"choices":[],"x_groq":{"id":"r"}})", false},
        ScanCase{"content_parts", R"({"choices":[{"delta":{"content":[]}}]})", false},
        ScanCase{"repeated_content", R"({"choices":[{"delta":{"content":"a","content":"b"}}]})",
                 false},
        ScanCase{"model_not_text", R"({"model":5,"choices":[]})", false},
        ScanCase{"exponent_number", R"({"created":1e400,"choices":[]})", false},
        ScanCase{"trailing_text", R"({"choices":[]} x)", false},
        ScanCase{"lone_surrogate", R"({"choices":[{"delta":{"content":"\ud83d"}}]})", false},
        ScanCase{"overlong_utf8", "{\"choices\":[{\"delta\":{\"content\":\"\xc0\xaf\"}}]}", false},
        ScanCase{"control_character", "{\"choices\":[{\"delta\":{\"content\":\"a\x01\"}}]}", false},
        ScanCase{"unterminated", R"({"choices":[{"delta":{"content":"a)", false},
        ScanCase{"too_deep", std::string(40, '[') + std::string(40, ']'), false}),
    [](const auto& info) { return info.param.name; });

TEST(ReplyEventText, MatchesWhatAJsonLibraryWrites) {
    for (std::string text :
         {std::string("plain"), std::string("quote \" slash \\ / tab\t"),
          std::string("line\nfeed\r\x01\x1f\x7f"), std::string("\xc3\xa9\xe2\x82\xac"),
          std::string("bad \xff\xc0\xaf end"), std::string("\0nul", 4)}) {
        auto event = deltaEvent(text);
        auto payload = event.substr(std::string("event: delta\ndata: ").size());
        payload.resize(payload.size() - 2);
        auto expected = nlohmann::json{{"text", text}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
        EXPECT_EQ(payload, expected);
    }
}

}  // namespace
}  // namespace veyra::service
