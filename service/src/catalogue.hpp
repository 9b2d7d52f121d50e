// The models this service offers and the upstreams that may serve them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veyra::service {

enum class UpstreamKind { cloud, local };

struct UpstreamInfo {
    std::string_view id;
    std::string_view label;
    UpstreamKind kind;
    // Default base address; a clinic replaces it with --upstream-base.
    std::string_view defaultBase;
    std::string_view chatPath;
    bool bearerAuth;
    // Source tag of models listed by a local runtime.
    std::string_view modelSource;
};

struct ModelRoute {
    std::string_view upstream;
    std::string_view model;
};

struct CatalogModel {
    std::string_view id;
    std::string_view name;
    std::vector<ModelRoute> routes;
};

// Listing and probing order.
std::span<const UpstreamInfo> upstreams();
const UpstreamInfo* findUpstream(std::string_view id);
std::span<const CatalogModel> catalogModels();
const CatalogModel* findModel(std::string_view id);
bool isLocalUpstream(std::string_view id);

// The first catalogue route through an upstream: the model a connection test asks for.
std::optional<std::string_view> firstModelThrough(std::string_view upstreamId);

}  // namespace veyra::service

namespace veyra::service {

// The local model chosen as the fallback of local chat.
struct LocalSelection {
    std::string connection;
    std::string model;
};

}  // namespace veyra::service
