#include "upstream_stream.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "chunk_scanner.hpp"

namespace veyra::service {

namespace {

using nlohmann::json;

// Far above any real conversation; a larger count is nonsense and would not fit an integer.
constexpr double kMaxTokenCount = 1e12;

std::optional<std::int64_t> tokenCount(const json& value) {
    if (!value.is_number()) return std::nullopt;
    double n = value.get<double>();
    if (!std::isfinite(n) || n < 0 || n > kMaxTokenCount) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(n));
}

std::optional<double> cost(const json& usage) {
    for (auto* name : {"cost", "total_cost", "cost_usd"}) {
        auto it = usage.find(name);
        if (it != usage.end() && it->is_number()) {
            double n = it->get<double>();
            if (std::isfinite(n) && n >= 0) return n;
        }
    }
    return std::nullopt;
}

void takeUsageObject(const json& holder, Usage& usage) {
    auto it = holder.find("usage");
    if (it == holder.end() || !it->is_object()) return;
    if (auto n = tokenCount(it->value("prompt_tokens", json()))) usage.inputTokens = n;
    if (auto n = tokenCount(it->value("completion_tokens", json()))) usage.outputTokens = n;
    if (auto c = cost(*it)) usage.costUsd = c;
}

// Groq reports a stream's usage only under its "x_groq" extension; the chunk's own usage, where
// both come, is read last and wins.
void takeUsage(const json& chunk, Usage& usage) {
    if (auto groq = chunk.find("x_groq"); groq != chunk.end() && groq->is_object())
        takeUsageObject(*groq, usage);
    takeUsageObject(chunk, usage);
}

// Content as a list of parts: the text parts are the reply; reasoning and others are not.
std::string partsText(const json& parts) {
    std::string text;
    for (auto& part : parts) {
        if (!part.is_object()) continue;
        auto type = part.find("type");
        if (type == part.end() || *type != "text") continue;
        auto piece = part.find("text");
        if (piece != part.end() && piece->is_string()) text += piece->get_ref<const std::string&>();
    }
    return text;
}

// The text of a message or delta's content: a text, a list of parts or nothing.
std::optional<std::string> contentText(const json& holder, bool& unreadable) {
    auto content = holder.find("content");
    if (content == holder.end() || content->is_null()) return std::nullopt;
    if (content->is_string()) return content->get<std::string>();
    if (content->is_array()) return partsText(*content);
    unreadable = true;
    return std::nullopt;
}

}  // namespace

const std::vector<UpstreamItem>& UpstreamStreamParser::feed(std::string_view piece) {
    auto& out = items_;
    out.clear();
    // CR LF and lone CR both end a line; a CR at the end of a piece may pair with the next LF.
    while (!piece.empty()) {
        if (pendingCr_) {
            pendingCr_ = false;
            if (piece.front() == '\n') {
                piece.remove_prefix(1);
                continue;
            }
        }
        auto cr = piece.find('\r');
        buffer_.append(piece.substr(0, cr));
        if (cr == std::string_view::npos) break;
        buffer_.push_back('\n');
        pendingCr_ = true;
        piece.remove_prefix(cr + 1);
    }
    std::size_t start = 0;
    for (;;) {
        auto end = buffer_.find("\n\n", start);
        if (end == std::string::npos) break;
        decodeBlock(std::string_view(buffer_).substr(start, end - start), out);
        start = end + 2;
    }
    buffer_.erase(0, start);
    if (buffer_.size() > maxEventBytes_) {
        buffer_.clear();
        out.emplace_back(UpstreamProblem{Failure::unreadable});
    }
    return out;
}

void UpstreamStreamParser::decodeBlock(std::string_view block, std::vector<UpstreamItem>& out) {
    // The usual single data line is decoded where it lies; only several are joined.
    std::optional<std::string_view> data;
    std::string joined;
    while (!block.empty()) {
        auto nl = block.find('\n');
        std::string_view line = block.substr(0, nl);
        block = nl == std::string_view::npos ? std::string_view{} : block.substr(nl + 1);
        if (!line.starts_with("data:")) continue;  // comments, event names, ids, retries
        line.remove_prefix(5);
        if (line.starts_with(' ')) line.remove_prefix(1);
        if (!data) {
            data = line;
            continue;
        }
        if (joined.empty()) joined.assign(*data);
        joined.push_back('\n');
        joined.append(line);
        data = joined;
    }
    if (data) decodePayload(*data, out);
}

void UpstreamStreamParser::decodePayload(std::string_view data, std::vector<UpstreamItem>& out) {
    if (data == "[DONE]") {
        out.emplace_back(UpstreamDone{});
        return;
    }
    if (auto chunk = scanCommonChunk(data)) {
        if (chunk->model) noteModel(*chunk->model);
        if (!chunk->content.empty()) addText(chunk->content, out);
        if (chunk->finishReason) noteFinish(*chunk->finishReason);
        return;
    }
    decodeFully(data, out);
}

