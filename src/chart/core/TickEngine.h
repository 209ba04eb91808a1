// The tick engine of the chart's axes: how many labels fit along a scale, the major increment over a
// span for a kind of scale (values, 32nds prices, dates and times), and the decades of a log scale.
// Pure functions over a range, a scale kind and measured text sizes; any thread.
#pragma once

#include <vector>

namespace chart::ticks
{

// How the labels of a scale read.
enum class TScaleKind { Value, Price32nds, DateTime };

// A major increment and about how many of them span the scale; months and years step by calendar.
struct TIncrement {
    double Increment = 0;
    int Count = 0;
    bool Months = false;
    bool Years = false;
    bool operator==(const TIncrement&) const = default;
};

// The labels that fit along a scale of `length` pixels: `gap` is one label's room with its
// separation (at least a pixel); at least one.
int LabelCount(int length, double gap);

// One label's room from measured texts: a digit's size with the separation (in digits) and, for
// labels that lie along the scale, the widest label's width.
double LabelGap(int digit, double separation, int widestLabel = 0);

// The smallest increment 1, 2 or 5 x 10^e that `count` labels cover the span with.
TIncrement ValueIncrement(double span, int count);
// 1/256 .. 1/2, then 1, 2, 5 x 10^e.
TIncrement Price32ndsIncrement(double span, int count);
// Milliseconds, seconds, minutes, hours, days and weeks, then months and years (spans in days).
TIncrement DateTimeIncrement(double span, int count);

// What the choice of the major increment looks at.
struct TMajorAsk {
    double Span = 1;
    int Count = 1;  // labels that fit
    int Length = 1; // scale length in pixels
    double Desired = 0;
    bool LabelsVisible = true;
    int MinorCount = 0;
    TScaleKind Kind = TScaleKind::Value;
};
// The desired increment where it fits, else the kind's own; never fewer than two where two fit, never
// more than fit.
TIncrement ChooseMajor(TMajorAsk ask);

// A log scale's ticks from min over span, for `count` labels: decades (every `step`th) as majors and,
// at one decade a step, 2 .. 9 x the decade as minors; in order, before any is dropped off the scale.
struct TTick {
    bool Major = true;
    double Position = 0;
    bool operator==(const TTick&) const = default;
};
std::vector<TTick> LogTicks(double min, double span, int count);

} // namespace chart::ticks
