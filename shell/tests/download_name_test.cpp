#include "download_name.hpp"

#include <gtest/gtest.h>

#include <set>

namespace veyra::shell {
namespace {

struct NameCase {
    std::string suggested;
    std::set<std::string> taken;
    std::string expected;
};

class FreeDownloadName : public testing::TestWithParam<NameCase> {};

TEST_P(FreeDownloadName, NeverNamesATakenFile) {
    const auto& c = GetParam();
    EXPECT_EQ(free_download_name(c.suggested,
                                 [&](const std::string& name) { return c.taken.contains(name); }),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeDownloadName,
    testing::Values(
        NameCase{"ward-a-2026-03-02.md", {}, "ward-a-2026-03-02.md"},
        NameCase{"ward-a-2026-03-02.md", {"ward-a-2026-03-02.md"}, "ward-a-2026-03-02 (2).md"},
        NameCase{"ward.md", {"ward.md", "ward (2).md"}, "ward (3).md"},
        NameCase{"notes", {"notes"}, "notes (2)"},
        // A folder in the name never leaves the download folder.
        NameCase{"../../etc/passwd", {}, "passwd"}, NameCase{"..hidden.md", {}, "hidden.md"},
        NameCase{"\x01\x1f", {}, "download"}, NameCase{"", {"download"}, "download (2)"}));

}  // namespace
}  // namespace veyra::shell
