/*
 * Works out how axis labels are spaced. LabelCount and LabelGap turn pixel lengths and text sizes
 * into a number of labels, and ChooseMajor turns that number and a span into a major increment,
 * choosing between the caller's desired increment and the search for the scale kind. LogTicks lays
 * out the decade ticks of a log scale. Each search tries candidate steps from small to large and
 * takes the first one the label count covers.
 */
#include "chart/core/TickEngine.h"

#include "base/Rounding.h"
#include "chart/core/ChartFormat.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace chart::ticks
{

int LabelCount(int length, double gap)
{
    if (gap < 1)
        gap = 1;
    // 500 pixels at a gap of 60 give 8 labels; a gap under one pixel counts as one.
    return std::max(1, int(std::trunc(length / gap)));
}

double LabelGap(int digit, double separation, int widestLabel)
{
    // A 7-pixel digit, a separation of 1 and a 40-pixel widest label give 54.
    return RoundInt(digit * (separation + 1) + widestLabel);
}

TIncrement ValueIncrement(double span, int c)
{
    // The search starts a decade low. Span 100 with 8 labels starts at e = 0: steps 1, 2, 5 and 10
    // each need more than 8, and 20 needs 5, so the result is {20, 5}.
    int e = int(std::trunc(std::log10(span) - 1 - std::log10(double(c))));
    for (int guard = 0; guard < 700; ++guard, ++e) {
        for (int m : {1, 2, 5}) {
            const double step = m * std::pow(10.0, e);
            if (c >= span / step)
                return {step, RoundInt(span / step)};
        }
    }
    return {span, 1};
}

TIncrement Price32ndsIncrement(double span, int c)
{
    // Counts are truncated here, not rounded: span 3 with 8 labels passes 1/256 to 1/4 and takes
    // {0.5, 6}.
    for (double step : {1.0 / 256, 1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2})
        if (c >= span / step)
            return {step, int(std::trunc(span / step))};
    for (int i = 0; i < 300; ++i) {
        const double o = std::trunc(std::pow(10.0, i));
        for (double step : {o, 2 * o, 5 * o})
            if (c >= span / step)
                return {step, int(std::trunc(span / step))};
    }
    return {span, 1};
}

namespace
{
// Calendar steps: months over spans of days, then years of 1, 2 and 5 x 10^i.
TIncrement CalendarIncrement(double span, int a)
{
    const int days = int(std::min(std::trunc(span), 2147483647.0));
    const std::pair<int, int> months[] = {{31, 1}, {61, 2}, {92, 3}, {183, 6}};
    for (auto [len, n] : months)
        if (a >= days / len)
            return {double(n), std::max(1, days / len), true, false};
    for (int i = 0; i < 9; ++i) {
        const int o = int(std::trunc(std::pow(10.0, i)));
        for (auto [len, n] :
             {std::pair<long long, int>{365LL * o, o}, {730LL * o, 2 * o}, {1825LL * o, 5 * o}})
            if (a >= days / len)
                return {double(n), int(std::max<long long>(1, days / len)), false, true};
    }
    return {span, 1};
}
} // namespace

TIncrement DateTimeIncrement(double span, int c)
{
    // One label fewer than fit is asked for.
    const int a = c - 1;
    const double day = 1.0;
    struct Level {
        int count;
        std::initializer_list<int> steps;
        double unitDays;
    };
    const Level levels[] = {
        {SpanToMilliseconds(span), {1, 2, 5, 10, 20, 50, 100, 200, 500}, day / 86400000},
        {SpanToSeconds(span), {1, 2, 5, 10, 15, 20, 30}, day / 86400},
        {SpanToMinutes(span), {1, 2, 5, 10, 15, 20, 30}, day / 1440},
        {SpanToHours(span), {1, 2, 4, 6, 12}, day / 24},
        {int(std::min(std::trunc(span), 2147483647.0)), {1, 7, 14}, day},
    };
    // Levels run from milliseconds upward, each with its steps from small to large. With an hour
    // count of 12, a = 6 and no finer level fitting, one hour needs 12 steps and two hours need 6,
    // so the increment is 2/24 of a day.
    for (const Level& l : levels)
        for (int step : l.steps)
            if (a >= l.count / step)
                return {step * l.unitDays, std::max(1, l.count / step)};
    return CalendarIncrement(span, a);
}

TIncrement ChooseMajor(TMajorAsk ask)
{
    TIncrement r;
    // k is r.Count itself, so every assignment to r also sets k; k still 0 means no increment has
    // been chosen yet.
    int& k = r.Count;
    int c = ask.Count;
    if (ask.Span <= 1e-299)
        r = {ask.Span, 1};
    if (k == 0 && ask.Desired != 0 && !ask.LabelsVisible &&
        ask.Span / ask.Desired < double(ask.Length) / (ask.MinorCount + 1)) {
        // The desired increment wins when labels are hidden and its step count is below Length /
        // (MinorCount + 1), or, below, when more labels fit than it needs. c takes its count so
        // the final clamp keeps it. If Span/Desired rounds to 0 (0.4 over 1), k stays 0, c becomes
        // 1 and the kind's search runs.
        r = {ask.Desired, RoundInt(ask.Span / ask.Desired)};
        c = k;
    }
    if (k == 0 && ask.Desired != 0 && c > ask.Span / ask.Desired) {
        r = {ask.Desired, RoundInt(ask.Span / ask.Desired)};
        c = k;
    }
    c = std::max(1, c);
    if (k == 0)
        r = ask.Kind == TScaleKind::DateTime     ? DateTimeIncrement(ask.Span, c)
            : ask.Kind == TScaleKind::Price32nds ? Price32ndsIncrement(ask.Span, c)
                                                 : ValueIncrement(ask.Span, c);
    // Span 5 with 2 labels: ValueIncrement gives {5, 1}, and halving makes that {2.5, 2}.
    if (k < 2 && c > 1) {
        r.Increment /= 2;
        k = 2;
    }
    if (c < k) {
        k = c;
        r.Increment = ask.Span / c;
    }
    return r;
}

std::vector<TTick> LogTicks(double min, double span, int c)
{
    std::vector<TTick> out;
    const double base = min > 0 ? min : 1;
    const double d = std::log10(min + span) - std::log10(min);
    int step = 200;
    double exponent;
    // When the labels cover the decades, every decade is a major with minors, starting one decade
    // low. Otherwise the step is the first of 1 to 100 decades that the labels cover, or 200 when
    // none does.
    if (c >= d) {
        step = 1;
        exponent = std::trunc(std::log10(min)) - 1;
    } else {
        for (int s : {1, 2, 5, 10, 20, 50, 100})
            if (c >= d / s) {
                step = s;
                break;
            }
        exponent = std::trunc(std::log10(base));
    }
    // Min 1, span 999 and 5 labels give 3 decades and step 1: majors 0.1, 1, 10, 100 and 1000,
    // each with 2 to 9 times itself as minors, 9000 included. The guard stops the loop after 5000
    // decades.
    for (int guard = 0; base + span >= std::pow(10.0, exponent) && guard < 5000; ++guard) {
        const double major = std::pow(10.0, exponent);
        out.push_back({true, major});
        if (step == 1)
            for (int m = 2; m <= 9; ++m)
                out.push_back({false, m * major});
        exponent += step;
    }
    return out;
}

} // namespace chart::ticks
