/*
 * Schedules and performs repaints of the chart controls, forwards framework input to their hooks,
 * and for TcVCLComponent adds the data lock, bounds handling, binding streaming, incoming and
 * outgoing bound values and a private timer. A property change reaches NotifyPropertyChange, then
 * InvalidateChange, which either defers (update lock), paces (AutoFrameRate) or calls RepaintNow,
 * whose update() leads to Paint, PaintToImage under Lock, and PaintBuffered into iPaint. Deferred
 * requests stay flagged in FNeedsRepaint until EndUpdate or the shared TcUpdateObject timer
 * completes them. Process-wide state is the installed pace clock, the update object's control list
 * and the binding maker.
 */
#include "chart/component/Component.h"

#include "chart/component/ChartDraw.h"
#include "chart/core/PropertyStream.h"

#include <QFocusEvent>
#include <QPainter>
#include <algorithm>
#include <chrono>

namespace chart
{

using namespace fw;

// Clock and error log.

double TcPaceClock::NowMs() const
{
    using namespace std::chrono;
    // steady_clock's epoch is arbitrary, so only differences between readings mean anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

namespace
{
// Not owned: whoever installs a clock must keep it alive until it is replaced or reset to nullptr,
// which restores the steady clock.
const TcPaceClock* gClock = nullptr;
} // namespace

const TcPaceClock& PaceClock()
{
    static const TcPaceClock steady;
    return gClock ? *gClock : steady;
}
void SetPaceClock(const TcPaceClock* clock)
{
    gClock = clock;
}

// The shared repaint timer.

TcUpdateObject& TcUpdateObject::Instance()
{
    // Every component's destructor unregisters here, so the object is never destroyed and static
    // teardown cannot remove it before a widget that still calls in.
    static TcUpdateObject* instance = new TcUpdateObject; // lives with the process, after every widget
    return *instance;
}

TcUpdateObject::TcUpdateObject()
{
    FTimer.SetInterval(1000);
    FTimer.OnTimer = [this](TTimer*) { DoTimer(); };
}

void TcUpdateObject::AddUpdateControl(TcComponent* Control)
{
    FControlList.push_back(Control);
    // The timer starts only on the step from an empty list to one entry; the list does not reject
    // a control added twice.
    if (FControlList.size() == 1)
        FTimer.SetEnabled(true);
}

void TcUpdateObject::RemoveUpdateControl(TcComponent* Control)
{
    // Only the first matching entry is erased; a control that is not listed is ignored.
    auto it = std::find(FControlList.begin(), FControlList.end(), Control);
    if (it != FControlList.end())
        FControlList.erase(it);
    if (FControlList.empty())
        FTimer.SetEnabled(false);
}

bool TcUpdateObject::IsUpdateDue(const TcComponent* Control) const
{
    // A control is due when it is not inside BeginUpdate, still has a pending request, and its
    // frame interval has passed.
    return !Control->UpdateActive() && Control->NeedsRepaint() && Control->FrameIntervalPassed();
}

void TcUpdateObject::DoTimer()
{
    // Iterates over a copy because a repaint may add or remove controls; the membership check
    // skips any removed meanwhile.
    const std::vector<TcComponent*> copy = FControlList;
    for (TcComponent* c : copy)
        if (std::find(FControlList.begin(), FControlList.end(), c) != FControlList.end() && IsUpdateDue(c))
            c->RepaintNow();
}

// TcComponent.

TcComponent::TcComponent(QWidget* parent) : TControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Stamping the construction time makes the first paced repaint wait one frame interval.
    FLastUpdate = PaceClock().NowMs();
    FErrorFont.SetColor(clRed);
    FErrorFont.SetStyle(fsBold);
    FErrorFont.OnChange = [this](TFont*) { InvalidateChange(); };
    TcUpdateObject::Instance().AddUpdateControl(this);
}

TcComponent::~TcComponent()
{
    FErrorFont.OnChange = nullptr;
    TcUpdateObject::Instance().RemoveUpdateControl(this);
}

const TPropertyTable& TcComponent::PropertyTable() const
{
    return ClassTable();
}

const TPropertyTable& TcComponent::ClassTable()
{
    static const TPropertyTable table = [] {
        TPropertyTable t;
        t.Boolean("OptionSaveAllProperties", &TcComponent::OptionSaveAllProperties,
                  &TcComponent::SetOptionSaveAllProperties, false);
        t.Boolean("AutoFrameRate", &TcComponent::AutoFrameRate, &TcComponent::SetAutoFrameRate, false);
        t.Ordinal("UpdateFrameRate", "Integer", &TcComponent::UpdateFrameRate,
                  &TcComponent::SetUpdateFrameRate, 60);
        return t;
    }();
    return table;
}

void TcComponent::SetAutoFrameRate(bool Value)
{
    if (Value == FAutoFrameRate)
        return;
    FAutoFrameRate = Value;
    // Switching on forces a background redraw; switching off calls EndUpdate, which also ends any
    // BeginUpdate and flushes a pending repaint.
    if (Value)
        BackGroundChange();
    else
        EndUpdate();
}

void TcComponent::SetBorderStyle(TcBevelStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    BackGroundChange();
}

void TcComponent::SetCachedDrawing(bool Value)
{
    if (Value == FCachedDrawing)
        return;
    FCachedDrawing = Value;
    // Turning caching off drops the cache; GetBackGroundBitmap recreates it on demand.
    if (!Value)
        FBackGroundBitmap.reset();
    BackGroundChange();
}

QImage& TcComponent::GetBackGroundBitmap()
{
    if (!FBackGroundBitmap)
        FBackGroundBitmap =
            std::make_unique<QImage>(std::max(1, Width()), std::max(1, Height()), QImage::Format_RGB32);
    return *FBackGroundBitmap;
}

TPoint TcComponent::GetCenterPoint() const
{
    // Integer division: a width of 101 gives 50, plus the horizontal offset.
    return {Width() / 2 + FOffsetX, Height() / 2 + FOffsetY};
}

void TcComponent::EnabledChanged()
{
    BackGroundChange();
}

void TcComponent::NotifyPropertyChange(int Kind)
{
    // Kind 0 repaints only, kind 1 also redraws the background, and any other kind does nothing.
    if (Kind == 0)
        InvalidateChange();
    else if (Kind == 1)
        BackGroundChange();
}

bool TcComponent::FrameIntervalPassed() const
{
    const double now = PaceClock().NowMs();
    // A rate of zero or less means no limit; a clock reading earlier than the last repaint counts
    // as passed so pacing cannot stall.
    if (FUpdateFrameRate <= 0 || now < FLastUpdate)
        return true;
    // At 60 frames per second the interval is about 16.67 ms: after a repaint at 1000 ms, this is
    // true only once the clock reads more than 1016.67.
    return now > FLastUpdate + 1000.0 / FUpdateFrameRate;
}

void TcComponent::RepaintNow()
{
    FNeedsRepaint = false;
    FPaintDue = true;
    // update() only schedules a paint; the time stamp is taken when the request is made, not when
    // the paint happens.
    FLastUpdate = PaceClock().NowMs();
    update();
}

void TcComponent::RepaintPaced()
{
    // Too soon, the call returns without painting; a request survives only if FNeedsRepaint is
    // already set, which the shared timer completes within about a second.
    if (FAutoFrameRate && FUpdateFrameRate != 0 && !FrameIntervalPassed())
        return;
    RepaintNow();
}

void TcComponent::InvalidateChange()
{
    FPaintDue = true;
    // Inside BeginUpdate only the flag is set; EndUpdate flushes it.
    if (FUpdateActive) {
        FNeedsRepaint = true;
    } else if (FAutoFrameRate) {
        FNeedsRepaint = true;
        RepaintPaced();
    } else {
        RepaintNow();
    }
}

void TcComponent::BackGroundChange()
{
    FBackGroundChanged = true;
    InvalidateChange();
}

void TcComponent::EndUpdate()
{
    // Not counted: one EndUpdate ends every preceding BeginUpdate.
    FUpdateActive = false;
    if (FNeedsRepaint)
        RepaintPaced();
}

bool TcComponent::IsDesigning()
{
    bool designing = Designing();
    // The handler may overrule the framework's design-time state.
    if (OnGetDesigning)
        OnGetDesigning(this, designing);
    return designing;
}

void TcComponent::DrawBackGround(TCanvas& Canvas, TColor Color)
{
    FBackGroundChanged = false;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = Color;
    Canvas.FillRect(Rect(0, 0, Width(), Height()));
    DrawBorder(Canvas);
}

void TcComponent::DrawBorder(TCanvas& Canvas)
{
    // Raised and lowered borders pass 1 and 0 to DrawButtonFrame; ibsNone draws no border.
    if (FBorderStyle == ibsRaised)
        DrawButtonFrame(Canvas, Rect(0, 0, Width(), Height()), 1);
    else if (FBorderStyle == ibsLowered)
        DrawButtonFrame(Canvas, Rect(0, 0, Width(), Height()), 0);
}

void TcComponent::iSetFocus()
{
    FHasFocus = true;
    update();
}

void TcComponent::iKillFocus()
{
    FHasFocus = false;
    // Losing focus sends a left mouse-up at 0,0 so a subclass that tracks a press sees it end.
    Guard("kill focus", [&] { iMouseUp(mbLeft, 0, 0, 0); });
    update();
}

void TcComponent::Guard(const char* where, const std::function<void()>& hook)
{
    GuardChartCall(where, hook);
}

void TcComponent::PaintBuffered(QImage& image)
{
    QPainter painter(&image);
    TCanvas canvas(painter);
    canvas.Font.Assign(Font());
    canvas.Brush.Style = bsSolid;
    canvas.Pen.Style = psSolid;
    try {
        iPaint(canvas);
    } catch (...) {
        const QString message = ChartErrorMessage(std::current_exception());
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clBlack;
        TRect r = ClientRect();
        canvas.FillRect(r);
        canvas.Font.SetColor(clWhite);
        DrawTextInRect(canvas, message, r, DT_WORDBREAK | DT_NOPREFIX, true, clBlack);
    }
    if (OnPaint)
        Guard("OnPaint", [&] { OnPaint(this, canvas); });
}

QImage TcComponent::PaintToImage()
{
    QImage image(std::max(1, Width()), std::max(1, Height()), QImage::Format_RGB32);
    image.fill(ToQColor(FBackGroundColor));
    // Cleared before painting, so RefreshHitAreas sees no pending paint once this one has run.
    FPaintDue = false;
    Lock();
    try {
        PaintBuffered(image);
    } catch (...) {
        // The lock is released on both the failing and the normal path.
        Unlock();
        throw;
    }
    Unlock();
    return image;
}

void TcComponent::Paint(TCanvas& Canvas)
{
    try {
        const QImage image = PaintToImage();
        Canvas.Draw(0, 0, image);
    } catch (...) {
        // A failure is logged and nothing is drawn for this paint.
        LogChartError(QStringLiteral("paint"), ChartErrorMessage(std::current_exception()));
    }
}

void TcComponent::KeyDown(Word& Key, TShiftState Shift)
{
    Guard("key down", [&] {
        // Keys go to the framework first and then to the hook; mouse events below reach the hook
        // first.
        TControl::KeyDown(Key, Shift);
        iKeyDown(Key, Shift);
    });
}

void TcComponent::KeyUp(Word& Key, TShiftState Shift)
{
    Guard("key up", [&] {
        TControl::KeyUp(Key, Shift);
        iKeyUp(Key, Shift);
    });
}

void TcComponent::KeyPress(QChar& Key)
{
    Guard("key press", [&] {
        TControl::KeyPress(Key);
        iKeyPress(Key);
    });
}

void TcComponent::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Guard("mouse down", [&] {
        // Any pending paint runs first, so the hook tests the hit areas of the latest change.
        RefreshHitAreas();
        iMouseDown(Button, Shift, X, Y);
        TControl::MouseDown(Button, Shift, X, Y);
    });
}

