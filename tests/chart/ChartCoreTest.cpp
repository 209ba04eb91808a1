// The headless chart core: maths, number and span formats, text lines, data lists, the small data
// holders and the property text.
#include "chart/core/ChartError.h"
#include "chart/core/ChartFormat.h"
#include "chart/core/ChartMath.h"
#include "chart/core/PlotDataHolders.h"
#include "chart/core/PlotDataList.h"
#include "chart/core/PropertyText.h"

#include "ErrorOf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace chart;

namespace
{

using charttest::ErrorOf;

TEST(ChartMath, LogAndPowerAreExactWhereUsedAndRefuseNonPositiveArguments)
{
    // Each pair checks an exact power of ten both ways: log10 of 1000 is 3 and of 1e-5 is -5; 10
    // squared is 100 and 10 to the -3 is 0.001.
    EXPECT_EQ(Log10(1000), 3);
    EXPECT_EQ(Log10(1e-5), -5);
    EXPECT_EQ(Power(10, 2), 100);
    EXPECT_EQ(Power(10, -3), 0.001);
    // NaN fails every ordered comparison, so it gets its own case beside zero and a negative
    // value. Each bad base must raise EChartDomainError from both Log10 and Power.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_THROW(Log10(bad), EChartDomainError) << bad;
        EXPECT_THROW(Power(bad, 2), EChartDomainError) << bad;
    }
}

TEST(ChartMath, SplineReproducesKnotsAndACubic)
{
    // y = x^3 - 2x sampled densely: the spline between knots follows it closely.
    const int n = 41;
    // The arrays are indexed from 1, so slot 0 is unused and n knots need n + 1 entries. y2 starts
    // empty and is filled by Spline.
    std::vector<double> x(n + 1), y(n + 1), y2;
    for (int i = 1; i <= n; ++i) {
        // The 41 knots run from -2 (i = 1) to 2 (i = 41) in steps of 0.1.
        x[i] = -2 + 4.0 * (i - 1) / (n - 1);
        y[i] = x[i] * x[i] * x[i] - 2 * x[i];
    }
    // Spline fills y2 from x, y and n. Splint must then be given the same x, y, y2 and n.
    Spline(x, y, n, y2);
    // At the knots themselves the spline returns the sampled values to within 1e-12.
    for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(Splint(x, y, y2, n, x[i]), y[i], 1e-12);
    // Between knots the spline tracks the cubic to within 2e-3.
    for (double v : {-1.73, -0.31, 0.5, 1.91})
        EXPECT_NEAR(Splint(x, y, y2, n, v), v * v * v - 2 * v, 2e-3) << v;

    // With slot 0 unused and n = 2, the two knots are x[1] = 1 and x[2] = 1, a repeated abscissa.
    // zero stands in for the second derivatives so Splint can be called without Spline.
    std::vector<double> xs{0, 1, 1}, ys{0, 2, 3}, zero(3, 0.0);
    EXPECT_EQ(ErrorOf([&] { Splint(xs, ys, zero, 2, 1); }), "Splint Error - xa's must be distinct");
    EXPECT_THROW(Spline(xs, ys, 2, y2), EChartError);
    // A single knot is refused as well as a repeated one.
    EXPECT_THROW(Spline(xs, ys, 1, y2), EChartError);
}

TEST(ChartMath, PolintAndRatint)
{
    // Slot 0 is unused, so the knots are (1, 1), (2, 4) and (4, 16), all on y = x squared.
    std::vector<double> xa{0, 1, 2, 4}, ya{0, 1, 4, 16};
    double y, dy;
    // The quadratic through the three knots gives 3 squared = 9 at x = 3.
    Polint(xa, ya, 3, 3, y, dy);
    EXPECT_DOUBLE_EQ(y, 9);
    // x = 2 is a knot, so the rational interpolant returns its value 4 exactly with an error
    // estimate of 0.
    Ratint(xa, ya, 3, 2, y, dy);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(dy, 0);
    // The knots 1 and 1 repeat, so Polint raises this message instead of returning a value.
    std::vector<double> dup{0, 1, 1}, v{0, 1, 2};
    EXPECT_EQ(ErrorOf([&] { Polint(dup, v, 2, 0.5, y, dy); }),
              "Polynomial Interpolation Error - Pause in Routine Data");
}

