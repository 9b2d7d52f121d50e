#include "upstream_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "events.hpp"

namespace veyra::service {
namespace {

std::string describe(const UpstreamItem& item) {
    if (auto* delta = std::get_if<UpstreamDelta>(&item)) return "delta:" + delta->text;
    if (std::holds_alternative<UpstreamDone>(item)) return "done";
    switch (std::get<UpstreamProblem>(item).failure) {
        case Failure::unreadable:
            return "unreadable";
        case Failure::providerError:
            return "provider-error";
        case Failure::contentFiltered:
            return "content-filtered";
        default:
            return "other-problem";
    }
}

std::string chunk(const std::string& content) {
    return R"(data: {"model":"m-1","choices":[{"delta":{"content":")" + content +
           R"("}}]})"
           "\n\n";
}

struct StreamCase {
    std::string name;
    std::vector<std::string> pieces;
    std::vector<std::string> items;
    bool finished = false;
    bool filtered = false;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class UpstreamChunks : public ::testing::TestWithParam<StreamCase> {};

TEST_P(UpstreamChunks, BecomeItemsInOrder) {
    const auto& c = GetParam();
    UpstreamStreamParser parser(256);
    std::vector<std::string> seen;
    for (auto& piece : c.pieces)
        for (auto& item : parser.feed(piece)) seen.push_back(describe(item));
    if (auto held = parser.finish(); !held.empty()) seen.push_back("end:" + held);
    EXPECT_EQ(seen, c.items);
    EXPECT_EQ(parser.finished(), c.finished);
    EXPECT_EQ(parser.filtered(), c.filtered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpstreamChunks,
    ::testing::Values(
        StreamCase{"deltas_then_done",
                   {chunk("Hel") + chunk("lo"), "data: [DONE]\n\n"},
                   {"delta:Hel", "delta:lo", "done"}},
        StreamCase{"event_split_across_pieces",
                   {"da", "ta: {\"choices\":[{\"delta\":{\"content\":\"x\"}}]}\n", "\n"},
                   {"delta:x"}},
        StreamCase{"crlf_pair_split_between_pieces", {"data: [DONE]\r", "\n\r\n"}, {"done"}},
        StreamCase{"comments_and_event_names_ignored",
                   {": ping\n\nevent: message\n" + chunk("a")},
                   {"delta:a"}},
        StreamCase{"data_without_blank_after_colon", {"data:[DONE]\n\n"}, {"done"}},
        StreamCase{"payload_over_two_data_lines",
                   {"data: {\"choices\":\ndata: [{\"delta\":{\"content\":\"j\"}}]}\n\n"},
                   {"delta:j"}},
        StreamCase{"empty_content_and_role_only_skipped",
                   {chunk(""), "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n"},
                   {}},
        StreamCase{"invalid_json_is_unreadable",
                   {chunk("ok") + "data: {oops\n\n"},
                   {"delta:ok", "unreadable"}},
        StreamCase{"non_object_is_unreadable", {"data: 42\n\n"}, {"unreadable"}},
        StreamCase{"content_not_text_is_unreadable",
                   {"data: {\"choices\":[{\"delta\":{\"content\":7}}]}\n\n"},
                   {"unreadable"}},
        StreamCase{"error_object_is_provider_error",
                   {"data: {\"error\":{\"message\":\"overloaded\"}}\n\n"},
                   {"provider-error"}},
        StreamCase{"finish_reason_marks_finished",
                   {"data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n"},
                   {},
                   true},
        StreamCase{
            "content_filter_is_noted",
            {"data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"content_filter\"}]}\n\n"},
            {},
            true,
            true},
        StreamCase{"content_parts_keep_text_and_skip_reasoning",
                   {R"(data: {"choices":[{"delta":{"content":[{"type":"thinking","thinking":"hm"},)"
                    R"({"type":"text","text":"Hel"},{"type":"text","text":"lo"},7]}}]})"
                    "\n\n"},
                   {"delta:Hello"}},
        StreamCase{"reasoning_content_is_not_reply_text",
                   {R"(data: {"choices":[{"delta":{"reasoning_content":"why","content":null}}]})"
                    "\n\n" +
                    chunk("ok")},
                   {"delta:ok"}},
        StreamCase{"leading_think_block_dropped_across_pieces",
                   {chunk("<thi"), chunk("nk>plan</th"), chunk("ink>\\n\\nAns"), chunk("wer")},
                   {"delta:Ans", "delta:wer"}},
        StreamCase{"think_later_in_the_text_is_kept",
                   {chunk("a <think>b</think>")},
                   {"delta:a <think>b</think>"}},
        StreamCase{
            "start_that_only_looks_like_a_block_comes_out_at_the_end", {chunk("<th")}, {"end:<th"}},
        StreamCase{"escaped_and_non_ascii_content",
                   {chunk("caf\u00e9 \\\"x\\\" \xe2\x82\xac \\ud83d\\ude00")},
                   {"delta:caf\u00e9 \"x\" \xe2\x82\xac \xf0\x9f\x98\x80"}},
        StreamCase{"lone_surrogate_is_unreadable", {chunk("\\ud83d")}, {"unreadable"}},
        StreamCase{"unterminated_event_waits", {chunk("a").substr(0, 40)}, {}},
        StreamCase{"oversized_partial_event_is_unreadable",
                   {"data: " + std::string(300, 'x')},
                   {"unreadable"}}),
    [](const auto& info) { return info.param.name; });

TEST(UpstreamChunks, KeepFirstModelAndFinalUsage) {
    UpstreamStreamParser parser;
    parser.feed(chunk("a"));
    parser.feed(
        R"(data: {"model":"other","choices":[],"usage":{"prompt_tokens":12,"completion_tokens":3,"cost":0.5}})"
        "\n\n");
    EXPECT_EQ(parser.servedModel(), "m-1");
    EXPECT_EQ(parser.usage().inputTokens, 12);
    EXPECT_EQ(parser.usage().outputTokens, 3);
    EXPECT_DOUBLE_EQ(parser.usage().costUsd.value_or(-1), 0.5);
}

// Groq puts the usage of a stream only under "x_groq" of its last chunk, beside the finish.
TEST(UpstreamChunks, ReadGroqUsageOfTheLastChunk) {
    UpstreamStreamParser parser;
    parser.feed(
        R"(data: {"id":"c1","model":"llama-3.3-70b","choices":[{"index":0,"delta":{"content":"Hi"},"finish_reason":null}],"x_groq":{"id":"req_1"}})"
        "\n\n");
    auto items = parser.feed(
        R"(data: {"id":"c1","model":"llama-3.3-70b","choices":[{"index":0,"delta":{},"finish_reason":"stop"}],"x_groq":{"id":"req_1","usage":{"queue_time":0.01,"prompt_tokens":21,"completion_tokens":2,"total_tokens":23}}})"
        "\n\n");
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(parser.finished());
    EXPECT_EQ(parser.usage().inputTokens, 21);
    EXPECT_EQ(parser.usage().outputTokens, 2);
    // A usage of the chunk itself, where both come, is the one billed.
    parser.feed(
        R"(data: {"choices":[],"usage":{"prompt_tokens":30,"completion_tokens":4},"x_groq":{"usage":{"prompt_tokens":21,"completion_tokens":2}}})"
        "\n\n");
    EXPECT_EQ(parser.usage().inputTokens, 30);
    EXPECT_EQ(parser.usage().outputTokens, 4);
}

TEST(UpstreamChunks, DropUsageNumbersThatAreNotCounts) {
    UpstreamStreamParser parser;
    parser.feed(
        R"(data: {"choices":[],"usage":{"prompt_tokens":"12","completion_tokens":-4,"cost":"free"}})"
        "\n\n");
    parser.feed(R"(data: {"choices":[],"usage":{"prompt_tokens":1e300,"completion_tokens":2e12}})"
                "\n\n");
    EXPECT_TRUE(parser.usage().empty());
}

TEST(UpstreamChunks, KeepUsageThatCameWithAnError) {
    UpstreamStreamParser parser;
    auto items = parser.feed(
        R"(data: {"error":{"message":"overloaded"},"usage":{"prompt_tokens":9,"completion_tokens":4}})"
        "\n\n");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(describe(items[0]), "provider-error");
    EXPECT_EQ(parser.usage().inputTokens, 9);
    EXPECT_EQ(parser.usage().outputTokens, 4);
}

TEST(Completions, GiveTheirTextModelAndUsage) {
    auto summary = summariseCompletion(
        R"({"model":"m","choices":[{"message":{"content":"<think>x</think>Hi"}}],)"
        R"("usage":{"prompt_tokens":5,"completion_tokens":1}})");
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->hasChoice);
    EXPECT_EQ(summary->model, "m");
    EXPECT_EQ(summary->text, "Hi");
    EXPECT_EQ(summary->usage.inputTokens, 5);
    auto parts = summariseCompletion(
        R"({"choices":[{"message":{"content":[{"type":"text","text":"a"},{"type":"text","text":"b"}]}}]})");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->text, "ab");
}

