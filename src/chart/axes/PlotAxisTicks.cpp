// Ticks, value texts, sizes and drawing of TcPlotAxis.
#include "base/FlagScope.h"
#include "chart/axes/PlotAxis.h"
#include "chart/core/TickEngine.h"
#include "chart/objects/MasterManager.h"

#include <QDate>
#include <cmath>

namespace chart
{

using namespace fw;

namespace
{
int TextW(TCanvas& c, const QString& s)
{
    return GetMaxLineWidth(c, s);
}
int TextH(TCanvas& c, const QString& s)
{
    return GetTextHeight(c, s);
}
bool Quarter(TcRotationAngle r)
{
    return r == ira090 || r == ira270;
}
bool Upright(TcRotationAngle r)
{
    return r == ira000 || r == ira180;
}
} // namespace

// Texts.

QString TcPlotAxis::FormatValueText(TcPlotTextFormat FormatStyle, const QString& DateTimeFormat,
                                    double& MinLength, bool MinLengthAutoAdjust, int Precision,
                                    TcPrecisionStyle PrecisionStyle, double Value)
{
    // The text stays "Unknown" for any style or precision combination not handled below, for
    // example iptfExponent with a precision style other than the two tested.
    QString text = QStringLiteral("Unknown");
    try {
        switch (FormatStyle) {
        case iptfValue:
            if (FScaleType == ipstLinear) {
                // On a linear scale the number of decimals comes from the precision settings
                // weighed against the axis span.
                text = FormatDecimals(Value, GetDecimalCount(Precision, PrecisionStyle, 0, FSpan)).trimmed();
            } else {
                // A log axis has no position for zero or negative values, and a NaN fails this
                // test too.
                if (!(Value > 0))
                    return QStringLiteral("Unknown");
                // With significant digits, the decimals are the precision minus the digits before
                // the point. For precision 3 and value 250, trunc(log10 250) = 2, so 3 - 2 - 1 = 0
                // decimals and the text is "250". For 0.05, trunc(log10) = -1, giving 3 decimals
                // and "0.050".
                int n = FLabelsPrecisionStyle == ipsFixedDecimalPoints
                            ? FLabelsPrecision
                            : FLabelsPrecision - int(std::trunc(std::log10(Value))) - 1;
                text = FormatDecimals(Value, std::max(0, n)).trimmed();
            }
            break;
        case iptfExponent:
            // In exponent form one significant digit sits before the point, so significant-digit
            // precision keeps one fewer mantissa decimal than fixed-decimal precision.
            if (PrecisionStyle == ipsSignificantDigits)
                text = FormatExponent(Value, std::max(0, Precision - 1)).trimmed();
            else if (PrecisionStyle == ipsFixedDecimalPoints)
                text = FormatExponent(Value, std::max(0, Precision)).trimmed();
            break;
        case iptfPrefix: {
            int n = 0;
            text = FormatPrefix(Value, Precision, PrecisionStyle, n);
            // A value within 1e-12 of zero on a span that is not itself tiny is shown as a plain
            // zero. It uses the decimal count FormatPrefix reported, capped at MaxDecimals, so
            // rounding residue never shows up with a prefix; n = 2 gives "0.00".
            if (FSpan > 1e-10 && Value > -1e-12 && Value < 1e-12)
                text = n > 0 ? QStringLiteral("0.") + QString(std::min(n, MaxDecimals), QLatin1Char('0'))
                             : QStringLiteral("0.");
            break;
        }
        case iptfDateTime:
            // A leading J (any case) prints the whole-day part of Value as an integer, then the
            // rest of the format applied to Value. For example, 45000.25 becomes "45000 " followed
            // by the formatted remainder.
            if (!DateTimeFormat.isEmpty() && DateTimeFormat[0].toUpper() == QLatin1Char('J'))
                text = (QString::number((long long)std::trunc(Value)) + QLatin1Char(' ') +
                        FormatDateTime(DateTimeFormat.mid(1), Value).trimmed())
                           .trimmed();
            else
                text = FormatDateTime(DateTimeFormat, Value).trimmed();
            break;
        case iptfPrice32nds:
            text = FormatPrice32nds(Value);
            break;
        case iptfThousands: {
            const int n = GetDecimalCount(Precision, PrecisionStyle, 0, FSpan);
            text = FormatThousands(Value, n >= 1 ? n : 0).trimmed();
            break;
        }
        }
    } catch (...) {
        text = QStringLiteral("Error");
    }
    // The owner's AxisCustomizeLabel event sees the value and the text. The text is replaced only
    // if the handler sets FCustomizeLabelEventModified, in which case FCustomizeLabelEventText
    // becomes the result.
    FCustomizeLabelEventModified = false;
    FCustomizeLabelEventText = text;
    if (FOwner) {
        TcPlotEvent e{TcPlotEventKind::AxisCustomizeLabel, this, KindIndex()};
        e.Values[0] = Value;
        e.Text = &text;
        FOwner->DoPlotEvent(e);
        if (FCustomizeLabelEventModified)
            text = FCustomizeLabelEventText;
    }
    // MinLength is passed by reference, so with auto-adjust it grows to the longest label
    // formatted so far, measured in characters. GetMaxLabelWidth multiplies it by the width of a
    // digit.
    if (MinLengthAutoAdjust && FAllowLabelMinAdjust && text.size() > MinLength)
        MinLength = text.size();
    return text;
}

QString TcPlotAxis::GetLabelText(double Value)
{
    // FLabelsMinLength goes in by reference, so every label formatted here can widen the stored
    // minimum length.
    return FormatValueText(FLabelsFormatStyle, FDateTimeFormat, FLabelsMinLength, FLabelsMinLengthAutoAdjust,
                           FLabelsPrecision, FLabelsPrecisionStyle, Value);
}

namespace
{
// CR-LF pairs and lone CRs become spaces so multi-line label texts fit one line in cursor and
// legend displays. A lone LF is left as it is.
QString OneLine(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}
} // namespace

QString TcPlotAxis::GetCursorText(double Value)
{
    // With the default format, the cursor shows exactly what the tick label would show.
    if (FCursorUseDefaultFormat)
        return OneLine(GetLabelText(Value));
    return OneLine(FormatValueText(FCursorFormatStyle, FCursorDateTimeFormat, FCursorMinLength, false,
                                   FCursorPrecision, FCursorPrecisionStyle, Value));
}

QString TcPlotAxis::GetCursorValueText(double Value)
{
    // The result is always a plain number, so an axis whose labels are dates or prices still gives
    // a numeric value here. The default-format case keeps the label precision and can widen the
    // label minimum length.
    if (FCursorUseDefaultFormat)
        return OneLine(FormatValueText(iptfValue, QString(), FLabelsMinLength, FLabelsMinLengthAutoAdjust,
                                       FLabelsPrecision, FLabelsPrecisionStyle, Value));
    return OneLine(FormatValueText(iptfValue, QString(), FCursorMinLength, false, FCursorPrecision,
                                   FCursorPrecisionStyle, Value));
}

QString TcPlotAxis::GetLegendText(double Value)
{
    if (FLegendUseDefaultFormat)
        return OneLine(GetLabelText(Value));
    return OneLine(FormatValueText(FLegendFormatStyle, FLegendDateTimeFormat, FLegendMinLength, false,
                                   FLegendPrecision, FLegendPrecisionStyle, Value));
}

int TcPlotAxis::GetMaxLabelWidth(TCanvas& Canvas)
{
    Canvas.Font.Assign(FLabelsFont);
    // The starting width is FLabelsMinLength digits of "0", so a label never measures narrower
    // than that minimum.
    int w = RoundInt(Canvas.TextWidth(QStringLiteral("0")) * FLabelsMinLength);
    QString representative;
    {
        FlagScope adjust(FAllowLabelMinAdjust);
        // The sample value is the first multiple of the span above FMin: FMin 3, FSpan 10 gives 10
        // * (0 + 1) = 10. It is formatted inside a FlagScope on FAllowLabelMinAdjust, which
        // governs the MinLength growth at the end of FormatValueText.
        representative = GetLabelText(FSpan * (std::trunc(FMin / FSpan) + 1));
    }
    w = std::max(w, TextW(Canvas, representative));
    // The existing tick texts are measured too, so this width depends on the tick list that
    // CalcTicks last built.
    for (const auto& t : FTickList)
        w = std::max(w, TextW(Canvas, t.Text));
    return w;
}

int TcPlotAxis::TickListAdd(double Position, const QString& ALabel, TcPlotTickType Style)
{
    // Log positions must be positive because the pixel mapping takes their logarithm; NaN is
    // refused too.
    if (FScaleType == ipstLog10 && !(Position > 0))
        throw EChartError(QStringLiteral("Log Scale Requires Position to be Greater Than Zero"));
    TcPlotTickObject t;
    t.TickType = Style;
    t.Position = Position;
    t.Text = ALabel;
    FTickList.push_back(t);
    DoChange();
    // The result is the index of the new tick, which is always the last entry.
    return int(FTickList.size()) - 1;
}

void TcPlotAxis::TickListClear()
{
    FTickList.clear();
    DoChange();
}

// Scale rectangle and ticks.

void TcPlotAxis::CalcScaleRect(TCanvas& Canvas)
{
    // FQuadSide chooses which edge of the draw rectangle DrawMark, DrawTickLabel and DrawTitle
    // measure from: 0 is the right edge, 1 the bottom, 2 the left and 3 the top. A cartesian axis
    // always uses the top or left edge, because its rectangle lies along the axis line.
    if (IsCartesian())
        FQuadSide = IsHorz() ? 3 : 2;
    else if (IsHorz())
        FQuadSide = ReverseSide() ? 1 : 3;
    else
        FQuadSide = ReverseSide() ? 2 : 0;
    Canvas.Font.Assign(FLabelsFont);
    const TRect d0 = DrawRect();
    TRect scale = d0, focus = d0;
    // On a stacked end, the scale is pulled in by half an end label plus an end margin so that
    // label fits. The focus rectangle is pushed out by the same amount. For example, a 40-pixel
    // label with an 8-pixel digit and FStackingEndsMargin 0.5 gives d = 20 + 4 = 24.
    if (IsHorz()) {
        focus.Top = d0.Top + 2;
        focus.Bottom = d0.Bottom - 2;
        const int b = Canvas.TextWidth(QStringLiteral("0"));
        int c = 0;
        if (FLabelsVisible)
            c = Quarter(FLabelsRotation) ? TextH(Canvas, GetLabelText(FMin)) : GetMaxLabelWidth(Canvas);
        const int d = IsCartesian() ? 0 : RoundInt(c / 2.0) + RoundInt(b * FStackingEndsMargin);
        scale.Left = d0.Left + (StartStacked() ? d : 0);
        scale.Right = d0.Right - (StopStacked() ? d : 0);
        focus.Left = scale.Left - d;
        focus.Right = scale.Right + d;
    } else {
        focus.Left = d0.Left + 2;
        focus.Right = d0.Right - 2;
        const int b = TextH(Canvas, QStringLiteral("0"));
        int c = 0;
        if (FLabelsVisible)
            c = Quarter(FLabelsRotation) ? GetMaxLabelWidth(Canvas) : TextH(Canvas, GetLabelText(FMin));
        const int d = IsCartesian() ? 0 : (c + RoundInt(b * FStackingEndsMargin)) / 2;
        scale.Bottom = d0.Bottom - (StartStacked() ? d : 0);
        scale.Top = d0.Top + (StopStacked() ? d : 0);
        focus.Bottom = scale.Bottom + d;
        focus.Top = scale.Top - d;
    }
    FScaleRect = scale;
    FFocusRect = focus;
}

void TcPlotAxis::AddTick(TcPlotTickType Type, double Value)
{
    // Ticks off the scale, and non-positive ones on a log axis, are dropped silently. Callers can
    // therefore generate positions past both ends.
    if (!PointOnScale(Value) || (FScaleType == ipstLog10 && !(Value > 0)))
        return;
    TcPlotTickObject t;
    t.TickType = Type;
    t.Position = Value;
    // Only major ticks carry text; minor ticks are drawn as marks only.
    if (Type == ipttMajor)
        t.Text = GetLabelText(Value);
    FTickList.push_back(t);
}

void TcPlotAxis::CalcLogTicks(int c)
{
    for (const ticks::TTick& t : ticks::LogTicks(FMin, FSpan, c))
        AddTick(t.Major ? ipttMajor : ipttMinor, t.Position);
}

int TcPlotAxis::TickCountForLabels(TCanvas& Canvas, int length)
{
    const bool horz = IsHorz();
    double g = 0;
    // The gap between labels follows the label dimension that lies along the axis: height for
    // labels across it, width (at least the widest label) for labels along it.
    if ((horz && Quarter(FLabelsRotation)) || (!horz && Upright(FLabelsRotation))) {
        g = ticks::LabelGap(TextH(Canvas, QStringLiteral("0")), FLabelSeparation);
    } else if ((horz && Upright(FLabelsRotation)) || (!horz && Quarter(FLabelsRotation))) {
        const int digit = Canvas.TextWidth(QStringLiteral("0"));
        g = ticks::LabelGap(digit, FLabelSeparation, GetMaxLabelWidth(Canvas));
    }
    // LabelCount turns the axis length and the gap into the number of labels that fit, and
    // ChooseMajorIncrement uses that count.
    return ticks::LabelCount(length, g);
}

double TcPlotAxis::ChooseMajorIncrement(int c, int length)
{
    ticks::TMajorAsk ask;
    ask.Span = FSpan;
    ask.Count = c;
    ask.Length = length;
    ask.Desired = FDesiredIncrement;
    ask.LabelsVisible = FLabelsVisible;
    ask.MinorCount = FMinorCount;
    // Date-time and 32nds labels ask for increments fitting their units; every other style chooses
    // among plain values.
    ask.Kind = FLabelsFormatStyle == iptfDateTime     ? ticks::TScaleKind::DateTime
               : FLabelsFormatStyle == iptfPrice32nds ? ticks::TScaleKind::Price32nds
                                                      : ticks::TScaleKind::Value;
    const ticks::TIncrement r = ticks::ChooseMajor(ask);
    FMonthModeEnabled = r.Months;
    FYearModeEnabled = r.Years;
    FMajorIncrement = r.Increment;
    // The minor ticks split each major interval into FMinorCount + 1 parts: a major increment of
    // 10 with 4 minors gives 2.
    FMinorIncrement = r.Increment / (FMinorCount + 1);
    return r.Increment;
}

double TcPlotAxis::FirstTickPosition(double& increment)
{
    // The month and year modes must already be set by ChooseMajorIncrement, because they choose
    // between the numeric and calendar starts below.
    const bool months = FMonthModeEnabled, years = FYearModeEnabled;
    // A desired start inside the scale is stepped down by whole increments until it lies at or
    // below FMin, so ticks still line up with it. A desired start of exactly 0 is never used this
    // way.
    if (FDesiredStart != 0 && FMin <= FDesiredStart && FDesiredStart <= Max()) {
        double p = FDesiredStart;
        while (p > FMin)
            p -= increment;
        return p;
    }
    if (!months && !years)
        return std::trunc(FMin / increment) * increment - increment;
    // In calendar modes, FMin and FSpan are clamped in place, and the increment is raised to at
    // least one month or year.
    FMin = std::clamp(FMin, years ? -182625.0 : 0.0, 2593224.0);
    FSpan = std::min(FSpan, 36525.0);
    if (increment < 1)
        increment = FMajorIncrement = 1;
    const int step = RoundInt(increment);
    const double timeOfDay = FMin - std::floor(FMin);
    QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(FMin)));
    if (months) {
        // The month is rounded down to a multiple of the step (at least January) and then moved
        // one step back. With step 3 on 1 May, 5/3*3 = 3 gives 1 March, then 1 December of the
        // year before.
        int t = date.month() / step * step;
        date = QDate(date.year(), std::max(1, t), 1).addMonths(-step);
    } else {
        int y = date.year();
        if (step != 0)
            y = y / step * step;
        date = QDate(y, 1, 1).addYears(-step);
    }
    // Day numbers count from 1899-12-30. The time of day of FMin is kept, so calendar ticks keep
    // the same fraction of the day.
    return QDate(1899, 12, 30).daysTo(date) + timeOfDay;
}

