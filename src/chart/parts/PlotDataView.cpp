/*
 * Implements the chart's plotting area. A shared property table publishes its settings, and the
 * setters call DoChange only when a value really changes. Draw paints grid lines through one named
 * axis or through every axis of a direction, then draws the frame. The pixel/percent conversions
 * map the drawing rectangle so that 0 is the left or bottom edge. MouseMode reads toolbar 0 and
 * the axes-control flags; press, move, up and key handlers share the FOwnMouseDown,
 * FMouseDownRight and FZoomBoxActive flags, which the press sets and the mouse up clears.
 */
#include "chart/parts/PlotDataView.h"

#include "chart/core/ChartMath.h"
#include "chart/objects/MasterManager.h"
#include "chart/parts/KindManagers.h"
#include "chart/parts/PlotToolBar.h"

#include <cmath>
#include <cstdlib>

namespace chart
{

using namespace fw;

namespace
{

// Case-insensitive match on the special grid axis name that makes DrawGrid draw through every axis
// of one direction instead of a single named axis, so "<all>" and "<All>" both match.
bool IsAllAxes(const QString& name)
{
    return name.toUpper() == QStringLiteral("<ALL>");
}

} // namespace

const TPropertyTable& TcPlotDataView::PropertyTable() const
{
    using D = TcPlotDataView;
    // Built on the first call, under the language's thread-safe static initialisation, and shared
    // by all instances. It chains to the layout object's class table for inherited properties.
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotLayoutObject::ClassTable());
        const QStringList styles = {"ipglsSolid", "ipglsDash", "ipglsDot"};
        const QStringList axesStyles = {"ipacsXAxis", "ipacsYAxis", "ipacsBoth", "ipacsNone"};
        t.String("Title", &D::Title, &D::SetTitle, QString());
        t.Boolean("BackgroundTransparent", &D::BackgroundTransparent, &D::SetBackgroundTransparent, true);
        t.Ordinal("BackgroundColor", "TColor", &D::BackgroundColor, &D::SetBackgroundColor, 0x808000);
        t.String("GridXAxisName", &D::GridXAxisName, &D::SetGridXAxisName, QString());
        t.String("GridYAxisName", &D::GridYAxisName, &D::SetGridYAxisName, QString());
        t.Boolean("GridShow", &D::GridShow, &D::SetGridShow, true);
        t.Ordinal("GridLineColor", "TColor", &D::GridLineColor, &D::SetGridLineColor, 0x008000);
        t.Boolean("GridLineShowLeft", &D::GridLineShowLeft, &D::SetGridLineShowLeft, true);
        t.Boolean("GridLineShowRight", &D::GridLineShowRight, &D::SetGridLineShowRight, true);
        t.Boolean("GridLineShowTop", &D::GridLineShowTop, &D::SetGridLineShowTop, true);
        t.Boolean("GridLineShowBottom", &D::GridLineShowBottom, &D::SetGridLineShowBottom, true);
        t.Boolean("GridLineShowXMajors", &D::GridLineShowXMajors, &D::SetGridLineShowXMajors, true);
        t.Boolean("GridLineShowXMinors", &D::GridLineShowXMinors, &D::SetGridLineShowXMinors, false);
        t.Boolean("GridLineShowYMajors", &D::GridLineShowYMajors, &D::SetGridLineShowYMajors, true);
        t.Boolean("GridLineShowYMinors", &D::GridLineShowYMinors, &D::SetGridLineShowYMinors, false);
        t.Enum("GridLineMajorStyle", "TcPlotGridLineStyle", &D::GridLineMajorStyle, &D::SetGridLineMajorStyle,
               ipglsSolid, styles);
        t.Enum("GridLineMinorStyle", "TcPlotGridLineStyle", &D::GridLineMinorStyle, &D::SetGridLineMinorStyle,
               ipglsSolid, styles);
        // Each per-line-kind property uses a template instantiation for one LineKind, so it reads
        // and writes only its own FLines slot.
        t.Boolean("GridLineXMajorCustom", &D::GridLineCustom<D::XMajor>, &D::SetGridLineCustom<D::XMajor>,
                  false);
        t.Boolean("GridLineXMinorCustom", &D::GridLineCustom<D::XMinor>, &D::SetGridLineCustom<D::XMinor>,
                  false);
        t.Boolean("GridLineYMajorCustom", &D::GridLineCustom<D::YMajor>, &D::SetGridLineCustom<D::YMajor>,
                  false);
        t.Boolean("GridLineYMinorCustom", &D::GridLineCustom<D::YMinor>, &D::SetGridLineCustom<D::YMinor>,
                  false);
        t.Ordinal("GridLineXMajorColor", "TColor", &D::GridLineColorOf<D::XMajor>,
                  &D::SetGridLineColorOf<D::XMajor>, 0x008000);
        t.Ordinal("GridLineXMinorColor", "TColor", &D::GridLineColorOf<D::XMinor>,
                  &D::SetGridLineColorOf<D::XMinor>, 0x008000);
        t.Ordinal("GridLineYMajorColor", "TColor", &D::GridLineColorOf<D::YMajor>,
                  &D::SetGridLineColorOf<D::YMajor>, 0x008000);
        t.Ordinal("GridLineYMinorColor", "TColor", &D::GridLineColorOf<D::YMinor>,
                  &D::SetGridLineColorOf<D::YMinor>, 0x008000);
        // The table limits widths to 0..100. A stored width is used only when that kind's Custom
        // flag is set; otherwise DrawGrid passes 0.
        t.Ordinal("GridLineXMajorWidth", "Integer", &D::GridLineWidth<D::XMajor>,
                  &D::SetGridLineWidth<D::XMajor>, 0)
            .Range(0, 100);
        t.Ordinal("GridLineXMinorWidth", "Integer", &D::GridLineWidth<D::XMinor>,
                  &D::SetGridLineWidth<D::XMinor>, 0)
            .Range(0, 100);
        t.Ordinal("GridLineYMajorWidth", "Integer", &D::GridLineWidth<D::YMajor>,
                  &D::SetGridLineWidth<D::YMajor>, 0)
            .Range(0, 100);
        t.Ordinal("GridLineYMinorWidth", "Integer", &D::GridLineWidth<D::YMinor>,
                  &D::SetGridLineWidth<D::YMinor>, 0)
            .Range(0, 100);
        t.Enum("GridLineXMajorStyle", "TcPlotGridLineStyle", &D::GridLineStyle<D::XMajor>,
               &D::SetGridLineStyle<D::XMajor>, ipglsSolid, styles);
        t.Enum("GridLineXMinorStyle", "TcPlotGridLineStyle", &D::GridLineStyle<D::XMinor>,
               &D::SetGridLineStyle<D::XMinor>, ipglsSolid, styles);
        t.Enum("GridLineYMajorStyle", "TcPlotGridLineStyle", &D::GridLineStyle<D::YMajor>,
               &D::SetGridLineStyle<D::YMajor>, ipglsSolid, styles);
        t.Enum("GridLineYMinorStyle", "TcPlotGridLineStyle", &D::GridLineStyle<D::YMinor>,
               &D::SetGridLineStyle<D::YMinor>, ipglsSolid, styles);
        t.Boolean("AxesControlEnabled", &D::AxesControlEnabled, &D::SetAxesControlEnabled, false);
        t.Enum("AxesControlMouseStyle", "TcPlotAxesControlStyle", &D::AxesControlMouseStyle,
               &D::SetAxesControlMouseStyle, ipacsBoth, axesStyles);
        t.Enum("AxesControlWheelStyle", "TcPlotAxesControlStyle", &D::AxesControlWheelStyle,
               &D::SetAxesControlWheelStyle, ipacsXAxis, axesStyles);
        t.Boolean("AxesControlAllowInSelectMode", &D::AxesControlAllowInSelectMode,
                  &D::SetAxesControlAllowInSelectMode, false);
        return t;
    }();
    return table;
}

