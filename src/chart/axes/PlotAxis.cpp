/*
 * Implements a chart axis whose range is a minimum and a span, together with the mapping between
 * values and pixels or fractions on a linear or base-10 log scale, and the interactive and
 * automatic ways to move that range. Range changes go through SetMin, SetSpan or SetMinSpan, which
 * call DoChange and fire change events; SetMinSpan blocks the events of the single setters and
 * fires one combined set itself. Mouse drags, the wheel and keys become scroll or zoom fractions,
 * and with master UI input on they are forwarded to the other enabled axes of the same direction.
 * TrackValue moves the range to follow incoming data according to the tracking style, then
 * enforces the span minimum and the margins.
 */
#include "chart/axes/PlotAxis.h"

#include "base/FlagScope.h"
#include "chart/objects/MasterManager.h"

#include <climits>
#include <cmath>

namespace chart
{

using namespace fw;

// Sets the default fonts and hooks the change callbacks of both fonts to DoChange, so that any
// font edit redraws the axis.
TcPlotAxis::TcPlotAxis(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotLayoutObject(AOwner, handlers)
{
    FTitleFont.SetColor(clWhite);
    FTitleFont.SetName(QStringLiteral("Arial"));
    FTitleFont.SetSize(10);
    FTitleFont.SetStyle(fsBold);
    FLabelsFont.SetColor(clWhite);
    FTitleFont.OnChange = [this](TFont*) { DoChange(); };
    FLabelsFont.OnChange = [this](TFont*) { DoChange(); };
    // Tracking on before RestoreValuesOnResume, so that construction stores no resume values.
    SetTrackingEnabled(true);
    FRestoreValuesOnResume = true;
}

// Detaches the font callbacks first, because they capture this and would otherwise call DoChange
// on an axis that is being destroyed.
TcPlotAxis::~TcPlotAxis()
{
    FTitleFont.OnChange = nullptr;
    FLabelsFont.OnChange = nullptr;
}

// A strip-chart X axis scrolls smoothly as values arrive, and any other X axis widens to hold
// them; both align the first tracked value automatically.
TcPlotXAxis::TcPlotXAxis(TcPlotOwner* AOwner, const TcPlotHandlers& handlers, bool StripChart)
    : TcPlotAxis(AOwner, handlers)
{
    SetTrackingStyle(StripChart ? iptsScrollSmooth : iptsScaleMinMax);
    SetTrackingAlignFirstStyle(ipafsAuto);
}

// Y axes widen to hold tracked values and, unlike X axes, leave the range alone when the first
// value arrives.
TcPlotYAxis::TcPlotYAxis(TcPlotOwner* AOwner, const TcPlotHandlers& handlers) : TcPlotAxis(AOwner, handlers)
{
    SetTrackingStyle(iptsScaleMinMax);
    SetTrackingAlignFirstStyle(ipafsNone);
}

// Built once, on first call, on top of the shared axis table; it only redeclares the default of
// TrackingAlignFirstStyle as ipafsNone, matching the Y axis constructor.
const TPropertyTable& TcPlotYAxis::PropertyTable() const
{
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotAxis::ClassTable());
        t.Redeclare("TrackingAlignFirstStyle", QString::number(ipafsNone));
        return t;
    }();
    return table;
}

const TPropertyTable& TcPlotAxis::PropertyTable() const
{
    return ClassTable();
}