void TcComponent::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Guard("mouse up", [&] {
        RefreshHitAreas();
        iMouseUp(Button, Shift, X, Y);
        TControl::MouseUp(Button, Shift, X, Y);
    });
}

void TcComponent::MouseMove(TShiftState Shift, int X, int Y)
{
    Guard("mouse move", [&] {
        RefreshHitAreas();
        iMouseMove(Shift, X, Y);
        TControl::MouseMove(Shift, X, Y);
    });
}

void TcComponent::RefreshHitAreas()
{
    // Nothing is done while no paint is pending or updates are held.
    if (!FPaintDue || FUpdateActive)
        return;
    if (isVisible())
        repaint();
    // When the control is hidden or the synchronous repaint did not run, an off-screen paint is
    // made only for the layout it produces, and the image is discarded.
    if (FPaintDue)
        PaintToImage();
}

void TcComponent::DblClick()
{
    Guard("double click", [&] {
        iDoubleClick();
        TControl::DblClick();
    });
}

bool TcComponent::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    Guard("mouse wheel", [&] {
        RefreshHitAreas();
        // handled stays false when the hook throws.
        handled = iMouseWheel(WheelDelta, Shift, MousePos);
    });
    return handled;
}

void TcComponent::focusInEvent(QFocusEvent* e)
{
    Guard("set focus", [&] { iSetFocus(); });
    TControl::focusInEvent(e);
}

