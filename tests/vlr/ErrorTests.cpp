/*
 * Checks vlr::checkStatus and vlr::Error together: status 0 passes without throwing, any other
 * status throws an Error that keeps the status and takes its message from a fixed table, and a
 * status the table lacks gets the generic unknown-error message.
 */
#include <gtest/gtest.h>

#include <string>

#include "vlr/Error.h"

namespace {

TEST(ErrorTest, ZeroIsSuccess)
{
    EXPECT_NO_THROW(vlr::checkStatus(0));
}

TEST(ErrorTest, StatusBecomesErrorWithTableMessage)
{
    const struct {
        int status;
        const char* message;
    } cases[] = {
        {-1, "Compute API not supported"},
        {-5, "Invalid lightpaht expr"},
        {-11, "Invalid object"},
        {-23, "Unsupported"},
        {-27, "Nullptr error"},
        {-29, "Error: aborted"},
        {-4, "VeltraLumora: Unkown Error"},  // a gap in the table
        {-30, "VeltraLumora: Unkown Error"},
        {1, "VeltraLumora: Unkown Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        try {
            vlr::checkStatus(c.status);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // The handler catches std::runtime_error, so a non-null cast shows both that Error
            // derives from it and that the thrown object is an Error rather than some other
            // runtime_error.
            const auto* error = dynamic_cast<const vlr::Error*>(&e);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->status(), c.status);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ErrorTest, CopiedErrorKeepsItsMessage)
{
    vlr::Error copy(0);
    {
        const vlr::Error original(-19);
        // The original is destroyed right after the assignment, so the later what() shows the copy
        // keeps its message on its own and does not point into the original.
        copy = original;
    }
    EXPECT_EQ(copy.status(), -19);
    EXPECT_EQ(std::string(copy.what()), "I/O error");
}

}  // namespace