void TcPlotAxis::AddTicksFrom(double p, double increment)
{
    const bool months = FMonthModeEnabled, years = FYearModeEnabled;
    // Ticks run one increment past Max() so the last interval is complete; AddTick discards the
    // positions that fall off the scale.
    while (p <= Max() + increment) {
        AddTick(ipttMajor, p);
        // With minor ticks, p advances by the minor increment FMinorCount + 1 times, landing on
        // the next major position. Calendar modes never get minor ticks, because their steps are
        // not of equal length.
        if (FMinorCount >= 1 && !months && !years && FMinorIncrement != 0) {
            for (int i = 0; i < FMinorCount; ++i) {
                p += FMinorIncrement;
                AddTick(ipttMinor, p);
            }
            p += FMinorIncrement;
        } else {
            const double before = p;
            if (months || years) {
                const double timeOfDay = p - std::floor(p);
                QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(p)));
                // Calendar steps add whole months or years, so majors fall on the same day of
                // month or year even though the intervals differ in days.
                date = months ? date.addMonths(RoundInt(increment)) : date.addYears(RoundInt(increment));
                p = QDate(1899, 12, 30).daysTo(date) + timeOfDay;
            } else {
                p += increment;
            }
            // An increment too small to change p would loop forever; the loop stops instead.
            if (p == before)
                break;
        }
        // More than 5000 ticks, or a minor step lost in floating-point rounding, replaces the
        // whole list with a single major tick at the middle of the scale.
        if (FTickList.size() > 5000 || p + FMinorIncrement == p) {
            FTickList.clear();
            AddTick(ipttMajor, FMin + FSpan / 2);
            break;
        }
    }
}

