/*
 * Turns a level reply's flag word into an output's lamp states, and a linear level into a count of
 * lit meter segments.
 */
#include "rules/StripRules.h"

#include "base/ValueScales.h"

#include <cmath>

namespace rules
{

OutputLamps LampsOf(uint16_t flags, int output, int ratioPosition, int limitThresholdPosition)
{
    OutputLamps l;
    if (output < 0 || output > 5)
        return l;
    l.comp = (flags & (1u << output)) && ratioPosition != 0 ? 1 : 0;
    l.limit = (flags & (1u << (8 + output))) && limitThresholdPosition != LimitThresholdTop ? 1 : 0;
    l.either = l.comp || l.limit ? 1 : 0;
    return l;
}

int MeterSegments(float level, bool input)
{
    // A zero level would give minus infinity in log10; 1e-7 gives -140 dB.
    const float l = level == 0.0f ? 1e-7f : level;
    const double db = 20.0 * std::log10(double(l));
    const float shift = input ? 18.0f : 24.0f;
    int k = 0;
    auto count = [&](const auto& steps) {
        for (float step : steps) {
            // Counting starts at the first step and stops at the first step that, lowered by 18 dB
            // for inputs or 24 dB for outputs, is not below the level.
            if (!(double(step - shift) < db))
                break;
            ++k;
        }
    };
    if (input)
        count(MeterThresholds.Inputs);
    else
        count(MeterThresholds.Outputs);
    return k;
}

} // namespace rules
