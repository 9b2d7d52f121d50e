#include "download_name.hpp"

namespace veyra::shell {

std::string plain_download_name(std::string_view suggested) {
    const auto slash = suggested.find_last_of("/\\");
    std::string_view name =
        slash == std::string_view::npos ? suggested : suggested.substr(slash + 1);
    std::string plain;
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) plain += c;
    const auto first = plain.find_first_not_of(". ");
    plain = first == std::string::npos ? std::string() : plain.substr(first);
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain.empty() ? "download" : plain;
}

std::string free_download_name(std::string_view suggested,
                               const std::function<bool(const std::string&)>& taken) {
    const std::string name = plain_download_name(suggested);
    if (!taken(name)) return name;
    const auto dot = name.rfind('.');
    const bool has_extension = dot != std::string::npos && dot > 0;
    const std::string stem = has_extension ? name.substr(0, dot) : name;
    const std::string extension = has_extension ? name.substr(dot) : std::string();
    for (int n = 2;; ++n) {
        std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace veyra::shell