void TcPlotAxis::CalcTicks(TCanvas& Canvas)
{
    // The calendar modes are cleared first, because only ChooseMajorIncrement may turn them on for
    // this pass.
    FMonthModeEnabled = FYearModeEnabled = false;
    CalcScaleRect(Canvas);
    // The destructor of Finish runs on every exit, including the custom-list and log early
    // returns. Each time, it marks which ticks are on the scale and stores their pixel positions
    // for drawing and grid lines.
    struct Finish {
        TcPlotAxis* a;
        ~Finish()
        {
            for (auto& t : a->FTickList) {
                t.Show = a->PointOnScale(t.Position);
                if (t.Show)
                    t.PositionPixels = a->PositionToPixels(t.Position);
            }
        }
    } finish{this};
    if (FTickListCustom)
        return;
    FTickList.clear();
    Canvas.Font.Assign(FLabelsFont);
    // The scale rectangle set by CalcScaleRect above gives the pixel length that the tick count is
    // fitted to.
    const int length = IsHorz() ? FScaleRect.Width() : FScaleRect.Height();
    const int c = TickCountForLabels(Canvas, length);
    // Log ticks are used only when the scale spans more than one decade; a narrower log scale gets
    // linear increments.
    if (FScaleType == ipstLog10 && std::log10(Max()) - std::log10(FMin) > 1) {
        CalcLogTicks(c);
        return;
    }
    double increment = ChooseMajorIncrement(c, length);
    const double first = FirstTickPosition(increment);
    AddTicksFrom(first, increment);
}