void TcComponent::focusOutEvent(QFocusEvent* e)
{
    Guard("kill focus", [&] { iKillFocus(); });
    TControl::focusOutEvent(e);
}

// TcVCLComponent.

namespace
{
TcControlBindingMaker& BindingMaker()
{
    // Empty until SetControlBindingMaker installs one; ReadBinding then skips the streamed items.
    static TcControlBindingMaker maker;
    return maker;
}
} // namespace

void SetControlBindingMaker(TcControlBindingMaker Maker)
{
    BindingMaker() = std::move(Maker);
}

TcVCLComponent::TcVCLComponent(QWidget* parent) : TcComponent(parent)
{
    // Strong focus lets the control take both tab and click focus, which it needs to receive keys.
    setFocusPolicy(Qt::StrongFocus);
}

TcVCLComponent::~TcVCLComponent()
{
    // From here on, Lock and Unlock do nothing; the timer is stopped before the binding is
    // released.
    FDestroying = true;
    TimerStop();
    FBinding.reset();
}

void TcVCLComponent::AttachBinding(std::unique_ptr<TcControlBinding> Binding)
{
    FBinding = std::move(Binding);
}

void TcVCLComponent::DefineProperties(TcFiler& Filer)
{
    // Written only when a non-empty binding exists, which is also what keeps the writer's
    // dereference of FBinding valid.
    Filer.DefineProperty(
        QString::fromLatin1(ControlBindingData), [this](TcReader& r) { ReadBinding(r); },
        [this](TcWriter& w) { FBinding->WriteData(w); }, FBinding && !FBinding->Empty());
}

