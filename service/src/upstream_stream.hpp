// Reads an OpenAI-compatible streaming chat-completions body, chunk by chunk.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "events.hpp"
#include "leading_reasoning.hpp"

namespace veyra::service {

struct UpstreamDelta {
    std::string text;
};
// The "[DONE]" sentinel.
struct UpstreamDone {};
struct UpstreamProblem {
    Failure failure;
};

using UpstreamItem = std::variant<UpstreamDelta, UpstreamDone, UpstreamProblem>;

class UpstreamStreamParser {
  public:
    explicit UpstreamStreamParser(std::size_t maxEventBytes = 1024 * 1024)
        : maxEventBytes_(maxEventBytes) {}

    // Items found in this piece, in order; text after the last blank line waits for the next.
    // The list is reused: it holds until the next call.
    const std::vector<UpstreamItem>& feed(std::string_view piece);
    // Reply text held back at the start (a possible reasoning block), released at the end.
    std::string finish() { return reasoning_.finish(); }

    // What the chunks said about the reply so far.
    const std::string& servedModel() const { return servedModel_; }
    const Usage& usage() const { return usage_; }
    // A finish reason came: the reply is over, though a usage chunk may still follow.
    bool finished() const { return finished_; }
    // The finish reason was the provider's content filter.
    bool filtered() const { return filtered_; }

  private:
    void decodeBlock(std::string_view block, std::vector<UpstreamItem>& out);
    void decodePayload(std::string_view data, std::vector<UpstreamItem>& out);
    void decodeFully(std::string_view data, std::vector<UpstreamItem>& out);
    void addText(std::string_view text, std::vector<UpstreamItem>& out);
    void noteFinish(std::string_view reason);
    void noteModel(std::string_view model);

    std::size_t maxEventBytes_;
    std::vector<UpstreamItem> items_;
    std::string buffer_;
    bool pendingCr_ = false;
    std::string servedModel_;
    Usage usage_;
    bool finished_ = false;
    bool filtered_ = false;
    LeadingReasoningFilter reasoning_;
};

// A non-streaming answer: its model, the first choice's text and the usage.
struct CompletionSummary {
    std::string model;
    bool hasChoice = false;
    std::string text;
    Usage usage;
};
std::optional<CompletionSummary> summariseCompletion(std::string_view body);

// The answer to a request for one whole completion, which some upstreams stream all the same: a
// body that is not a JSON object is read as a whole stream. Fails without a choice to show.
std::expected<CompletionSummary, Failure> summariseAnswer(std::string_view body);

// Model ids of an OpenAI-compatible model list ({"data":[{"id":...}]}), at most `limit`.
std::optional<std::vector<std::string>> parseModelList(std::string_view body, std::size_t limit);

}  // namespace veyra::service
