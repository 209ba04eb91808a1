// The property table of each chart class against the published properties of that class: names,
// defaults (in the table and on a new object) and a set through the table equal to the setter.
#include "ChartFixture.h"
#include "PropertyTableCheck.h"

#include "chart/objects/Translation.h"
#include "chart/parts/PlotDataCursor.h"
#include "chart/parts/PlotDataView.h"
#include "chart/parts/PlotLabel.h"
#include "chart/parts/PlotLegend.h"
#include "chart/parts/PlotToolBar.h"
#include "chart/view/StripChart.h"
#include "chart/view/XYPlot.h"

#include <deque>
#include <memory>

namespace
{

using namespace chart;
using namespace charttest;

// A setter call with one value, for a row.
template <class C, class F, class V> std::function<void(fw::TPersistent&)> Via(F C::*f, V v)
{
    // The closure holds its own copies of the member pointer and the value, so each call applies
    // the same value. The static_cast treats the object as a C, so the class named in a row's
    // setter must be the class the maker builds, or a base of it.
    return [f, v](fw::TPersistent& o) { (static_cast<C&>(o).*f)(v); };
}

// Gives each test its own host and its own store of objects. Every object handed out by Maker or
// ObjectMaker lives until the fixture is destroyed after the test, so the pointers that
// CheckPropertyTable receives stay valid for the whole check.
class PropertyTables : public ::testing::Test
{
  protected:
    // EnsureApp runs before every test body in this fixture, before any chart object is built.
    void SetUp() override { EnsureApp(); }
    // Objects of one class made for a check; freed with the fixture.
    template <class T, class... A> std::function<fw::TPersistent*()> Maker(A... args)
    {
        // The arguments are copied into the closure, so each call builds a new T from the same
        // arguments. One maker can therefore hand out as many fresh, equal objects as a check asks
        // for.
        return [this, args...]() -> fw::TPersistent* {
            // FObjects takes ownership here, and the object is freed only when the fixture goes
            // away.
            FObjects.push_back(std::make_unique<T>(args...));
            // The pointer is read back from the stored element and converted to the base type that
            // the checker works with.
            return static_cast<T*>(FObjects.back().get());
        };
    }
    template <class T> std::function<fw::TPersistent*()> ObjectMaker()
    {
        // Builds the part from the fixture host's address and a set of four handlers, which is the
        // constructor form the chart parts here take.
        return [this]() -> fw::TPersistent* {
            // A single handler that ignores its argument. It is copied into all four slots, so
            // none of the part's callbacks acts during a check.
            const TcObjectHandler none = [](TcPersistent*) {};
            auto o = std::make_unique<T>(&FHost, TcPlotHandlers{none, none, none, none});
            // The raw pointer has to be read before the move, because o is empty once its contents
            // move into the deque.
            T* p = o.get();
            // Once the object is in FObjects, it lives as long as the fixture does.
            FObjects.push_back(std::move(o));
            return p;
        };
    }
    // Each ObjectMaker object is given this host's address. Members are destroyed in reverse order
    // of declaration, and FHost is declared before FObjects, so every stored object is freed while
    // its host still exists.
    Host FHost;
    // Owns every object a maker hands out. The store only grows during a test and is emptied when
    // the fixture is destroyed.
    std::deque<std::unique_ptr<fw::TPersistent>> FObjects;
};

// The rows of the object base and of the layout object, shared by every object.
std::vector<PropertyRow> ObjectRows(bool visible = true)
{
    // Each row holds, in order, the published name, the default text, the text expected after the
    // set, and the set action. The visible flag flips both texts and the value set. For example,
    // with visible = false the default is "False", the row calls SetVisible(true), and the row
    // expects "True".
    return {
        {"Name", "", "Thing", Via(&TcPlotObject::SetName, QStringLiteral("Thing"))},
        {"Visible", visible ? "True" : "False", visible ? "False" : "True",
         Via(&TcPlotObject::SetVisible, !visible)},
        {"Enabled", "True", "False", Via(&TcPlotObject::SetEnabled, false)},
        {"Layer", "100", "7", Via(&TcPlotObject::SetLayer, 7)},
        {"PopupEnabled", "True", "False", Via(&TcPlotObject::SetPopupEnabled, false)},
        {"CanFocus", "True", "False", Via(&TcPlotObject::SetCanFocus, false)},
    };
}

// Starts from ObjectRows with Visible defaulting to true, then appends the rows of the layout
// object, so each layout part has its base rows first. The horizontal flag works like visible:
// LayoutRows(true) expects a default of "True", sets false, and expects "False".
std::vector<PropertyRow> LayoutRows(bool horizontal = false)
{
    std::vector<PropertyRow> rows = ObjectRows();
    // The rows keep the order of this insert: the base rows, then Horizontal, ZOrder, StartPercent
    // and StopPercent.
    rows.insert(rows.end(), {
                                {"Horizontal", horizontal ? "True" : "False", horizontal ? "False" : "True",
                                 Via(&TcPlotLayoutObject::SetHorizontal, !horizontal)},
                                {"ZOrder", "0", "4", Via(&TcPlotLayoutObject::SetZOrder, 4)},
                                {"StartPercent", "0", "20", Via(&TcPlotLayoutObject::SetStartPercent, 20.0)},
                                {"StopPercent", "100", "80", Via(&TcPlotLayoutObject::SetStopPercent, 80.0)},
                            });
    return rows;
}

// Takes rows by value, so the caller's vector is left unchanged. The extra rows follow in their
// own order, which puts the shared base rows ahead of each class's own rows.
std::vector<PropertyRow> Plus(std::vector<PropertyRow> rows, const std::vector<PropertyRow>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// A font takes no host, so it is built with no arguments through Maker.
TEST_F(PropertyTables, Font)
{
    using F = fw::TFont;
    // The value given to Via fixes the type the closure stores. Here fw::TColor(255) and
    // fw::TFontStyles(3) wrap the numbers in the framework types, while the expected texts are the
    // plain numbers "255" and "3".
    CheckPropertyTable(Maker<F>(), {
                                       {"Charset", "1", "0", Via(&F::SetCharset, 0)},
                                       {"Color", "$FF000008", "255", Via(&F::SetColor, fw::TColor(255))},
                                       {"Height", "-11", "-16", Via(&F::SetHeight, -16)},
                                       {"Name", "Tahoma", "Arial", Via(&F::SetName, QStringLiteral("Arial"))},
                                       {"Orientation", "0", "900", Via(&F::SetOrientation, 900)},
                                       {"Style", "0", "3", Via(&F::SetStyle, fw::TFontStyles(3))},
                                   });
}

// Both strings of a translation object start as "Unknown".
TEST_F(PropertyTables, Translation)
{
    using T = TcPlotTranslationObject;
    // The two rows set different words, "Zoom" and "Lupe", so if one field were confused with the
    // other, the wrong set text would show.
    CheckPropertyTable(
        Maker<T>(),
        {
            {"OriginalString", "Unknown", "Zoom", Via(&T::SetOriginalString, QStringLiteral("Zoom"))},
            {"ReplacementString", "Unknown", "Lupe", Via(&T::SetReplacementString, QStringLiteral("Lupe"))},
        });
}

// The legend is built through ObjectMaker with a host and no-op handlers. Its rows are the layout
// rows, with Horizontal defaulting to "False", followed by the legend's own rows.
TEST_F(PropertyTables, Legend)
{
    using L = TcPlotLegend;
    // The SelectedItemFont, Font and ColumnTitlesFont rows use lambdas instead of Via. Their
    // change goes through the font object that the accessor returns, not through a setter on the
    // legend. Their texts name only the font fields involved, such as "Color=255" or "Style=0".
    CheckPropertyTable(
        ObjectMaker<L>(),
        Plus(LayoutRows(),
             {
                 {"MarginLeft", "1", "2", Via(&L::SetMarginLeft, 2.0)},
                 {"MarginRight", "1", "2", Via(&L::SetMarginRight, 2.0)},
                 {"MarginTop", "1", "2", Via(&L::SetMarginTop, 2.0)},
                 {"MarginBottom", "1", "2", Via(&L::SetMarginBottom, 2.0)},
                 {"BackGroundColor", "$00808080", "255", Via(&L::SetBackGroundColor, fw::TColor(255))},
                 {"BackGroundTransparent", "True", "False", Via(&L::SetBackGroundTransparent, false)},
                 {"SelectedItemBackGroundColor", "$0000FFFF", "255",
                  Via(&L::SetSelectedItemBackGroundColor, fw::TColor(255))},
                 {"SelectedItemFont", "Color=$00000000", "Color=255",
                  [](fw::TPersistent& o) { static_cast<L&>(o).SelectedItemFont().SetColor(255); }},
                 {"ShowColumnLine", "True", "False", Via(&L::SetShowColumnLine, false)},
                 {"ShowColumnMarker", "False", "True", Via(&L::SetShowColumnMarker, true)},
                 {"ShowColumnXAxisTitle", "False", "True", Via(&L::SetShowColumnXAxisTitle, true)},
                 {"ShowColumnYAxisTitle", "False", "True", Via(&L::SetShowColumnYAxisTitle, true)},
                 {"ShowColumnXValue", "False", "True", Via(&L::SetShowColumnXValue, true)},
                 {"ShowColumnYValue", "False", "True", Via(&L::SetShowColumnYValue, true)},
                 {"ShowColumnYMax", "False", "True", Via(&L::SetShowColumnYMax, true)},
                 {"ShowColumnYMin", "False", "True", Via(&L::SetShowColumnYMin, true)},
                 {"ShowColumnYMean", "False", "True", Via(&L::SetShowColumnYMean, true)},
                 {"CaptionColumnTitle", "Title", "Name",
                  Via(&L::SetCaptionColumnTitle, QStringLiteral("Name"))},
                 {"CaptionColumnXAxisTitle", "X-Axis", "Time",
                  Via(&L::SetCaptionColumnXAxisTitle, QStringLiteral("Time"))},
                 {"CaptionColumnYAxisTitle", "Y-Axis", "Level",
                  Via(&L::SetCaptionColumnYAxisTitle, QStringLiteral("Level"))},
                 {"CaptionColumnXValue", "X", "T", Via(&L::SetCaptionColumnXValue, QStringLiteral("T"))},
                 {"CaptionColumnYValue", "Y", "L", Via(&L::SetCaptionColumnYValue, QStringLiteral("L"))},
                 {"CaptionColumnYMax", "Y-Max", "Top", Via(&L::SetCaptionColumnYMax, QStringLiteral("Top"))},
                 {"CaptionColumnYMin", "Y-Min", "Low", Via(&L::SetCaptionColumnYMin, QStringLiteral("Low"))},
                 {"CaptionColumnYMean", "Y-Mean", "Avg",
                  Via(&L::SetCaptionColumnYMean, QStringLiteral("Avg"))},
                 {"Font", "Color=$00FFFFFF", "Color=255",
                  [](fw::TPersistent& o) { static_cast<L&>(o).Font().SetColor(255); }},
                 {"ColumnSpacing", "0.5", "1", Via(&L::SetColumnSpacing, 1.0)},
                 {"RowSpacing", "0.25", "0.75", Via(&L::SetRowSpacing, 0.75)},
                 {"WrapRowSpacingMin", "0.25", "0.75", Via(&L::SetWrapRowSpacingMin, 0.75)},
                 {"WrapColDesiredCount", "1", "3", Via(&L::SetWrapColDesiredCount, 3)},
                 {"WrapColAutoCountEnabled", "False", "True", Via(&L::SetWrapColAutoCountEnabled, true)},
                 {"WrapColAutoCountMax", "100", "4", Via(&L::SetWrapColAutoCountMax, 4)},
                 {"WrapColSpacingMin", "2", "3", Via(&L::SetWrapColSpacingMin, 3.0)},
                 {"WrapColSpacingAuto", "True", "False", Via(&L::SetWrapColSpacingAuto, false)},
                 {"WrapRowDesiredCount", "5", "2", Via(&L::SetWrapRowDesiredCount, 2)},
                 {"WrapRowAutoCountEnabled", "True", "False", Via(&L::SetWrapRowAutoCountEnabled, false)},
                 {"WrapRowAutoCountMax", "100", "6", Via(&L::SetWrapRowAutoCountMax, 6)},
                 {"WrapRowSpacingAuto", "False", "True", Via(&L::SetWrapRowSpacingAuto, true)},
                 {"ColumnTitlesVisible", "False", "True", Via(&L::SetColumnTitlesVisible, true)},
                 {"ColumnTitlesFont", "Color=$00FFFF00;Style=1", "Style=0",
                  [](fw::TPersistent& o) { static_cast<L&>(o).ColumnTitlesFont().SetStyle(0); }},
                 {"ChannelNameMaxWidth", "0", "12", Via(&L::SetChannelNameMaxWidth, 12.0)},
                 {"ChannelNameColorStyle", "iplcncsFont", "iplcncsChannelColor",
                  Via(&L::SetChannelNameColorStyle, iplcncsChannelColor)},
                 {"LineColumnWidth", "13", "20", Via(&L::SetLineColumnWidth, 20)},
                 {"LineColumnHeight", "3", "5", Via(&L::SetLineColumnHeight, 5)},
             }));
}

// These are the rows every channel class shares: the base object rows plus the TcPlotChannelCustom
// rows. The Channel, XYChannel and StripChannel tests all start from this list, so a row added
// here is checked against all three classes.
std::vector<PropertyRow> ChannelRows()
{
    using C = TcPlotChannelCustom;
    // In the rows below, LoggingActive has an empty set text and a null action, unlike every other
    // row. The pen and brush style rows pass TcPenStyleValue and TcBrushStyleValue, and write the
    // expected enumeration names beside them.
    return Plus(
        ObjectRows(),
        {
            {"TitleText", "", "Level", Via(&C::SetTitleText, QStringLiteral("Level"))},
            {"VisibleInLegend", "True", "False", Via(&C::SetVisibleInLegend, false)},
            {"ClipToAxes", "False", "True", Via(&C::SetClipToAxes, true)},
            {"ShowDataPointHints", "False", "True", Via(&C::SetShowDataPointHints, true)},
            {"UserCanMoveDataPoints", "False", "True", Via(&C::SetUserCanMoveDataPoints, true)},
            {"UserCanMoveDataPointsStyle", "ipcdpmsXandY", "ipcdpmsYOnly",
             Via(&C::SetUserCanMoveDataPointsStyle, ipcdpmsYOnly)},
            {"RingBufferSize", "0", "16", Via(&C::SetRingBufferSize, 16)},
            {"TraceVisible", "True", "False", Via(&C::SetTraceVisible, false)},
            {"Color", "255", "65280", Via(&C::SetColor, fw::TColor(65280))},
            {"TraceLineStyle", "iplsSolid", "iplsDot", Via(&C::SetTraceLineStyle, iplsDot)},
            {"TraceLineWidth", "1", "2", Via(&C::SetTraceLineWidth, 2)},
            {"MarkersAllowIndividual", "False", "True", Via(&C::SetMarkersAllowIndividual, true)},
            {"MarkersPenUseChannelColor", "True", "False", Via(&C::SetMarkersPenUseChannelColor, false)},
            {"MarkersBrushUseChannelColor", "True", "False", Via(&C::SetMarkersBrushUseChannelColor, false)},
            {"MarkersTurnOffLimit", "0", "100", Via(&C::SetMarkersTurnOffLimit, 100)},
            {"MarkersVisible", "False", "True", Via(&C::SetMarkersVisible, true)},
            {"MarkersSize", "3", "5", Via(&C::SetMarkersSize, 5)},
            {"MarkersStyle", "ipmsCircle", "ipmsDiamond", Via(&C::SetMarkersStyle, ipmsDiamond)},
            {"MarkersPenColor", "255", "0", Via(&C::SetMarkersPenColor, fw::TColor(0))},
            {"MarkersPenStyle", "psSolid", "psDot", Via(&C::SetMarkersPenStyle, TcPenStyleValue(2))},
            {"MarkersPenWidth", "0", "3", Via(&C::SetMarkersPenWidth, 3)},
            {"MarkersBrushColor", "255", "0", Via(&C::SetMarkersBrushColor, fw::TColor(0))},
            {"MarkersBrushStyle", "bsSolid", "bsClear", Via(&C::SetMarkersBrushStyle, TcBrushStyleValue(1))},
            {"MarkersFont", "Color=$00FFFFFF;Style=1", "Style=0",
             [](fw::TPersistent& o) { static_cast<C&>(o).MarkersFont().SetStyle(0); }},
            {"XAxisName", "", "Time", Via(&C::SetXAxisName, QStringLiteral("Time"))},
            {"YAxisName", "", "Level", Via(&C::SetYAxisName, QStringLiteral("Level"))},
            {"XAxisTrackingEnabled", "True", "False", Via(&C::SetXAxisTrackingEnabled, false)},
            {"YAxisTrackingEnabled", "True", "False", Via(&C::SetYAxisTrackingEnabled, false)},
            {"LogFileName", "", "run.log", Via(&C::SetLogFileName, QStringLiteral("run.log"))},
            {"LogBufferSize", "0", "3", Via(&C::SetLogBufferSize, 3)},
            {"LoggingActive", "False", "", nullptr},
            {"DataStyle", "ipdsStandard", "ipdsCompact", Via(&C::SetDataStyle, ipdsCompact)},
        });
}

// TestChannel comes from the fixture header. Its table is checked against the shared channel rows
// alone.
TEST_F(PropertyTables, Channel)
{
    // The rows come straight from ChannelRows, with nothing appended.
    CheckPropertyTable(ObjectMaker<TestChannel>(), ChannelRows());
}

// alignFirst is the only default that differs between the two axes. The X axis test passes
// "ipafsAuto" and the Y axis test passes "ipafsNone". Every other row is the same for both axes.
std::vector<PropertyRow> AxisRows(const char* alignFirst)
{
    using A = TcPlotAxis;
    // Building on LayoutRows() means each axis is also checked for the base rows and for
    // Horizontal defaulting to "False".
    return Plus(
        LayoutRows(),
        {
            {"Min", "0", "-10", Via(&A::SetMin, -10.0)},
            {"Span", "100", "50", Via(&A::SetSpan, 50.0)},
            {"ReverseScale", "False", "True", Via(&A::SetReverseScale, true)},
            {"ScaleType", "ipstLinear", "ipstLog10", Via(&A::SetScaleType, ipstLog10)},
            {"TrackingEnabled", "True", "False", Via(&A::SetTrackingEnabled, false)},
            {"TrackingStyle", "iptsScaleMinMax", "iptsScrollPage", Via(&A::SetTrackingStyle, iptsScrollPage)},
            {"TrackingIncrementStyle", "iptisMinimum", "iptisMajor",
             Via(&A::SetTrackingIncrementStyle, iptisMajor)},
            {"TrackingAlignFirstStyle", alignFirst, "ipafsMax",
             Via(&A::SetTrackingAlignFirstStyle, ipafsMax)},
            {"TrackingScrollCompressMax", "0", "4", Via(&A::SetTrackingScrollCompressMax, 4.0)},
            {"TrackingSpanMinimum", "0", "4", Via(&A::SetTrackingSpanMinimum, 4.0)},
            {"TrackingMaxMargin", "0", "4", Via(&A::SetTrackingMaxMargin, 4.0)},
            {"TrackingMinMargin", "0", "4", Via(&A::SetTrackingMinMargin, 4.0)},
            {"RestoreValuesOnResume", "True", "False", Via(&A::SetRestoreValuesOnResume, false)},
            {"ScrollMinMaxEnabled", "False", "True", Via(&A::SetScrollMinMaxEnabled, true)},
            {"ScrollMin", "0", "-5", Via(&A::SetScrollMin, -5.0)},
            {"ScrollMax", "100", "50", Via(&A::SetScrollMax, 50.0)},
            {"MasterUIInput", "False", "True", Via(&A::SetMasterUIInput, true)},
            {"CartesianStyle", "ipcsNone", "ipcsChild", Via(&A::SetCartesianStyle, ipcsChild)},
            {"CartesianChildRefAxisName", "<None>", "Y-Axis 2",
             Via(&A::SetCartesianChildRefAxisName, QStringLiteral("Y-Axis 2"))},
            {"CartesianChildRefValue", "0", "3", Via(&A::SetCartesianChildRefValue, 3.0)},
            {"AlignRefAxisName", "<None>", "X-Axis 2",
             Via(&A::SetAlignRefAxisName, QStringLiteral("X-Axis 2"))},
            {"ForceStacking", "False", "True", Via(&A::SetForceStacking, true)},
            {"DesiredStart", "0", "20", Via(&A::SetDesiredStart, 20.0)},
            {"DesiredIncrement", "0", "10", Via(&A::SetDesiredIncrement, 10.0)},
            {"InnerMargin", "5", "2", Via(&A::SetInnerMargin, 2)},
            {"OuterMargin", "5", "2", Via(&A::SetOuterMargin, 2)},
            {"Title", "", "dB", Via(&A::SetTitle, QStringLiteral("dB"))},
            {"TitleMargin", "0.25", "1", Via(&A::SetTitleMargin, 1.0)},
            {"TitleFont", "Color=$00FFFFFF;Name=Arial;Height=-13;Style=1", "Height=-16",
             [](fw::TPersistent& o) { static_cast<A&>(o).TitleFont().SetHeight(-16); }},
            {"TitleShow", "False", "True", Via(&A::SetTitleShow, true)},
            {"TitleRotated", "False", "True", Via(&A::SetTitleRotated, true)},
            {"MajorLength", "7", "9", Via(&A::SetMajorLength, 9)},
            {"MinorLength", "3", "4", Via(&A::SetMinorLength, 4)},
            {"MinorCount", "1", "4", Via(&A::SetMinorCount, 4)},
            {"LabelsVisible", "True", "False", Via(&A::SetLabelsVisible, false)},
            {"LabelsMargin", "0.25", "0.5", Via(&A::SetLabelsMargin, 0.5)},
            {"LabelsFont", "Color=$00FFFFFF", "Color=65535",
             [](fw::TPersistent& o) { static_cast<A&>(o).LabelsFont().SetColor(65535); }},
            {"LabelSeparation", "2", "1", Via(&A::SetLabelSeparation, 1.0)},
            {"LabelsRotation", "ira000", "ira090", Via(&A::SetLabelsRotation, ira090)},
            {"LabelsPrecision", "3", "2", Via(&A::SetLabelsPrecision, 2)},
            {"LabelsPrecisionStyle", "ipsSignificantDigits", "ipsFixedDecimalPoints",
             Via(&A::SetLabelsPrecisionStyle, ipsFixedDecimalPoints)},
            {"LabelsFormatStyle", "iptfValue", "iptfPrefix", Via(&A::SetLabelsFormatStyle, iptfPrefix)},
            {"DateTimeFormat", "hh:nn:ss", "nn:ss", Via(&A::SetDateTimeFormat, QStringLiteral("nn:ss"))},
            {"LabelsMinLength", "5", "3", Via(&A::SetLabelsMinLength, 3.0)},
            {"LabelsMinLengthAutoAdjust", "False", "True", Via(&A::SetLabelsMinLengthAutoAdjust, true)},
            {"ScaleLineShow", "True", "False", Via(&A::SetScaleLineShow, false)},
            {"ScaleLinesShow", "True", "False", Via(&A::SetScaleLinesShow, false)},
            {"ScaleLinesColor", "$00FFFFFF", "8454143", Via(&A::SetScaleLinesColor, fw::TColor(8454143))},
            {"StackingEndsMargin", "0.5", "1", Via(&A::SetStackingEndsMargin, 1.0)},
            {"GridLinesVisible", "True", "False", Via(&A::SetGridLinesVisible, false)},
            {"CursorUseDefaultFormat", "True", "False", Via(&A::SetCursorUseDefaultFormat, false)},
            {"CursorFormatStyle", "iptfValue", "iptfExponent", Via(&A::SetCursorFormatStyle, iptfExponent)},
            {"CursorDateTimeFormat", "hh:nn:ss", "ss",
             Via(&A::SetCursorDateTimeFormat, QStringLiteral("ss"))},
            {"CursorPrecisionStyle", "ipsSignificantDigits", "ipsFixedDecimalPoints",
             Via(&A::SetCursorPrecisionStyle, ipsFixedDecimalPoints)},
            {"CursorPrecision", "3", "1", Via(&A::SetCursorPrecision, 1)},
            {"CursorMinLength", "5", "2", Via(&A::SetCursorMinLength, 2.0)},
            {"CursorMinLengthAutoAdjust", "False", "True", Via(&A::SetCursorMinLengthAutoAdjust, true)},
            {"CursorScaler", "1", "2", Via(&A::SetCursorScaler, 2.0)},
            {"LegendUseDefaultFormat", "True", "False", Via(&A::SetLegendUseDefaultFormat, false)},
            {"LegendFormatStyle", "iptfValue", "iptfThousands", Via(&A::SetLegendFormatStyle, iptfThousands)},
            {"LegendDateTimeFormat", "hh:nn:ss", "hh",
             Via(&A::SetLegendDateTimeFormat, QStringLiteral("hh"))},
            {"LegendPrecisionStyle", "ipsSignificantDigits", "ipsFixedDecimalPoints",
             Via(&A::SetLegendPrecisionStyle, ipsFixedDecimalPoints)},
            {"LegendPrecision", "3", "4", Via(&A::SetLegendPrecision, 4)},
            {"LegendMinLength", "5", "6", Via(&A::SetLegendMinLength, 6.0)},
            {"LegendMinLengthAutoAdjust", "False", "True", Via(&A::SetLegendMinLengthAutoAdjust, true)},
        });
}

// The data view is checked against the layout rows plus its own rows. The four grid-line kinds
// share templated setters, chosen by D::XMajor, D::XMinor, D::YMajor or D::YMinor. Each published
// name maps to one instantiation; for example, GridLineXMinorWidth goes to
// SetGridLineWidth<D::XMinor>.
TEST_F(PropertyTables, DataView)
{
    using D = TcPlotDataView;
    // Most grid-line rows change a value away from its default. The GridLineShowXMinors and
    // GridLineShowYMinors rows turn on what starts off.
    CheckPropertyTable(
        ObjectMaker<D>(),
        Plus(LayoutRows(),
             {
                 {"Title", "", "Curve", Via(&D::SetTitle, QStringLiteral("Curve"))},
                 {"BackgroundTransparent", "True", "False", Via(&D::SetBackgroundTransparent, false)},
                 {"BackgroundColor", "$808000", "0", Via(&D::SetBackgroundColor, fw::TColor(0))},
                 {"GridXAxisName", "", "<ALL>", Via(&D::SetGridXAxisName, QStringLiteral("<ALL>"))},
                 {"GridYAxisName", "", "Y-Axis 1", Via(&D::SetGridYAxisName, QStringLiteral("Y-Axis 1"))},
                 {"GridShow", "True", "False", Via(&D::SetGridShow, false)},
                 {"GridLineColor", "$008000", "255", Via(&D::SetGridLineColor, fw::TColor(255))},
                 {"GridLineShowLeft", "True", "False", Via(&D::SetGridLineShowLeft, false)},
                 {"GridLineShowRight", "True", "False", Via(&D::SetGridLineShowRight, false)},
                 {"GridLineShowTop", "True", "False", Via(&D::SetGridLineShowTop, false)},
                 {"GridLineShowBottom", "True", "False", Via(&D::SetGridLineShowBottom, false)},
                 {"GridLineShowXMajors", "True", "False", Via(&D::SetGridLineShowXMajors, false)},
                 {"GridLineShowXMinors", "False", "True", Via(&D::SetGridLineShowXMinors, true)},
                 {"GridLineShowYMajors", "True", "False", Via(&D::SetGridLineShowYMajors, false)},
                 {"GridLineShowYMinors", "False", "True", Via(&D::SetGridLineShowYMinors, true)},
                 {"GridLineMajorStyle", "ipglsSolid", "ipglsDash", Via(&D::SetGridLineMajorStyle, ipglsDash)},
                 {"GridLineMinorStyle", "ipglsSolid", "ipglsDot", Via(&D::SetGridLineMinorStyle, ipglsDot)},
                 {"GridLineXMajorCustom", "False", "True", Via(&D::SetGridLineCustom<D::XMajor>, true)},
                 {"GridLineXMajorColor", "$008000", "255",
                  Via(&D::SetGridLineColorOf<D::XMajor>, fw::TColor(255))},
                 {"GridLineXMajorWidth", "0", "2", Via(&D::SetGridLineWidth<D::XMajor>, 2)},
                 {"GridLineXMajorStyle", "ipglsSolid", "ipglsDot",
                  Via(&D::SetGridLineStyle<D::XMajor>, ipglsDot)},
                 {"GridLineXMinorCustom", "False", "True", Via(&D::SetGridLineCustom<D::XMinor>, true)},
                 {"GridLineXMinorColor", "$008000", "255",
                  Via(&D::SetGridLineColorOf<D::XMinor>, fw::TColor(255))},
                 {"GridLineXMinorWidth", "0", "2", Via(&D::SetGridLineWidth<D::XMinor>, 2)},
                 {"GridLineXMinorStyle", "ipglsSolid", "ipglsDot",
                  Via(&D::SetGridLineStyle<D::XMinor>, ipglsDot)},
                 {"GridLineYMajorCustom", "False", "True", Via(&D::SetGridLineCustom<D::YMajor>, true)},
                 {"GridLineYMajorColor", "$008000", "255",
                  Via(&D::SetGridLineColorOf<D::YMajor>, fw::TColor(255))},
                 {"GridLineYMajorWidth", "0", "2", Via(&D::SetGridLineWidth<D::YMajor>, 2)},
                 {"GridLineYMajorStyle", "ipglsSolid", "ipglsDot",
                  Via(&D::SetGridLineStyle<D::YMajor>, ipglsDot)},
                 {"GridLineYMinorCustom", "False", "True", Via(&D::SetGridLineCustom<D::YMinor>, true)},
                 {"GridLineYMinorColor", "$008000", "255",
                  Via(&D::SetGridLineColorOf<D::YMinor>, fw::TColor(255))},
                 {"GridLineYMinorWidth", "0", "2", Via(&D::SetGridLineWidth<D::YMinor>, 2)},
                 {"GridLineYMinorStyle", "ipglsSolid", "ipglsDot",
                  Via(&D::SetGridLineStyle<D::YMinor>, ipglsDot)},
                 {"AxesControlEnabled", "False", "True", Via(&D::SetAxesControlEnabled, true)},
                 {"AxesControlMouseStyle", "ipacsBoth", "ipacsYAxis",
                  Via(&D::SetAxesControlMouseStyle, ipacsYAxis)},
                 {"AxesControlWheelStyle", "ipacsXAxis", "ipacsNone",
                  Via(&D::SetAxesControlWheelStyle, ipacsNone)},
                 {"AxesControlAllowInSelectMode", "False", "True",
                  Via(&D::SetAxesControlAllowInSelectMode, true)},
             }));
}

// The data cursor starts from ObjectRows(false), not LayoutRows. Its Visible default is "False",
// its row sets true, and it has no layout rows.
TEST_F(PropertyTables, DataCursor)
{
    using D = TcPlotDataCursor;
    // The menu item rows use setters templated on a cursor style value. For example,
    // MenuItemCaptionDeltaX goes to SetMenuItemCaptionOf<ipcsDeltaX> and expects "dX" in place of
    // the default "Period".
    CheckPropertyTable(
        ObjectMaker<D>(),
        Plus(ObjectRows(false),
             {
                 {"ChannelName", "", "Channel 1", Via(&D::SetChannelName, QStringLiteral("Channel 1"))},
                 {"ChannelAllowAll", "True", "False", Via(&D::SetChannelAllowAll, false)},
                 {"ChannelShowAllInLegend", "True", "False", Via(&D::SetChannelShowAllInLegend, false)},
                 {"Style", "ipcsValueXY", "ipcsDeltaY", Via(&D::SetStyle, ipcsDeltaY)},
                 {"Font", "Name=Tahoma;Height=-11", "Height=-16",
                  [](fw::TPersistent& o) { static_cast<D&>(o).Font().SetHeight(-16); }},
                 {"Color", "$00FFFF", "255", Via(&D::SetColor, fw::TColor(255))},
                 {"UseChannelColor", "True", "False", Via(&D::SetUseChannelColor, false)},
                 {"HintShow", "True", "False", Via(&D::SetHintShow, false)},
                 {"HintHideOnRelease", "False", "True", Via(&D::SetHintHideOnRelease, true)},
                 {"HintOrientationSide", "iosBottomRight", "iosTopLeft",
                  Via(&D::SetHintOrientationSide, iosTopLeft)},
                 {"HintPosition", "50", "120", Via(&D::SetHintPosition, 120.0)},
                 {"Pointer1Position", "50", "25", Via(&D::SetPointer1Position, 25.0)},
                 {"Pointer2Position", "60", "75", Via(&D::SetPointer2Position, 75.0)},
                 {"PointerPenWidth", "1", "2", Via(&D::SetPointerPenWidth, 2)},
                 {"MenuUserCanChangeOptions", "True", "False", Via(&D::SetMenuUserCanChangeOptions, false)},
                 {"SnapToDataPoint", "False", "True", Via(&D::SetSnapToDataPoint, true)},
                 {"UseCachedInterpolatedData", "False", "True", Via(&D::SetUseCachedInterpolatedData, true)},
                 {"MenuItemVisibleValueXY", "True", "False",
                  Via(&D::SetMenuItemVisibleOf<ipcsValueXY>, false)},
                 {"MenuItemCaptionValueXY", "Value X-Y", "XY",
                  Via(&D::SetMenuItemCaptionOf<ipcsValueXY>, QStringLiteral("XY"))},
                 {"MenuItemVisibleValueX", "True", "False", Via(&D::SetMenuItemVisibleOf<ipcsValueX>, false)},
                 {"MenuItemCaptionValueX", "Value X", "X",
                  Via(&D::SetMenuItemCaptionOf<ipcsValueX>, QStringLiteral("X"))},
                 {"MenuItemVisibleValueY", "True", "False", Via(&D::SetMenuItemVisibleOf<ipcsValueY>, false)},
                 {"MenuItemCaptionValueY", "Value Y", "Y",
                  Via(&D::SetMenuItemCaptionOf<ipcsValueY>, QStringLiteral("Y"))},
                 {"MenuItemVisibleDeltaX", "True", "False", Via(&D::SetMenuItemVisibleOf<ipcsDeltaX>, false)},
                 {"MenuItemCaptionDeltaX", "Period", "dX",
                  Via(&D::SetMenuItemCaptionOf<ipcsDeltaX>, QStringLiteral("dX"))},
                 {"MenuItemVisibleDeltaY", "True", "False", Via(&D::SetMenuItemVisibleOf<ipcsDeltaY>, false)},
                 {"MenuItemCaptionDeltaY", "Peak-Peak", "dY",
                  Via(&D::SetMenuItemCaptionOf<ipcsDeltaY>, QStringLiteral("dY"))},
                 {"MenuItemVisibleInverseDeltaX", "True", "False",
                  Via(&D::SetMenuItemVisibleOf<ipcsInverseDeltaX>, false)},
                 {"MenuItemCaptionInverseDeltaX", "Frequency", "1/dX",
                  Via(&D::SetMenuItemCaptionOf<ipcsInverseDeltaX>, QStringLiteral("1/dX"))},
             }));
}

// The label passes true to LayoutRows, so its Horizontal default is "True" and its row sets false.
TEST_F(PropertyTables, Label)
{
    using L = TcPlotLabel;
    // The Font row changes only Style through the font accessor. The expected text "Style=0" names
    // just that field.
    CheckPropertyTable(
        ObjectMaker<L>(),
        Plus(LayoutRows(true), {
                                   {"Caption", "", "Gain", Via(&L::SetCaption, QStringLiteral("Gain"))},
                                   {"MarginLeft", "0", "1", Via(&L::SetMarginLeft, 1.0)},
                                   {"MarginTop", "0", "1", Via(&L::SetMarginTop, 1.0)},
                                   {"MarginRight", "0", "1", Via(&L::SetMarginRight, 1.0)},
                                   {"MarginBottom", "0", "1", Via(&L::SetMarginBottom, 1.0)},
                                   {"Alignment", "iahCenter", "iahRight", Via(&L::SetAlignment, iahRight)},
                                   {"Font", "Name=Arial;Height=-19;Style=1;Color=$FFFFFF", "Style=0",
                                    [](fw::TPersistent& o) { static_cast<L&>(o).Font().SetStyle(0); }},
                                   {"ImageListIndex", "-1", "1", Via(&L::SetImageListIndex, 1)},
                                   {"ImageIndex", "0", "3", Via(&L::SetImageIndex, 3)},
                               }));
}

// The tool bar, like the label, takes LayoutRows(true), so Horizontal starts as "True".
TEST_F(PropertyTables, ToolBar)
{
    using B = TcPlotToolBar;
    // Each button row flips one visibility flag from its default. ShowSelectButton and
    // ShowPreviewButton start off, and the other buttons start on.
    CheckPropertyTable(
        ObjectMaker<B>(),
        Plus(LayoutRows(true),
             {
                 {"ShowResumeButton", "True", "False", Via(&B::SetShowResumeButton, false)},
                 {"ShowPauseButton", "True", "False", Via(&B::SetShowPauseButton, false)},
                 {"ShowAxesModeButtons", "True", "False", Via(&B::SetShowAxesModeButtons, false)},
                 {"ShowZoomInOutButtons", "True", "False", Via(&B::SetShowZoomInOutButtons, false)},
                 {"ShowSelectButton", "False", "True", Via(&B::SetShowSelectButton, true)},
                 {"ShowZoomBoxButton", "True", "False", Via(&B::SetShowZoomBoxButton, false)},
                 {"ShowCursorButton", "True", "False", Via(&B::SetShowCursorButton, false)},
                 {"ShowEditButton", "True", "False", Via(&B::SetShowEditButton, false)},
                 {"ShowCopyButton", "True", "False", Via(&B::SetShowCopyButton, false)},
                 {"ShowSaveButton", "True", "False", Via(&B::SetShowSaveButton, false)},
                 {"ShowPrintButton", "True", "False", Via(&B::SetShowPrintButton, false)},
                 {"ShowPreviewButton", "False", "True", Via(&B::SetShowPreviewButton, true)},
                 {"ZoomInOutFactor", "2", "3", Via(&B::SetZoomInOutFactor, 3.0)},
                 {"FlatBorder", "False", "True", Via(&B::SetFlatBorder, true)},
                 {"FlatButtons", "False", "True", Via(&B::SetFlatButtons, true)},
                 {"SmallButtons", "False", "True", Via(&B::SetSmallButtons, true)},
             }));
}

// The chart itself is built through Maker with no arguments, so it gets no host and no handlers.
// Most of its rows go through Via, which casts the object to TcPlotComponent with static_cast.
TEST_F(PropertyTables, Chart)
{
    using P = TcPlotComponent;
    // The rows from Left to TabStop use a lambda with dynamic_cast to P& instead of Via. A
    // dynamic_cast to a reference throws std::bad_cast when the object is not a P. The four
    // AnnotationDefaultReference position and size rows share one templated setter, with indexes 0
    // to 3 standing for PositionX, PositionY, SizeX and SizeY in the order written. LoggingActive
    // again carries no set step.
    CheckPropertyTable(
        Maker<TcXYPlot>(),
        {
            {"OptionSaveAllProperties", "False", "True", Via(&P::SetOptionSaveAllProperties, true)},
            {"AutoFrameRate", "True", "False", Via(&P::SetAutoFrameRate, false)},
            {"UpdateFrameRate", "60", "30", Via(&P::SetUpdateFrameRate, 30)},
            {"Left", "0", "12", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetLeft(12); }},
            {"Top", "0", "7", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetTop(7); }},
            {"Width", "500", "320", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetWidth(320); }},
            {"Height", "200", "240", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetHeight(240); }},
            {"Tag", "0", "5", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetTag(5); }},
            {"Visible", "True", "False", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetVisible(false); }},
            {"Enabled", "True", "False", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetEnabled(false); }},
            {"ShowHint", "False", "True", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetShowHint(true); }},
            {"TabStop", "False", "True", [](fw::TPersistent& o) { dynamic_cast<P&>(o).SetTabStop(true); }},
            {"BackGroundColor", "0", "255", Via(&P::SetBackGroundColor, fw::TColor(255))},
            {"BorderStyle", "ibsLowered", "ibsNone", Via(&P::SetBorderStyle, ibsNone)},
            {"DataViewZHorz", "1", "2", Via(&P::SetDataViewZHorz, 2)},
            {"DataViewZVert", "1", "2", Via(&P::SetDataViewZVert, 2)},
            {"XYAxesReverse", "False", "True", Via(&P::SetXYAxesReverse, true)},
            {"UserCanEditObjects", "True", "False", Via(&P::SetUserCanEditObjects, false)},
            {"UserCanAddRemoveChannels", "False", "True", Via(&P::SetUserCanAddRemoveChannels, true)},
            {"OuterMarginLeft", "5", "8", Via(&P::SetOuterMarginLeft, 8)},
            {"OuterMarginTop", "5", "8", Via(&P::SetOuterMarginTop, 8)},
            {"OuterMarginRight", "5", "8", Via(&P::SetOuterMarginRight, 8)},
            {"OuterMarginBottom", "5", "8", Via(&P::SetOuterMarginBottom, 8)},
            {"PrintOrientation", "poLandscape", "poPortrait", Via(&P::SetPrintOrientation, poPortrait)},
            {"PrintMarginLeft", "1", "0.5", Via(&P::SetPrintMarginLeft, 0.5)},
            {"PrintMarginTop", "1", "0.5", Via(&P::SetPrintMarginTop, 0.5)},
            {"PrintMarginRight", "1", "0.5", Via(&P::SetPrintMarginRight, 0.5)},
            {"PrintMarginBottom", "1", "0.5", Via(&P::SetPrintMarginBottom, 0.5)},
            {"PrintShowDialog", "True", "False", Via(&P::SetPrintShowDialog, false)},
            {"PrintDocumentName", "Untitled", "Curves",
             Via(&P::SetPrintDocumentName, QStringLiteral("Curves"))},
            {"PrinterName", "", "Office", Via(&P::SetPrinterName, QStringLiteral("Office"))},
            {"HintsPause", "500", "100", Via(&P::SetHintsPause, 100)},
            {"HintsHidePause", "2500", "900", Via(&P::SetHintsHidePause, 900)},
            {"HintsShow", "True", "False", Via(&P::SetHintsShow, false)},
            {"HintsFont", "Name=Tahoma;Height=-11", "Height=-12",
             [](fw::TPersistent& o) { static_cast<P&>(o).HintsFont().SetHeight(-12); }},
            {"EditorFormStyle", "ipfsModal", "ipfsStayOnTop", Via(&P::SetEditorFormStyle, ipfsStayOnTop)},
            {"CopyToClipBoardFormat", "ipefMetaFile", "ipefJPEG",
             Via(&P::SetCopyToClipBoardFormat, ipefJPEG)},
            {"TitleVisible", "True", "False", Via(&P::SetTitleVisible, false)},
            {"TitleText", "Untitled", "Gain", Via(&P::SetTitleText, QStringLiteral("Gain"))},
            {"TitleFont", "Name=Arial;Height=-19;Style=1;Color=$FFFFFF", "Style=0",
             [](fw::TPersistent& o) { static_cast<P&>(o).TitleFont().SetStyle(0); }},
            {"TitleMargin", "0", "1", Via(&P::SetTitleMargin, 1.0)},
            {"LogFileName", "", "chart.log", Via(&P::SetLogFileName, QStringLiteral("chart.log"))},
            {"LogBufferSize", "0", "10", Via(&P::SetLogBufferSize, 10)},
            {"LoggingActive", "False", "", nullptr},
            {"AnnotationDefaultFont", "Color=$FFFFFF", "Color=255",
             [](fw::TPersistent& o) { static_cast<P&>(o).AnnotationDefaultFont().SetColor(255); }},
            {"AnnotationDefaultBrushStlye", "bsSolid", "bsClear",
             Via(&P::SetAnnotationDefaultBrushStlye, fw::bsClear)},
            {"AnnotationDefaultBrushColor", "$FFFFFF", "255",
             Via(&P::SetAnnotationDefaultBrushColor, fw::TColor(255))},
            {"AnnotationDefaultPenStlye", "psSolid", "psDash",
             Via(&P::SetAnnotationDefaultPenStlye, fw::psDash)},
            {"AnnotationDefaultPenColor", "$FFFFFF", "255",
             Via(&P::SetAnnotationDefaultPenColor, fw::TColor(255))},
            {"AnnotationDefaultPenWidth", "1", "2", Via(&P::SetAnnotationDefaultPenWidth, 2)},
            {"AnnotationDefaultReference", "iprtDataView", "iprtChannel",
             Via(&P::SetAnnotationDefaultReference, iprtChannel)},
            {"AnnotationDefaultReferencePositionX", "ipriAuto", "ipriChannel",
             Via(&P::SetAnnotationDefaultReferenceOf<0>, ipriChannel)},
            {"AnnotationDefaultReferencePositionY", "ipriAuto", "ipriChannel",
             Via(&P::SetAnnotationDefaultReferenceOf<1>, ipriChannel)},
            {"AnnotationDefaultReferenceSizeX", "ipriAuto", "ipriChannel",
             Via(&P::SetAnnotationDefaultReferenceOf<2>, ipriChannel)},
            {"AnnotationDefaultReferenceSizeY", "ipriAuto", "ipriChannel",
             Via(&P::SetAnnotationDefaultReferenceOf<3>, ipriChannel)},
            {"ClipAnnotationsToAxes", "True", "False", Via(&P::SetClipAnnotationsToAxes, false)},
            {"BackGroundGradientEnabled", "False", "True", Via(&P::SetBackGroundGradientEnabled, true)},
            {"BackGroundGradientDirection", "ifdTopBottom", "ifdCircleIn",
             Via(&P::SetBackGroundGradientDirection, ifdCircleIn)},
            {"BackGroundGradientStartColor", "$FF0000", "255",
             Via(&P::SetBackGroundGradientStartColor, fw::TColor(255))},
            {"BackGroundGradientStopColor", "0", "255",
             Via(&P::SetBackGroundGradientStopColor, fw::TColor(255))},
            {"DataFileColumnSeparator", "ipdfcsTab", "ipdfcsComma",
             Via(&P::SetDataFileColumnSeparator, ipdfcsComma)},
            {"DataFileFormat", "ipdffText", "ipdffCompactInterval",
             Via(&P::SetDataFileFormat, ipdffCompactInterval)},
            {"DefaultSaveImageDirectory", "", "/tmp/img",
             Via(&P::SetDefaultSaveImageDirectory, QStringLiteral("/tmp/img"))},
            {"DefaultSaveImageFormat", "ipifBitmap", "ipifPNG", Via(&P::SetDefaultSaveImageFormat, ipifPNG)},
            {"DefaultPropertyDirectory", "", "/tmp/p",
             Via(&P::SetDefaultPropertyDirectory, QStringLiteral("/tmp/p"))},
            {"DefaultDataDirectory", "", "/tmp/d",
             Via(&P::SetDefaultDataDirectory, QStringLiteral("/tmp/d"))},
            {"DefaultAnnotationDirectory", "", "/tmp/a",
             Via(&P::SetDefaultAnnotationDirectory, QStringLiteral("/tmp/a"))},
            {"DifferentialPropertySave", "False", "True", Via(&P::SetDifferentialPropertySave, true)},
        });
}