// Built once, on first call. Each entry names a published property with its getter, setter,
// default and, for some, a range. The Min and Span ranges match the clamps in SetMin and SetSpan,
// and the defaults of TrackingEnabled and RestoreValuesOnResume match the constructor. The fonts
// are declared without a setter and are edited in place. The format and precision name lists are
// shared by the labels, cursor and legend entries.
const TPropertyTable& TcPlotAxis::ClassTable() // NOLINT(readability-function-size): a table
{
    using A = TcPlotAxis;
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotLayoutObject::ClassTable());
        const QStringList formats = {"iptfValue",    "iptfExponent",   "iptfPrefix",
                                     "iptfDateTime", "iptfPrice32nds", "iptfThousands"};
        const QStringList precisions = {"ipsSignificantDigits", "ipsFixedDecimalPoints"};
        const QString time = QStringLiteral("hh:nn:ss");
        t.Float("Min", &A::Min, &A::SetMin, 0, -1e300, 1e300);
        t.Float("Span", &A::Span, &A::SetSpan, 100, 1e-300, 1e300);
        t.Boolean("ReverseScale", &A::ReverseScale, &A::SetReverseScale, false);
        t.Enum("ScaleType", "TcPlotScaleType", &A::ScaleType, &A::SetScaleType, ipstLinear,
               {"ipstLinear", "ipstLog10"});
        t.Boolean("TrackingEnabled", &A::TrackingEnabled, &A::SetTrackingEnabled, true);
        t.Enum("TrackingStyle", "TcPlotTrackingStyle", &A::TrackingStyle, &A::SetTrackingStyle,
               iptsScaleMinMax,
               {"iptsScaleMinMax", "iptsScaleMax", "iptsScaleMin", "iptsScrollSmooth", "iptsScrollPage",
                "iptsExpandCollapse", "iptsExpandCollapseFast", "iptsExpandMinMax"});
        t.Enum("TrackingIncrementStyle", "TcPlotTrackingIncrementStyle", &A::TrackingIncrementStyle,
               &A::SetTrackingIncrementStyle, iptisMinimum, {"iptisMinimum", "iptisMajor", "iptisMinor"});
        t.Enum("TrackingAlignFirstStyle", "TcPlotAlignFirstStyle", &A::TrackingAlignFirstStyle,
               &A::SetTrackingAlignFirstStyle, ipafsAuto, {"ipafsMin", "ipafsMax", "ipafsAuto", "ipafsNone"});
        t.Float("TrackingScrollCompressMax", &A::TrackingScrollCompressMax, &A::SetTrackingScrollCompressMax,
                0);
        t.Float("TrackingSpanMinimum", &A::TrackingSpanMinimum, &A::SetTrackingSpanMinimum, 0);
        t.Float("TrackingMaxMargin", &A::TrackingMaxMargin, &A::SetTrackingMaxMargin, 0);
        t.Float("TrackingMinMargin", &A::TrackingMinMargin, &A::SetTrackingMinMargin, 0);
        t.Boolean("RestoreValuesOnResume", &A::RestoreValuesOnResume, &A::SetRestoreValuesOnResume, true);
        t.Boolean("ScrollMinMaxEnabled", &A::ScrollMinMaxEnabled, &A::SetScrollMinMaxEnabled, false);
        t.Float("ScrollMin", &A::ScrollMin, &A::SetScrollMin, 0);
        t.Float("ScrollMax", &A::ScrollMax, &A::SetScrollMax, 100);
        t.Boolean("MasterUIInput", &A::MasterUIInput, &A::SetMasterUIInput, false);
        t.Enum("CartesianStyle", "TcPlotCartesianStyle", &A::CartesianStyle, &A::SetCartesianStyle, ipcsNone,
               {"ipcsNone", "ipcsMaster", "ipcsChild"});
        t.String("CartesianChildRefAxisName", &A::CartesianChildRefAxisName, &A::SetCartesianChildRefAxisName,
                 QStringLiteral("<None>"));
        t.Float("CartesianChildRefValue", &A::CartesianChildRefValue, &A::SetCartesianChildRefValue, 0);
        t.String("AlignRefAxisName", &A::AlignRefAxisName, &A::SetAlignRefAxisName, QStringLiteral("<None>"));
        t.Boolean("ForceStacking", &A::ForceStacking, &A::SetForceStacking, false);
        t.Float("DesiredStart", &A::DesiredStart, &A::SetDesiredStart, 0);
        t.Float("DesiredIncrement", &A::DesiredIncrement, &A::SetDesiredIncrement, 0, 0, 1e300);
        t.Ordinal("InnerMargin", "Integer", &A::InnerMargin, &A::SetInnerMargin, 5).Range(-1000, 1000);
        t.Ordinal("OuterMargin", "Integer", &A::OuterMargin, &A::SetOuterMargin, 5).Range(-1000, 1000);
        t.String("Title", &A::Title, &A::SetTitle, QString());
        t.Float("TitleMargin", &A::TitleMargin, &A::SetTitleMargin, 0.25).Range(-1000, 1000);
        t.Object("TitleFont", "TFont", &A::TitleFont);
        t.Boolean("TitleShow", &A::TitleShow, &A::SetTitleShow, false);
        t.Boolean("TitleRotated", &A::TitleRotated, &A::SetTitleRotated, false);
        t.Ordinal("MajorLength", "Integer", &A::MajorLength, &A::SetMajorLength, 7).Range(-1000, 1000);
        t.Ordinal("MinorLength", "Integer", &A::MinorLength, &A::SetMinorLength, 3).Range(-1000, 1000);
        t.Ordinal("MinorCount", "Integer", &A::MinorCount, &A::SetMinorCount, 1).Range(0, 100);
        t.Boolean("LabelsVisible", &A::LabelsVisible, &A::SetLabelsVisible, true);
        t.Float("LabelsMargin", &A::LabelsMargin, &A::SetLabelsMargin, 0.25).Range(-1000, 1000);
        t.Object("LabelsFont", "TFont", &A::LabelsFont);
        t.Float("LabelSeparation", &A::LabelSeparation, &A::SetLabelSeparation, 2).Range(-1000, 1000);
        t.Enum("LabelsRotation", "TcRotationAngle", &A::LabelsRotation, &A::SetLabelsRotation, ira000,
               {"ira000", "ira090", "ira180", "ira270"});
        t.Ordinal("LabelsPrecision", "Integer", &A::LabelsPrecision, &A::SetLabelsPrecision, 3).Range(0, 30);
        t.Enum("LabelsPrecisionStyle", "TcPrecisionStyle", &A::LabelsPrecisionStyle,
               &A::SetLabelsPrecisionStyle, ipsSignificantDigits, precisions);
        t.Enum("LabelsFormatStyle", "TcPlotTextFormat", &A::LabelsFormatStyle, &A::SetLabelsFormatStyle,
               iptfValue, formats);
        t.String("DateTimeFormat", &A::DateTimeFormat, &A::SetDateTimeFormat, time);
        t.Float("LabelsMinLength", &A::LabelsMinLength, &A::SetLabelsMinLength, 5).Range(-1000, 1000);
        t.Boolean("LabelsMinLengthAutoAdjust", &A::LabelsMinLengthAutoAdjust,
                  &A::SetLabelsMinLengthAutoAdjust, false);
        t.Boolean("ScaleLineShow", &A::ScaleLineShow, &A::SetScaleLineShow, true);
        t.Boolean("ScaleLinesShow", &A::ScaleLinesShow, &A::SetScaleLinesShow, true);
        t.Ordinal("ScaleLinesColor", "TColor", &A::ScaleLinesColor, &A::SetScaleLinesColor, clWhite);
        t.Float("StackingEndsMargin", &A::StackingEndsMargin, &A::SetStackingEndsMargin, 0.5)
            .Range(-1000, 1000);
        t.Boolean("GridLinesVisible", &A::GridLinesVisible, &A::SetGridLinesVisible, true);
        t.Boolean("CursorUseDefaultFormat", &A::CursorUseDefaultFormat, &A::SetCursorUseDefaultFormat, true);
        t.Enum("CursorFormatStyle", "TcPlotTextFormat", &A::CursorFormatStyle, &A::SetCursorFormatStyle,
               iptfValue, formats);
        t.String("CursorDateTimeFormat", &A::CursorDateTimeFormat, &A::SetCursorDateTimeFormat, time);
        t.Enum("CursorPrecisionStyle", "TcPrecisionStyle", &A::CursorPrecisionStyle,
               &A::SetCursorPrecisionStyle, ipsSignificantDigits, precisions);
        t.Ordinal("CursorPrecision", "Integer", &A::CursorPrecision, &A::SetCursorPrecision, 3).Range(0, 30);
        t.Float("CursorMinLength", &A::CursorMinLength, &A::SetCursorMinLength, 5).Range(-1000, 1000);
        t.Boolean("CursorMinLengthAutoAdjust", &A::CursorMinLengthAutoAdjust,
                  &A::SetCursorMinLengthAutoAdjust, false);
        t.Float("CursorScaler", &A::CursorScaler, &A::SetCursorScaler, 1);
        t.Boolean("LegendUseDefaultFormat", &A::LegendUseDefaultFormat, &A::SetLegendUseDefaultFormat, true);
        t.Enum("LegendFormatStyle", "TcPlotTextFormat", &A::LegendFormatStyle, &A::SetLegendFormatStyle,
               iptfValue, formats);
        t.String("LegendDateTimeFormat", &A::LegendDateTimeFormat, &A::SetLegendDateTimeFormat, time);
        t.Enum("LegendPrecisionStyle", "TcPrecisionStyle", &A::LegendPrecisionStyle,
               &A::SetLegendPrecisionStyle, ipsSignificantDigits, precisions);
        t.Ordinal("LegendPrecision", "Integer", &A::LegendPrecision, &A::SetLegendPrecision, 3).Range(0, 30);
        t.Float("LegendMinLength", &A::LegendMinLength, &A::SetLegendMinLength, 5).Range(-1000, 1000);
        t.Boolean("LegendMinLengthAutoAdjust", &A::LegendMinLengthAutoAdjust,
                  &A::SetLegendMinLengthAutoAdjust, false);
        return t;
    }();
    return table;
}