void UpstreamStreamParser::decodeFully(std::string_view data, std::vector<UpstreamItem>& out) {
    json chunk = json::parse(data, nullptr, false);
    if (chunk.is_discarded() || !chunk.is_object()) {
        out.emplace_back(UpstreamProblem{Failure::unreadable});
        return;
    }
    // Usage first: an error or a filter ends the reply, but what was used is still billed.
    takeUsage(chunk, usage_);
    if (chunk.contains("error")) {
        out.emplace_back(UpstreamProblem{Failure::providerError});
        return;
    }
    if (auto it = chunk.find("model"); it != chunk.end() && it->is_string())
        noteModel(it->get_ref<const std::string&>());
    auto choices = chunk.find("choices");
    if (choices == chunk.end()) return;
    if (!choices->is_array()) {
        out.emplace_back(UpstreamProblem{Failure::unreadable});
        return;
    }
    if (choices->empty()) return;
    const json& choice = (*choices)[0];
    if (!choice.is_object()) {
        out.emplace_back(UpstreamProblem{Failure::unreadable});
        return;
    }
    if (auto delta = choice.find("delta"); delta != choice.end() && delta->is_object()) {
        bool unreadable = false;
        auto text = contentText(*delta, unreadable);
        if (unreadable) {
            out.emplace_back(UpstreamProblem{Failure::unreadable});
            return;
        }
        if (text && !text->empty()) addText(*text, out);
    }
    if (auto reason = choice.find("finish_reason"); reason != choice.end() && reason->is_string())
        noteFinish(reason->get_ref<const std::string&>());
}

void UpstreamStreamParser::addText(std::string_view text, std::vector<UpstreamItem>& out) {
    auto released = reasoning_.take(text);
    if (!released.empty()) out.emplace_back(UpstreamDelta{std::move(released)});
}

void UpstreamStreamParser::noteFinish(std::string_view reason) {
    finished_ = true;
    if (reason == "content_filter") filtered_ = true;
}

void UpstreamStreamParser::noteModel(std::string_view model) {
    if (servedModel_.empty()) servedModel_ = std::string(model.substr(0, 256));
}

std::optional<CompletionSummary> summariseCompletion(std::string_view body) {
    json answer = json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    CompletionSummary summary;
    if (auto it = answer.find("model"); it != answer.end() && it->is_string())
        summary.model = it->get<std::string>().substr(0, 256);
    takeUsage(answer, summary.usage);
    auto choices = answer.find("choices");
    if (choices == answer.end() || !choices->is_array() || choices->empty()) return summary;
    summary.hasChoice = true;
    const json& choice = (*choices)[0];
    if (!choice.is_object()) return summary;
    auto message = choice.find("message");
    if (message == choice.end() || !message->is_object()) return summary;
    bool unreadable = false;
    if (auto text = contentText(*message, unreadable)) {
        LeadingReasoningFilter reasoning;
        summary.text = reasoning.take(*text);
        summary.text += reasoning.finish();
    }
    return summary;
}

std::expected<CompletionSummary, Failure> summariseAnswer(std::string_view body) {
    if (auto summary = summariseCompletion(body)) {
        if (!summary->hasChoice) return std::unexpected(Failure::unreadable);
        return *summary;
    }
    UpstreamStreamParser parser;
    CompletionSummary summary;
    bool ended = false;
    // The blank line after the body ends a last event that came without one.
    for (std::string_view piece : {body, std::string_view("\n\n")}) {
        for (auto& item : parser.feed(piece)) {
            if (auto* delta = std::get_if<UpstreamDelta>(&item)) {
                summary.text += delta->text;
            } else if (auto* problem = std::get_if<UpstreamProblem>(&item)) {
                return std::unexpected(problem->failure);
            } else {
                ended = true;
                break;
            }
        }
        if (ended) break;
    }
    summary.text += parser.finish();
    summary.model = parser.servedModel();
    summary.usage = parser.usage();
    summary.hasChoice = parser.finished() || !summary.text.empty();
    if (!summary.hasChoice) return std::unexpected(Failure::unreadable);
    return summary;
}

std::optional<std::vector<std::string>> parseModelList(std::string_view body, std::size_t limit) {
    json list = json::parse(body, nullptr, false);
    if (list.is_discarded() || !list.is_object()) return std::nullopt;
    auto data = list.find("data");
    if (data == list.end() || !data->is_array()) return std::nullopt;
    std::vector<std::string> ids;
    for (auto& entry : *data) {
        if (ids.size() >= limit) break;
        if (!entry.is_object()) continue;
        auto id = entry.find("id");
        if (id == entry.end() || !id->is_string()) continue;
        auto text = id->get<std::string>();
        if (text.empty() || text.size() > 256) continue;
        ids.push_back(std::move(text));
    }
    return ids;
}

}  // namespace veyra::service
