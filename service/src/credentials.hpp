// Provider keys of one request and the route they open.
#pragma once

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue.hpp"
#include "config.hpp"
#include "upstream_errors.hpp"

namespace veyra::service {

// A key held only as long as it is needed; its bytes are wiped on release.
class Secret {
  public:
    Secret() = default;
    explicit Secret(std::string_view value) : value_(value) {}
    Secret(const Secret& other) : value_(other.value_) {}
    Secret(Secret&& other) noexcept : value_(std::move(other.value_)) { other.wipe(); }
    Secret& operator=(Secret other) noexcept {
        wipe();
        value_.swap(other.value_);
        return *this;
    }
    ~Secret() { wipe(); }
    std::string_view view() const { return value_; }
    bool empty() const { return value_.empty(); }

  private:
    void wipe() noexcept;
    std::string value_;
};

enum class KeyState { absent, valid, malformed, tooLong };

// A key is 1 to maxBytes visible ASCII characters once blanks around it are removed; a longer
// one is told apart so the clinician hears what is wrong with it.
KeyState checkKey(std::string_view value, std::size_t maxBytes);

struct KeyEntry {
    KeyState state = KeyState::absent;
    Secret key;
};

using HeaderLookup = std::function<std::optional<std::string_view>(std::string_view name)>;

// The keys the request may use, by cloud upstream id, from the configured source only.
std::map<std::string, KeyEntry, std::less<>> collectKeys(
    CredentialSource source, const HeaderLookup& headers,
    const std::map<std::string, Secret, std::less<>>& envKeys, std::size_t maxKeyBytes);

// VEYRA_KEY_<ID> with the id in capitals and "-" as "_".
std::string envKeyName(std::string_view upstreamId);
std::map<std::string, Secret, std::less<>> readEnvKeys(
    const std::function<const char*(const char*)>& getenv, std::size_t maxKeyBytes);

// The sentence for a key that was sent but is malformed or too long.
std::string unusableKeyReason(const UpstreamInfo& upstream, KeyState state);

struct RouteChoice {
    const UpstreamInfo* upstream = nullptr;
    std::string model;
    Secret key;
    std::string credentialSource;
};

// A refusal is the reply's error: no key for any route, or a key that cannot be used.
std::expected<RouteChoice, ReplyError> chooseRoute(
    const CatalogModel& model, CredentialSource source,
    const std::map<std::string, KeyEntry, std::less<>>& keys,
    const std::optional<LocalSelection>& selection, bool mlxSupported);

}  // namespace veyra::service
