#include "events.hpp"

#include <charconv>
#include <cstdio>

#include "utf8.hpp"

namespace veyra::service {

namespace {

// A JSON string literal: control characters escaped, so an event stays one data line, and
// ill-formed UTF-8 replaced by U+FFFD, so the page's decoder reads what was meant.
void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            std::size_t run = i + 1;
            while (run < text.size()) {
                auto r = static_cast<unsigned char>(text[run]);
                if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') break;
                ++run;
            }
            out.append(text.data() + i, run - i);
            i = run;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else if (auto length = utf8SequenceLength(text.substr(i))) {
                    out.append(text.data() + i, length);
                    i += length;
                    continue;
                } else {
                    out += "\xEF\xBF\xBD";
                }
        }
        ++i;
    }
    out.push_back('"');
}

void appendNumber(std::string& out, double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.append(text, ec == std::errc() ? end : text);
}

std::string frame(std::string_view name, std::string_view payload) {
    std::string out;
    out.reserve(name.size() + payload.size() + 16);
    out += "event: ";
    out += name;
    out += "\ndata: ";
    out += payload;
    out += "\n\n";
    return out;
}

}  // namespace

void appendDeltaEvent(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 32);
    out += "event: delta\ndata: {\"text\":";
    appendJsonString(out, text);
    out += "}\n\n";
}

std::string deltaEvent(std::string_view text) {
    std::string out;
    appendDeltaEvent(out, text);
    return out;
}

std::string doneEvent(const DoneInfo& done) {
    std::string payload = "{\"servedModel\":";
    appendJsonString(payload, done.servedModel);
    payload += ",\"provider\":";
    appendJsonString(payload, done.provider);
    payload += ",\"requestId\":";
    appendJsonString(payload, done.requestId);
    payload += ",\"credentialSource\":";
    appendJsonString(payload, done.credentialSource);
    if (!done.usage.empty()) {
        payload += ",\"usage\":{";
        const char* comma = "";
        if (done.usage.inputTokens) {
            payload += "\"inputTokens\":" + std::to_string(*done.usage.inputTokens);
            comma = ",";
        }
        if (done.usage.outputTokens) {
            payload += comma;
            payload += "\"outputTokens\":" + std::to_string(*done.usage.outputTokens);
            comma = ",";
        }
        if (done.usage.costUsd) {
            payload += comma;
            payload += "\"costUsd\":";
            appendNumber(payload, *done.usage.costUsd);
        }
        payload += "}";
    }
    payload += "}";
    return frame("done", payload);
}

std::string errorEvent(const ReplyError& error) {
    std::string payload = "{\"kind\":";
    appendJsonString(payload, errorKindName(error.kind));
    payload += ",\"reason\":";
    appendJsonString(payload, error.reason);
    if (!error.code.empty()) {
        payload += ",\"code\":";
        appendJsonString(payload, error.code);
    }
    payload += "}";
    return frame("error", payload);
}

std::string keepAliveComment() { return ": keep-alive\n\n"; }

}  // namespace veyra::service