// Size.

int TcPlotAxis::LabelExtentAcross(TCanvas& Canvas)
{
    // This is the label extent across the axis: width beside a vertical axis with upright labels,
    // height with quarter-turned ones, and the reverse for a horizontal axis.
    if (IsVert())
        return Quarter(FLabelsRotation)   ? TextH(Canvas, GetLabelText(FMin))
               : Upright(FLabelsRotation) ? GetMaxLabelWidth(Canvas)
                                          : 0;
    return Quarter(FLabelsRotation)   ? GetMaxLabelWidth(Canvas)
           : Upright(FLabelsRotation) ? TextH(Canvas, GetLabelText(FMin))
                                      : 0;
}

int TcPlotAxis::GetRequiredSize(TCanvas& Canvas)
{
    int t = 0;
    if (FTitleShow && !IsCartesian()) {
        Canvas.Font.Assign(FTitleFont);
        const int h = TextH(Canvas, FTitle);
        const int a = FTitleRotated ? TextW(Canvas, FTitle) : h;
        t = RoundInt(h * FTitleMargin + a);
    }
    // Tick space is the longer of the major and minor tick lengths, and only when scale lines are
    // drawn.
    const int ticks = FScaleLinesShow ? std::max(FMinorLength, std::max(0, FMajorLength)) : 0;
    int m = 0, x = 0;
    if (FLabelsVisible) {
        Canvas.Font.Assign(FLabelsFont);
        m = RoundInt(TextH(Canvas, QStringLiteral("A")) * FLabelsMargin);
        x = LabelExtentAcross(Canvas);
    }
    // FTitleOffset is the distance from the axis edge to the title. FRequiredWidth adds the outer
    // margin and the title extent. For inner 2, outer 2, ticks 7, margin 3, labels 40 and title
    // 20, the offset is 52 and the width 74.
    FTitleOffset = ticks + FInnerMargin + m + x;
    FRequiredWidth = FInnerMargin + FOuterMargin + ticks + m + x + t;
    return FRequiredWidth;
}

