/*
 * Checks which toolkit status codes ProToolkitErrorName names: a few sample codes against their
 * exact names, and every code from -300 to 300 against the named ranges. It also checks that each
 * name starts with PRO_TK_ and that all other codes, INT_MIN included, give an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "protk/ProToolkit.h"

TEST(ErrorNames, KnownCodesHaveTheirNamesOthersAreEmpty)
{
    const struct {
        int status;
        const char* name;
    } cases[] = {
        {0, "PRO_TK_NO_ERROR"},
        {-1, "PRO_TK_GENERAL_ERROR"},
        {-2, "PRO_TK_BAD_INPUTS"},
        {-4, "PRO_TK_E_NOT_FOUND"},
        {-23, "PRO_TK_NOT_EXIST"},
        {-58, "PRO_TK_UNSUPPORTED"},
        {-67, ""},
        {-80, ""},
        {-92, ""},
        {-100, ""},
        {1, ""},
        {-2147483647 - 1, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(ProToolkitErrorName(c.status), c.name) << c.status;
}

TEST(ErrorNames, ExactlyTheCodesZeroToMinus66AndMinus93ToMinus99AreNamed)
{
    int named = 0;
    for (int status = -300; status <= 300; ++status) {
        // Named codes are 0 down to -66 (67 codes) and -93 down to -99 (7 codes), 74 in all.
        const bool known = (status <= 0 && status >= -66) || (status <= -93 && status >= -99);
        const std::string name = ProToolkitErrorName(status);
        EXPECT_EQ(!name.empty(), known) << status;
        if (known) {
            // rfind at position 0 succeeds only for a prefix match.
            EXPECT_EQ(name.rfind("PRO_TK_", 0), 0u) << name;
        }
        named += known;
    }
    EXPECT_EQ(named, 74);
}