// What the connection test makes of the answer to a request that asked for no stream.
struct AnswerCase {
    std::string name;
    std::string body;
    std::optional<Failure> failure;
    std::string text;
    std::string model;
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, AreReadAsACompletionOrAWholeStream) {
    auto& c = GetParam();
    auto summary = summariseAnswer(c.body);
    if (c.failure) {
        ASSERT_FALSE(summary) << summary->text;
        EXPECT_EQ(summary.error(), *c.failure);
        return;
    }
    ASSERT_TRUE(summary) << static_cast<int>(summary.error());
    EXPECT_EQ(summary->text, c.text);
    EXPECT_EQ(summary->model, c.model);
}

INSTANTIATE_TEST_SUITE_P(
    , Answers,
    ::testing::Values(
        AnswerCase{"completion", R"({"model":"m","choices":[{"message":{"content":"ok"}}]})",
                   std::nullopt, "ok", "m"},
        AnswerCase{"completion_without_choice", R"({"model":"m","choices":[]})",
                   Failure::unreadable, "", ""},
        AnswerCase{"stream", chunk("o") + chunk("k") + "data: [DONE]\n\n", std::nullopt, "ok",
                   "m-1"},
        AnswerCase{"stream_ending_without_blank_line",
                   R"(data: {"model":"m-1","choices":[{"delta":{},"finish_reason":"stop"}]})",
                   std::nullopt, "", "m-1"},
        AnswerCase{"stream_with_text_after_done", chunk("ok") + "data: [DONE]\n\n" + chunk("!"),
                   std::nullopt, "ok", "m-1"},
        AnswerCase{"stream_of_only_done", "data: [DONE]\n\n", Failure::unreadable, "", ""},
        AnswerCase{"stream_with_provider_error",
                   chunk("o") + R"(data: {"error":{"message":"overloaded"}})"
                                "\n\n",
                   Failure::providerError, "", ""},
        AnswerCase{"broken_stream", "data: {\"choices\": [ oops\n\n", Failure::unreadable, "", ""},
        AnswerCase{"neither", "<html>busy</html>", Failure::unreadable, "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(ReplyEvents, CarryTheFieldsThePageReads) {
    DoneInfo done{"served", "eden", "req-1", "caller-supplied", {12, std::nullopt, 0.25}};
    auto text = doneEvent(done);
    ASSERT_TRUE(text.starts_with("event: done\ndata: "));
    ASSERT_TRUE(text.ends_with("\n\n"));
    auto payload = nlohmann::json::parse(text.substr(18));
    EXPECT_EQ(payload["servedModel"], "served");
    EXPECT_EQ(payload["provider"], "eden");
    EXPECT_EQ(payload["requestId"], "req-1");
    EXPECT_EQ(payload["credentialSource"], "caller-supplied");
    EXPECT_EQ(payload["usage"]["inputTokens"], 12);
    EXPECT_FALSE(payload["usage"].contains("outputTokens"));

    EXPECT_EQ(errorEvent({ErrorKind::rateLimited, "Wait."}),
              "event: error\ndata: {\"kind\":\"rate-limited\",\"reason\":\"Wait.\"}\n\n");
    // The marker of a key answer rides beside the sentence.
    EXPECT_EQ(errorEvent({ErrorKind::refused, "Add it.", faultCodes::keyNeeded}),
              "event: error\ndata: {\"kind\":\"refused\",\"reason\":\"Add it.\","
              "\"code\":\"key-needed\"}\n\n");
    // Text with a newline or invalid UTF-8 stays one data line.
    auto delta = deltaEvent("a\nb\xff");
    EXPECT_EQ(delta.find('\n', 0), std::string("event: delta").size());
    EXPECT_EQ(std::count(delta.begin(), delta.end(), '\n'), 3);
}

TEST(ModelLists, KeepValidIdsUpToTheLimit) {
    auto ids =
        parseModelList(R"({"data":[{"id":"a"},{"id":""},{"id":5},"x",{"id":"b"},{"id":"c"}]})", 2);
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(parseModelList("[]", 5));
    EXPECT_FALSE(parseModelList(R"({"models":[]})", 5));
}

}  // namespace
}  // namespace veyra::service