int TcPlotAxis::GetRequiredEndMargin(TCanvas& Canvas)
{
    if (!FLabelsVisible)
        return 0;
    Canvas.Font.Assign(FLabelsFont);
    int v = 0;
    if (IsVert())
        v = Quarter(FLabelsRotation)   ? GetMaxLabelWidth(Canvas)
            : Upright(FLabelsRotation) ? TextH(Canvas, QStringLiteral("XYZ"))
                                       : 0;
    else
        v = Quarter(FLabelsRotation)   ? TextH(Canvas, QStringLiteral("XYZ"))
            : Upright(FLabelsRotation) ? GetMaxLabelWidth(Canvas)
                                       : 0;
    // Half of the label extent along the axis is enough room at each end, because an end label is
    // centred on its tick.
    return v / 2;
}

// Drawing.

void TcPlotAxis::DrawMark(TCanvas& Canvas, int pixel, int r1, int r2)
{
    // r1 and r2 are distances in from the edge chosen by FQuadSide; a negative r1 starts the mark
    // on the other side of that edge.
    const TRect d = DrawRect();
    TRect mark;
    switch (FQuadSide) {
    case 0:
        Canvas.MoveTo(d.Right - r1, pixel);
        Canvas.LineTo(d.Right - r2, pixel);
        // The recorded rectangle is one pixel thick, matching the one-pixel line.
        mark = RectFromCorners(d.Right - r1, pixel, d.Right - r2, pixel + 1);
        break;
    case 1:
        Canvas.MoveTo(pixel, d.Bottom - r1);
        Canvas.LineTo(pixel, d.Bottom - r2);
        mark = RectFromCorners(pixel, d.Bottom - r1, pixel + 1, d.Bottom - r2);
        break;
    case 2:
        Canvas.MoveTo(d.Left + r1, pixel);
        Canvas.LineTo(d.Left + r2, pixel);
        mark = RectFromCorners(d.Left + r1, pixel, d.Left + r2, pixel + 1);
        break;
    default:
        Canvas.MoveTo(pixel, d.Top + r1);
        Canvas.LineTo(pixel, d.Top + r2);
        mark = RectFromCorners(pixel, d.Top + r1, pixel + 1, d.Top + r2);
        break;
    }
    // A mark across a cartesian axis line takes its place among the occupied rectangles.
    if (IsCartesian() && FOwner)
        FOwner->AxesCollisionAdd(mark);
}

