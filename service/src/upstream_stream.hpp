// Reads an OpenAI-compatible streaming chat-completions body, chunk by chunk.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "events.hpp"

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
    std::vector<UpstreamItem> feed(std::string_view piece);

    // What the chunks said about the reply so far.
    const std::string& servedModel() const { return servedModel_; }
    const Usage& usage() const { return usage_; }
    bool finished() const { return finished_; }

  private:
    void decodeBlock(std::string_view block, std::vector<UpstreamItem>& out);
    void decodePayload(std::string_view data, std::vector<UpstreamItem>& out);

    std::size_t maxEventBytes_;
    std::string buffer_;
    bool pendingCr_ = false;
    std::string servedModel_;
    Usage usage_;
    bool finished_ = false;
};

// The text of a non-streaming answer's first choice and its model, for the connection test.
struct CompletionSummary {
    std::string model;
    bool hasChoice = false;
};
std::optional<CompletionSummary> summariseCompletion(std::string_view body);

// Model ids of an OpenAI-compatible model list ({"data":[{"id":...}]}), at most `limit`.
std::optional<std::vector<std::string>> parseModelList(std::string_view body, std::size_t limit);

}  // namespace veyra::service
