#include "cors.hpp"

#include <gtest/gtest.h>

#include <map>

namespace veyra::service {
namespace {

const std::vector<std::string> allowed{"veyra://localhost"};

TEST(Origins, OnlyConfiguredOnesAreEchoed) {
    struct Case {
        std::optional<std::string_view> origin;
        bool allowed;
        std::optional<std::string> echoed;
    };
    for (auto& c : std::vector<Case>{{"veyra://localhost", true, "veyra://localhost"},
                                     {"veyra://localhost.evil", false, std::nullopt},
                                     {"VEYRA://localhost", false, std::nullopt},
                                     {"https://example.com", false, std::nullopt},
                                     {"null", false, std::nullopt},
                                     {std::nullopt, true, std::nullopt}}) {
        auto check = checkOrigin(c.origin, allowed);
        EXPECT_EQ(check.allowed, c.allowed) << c.origin.value_or("(none)");
        EXPECT_EQ(check.allowOrigin, c.echoed) << c.origin.value_or("(none)");
    }
}

struct PreflightCase {
    std::string name;
    std::optional<std::string> origin;
    std::optional<std::string> method;
    std::optional<std::string> headers;
    bool ok;
    std::string allowHeaders;
};

void PrintTo(const PreflightCase& c, std::ostream* os) { *os << c.name; }

class Preflights : public ::testing::TestWithParam<PreflightCase> {};

TEST_P(Preflights, AnswerOnlyWhatThePageNeeds) {
    auto& c = GetParam();
    auto answer = answerPreflight(checkOrigin(c.origin, allowed), c.method, c.headers, false);
    ASSERT_EQ(answer.ok, c.ok);
    if (!c.ok) return;
    std::map<std::string, std::string> headers(answer.headers.begin(), answer.headers.end());
    EXPECT_EQ(headers["Access-Control-Allow-Origin"], "veyra://localhost");
    EXPECT_EQ(headers["Vary"], "Origin");
    EXPECT_EQ(headers["Access-Control-Allow-Headers"], c.allowHeaders);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Preflights,
    ::testing::Values(
        PreflightCase{"chat", "veyra://localhost", "POST",
                      "Content-Type, X-Veyra-Key-Eden, x-veyra-experience", true,
                      "content-type, x-veyra-key-eden, x-veyra-experience"},
        PreflightCase{"probe", "veyra://localhost", "GET", "accept,x-veyra-key-openai", true,
                      "accept, x-veyra-key-openai"},
        PreflightCase{"no_headers", "veyra://localhost", "POST", std::nullopt, true, ""},
        PreflightCase{"other_origin", "https://example.com", "POST", "content-type", false, ""},
        PreflightCase{"no_origin", std::nullopt, "POST", "content-type", false, ""},
        PreflightCase{"delete", "veyra://localhost", "DELETE", std::nullopt, false, ""},
        PreflightCase{"no_method", "veyra://localhost", std::nullopt, std::nullopt, false, ""},
        PreflightCase{"key_of_unknown_upstream", "veyra://localhost", "POST",
                      "x-veyra-key-elsewhere", false, ""},
        PreflightCase{"unlisted_header", "veyra://localhost", "POST", "content-type, cookie", false,
                      ""}),
    [](const auto& info) { return info.param.name; });

TEST(Preflights, GrantPrivateNetworkAccessWhenAsked) {
    auto answer =
        answerPreflight(checkOrigin("veyra://localhost", allowed), "POST", std::nullopt, true);
    std::map<std::string, std::string> headers(answer.headers.begin(), answer.headers.end());
    EXPECT_EQ(headers["Access-Control-Allow-Private-Network"], "true");
}

}  // namespace
}  // namespace veyra::service
