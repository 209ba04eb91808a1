// The strip's rules without a window: the compressor and limiter lamps of a level reply.
#include "rules/StripRules.h"

#include <gtest/gtest.h>

using namespace rules;

namespace
{

// Output n's compressor flag is bit n and its limiter flag is bit 8 + n, so output 6 (index 5) has
// 0x2000. A compressor at ratio 0 or a limiter at threshold 40 stays dark. The third lamp lights
// when either of the others does.
TEST(StripRules, OutputLamps)
{
    struct Case {
        const char* name;
        uint16_t flags;
        int output, ratio, threshold;
        OutputLamps expected;
    };
    const Case cases[] = {
        {"no flags", 0x0000, 0, 9, 0, {0, 0, 0}},
        {"compressor of output 1", 0x0001, 0, 9, 0, {1, 0, 1}},
        {"compressor at 1:1 stays dark", 0x0001, 0, 0, 0, {0, 0, 0}},
        {"limiter of output 6", 0x2000, 5, 9, -12, {0, 1, 1}},
        {"limiter at its top threshold stays dark", 0x2000, 5, 9, 40, {0, 0, 0}},
        {"both", 0x0404, 2, 3, 0, {1, 1, 1}},
        {"another output's flags", 0x0202, 0, 9, 0, {0, 0, 0}},
        {"flags above the limiter bits count for nothing", 0xC0C0, 3, 9, 0, {0, 0, 0}},
        {"no output past 6", 0xFFFF, 6, 9, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Output indices run from 0 to 5; index 6 lights nothing even with every flag set.
        EXPECT_EQ(LampsOf(c.flags, c.output, c.ratio, c.threshold), c.expected);
    }
}

} // namespace