void TcPlotAxis::DrawTickLabel(TCanvas& Canvas, const TcPlotTickObject& Tick)
{
    Canvas.Brush.Style = bsClear;
    Canvas.Font.Assign(FLabelsFont);
    const int m = RoundInt(TextH(Canvas, QStringLiteral("A")) * FLabelsMargin);
    int r;
    // A cartesian axis has marks straddling its line, so labels start half a major tick plus the
    // margin away. Other axes start after the inner margin, plus the full tick length when scale
    // lines are shown.
    if (IsCartesian())
        r = m + (FMajorLength + 1) / 2;
    else
        r = FScaleLinesShow ? FInnerMargin + FMajorLength + m : FInnerMargin + m;
    int h = TextH(Canvas, Tick.Text), w = TextW(Canvas, Tick.Text);
    // For quarter-turned text the box takes the text's height as its width and its width as its
    // height.
    if (Quarter(FLabelsRotation))
        std::swap(h, w);
    const int P = Tick.PositionPixels;
    const TRect d = DrawRect();
    TRect box;
    switch (FQuadSide) {
    case 0:
        box = {d.Right - r - w, P - h / 2, d.Right - r, P + h / 2};
        break;
    case 1:
        box = {P - w / 2, d.Bottom - r - h, P + w / 2, d.Bottom - r};
        break;
    case 2:
        box = {d.Left + r, P - h / 2, d.Left + r + w, P + h / 2};
        break;
    default:
        box = {P - w / 2, d.Top + r, P + w / 2, d.Top + r + h};
        break;
    }
    // A cartesian axis runs through the plotting area: its label is drawn only where it is free.
    if (IsCartesian() && FOwner && !FOwner->AxesCollisionTestAdd(box))
        return;
    TRect drawn;
    DrawRotatedText(Canvas, Tick.Text, box, FLabelsRotation, iahCenter, true, clBlack, drawn);
}

