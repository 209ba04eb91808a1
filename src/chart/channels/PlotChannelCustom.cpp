/*
 * Implements the behaviour shared by all chart channels: default style, the property table,
 * swapping the data list, axis lookup, point adding with running statistics, and cached-axis
 * upkeep. Style properties are stored in the data list's Stored() record, so the list must exist
 * before any style setter runs. AddPoint is the route for every new point: it updates the running
 * min, max and totals, offers the point to each tracking axis and may flush the log. GetX/Y
 * Min/Max/Mean rescan the valid points and write the results back into the running fields that the
 * Running* and GetZoom* getters read.
 */
#include "chart/channels/PlotChannelCustom.h"

#include "chart/axes/PlotAxis.h"

namespace chart
{

// The data list is created first because SetColor and the marker setters below write into
// FDataList->Stored(). The font's OnChange lambda captures this, so editing MarkersFont raises
// DoChange like any other style property.
TcPlotChannelCustom::TcPlotChannelCustom(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotManagerObject(AOwner, handlers)
{
    SetDataList(TcPlotDataCustomList::Create(ipdsStandard));
    SetColor(fw::clRed);
    SetTraceLineWidth(1);
    SetTraceLineStyle(iplsSolid);
    SetMarkersSize(3);
    SetMarkersPenColor(fw::clRed);
    SetMarkersBrushColor(fw::clRed);
    FMarkersFont.SetColor(fw::clWhite);
    FMarkersFont.SetStyle(fw::fsBold);
    FMarkersFont.OnChange = [this](fw::TFont*) { DoChange(); };
}

TcPlotChannelCustom::~TcPlotChannelCustom()
{
    // Detaches the lambda that holds this, so no font change reaches the channel once its
    // destruction has begun.
    FMarkersFont.OnChange = nullptr;
}

// These lists give the value names for the TraceLineStyle, MarkersPenStyle and MarkersBrushStyle
// entries of the property table.
QStringList LineStyleNames()
{
    return {"iplsSolid", "iplsDash", "iplsDot", "iplsDashDot", "iplsDashDotDot"};
}

QStringList PenStyleNames()
{
    return {"psSolid",      "psDash",  "psDot",         "psDashDot",
            "psDashDotDot", "psClear", "psInsideFrame", "psAlternate"};
}

QStringList BrushStyleNames()
{
    return {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
            "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
}

const TPropertyTable& TcPlotChannelCustom::PropertyTable() const
{
    return ClassTable();
}

const TPropertyTable& TcPlotChannelCustom::ClassTable()
{
    using C = TcPlotChannelCustom;
    // Built once, on first use, by the lambda; C++ guarantees thread-safe initialisation of the
    // function-local static. The parent TcPlotObject table is chained first. The defaults listed
    // here match what the constructor sets: red colours, a trace width of 1 and a marker size of
    // 3.
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotObject::ClassTable());
        t.String("TitleText", &C::TitleText, &C::SetTitleText, QString());
        t.Boolean("VisibleInLegend", &C::VisibleInLegend, &C::SetVisibleInLegend, true);
        t.Boolean("ClipToAxes", &C::ClipToAxes, &C::SetClipToAxes, false);
        t.Boolean("ShowDataPointHints", &C::ShowDataPointHints, &C::SetShowDataPointHints, false);
        t.Boolean("UserCanMoveDataPoints", &C::UserCanMoveDataPoints, &C::SetUserCanMoveDataPoints, false);
        t.Enum("UserCanMoveDataPointsStyle", "TcPlotChannelDataPointMoveStyle",
               &C::UserCanMoveDataPointsStyle, &C::SetUserCanMoveDataPointsStyle, ipcdpmsXandY,
               {"ipcdpmsXandY", "ipcdpmsXOnly", "ipcdpmsYOnly"});
        t.Ordinal("RingBufferSize", "Integer", &C::RingBufferSize, &C::SetRingBufferSize, 0);
        t.Boolean("TraceVisible", &C::TraceVisible, &C::SetTraceVisible, true);
        t.Ordinal("Color", "TColor", &C::Color, &C::SetColor, fw::clRed);
        t.Enum("TraceLineStyle", "TcPlotLineStyle", &C::TraceLineStyle, &C::SetTraceLineStyle, iplsSolid,
               LineStyleNames());
        t.Ordinal("TraceLineWidth", "Integer", &C::TraceLineWidth, &C::SetTraceLineWidth, 1).Range(0, 100);
        t.Boolean("MarkersAllowIndividual", &C::MarkersAllowIndividual, &C::SetMarkersAllowIndividual, false);
        t.Boolean("MarkersPenUseChannelColor", &C::MarkersPenUseChannelColor,
                  &C::SetMarkersPenUseChannelColor, true);
        t.Boolean("MarkersBrushUseChannelColor", &C::MarkersBrushUseChannelColor,
                  &C::SetMarkersBrushUseChannelColor, true);
        t.Ordinal("MarkersTurnOffLimit", "Integer", &C::MarkersTurnOffLimit, &C::SetMarkersTurnOffLimit, 0);
        t.Boolean("MarkersVisible", &C::MarkersVisible, &C::SetMarkersVisible, false);
        t.Ordinal("MarkersSize", "Integer", &C::MarkersSize, &C::SetMarkersSize, 3).Range(0, 1000);
        t.Enum("MarkersStyle", "TcPlotMarkerStyle", &C::MarkersStyle, &C::SetMarkersStyle, ipmsCircle,
               {"ipmsCircle", "ipmsSquare", "ipmsDiamond", "ipmsCross", "ipmsPlus", "ipmsTriangleUp",
                "ipmsTriangleDown", "ipmsTriangleLeft", "ipmsTriangleRight", "ipmsVerticalLine",
                "ipmsHorizontalLine", "ipmsCharacter"});
        t.Ordinal("MarkersPenColor", "TColor", &C::MarkersPenColor, &C::SetMarkersPenColor, fw::clRed);
        t.Enum("MarkersPenStyle", "TPenStyle", &C::MarkersPenStyle, &C::SetMarkersPenStyle,
               TcPenStyleValue(0), PenStyleNames());
        t.Ordinal("MarkersPenWidth", "Integer", &C::MarkersPenWidth, &C::SetMarkersPenWidth, 0).Range(0, 100);
        t.Ordinal("MarkersBrushColor", "TColor", &C::MarkersBrushColor, &C::SetMarkersBrushColor, fw::clRed);
        t.Enum("MarkersBrushStyle", "TBrushStyle", &C::MarkersBrushStyle, &C::SetMarkersBrushStyle,
               TcBrushStyleValue(0), BrushStyleNames());
        t.Object("MarkersFont", "TFont", &C::MarkersFont);
        t.String("XAxisName", &C::XAxisName, &C::SetXAxisName, QString());
        t.String("YAxisName", &C::YAxisName, &C::SetYAxisName, QString());
        t.Boolean("XAxisTrackingEnabled", &C::XAxisTrackingEnabled, &C::SetXAxisTrackingEnabled, true);
        t.Boolean("YAxisTrackingEnabled", &C::YAxisTrackingEnabled, &C::SetYAxisTrackingEnabled, true);
        t.String("LogFileName", &C::LogFileName, &C::SetLogFileName, QString());
        t.Ordinal("LogBufferSize", "Integer", &C::LogBufferSize, &C::SetLogBufferSize, 0);
        // There is no setter, so the property is read-only through the table; logging changes only
        // through LogActivate and LogDeactivate.
        t.Boolean("LoggingActive", &C::LoggingActive, nullptr, false);
        t.Enum("DataStyle", "TcPlotDataStyle", &C::DataStyle, &C::SetDataStyle, ipdsStandard,
               {"ipdsStandard", "ipdsCompact", "ipdsCompactInterval", "ipdsFullFeature"});
        return t;
    }();
    return table;
}

void TcPlotChannelCustom::SetRingBufferSize(int v)
{
    // There is no equality check, so every call raises DoChange, even when the size is unchanged.
    FDataList->SetRingBufferSize(v);
    DoChange();
}

void TcPlotChannelCustom::SetXAxisName(const QString& v)
{
    if (v == FXAxisName)
        return;
    FXAxisName = v;
    // Dropping the cached axis makes the next GetXAxis look up the new name through FindXAxis.
    FXAxis = nullptr;
    DoChange();
}

void TcPlotChannelCustom::SetYAxisName(const QString& v)
{
    if (v == FYAxisName)
        return;
    FYAxisName = v;
    FYAxis = nullptr;
    DoChange();
}

void TcPlotChannelCustom::SetDataStyle(TcPlotDataStyle Value)
{
    if (Value == FDataStyle)
        return;
    // The new list is built before any state changes, so an invalid style throws and leaves the
    // channel untouched.
    auto list = TcPlotDataCustomList::Create(Value);
    if (!list)
        throw EChartError(QStringLiteral("Invalid Data Style"));
    FDataStyle = Value;
    // The stored style and the ring size are read before SetDataList, because that call releases
    // the old list together with its points. The marker character is not carried over to the new
    // list.
    TcPlotPointStyle stored = FDataList->Stored();
    stored.MarkerCharacter = QChar();
    const int ring = FDataList->RingBufferSize();
    SetDataList(std::move(list));
    FDataList->Stored() = stored;
    FDataList->SetRingBufferSize(ring);
    DoChange();
}

void TcPlotChannelCustom::SetDataList(std::unique_ptr<TcPlotDataCustomList> list)
{
    FDataList = std::move(list);
    // This is recomputed on every list swap, so FStandardList is either null or the current list,
    // never a freed one.
    FStandardList = dynamic_cast<TcPlotDataNullList*>(FDataList.get());
}

TcPlotAxis* TcPlotChannelCustom::FindXAxis()
{
    // Without an owner the cache is returned as it is; GetXAxis calls this only when the cache is
    // null, so the result is null. A name that matches no axis leaves the cache null, so every
    // later GetXAxis repeats the lookup.
    if (FOwner)
        FXAxis = FOwner->GetXAxisByName(FXAxisName);
    return FXAxis;
}

TcPlotAxis* TcPlotChannelCustom::FindYAxis()
{
    if (FOwner)
        FYAxis = FOwner->GetYAxisByName(FYAxisName);
    return FYAxis;
}

void TcPlotChannelCustom::SetCount(int Value)
{
    // This sets the list's capacity only; it does not add or remove points.
    FDataList->SetCapacity(Value);
    DoChange();
}

int TcPlotChannelCustom::AddPoint(double X, double Y, bool Null, bool Empty)
{
    const int index =
        FStandardList ? FStandardList->Add(X, Y, Null, Empty) : FDataList->Add(X, Y, Null, Empty);
    // The running extremes and totals include null and empty points, whereas GetXMin and its
    // siblings skip them. For example, adding (5, 0) as a null point still makes RunningXMax at
    // least 5.
    if (X > FRunningXMax)
        FRunningXMax = X;
    if (X < FRunningXMin)
        FRunningXMin = X;
    if (Y > FRunningYMax)
        FRunningYMax = Y;
    if (Y < FRunningYMin)
        FRunningYMin = Y;
    ++FRunningXCount;
    ++FRunningYCount;
    FRunningXTotal.Add(X);
    FRunningYTotal.Add(Y);
    if (FXAxisTrackingEnabled || FYAxisTrackingEnabled) {
        // This is the index of the point just added, as XLast reads it.
        const int newest = Count() - 1;
        if (MarkersVisible()) {
            // A null point is skipped because MarkerExtent throws on null. With markers shown, the
            // axis is offered both ends of the marker's span instead of the bare value.
            if (FXAxisTrackingEnabled && GetXAxis() && !GetPointNull(newest)) {
                FXAxis->NewTrackingData(GetMarkerXMax(newest));
                FXAxis->NewTrackingData(GetMarkerXMin(newest));
            }
            if (FYAxisTrackingEnabled && GetYAxis() && !GetPointNull(newest)) {
                FYAxis->NewTrackingData(GetMarkerYMax(newest));
                FYAxis->NewTrackingData(GetMarkerYMin(newest));
            }
        } else {
            // Without markers, X is offered even for null or empty points; Y is offered only for
            // valid ones.
            if (FXAxisTrackingEnabled && GetXAxis())
                FXAxis->NewTrackingData(X);
            if (FYAxisTrackingEnabled && GetYAxis() && !Null && !Empty)
                FYAxis->NewTrackingData(Y);
        }
    }
    // The counter is advanced only while logging. A buffer size below 2 writes on every point;
    // with a size of 100, the write happens once the counter reaches 100.
    if (FLoggingActive && (++FLogBufferCount >= FLogBufferSize || FLogBufferSize < 2))
        LogWriteBuffer();
    DoChange();
    return index;
}

void TcPlotChannelCustom::ReservePoints(qsizetype More)
{
    TcPlotDataCustomList& d = *FDataList;
    // A ring buffer keeps its fixed size, so nothing is reserved for it.
    if (d.RingBufferEnabled() || More <= 0)
        return;
    // The request is capped at MaxDataPoints, and capacity only ever grows. Example: Count 10,
    // More 50, MaxDataPoints 40 gives want = 40, so a capacity of 32 is raised to 40 and a
    // capacity of 48 is left alone.
    const qsizetype want = std::min<qsizetype>(d.Count() + More, d.MaxDataPoints());
    if (want > d.Capacity())
        d.SetCapacity(int(want));
}

void TcPlotChannelCustom::AddXYArrays(const QVariantList& XData, const QVariantList& YData, int XLow,
                                      int YLow)
{
    if (XLow != YLow)
        throw EChartError(QStringLiteral("X-Data and Y-Data low bound dimension must match"));
    if (XData.size() != YData.size())
        throw EChartError(QStringLiteral("X-Data and Y-Data hogh bound dimension must match"));
    // One reservation covers the whole batch, but AddPoint still runs its tracking, logging and
    // DoChange for every pair.
    ReservePoints(XData.size());
    for (int i = 0; i < XData.size(); ++i)
        AddPoint(XData[i].toDouble(), YData[i].toDouble(), false, false);
}

void TcPlotChannelCustom::AddXYArray(const QList<QVariantList>& Data)
{
    if (Data.size() != 2)
        throw EChartError(QStringLiteral("Array First Dimension Must Be 2 Elements"));
    // Rows of unequal length are cut to the shorter one; rows of 5 and 3 values add 3 points.
    const int n = int(std::min(Data[0].size(), Data[1].size()));
    ReservePoints(n);
    for (int j = 0; j < n; ++j)
        AddPoint(Data[0][j].toDouble(), Data[1][j].toDouble(), false, false);
}

void TcPlotChannelCustom::ResetRunning()
{
    // These sentinels are beaten by any real value, so the first AddPoint sets both the min and
    // the max.
    FRunningXMax = FRunningYMax = -1e300;
    FRunningXMin = FRunningYMin = 1e300;
    FRunningXCount = FRunningYCount = 0;
    FRunningXTotal.Clear();
    FRunningYTotal.Clear();
}

void TcPlotChannelCustom::Clear()
{
    // Logging ends before the data goes, so pending points are written while they still exist.
    if (FLoggingActive)
        LogDeactivate();
    ResetRunning();
    // -1 for both indices makes ForEachDrawnPoint visit nothing until CalcStartIndex and
    // CalcStopIndex run.
    FStartIndex = FStopIndex = -1;
    FDataList->Clear();
    DoChange();
}

void TcPlotChannelCustom::DeletePoints(int Size)
{
    // Deleting as many points as there are goes through Clear, which also resets the running
    // statistics and ends logging. A partial delete keeps the running values as they were.
    if (Size == Count()) {
        Clear();
        return;
    }
    FDataList->DeletePoints(Size);
    DoChange();
}

void TcPlotChannelCustom::SetPointX(int Index, double Value)
{
    // The running statistics are not updated by point edits; ReCalcRunningMinMaxMean brings them
    // back in line.
    FDataList->SetX(Index, Value);
    DoChange();
}
void TcPlotChannelCustom::SetPointY(int Index, double Value)
{
    FDataList->SetY(Index, Value);
    DoChange();
}
void TcPlotChannelCustom::SetPointNull(int Index, bool Value)
{
    FDataList->SetNull(Index, Value);
    DoChange();
}
void TcPlotChannelCustom::SetPointEmpty(int Index, bool Value)
{
    FDataList->SetEmpty(Index, Value);
    DoChange();
}

double TcPlotChannelCustom::GetXMin()
{
    // With no valid point the sentinel 1e300 is returned and stored as the running minimum.
    double v = 1e300;
    for (int i = 0; i < Count(); ++i)
        if (IsPointValid(i))
            v = std::min(v, GetPointX(i));
    return FRunningXMin = v;
}
double TcPlotChannelCustom::GetXMax()
{
    double v = -1e300;
    for (int i = 0; i < Count(); ++i)
        if (IsPointValid(i))
            v = std::max(v, GetPointX(i));
    return FRunningXMax = v;
}
double TcPlotChannelCustom::GetYMin()
{
    double v = 1e300;
    for (int i = 0; i < Count(); ++i)
        if (IsPointValid(i))
            v = std::min(v, GetPointY(i));
    return FRunningYMin = v;
}
double TcPlotChannelCustom::GetYMax()
{
    double v = -1e300;
    for (int i = 0; i < Count(); ++i)
        if (IsPointValid(i))
            v = std::max(v, GetPointY(i));
    return FRunningYMax = v;
}
double TcPlotChannelCustom::GetXMean()
{
    // Only the X count and total are rebuilt; the Y running mean keeps its own count. For X values
    // 1, 2 and one null point, the count is 2 and the mean is 1.5.
    FRunningXCount = 0;
    FRunningXTotal.Clear();
    for (int i = 0; i < Count(); ++i)
        if (IsPointValid(i)) {
            ++FRunningXCount;
            FRunningXTotal.Add(GetPointX(i));
        }
    return RunningXMean();
}
double TcPlotChannelCustom::GetYMean()
{
    FRunningYCount = 0;
    FRunningYTotal.Clear();
    for (int i = 0; i < Count(); ++i)
        if (IsPointValid(i)) {
            ++FRunningYCount;
            FRunningYTotal.Add(GetPointY(i));
        }
    return RunningYMean();
}
void TcPlotChannelCustom::ReCalcRunningMinMaxMean()
{
    // Each call rescans all points, so this costs six passes over the data.
    GetXMin();
    GetXMax();
    GetYMin();
    GetYMax();
    GetXMean();
    GetYMean();
}

QString TcPlotChannelCustom::GetXValueText(double Value)
{
    // The text is formatted by the axis, so it follows that axis's display settings; a missing
    // axis gives translated placeholder text.
    return GetXAxis() ? FXAxis->GetCursorText(Value) : TranslateText(QStringLiteral("No X-Axis"));
}
QString TcPlotChannelCustom::GetYValueText(double Value)
{
    return GetYAxis() ? FYAxis->GetCursorText(Value) : TranslateText(QStringLiteral("No Y-Axis"));
}

double TcPlotChannelCustom::MarkerExtent(int Index, bool xAxis, double sign)
{
    // A null point throws even when markers are hidden, so callers such as AddPoint check
    // GetPointNull first.
    if (GetPointNull(Index))
        throw EChartError(QStringLiteral("Data Point Null"));
    const double v = xAxis ? GetPointX(Index) : GetPointY(Index);
    if (!MarkersVisible())
        return v;
    TcPlotAxis* axis = xAxis ? GetXAxis() : GetYAxis();
    if (!axis)
        throw EChartError(xAxis ? QStringLiteral("X-Axis not assigned")
                                : QStringLiteral("Y-Axis not assigned"));
    // MarkersSize pixels are converted to axis units by measuring from the axis's minimum pixel;
    // fabs keeps the offset positive on a reversed axis. If 500 pixels span 0..100 and the size is
    // 3, the offset is 0.6, so the value 10 gives 10.6 for the max and 9.4 for the min.
    return v + sign * std::fabs(axis->PixelsToPosition(axis->MinPixels() + MarkersSize()) - axis->Min());
}

double TcPlotChannelCustom::GetMarkerXMax(int Index)
{
    // A sign of 1 gives the upper end of the marker's span; the Min variants pass -1.
    return MarkerExtent(Index, true, 1);
}
double TcPlotChannelCustom::GetMarkerXMin(int Index)
{
    return MarkerExtent(Index, true, -1);
}
double TcPlotChannelCustom::GetMarkerYMax(int Index)
{
    return MarkerExtent(Index, false, 1);
}
double TcPlotChannelCustom::GetMarkerYMin(int Index)
{
    return MarkerExtent(Index, false, -1);
}

void TcPlotChannelCustom::NotificationRemove(TcPlotObject* AObject)
{
    // The axis name is kept, so a later GetXAxis may find another axis of the same name.
    if (AObject == FXAxis)
        FXAxis = nullptr;
    if (AObject == FYAxis)
        FYAxis = nullptr;
}

void TcPlotChannelCustom::NotificationRename(TcPlotObject* AObject)
{
    // A renamed cached axis keeps its link because the stored name follows it. A rename that
    // happens while the cache is null is not followed.
    if (AObject && AObject == FXAxis)
        FXAxisName = AObject->Name();
    if (AObject && AObject == FYAxis)
        FYAxisName = AObject->Name();
}

} // namespace chart
