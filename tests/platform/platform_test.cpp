// The platform layer's results as its callers rely on them.
#include "platform/platform.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace
{

// The opener's three results: started, missing (reported, no failure of the
// run) and, through its caller's check, never mistaken for each other.
TEST(OpenDocument, StartedOrMissingOpener)
{
    struct Case {
        const char *opener;
        int result;
        const char *err_text;
    } cases[] = {
        {"true", 0, ""},
        {"/nonexistent/mipa-opener", 1, "/nonexistent/mipa-opener: command not found\n"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(setenv("MIPA_OPENER", c.opener, 1), 0);
        int err = 0;
        testing::internal::CaptureStderr();
        const int rc = plat_open_document("/tmp/page.htm", &err);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err_text) << c.opener;
        EXPECT_EQ(rc, c.result) << c.opener;
    }
    unsetenv("MIPA_OPENER");
}

} // namespace