// The XY channel is checked against the shared channel rows plus the OPC rows of TcXYPlotChannel.
TEST_F(PropertyTables, XYChannel)
{
    using X = TcXYPlotChannel;
    // rows becomes a copy of the shared channel rows in the same order. The OPC rows are then
    // appended after them.
    std::vector<PropertyRow> rows;
    for (PropertyRow r : ChannelRows())
        rows.push_back(r);
    // The OPC rows cover names, the update rate, two scalar and offset pairs, and auto-connect.
    // The object comes from ObjectMaker, like the other parts.
    CheckPropertyTable(
        ObjectMaker<X>(),
        Plus(rows,
             {
                 {"OPCComputerName", "Local", "Plant", Via(&X::SetOPCComputerName, QStringLiteral("Plant"))},
                 {"OPCServerName", "", "Srv", Via(&X::SetOPCServerName, QStringLiteral("Srv"))},
                 {"OPCItemName", "", "Tag1", Via(&X::SetOPCItemName, QStringLiteral("Tag1"))},
                 {"OPCItem2Name", "", "Tag2", Via(&X::SetOPCItem2Name, QStringLiteral("Tag2"))},
                 {"OPCUpdateRate", "500", "250", Via(&X::SetOPCUpdateRate, 250)},
                 {"OPCScalar", "0", "2", Via(&X::SetOPCScalar, 2.0)},
                 {"OPCOffset", "0", "1", Via(&X::SetOPCOffset, 1.0)},
                 {"OPCScalar2", "0", "3", Via(&X::SetOPCScalar2, 3.0)},
                 {"OPCOffset2", "0", "4", Via(&X::SetOPCOffset2, 4.0)},
                 {"OPCAutoConnect", "True", "False", Via(&X::SetOPCAutoConnect, false)},
             }));
}

