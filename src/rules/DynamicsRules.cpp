/*
 * Formats compressor, limiter and gate values as text, parses typed entries back into control
 * positions, and builds the transfer curves the pages draw. Each page's parameter table
 * (DynParams) drives the rest: DynValueText picks a formatter by the parameter's name, and
 * DynMirrorChannels uses its upDown flag to decide whether the edited channel is left out. Most
 * typed parsers work the same way. They drop unit words, check the remaining characters, read a
 * number, clamp it, and return nothing when the result equals the current position. Curves take
 * threshold positions in 0.5 dB steps, and nothing is kept between calls.
 */
#include "rules/DynamicsRules.h"

#include "base/ValueScales.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rules
{

namespace
{

// A unit word anywhere in the text drops the text's last two characters, once per word of the list.
template <std::size_t N> QString DropSuffixes(QString text, const std::array<std::string_view, N>& words)
{
    // The chop always comes off the end, wherever the word stands, and each matching word chops
    // again, so two matches lose four characters; Qt empties a text shorter than the chop.
    for (std::string_view w : words)
        if (text.contains(QLatin1String(w.data(), qsizetype(w.size()))))
            text.chop(2);
    return text;
}

std::optional<double> Number(const QString& text)
{
    return ParseDecimal(text.toStdString());
}

bool OnlyOf(const QString& text, QStringView allowed)
{
    // An empty text passes, since all_of over nothing is true, so callers test emptiness
    // themselves.
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return allowed.contains(c); });
}

// The dB entry's own refusals: characters, signs and points.
bool DecibelTextAccepted(const QString& text)
{
    // A lone minus or point would pass the character test below, so it is refused first.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("."))
        return false;
    // Commas, plus signs and spaces get through here; whether the text reads as a number is
    // settled by Number in the callers, which runs first.
    if (!OnlyOf(text, u"0123456789.,-+ ") || text.count(u'.') > 1 || text.count(u'-') > 1)
        return false;
    // A point needs a character after it: "3." is refused, while "3.5" and "35" pass.
    const qsizetype point = text.indexOf(u'.');
    return point < 0 || point + 1 < text.size();
}

} // namespace

QString ThresholdText(int position)
{
    // Position 7 gives "+3.5dB", -3 gives "-1.5dB" and 0 gives "+0.0dB".
    return QString::asprintf("%+1.1fdB", position * 0.5);
}

QString PaddedTimeText(int position)
{
    // Position 0 gives "  1ms", padded to three columns; position 149 gives "150ms".
    return QString::asprintf("%3dms", position + 1);
}

QString TimeText(int position)
{
    return QString::asprintf("%dms", position + 1);
}

QString RatioText(int index)
{
    // Out-of-range indices are clamped first, so -1 shows the first step and 99 shows "Limit".
    index = std::clamp(index, 0, RatioLimitIndex);
    if (index == RatioLimitIndex)
        return QStringLiteral("Limit");
    const std::string_view t = RatioTexts[std::size_t(index)];
    return QStringLiteral("1:") + QLatin1String(t.data(), qsizetype(t.size()));
}

QString KneeText(int knee)
{
    return QString::asprintf("%ddB", knee);
}

QString RatioUpDownText(int position, int upDownMax)
{
    // Only the up-down's top position is forced to "Limit"; any lower position shows the ratio
    // step with that index.
    return RatioText(position == upDownMax ? RatioLimitIndex : position);
}

namespace
{

// The position in each table is the parameter number that DynValueText and DynMirrorChannels take.
constexpr DynParam kCompParams[] = {
    {"Threshold", false}, {"Attack", false}, {"Release", false}, {"Ratio", true}, {"Knee", true}};
constexpr DynParam kLimitParams[] = {
    {"Threshold", false}, {"Attack", false}, {"Release", false}, {"Knee", true}};
constexpr DynParam kGateParams[] = {
    {"Threshold", false}, {"Attack", false}, {"Release", false}, {"Hold", false}};

} // namespace

