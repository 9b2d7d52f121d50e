#include "upstream_errors.hpp"

#include <gtest/gtest.h>

namespace veyra::service {
namespace {

struct StatusCase {
    unsigned status;
    ErrorKind kind;
    std::string_view code = {};
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.status; }

class UpstreamStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(UpstreamStatus, MapsToAnErrorKind) {
    auto error = errorForStatus(*findUpstream("eden"), GetParam().status);
    EXPECT_EQ(errorKindName(error.kind), errorKindName(GetParam().kind));
    EXPECT_NE(error.reason.find("Eden AI"), std::string::npos);
    EXPECT_TRUE(error.reason.ends_with("."));
    EXPECT_EQ(error.code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpstreamStatus,
    ::testing::Values(StatusCase{401, ErrorKind::refused, faultCodes::keyRejected},
                      StatusCase{402, ErrorKind::refused}, StatusCase{403, ErrorKind::refused},
                      StatusCase{429, ErrorKind::rateLimited},
                      StatusCase{400, ErrorKind::badRequest},
                      StatusCase{404, ErrorKind::badRequest},
                      StatusCase{413, ErrorKind::badRequest},
                      StatusCase{422, ErrorKind::badRequest}, StatusCase{408, ErrorKind::failed},
                      StatusCase{500, ErrorKind::failed}, StatusCase{503, ErrorKind::failed},
                      StatusCase{302, ErrorKind::failed}));

TEST(UpstreamStatus, LocalRuntimeRefusalIsNoKeyAnswer) {
    EXPECT_EQ(errorForStatus(*findUpstream("ollama"), 401).code, "");
}

TEST(UpstreamFailures, LocalRuntimeNotRunningIsRecognisable) {
    // The page recognises this phrase and tells the clinician to start the model.
    auto local = errorForFailure(*findUpstream("ollama"), Failure::unreachable);
    EXPECT_NE(local.reason.find("local connection is not running"), std::string::npos);
    auto cloud = errorForFailure(*findUpstream("eden"), Failure::unreachable);
    EXPECT_EQ(cloud.reason.find("local connection"), std::string::npos);
}

TEST(UpstreamFailures, OnlyTheContentFilterIsARefusal) {
    for (auto failure : {Failure::unreachable, Failure::slowStart, Failure::stalled,
                         Failure::brokeOff, Failure::unreadable, Failure::providerError})
        EXPECT_EQ(errorForFailure(*findUpstream("eden"), failure).kind, ErrorKind::failed);
    EXPECT_EQ(errorForFailure(*findUpstream("eden"), Failure::contentFiltered).kind,
              ErrorKind::refused);
}

}  // namespace
}  // namespace veyra::service