// The strip channel, TcPlotChannel, adds fill, digital, high-low, bar and OPC rows to the shared
// channel rows. The alias S names the point-style type whose members the bar setters write.
TEST_F(PropertyTables, StripChannel)
{
    using C = TcPlotChannel;
    using S = TcPlotPointStyle;
    // The high-low colours and sizes share templated setters, chosen by the C::hl selectors; for
    // example, HighLowOpenHeight goes to SetHighLowSize<C::hlOpenHeight>. The bar rows use
    // SetBarStored, whose template arguments name the value type and the TcPlotPointStyle member
    // written; for example, BarWidth goes to SetBarStored<double, &S::BarWidth> and expects "2".
    CheckPropertyTable(
        ObjectMaker<C>(),
        Plus(ChannelRows(),
             {
                 {"FastDrawEnabled", "True", "False", Via(&C::SetFastDrawEnabled, false)},
                 {"AllowOutOfOrderXValues", "True", "False", Via(&C::SetAllowOutOfOrderXValues, false)},
                 {"DrawOutOfOrderXValues", "False", "True", Via(&C::SetDrawOutOfOrderXValues, true)},
                 {"ResetStartTimeOnFirstDataPoint", "False", "True",
                  Via(&C::SetResetStartTimeOnFirstDataPoint, true)},
                 {"InterpolationStyle", "ipistStraightLine", "ipistRational",
                  Via(&C::SetInterpolationStyle, ipistRational)},
                 {"FillEnabled", "False", "True", Via(&C::SetFillEnabled, true)},
                 {"FillReference", "0", "2.5", Via(&C::SetFillReference, 2.5)},
                 {"FillStyle", "bsSolid", "bsCross", Via(&C::SetFillStyle, TcBrushStyleValue(6))},
                 {"FillColor", "0", "255", Via(&C::SetFillColor, fw::TColor(255))},
                 {"FillUseChannelColor", "True", "False", Via(&C::SetFillUseChannelColor, false)},
                 {"DigitalEnabled", "False", "True", Via(&C::SetDigitalEnabled, true)},
                 {"DigitalReferenceStyle", "ipdrScale", "ipdrPercent",
                  Via(&C::SetDigitalReferenceStyle, ipdrPercent)},
                 {"DigitalReferenceLow", "10", "20", Via(&C::SetDigitalReferenceLow, 20.0)},
                 {"DigitalReferenceHigh", "90", "80", Via(&C::SetDigitalReferenceHigh, 80.0)},
                 {"HighLowStyle", "iphlsOpenClose", "iphlsCandleStick",
                  Via(&C::SetHighLowStyle, iphlsCandleStick)},
                 {"HighLowEnabled", "False", "True", Via(&C::SetHighLowEnabled, true)},
                 {"HighLowBarColor", "$FFFF00", "255", Via(&C::SetHighLowColor<C::hlBar>, fw::TColor(255))},
                 {"HighLowBarWidth", "0.5", "2", Via(&C::SetHighLowSize<C::hlBarWidth>, 2.0)},
                 {"HighLowOpenShow", "True", "False", Via(&C::SetHighLowOpenShow, false)},
                 {"HighLowOpenColor", "$00FF00", "255", Via(&C::SetHighLowColor<C::hlOpen>, fw::TColor(255))},
                 {"HighLowOpenWidth", "1", "2", Via(&C::SetHighLowSize<C::hlOpenWidth>, 2.0)},
                 {"HighLowOpenHeight", "1", "2", Via(&C::SetHighLowSize<C::hlOpenHeight>, 2.0)},
                 {"HighLowCloseShow", "True", "False", Via(&C::SetHighLowCloseShow, false)},
                 {"HighLowCloseColor", "$0000FF", "1", Via(&C::SetHighLowColor<C::hlClose>, fw::TColor(1))},
                 {"HighLowCloseWidth", "1", "2", Via(&C::SetHighLowSize<C::hlCloseWidth>, 2.0)},
                 {"HighLowCloseHeight", "1", "2", Via(&C::SetHighLowSize<C::hlCloseHeight>, 2.0)},
                 {"HighLowShadowColor", "$808080", "255",
                  Via(&C::SetHighLowColor<C::hlShadow>, fw::TColor(255))},
                 {"HighLowBullishColor", "$FFFFFF", "255",
                  Via(&C::SetHighLowColor<C::hlBullish>, fw::TColor(255))},
                 {"HighLowBearishColor", "$808080", "255",
                  Via(&C::SetHighLowColor<C::hlBearish>, fw::TColor(255))},
                 {"BarEnabled", "False", "True", Via(&C::SetBarEnabled, true)},
                 {"BarPenUseChannelColor", "True", "False", Via(&C::SetBarPenUseChannelColor, false)},
                 {"BarBrushUseChannelColor", "True", "False", Via(&C::SetBarBrushUseChannelColor, false)},
                 {"BarReference", "0", "1.5", Via(&C::SetBarStored<double, &S::BarReference>, 1.5)},
                 {"BarWidth", "5", "2", Via(&C::SetBarStored<double, &S::BarWidth>, 2.0)},
                 {"BarPenColor", "$0000FF", "1",
                  Via(&C::SetBarStored<fw::TColor, &S::BarPenColor>, fw::TColor(1))},
                 {"BarPenWidth", "0", "2", Via(&C::SetBarStored<int, &S::BarPenWidth>, 2)},
                 {"BarPenStyle", "psSolid", "psDash",
                  Via(&C::SetBarStored<TcPenStyleValue, &S::BarPenStyle>, TcPenStyleValue(1))},
                 {"BarBrushColor", "$0000FF", "1",
                  Via(&C::SetBarStored<fw::TColor, &S::BarBrushColor>, fw::TColor(1))},
                 {"BarBrushStyle", "bsSolid", "bsClear",
                  Via(&C::SetBarStored<TcBrushStyleValue, &S::BarBrushStyle>, TcBrushStyleValue(1))},
                 {"OPCGroupName", "", "G", Via(&C::SetOPCGroupName, QStringLiteral("G"))},
                 {"OPCComputerName", "Local", "Plant", Via(&C::SetOPCComputerName, QStringLiteral("Plant"))},
                 {"OPCServerName", "", "Srv", Via(&C::SetOPCServerName, QStringLiteral("Srv"))},
                 {"OPCItemName", "", "Tag1", Via(&C::SetOPCItemName, QStringLiteral("Tag1"))},
                 {"OPCItem2Name", "", "Tag2", Via(&C::SetOPCItem2Name, QStringLiteral("Tag2"))},
                 {"OPCUpdateRate", "500", "250", Via(&C::SetOPCUpdateRate, 250)},
                 {"OPCScalar", "0", "2", Via(&C::SetOPCScalar, 2.0)},
                 {"OPCOffset", "0", "1", Via(&C::SetOPCOffset, 1.0)},
                 {"OPCScalar2", "0", "3", Via(&C::SetOPCScalar2, 3.0)},
                 {"OPCOffset2", "0", "4", Via(&C::SetOPCOffset2, 4.0)},
                 {"OPCAutoConnect", "True", "False", Via(&C::SetOPCAutoConnect, false)},
                 {"OPCXValueSource", "iopcxvsOPCServerTimeStamp", "iopcxvsOPCItem",
                  Via(&C::SetOPCXValueSource, iopcxvsOPCItem)},
             }));
}

