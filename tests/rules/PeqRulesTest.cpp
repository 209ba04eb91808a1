// The channel pages' equaliser and cut rules without any control: the Q rules of the band types, the
// group bypass mask, the slope code and the drag arithmetic.
#include "rules/PeqRules.h"

#include "base/ValueScales.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace rules;

namespace
{

// The rule's answer when the band's Q may stand as it is.
constexpr std::optional<PeqQ> kStands = std::nullopt;

// The Q changes only where needed. A type kept as it was keeps its Q, unless a shelf is above the
// 3.0 ceiling. A peak that is chosen takes the Q at its default index, and a cut type that is
// chosen takes the fixed 0.71. An all-pass 2 chosen with a default index past the table is held to
// the last entry, 128.0.
TEST(PeqRules, QRuleOfTheBandTypes)
{
    struct Case {
        const char* name;
        int type, storedType;
        double q;
        // The index into the Q table of a peak's default Q; 16 gives 1.0.
        int defaultQIndex;
        std::optional<PeqQ> want;
    };
    const Case cases[] = {
        {"peak kept: any Q", PeqTypePeak, PeqTypePeak, 40.0, 10, kStands},
        {"peak chosen: its default Q", PeqTypePeak, PeqTypeLowShelf, 0.71, 16, PeqQ{1.0, 16}},
        {"peak chosen at its default Q already", PeqTypePeak, PeqTypeHp6, 1.0, 16, kStands},
        {"all-pass chosen: default index past the table", PeqTypeAllpass2, PeqTypePeak, 1.0, 250,
         PeqQ{128.0, QIndexMax}},
        {"all-pass 1 kept", PeqTypeAllpass1, PeqTypeAllpass1, 90.0, 10, kStands},
        {"shelf kept above the ceiling: held at 3.0", PeqTypeLowShelf, PeqTypeLowShelf, 4.0, 10,
         PeqQ{3.0, 35}},
        {"shelf kept at the ceiling", PeqTypeHighShelf, PeqTypeHighShelf, 3.0, 10, kStands},
        {"shelf kept below the ceiling", PeqTypeHighShelf, PeqTypeHighShelf, 0.5, 10, kStands},
        {"cut chosen: the fixed Q", PeqTypeHp12, PeqTypePeak, 2.5, 10, PeqQ{0.71, 10}},
        {"cut chosen at the fixed Q", PeqTypeLp6, PeqTypePeak, 0.71, 10, kStands},
        {"held type chosen from another held type", PeqTypeLp12, PeqTypeLowShelf, 0.4, 10, PeqQ{0.71, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PeqQRule(c.type, c.storedType, c.q, c.defaultQIndex), c.want);
    }
    // The set Q lands on its own index, so the nested change finds nothing more to do.
    EXPECT_EQ(QTable[std::size_t(QToIndex(PeqQCeiling))], PeqQCeiling);
    EXPECT_EQ(QTable[std::size_t(QToIndex(PeqFixedQ))], PeqFixedQ);
}

// Peak and all-pass faders pass any position. Shelf and cut types are held at the ceiling's index,
// and a position at or below it passes unchanged.
TEST(PeqRules, QFaderOfAHeldTypeStopsAtTheCeiling)
{
    const int ceiling = QToIndex(PeqQCeiling);
    struct Case {
        int type, position, want;
    };
    const Case cases[] = {
        {PeqTypePeak, 80, 80},
        {PeqTypeAllpass1, 100, 100},
        {PeqTypeAllpass2, 0, 0},
        {PeqTypeLowShelf, 80, ceiling},
        {PeqTypeHp6, ceiling, ceiling},
        {PeqTypeLp12, ceiling - 1, ceiling - 1},
        {PeqTypeHighShelf, 100, ceiling},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeqQFaderPosition(c.type, c.position), c.want) << c.type << ' ' << c.position;
}

// The clicked channel's own bit decides on or off for every channel of its group, mixed members
// included. Only bits below count change, so 0xFF00 with count 3 gives 0xFF07.
TEST(PeqRules, BypassFollowsTheClickedChannelOverItsGroup)
{
    struct Case {
        const char* name;
        uint16_t mask;
        int bit;
        unsigned group;
        int count;
        uint16_t want;
    };
    const Case cases[] = {
        {"alone, on", 0x00, 1, 0b010, 3, 0b010},
        {"alone, off", 0b111, 1, 0b010, 3, 0b101},
        {"group on, mixed members follow", 0b100, 0, 0b111, 3, 0b111},
        {"group off, mixed members follow", 0b001, 0, 0b011, 3, 0b000},
        {"outputs: member of 2..4", 0b000001, 3, 0b011100, 6, 0b011101},
        {"bits beyond the kind untouched", 0xFF00, 2, 0xFFFF, 3, 0xFF07},
        {"output 6 off in a group of all", 0b111111, 5, 0b111111, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToggledEqBypass(c.mask, c.bit, c.group, c.count), c.want);
    }
}

// A true first argument gives 0 whatever the slope; otherwise the code is the slope plus one.
TEST(PeqRules, CutSlopeCode)
{
    EXPECT_EQ(CutSlopeCode(true, 3), 0);
    EXPECT_EQ(CutSlopeCode(false, 0), 1);
    EXPECT_EQ(CutSlopeCode(false, 7), 8);
}

// Frequencies below 1 kHz show in Hz with one decimal and higher ones in kHz with two; index 0 is
// 19.7 Hz and the top index 20.16 kHz.
TEST(PeqRules, CutFrequencyText)
{
    EXPECT_EQ(CutFrequencyText(0), QStringLiteral("19.7Hz"));
    EXPECT_EQ(CutFrequencyText(FreqIndex1kHz), QStringLiteral("1.00KHz"));
    EXPECT_EQ(CutFrequencyText(FreqIndexMax), QStringLiteral("20.16KHz"));
    EXPECT_EQ(CutFrequencyText(FreqIndex1kHz - 1), QStringLiteral("977.2Hz"));
}

// The 1 kHz case puts 10^3 at x = 4096 * 3 / log10(48000), about 2625, so the axis spans log10 of
// 48000 over 4096. x 1000 comes to about 13.9 Hz and is held at 19.7, and anything past 20160 Hz
// is held there.
TEST(PeqRules, DragFrequencyIsOnTheGridAndHeldToTheAudioBand)
{
    struct Case {
        const char* name;
        double axisX;
        double want;
    };
    const Case cases[] = {
        {"left edge", 0, 19.7},
        {"below the band", 1000, 19.7},
        {"1 kHz on the grid", 4096 * 3 / std::log10(48000.0), IndexToFreq(FreqIndex1kHz)},
        {"right edge", 4096, 20160},
        {"past the right edge", 5000, 20160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(DragFrequency(c.axisX), c.want);
    }
    // Every frequency between the held ends must be a grid value that turns back into itself
    // through its index.
    for (double x = 0; x <= 4096; x += 37.5) {
        const double f = DragFrequency(x);
        EXPECT_GE(f, IndexToFreq(0));
        EXPECT_LE(f, 20160);
        if (f != 19.7 && f < 20160) {
            EXPECT_DOUBLE_EQ(f, IndexToFreq(FreqToIndex(f))) << x;
        }
    }
}

// Gain is the negated offset cut toward zero to a tenth, so 3.27 gives -3.2 and -5.55 gives 5.5. A
// band below 0 dB ends one dB lower (-4.2). The result is held to plus or minus 12, so -11.5 less
// 1 gives -12.0.
TEST(PeqRules, DragGainIsHeldAndCut)
{
    struct Case {
        const char* name;
        double downY, bandGain, want;
    };
    const Case cases[] = {
        {"raised band, down 3.27", 3.27, 2.0, -3.2},
        {"lowered band counts one higher", 3.27, -2.0, -4.2},
        {"0 dB band", -5.55, 0.0, 5.5},
        {"above the top", -20, 0.0, 12.0},
        {"below the bottom", 30, 0.0, -12.0},
        {"lowered band at the bottom", 11.5, -1.0, -12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(DragGain(c.downY, c.bandGain), c.want, 1e-9);
    }
}

// Band indices stay within the table. The corner fader runs from 0, where both 19.7 Hz and 1 Hz
// land, up to the top index.
TEST(PeqRules, DraggedIndicesStayOnTheFaders)
{
    struct Case {
        double hz;
        int band, corner;
    };
    const Case cases[] = {
        {19.7, FreqToIndex(19.7), 0},
        {1000, FreqIndex1kHz, FreqIndex1kHz},
        {20160, FreqIndexMax, FreqIndexMax},
        {1e6, FreqIndexMax, FreqIndexMax},
        {1.0, FreqIndexMax, 0}, // a negative index wraps to a large one and is held at the top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DragBandFreqIndex(c.hz), c.band) << c.hz;
        EXPECT_EQ(CornerFaderPosition(c.hz), c.corner) << c.hz;
    }
}

// The edits, the cut faders and the band table show one frequency text; the edits put a blank before
// a frequency below 1 kHz.
TEST(PeqRules, PanelTexts)
{
    struct Case {
        const char* name;
        // The text in got is worked out when the table is built. Gain texts count tenths of a dB
        // from zero (150 gives +3.0dB, 100 gives -2.0dB), and a Q index past the last shows the
        // last table entry.
        QString got, want;
    };
    const Case cases[] = {
        {"edit, kHz", EditFreqText(1000.0f), QStringLiteral("1.00KHz")},
        {"edit, lowest", EditFreqText(19.7f), QStringLiteral(" 19.7Hz")},
        {"edit, Hz", EditFreqText(float(IndexToFreq(120))), QStringLiteral(" 315.0Hz")},
        {"edit, top", EditFreqText(20160.0f), QStringLiteral("20.16KHz")},
        {"cut, 1 kHz", CutFrequencyText(FreqIndex1kHz), QStringLiteral("1.00KHz")},
        {"cut, Hz", CutFrequencyText(120), QStringLiteral("315.0Hz")},
        {"table, kHz", QString::fromStdString(FreqText(IndexToFreq(188))), QStringLiteral("1.52KHz")},
        {"gain, 0 dB", EqGainText(GainIndexZero), QStringLiteral("+0.0dB")},
        {"gain, up", EqGainText(150), QStringLiteral("+3.0dB")},
        {"gain, down", EqGainText(100), QStringLiteral("-2.0dB")},
        {"gain, bottom", EqGainText(0), QStringLiteral("-12.0dB")},
        {"Q, first", EqQText(QIndexMin), QString::asprintf("%3.2f", QTable[std::size_t(QIndexMin)])},
        {"Q, beyond the last", EqQText(QIndexMax + 5),
         QString::asprintf("%3.2f", QTable[std::size_t(QIndexMax)])},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

} // namespace
