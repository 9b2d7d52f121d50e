#include "url.hpp"

#include <gtest/gtest.h>

#include "routing.hpp"

namespace veyra::service {
namespace {

TEST(BaseUrls, ParseSchemeHostPortAndPath) {
    struct Case {
        std::string text;
        bool ok;
        bool tls;
        std::string host, port, path;
    };
    for (auto& c :
         std::vector<Case>{{"https://api.example.com", true, true, "api.example.com", "443", ""},
                           {"http://127.0.0.1:11434/", true, false, "127.0.0.1", "11434", ""},
                           {"https://eu.example.com:8443/gateway/", true, true, "eu.example.com",
                            "8443", "/gateway"},
                           {"http://[::1]:1234", true, false, "::1", "1234", ""},
                           {"ftp://example.com", false, false, "", "", ""},
                           {"https://", false, false, "", "", ""},
                           {"https://user@example.com", false, false, "", "", ""},
                           {"https://example.com?x=1", false, false, "", "", ""},
                           {"https://example.com:0", false, false, "", "", ""},
                           {"https://example.com:99999", false, false, "", "", ""},
                           {"https://exa mple.com", false, false, "", "", ""}}) {
        auto url = parseBaseUrl(c.text);
        ASSERT_EQ(url.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(url->tls, c.tls) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->path, c.path) << c.text;
    }
    EXPECT_TRUE(parseBaseUrl("http://127.0.0.9:1")->isLoopback());
    EXPECT_FALSE(parseBaseUrl("http://128.0.0.1:1")->isLoopback());
}

TEST(Targets, DecodeTheQuery) {
    auto target = parseTarget("/api/chat?test=lm%20studio&probe=1&&flag");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, "/api/chat");
    EXPECT_EQ(target->query.at("test"), "lm studio");
    EXPECT_EQ(target->query.at("probe"), "1");
    EXPECT_EQ(target->query.at("flag"), "");
    EXPECT_FALSE(parseTarget("/api/chat?test=%4"));
    EXPECT_FALSE(parseTarget("/api/%zzchat"));
}

struct RouteCase {
    std::string method;
    std::string target;
    Endpoint endpoint;
    bool known;
    bool allowed;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.method << " " << c.target; }

class Routing : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routing, PicksTheHandler) {
    auto& c = GetParam();
    auto match = matchRoute(c.method, *parseTarget(c.target));
    EXPECT_EQ(endpointName(match.endpoint), endpointName(c.endpoint));
    EXPECT_EQ(match.knownPath, c.known);
    EXPECT_EQ(match.methodAllowed, c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Routing,
    ::testing::Values(
        RouteCase{"GET", "/api/chat?probe=1", Endpoint::probe, true, true},
        RouteCase{"GET", "/api/chat", Endpoint::unknown, true, false},
        RouteCase{"GET", "/api/chat?probe=0", Endpoint::unknown, true, false},
        RouteCase{"POST", "/api/chat", Endpoint::chat, true, true},
        RouteCase{"POST", "/api/chat?test=eden", Endpoint::connectionTest, true, true},
        RouteCase{"OPTIONS", "/api/chat?probe=1", Endpoint::preflight, true, true},
        RouteCase{"DELETE", "/api/chat", Endpoint::unknown, true, false},
        RouteCase{"POST", "/api/local-models/select", Endpoint::selectLocalModel, true, true},
        RouteCase{"GET", "/api/local-models/select", Endpoint::unknown, true, false},
        RouteCase{"POST", "/api/local-runtimes/setup", Endpoint::runtimeSetup, true, true},
        RouteCase{"OPTIONS", "/api/local-runtimes/setup", Endpoint::preflight, true, true},
        RouteCase{"POST", "/api/chat/", Endpoint::unknown, false, false},
        RouteCase{"GET", "/", Endpoint::unknown, false, false}));

TEST(Routing, ConnectionTestCarriesTheDecodedId) {
    EXPECT_EQ(matchRoute("POST", *parseTarget("/api/chat?test=mlx%2Dnative")).testUpstream,
              "mlx-native");
}

}  // namespace
}  // namespace veyra::service