// Range.

void TcPlotAxis::FireRangeEvent(TcPlotEventKind kind, std::initializer_list<double> values)
{
    // Silent while SetMinSpan is running its two setters; SetMinSpan then fires the combined
    // events itself.
    if (!FBlockMinSpanEvents)
        FireEvent(kind, values);
}

// Clamps to plus or minus 1e300 and ignores an unchanged value. The min-span event carries new
// span, new min, old span, old min. Example: moving min from 0 to 10 with span 100 fires MinChange
// {0, 10} and then MinSpanChange {100, 10, 100, 0}.
void TcPlotAxis::SetMin(double Value)
{
    Value = std::clamp(Value, -1e300, 1e300);
    if (Value == FMin)
        return;
    const double old = FMin;
    FMin = Value;
    DoChange();
    FireRangeEvent(TcPlotEventKind::AxisMinChange, {old, Value});
    FireRangeEvent(TcPlotEventKind::AxisMinSpanChange, {FSpan, FMin, FSpan, old});
}

void TcPlotAxis::SetSpan(double Value)
{
    // The negated test also catches zero, negatives and not-a-number, which all become 1e-300, so
    // the span stays positive. For example, a span of -5 becomes 1e-300.
    if (!(Value >= 1e-300))
        Value = 1e-300;
    Value = std::min(Value, 1e300);
    if (Value == FSpan)
        return;
    const double old = FSpan;
    FSpan = Value;
    DoChange();
    FireRangeEvent(TcPlotEventKind::AxisSpanChange, {old, Value});
    FireRangeEvent(TcPlotEventKind::AxisMinSpanChange, {FSpan, FMin, old, FMin});
}

// Switching to log10 with a minimum that is not positive sets FMin to 1 directly, without SetMin,
// so no min event fires; the span is kept.
void TcPlotAxis::SetScaleType(TcPlotScaleType Value)
{
    if (Value == FScaleType)
        return;
    FScaleType = Value;
    if (Value == ipstLog10 && !(FMin > 0))
        FMin = 1.0;
    DoChange();
}

// With restore-on-resume set, turning tracking off saves the min, span and labels min length, and
// turning it back on restores them. The restore goes through SetMinSpan, so range events fire,
// while FLabelsMinLength is assigned directly.
void TcPlotAxis::SetTrackingEnabled(bool Value)
{
    if (Value == FTrackingEnabled)
        return;
    FTrackingEnabled = Value;
    if (FRestoreValuesOnResume) {
        if (Value) {
            SetMinSpan(FPreviousMin, FPreviousSpan);
            FLabelsMinLength = FPreviousLabelsMinLength;
        } else {
            UpdateResumeValues();
        }
    }
    DoChange();
}

// Also run from the popup menu's "Update Resume Values" item.
void TcPlotAxis::UpdateResumeValues()
{
    FPreviousMin = FMin;
    FPreviousSpan = FSpan;
    FPreviousLabelsMinLength = FLabelsMinLength;
}