void TcVCLComponent::ReadBinding(TcReader& Reader)
{
    // Three cases: with no binding but a maker, a new binding is read and kept only if non-empty;
    // an existing binding reads in place; otherwise the collection is skipped so the stream stays
    // aligned.
    if (!FBinding && BindingMaker()) {
        std::unique_ptr<TcControlBinding> binding = BindingMaker()(*this);
        binding->ReadData(Reader);
        if (!binding->Empty())
            FBinding = std::move(binding);
    } else if (FBinding) {
        FBinding->ReadData(Reader);
    } else {
        Reader.SkipCollection();
    }
}

void TcVCLComponent::OPCNewData(int Index, const QString& PropertyName, const QVariant& Data,
                                bool QualityGood)
{
    // An empty path is ignored entirely, with no events.
    if (PropertyName.isEmpty())
        return;
    QVariant data = Data;
    if (OnBeforeNewOPCData)
        OnBeforeNewOPCData(this, Index, data);
    // While set, the first OPCOutputData call returns false and clears the flag, so a value being
    // applied is not sent back to its source.
    FOPCIncomingActive = true;
    try {
        QString error;
        // A bad-quality value is not applied, but OnNewOPCData still fires; a failed set by path
        // is logged, not thrown.
        if (QualityGood && !OPCNewDataSpecial(PropertyName, data) &&
            !SetPropertyByPath(*this, QString(), data.toString(), PropertyName, &error))
            LogChartError(QStringLiteral("OPC new data"), error);
    } catch (...) {
        FOPCIncomingActive = false;
        throw;
    }
    FOPCIncomingActive = false;
    if (OnNewOPCData)
        OnNewOPCData(this, Index);
}