void TcPlotAxis::DrawTitle(TCanvas& Canvas)
{
    if (!FTitleShow || FTitle.trimmed().isEmpty())
        return;
    Canvas.Font.Assign(FTitleFont);
    Canvas.Brush.Style = bsClear;
    int a = TextH(Canvas, FTitle), b = TextW(Canvas, FTitle);
    if (FTitleRotated)
        std::swap(a, b);
    // Side titles are centred vertically on the scale rectangle.
    const int cy = (FScaleRect.Top + FScaleRect.Bottom) / 2;
    TRect box;
    TcRotationAngle rotation;
    // The title sits against the outer margin on the far side of the axis from the plot. Side and
    // bottom titles are quarter-turned by default, and FTitleRotated reverses that choice.
    switch (FQuadSide) {
    case 1:
        box = {FScaleRect.Left, FScaleRect.Top + FOuterMargin, FScaleRect.Right,
               FScaleRect.Top + FOuterMargin + a};
        rotation = FTitleRotated ? ira090 : ira000;
        break;
    case 3:
        box = {FScaleRect.Left, FScaleRect.Bottom - FOuterMargin - a, FScaleRect.Right,
               FScaleRect.Bottom - FOuterMargin};
        rotation = FTitleRotated ? ira090 : ira000;
        break;
    case 0:
        box = {FScaleRect.Left + FOuterMargin, cy - b / 2, FScaleRect.Left + FOuterMargin + a, cy + b / 2};
        rotation = FTitleRotated ? ira000 : ira090;
        break;
    default:
        box = {FScaleRect.Right - FOuterMargin - a, cy - b / 2, FScaleRect.Right - FOuterMargin, cy + b / 2};
        rotation = FTitleRotated ? ira000 : ira090;
        break;
    }
    TRect drawn;
    DrawRotatedText(Canvas, FTitle, box, rotation, iahCenter, true, clBlack, drawn);
}