std::span<const DynParam> DynParams(DynKind kind)
{
    switch (kind) {
    case DynKind::Comp:
        return kCompParams;
    case DynKind::Limit:
        return kLimitParams;
    case DynKind::Gate:
        // Gate falls out of the switch, so a value outside the enum also gets the gate table.
        break;
    }
    return kGateParams;
}

const char* DynKindName(DynKind kind)
{
    switch (kind) {
    case DynKind::Comp:
        return "Comp";
    case DynKind::Limit:
        return "Limit";
    case DynKind::Gate:
        break;
    }
    return "Gate";
}

int DynFirstChannel(DynKind kind)
{
    return kind == DynKind::Gate ? 0 : 3;
}

int DynChannelCount(DynKind kind)
{
    return kind == DynKind::Gate ? 3 : 6;
}

bool DynOnPage(DynKind kind, int channel)
{
    // For the compressor, channels 3..8 are on the page and 9 is not; for the gate, only 0..2 are.
    return channel >= DynFirstChannel(kind) && channel < DynFirstChannel(kind) + DynChannelCount(kind);
}

QString DynValueText(DynKind kind, int parameter, int value)
{
    const std::span<const DynParam> params = DynParams(kind);
    if (parameter < 0 || parameter >= int(params.size()))
        return {};
    const std::string_view name = params[std::size_t(parameter)].name;
    // The choice is made by name, so these literals must match the tables; every other name
    // (attack, release, hold) is treated as a time.
    if (name == "Threshold")
        return ThresholdText(value);
    if (name == "Ratio")
        return RatioText(value);
    if (name == "Knee")
        return KneeText(value);
    return kind == DynKind::Gate ? TimeText(value) : PaddedTimeText(value);
}

std::vector<int> DynMirrorChannels(DynKind kind, int channel, unsigned group, int parameter)
{
    const std::span<const DynParam> params = DynParams(kind);
    if (!DynOnPage(kind, channel) || parameter < 0 || parameter >= int(params.size()))
        return {};
    const int first = DynFirstChannel(kind);
    const bool upDown = params[std::size_t(parameter)].upDown;
    // The channel's own bit is forced on, so a zero group still yields the channel for a fader
    // parameter; group bits at or above the page's channel count are never read.
    group |= 1u << (channel - first);
    std::vector<int> out;
    // Compressor, channel 4, group 0b100: the bit for channel 4 is 1 << 1, so the group becomes
    // 0b110, giving {4, 5} for a threshold and {5} for the ratio.
    for (int r = 0; r < DynChannelCount(kind); ++r)
        if ((group >> r) & 1u && !(upDown && first + r == channel))
            out.push_back(first + r);
    return out;
}

std::optional<int> TypedThreshold(const QString& text, int position)
{
    const QString t = DropSuffixes(text, DbSuffixes);
    const std::optional<double> typed = Number(t);
    // Both the number reader and the dB character rules must accept the text.
    if (!typed || !DecibelTextAccepted(t))
        return std::nullopt;
    const double v = std::clamp(*typed, ThresholdMinDb, ThresholdMaxDb);
    // The test uses the unrounded value, and the result truncates toward zero: "-10.3" gives 2v =
    // -20.6 and so position -20.
    if (2 * v == position)
        return std::nullopt;
    return int(std::trunc(2 * v));
}

std::optional<int> TypedKnee(const QString& text, int knee)
{
    const QString t = DropSuffixes(text, DbSuffixes);
    const std::optional<double> typed = Number(t);
    if (!typed || !DecibelTextAccepted(t))
        return std::nullopt;
    const double v = std::clamp(*typed, 0.0, double(KneeMax));
    // The unrounded value is compared before truncation, so "4.5" with knee 4 returns 4.
    if (v == knee)
        return std::nullopt;
    return int(std::trunc(v));
}