TcPlotDataView::TcPlotDataView(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotLayoutObject(AOwner, handlers)
{
}

void TcPlotDataView::SetGridXAxisName(const QString& v)
{
    // Setting the same name keeps the cached axis. A new name clears FXAxis, so GridAxis looks the
    // axis up again on its next call.
    if (v == FGridXAxisName)
        return;
    FGridXAxisName = v;
    FXAxis = nullptr;
    DoChange();
}

void TcPlotDataView::SetGridYAxisName(const QString& v)
{
    if (v == FGridYAxisName)
        return;
    FGridYAxisName = v;
    FYAxis = nullptr;
    DoChange();
}

void TcPlotDataView::SetGridLineMajorStyle(TcPlotGridLineStyle v)
{
    if (v != FMajorStyle) {
        FMajorStyle = v;
        DoChange();
    }
}

void TcPlotDataView::SetGridLineMinorStyle(TcPlotGridLineStyle v)
{
    if (v != FMinorStyle) {
        FMinorStyle = v;
        DoChange();
    }
}

void TcPlotDataView::SetGridLine(LineKind k, const LineSettings& v)
{
    LineSettings& l = FLines[k];
    // Compares all four fields so that a write of the same value skips DoChange. Every templated
    // setter reaches this method through SetLineField.
    if (l.Custom == v.Custom && l.Color == v.Color && l.Width == v.Width && l.Style == v.Style)
        return;
    l = v;
    DoChange();
}

double TcPlotDataView::PixelsXToPositionPercent(int X) const
{
    const int w = Width();
    // Zero width returns 0 instead of dividing by zero. Example: FLeft 100, width 400 and X 300
    // give (300-100)/400*100 = 50.
    return w == 0 ? 0 : double(X - FLeft) / w * 100;
}

double TcPlotDataView::PixelsYToPositionPercent(int Y) const
{
    const int h = Height();
    // Flipped so that the top edge is 100 and the bottom is 0. Example: FTop 50, height 200 and Y
    // 100 give (1 - 50/200)*100 = 75.
    return h == 0 ? 0 : (1 - double(Y - FTop) / h) * 100;
}

int TcPlotDataView::PositionPercentToPixelsX(double Percent) const
{
    // Inverse of PixelsXToPositionPercent, rounded by RoundHalfEven. Example: width 400, FLeft 100
    // and 50 percent give 400*50/100 + 100 = 300.
    return int(RoundHalfEven(Width() * Percent / 100 + FLeft));
}

int TcPlotDataView::PositionPercentToPixelsY(double Percent) const
{
    // Uses the same flip as PixelsYToPositionPercent. Example: height 200, FTop 50 and 75 percent
    // give 200*25/100 + 50 = 100.
    return int(RoundHalfEven(Height() * (100 - Percent) / 100 + FTop));
}

TcPlotDataViewMouseMode TcPlotDataView::MouseMode() const
{
    // A chart whose toolbars were removed has no mode source: the view then acts as without buttons.
    TcPlotToolBar* bar = nullptr;
    if (FOwner) {
        auto* m = FOwner->Master().ToolBarManager();
        if (m && m->Count() > 0)
            bar = m->GetItem(0);
    }
    // The order of the tests sets the priority: select, then zoom box, then axes control. With
    // AllowInSelectMode set, an active select button falls through, so the zoom box or axes
    // control can still apply.
    if (bar && bar->SelectActive() && !FAxesControlAllowInSelectMode)
        return ipdvmmSelect;
    if (bar && bar->ZoomBoxActive())
        return ipdvmmZoomBox;
    if (FAxesControlEnabled)
        return ipdvmmAxesControl;
    return ipdvmmNone;
}

TcPlotAxis* TcPlotDataView::GridAxis(bool x)
{
    // Binds a reference to the cache pointer so one lookup fills FXAxis or FYAxis. A null cache is
    // retried on every call, so a name that matches no axis is searched again on each draw.
    TcPlotAxis*& cache = x ? FXAxis : FYAxis;
    if (!cache && FOwner)
        cache = x ? FOwner->GetXAxisByName(FGridXAxisName) : FOwner->GetYAxisByName(FGridYAxisName);
    return cache;
}

void TcPlotDataView::DrawBackground(TCanvas& Canvas)
{
    // A transparent view paints nothing and leaves what is already on the canvas.
    if (FBackgroundTransparent)
        return;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = FBackgroundColor;
    Canvas.FillRect(DrawRect());
}

void TcPlotDataView::DrawGrid(TCanvas& Canvas, bool x, TColor)
{
    const LineSettings& major = FLines[x ? XMajor : YMajor];
    const LineSettings& minor = FLines[x ? XMinor : YMinor];
    // A kind with Custom set overrides the shared grid color and the major/minor style. Without
    // Custom, its width is 0 whatever Width holds.
    const TColor majorColor = major.Custom ? major.Color : FGridLineColor;
    const int majorWidth = major.Custom ? major.Width : 0;
    const TcPlotGridLineStyle majorStyle = major.Custom ? major.Style : FMajorStyle;
    const TColor minorColor = minor.Custom ? minor.Color : FGridLineColor;
    const int minorWidth = minor.Custom ? minor.Width : 0;
    const TcPlotGridLineStyle minorStyle = minor.Custom ? minor.Style : FMinorStyle;
    const bool showMajors = x ? FShowXMajors : FShowYMajors;
    const bool showMinors = x ? FShowXMinors : FShowYMinors;
    auto draw = [&](TcPlotAxis* a) {
        a->DrawGridLines(Canvas, DrawRect(), minorWidth, majorWidth, minorColor, majorColor, minorStyle,
                         majorStyle, showMinors, showMajors);
    };
    // With the special name, every axis of that direction draws its lines, and nothing is drawn
    // without an owner. Otherwise only the named axis draws, and nothing is drawn if the name
    // finds no axis.
    if (IsAllAxes(x ? FGridXAxisName : FGridYAxisName)) {
        if (!FOwner)
            return;
        // The two managers are cast to their common base type so one conditional expression can
        // pick either of them.
        auto* m = x ? static_cast<TcPlotObjectManagerCustom*>(FOwner->Master().XAxisManager())
                    : static_cast<TcPlotObjectManagerCustom*>(FOwner->Master().YAxisManager());
        for (int i = 0; m && i < m->Count(); ++i)
            draw(static_cast<TcPlotAxis*>(m->Item(i)));
    } else if (TcPlotAxis* a = GridAxis(x)) {
        draw(a);
    }
}

void TcPlotDataView::DrawFrame(TCanvas& Canvas, TColor Color)
{
    Canvas.Pen.Color = Color;
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 0;
    // FShowSide indices 0..3 are left, right, top and bottom, the same order the GridLineShow
    // properties use.
    if (FShowSide[0]) {
        Canvas.MoveTo(FLeft, FTop);
        Canvas.LineTo(FLeft, FBottom);
    }
    if (FShowSide[1]) {
        Canvas.MoveTo(FRight, FTop);
        Canvas.LineTo(FRight, FBottom);
    }
    if (FShowSide[2]) {
        Canvas.MoveTo(FLeft, FTop);
        Canvas.LineTo(FRight, FTop);
    }
    if (FShowSide[3]) {
        Canvas.MoveTo(FLeft, FBottom);
        Canvas.LineTo(FRight + 1, FBottom);
    }
}

void TcPlotDataView::Draw(TCanvas& Canvas, TColor BackGroundColor)
{
    // The frame is drawn after both grids so it lies on top. It uses the shared grid color and
    // appears only while the grid is shown.
    if (FGridShow) {
        // The gaps of dashed lines show the chart's background.
        Canvas.Brush.Color = BackGroundColor;
        DrawGrid(Canvas, true, BackGroundColor);
        DrawGrid(Canvas, false, BackGroundColor);
        DrawFrame(Canvas, FGridLineColor);
    }
    // A user-selected view repaints its frame in the background color, hiding it. The focus
    // rectangle gets +1 on right and bottom so it covers the FRight and FBottom edges that
    // DrawFrame draws on.
    if (UserSelected()) {
        DrawFrame(Canvas, BackGroundColor);
        Canvas.Font.SetColor(clWhite);
        DrawFocusRectangle(Canvas, {FLeft, FTop, FRight + 1, FBottom + 1});
    }
}

void TcPlotDataView::DrawZoomBox(TCanvas& Canvas)
{
    // Drawn only while a zoom box is in progress, from the press point to the latest move point.
    if (!FZoomBoxActive)
        return;
    DrawFocusRectangle(Canvas, RectFromCorners(FMouseDownX, FMouseDownY, FMouseMoveX, FMouseMoveY));
}

void TcPlotDataView::NotificationRemove(TcPlotObject* AObject)
{
    // Clears each cached pointer that refers to the removed object. A cleared axis cache is
    // refilled by name in GridAxis if another axis carries that name.
    if (AObject == FXAxis)
        FXAxis = nullptr;
    if (AObject == FYAxis)
        FYAxis = nullptr;
    if (AObject == FMouseOverObject)
        FMouseOverObject = nullptr;
}

void TcPlotDataView::NotificationRename(TcPlotObject* AObject)
{
    // Follows a renamed cached axis by writing the field directly. Going through the setter would
    // clear the cache and call DoChange.
    if (AObject && AObject == FXAxis)
        FGridXAxisName = AObject->Name();
    if (AObject && AObject == FYAxis)
        FGridYAxisName = AObject->Name();
}

void TcPlotDataView::NotificationSetFocus(TcPlotObject* AObject)
{
    // When another object becomes user-selected, this view drops its own selection.
    if (AObject != this && AObject->UserSelected())
        SetUserSelected(false);
}

int TcPlotDataView::GetMouseCursor(TPoint P)
{
    int cursor = TcPlotObject::GetMouseCursor(P);
    // The cursor is replaced only while the mouse is over this view itself. Modes other than zoom
    // box and axes control set it to 0, and the result still passes through CustomizeMouseCursor.
    if (FMouseOverObject == this) {
        switch (MouseMode()) {
        case ipdvmmZoomBox:
            cursor = -12;
            break;
        case ipdvmmAxesControl:
            cursor = -21;
            break;
        default:
            cursor = 0;
            break;
        }
    }
    return CustomizeMouseCursor(cursor);
}

void TcPlotDataView::ChooseAxes(TcPlotAxesControlStyle Style, TShiftState Shift, bool& x, bool& y) const
{
    // Shift swaps the single-axis styles, so ipacsXAxis with Shift moves the Y axes. ipacsBoth
    // sets both whatever Shift is, and ipacsNone leaves both false.
    const bool shift = Shift & ssShift;
    x = y = false;
    switch (Style) {
    case ipacsXAxis:
        (shift ? y : x) = true;
        break;
    case ipacsYAxis:
        (shift ? x : y) = true;
        break;
    case ipacsBoth:
        x = y = true;
        break;
    case ipacsNone:
        break;
    }
}

void TcPlotDataView::ForEachAxis(bool x, bool y, const std::function<void(TcPlotAxis*)>& f)
{
    if (!FOwner)
        return;
    auto& master = FOwner->Master();
    // The managers are re-read in each loop test, so a null manager skips that direction. X axes
    // are visited before Y axes.
    for (int i = 0; x && master.XAxisManager() && i < master.XAxisManager()->Count(); ++i)
        f(master.XAxisManager()->GetItem(i));
    for (int i = 0; y && master.YAxisManager() && i < master.YAxisManager()->Count(); ++i)
        f(master.YAxisManager()->GetItem(i));
}

void TcPlotDataView::DoMouseLeft(const TcPlotMouseData& M)
{
    // Each left press resets the direction lock and marks the press as this view's own, so that
    // move and up handle it.
    FDirectionLock = false;
    FOwnMouseDown = true;
    switch (MouseMode()) {
    case ipdvmmZoomBox:
        if (FOwner)
            FOwner->SetAllTracking(false);
        // Both corners start at the press point, so a release without movement gives an empty box
        // and no zoom.
        FMouseDownX = FMouseMoveX = M.X;
        FMouseDownY = FMouseMoveY = M.Y;
        FZoomBoxActive = true;
        DoInvalidateNow();
        break;
    case ipdvmmAxesControl:
        FMouseDownX = M.X;
        FMouseDownY = M.Y;
        // Every X and Y axis receives the press whatever the style; the style filter is applied
        // only on move.
        ForEachAxis(true, true, [&](TcPlotAxis* a) { a->DoMouseLeft(M); });
        break;
    default:
        break;
    }
}

void TcPlotDataView::DoMouseRight(const TcPlotMouseData& M)
{
    // A right press is recorded only in axes-control mode. DoMouseMove can then turn a right drag
    // into a zoom box.
    if (MouseMode() != ipdvmmAxesControl)
        return;
    FMouseDownRight = true;
    FMouseDownX = FMouseMoveX = M.X;
    FMouseDownY = FMouseMoveY = M.Y;
}

void TcPlotDataView::DoMouseMove(const TcPlotMouseData& M)
{
    if (!FOwnMouseDown && !FMouseDownRight)
        return;
    if (FZoomBoxActive) {
        // While the box is open its end corner follows the mouse, except for events that belong to
        // a double click.
        if (!M.DblClickActive) {
            FMouseMoveX = M.X;
            FMouseMoveY = M.Y;
        }
        DoInvalidateNow();
        return;
    }
    if (MouseMode() != ipdvmmAxesControl)
        return;
    if (FOwnMouseDown) {
        bool x = false, y = false;
        ChooseAxes(FAxesControlMouseStyle, ShiftState(), x, y);
        // With style Both and Shift held, the first move more than 3 pixels from the press fixes
        // one axis for the drag. If both offsets pass 3, the Y test runs last and wins. Example:
        // press at (10,10), move to (15,12): X is 5 off, so only X axes move.
        if (FAxesControlMouseStyle == ipacsBoth && (ShiftState() & ssShift)) {
            if (!FDirectionLock) {
                if (std::abs(M.X - FMouseDownX) > 3) {
                    FDirectionLock = true;
                    FDirectionLockXAxis = true;
                }
                if (std::abs(M.Y - FMouseDownY) > 3) {
                    FDirectionLock = true;
                    FDirectionLockXAxis = false;
                }
            }
            if (FDirectionLock) {
                x = FDirectionLockXAxis;
                y = !FDirectionLockXAxis;
            }
        } else if (FDirectionLock) {
            x = FDirectionLockXAxis;
            y = !FDirectionLockXAxis;
        }
        ForEachAxis(x, y, [&](TcPlotAxis* a) { a->DoMouseMove(M); });
        return;
    }
    // Right drag: moving more than 5 pixels in either direction opens a zoom box and cancels any
    // popup and all tracking.
    if (std::abs(M.X - FMouseDownX) > 5 || std::abs(M.Y - FMouseDownY) > 5) {
        FMouseMoveX = M.X;
        FMouseMoveY = M.Y;
        FZoomBoxActive = true;
        CancelPopup();
        if (FOwner)
            FOwner->SetAllTracking(false);
        DoInvalidateNow();
    }
}

void TcPlotDataView::ZoomToBox()
{
    bool cancel = false;
    // BeforeZoomBox handlers receive the corners as doubles and can set cancel to skip the zoom.
    // Otherwise every X and Y axis zooms to the same pixel rectangle.
    FireEvent(TcPlotEventKind::BeforeZoomBox,
              {double(FMouseDownX), double(FMouseDownY), double(FMouseMoveX), double(FMouseMoveY)}, &cancel);
    if (cancel)
        return;
    const TRect box{FMouseDownX, FMouseDownY, FMouseMoveX, FMouseMoveY};
    ForEachAxis(true, true, [&](TcPlotAxis* a) { a->ZoomToRect(box); });
}

void TcPlotDataView::DoMouseUp(const TcPlotMouseData& M)
{
    if (!FOwnMouseDown && !FMouseDownRight)
        return;
    if (FZoomBoxActive && !M.DblClickActive) {
        // Zooms only when the box was dragged down and to the right. Any other direction, or a
        // zero width or height, ends without a zoom.
        if (FMouseDownX < FMouseMoveX && FMouseDownY < FMouseMoveY)
            ZoomToBox();
    } else if (MouseMode() == ipdvmmAxesControl) {
        ForEachAxis(true, true, [&](TcPlotAxis* a) { a->DoMouseUp(M); });
    }
    // Click or DblClick fires only for a release inside the drawing rectangle, after any zoom or
    // axis update. All drag state is then cleared whatever the mode.
    if (DrawRect().Contains({M.X, M.Y}))
        FireEvent(M.DblClickActive ? TcPlotEventKind::DblClick : TcPlotEventKind::Click);
    FOwnMouseDown = false;
    FMouseDownRight = false;
    FZoomBoxActive = false;
    DoInvalidateNow();
}

bool TcPlotDataView::DoMouseWheel(int WheelDelta, TShiftState Shift, int X, int Y)
{
    // Returns true only when the wheel was passed to axes. It returns false outside axes-control
    // mode or when the wheel style is None.
    if (MouseMode() != ipdvmmAxesControl || FAxesControlWheelStyle == ipacsNone)
        return false;
    bool x = false, y = false;
    ChooseAxes(FAxesControlWheelStyle, Shift, x, y);
    ForEachAxis(x, y, [&](TcPlotAxis* a) { a->DoMouseWheel(WheelDelta, Shift, X, Y); });
    return true;
}

void TcPlotDataView::iKeyDown(Word& Key, TShiftState Shift, TcPopupMenu* Menu)
{
    TcPlotObject::iKeyDown(Key, Shift, Menu);
    // Base handling runs first. Key 27 during a zoom box then drops the box without calling
    // ZoomToBox, and the cleared flags make the next mouse up return early.
    if (Key == 27 && FZoomBoxActive) {
        FZoomBoxActive = false;
        FOwnMouseDown = false;
        FMouseDownRight = false;
        DoInvalidateNow();
    }
}

void TcPlotDataView::FillPopupMenu(TcPopupMenu& Menu)
{
    // The base menu entries come first, then the edit item.
    TcPlotObject::FillPopupMenu(Menu);
    AddEditMenuItem(Menu);
}

} // namespace chart
