#include "credentials.hpp"

#include <gtest/gtest.h>

#include <map>

#include "texts.hpp"

namespace veyra::service {
namespace {

using Headers = std::map<std::string, std::string>;

HeaderLookup lookup(const Headers& headers) {
    return [&headers](std::string_view name) -> std::optional<std::string_view> {
        auto it = headers.find(std::string(name));
        if (it == headers.end()) return std::nullopt;
        return std::string_view(it->second);
    };
}

TEST(Keys, AreVisibleAsciiWithinTheLimit) {
    for (auto [value, state] :
         std::vector<std::pair<std::string, KeyState>>{{"sk-abc123", KeyState::valid},
                                                       {"  sk-abc123\t", KeyState::valid},
                                                       {"", KeyState::absent},
                                                       {"   ", KeyState::absent},
                                                       {"sk abc", KeyState::malformed},
                                                       {"sk-\x01", KeyState::malformed},
                                                       {"sk-\xc3\xa9", KeyState::malformed},
                                                       {std::string(17, 'k'), KeyState::tooLong}})
        EXPECT_EQ(checkKey(value, 16), state) << value;
}

TEST(Keys, ComeOnlyFromTheConfiguredSource) {
    Headers headers{{"x-veyra-key-eden", " from-header "}, {"x-veyra-key-openai", "bad key"}};
    std::map<std::string, Secret, std::less<>> env;
    env.emplace("deepseek", Secret("from-env"));

    auto caller = collectKeys(CredentialSource::callerSupplied, lookup(headers), env, 512);
    EXPECT_EQ(caller["eden"].state, KeyState::valid);
    EXPECT_EQ(caller["eden"].key.view(), "from-header");
    EXPECT_EQ(caller["openai"].state, KeyState::malformed);
    EXPECT_EQ(caller["deepseek"].state, KeyState::absent);
    EXPECT_FALSE(caller.contains("ollama"));

    auto server = collectKeys(CredentialSource::serverEnv, lookup(headers), env, 512);
    EXPECT_EQ(server["eden"].state, KeyState::absent);
    EXPECT_EQ(server["deepseek"].key.view(), "from-env");
}

TEST(Keys, EnvironmentNamesFollowTheUpstreamIds) {
    EXPECT_EQ(envKeyName("eden"), "VEYRA_KEY_EDEN");
    std::map<std::string, std::string> env{{"VEYRA_KEY_OPENROUTER", " k1 "},
                                           {"VEYRA_KEY_EDEN", "has space"}};
    auto keys = readEnvKeys(
        [&](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        512);
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys["openrouter"].view(), "k1");
}

struct RouteCase {
    std::string name;
    std::string model;
    Headers headers;
    std::optional<LocalSelection> selection;
    std::string upstream;   // empty: refused
    std::string detail;     // the upstream model, or the refusal
    std::string code = {};  // the refusal's marker
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class Routes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routes, FollowTheCatalogueAndTheKeysHeld) {
    auto& c = GetParam();
    auto keys = collectKeys(CredentialSource::callerSupplied, lookup(c.headers), {}, 512);
    auto route = chooseRoute(*findModel(c.model), CredentialSource::callerSupplied, keys,
                             c.selection, false);
    if (c.upstream.empty()) {
        ASSERT_FALSE(route);
        EXPECT_EQ(route.error().kind, ErrorKind::refused);
        EXPECT_EQ(route.error().reason, c.detail);
        EXPECT_EQ(route.error().code, c.code);
        return;
    }
    ASSERT_TRUE(route) << route.error().reason;
    EXPECT_EQ(route->upstream->id, c.upstream);
    EXPECT_EQ(route->model, c.detail);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Routes,
    ::testing::Values(RouteCase{"first_route_with_key",
                                "seek_eu_lite",
                                {{"x-veyra-key-eden", "k"}, {"x-veyra-key-deepseek", "k"}},
                                {},
                                "eden",
                                "qwen/deepseek-v4-flash"},
                      RouteCase{"second_route_when_first_has_none",
                                "seek_eu_lite",
                                {{"x-veyra-key-deepseek", "k"}},
                                {},
                                "deepseek",
                                "deepseek-chat"},
                      RouteCase{"key_of_another_model_is_not_used",
                                "gemini_eu",
                                {{"x-veyra-key-openai", "k"}},
                                {},
                                "",
                                texts::needKey("Eden AI"),
                                "key-needed"},
                      RouteCase{"every_route_named",
                                "openai_chat",
                                {},
                                {},
                                "",
                                texts::needKey("OpenAI or OpenRouter"),
                                "key-needed"},
                      RouteCase{"malformed_key_said_so",
                                "gemini_eu",
                                {{"x-veyra-key-eden", "a b"}},
                                {},
                                "",
                                texts::malformedKey("Eden AI"),
                                "key-malformed"},
                      RouteCase{"overlong_key_said_so",
                                "gemini_eu",
                                {{"x-veyra-key-eden", std::string(513, 'k')}},
                                {},
                                "",
                                texts::keyTooLong("Eden AI"),
                                "key-malformed"},
                      RouteCase{
                          "local_skips_mlx_here", "local_chat", {}, {}, "ollama", "gpt-oss:20b"},
                      RouteCase{"local_selection_wins",
                                "local_chat",
                                {},
                                LocalSelection{"lmstudio", "qwen3-8b"},
                                "lmstudio",
                                "qwen3-8b"},
                      RouteCase{"selection_ignored_for_cloud",
                                "gemini_eu",
                                {{"x-veyra-key-eden", "k"}},
                                LocalSelection{"ollama", "x"},
                                "eden",
                                "vertex/gemini-3.5-flash"}),
    [](const auto& info) { return info.param.name; });

TEST(Routes, ReportTheCredentialSource) {
    Headers headers{{"x-veyra-key-eden", "k"}};
    auto keys = collectKeys(CredentialSource::callerSupplied, lookup(headers), {}, 512);
    EXPECT_EQ(
        chooseRoute(*findModel("gemini_eu"), CredentialSource::callerSupplied, keys, {}, false)
            ->credentialSource,
        "caller-supplied");
    EXPECT_EQ(
        chooseRoute(*findModel("local_chat"), CredentialSource::callerSupplied, keys, {}, false)
            ->credentialSource,
        "local-config");
    auto none = chooseRoute(*findModel("gemini_eu"), CredentialSource::serverEnv, {}, {}, false);
    EXPECT_EQ(none.error().reason, texts::needServerKey("Eden AI"));
    EXPECT_EQ(none.error().code, "server-key-needed");
}

}  // namespace
}  // namespace veyra::service
