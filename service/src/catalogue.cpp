#include "catalogue.hpp"

#include <algorithm>
#include <array>

namespace veyra::service {

namespace {

constexpr std::array<UpstreamInfo, 7> kUpstreams{{
    {"openai", "OpenAI", UpstreamKind::cloud, "https://api.openai.com", "/v1/chat/completions",
     true, ""},
    {"openrouter", "OpenRouter", UpstreamKind::cloud, "https://openrouter.ai",
     "/api/v1/chat/completions", true, ""},
    {"deepseek", "DeepSeek", UpstreamKind::cloud, "https://api.deepseek.com", "/chat/completions",
     true, ""},
    {"eden", "Eden AI", UpstreamKind::cloud, "https://api.edenai.run", "/v3/chat/completions", true,
     ""},
    {"mlx-native", "Native MLX", UpstreamKind::local, "http://127.0.0.1:11234",
     "/v1/chat/completions", false, "veyra"},
    {"ollama", "Ollama", UpstreamKind::local, "http://127.0.0.1:11434", "/v1/chat/completions",
     false, "ollama"},
    {"lmstudio", "LM Studio", UpstreamKind::local, "http://127.0.0.1:1234", "/v1/chat/completions",
     false, "lm-studio"},
}};

const std::vector<CatalogModel>& models() {
    static const std::vector<CatalogModel> table{
        {"seek_eu_lite",
         "DeepSeek V4 Flash",
         {{"eden", "qwen/deepseek-v4-flash"}, {"deepseek", "deepseek-chat"}}},
        {"gemini_eu", "Gemini 3.5 Flash", {{"eden", "vertex/gemini-3.5-flash"}}},
        {"seek_eu",
         "DeepSeek V4 Pro",
         {{"eden", "qwen/deepseek-v4-pro"}, {"deepseek", "deepseek-reasoner"}}},
        {"claude_eu", "Claude Sonnet 5", {{"eden", "amazon/anthropic.claude-sonnet-5"}}},
        {"openai_chat", "GPT-4.1", {{"openai", "gpt-4.1"}, {"openrouter", "openai/gpt-4.1"}}},
        {"local_chat",
         "Local model",
         {{"mlx-native", "veyra-local"},
          {"ollama", "gpt-oss:20b"},
          {"lmstudio", "openai/gpt-oss-20b"}}},
    };
    return table;
}

}  // namespace

std::span<const UpstreamInfo> upstreams() { return kUpstreams; }

const UpstreamInfo* findUpstream(std::string_view id) {
    auto it = std::ranges::find(kUpstreams, id, &UpstreamInfo::id);
    return it == kUpstreams.end() ? nullptr : &*it;
}

std::span<const CatalogModel> catalogModels() { return models(); }

const CatalogModel* findModel(std::string_view id) {
    auto& table = models();
    auto it = std::ranges::find(table, id, &CatalogModel::id);
    return it == table.end() ? nullptr : &*it;
}

bool isLocalUpstream(std::string_view id) {
    auto* info = findUpstream(id);
    return info != nullptr && info->kind == UpstreamKind::local;
}

std::optional<std::string_view> firstModelThrough(std::string_view upstreamId) {
    for (auto& model : models())
        for (auto& route : model.routes)
            if (route.upstream == upstreamId) return route.model;
    return std::nullopt;
}

}  // namespace veyra::service
