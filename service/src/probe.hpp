// The catalogue probe and the single-connection test.
#pragma once

#include <map>
#include <string>

#include "credentials.hpp"
#include "runtimes.hpp"

namespace veyra::service {

using KeySet = std::map<std::string, KeyEntry, std::less<>>;

net::awaitable<JsonAnswer> probeCatalogue(ServiceState& state, const KeySet& keys);
net::awaitable<JsonAnswer> testConnection(ServiceState& state, std::string_view upstreamId,
                                          const KeySet& keys);

}  // namespace veyra::service