// The window a curve through the nearest points takes: as many points on each side of x where X
// ascends, around the nearest point otherwise, clipped at both ends, all points when they fit.
TEST(ChartMath, InterpolationWindowCentresOnXAndClipsAtTheEnds)
{
    // up[i] = i for i = 1..20, with slot 0 unused as the interpolation routines expect.
    std::vector<double> up{0};
    for (int i = 1; i <= 20; ++i)
        up.push_back(i);
    // Slot 0 is unused; the ten points 1..10 hold the values 1..10 out of order.
    std::vector<double> jumbled{0, 5, 1, 9, 3, 7, 2, 8, 6, 4, 10};
    struct Case {
        const char* name;
        const std::vector<double>* xa;
        int n;
        double x;
        bool ascending;
        int first;
    } cases[] = {
        {"fits: all points", &up, 8, 5.5, true, 1},
        {"middle, between points", &up, 20, 10.5, true, 7},
        {"middle, on a point", &up, 20, 10, true, 6},
        {"left end", &up, 20, 1.2, true, 1},
        {"before the first point", &up, 20, -50, true, 1},
        {"right end", &up, 20, 19.8, true, 13},
        {"after the last point", &up, 20, 99, true, 13},
        {"out of order: around the nearest", &jumbled, 10, 9.1, false, 1},
        {"out of order: clipped at the end", &jumbled, 10, 4.1, false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A window of 8 points is asked for. "between points" at 10.5 gives 7..14, four on each
        // side. "on a point" at 10 gives 6..13. The right end clips to 20 - 8 + 1 = 13. In
        // jumbled, 9.1 is nearest 9 at index 3 and clips left to 1. 4.1 is nearest 4 at index 9
        // and clips right to 10 - 8 + 1 = 3.
        EXPECT_EQ(InterpolationWindow(*k.xa, k.n, 8, k.x, k.ascending), k.first);
    }
    // A window is the same curve as the points alone.
    std::vector<double> sq{0};
    for (int i = 1; i <= 20; ++i)
        sq.push_back(i * i);
    double y, dy, alone, ady;
    // The trailing 7 makes Polint use points 7..14 only, the window InterpolationWindow gives for
    // 10.5.
    Polint(up, sq, 8, 10.5, y, dy, 7);
    // Copying from index 6 makes up[6] the unused slot 0, so points 7..14 land in slots 1..8.
    const std::vector<double> xs(up.begin() + 6, up.begin() + 15), ys(sq.begin() + 6, sq.begin() + 15);
    Polint(xs, ys, 8, 10.5, alone, ady);
    EXPECT_EQ(y, alone);
    // Eight points of y = x squared fit it exactly, so the result is 10.5 squared = 110.25.
    EXPECT_DOUBLE_EQ(y, 10.5 * 10.5);
}

TEST(ChartMath, SegmentIntersections)
{
    struct Case {
        const char* name;
        // The points are integer pixel coordinates. The "rounds to even" case below relies on
        // this.
        TcIPoint a, b, c, d;
        bool meet;
    } cases[] = {
        {"crossing diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
        {"vertical through", {5, -5}, {5, 5}, {0, 0}, {10, 0}, true},
        {"vertical far above in y", {5, 100}, {5, 200}, {0, 0}, {10, 0}, false},
        {"apart in x", {0, 0}, {2, 2}, {5, 0}, {7, -2}, false},
        // The crossing at (2.5, 2.5) rounds to (2, 2), the first segment's end.
        {"crossing at a half rounds to even", {0, 0}, {2, 2}, {0, 5}, {5, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "far above" case overlaps in x but not in y, and "apart in x" overlaps in neither.
        // So both axes must overlap before segments can meet.
        EXPECT_EQ(SegmentsIntersect(c.a, c.b, c.c, c.d), c.meet);
    }
    // A segment lying wholly inside the rectangle counts as meeting it, as does one that crosses
    // its left edge.
    EXPECT_TRUE(LineIntersectsRect({2, 2}, {3, 3}, {0, 0, 10, 10}));  // inside
    EXPECT_TRUE(LineIntersectsRect({-5, 5}, {5, 5}, {0, 0, 10, 10})); // through the left edge
    // This segment stays at x = 20, outside the rectangle's x range, so it does not meet it.
    EXPECT_FALSE(LineIntersectsRect({20, 5}, {20, 50}, {0, 0, 10, 10}));
}

TEST(ChartFormat, DecimalCounts)
{
    struct Case {
        const char* name;
        int precision, style;
        double a, b;
        int decimals;
    } cases[] = {
        {"span 120, 2 digits", 2, ipsSignificantDigits, 0, 120, 0},
        {"span 5, 3 digits", 3, ipsSignificantDigits, 0, 5, 2},
        {"span 0.05, 3 digits", 3, ipsSignificantDigits, 0, 0.05, 4},
        {"equal ends", 4, ipsSignificantDigits, 7, 7, 1},
        {"fixed", 3, ipsFixedDecimalPoints, 0, 1e9, 3},
        {"no precision", 0, ipsSignificantDigits, 0, 0.001, 0},
        {"unknown style", 3, 7, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In significant-digit style the count follows the span: 2 digits over 120 give 0
        // decimals, 3 digits over 5 give 2 (5.00), and 3 digits over 0.05 give 4 (0.0500). Fixed
        // style returns the precision whatever the span. A zero precision or an unknown style
        // gives 0.
        EXPECT_EQ(GetDecimalCount(c.precision, c.style, c.a, c.b), c.decimals);
    }
}

TEST(ChartFormat, SpanCountsAreComputedIn64Bits)
{
    struct Case {
        const char* name;
        double span;
        int ms, s, min, h;
    } cases[] = {
        {"1.5 days", 1.5, 129600000, 129600, 2160, 36},
        {"30 days overflows ms", 30, INT_MAX, 2592000, 43200, 720},
        // 4.32e9 ms would wrap to a positive 32-bit value; it must not.
        {"50 days", 50, INT_MAX, 4320000, 72000, 1200},
        {"negative", -2.5, INT_MAX, INT_MAX, 10000, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Spans are in days. 1.5 days give 129,600,000 ms, 129,600 s, 2,160 min and 36 h. 30 days
        // are 2,592,000,000 ms, above INT_MAX, so the count is capped at INT_MAX.
        EXPECT_EQ(SpanToMilliseconds(c.span), c.ms);
        EXPECT_EQ(SpanToSeconds(c.span), c.s);
        EXPECT_EQ(SpanToMinutes(c.span), c.min);
        EXPECT_EQ(SpanToHours(c.span), c.h);
    }
}

TEST(ChartFormat, PaperSizes)
{
    // Inches per millimetre, used to write the metric sizes.
    const double mm = 1 / 25.4;
    struct Case {
        const char* name;
        std::uint16_t code;
        double width, height;
    } cases[] = {
        {"letter", 1, 8.5, 11},
        {"tabloid", 3, 11, 17},
        {"ledger lies across", 4, 17, 11},
        {"legal", 5, 8.5, 14},
        {"A3 in millimetres", 8, 297 * mm, 420 * mm},
        {"A4", 9, 210 * mm, 297 * mm},
        {"A5", 11, 148 * mm, 210 * mm},
        {"B6 envelope is wider than high", 35, 176 * mm, 125 * mm},
        {"US standard fanfold", 39, 14.875, 11},
        {"tabloid extra", 52, 11.69, 18},
        {"A4 extra", 53, 9.27, 12.69},
        {"A2", 66, 420 * mm, 594 * mm},
        {"A3 extra transverse, the last code", 68, 322 * mm, 445 * mm},
        {"code 0 is letter", 0, 8.5, 11},
        {"reserved 48 is letter", 48, 8.5, 11},
        {"reserved 49 is letter", 49, 8.5, 11},
        {"beyond the table is letter", 69, 8.5, 11},
        {"user-defined is letter", 256, 8.5, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Listed codes map to width and height in inches. Metric sizes are converted from
        // millimetres. Codes 0, 48, 49, 69 and 256 fall back to letter, 8.5 by 11.
        const TcPaperSize p = GetPaperSizeInInches(c.code);
        EXPECT_NEAR(p.Width, c.width, 1e-12);
        EXPECT_NEAR(p.Height, c.height, 1e-12);
    }
    // 254 mm divided by 25.4 gives 10 inches.
    EXPECT_DOUBLE_EQ(MillimetersToInches(254), 10);
}

TEST(ChartFormat, ValueTexts)
{
    // n is an out-parameter shared by every FormatPrefix call below. Its value is not checked.
    int n = 0;
    struct Case {
        const char* name;
        QString got, want;
    } cases[] = {
        {"prefix kilo", FormatPrefix(1500, 3, ipsSignificantDigits, n), "1.50K"},
        {"prefix milli", FormatPrefix(0.0002, 3, ipsSignificantDigits, n), "0.200m"},
        {"prefix truncated exponent", FormatPrefix(0.002, 3, ipsSignificantDigits, n), "0.00200"},
        {"prefix out of range", FormatPrefix(1e30, 3, ipsSignificantDigits, n), "Unknown"},
        {"price", FormatPrice32nds(100.5), "100.160"},
        {"price quarter", FormatPrice32nds(0.25), "0.080"},
        {"price negative", FormatPrice32nds(-0.25), "-0.080"},
        {"exponent", FormatExponent(1500, 2), "1.50E+003"},
        {"exponent small", FormatExponent(-0.000123, 1), "-1.2E-004"},
        {"thousands", FormatThousands(1234567.891, 2), "1,234,567.89"},
        {"thousands negative", FormatThousands(-1234, 0), "-1,234"},
        {"fixed no minus zero", FormatDecimals(-0.001, 2), "0.00"},
        {"fixed capped decimals", FormatDecimals(1, 300), "1." + QString(MaxDecimals, QLatin1Char('0'))},
        {"date-time", FormatDateTime("hh:nn", 3.5), "12:00"},
        {"date", FormatDateTime("yyyy-mm-dd hh:mm:ss", 36526.25), "2000-01-01 06:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(ChartFormat, TextLinesSplitAtCrLfAndLfCrTwice)
{
    // CR LF is one break, but LF CR counts as two, so an empty line appears between b and c.
    EXPECT_EQ(TextLines("a\r\nb\n\rc"), QStringList({"a", "b", "", "c"}));
    EXPECT_EQ(TextLines(""), QStringList());
    // An empty text gives no lines, and a trailing LF adds no empty last line.
    EXPECT_EQ(TextLines("x\n"), QStringList({"x"}));
}

// Data lists.

std::vector<double> Ys(const TcPlotDataCustomList& l)
{
    // Y values are collected from index 0 to Count() - 1, oldest first, so ring-buffer order can
    // be compared as a plain vector.
    std::vector<double> out;
    for (int i = 0; i < l.Count(); ++i)
        out.push_back(l.GetY(i));
    return out;
}

TEST(PlotDataList, GrowthAndSizesPerStyle)
{
    struct Case {
        const char* name;
        TcPlotDataStyle style;
        int size, max;
    } cases[] = {{"standard", ipdsStandard, 24, 89478485},
                 {"compact", ipdsCompact, 8, 268435455},
                 {"compact interval", ipdsCompactInterval, 4, 536870911},
                 {"full", ipdsFullFeature, 144, INT_MAX / 144}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each style reports its own bytes per point. The maximum is INT_MAX divided by that size,
        // e.g. 2147483647 / 24 = 89478485.
        auto l = TcPlotDataCustomList::Create(c.style);
        EXPECT_EQ(l->DataPointSize(), c.size);
        EXPECT_EQ(l->MaxDataPoints(), c.max);
        std::vector<int> caps;
        for (int i = 0; i < 100; ++i) {
            l->Add(i, i, false, false);
            if (caps.empty() || caps.back() != l->Capacity())
                caps.push_back(l->Capacity());
        }
        // Capacity grows by 4 up to 12, then by 16 up to 76, then by a quarter of itself: 76 + 19
        // = 95 and 95 + 23 = 118.
        EXPECT_EQ(caps, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
        // Memory counts the whole capacity of 118 points, not the 100 in use.
        EXPECT_EQ(l->MemoryUsed(), (long long)c.size * 118);
        // Asking for one point beyond the maximum raises, and the 100 points stay.
        EXPECT_EQ(ErrorOf([&] { l->SetCapacity(c.max + 1); }), "Exceed Maximum List Size");
        EXPECT_EQ(l->Count(), 100);
    }
}

TEST(PlotDataList, RingBufferKeepsTheNewestInOrder)
{
    TcPlotDataNullList l;
    l.SetRingBufferSize(3);
    for (double v : {1, 2, 3})
        l.Add(0, v, false, false);
    // With the ring full, the new point drops the oldest (1), and Add returns its index 2, the
    // last position.
    EXPECT_EQ(l.Add(0, 4, false, false), 2);
    EXPECT_EQ(Ys(l), (std::vector<double>{2, 3, 4}));
    l.Add(0, 5, false, false);
    EXPECT_EQ(Ys(l), (std::vector<double>{3, 4, 5}));
    l.Add(0, 6, false, false); // a complete wrap brings the tail back to slot 0
    l.Add(0, 7, false, false);
    EXPECT_EQ(Ys(l), (std::vector<double>{5, 6, 7}));
}

TEST(PlotDataList, RingBufferSizeChanges)
{
    struct Case {
        const char* name;
        int ring;   // initial ring size (0: off)
        int points; // points added
        int newSize;
        std::vector<double> ys;
        int capacity;
        int ringSize;
    } cases[] = {
        {"0 on a list without ring is a no-op", 0, 5, 0, {0, 1, 2, 3, 4}, 8, 0},
        {"0 before a wrap keeps points", 10, 7, 0, {0, 1, 2, 3, 4, 5, 6}, 10, 0},
        {"0 after a wrap empties", 3, 5, 0, {}, 0, 0},
        {"10 to 4 keeps the newest", 10, 7, 4, {3, 4, 5, 6}, 4, 4},
        {"negative counts as 0", 0, 2, -3, {0, 1}, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcPlotDataNullList l;
        if (c.ring)
            l.SetRingBufferSize(c.ring);
        for (int i = 0; i < c.points; ++i)
            l.Add(i, i, false, false);
        l.SetRingBufferSize(c.newSize);
        EXPECT_EQ(Ys(l), c.ys);
        // Capacities follow from the adds: 5 points grow it to 8 and 2 points to 4. A ring of 10
        // that never wrapped keeps capacity 10. A wrapped ring set to 0 is emptied to capacity 0.
        // Shrinking 10 to 4 keeps points 3..6.
        EXPECT_EQ(l.Capacity(), c.capacity);
        EXPECT_EQ(l.RingBufferSize(), c.ringSize);
    }
}

TEST(PlotDataList, CapacityChangesAndDeletesOnAWrappedRingKeepOrder)
{
    TcPlotDataNullList l;
    l.SetRingBufferSize(10);
    for (int i = 0; i < 17; ++i)
        l.Add(i, i, false, false); // holds 7 .. 16, wrapped
    // After 17 adds into a ring of 10, the oldest point is 7. The cut keeps 7..11 in order, not
    // the slots in memory order.
    l.SetCapacity(5);              // keeps the oldest five, in order
    EXPECT_EQ(Ys(l), (std::vector<double>{7, 8, 9, 10, 11}));
    // The next Add drops the oldest (7), so the list still behaves as a full ring of five.
    l.Add(0, 12, false, false);
    EXPECT_EQ(Ys(l), (std::vector<double>{8, 9, 10, 11, 12}));

    TcPlotDataNullList r;
    r.SetRingBufferSize(4);
    for (int i = 0; i < 6; ++i)
        r.Add(i, i, false, false); // 2 3 4 5
    // DeletePoints removes from the oldest end, even when the ring has wrapped: 2 and 3 go.
    r.DeletePoints(2);
    EXPECT_EQ(Ys(r), (std::vector<double>{4, 5}));
}

TEST(PlotDataList, ErrorsLeaveTheListUnchanged)
{
    TcPlotDataNullList s;
    TcPlotDataFullList f;
    TcPlotDataCompactIntervalList ci;
    for (int i = 0; i < 3; ++i) {
        s.Add(i, i, false, false);
        f.Add(i, i, false, false);
        ci.Add(i, i, false, false);
    }
    EXPECT_EQ(ErrorOf([&] { s.DeletePoints(3); }), "Delete size out of Range");
    EXPECT_EQ(ErrorOf([&] { s.DeletePoints(-1); }), "Delete size out of Range");
    // The full list's message differs in letter case from the null list's, and each text is
    // matched exactly. Deleting as many points as the list holds is refused here.
    EXPECT_EQ(ErrorOf([&] { f.DeletePoints(3); }), "Delete Size Out Of Range");
    EXPECT_EQ(ErrorOf([&] { s.GetX(-1); }), "Index out of Bounds");
    EXPECT_EQ(ErrorOf([&] { s.GetY(3); }), "Index out of Bounds");
    EXPECT_EQ(
        ErrorOf([&] { ci.SetX(1, 5); }),
        "Data Style does not support setting individual X-Value with the exception of the first X-Value");
    EXPECT_EQ(s.Count(), 3);
    // Deleting zero points is accepted and changes nothing.
    s.DeletePoints(0);
    EXPECT_EQ(s.Count(), 3);
    ci.DeletePoints(3); // the compact-interval list accepts all
    EXPECT_EQ(ci.Count(), 0);
}

TEST(PlotDataList, WhatEachStyleKeeps)
{
    TcPlotDataCompactList compact;
    compact.Add(0.1, 2, true, true);
    // The compact style keeps neither the null nor the empty flag, so GetNull reads false. X is
    // kept at float precision.
    EXPECT_FALSE(compact.GetNull(0));
    EXPECT_EQ(compact.GetX(0), double(0.1f));

    TcPlotDataCompactIntervalList ci;
    for (double x : {10, 12, 100})
        ci.Add(x, 0, false, false);
    // The interval style keeps X as the first X plus a fixed step from the first two points. With
    // 10 and 12 the third is 14, not 100.
    EXPECT_EQ(ci.GetX(2), 14);
    ci.DeletePoints(1); // the remaining points keep their X
    EXPECT_EQ(ci.GetX(0), 12);
    EXPECT_EQ(ci.GetX(1), 14);
    ci.Clear();
    ci.Add(5, 0, false, false);
    ci.Add(6, 0, false, false);
    // After Clear, the next two adds set a new first X (5) and step (1).
    EXPECT_EQ(ci.GetX(1), 6);

    TcPlotDataNullList standard;
    standard.Stored().MarkerStyle = ipmsCharacter;
    // Each point copies Stored() at Add time. Later changes to Stored() leave point 0 with the
    // character marker and MarkerVisible false.
    standard.Add(1, 1, false, true);
    standard.Stored().MarkerStyle = ipmsSquare;
    standard.Stored().MarkerVisible = true;
    EXPECT_EQ(standard.GetMarkerStyle(0), ipmsCharacter);
    EXPECT_FALSE(standard.GetMarkerVisible(0));
    EXPECT_TRUE(standard.GetEmpty(0));

    TcPlotDataFullList full;
    full.Stored().MarkerCharacter = QLatin1Char('x');
    full.Stored().TraceLineWidth = 3;
    full.Add(1, 2, true, false);
    EXPECT_EQ(full.GetPointStyle(0).TraceLineWidth, 3);
    // The full style keeps the trace width given in Stored() but not the marker character. It also
    // keeps the null flag.
    EXPECT_TRUE(full.GetPointStyle(0).MarkerCharacter.isNull());
    EXPECT_TRUE(full.GetNull(0));
}

TEST(PlotDataHolders, MinMaxPointAndLimitList)
{
    TcPlotMinMaxPoint p;
    // AddData is called three times with the same pixel X of 7 and Y values 3, 1 and 2. The point
    // keeps the first, largest, smallest and last Y.
    for (double y : {3, 1, 2})
        p.AddData(7, 0.5, y);
    EXPECT_EQ(p.YFirst, 3);
    EXPECT_EQ(p.YMax, 3);
    EXPECT_EQ(p.YMin, 1);
    EXPECT_EQ(p.YLast, 2);
    EXPECT_EQ(p.XPixels, 7);

    TcLimitDataList l;
    std::vector<int> caps;
    for (int i = 0; i < 80; ++i) {
        l.Add(i, i, i);
        if (caps.empty() || caps.back() != l.Capacity())
            caps.push_back(l.Capacity());
    }
    // The limit list grows in the same steps as the plot lists.
    EXPECT_EQ(caps, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
    EXPECT_EQ(l.Third(79), 79);
    EXPECT_EQ(ErrorOf([&] { l.First(80); }), "Index out of Bounds");
    // 134217728 is 2 to the 27th, which is beyond this list's maximum.
    EXPECT_EQ(ErrorOf([&] { l.SetCapacity(134217728); }), "Exceed Maximum List Size");
}

// Property text.

class Sample : public TcPersistent
{
  public:
    enum Kind { kA, kB, kC };
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    double Level() const { return FLevel; }
    void SetLevel(double v) { FLevel = v; }
    Kind Style() const { return FStyle; }
    void SetStyle(Kind v) { FStyle = v; }
    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    // The table is built once, on first call, and shared by all instances. Each entry pairs a name
    // with getter, setter and default value, and the enum entry also carries its type name and
    // value names.
    const TPropertyTable& PropertyTable() const override
    {
        static const TPropertyTable t = [] {
            TPropertyTable t;
            t.String("Caption", &Sample::Caption, &Sample::SetCaption, QString());
            t.Float("Level", &Sample::Level, &Sample::SetLevel, 0);
            t.Enum("Style", "Kind", &Sample::Style, &Sample::SetStyle, kA, {"kA", "kB", "kC"});
            t.Ordinal("Count", "Integer", &Sample::Count, &Sample::SetCount, 0);
            return t;
        }();
        return t;
    }
    // The fields are public so the tests can set and read them without the setters.
    QString FCaption;
    double FLevel = 0;
    Kind FStyle = kA;
    int FCount = 0;
};

TEST(PropertyText, RoundTripAndWrittenForm)
{
    Sample s;
    s.FCaption = "two\r\nlines";
    s.FLevel = 0.25;
    s.FStyle = Sample::kC;
    QStringList lines;
    // Style is written as its ordinal, so kC is 2, and CR LF become #13#10. Count, left at its
    // default of 0, does not appear.
    SavePropertiesToList(s, "Channel0", lines, true);
    EXPECT_EQ(lines, QStringList({"Channel0.Caption = two#13#10lines", "Channel0.Level = 0.25",
                                  "Channel0.Style = 2"}));
    Sample t;
    LoadPropertiesFromList(t, "Channel0", lines);
    EXPECT_EQ(t.FCaption, s.FCaption);
    EXPECT_EQ(t.FLevel, 0.25);
    EXPECT_EQ(t.FStyle, Sample::kC);
    // Loading removes each line it reads from the list.
    EXPECT_TRUE(lines.isEmpty());

    s.FCaption = QString(300, QLatin1Char('x'));
    lines.clear();
    SavePropertiesToList(s, "", lines, false);
    // A 300-character caption is cut so the whole line is exactly MaxPropertyLineLength long.
    EXPECT_EQ(lines[0].size(), MaxPropertyLineLength);
}

TEST(PropertyText, ReaderRules)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString prefix;
        QString caption;
        double level;
        int left; // lines left for the next reader
    } cases[] = {
        // The prefix is compared ignoring letter case.
        {"prefix in another case", {"channel0.Caption = a", "CHANNEL0.Level = 1,5"}, "Channel0", "a", 1.5, 0},
        {"stops at another prefix", {"Channel0.Caption = a", "Channel1.Caption = b"}, "Channel0", "a", 0, 1},
        {"#13 and #10 in any case", {"Caption = x#13y#10Z"}, "", "x\ry\nZ", 0, 0},
        {"comma decimal mark", {"Level = 0,25"}, "", "", 0.25, 0},
        {"unknown keys ignored", {"Nothing = 3", "Level = 2"}, "", "", 2, 0},
        {"blanks trimmed", {"  Caption =   spaced  "}, "", "spaced", 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        // Lines with the prefix are read until one with another prefix appears. left counts the
        // lines still in the list afterwards.
        LoadPropertiesFromList(s, c.prefix, c.lines);
        EXPECT_EQ(s.FCaption, c.caption);
        EXPECT_EQ(s.FLevel, c.level);
        EXPECT_EQ(c.lines.size(), c.left);
    }
}

TEST(PropertyText, BadValuesRaiseAndKeepTheRest)
{
    Sample s;
    QStringList lines{"Count = 4", "Count = x", "Level = 1"};
    // Count = 4 is applied before Count = x raises. Only the line read successfully is removed,
    // leaving the failing line and the one after it.
    EXPECT_THROW(LoadPropertiesFromList(s, "", lines), EChartError);
    EXPECT_EQ(s.FCount, 4);
    EXPECT_EQ(lines.size(), 2);

    // An enumeration ordinal read from text is range-checked.
    QStringList enums{"Style = 7"};
    EXPECT_THROW(LoadPropertiesFromList(s, "", enums), EChartError);
    // Kind has only the ordinals 0..2, so 7 raises, and Style keeps kA.
    EXPECT_EQ(s.FStyle, Sample::kA);
    QStringList hex{"Count = $1F"};
    // A leading $ marks hexadecimal, so $1F reads as 31.
    LoadPropertiesFromList(s, "", hex);
    EXPECT_EQ(s.FCount, 31);
}

TEST(PropertyText, KeyPrefixesAndObjectProperties)
{
    struct Case {
        const char* name;
        QString prefix, key, removed, rest;
    } cases[] = {
        {"exact", "Channel0", "Channel0.Font.Color", "Channel0", "Font.Color"},
        {"other letter case", "Channel0", "CHANNEL0.Visible", "CHANNEL0", "Visible"},
        {"another object", "Channel0", "Channel1.Visible", "", "Channel1.Visible"},
        {"a longer name is not the prefix", "Channel1", "Channel10.Visible", "", "Channel10.Visible"},
        {"no point", "Channel0", "Channel0", "", "Channel0"},
        {"empty name", "", ".Visible", "", ".Visible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString key = c.key;
        // The removed part is returned as written in the key (CHANNEL0), and key keeps what
        // follows the point. The prefix must be followed by a point, so Channel1 does not match
        // Channel10. A key without a point, or with an empty name, loses nothing.
        EXPECT_EQ(StripKeyPrefix(c.prefix, key), c.removed);
        EXPECT_EQ(key, c.rest);
    }

    // A property holding an object: found by name in any letter case; other properties hold none.
    struct Outer : Sample {
        Sample FInner;
        Sample* Inner() { return &FInner; }
        const TPropertyTable& PropertyTable() const override
        {
            static const TPropertyTable t = [this] {
                // The table starts from Sample's entries, so Caption, Level, Style and Count
                // remain, and adds Inner as an object property.
                TPropertyTable t(&Sample::PropertyTable());
                t.Object("Inner", "Sample", &Outer::Inner);
                return t;
            }();
            return t;
        }
    } outer;
    EXPECT_EQ(GetObjectProperty(outer, "inner"), &outer.FInner);
    // Caption exists but holds a string, not an object, so nullptr is returned like a missing
    // name.
    EXPECT_EQ(GetObjectProperty(outer, "Caption"), nullptr);
    EXPECT_EQ(GetObjectProperty(outer, "Missing"), nullptr);

    struct Kind {
        const char* path;
        TcTypeKind kind;
    } kinds[] = {{"Count", tkInteger},     {"style", tkEnumeration},     {"Level", tkFloat},
                 {"Caption", tkString},    {"Inner.Level", tkFloat},     {"INNER.STYLE", tkEnumeration},
                 {"Inner", tkUnknown},     {"Inner.Missing", tkUnknown}, {"Missing.Level", tkUnknown},
                 {"InnerLevel", tkUnknown}};
    // A dotted path walks into the object property named before the point, in any letter case.
    // Inner alone, a missing name on either side, or a path without the point gives tkUnknown.
    for (const auto& k : kinds)
        EXPECT_EQ(GetPropertyTypeKind(outer, k.path), k.kind) << k.path;
}

TEST(PropertyText, FindAndRemoveKeyIgnoresCase)
{
    QStringList lines{"Channel0.Visible = 1", "File Type = Plot Config"};
    QString v;
    // The key matches in any letter case. The value is the text after " = ", and the matching line
    // is removed.
    EXPECT_TRUE(FindAndRemoveKey("file type", v, lines));
    EXPECT_EQ(v, "Plot Config");
    EXPECT_EQ(lines.size(), 1);
    // The line was removed by the first call, so a second search finds nothing.
    EXPECT_FALSE(FindAndRemoveKey("file type", v, lines));
}

} // namespace
