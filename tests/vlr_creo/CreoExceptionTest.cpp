/*
 * Checks that checkProStatus returns for status 0 and throws for any other status. What it throws
 * is a CreoException, a kind of std::runtime_error, carrying the status and the host's name for
 * that status. The name is empty for codes the host does not know, such as -80 or 3. A copy of the
 * exception keeps both the status and the message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "vlr_creo/CreoException.h"

using vlr_creo::checkProStatus;
using vlr_creo::CreoException;

TEST(CreoException, CheckProStatusThrowsTheStatusNamedByTheHost)
{
    EXPECT_NO_THROW(checkProStatus(0));
    const struct {
        int status;
        const char* message;
    } cases[] = {
        {-4, "PRO_TK_E_NOT_FOUND"},
        {-1, "PRO_TK_GENERAL_ERROR"},
        {-99, "PRO_TK_APP_STARTUP_FAILED"},
        {-80, ""},  // unknown to the host
        {3, ""},
    };
    for (const auto& c : cases) {
        try {
            checkProStatus(c.status);
            // Reached only if checkProStatus returned without throwing.
            ADD_FAILURE() << "no exception for " << c.status;
        } catch (const std::runtime_error& error) {
            const auto* creo = dynamic_cast<const CreoException*>(&error);
            ASSERT_NE(creo, nullptr);
            EXPECT_EQ(creo->error(), c.status);
            EXPECT_STREQ(error.what(), c.message);
            // A copy must keep the status and its own message text.
            const CreoException copy = *creo;
            EXPECT_EQ(copy.error(), c.status);
            EXPECT_STREQ(copy.what(), c.message);
        }
    }
}