std::optional<int> TypedTime(const QString& text, int faderMin, int faderMax, int position)
{
    const QString t = DropSuffixes(text, TimeSuffixes);
    const std::optional<double> typed = Number(t);
    // Times are checked with IsNumericText rather than the dB character rules.
    if (!typed || !IsNumericText(t.toStdString()))
        return std::nullopt;
    // Whole milliseconds; the clamp comes before any conversion, so a long digit run stays defined.
    double ms = std::trunc(*typed);
    // Bounds are in ms, one above the fader's. With faderMin 0 and faderMax 199, "0" becomes 1 ms
    // and position 0. "500" becomes 200 ms and position 199. "12.9" truncates to 12 ms and
    // position 11.
    if (ms <= faderMin + 1)
        ms = faderMin + 1;
    if (ms >= faderMax + 1)
        ms = faderMax + 1;
    const int next = int(ms) - 1;
    if (next == position)
        return std::nullopt;
    return next;
}

std::optional<int> TypedRatio(const QString& text, int index)
{
    const QString t = DropSuffixes(text, DbSuffixes);
    // Only digits, at most one colon and at most one point are allowed, and a lone colon or point
    // is refused.
    if (t.isEmpty() || t == QLatin1String(":") || t == QLatin1String(".") || !OnlyOf(t, u"0123456789:.") ||
        t.count(u'.') > 1 || t.count(u':') > 1)
        return std::nullopt;
    const bool colon = t.contains(u':');
    // With a colon the text must begin with '1', and the number is read from the third character
    // on, so "1:4" reads "4".
    if (colon && t.front() != u'1')
        return std::nullopt;
    const QString number = colon ? t.mid(2) : t;
    const std::optional<double> typed = Number(number);
    // A trailing point is refused: "4." fails while "4.0" passes.
    if (!typed || number.back() == u'.')
        return std::nullopt;
    const double v = *typed;
    int m = RatioLimitIndex;
    // The first step whose value is not below v wins, so anything at or below the first step gives
    // index 0, and a value above every step gives RatioLimitIndex.
    for (int i = 0; i < RatioCount; ++i)
        if (v <= RatioValues[std::size_t(i)]) {
            m = i;
            break;
        }
    if (m == index)
        return std::nullopt;
    return m;
}

TransferCurve CompCurve(int thresholdPosition, int knee, int ratioIndex, int limitIndex)
{
    // T is the threshold in dB and K the knee's half-width. With T = -10, K = 6 and a step value
    // of 4, the points are (20, -2.5), (-4, -8.5), (-16, -16) and (-100, -100).
    const double T = thresholdPosition * 0.5, K = knee;
    double a = 0, b = 0;
    // At the limit index a and b stay 0, so the curve is flat at T above the knee, as in
    // LimitCurve.
    if (ratioIndex != limitIndex) {
        // The index is clamped into RatioValues, so an out-of-range index uses the nearer end
        // step.
        const double R = RatioValues[std::size_t(std::clamp(ratioIndex, 0, RatioCount - 1))];
        a = (20 - T) / R;
        b = K / R;
    }
    // Below the knee's lower end the output follows the input down to -100 dB; the marker sits 0.2
    // dB right of the threshold point and 0.4 dB below it.
    return {{{20, T + a}, {T + K, T + b}, {T - K, T - K}, {-100, -100}}, {T + 0.2, T - 0.4}};
}

TransferCurve LimitCurve(int thresholdPosition, int knee)
{
    const double T = thresholdPosition * 0.5, K = knee;
    return {{{20, T}, {T + K, T}, {T - K, T - K}, {-100, -100}}, {T + 0.2, T - 0.4}};
}

TransferCurve GateCurve(int thresholdPosition)
{
    const double T = thresholdPosition * 0.5;
    // The curve follows the input down to T, then drops straight to -100 dB at the same input.
    return {{{20, 20}, {T, T}, {T, -100}}, {T + 0.2, T - 0.4}};
}

} // namespace rules