// Dropping the cached pointer makes GetCartesianRefAxis look the axis up again under the new name.
void TcPlotAxis::SetCartesianChildRefAxisName(const QString& v)
{
    if (v == FCartesianChildRefAxisName)
        return;
    FCartesianChildRefAxisName = v;
    FCartesianRefAxis = nullptr;
    DoChange();
}

void TcPlotAxis::SetAlignRefAxisName(const QString& v)
{
    if (v == FAlignRefAxisName)
        return;
    FAlignRefAxisName = v;
    FAlignRefAxis = nullptr;
    DoChange();
}

// Looked up lazily and cached. The cartesian reference lies on the other direction, so an X axis
// searches the Y axes by name and a Y axis searches the X axes. A null result is not cached, so
// the lookup runs again on the next call.
TcPlotAxis* TcPlotAxis::GetCartesianRefAxis()
{
    if (!FCartesianRefAxis && FOwner)
        FCartesianRefAxis = IsXAxis() ? FOwner->GetYAxisByName(FCartesianChildRefAxisName)
                                      : FOwner->GetXAxisByName(FCartesianChildRefAxisName);
    return FCartesianRefAxis;
}

// Same caching as GetCartesianRefAxis, but the align reference is looked up among axes of this
// axis's own direction.
TcPlotAxis* TcPlotAxis::GetAlignRefAxis()
{
    if (!FAlignRefAxis && FOwner)
        FAlignRefAxis =
            IsXAxis() ? FOwner->GetXAxisByName(FAlignRefAxisName) : FOwner->GetYAxisByName(FAlignRefAxisName);
    return FAlignRefAxis;
}

// On a log scale, a minimum or span that is not positive becomes 1. While the block runs,
// FBlockMinSpanEvents keeps SetMin and SetSpan from firing. Afterwards the separate events fire
// only for what changed, and the combined event always fires. Example: (0, 100) to (10, 50) fires
// MinChange {0, 10}, SpanChange {100, 50} and MinSpanChange {50, 10, 100, 0}.
void TcPlotAxis::SetMinSpan(double NewMin, double NewSpan)
{
    if (FScaleType == ipstLog10) {
        if (!(NewMin > 0))
            NewMin = 1;
        if (!(NewSpan > 0))
            NewSpan = 1;
    }
    if (NewMin == FMin && NewSpan == FSpan)
        return;
    const double oldMin = FMin, oldSpan = FSpan;
    {
        FlagScope block(FBlockMinSpanEvents);
        SetMin(NewMin);
        SetSpan(NewSpan);
    }
    if (NewMin != oldMin)
        FireEvent(TcPlotEventKind::AxisMinChange, {oldMin, FMin});
    if (NewSpan != oldSpan)
        FireEvent(TcPlotEventKind::AxisSpanChange, {oldSpan, FSpan});
    FireEvent(TcPlotEventKind::AxisMinSpanChange, {FSpan, FMin, oldSpan, oldMin});
}

// Conversions.

void TcPlotAxis::ActualStartStop(int& start, int& stop) const
{
    // start is the pixel where FMin sits and stop the pixel of the maximum; a reversed scale swaps
    // them.
    start = StartPixel();
    stop = StopPixel();
    if (FReverseScale)
        std::swap(start, stop);
}

// PixelsToPosition, PointOnScale and mouse-drag lengths read this rectangle.
void TcPlotAxis::SetScaleRect(const TRect& r)
{
    FScaleRect = r;
}

int TcPlotAxis::PositionToPixelsSlow(double Value) const
{
    int start, stop;
    ActualStartStop(start, stop);
    // With no pixel length or a degenerate span, every value maps to the midpoint.
    if (start == stop || FSpan <= 1e-300)
        return (start + stop) / 2;
    if (FScaleType == ipstLinear) {
        // The pixels-per-unit factor is recomputed only when the end pixels or the span change.
        // Example: start 500, stop 100 and span 100 give -4 per unit, so FMin + 25 maps to pixel
        // 500 - (-100) = 600? No: (start - stop) is 400, giving 4 per unit, so FMin + 25 gives d =
        // 100 and pixel 500 - 100 = 400.
        if (start != FCacheStart || stop != FCacheStop || FSpan != FCacheSpan) {
            FCacheStart = start;
            FCacheStop = stop;
            FCacheSpan = FSpan;
            FCachePerUnit = (start - stop) / FSpan;
            // An overflowing factor is set to 0, which maps every value to the start pixel.
            if (std::fabs(FCachePerUnit) > 1e300)
                FCachePerUnit = 0;
        }
        const double perUnit = FCachePerUnit;
        // Clamp before converting, so that a huge product cannot overflow the integer.
        const double d = std::clamp((Value - FMin) * perUnit, -1e9, 1e9);
        const long long p = start - RoundHalfEven(std::isnan(d) ? 0 : d);
        // The linear result is kept within plus or minus 32000 pixels.
        return int(std::clamp<long long>(p, -32000, 32000));
    }
    // On the log path, a minimum, span or value that is not positive counts as 1. Example: min 10
    // and span 990 give d = 2 decades; value 100 lies 1 decade up, so it sits half way between
    // start and stop.
    const double m = FMin > 0 ? FMin : 1, s = FSpan > 0 ? FSpan : 1;
    const double d = std::log10(m + s) - std::log10(m);
    if (d == 0)
        return 0;
    const double v = Value > 0 ? Value : 1;
    const double q = std::clamp((std::log10(v) - std::log10(m)) * (start - stop) / d, -1e9, 1e9);
    return int(std::clamp<long long>(start - RoundHalfEven(q), INT_MIN / 2, INT_MAX / 2));
}

