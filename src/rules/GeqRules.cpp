/*
 * Toggles an input's GEQ bypass over its link group; for example, mask 0b001 with group 0b110 and
 * input 1 sets 0b111.
 */
#include "rules/GeqRules.h"

namespace rules
{

GeqBypassToggle GeqBypassMaskToggle(uint16_t mask, unsigned linkGroup, int input)
{
    if (input < 0 || input > 2)
        return {mask, false};
    const bool bypass = !(mask & (1u << input));
    const unsigned group = (linkGroup | (1u << input)) & 0b111u;
    return {uint16_t(bypass ? mask | group : mask & ~group), bypass};
}

} // namespace rules