void TcPlotAxis::Draw(TCanvas& Canvas, TColor)
{
    if (!Visible())
        return;
    // Show and pixel positions are refreshed here because the scale may have moved since
    // CalcTicks. Labels are drawn before the scale line and marks.
    for (auto& t : FTickList) {
        t.Show = PointOnScale(t.Position);
        if (!t.Show)
            continue;
        t.PositionPixels = PositionToPixels(t.Position);
        if (t.TickType == ipttMajor && FLabelsVisible)
            DrawTickLabel(Canvas, t);
    }
    if (FScaleLinesShow) {
        Canvas.Brush.Style = bsSolid;
        Canvas.Pen.Style = psSolid;
        Canvas.Pen.Width = 1;
        Canvas.Pen.Color = FScaleLinesColor;
        if (FScaleLineShow) {
            // A cartesian axis line lies on the scale edge itself; other axes draw their line the
            // inner margin away from the edge.
            const int m = IsCartesian() ? 0 : FInnerMargin;
            const TRect& s = FScaleRect;
            switch (FQuadSide) {
            case 0:
                Canvas.MoveTo(s.Right - m, s.Top);
                // The line runs one pixel past the far end of the scale so that end is covered as
                // well.
                Canvas.LineTo(s.Right - m, s.Bottom + 1);
                break;
            case 2:
                Canvas.MoveTo(s.Left + m, s.Top);
                Canvas.LineTo(s.Left + m, s.Bottom + 1);
                break;
            case 1:
                Canvas.MoveTo(s.Left, s.Bottom - m);
                Canvas.LineTo(s.Right + 1, s.Bottom - m);
                break;
            default:
                Canvas.MoveTo(s.Left, s.Top + m);
                Canvas.LineTo(s.Right + 1, s.Top + m);
                break;
            }
        }
        for (const auto& t : FTickList) {
            if (!t.Show)
                continue;
            const int len = t.TickType == ipttMajor ? FMajorLength : FMinorLength;
            if (IsCartesian()) {
                // Cartesian marks straddle the axis line: a major mark runs from -h-1 to h, where
                // h is half the major length, while a minor mark uses its full length on each
                // side.
                const int h = t.TickType == ipttMajor ? (FMajorLength + 1) / 2 : FMinorLength;
                DrawMark(Canvas, t.PositionPixels, -h - 1, h);
            } else {
                DrawMark(Canvas, t.PositionPixels, FInnerMargin, FInnerMargin + len);
            }
        }
    }
    if (IsCartesian()) {
        // A cartesian axis's focus rectangle is placed around its line, starting 5 pixels before
        // the marks, and is as deep as the last GetRequiredSize reported.
        const int start = (IsHorz() ? DrawRect().Top : DrawRect().Left) - (FMajorLength + 1) / 2 - 5;
        if (IsHorz()) {
            FFocusRect.Top = start;
            FFocusRect.Bottom = start + FRequiredWidth;
        } else {
            FFocusRect.Left = start;
            FFocusRect.Right = start + FRequiredWidth;
        }
    } else {
        DrawTitle(Canvas);
    }
    if (UserSelected()) {
        Canvas.Font.SetColor(clWhite);
        TRect r = FFocusRect;
        // The rectangle is grown by one pixel at the right and bottom so the focus frame encloses
        // the full scale area.
        r.Right += 1;
        r.Bottom += 1;
        DrawFocusRectangle(Canvas, r);
    }
}

void TcPlotAxis::DrawGridLines(TCanvas& Canvas, const TRect& r, int MinorWidth, int MajorWidth,
                               TColor MinorColor, TColor MajorColor, TcPlotGridLineStyle MinorStyle,
                               TcPlotGridLineStyle MajorStyle, bool ShowMinors, bool ShowMajors)
{
    if (!FGridLinesVisible)
        return;
    auto style = [](TcPlotGridLineStyle s) {
        return s == ipglsDash ? psDash : s == ipglsDot ? psDot : psSolid;
    };
    // Grid lines use the Show flags and pixel positions from the latest CalcTicks or Draw, so they
    // follow the ticks drawn last.
    for (const auto& t : FTickList) {
        if (!t.Show)
            continue;
        const bool major = t.TickType == ipttMajor;
        if (major ? !ShowMajors : !ShowMinors)
            continue;
        Canvas.Pen.Style = style(major ? MajorStyle : MinorStyle);
        Canvas.Pen.Width = major ? MajorWidth : MinorWidth;
        Canvas.Pen.Color = major ? MajorColor : MinorColor;
        if (IsHorz()) {
            Canvas.MoveTo(t.PositionPixels, r.Top);
            Canvas.LineTo(t.PositionPixels, r.Bottom);
        } else {
            Canvas.MoveTo(r.Left, t.PositionPixels);
            Canvas.LineTo(r.Right, t.PositionPixels);
        }
    }
}

} // namespace chart