// Inverse of the pixel mapping, measured on the scale rectangle. Horizontal values grow left to
// right and vertical values grow bottom to top, and a reversed scale flips either. Example: left
// 100, right 500 and P 200 give f = 0.25; a linear range of 0 to 100 then gives 25, and a log
// range of 10 to 1000 gives 10^(1 + 0.5) ≈ 31.6. A zero-size rectangle returns FMin.
double TcPlotAxis::PixelsToPosition(int P) const
{
    double f;
    if (IsHorz()) {
        if (FScaleRect.Left == FScaleRect.Right)
            return FMin;
        const double w = FScaleRect.Right - FScaleRect.Left;
        f = FReverseScale ? (FScaleRect.Right - P) / w : (P - FScaleRect.Left) / w;
    } else {
        if (FScaleRect.Top == FScaleRect.Bottom)
            return FMin;
        const double h = FScaleRect.Bottom - FScaleRect.Top;
        f = FReverseScale ? (P - FScaleRect.Top) / h : (FScaleRect.Bottom - P) / h;
    }
    if (FScaleType == ipstLinear)
        return FMin + FSpan * f;
    return std::pow(10.0, std::log10(FMin) + (std::log10(Max()) - std::log10(FMin)) * f);
}

// Pixel length of a value width measured from FMin, taken as an absolute value so direction does
// not matter; on a log scale the result depends on FMin.
int TcPlotAxis::WidthToPixels(double Value) const
{
    return std::abs(PositionToPixels(FMin + Value) - PositionToPixels(FMin));
}

// Linear fraction of the span whatever the scale type, measured from FMin, or from the maximum
// when reversed. Example: min 0, span 200 and value 50 give 0.25, or 0.75 when reversed.
double TcPlotAxis::PositionToPercent(double Value) const
{
    return FReverseScale ? (Max() - Value) / FSpan : (Value - FMin) / FSpan;
}

double TcPlotAxis::PercentToPosition(double V) const
{
    // Returns 0 unless the stop percent lies strictly above the start percent, which also covers
    // not-a-number.
    if (!(StopPercent() - StartPercent() > 0))
        return 0;
    if (FScaleType == ipstLinear)
        return FReverseScale ? Max() - V * FSpan
                             : (V * 100 - StartPercent()) / (StopPercent() - StartPercent()) * FSpan + FMin;
    // On a log scale V is the fraction of the decades from FMin, or from the maximum when
    // reversed. Example: a range of 10 to 1000 and V = 0.5 give 100.
    const double decades = std::log10(Max()) - std::log10(FMin);
    return std::pow(10.0, std::log10(FMin) + (FReverseScale ? 1 - V : V) * decades);
}

// True when the value's pixel falls inside the scale rectangle along this axis's direction, with
// both ends included.
bool TcPlotAxis::PointOnScale(double Value) const
{
    const int p = PositionToPixels(Value);
    if (IsHorz())
        return p >= FScaleRect.Left && p <= FScaleRect.Right;
    return p >= FScaleRect.Top && p <= FScaleRect.Bottom;
}

// Zoom and scroll.

void TcPlotAxis::Zoom(double Value)
{
    if (FScaleType == ipstLinear) {
        if (!(Value > 0))
            throw EChartError(QStringLiteral("Linear Scale Zoom Factor must be Greater than Zero"));
        const double newSpan = Value * FSpan;
        SetMinSpan((Max() + FMin) / 2 - newSpan / 2, newSpan);
    } else {
        const double k = std::pow(10.0, Value);
        SetMinSpan(FMin / k, FSpan * k);
    }
}

// The extent of the channels on this axis: their zoom getters, or their running extremes (fast).
bool TcPlotAxis::ChannelExtent(bool fast, double& min, double& max)
{
    // Sentinel extremes that each channel narrows. The result is false with no channel manager,
    // when no channel widened the extent, or when the extent has zero width.
    max = -1e300;
    min = 1e300;
    TcPlotObjectManagerCustom* channels = FOwner ? FOwner->Master().ChannelObjects() : nullptr;
    if (!channels)
        return false;
    for (int i = 0; i < channels->Count(); ++i)
        channels->Item(i)->WidenAxisExtent(IsXAxis(), Name(), fast, min, max);
    return max > -1e300 && min < 1e300 && max != min;
}

// The span is at least TrackingSpanMinimum when that is non-zero, and the margins are added on
// both sides. Example: extent 10 to 20, minimum 30, min margin 1 and max margin 2 give min 9 and
// span 33.
void TcPlotAxis::ZoomToFit()
{
    double min, max;
    if (!ChannelExtent(false, min, max))
        return;
    double w = max - min;
    if (FTrackingSpanMinimum != 0 && FTrackingSpanMinimum > w)
        w = FTrackingSpanMinimum;
    SetMinSpan(min - FTrackingMinMargin, w + FTrackingMaxMargin + FTrackingMinMargin);
}

// Like ZoomToFit, but uses the channels' fast extremes and ignores the span minimum.
void TcPlotAxis::ZoomToFitFast()
{
    double min, max;
    if (ChannelExtent(true, min, max))
        SetMinSpan(min - FTrackingMinMargin, max - min + FTrackingMaxMargin + FTrackingMinMargin);
}

// A vertical axis takes its first edge from the rectangle bottom, because pixel rows grow downward
// while values grow upward. A reversed scale swaps the edges, so the new min always comes from the
// lower-value side.
void TcPlotAxis::ZoomToRect(const TRect& r)
{
    int first, second;
    if (IsHorz()) {
        first = r.Left;
        second = r.Right;
    } else {
        first = r.Bottom;
        second = r.Top;
    }
    if (FReverseScale)
        std::swap(first, second);
    const double newMin = PixelsToPosition(first);
    SetMinSpan(newMin, PixelsToPosition(second) - newMin);
}

