// The tick engine without an axis or a canvas: increments per scale kind, the choice of the major
// increment, log decades and the label count, as tables of cases.
#include "chart/core/TickEngine.h"

#include <gtest/gtest.h>

using namespace chart::ticks;

namespace
{
// One row of the increment table: a name for the failure trace, the per-kind engine to call, the
// span and label count passed to it, and the whole TIncrement expected back.
struct IncrementCase {
    const char* name;
    // A plain function pointer, so ValueIncrement, Price32ndsIncrement and DateTimeIncrement share
    // one table and one loop.
    TIncrement (*engine)(double, int);
    double span;
    int count;
    // Rows that list only two values compare Months and Years against whatever TIncrement's
    // initialisation leaves in them.
    TIncrement want;
};
} // namespace

TEST(TickEngine, IncrementsPerScaleKind)
{
    // In the plain rows Count is the number of whole increments in the span: 100 / 10 gives 10, 1
    // / 0.5 gives 2, 7 / 5 = 1.4 gives 1, 100 / 20 gives 5. Date spans are in days, so 1 is a day
    // cut into 0.25-day (six-hour) steps, 1.0 / 1440 is a minute and 10.0 / 86400 is ten seconds,
    // six to the minute. The calendar rows set Months or Years, and there Increment counts months
    // or years, not days.
    const IncrementCase cases[] = {
        {"value: ten labels over 100", ValueIncrement, 100, 10, {10, 10}},
        {"value: four labels over 1", ValueIncrement, 1, 4, {0.5, 2}},
        {"value: three labels over 7", ValueIncrement, 7, 3, {5, 1}},
        {"price: quarters", Price32ndsIncrement, 1, 4, {0.25, 4}},
        {"price: past the fractions", Price32ndsIncrement, 100, 5, {20, 5}},
        {"date: a day in hours", DateTimeIncrement, 1, 5, {0.25, 4}},
        {"date: a minute in seconds", DateTimeIncrement, 1.0 / 1440, 7, {10.0 / 86400, 6}},
        {"date: a year in quarters", DateTimeIncrement, 365, 5, {3, 3, true, false}},
        {"date: ten years in fives", DateTimeIncrement, 3650, 4, {5, 2, false, true}},
    };
    for (const IncrementCase& c : cases) {
        // Without the trace a failing check would not say which row of the table it came from.
        SCOPED_TRACE(c.name);
        const TIncrement got = c.engine(c.span, c.count);
        // A few ULPs of slack, since 10.0 / 86400 and the other fractions come out of division.
        EXPECT_DOUBLE_EQ(got.Increment, c.want.Increment);
        EXPECT_EQ(got.Count, c.want.Count);
        EXPECT_EQ(got.Months, c.want.Months);
        EXPECT_EQ(got.Years, c.want.Years);
    }
}

TEST(TickEngine, MajorIncrementTakesTheDesiredOneWhereItFits)
{
    struct Case {
        const char* name;
        TMajorAsk ask;
        TIncrement want;
    };
    // Every request uses a 200 px axis. Kind keeps its default, except in `dates`, which switches
    // to DateTime after the helper returns.
    auto ask = [](double span, int count, double desired, bool labels = true) {
        TMajorAsk a;
        a.Span = span;
        a.Count = count;
        a.Length = 200;
        a.Desired = desired;
        a.LabelsVisible = labels;
        return a;
    };
    TMajorAsk dates = ask(365, 5, 0);
    dates.Kind = TScaleKind::DateTime;
    // Worked rows: 10 over a desired 1 is 10 intervals, which 20 labels hold; with 3 labels it is
    // too dense and the engine's own 5 (2 intervals) wins; with labels hidden only the 200 px
    // limit applies, so 1 stays. With no desired step, 7 over 3 labels gives 5 on its own (see the
    // first table), but 2.5 fits twice. A span of 1e-300 comes back as a single step the size of
    // the span.
    const Case cases[] = {
        {"desired fits the labels", ask(10, 20, 1), {1, 10}},
        {"desired too dense: the kind's own", ask(10, 3, 1), {5, 2}},
        {"desired without labels: the pixels decide", ask(10, 3, 1, false), {1, 10}},
        {"one label over the span", ask(10, 1, 0), {10, 1}},
        {"a single step is halved where two fit", ask(7, 3, 0), {2.5, 2}},
        {"a span of nothing", ask(1e-300, 1, 0), {1e-300, 1}},
        {"calendar steps keep their mode", dates, {3, 3, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Years is not compared here; the calendar row is checked through Months only.
        const TIncrement got = ChooseMajor(c.ask);
        EXPECT_DOUBLE_EQ(got.Increment, c.want.Increment);
        EXPECT_EQ(got.Count, c.want.Count);
        EXPECT_EQ(got.Months, c.want.Months);
    }
}

TEST(TickEngine, LogDecadesWithMinorsOnlyAtOneDecadeAStep)
{
    // Two decades and room for ten labels: every decade from the one below the start, 2 .. 9 between.
    const std::vector<TTick> dense = LogTicks(1, 99, 10);
    // Split the ticks into the major positions, in order, and a count of the minors.
    std::vector<double> majors;
    int minors = 0;
    for (const TTick& t : dense)
        t.Major ? majors.push_back(t.Position) : void(++minors);
    EXPECT_EQ(majors, (std::vector<double>{0.1, 1, 10, 100}));
    // Eight minors, the multiples 2 to 9, in each of four decades.
    EXPECT_EQ(minors, 4 * 8);
    // The second tick is the first minor above the 0.1 major (2 × 0.1), so majors and minors come
    // back interleaved and sorted by position.
    EXPECT_EQ(dense[1], (TTick{false, 0.2}));
    // Six decades and two labels: every fifth decade, no minors.
    EXPECT_EQ(LogTicks(1, 1e6 - 1, 2), (std::vector<TTick>{{true, 1}, {true, 1e5}}));
}

TEST(TickEngine, LabelCountFromMeasuredText)
{
    struct Case {
        const char* name;
        int length;
        double gap;
        int want;
    };
    // 100 px / 10 px gives 10 labels. A gap of 0 is taken as 1 px, giving 100. 5 / 10 rounds down
    // to 0 and is raised to 1.
    const Case cases[] = {
        {"ten labels", 100, 10, 10},
        {"a gap under a pixel counts as one", 100, 0, 100},
        {"too short for one still shows one", 5, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LabelCount(c.length, c.gap), c.want);
    }
    EXPECT_EQ(LabelGap(7, 1.0), 14);     // across: a digit and a digit of separation
    EXPECT_EQ(LabelGap(7, 1.0, 30), 44); // along: and the widest label
}