TEST_F(PropertyTables, XAxis)
{
    // The X axis passes "ipafsAuto" as the default of TrackingAlignFirstStyle.
    CheckPropertyTable(ObjectMaker<TcPlotXAxis>(), AxisRows("ipafsAuto"));
}

TEST_F(PropertyTables, YAxis)
{
    // The Y axis passes "ipafsNone"; apart from that default, its rows match the X axis rows.
    CheckPropertyTable(ObjectMaker<TcPlotYAxis>(), AxisRows("ipafsNone"));
}

} // namespace

namespace
{

// Setting by a full dotted name, as outside data (OPC values) does.
TEST_F(PropertyTables, SetByPathFollowsTheTableAndRefusesBadText)
{
    // The chart is built directly on the stack, not through a fixture maker. Every case targets
    // its first legend.
    TcXYPlot chart;
    // GetLegend(0) returns a pointer that is dereferenced at once, so this test needs the chart to
    // have a legend at index 0.
    TcPlotLegend& legend = *chart.GetLegend(0);
    // Each case holds a trace name, the prefix and dotted path given to SetPropertyByPath, the
    // text value, whether the call must succeed, and a check run on the legend afterwards.
    struct Case {
        const char* name;
        const char* prefix;
        const char* path;
        const char* value;
        bool ok;
        // holds is run after every call, whether the call succeeded or not. For a refused value,
        // it checks that the value from before the call survived.
        std::function<bool()> holds;
    } cases[] = {
        {"float with a comma", "", "marginleft", "2,5", true, [&] { return legend.MarginLeft() == 2.5; }},
        {"boolean word", "", "SHOWCOLUMNYMAX", "true", true, [&] { return legend.ShowColumnYMax(); }},
        {"boolean from any other text", "", "ShowColumnLine", "0", true,
         [&] { return !legend.ShowColumnLine(); }},
        {"boolean from any other text", "", "ShowColumnLine", "7", true,
         [&] { return legend.ShowColumnLine(); }},
        {"nested font", "", "Font.Color", "255", true, [&] { return legend.Font().Color() == 255; }},
        {"under a prefix", "Legend", "Legend.CaptionColumnTitle", "Name #13", true,
         [&] { return legend.CaptionColumnTitle() == "Name #13"; }},
        {"enumeration by ordinal", "", "ChannelNameColorStyle", "1", true,
         [&] { return legend.ChannelNameColorStyle() == iplcncsChannelColor; }},
        {"enumeration out of range", "", "ChannelNameColorStyle", "9", false,
         [&] { return legend.ChannelNameColorStyle() == iplcncsChannelColor; }},
        {"no number", "", "LineColumnWidth", "wide", false, [&] { return legend.LineColumnWidth() == 13; }},
        {"no such property", "", "Nothing.Here", "1", true, [&] { return true; }},
    };
    // The cases run in order on the same legend, so state carries from one case to the next. The
    // out-of-range case expects iplcncsChannelColor because the ordinal case before it set 1. The
    // "no number" case expects 13, the LineColumnWidth default from the Legend table.
    // ShowColumnLine goes from its default True to false on "0", then back to true on "7". The
    // paths "marginleft" and "SHOWCOLUMNYMAX" are matched regardless of case, and "2,5" is read as
    // 2.5.
    for (const Case& c : cases) {
        // The trace adds the case name to any failure. The two ShowColumnLine cases share a name,
        // so a failure in either is told apart only by the values printed.
        SCOPED_TRACE(c.name);
        // Each case gets a fresh error string, so text left by a refused case cannot reach the
        // next case's check.
        QString error;
        // The argument order puts the value before the path. On a failed comparison, the error
        // text is printed alongside.
        EXPECT_EQ(SetPropertyByPath(legend, c.prefix, c.value, c.path, &error), c.ok) << error.toStdString();
        // A refusal must come with text and a success with none. The unknown path "Nothing.Here"
        // counts as a success here and leaves the string empty.
        EXPECT_EQ(error.isEmpty(), c.ok);
        // Runs after the call whatever its result. This is how a refused value is shown to leave
        // the property as it was.
        EXPECT_TRUE(c.holds());
    }
}

// The chart's three image lists: the first image sizes a list, a smaller one is centred on its
// transparent colour, a mismatched one and a wrong list index are refused with their texts.
TEST_F(PropertyTables, ImageListsTakeImagesByTheirRules)
{
    // A chart built on the stack, outside the fixture's makers. Its three image lists are reached
    // through index 0, 1 or 2.
    TcXYPlot chart;
    // Each test image is filled with magenta and has one blue pixel at (w / 2, h / 2). After
    // drawing, that pixel shows where the image landed.
    auto image = [](int w, int h) {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(Qt::magenta);
        i.setPixel(w / 2, h / 2, qRgb(0, 0, 255));
        return i;
    };
    QString error;
    // Only indexes 0 to 2 exist. Index 3 on add and -1 on clear are both refused with the same
    // text.
    EXPECT_FALSE(chart.ImageListAdd(3, image(4, 4), &error));
    EXPECT_EQ(error, "ImageList Index must be 0-2");
    EXPECT_FALSE(chart.ImageListClear(-1, &error));
    EXPECT_EQ(error, "ImageList Index must be 0-2");

    // The reference is taken before any add, and the later size and count checks read through it.
    fw::TCustomImageList& list = *chart.ImageList(1);
    // The first image sets the size of the list, 16 by 12.
    ASSERT_TRUE(chart.ImageListAdd(1, image(16, 12), &error));
    EXPECT_EQ(QSize(list.Width(), list.Height()), QSize(16, 12));
    // At 8 by 6, this image is smaller in both directions than the list's 16 by 12, so it is
    // accepted.
    ASSERT_TRUE(chart.ImageListAdd(1, image(8, 6), &error)) << "both smaller: centred";
    // At 16 by 30, this image has the list's width and a larger height, and it is accepted.
    ASSERT_TRUE(chart.ImageListAdd(1, image(16, 30), &error)) << "same width";
    // The 20 by 20 image is refused with the text below and not added, so the count stays at 3,
    // from the three accepted images.
    EXPECT_FALSE(chart.ImageListAdd(1, image(20, 20), &error));
    EXPECT_EQ(error,
              "Image Width and Height must be the same as other images, or both smaller, or both larger");
    EXPECT_EQ(list.Count(), 3);

    // The centred image: its one opaque pixel in the middle of the cell, the rest transparent.
    QImage cell(16, 12, QImage::Format_ARGB32);
    // The cell starts fully transparent, so any pixel the draw leaves alone still reads alpha 0.
    cell.fill(Qt::transparent);
    {
        // The painter and the canvas live only inside this block, so painting ends before the
        // pixels are read. The canvas is declared after the painter and is destroyed first.
        QPainter p(&cell);
        fw::TCanvas canvas(p);
        // Draws image 1, the 8 by 6 one, at the cell origin.
        list.Draw(canvas, 0, 0, 1);
    }
    // Worked example: the 8 by 6 image sits at offset ((16 - 8) / 2, (12 - 6) / 2) = (4, 3), so
    // its blue pixel at (4, 3) lands at (8, 6).
    EXPECT_EQ(cell.pixel(8, 6), qRgb(0, 0, 255));
    // The point (1, 1) lies outside the drawn 8 by 6 area, which spans x 4 to 11 and y 3 to 8, so
    // it keeps the cleared transparency.
    EXPECT_EQ(qAlpha(cell.pixel(1, 1)), 0);
    // Clearing list 1 empties it. The reference taken earlier still names that same list, now with
    // a count of 0.
    ASSERT_TRUE(chart.ImageListClear(1, &error));
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