// f is a fraction of the visible range. On a linear scale the min moves by f times the span and
// the span is kept, so min 0, span 100 and f 0.05 give min 5. With scroll limits on, the min is
// pinned to ScrollMin or the maximum to ScrollMax.
void TcPlotAxis::ScrollByFraction(double f)
{
    if (FScaleType == ipstLinear) {
        double newMin = FMin + f * FSpan;
        if (FScrollMinMaxEnabled) {
            if (newMin <= FScrollMin)
                newMin = FScrollMin;
            else if (newMin + FSpan >= FScrollMax)
                newMin = FScrollMax - FSpan;
        }
        SetMinSpan(newMin, FSpan);
        return;
    }
    // On a log scale both ends are multiplied by 10^(f·d), so the number of decades shown stays d.
    // Example: a range of 10 to 1000 (d = 2) with f 0.05 gives about 12.6 to 1259. Pinned ends
    // keep that decade width.
    const double d = std::log10(Max()) - std::log10(FMin);
    const double k = std::pow(10.0, f * d);
    double newMax = Max() * k, newMin = FMin * k;
    if (FScrollMinMaxEnabled) {
        if (newMin <= FScrollMin) {
            newMin = FScrollMin;
            newMax = std::pow(10.0, d) * FScrollMin;
        } else if (newMin + FSpan >= FScrollMax) {
            newMax = FScrollMax;
            newMin = FScrollMax / std::pow(10.0, d);
        }
    }
    SetMinSpan(newMin, newMax - newMin);
}

void TcPlotAxis::ZoomByFraction(double f)
{
    const double k = std::pow(10.0, f);
    if (FScaleType == ipstLinear) {
        const double newSpan = FSpan / k;
        SetMinSpan((Max() + FMin) / 2 - newSpan / 2, newSpan);
    } else {
        SetMinSpan(FMin * k, FSpan / k);
    }
}

// Holding Control inverts the mode: a zoom-mode axis scrolls, and any other mode zooms.
bool TcPlotAxis::ActiveModeZoom() const
{
    return (FMode == ipamZoom) != IsControlKeyDown();
}

// Runs f on every other enabled axis of this direction, and only when master UI input is on. The
// owner's FUIInputForwarding flag is held during the loop, so the forwarded handlers, which call
// Forward themselves, return at once instead of forwarding again.
void TcPlotAxis::Forward(const std::function<void(TcPlotAxis*)>& f)
{
    if (!FMasterUIInput || !FOwner || FOwner->FUIInputForwarding)
        return;
    TcPlotObjectManagerCustom* m = FOwner->Master().AxisObjects(IsXAxis());
    if (!m)
        return;
    FlagScope forwarding(FOwner->FUIInputForwarding);
    for (int i = 0; i < m->Count(); ++i)
        if (m->Item(i) != this && m->Item(i)->Enabled())
            f(static_cast<TcPlotAxis*>(m->Item(i)));
}

// The min and span at the press are kept for the finished event fired on release.
void TcPlotAxis::DoMouseLeft(const TcPlotMouseData& M)
{
    Forward([&](TcPlotAxis* a) { a->DoMouseLeft(M); });
    FAxisMouseDown = true;
    FMouseDownX = M.X;
    FMouseDownY = M.Y;
    FMouseDownMin = FMin;
    FMouseDownSpan = FSpan;
}

// Acts only between press and release. Dragging turns tracking off so that incoming data does not
// fight the pointer. f is the pointer movement since the last move as a fraction of the scale
// length, positive to the right or upward. Example: a length of 400 and a move of 40 to the right
// give f 0.1; scrolling uses -f, so the range moves back by 10% of the span and the content
// follows the pointer.
void TcPlotAxis::DoMouseMove(const TcPlotMouseData& M)
{
    if (!FAxisMouseDown)
        return;
    Forward([&](TcPlotAxis* a) { a->DoMouseMove(M); });
    if (M.DblClickActive)
        return;
    DoInvalidateNow();
    SetTrackingEnabled(false);
    const double L = IsHorz() ? FScaleRect.Width() : FScaleRect.Height();
    if (L <= 0)
        return;
    double f;
    if (IsHorz())
        f = FReverseScale ? (FMouseDownX - M.X) / L : (M.X - FMouseDownX) / L;
    else
        f = FReverseScale ? (M.Y - FMouseDownY) / L : (FMouseDownY - M.Y) / L;
    if (!ActiveModeZoom())
        ScrollByFraction(-f);
    else
        ZoomByFraction(FScaleType == ipstLinear ? f / 4 : f * 2);
    // Moving the reference point means each move applies only its own increment.
    FMouseDownX = M.X;
    FMouseDownY = M.Y;
}

void TcPlotAxis::DoMouseUp(const TcPlotMouseData& M)
{
    if (!FAxisMouseDown)
        return;
    // Clears FAxisMouseDown on every way out of this method, including an exception from a
    // handler.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{FAxisMouseDown};
    Forward([&](TcPlotAxis* a) { a->DoMouseUp(M); });
    if (iHitTest(M))
        FireEvent(TcPlotEventKind::AxisClick);
    // Fires only when the range differs from the press, with new span, new min, old span, old min.
    if (FMin != FMouseDownMin || FSpan != FMouseDownSpan)
        FireEvent(TcPlotEventKind::AxisMinSpanChangeFinished, {FSpan, FMin, FMouseDownSpan, FMouseDownMin});
}