bool TcVCLComponent::OPCOutputData(const QString& PropertyName, const QVariant& Value)
{
    if (FOPCIncomingActive) {
        FOPCIncomingActive = false;
        return false;
    }
    return FBinding && FBinding->OutputData(PropertyName, Value);
}

void TcVCLComponent::Lock()
{
    // The mutex is recursive, so one thread may nest Lock calls as long as each has a matching
    // Unlock.
    if (!FDestroying)
        FDataCriticalSection.lock();
}

void TcVCLComponent::Unlock()
{
    if (!FDestroying)
        FDataCriticalSection.unlock();
}

void TcVCLComponent::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Unchanged bounds return early, so no capture or background redraw follows.
    if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height())
        return;
    TcComponent::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Sizes of zero or less keep the previous images.
    if (FTransparentBitmap && AWidth > 0 && AHeight > 0)
        *FTransparentBitmap = QImage(AWidth, AHeight, QImage::Format_RGB32);
    RequestTransparentCapture();
    if (AWidth > 0 && AHeight > 0 && CachedDrawing())
        GetBackGroundBitmap() = QImage(AWidth, AHeight, QImage::Format_RGB32);
    BackGroundChange();
}

void TcVCLComponent::TimerStart(int FirstDelay, int Interval)
{
    if (FTimerID != 0)
        return;
    FTimerInterval = Interval;
    int delay = 0;
    // Example: TimerStart(500, 100) ticks first at 500 ms and then every 100 ms; with both values
    // 0 nothing starts.
    if (FirstDelay != 0) {
        delay = FirstDelay;
        FTimerFirstMessage = true;
    } else if (Interval != 0) {
        delay = Interval;
    } else {
        return;
    }
    FTimerService = &Timers();
    // The token lets TimerStop skip calling into a service that no longer exists.
    FTimerServiceAlive = FTimerService->Token();
    FTimerID = FTimerService->Start(delay, [this] { TimerTick(); });
}

void TcVCLComponent::TimerStop()
{
    if (FTimerID != 0 && FTimerService && !FTimerServiceAlive.expired())
        FTimerService->Stop(FTimerID);
    FTimerID = 0;
    FTimerFirstMessage = false;
}

void TcVCLComponent::TimerTick()
{
    if (FTimerFirstMessage) {
        FTimerFirstMessage = false;
        FTimerService->Stop(FTimerID);
        // After the first tick the timer restarts with Interval; an Interval of 0 leaves the ID at
        // 0, so the timer reports stopped after one tick.
        FTimerID = FTimerInterval != 0 ? FTimerService->Start(FTimerInterval, [this] { TimerTick(); }) : 0;
    }
    if (OnInternalTimer)
        Guard("timer", [&] { OnInternalTimer(this); });
}

} // namespace chart
