// The required extensions as the file lists them: only the root object's
// member counts, however the JSON around it is written.
#include <gtest/gtest.h>

#include "HostError.h"
#include "RequiredExtensions.h"

namespace vlr_host {
namespace {

TEST(RequiredExtensionsTest, OnlyTheRootsMemberIsReadAndMustListNames)
{
    const struct {
        const char* json;
        std::vector<std::string> names;
        const char* refusal;  // null: read
    } cases[] = {
        {R"({"extensionsRequired": ["A", "B"]})", {"A", "B"}, nullptr},
        {R"({"asset": {}, "extensionsRequired" : [ "A" ] , "nodes": []})", {"A"}, nullptr},
        // Elsewhere than in the root, or inside a string, it is no list.
        {R"({"extras": {"extensionsRequired": 5}, "x": ["extensionsRequired"]})", {}, nullptr},
        {R"({"uri": "\"extensionsRequired\": 5"})", {}, nullptr},
        {R"({"uri": "ends in a backslash\\", "extensionsRequired": 5})",
         {},
         "extensionsRequired is a number"},
        // The reader takes the last of repeated members, and decodes keys.
        {R"({"extensionsRequired": 5, "extensionsRequired": ["A"]})", {"A"}, nullptr},
        {R"({"extensions\u0052equired": "A"})", {}, "extensionsRequired is a string"},
        {R"({"extensionsRequired": ["A", true]})", {}, "extensionsRequired[1] is a boolean"},
        // JSON that does not parse is the reader's to report.
        {R"({"extensionsRequired": [)", {}, nullptr},
        {R"(["extensionsRequired"])", {}, nullptr},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(requiredExtensions(c.json), c.names) << c.json;
            EXPECT_EQ(c.refusal, nullptr) << c.json << ": accepted";
        } catch (const HostError& e) {
            ASSERT_NE(c.refusal, nullptr) << c.json << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vlr_host