// A zero delta is ignored but still reported as handled. Each call steps once whatever the delta
// size: scrolling by 5% of the span, or zooming by 0.025 (linear) or 0.05 (log) in powers of ten.
bool TcPlotAxis::DoMouseWheel(int WheelDelta, TShiftState Shift, int X, int Y)
{
    if (WheelDelta == 0)
        return true;
    SetTrackingEnabled(false);
    Forward([&](TcPlotAxis* a) { a->DoMouseWheel(WheelDelta, Shift, X, Y); });
    const double s = WheelDelta > 0 ? 1 : -1;
    if (!ActiveModeZoom())
        ScrollByFraction(0.05 * s);
    else
        ZoomByFraction(FScaleType == ipstLinear ? 0.025 * s : 0.05 * s);
    return true;
}

// Forwarded axes get no menu. The range is recorded before the step for the finished event. Page
// Up and End step a whole span and the arrows 1%. Unlike the mouse, the step uses FMode directly,
// so Control does not invert it. Any key turns tracking off, even one that moves nothing.
void TcPlotAxis::iKeyDown(Word& Key, TShiftState Shift, TcPopupMenu* Menu)
{
    TcPlotLayoutObject::iKeyDown(Key, Shift, Menu);
    Forward([&](TcPlotAxis* a) { a->iKeyDown(Key, Shift, nullptr); });
    SetTrackingEnabled(false);
    FMouseDownMin = FMin;
    FMouseDownSpan = FSpan;
    double b = 0;
    switch (Key) {
    case VK_PRIOR:
    case VK_END:
        b = 1;
        break;
    case VK_NEXT:
    case VK_HOME:
        b = -1;
        break;
    case VK_UP:
    case VK_RIGHT:
        b = 0.01;
        break;
    case VK_LEFT:
    case VK_DOWN:
        b = -0.01;
        break;
    default:
        break;
    }
    if (b != 0) {
        DoInvalidateNow();
        if (FMode == ipamScroll)
            ScrollByFraction(b);
        else
            ZoomByFraction(b);
    }
    if (FMin != FMouseDownMin || FSpan != FMouseDownSpan)
        FireEvent(TcPlotEventKind::AxisMinSpanChangeFinished, {FSpan, FMin, FMouseDownSpan, FMouseDownMin});
}

// Picks one cursor for scroll mode and otherwise one per direction, then passes it through
// CustomizeMouseCursor.
int TcPlotAxis::GetMouseCursor(TPoint)
{
    return CustomizeMouseCursor(FMode == ipamScroll ? -21 : IsHorz() ? -9 : -7);
}

void TcPlotAxis::DoMouseHint(const TcPlotMouseData& M, TcHintData& Hint)
{
    // The hint shows the title only while the title itself is not drawn.
    if (FTitleShow)
        return;
    Hint.Text = FTitle;
    Hint.Left = M.X;
    Hint.Top = M.Y - 20;
    const QFont f = FTitleFont.ToQFont();
    // The size comes from the title font with 4 pixels added; the owner's AxisCustomizeHint
    // handler may then replace the text through the pointer, but the size stays the one computed
    // here.
    Hint.Width = CurrentTextMetrics().Width(f, FTitle) + 4;
    Hint.Height = CurrentTextMetrics().Height(f) + 4;
    if (FOwner) {
        TcPlotEvent e{TcPlotEventKind::AxisCustomizeHint, this, KindIndex()};
        e.Text = &Hint.Text;
        FOwner->DoPlotEvent(e);
    }
}

bool TcPlotAxis::iHitTest(const TcPlotMouseData& M)
{
    return FFocusRect.Contains({M.X, M.Y});
}

// When another object becomes user-selected, this axis deselects itself, unless that object is an
// axis and Shift or Ctrl is held, which keeps several axes selected together.
void TcPlotAxis::NotificationSetFocus(TcPlotObject* AObject)
{
    if (AObject == this || !AObject->UserSelected())
        return;
    if (dynamic_cast<TcPlotAxis*>(AObject) && (ShiftState() & (ssShift | ssCtrl)))
        return;
    SetUserSelected(false);
}

// Drops cached references to a removed object; the names are kept, so a later lookup may find a
// new axis with the same name.
void TcPlotAxis::NotificationRemove(TcPlotObject* AObject)
{
    if (AObject == FCartesianRefAxis)
        FCartesianRefAxis = nullptr;
    if (AObject == FAlignRefAxis)
        FAlignRefAxis = nullptr;
}

// Keeps the stored reference names following a renamed axis, so later lookups by name still find
// it.
void TcPlotAxis::NotificationRename(TcPlotObject* AObject)
{
    if (AObject && AObject == FCartesianRefAxis)
        FCartesianChildRefAxisName = AObject->Name();
    if (AObject && AObject == FAlignRefAxis)
        FAlignRefAxisName = AObject->Name();
}

// The three axis items go to the top of the menu, in the order tracking, resume, fit. "Update
// Resume Values" is enabled only while tracking is off and the range differs from the saved one.
void TcPlotAxis::FillPopupMenu(TcPopupMenu& Menu)
{
    TcPlotLayoutObject::FillPopupMenu(Menu);
    AddEditMenuItem(Menu);
    TcMenuItem tracking;
    tracking.Caption = TranslateText(QStringLiteral("Tracking Enabled"));
    tracking.Checked = FTrackingEnabled;
    tracking.OnClick = [this] { SetTrackingEnabled(!FTrackingEnabled); };
    TcMenuItem resume;
    resume.Caption = TranslateText(QStringLiteral("Update Resume Values"));
    resume.Enabled = !FTrackingEnabled && (FMin != FPreviousMin || FSpan != FPreviousSpan);
    resume.OnClick = [this] { UpdateResumeValues(); };
    TcMenuItem fit;
    fit.Caption = TranslateText(QStringLiteral("Zoom to Fit"));
    fit.OnClick = [this] { ZoomToFit(); };
    Menu.Items.insert(Menu.Items.begin(), {tracking, resume, fit});
}

