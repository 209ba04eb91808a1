/*
 * Applies the equaliser rules between a band's controls and the model. These cover which Q a band
 * type forces, how the Q fader is capped, how a bypass click spreads over a link group, and how
 * pointer drags on the graph become frequencies, gains and indices. Conversions between frequency,
 * index and Q go through the ValueScales helpers.
 */
#include "rules/PeqRules.h"

#include "base/ValueScales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rules
{

namespace
{

QString Printf(const char* format, double v)
{
    char buffer[64];
    // snprintf cuts the text to the 64-byte buffer, and the result is read as Latin-1.
    std::snprintf(buffer, sizeof buffer, format, v);
    return QString::fromLatin1(buffer);
}

} // namespace

bool PeqQFree(int type)
{
    return type == PeqTypePeak || type == PeqTypeAllpass1 || type == PeqTypeAllpass2;
}

std::optional<PeqQ> PeqQRule(int type, int storedType, double q, int defaultQIndex)
{
    if (PeqQFree(type)) {
        // Staying on a free type keeps q; switching to one sets the default unless the band
        // already shows it.
        if (storedType == type)
            return std::nullopt;
        const int qi = std::min(defaultQIndex, QIndexMax);
        if (QTable[std::size_t(qi)] == q)
            return std::nullopt;
        return PeqQ{QTable[std::size_t(qi)], qi};
    }
    // A held type that stays changes only when q is above the ceiling; switching to a held type
    // forces the fixed Q unless it is already set.
    if (storedType == type) {
        if (q > PeqQCeiling)
            return PeqQ{PeqQCeiling, QToIndex(PeqQCeiling)};
        return std::nullopt;
    }
    if (q != PeqFixedQ)
        return PeqQ{PeqFixedQ, QToIndex(PeqFixedQ)};
    return std::nullopt;
}

int PeqQFaderPosition(int type, int position)
{
    const int ceiling = QToIndex(PeqQCeiling);
    return !PeqQFree(type) && position > ceiling ? ceiling : position;
}

uint16_t ToggledEqBypass(uint16_t mask, int bit, unsigned group, int count)
{
    const bool wasOn = mask & (1u << bit);
    // Group members take the opposite of the clicked bit's state, whatever their own; mask 0b010,
    // bit 1 and group 0b011 give 0b000.
    for (int i = 0; i < count; ++i)
        if (group & (1u << i))
            mask = wasOn ? uint16_t(mask & ~(1u << i)) : uint16_t(mask | (1u << i));
    return mask;
}

int CutSlopeCode(bool bypassed, int slopeIndex)
{
    return bypassed ? 0 : slopeIndex + 1;
}

QString CutFrequencyText(int position)
{
    return QString::fromStdString(FreqText(IndexToFreq(position)));
}

QString EditFreqText(double hz)
{
    return QString::fromStdString((hz >= 1000 ? "" : " ") + FreqText(hz));
}

QString EqGainText(int position)
{
    const double g = (position - GainIndexZero) * 0.1;
    return Printf(position >= GainIndexZero ? "+%3.1f" : "%4.1f", g) + QStringLiteral("dB");
}

QString EqQText(int index)
{
    return Printf("%3.2f", QTable[std::size_t(std::clamp(index, QIndexMin, QIndexMax))]);
}

double DragFrequency(double axisX)
{
    // axisX 0 maps to 1 Hz and 4096 to 48000 Hz, logarithmically between; the result is then
    // snapped through the frequency index grid.
    double f = std::pow(10.0, std::log10(48000.0) * axisX / 4096);
    f = IndexToFreq(FreqToIndex(f));
    if (f < 19.6)
        return 19.7;
    if (f > 20160)
        return 20160;
    return f;
}

double DragGain(double downY, double bandGain)
{
    double y = downY;
    if (-bandGain > 0)
        y += 1;
    y = std::clamp(y, -12.0, 12.0);
    // With bandGain 2, downY 3.47 gives trunc(-34.7) = -34 tenths, that is -3.4 dB.
    return std::trunc(-y * 10) * 0.1;
}

int DragBandFreqIndex(double hz)
{
    return std::min<int>(uint16_t(FreqToIndex(hz)), FreqIndexMax);
}

int CornerFaderPosition(double hz)
{
    return std::clamp(FreqToIndex(hz), 0, FreqIndexMax);
}

} // namespace rules
