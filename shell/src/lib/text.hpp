// Byte-text helpers shared by serving and the commands.
#pragma once

#include <string>
#include <string_view>

namespace veyra::shell {

// Replaces every maximal invalid UTF-8 subsequence with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Decodes %XX escapes into bytes; a "%" not followed by two hex digits stays as it is.
std::string percent_decode_bytes(std::string_view text);

bool ends_with_ascii_ci(std::string_view text, std::string_view suffix);
bool starts_with_ascii_ci(std::string_view text, std::string_view prefix);

}  // namespace veyra::shell