// Tracking.

void TcPlotAxis::AlignFirstTrackedValue(double v)
{
    const double m = FMin, s = FSpan, M = m + s;
    FFirstAlignDone = true;
    switch (FTrackingAlignFirstStyle) {
    case ipafsMin:
        SetMinSpan(v, s);
        break;
    case ipafsMax:
        SetMinSpan(v - s, s);
        break;
    case ipafsAuto:
        if (!(m <= v && v <= M))
            SetMinSpan(v, s);
        break;
    case ipafsNone:
        break;
    }
}

// Above the maximum, smooth scrolling puts v at the new maximum, so min 0, span 100 and v 130 give
// min 30; page scrolling advances the min by a whole span. A non-zero compress maximum caps a
// larger span or, failing that, resizes the span to v - min. Below the minimum, smooth scrolling
// puts v at the min and page scrolling steps back a span.
void TcPlotAxis::ScrollToTrackedValue(double v)
{
    const double m = FMin, s = FSpan, M = m + s;
    double newMin = m, newSpan = s;
    if (v > M) {
        if (FTrackingScrollCompressMax != 0 && s > FTrackingScrollCompressMax)
            newSpan = FTrackingScrollCompressMax;
        else if (FTrackingScrollCompressMax != 0)
            newSpan = v - m;
        newMin = FTrackingStyle == iptsScrollSmooth ? v - newSpan : m + newSpan;
    } else if (v < m) {
        newMin = FTrackingStyle == iptsScrollSmooth ? v : m - s;
    }
    SetMinSpan(newMin, newSpan);
}

// The first value only aligns the range. After that the style decides how the range follows v, and
// each widening style rounds outward with AlignToIncrement. Example for iptsScaleMax: min 0, span
// 100 and v 130 give span 130; for iptsScaleMin, v -20 gives min -20 and span 120.
void TcPlotAxis::TrackValue(double v)
{
    if (!FFirstAlignDone) {
        AlignFirstTrackedValue(v);
        return;
    }
    const double m = FMin, s = FSpan, M = m + s;
    switch (FTrackingStyle) {
    case iptsScaleMinMax: {
        double newSpan = v > M ? v - m : s;
        double newMin = m;
        if (v < m)
            newMin = v;
        SetMinSpan(newMin, newSpan);
        AlignToIncrement();
        break;
    }
    case iptsScaleMax:
        if (v > M) {
            SetMinSpan(m, v - M + s);
            AlignToIncrement();
        }
        break;
    case iptsScaleMin:
        if (v < m) {
            SetMinSpan(v, M - v);
            AlignToIncrement();
        }
        break;
    case iptsScrollSmooth:
    case iptsScrollPage:
        ScrollToTrackedValue(v);
        break;
    case iptsExpandCollapse:
        ZoomToFit();
        AlignToIncrement();
        break;
    case iptsExpandCollapseFast:
        ZoomToFitFast();
        AlignToIncrement();
        break;
    case iptsExpandMinMax: {
        double newMin = m, newSpan = s;
        if (v > M)
            newSpan = s + (v - M);
        if (v < m) {
            newSpan = m - v + s;
            newMin = v;
        }
        SetMinSpan(newMin, newSpan);
        AlignToIncrement();
        break;
    }
    }
    // Applied after every style. A span below the minimum grows around its midpoint. v closer to
    // the min than the min margin moves the range down until v sits exactly the margin above the
    // min. v within the max margin grows the span, so a maximum of 100, a margin of 5 and v 98
    // give a maximum of 103.
    if (FTrackingSpanMinimum != 0 && FSpan < FTrackingSpanMinimum)
        SetMinSpan(Mid() - FTrackingSpanMinimum / 2, FTrackingSpanMinimum);
    if (FTrackingMinMargin != 0 && v < FMin + FTrackingMinMargin)
        SetMinSpan(FMin - (FMin + FTrackingMinMargin - v), FSpan);
    if (FTrackingMaxMargin != 0 && v > Max() - FTrackingMaxMargin)
        SetMinSpan(FMin, v - (Max() - FTrackingMaxMargin) + FSpan);
}

// Rounds the range outward to multiples of the major or minor increment. Nothing happens in
// minimum style or when the increment is not positive. Example: increment 10, min 3 and max 47
// give 0 to 50. A min of -3 truncates to 0 and then steps down to -10. Ends already on a multiple
// stay where they are.
void TcPlotAxis::AlignToIncrement()
{
    if (FTrackingIncrementStyle == iptisMinimum)
        return;
    const double i = FTrackingIncrementStyle == iptisMajor ? FMajorIncrement : FMinorIncrement;
    if (!(i > 0))
        return;
    const double q = Max() / i;
    const double a = q != std::trunc(q) ? i * std::trunc(q) : Max();
    const double r = FMin / i;
    double b = r != std::trunc(r) ? i * std::trunc(r) : FMin;
    const double newMax = Max() <= a ? a : a + i;
    if (FMin < b)
        b -= i;
    if (FMin != b || Max() != newMax)
        SetMinSpan(b, newMax - b);
}

} // namespace chart
