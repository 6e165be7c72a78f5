/*
 * Tests the host's call log and its failure injection across toolkit functions. Reset empties the
 * log, drops injected failures and clears an earlier end request, and SetUp calls it before each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creo_host/Host.h"
#include "protk/ProAdvancedRenderer.h"
#include "protk/ProApplication.h"
#include "protk/ProWindow.h"

namespace {

class CallLog : public ::testing::Test {
protected:
    void SetUp() override { creo_host::reset(); }
};

}  // namespace

// ProARRendererInitialize(null) and the Set made before any callbacks both fail, and both are
// still logged with their arguments.
TEST_F(CallLog, RecordsEveryCallWithItsArgumentsFailedOnesToo)
{
    int id = 0;
    void* renderer = nullptr;
    ProWindowCurrentGet(&id);
    ProWindowActivate(3);
    ProARRendererInitialize(nullptr);
    ProTkAdvancedRendererSet(1, 1, &renderer);
    ProEngineerEnd();
    const std::vector<std::string> expected = {
        "ProWindowCurrentGet(ptr)",
        "ProWindowActivate(3)",
        "ProARRendererInitialize(null)",
        "ProTkAdvancedRendererSet(1, 1, ptr)",
        "ProEngineerEnd()",
    };
    EXPECT_EQ(creo_host::callLog(), expected);

    creo_host::clearCallLog();
    EXPECT_TRUE(creo_host::callLog().empty());
}

TEST_F(CallLog, InjectedFailureHitsTheNthCallsOnlyAndSkipsTheWork)
{
    // nth is the first call that fails and count is how many calls fail from there; count 0 makes
    // every call from the nth onward fail, so {3, 0} fails calls 3, 4 and 5.
    const struct {
        unsigned nth;
        unsigned count;
        std::vector<int> expected;  // statuses of five calls
    } cases[] = {
        {1, 1, {-58, 0, 0, 0, 0}},
        {2, 2, {0, -58, -58, 0, 0}},
        {3, 0, {0, 0, -58, -58, -58}},
    };
    for (const auto& c : cases) {
        creo_host::reset();
        creo_host::injectFailure("ProWindowCurrentGet", c.nth, PRO_TK_UNSUPPORTED, c.count);
        std::vector<int> statuses;
        for (int call = 0; call < 5; ++call) {
            int id = -7;
            statuses.push_back(ProWindowCurrentGet(&id));
            // A successful call reports window 1, and a failed one leaves the -7 sentinel
            // untouched.
            EXPECT_EQ(id, statuses.back() == 0 ? 1 : -7) << "a failed call writes nothing";
        }
        EXPECT_EQ(statuses, c.expected) << "nth " << c.nth << " count " << c.count;
        EXPECT_EQ(ProWindowActivate(1), PRO_TK_NO_ERROR) << "other functions are not affected";
    }
}

TEST_F(CallLog, EndRequestIsKeptUntilReset)
{
    EXPECT_FALSE(creo_host::endRequested());
    // The failed ProEngineerEnd records no request; the next call, which is not failed, does.
    creo_host::injectFailure("ProEngineerEnd", 1, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(ProEngineerEnd(), PRO_TK_GENERAL_ERROR);
    EXPECT_FALSE(creo_host::endRequested());
    EXPECT_EQ(ProEngineerEnd(), PRO_TK_NO_ERROR);
    EXPECT_TRUE(creo_host::endRequested());

    // An unlimited failure on ProWindowActivate, injected only to show that reset removes it.
    creo_host::injectFailure("ProWindowActivate", 1, PRO_TK_GENERAL_ERROR, 0);
    creo_host::reset();
    EXPECT_FALSE(creo_host::endRequested());
    EXPECT_TRUE(creo_host::callLog().empty());
    EXPECT_EQ(ProWindowActivate(1), PRO_TK_NO_ERROR) << "reset drops injected failures";
}
