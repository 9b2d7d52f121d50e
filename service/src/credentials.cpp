#include "credentials.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

#include "texts.hpp"

namespace veyra::service {

namespace {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

void Secret::wipe() noexcept {
    if (!value_.empty()) OPENSSL_cleanse(value_.data(), value_.size());
    value_.clear();
}

KeyState checkKey(std::string_view value, std::size_t maxBytes) {
    auto key = trimBlanks(value);
    if (key.empty()) return KeyState::absent;
    if (key.size() > maxBytes) return KeyState::tooLong;
    bool visible = std::ranges::all_of(key, [](char c) { return c > 0x20 && c < 0x7f; });
    return visible ? KeyState::valid : KeyState::malformed;
}

std::string envKeyName(std::string_view upstreamId) {
    std::string name = "VEYRA_KEY_";
    for (char c : upstreamId)
        name.push_back(c == '-' ? '_'
                                : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return name;
}

std::map<std::string, Secret, std::less<>> readEnvKeys(
    const std::function<const char*(const char*)>& getenv, std::size_t maxKeyBytes) {
    std::map<std::string, Secret, std::less<>> keys;
    for (auto& info : upstreams()) {
        if (info.kind != UpstreamKind::cloud) continue;
        const char* value = getenv(envKeyName(info.id).c_str());
        if (value != nullptr && checkKey(value, maxKeyBytes) == KeyState::valid)
            keys.emplace(std::string(info.id), Secret(trimBlanks(value)));
    }
    return keys;
}

std::map<std::string, KeyEntry, std::less<>> collectKeys(
    CredentialSource source, const HeaderLookup& headers,
    const std::map<std::string, Secret, std::less<>>& envKeys, std::size_t maxKeyBytes) {
    std::map<std::string, KeyEntry, std::less<>> keys;
    for (auto& info : upstreams()) {
        if (info.kind != UpstreamKind::cloud) continue;
        KeyEntry entry;
        if (source == CredentialSource::serverEnv) {
            if (auto it = envKeys.find(info.id); it != envKeys.end()) {
                entry.state = KeyState::valid;
                entry.key = it->second;
            }
        } else if (auto value = headers("x-veyra-key-" + std::string(info.id))) {
            entry.state = checkKey(*value, maxKeyBytes);
            if (entry.state == KeyState::valid) entry.key = Secret(trimBlanks(*value));
        }
        keys.emplace(std::string(info.id), std::move(entry));
    }
    return keys;
}

std::string unusableKeyReason(const UpstreamInfo& upstream, KeyState state) {
    return state == KeyState::tooLong ? texts::keyTooLong(upstream.label)
                                      : texts::malformedKey(upstream.label);
}

std::expected<RouteChoice, ReplyError> chooseRoute(
    const CatalogModel& model, CredentialSource source,
    const std::map<std::string, KeyEntry, std::less<>>& keys,
    const std::optional<LocalSelection>& selection, bool mlxSupported) {
    RouteChoice choice;
    if (selection) {
        for (auto& route : model.routes) {
            if (route.upstream != selection->connection) continue;
            choice.upstream = findUpstream(route.upstream);
            choice.model = selection->model;
            choice.credentialSource = "local-config";
            return choice;
        }
    }
    std::string labels;
    // The first key that was sent but cannot be used, and why.
    const UpstreamInfo* unusable = nullptr;
    KeyState unusableState = KeyState::absent;
    for (auto& route : model.routes) {
        auto* info = findUpstream(route.upstream);
        if (info->kind == UpstreamKind::local) {
            if (route.upstream == "mlx-native" && !mlxSupported) continue;
            choice.upstream = info;
            choice.model = std::string(route.model);
            choice.credentialSource = "local-config";
            return choice;
        }
        auto it = keys.find(route.upstream);
        if (it != keys.end() && it->second.state == KeyState::valid) {
            choice.upstream = info;
            choice.model = std::string(route.model);
            choice.key = it->second.key;
            choice.credentialSource = std::string(credentialSourceName(source));
            return choice;
        }
        if (it != keys.end() && unusable == nullptr &&
            (it->second.state == KeyState::malformed || it->second.state == KeyState::tooLong)) {
            unusable = info;
            unusableState = it->second.state;
        }
        if (!labels.empty()) labels += " or ";
        labels += info->label;
    }
    if (unusable != nullptr)
        return std::unexpected(ReplyError{ErrorKind::refused,
                                          unusableKeyReason(*unusable, unusableState),
                                          faultCodes::keyMalformed});
    if (source == CredentialSource::serverEnv)
        return std::unexpected(ReplyError{ErrorKind::refused, texts::needServerKey(labels),
                                          faultCodes::serverKeyNeeded});
    return std::unexpected(
        ReplyError{ErrorKind::refused, texts::needKey(labels), faultCodes::keyNeeded});
}

}  // namespace veyra::service
