#include "chunk_scanner.hpp"

#include <cstdint>

#include "utf8.hpp"

namespace veyra::service {

namespace {

// Deeper than any chunk a provider sends; deeper input goes to the full parser.
constexpr int kMaxDepth = 32;
// Longer numbers, or ones with an exponent, may overflow a double, which the full parser refuses.
constexpr std::size_t kMaxPlainNumber = 15;

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

class Scanner {
  public:
    explicit Scanner(std::string_view text) : s_(text) {}

    std::optional<CommonChunk> chunk() {
        CommonChunk out;
        if (!topObject(out)) return std::nullopt;
        skipBlanks();
        if (i_ != s_.size()) return std::nullopt;
        return out;
    }

  private:
    bool topObject(CommonChunk& out) {
        bool seenModel = false, seenChoices = false, seenUsage = false;
        return members(1, [&](const std::string& key) {
            if (key == "model") {
                if (seenModel || peek() != '"') return false;
                seenModel = true;
                out.model.emplace();
                return string(&*out.model);
            }
            if (key == "choices") {
                if (seenChoices) return false;
                seenChoices = true;
                return choices(out);
            }
            // Usage comes once a stream and errors end it: both go to the full parser.
            if (key == "usage") {
                if (seenUsage) return false;
                seenUsage = true;
                return literal("null");
            }
            // Groq's usage comes inside its extension, and the extension only twice a stream.
            if (key == "error" || key == "x_groq") return false;
            return skipValue(2);
        });
    }

    bool choices(CommonChunk& out) {
        skipBlanks();
        if (!take('[')) return false;
        skipBlanks();
        if (take(']')) return true;
        out.hasChoice = true;
        if (!choice(out)) return false;
        for (;;) {
            skipBlanks();
            if (take(']')) return true;
            if (!take(',')) return false;
            if (!skipValue(3)) return false;
        }
    }

    bool choice(CommonChunk& out) {
        skipBlanks();
        if (peek() != '{') return false;
        bool seenDelta = false, seenFinish = false;
        return members(3, [&](const std::string& key) {
            if (key == "delta") {
                if (seenDelta) return false;
                seenDelta = true;
                return delta(out);
            }
            if (key == "finish_reason") {
                if (seenFinish) return false;
                seenFinish = true;
                if (peek() == 'n') return literal("null");
                out.finishReason.emplace();
                return peek() == '"' && string(&*out.finishReason);
            }
            return skipValue(4);
        });
    }

    bool delta(CommonChunk& out) {
        skipBlanks();
        if (peek() != '{') return false;
        bool seenContent = false;
        return members(4, [&](const std::string& key) {
            if (key == "content") {
                if (seenContent) return false;
                seenContent = true;
                if (peek() == 'n') return literal("null");
                return peek() == '"' && string(&out.content);
            }
            return skipValue(5);
        });
    }

    // An object whose member values `onMember` reads; it is called with the value's first
    // character next (blanks skipped).
    template <class OnMember>
    bool members(int depth, OnMember&& onMember) {
        if (depth > kMaxDepth) return false;
        skipBlanks();
        if (!take('{')) return false;
        skipBlanks();
        if (take('}')) return true;
        std::string key;
        for (;;) {
            skipBlanks();
            key.clear();
            if (peek() != '"' || !string(&key)) return false;
            skipBlanks();
            if (!take(':')) return false;
            skipBlanks();
            if (!onMember(key)) return false;
            skipBlanks();
            if (take('}')) return true;
            if (!take(',')) return false;
        }
    }

    bool skipValue(int depth) {
        if (depth > kMaxDepth) return false;
        skipBlanks();
        switch (peek()) {
            case '{':
                return members(depth, [&](const std::string&) { return skipValue(depth + 1); });
            case '[': {
                ++i_;
                skipBlanks();
                if (take(']')) return true;
                for (;;) {
                    if (!skipValue(depth + 1)) return false;
                    skipBlanks();
                    if (take(']')) return true;
                    if (!take(',')) return false;
                }
            }
            case '"':
                return string(nullptr);
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                return number();
        }
    }

    bool number() {
        std::size_t start = i_;
        take('-');
        if (take('0')) {
        } else if (digit()) {
            while (digit()) {
            }
        } else {
            return false;
        }
        if (take('.')) {
            if (!digit()) return false;
            while (digit()) {
            }
        }
        if (peek() == 'e' || peek() == 'E') return false;
        return i_ - start <= kMaxPlainNumber;
    }

    // Reads a string into `out` (or only checks it), refusing what the full parser refuses:
    // control characters, bad escapes, lone surrogates and ill-formed UTF-8.
    bool string(std::string* out) {
        if (!take('"')) return false;
        for (;;) {
            if (i_ >= s_.size()) return false;
            // Plain ASCII runs are copied at once.
            std::size_t run = i_;
            while (run < s_.size()) {
                auto c = static_cast<unsigned char>(s_[run]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++run;
            }
            if (out != nullptr) out->append(s_.data() + i_, run - i_);
            i_ = run;
            if (i_ >= s_.size()) return false;
            auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!escape(out)) return false;
                continue;
            }
            std::size_t length = utf8SequenceLength(s_.substr(i_));
            if (length == 0) return false;
            if (out != nullptr) out->append(s_.data() + i_, length);
            i_ += length;
        }
    }

    bool escape(std::string* out) {
        ++i_;
        if (i_ >= s_.size()) return false;
        char e = s_[i_++];
        char plain = 0;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                plain = e;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                auto code = hex4();
                if (!code) return false;
                std::uint32_t value = *code;
                if (value >= 0xDC00 && value <= 0xDFFF) return false;
                if (value >= 0xD800 && value <= 0xDBFF) {
                    if (!take('\\') || !take('u')) return false;
                    auto low = hex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
                    value = 0x10000 + ((value - 0xD800) << 10) + (*low - 0xDC00);
                }
                if (out != nullptr) appendUtf8(*out, value);
                return true;
            }
            default:
                return false;
        }
        if (out != nullptr) out->push_back(plain);
        return true;
    }

    std::optional<std::uint32_t> hex4() {
        if (s_.size() - i_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s_[i_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return value;
    }

    bool literal(std::string_view word) {
        skipBlanks();
        if (s_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }

    bool digit() {
        if (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            ++i_;
            return true;
        }
        return false;
    }

    void skipBlanks() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool take(char c) {
        if (peek() != c || i_ >= s_.size()) return false;
        ++i_;
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

std::optional<CommonChunk> scanCommonChunk(std::string_view json) { return Scanner(json).chunk(); }

}  // namespace veyra::service
