/*
 * Shows a borderless splash window and closes it again by timer, when the main form is shown, or
 * on request. TFxSmoothSplashScreen holds fill, texts, items and the progress-bar appearance. Show
 * builds a TSplashScreenWindow, sizes and places it, optionally fades it in, and paints it at
 * once; Hide fades it out, deletes it and reports OnClose. A window whose fill is partly
 * transparent is layered: all layers, the progress bar included, go into an ARGB buffer, which is
 * shown translucent under a compositor and cut to a 1-bit mask otherwise. Other windows paint the
 * layers directly and show the live child progress bar. TShowHook watches the main form's Show
 * event, and two injectable hooks replace compositor detection and the pauses used by fades.
 */
#include "controls/smooth/SplashScreen.h"

#include "controls/smooth/HTMLText.h"
#include "framework/Canvas.h"
#include "framework/ImageList.h"
#include "framework/gdiplus/GdiPlusObjects.h"
#include "platform/ModuleLoader.h"

#include <QBackingStore>
#include <QBitmap>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdlib>

namespace fx
{

namespace
{

// These are process-wide replacements for compositor detection and for the sleep used by fades;
// empty means the built-in behaviour. Every splash screen shares them.
std::function<bool()> FCompositorProbe;
std::function<void(int)> FPause;

// Blocks the calling thread, so no events are processed during a fade unless an injected pause
// processes them.
void Pause(int ms)
{
    if (FPause)
        FPause(ms);
    else if (ms > 0)
        QThread::msleep(unsigned(ms));
}

// Whether an X server's screen has a compositing manager (the owner of _NET_WM_CM_S0), asked through
// the X client library loaded at run time.
struct Cookie {
    // Matches the single-field cookie that xcb request functions return by value, so the function
    // pointers below can be called through these types.
    unsigned int sequence;
};

// The X client library's function `name`, loaded at run time (null without it).
void* XcbSymbol(const char* name)
{
    // The library is loaded once, on first use. If the handle is still null afterwards, every
    // lookup returns null and the X11 paths give up.
    static platform::ModuleHandle xcb = [] {
        platform::ModuleHandle h = nullptr;
        platform::LoadModule(h, "libxcb.so.1");
        return h;
    }();
    return xcb ? platform::GetModuleSymbol(xcb, name) : nullptr;
}

// The program's X connection (null on other platforms).
void* XConnection()
{
    // Non-null only when the application runs on the xcb platform.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits until the window manager has mapped the window, at most `ms` milliseconds.
bool X11WaitViewable(unsigned int window, int ms)
{
    using GetAttributes = Cookie (*)(void*, unsigned int);
    using GetAttributesReply = unsigned char* (*)(void*, Cookie, void**);
    auto get = reinterpret_cast<GetAttributes>(XcbSymbol("xcb_get_window_attributes"));
    auto reply = reinterpret_cast<GetAttributesReply>(XcbSymbol("xcb_get_window_attributes_reply"));
    void* c = XConnection();
    // A missing function or connection reports not viewable.
    if (!get || !reply || !c)
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // xcb replies are allocated with malloc and must be released with free; a null reply ends
        // the wait.
        unsigned char* r = reply(c, get(c, window), nullptr);
        const bool viewable = r && r[26] == 2; // map_state: IsViewable
        std::free(r);
        if (viewable)
            return true;
        // Gives up on a failed reply or after ms milliseconds; otherwise it polls every 2 ms.
        if (!r || clock.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
}

bool X11Compositor()
{
    void* c = XConnection();
    if (!c)
        return false;
    // Laid out like the xcb reply headers, so atom and owner are read where the replies carry
    // them.
    struct AtomReply {
        unsigned char response_type, pad0;
        unsigned short sequence;
        unsigned int length, atom;
    };
    struct OwnerReply {
        unsigned char response_type, pad0;
        unsigned short sequence;
        unsigned int length, owner;
    };
    using InternAtom = Cookie (*)(void*, unsigned char, unsigned short, const char*);
    using InternAtomReply = AtomReply* (*)(void*, Cookie, void**);
    using GetOwner = Cookie (*)(void*, unsigned int);
    using GetOwnerReply = OwnerReply* (*)(void*, Cookie, void**);
    auto intern = reinterpret_cast<InternAtom>(XcbSymbol("xcb_intern_atom"));
    auto internReply = reinterpret_cast<InternAtomReply>(XcbSymbol("xcb_intern_atom_reply"));
    auto owner = reinterpret_cast<GetOwner>(XcbSymbol("xcb_get_selection_owner"));
    auto ownerReply = reinterpret_cast<GetOwnerReply>(XcbSymbol("xcb_get_selection_owner_reply"));
    if (!intern || !internReply || !owner || !ownerReply)
        return false;
    const char name[] = "_NET_WM_CM_S0";
    // With only_if_exists at 0, the server creates the atom if it does not know it yet.
    AtomReply* atom = internReply(c, intern(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const unsigned int a = atom->atom;
    std::free(atom);
    OwnerReply* o = ownerReply(c, owner(c, a), nullptr);
    if (!o)
        return false;
    // Any owner of the selection means a compositing manager is running.
    const bool present = o->owner != 0;
    std::free(o);
    return present;
}

} // namespace

// The main form's show, seen through an event filter while the splash shows.
class TFxSmoothSplashScreen::TShowHook : public QObject
{
  public:
    explicit TShowHook(TFxSmoothSplashScreen& s) : FSplash(s) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Returns false so the main form still handles its own Show event; closing the splash is a
        // side effect.
        if (e->type() == QEvent::Show)
            FSplash.MainFormShown();
        return false;
    }

  private:
    TFxSmoothSplashScreen& FSplash;
};

void TFxSmoothSplashScreen::SetCompositorProbe(std::function<bool()> probe)
{
    FCompositorProbe = std::move(probe);
}

void TFxSmoothSplashScreen::SetPause(std::function<void(int)> pause)
{
    FPause = std::move(pause);
}

bool TFxSmoothSplashScreen::CompositorPresent()
{
    // An injected probe overrides detection. Wayland is taken as always composited, X11 is asked,
    // and every other platform reports no compositor.
    if (FCompositorProbe)
        return FCompositorProbe();
    const QString platform = QGuiApplication::platformName();
    if (platform == QStringLiteral("wayland"))
        return true;
    return platform == QStringLiteral("xcb") && X11Compositor();
}

// ---------------------------------------------------------------------------------------------------

TSplashScreenWindow::TSplashScreenWindow(TFxSmoothSplashScreen& splash, bool layered, bool translucent)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus |
                           (splash.StayOnTop() ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      FSplash(splash), FLayered(layered), FTranslucent(layered && translucent)
{
    // A parentless, frameless tool window that takes no focus and is optionally kept on top. The
    // splash deletes it explicitly, so closing does not delete it. Translucency is requested only
    // for layered windows with a compositor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (FTranslucent)
        setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // The child progress bar starts hidden. Show and ProgressBarChanged make it visible only on
    // non-layered windows, because layered windows draw the bar into their buffer.
    FProgressBar = new TFxSplashProgressBar(this);
    FProgressBar->SetVisible(false);
}

// Builds a 1-bit mask from a picture's alpha, with bit 1 wherever alpha is at least 128. A picture
// without alpha gives a null image. Other formats are first converted to premultiplied ARGB32; in
// both ARGB32 forms alpha sits in the top byte.
QImage SplashOpaqueMask(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return {};
    const bool argb32 =
        picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage argb = argb32 ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mask(argb.size(), QImage::Format_MonoLSB);
    if (mask.isNull())
        return mask;
    // Index 0 is white and index 1 black; the fill clears every bit before packing.
    mask.setColorTable({0xffffffffu, 0xff000000u});
    mask.fill(0);
    const int w = argb.width();
    const qsizetype stride = mask.bytesPerLine();
    uchar* bits = mask.bits();
    for (int y = 0; y < argb.height(); ++y, bits += stride) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // Alpha at least 128 is the pixel's top bit.
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const QRgb* p = line + x;
            // MonoLSB keeps pixel x in bit x mod 8 of byte x / 8, so the top bits of eight pixels
            // pack into one byte.
            bits[x >> 3] = uchar(p[0] >> 31 | p[1] >> 31 << 1 | p[2] >> 31 << 2 | p[3] >> 31 << 3 |
                                 p[4] >> 31 << 4 | p[5] >> 31 << 5 | p[6] >> 31 << 6 | p[7] >> 31 << 7);
        }
        unsigned tail = 0;
        // Packs the leftover pixels when the width is not a multiple of 8. Example: width 13 fills
        // byte 0 from pixels 0-7 and the low five bits of byte 1 from pixels 8-12.
        for (int i = 0; x + i < w; ++i)
            tail |= line[x + i] >> 31 << i;
        if (x < w)
            bits[x >> 3] = uchar(tail);
    }
    return mask;
}

void TSplashScreenWindow::SetOpacity(int v)
{
    // Layered windows apply the opacity when drawing their buffer; other windows set the window
    // opacity.
    FOpacity = std::clamp(v, 0, 255);
    if (!FLayered)
        setWindowOpacity(FOpacity / 255.0);
    update();
}

void TSplashScreenWindow::Redraw()
{
    if (FLayered) {
        // The buffer is rebuilt at the window's current size, with the progress bar drawn in when
        // the appearance marks it visible.
        FBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        FBuffer.fill(Qt::transparent);
        {
            QPainter p(&FBuffer);
            gp::TGPGraphics g(p);
            FSplash.DrawLayers(g, width(), height(), FSplash.FProgressBar.Visible());
        }
        // Without a compositor the window is cut to the pixels the picture covers.
        if (!FTranslucent)
            setMask(QBitmap::fromImage(SplashOpaqueMask(FBuffer)));
    }
    update();
}

void TSplashScreenWindow::PaintNow()
{
    // Runs only on X11. It waits up to 500 ms for the window to become viewable and does nothing
    // if it never does.
    if (!XConnection() || !X11WaitViewable(static_cast<unsigned int>(winId()), 500))
        return;
    QBackingStore* store = backingStore();
    if (!store)
        return;
    // The backing store is resized when it lags behind the window.
    if (store->size() != size())
        store->resize(size());
    const QRegion all(rect());
    store->beginPaint(all);
    {
        QPainter p(store->paintDevice());
        PaintInto(p);
    }
    store->endPaint();
    // Flushing here puts the pixels on screen without waiting for the event loop.
    store->flush(all, windowHandle());
}

void TSplashScreenWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintInto(p);
}

void TSplashScreenWindow::PaintInto(QPainter& p)
{
    if (FLayered) {
        if (FTranslucent) {
            // Source mode replaces the previous content with transparency instead of blending over
            // it.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(rect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        p.setOpacity(FOpacity / 255.0);
        p.drawImage(0, 0, FBuffer);
        return;
    }
    // Non-layered windows paint white, then the layers without the progress bar, which the child
    // widget paints itself.
    p.fillRect(rect(), Qt::white);
    gp::TGPGraphics g(p);
    FSplash.DrawLayers(g, width(), height(), false);
}

void TSplashScreenWindow::mousePressEvent(QMouseEvent*)
{
    // A click only fires OnClick; hiding is left to the handler.
    if (FSplash.OnClick)
        FSplash.OnClick(&FSplash);
}

// ---------------------------------------------------------------------------------------------------

TFxSmoothSplashScreen::TFxSmoothSplashScreen(QWidget* owner) : FOwner(owner)
{
    FListSettings.HTMLFont.SetName(QStringLiteral("Tahoma"));
    // Program info and item changes redraw the window, except while Loaded reads version info.
    FProgramInfo.OnChange = [this](TBasicProgramInfo*) {
        if (!FLoading)
            Refresh();
    };
    FProgressBar.OnChange = [this](TGDIPSplashProgress*) { ProgressBarChanged(); };
    const auto contentChanged = [this] {
        if (!FLoading)
            Refresh();
    };
    FItems.OnChange = contentChanged;
    FListItems.OnChange = contentChanged;
    FTopLayerItems.OnChange = contentChanged;
    // The close timer stays off until Show. The focus timer has a 20 ms interval and is enabled
    // only by SetFocusToForm.
    FCloseTimer.SetEnabled(false);
    FCloseTimer.OnTimer = [this](fw::TTimer*) { CloseTimerTick(); };
    FFocusTimer.SetEnabled(false);
    FFocusTimer.SetInterval(20);
}

TFxSmoothSplashScreen::~TFxSmoothSplashScreen()
{
    FCloseTimer.SetEnabled(false);
    FFocusTimer.SetEnabled(false);
    // The hook comes off the main form before this object goes away.
    if (FMainForm && FHook)
        FMainForm->removeEventFilter(FHook.get());
    // FWindow is null after Hide, and deleting null does nothing.
    delete FWindow.data();
}

void TFxSmoothSplashScreen::SetStayOnTop(bool v)
{
    if (v == FStayOnTop)
        return;
    FStayOnTop = v;
    Refresh();
}

void TFxSmoothSplashScreen::SetTextRendering(TTextRendering v)
{
    if (v == FTextRendering)
        return;
    FTextRendering = v;
    Refresh();
}

gdip::TextRenderingHint TFxSmoothSplashScreen::RenderingHint() const
{
    // ClearType and any unlisted value map to ClearType grid fitting.
    switch (FTextRendering) {
    case tAntiAlias:
        return gdip::TextRenderingHintAntiAlias;
    case tAntiAliasGridFit:
        return gdip::TextRenderingHintAntiAliasGridFit;
    case tClearType:
        break;
    }
    return gdip::TextRenderingHintClearTypeGridFit;
}

QSize TFxSmoothSplashScreen::WindowSize() const
{
    // With AutoAdaptPictureSize, the window fits the picture plus the border on both sides, with
    // the border rounded up to even. Example: a 400x300 picture with border 3 gives 404x304. The
    // const_cast lets picture sizes load on demand. Otherwise Width and Height are used, each at
    // least 1.
    if (AutoAdaptPictureSize && !FFill.Picture().Empty()) {
        TFxGDIPPicture& picture = const_cast<TFxGDIPPicture&>(FFill.Picture());
        if (picture.Width() <= 0 || picture.Height() <= 0)
            picture.GetImageSizes();
        const int b = 2 * ((FFill.BorderWidth() + 1) / 2);
        return {picture.Width() + b, picture.Height() + b};
    }
    return {std::max(1, Width), std::max(1, Height)};
}

void TFxSmoothSplashScreen::SetMainForm(QWidget* form)
{
    if (form == FMainForm)
        return;
    // The hook moves with the main form: it comes off the old one, and goes onto the new one only
    // while the splash shows with CloseOnMainFormShow set.
    if (FMainForm && FHook)
        FMainForm->removeEventFilter(FHook.get());
    FMainForm = form;
    if (Showing() && CloseOnMainFormShow && FMainForm && FHook)
        FMainForm->installEventFilter(FHook.get());
}

void TFxSmoothSplashScreen::Show()
{
    if (Showing())
        return;
    // OnBeforeShow runs before anything is built, so any settings it changes take effect.
    if (OnBeforeShow)
        OnBeforeShow(this);
    // The owner becomes the main form when it is a form; otherwise the application's main form is
    // used.
    if (fw::TForm* form = dynamic_cast<fw::TForm*>(FOwner.data()))
        SetMainForm(form);
    else if (fw::TForm* main = fw::TForm::ApplicationMainForm())
        SetMainForm(main);
    // Any fill opacity below 255 makes the window layered: drawn from a buffer, with the progress
    // bar inside it.
    const bool layered = FFill.Opacity() < 255 || FFill.OpacityTo() < 255;
    auto* w = new TSplashScreenWindow(*this, layered, CompositorPresent());
    FWindow = w;
    const QSize size = WindowSize();
    w->resize(size);
    QPoint at(DisplayPosX, DisplayPosY);
    if (DisplayLocation == dlCenter)
        if (QScreen* screen = QGuiApplication::primaryScreen())
            at = screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2);
    w->move(at);
    TFxSplashProgressBar* bar = w->ProgressBar();
    bar->SetAppearance(FProgressBar);
    bar->SetVisible(!layered && FProgressBar.Visible());
    bar->OnPositionChanged = [this](fw::TControl*, double p) {
        if (OnProgressPositionChanged)
            OnProgressPositionChanged(this, p);
    };
    bar->OnChange = [this](fw::TControl*) {
        if (OnProgressChange)
            OnProgressChange(this);
    };
    // Display styles other than normal start almost transparent.
    w->SetOpacity(DisplayStyle == dsNormal ? 255 : 5);
    if (CloseOnMainFormShow && FMainForm) {
        if (!FHook)
            FHook = std::make_unique<TShowHook>(*this);
        FMainForm->installEventFilter(FHook.get());
    }
    // A rounded-corner mask is set unless the window is layered without a compositor; there Redraw
    // sets a per-pixel mask instead.
    if (const QRegion region = SplashWindowRegion(size, FFill.Rounding(), FFill.RoundingType());
        !region.isEmpty() && !(layered && !w->Translucent()))
        w->setMask(region);
    // The window is shown before Redraw and the fade, so the fade changes a visible window.
    w->show();
    w->Redraw();
    if (DisplayStyle == dsFadeInOut)
        ShowFade(layered);
    else if (!layered)
        w->SetOpacity(MaxOpacity);
    // Shown at once: the program's start goes on before its event loop would draw it.
    w->PaintNow();
    // The interval is at least 1 ms, and the timer starts only with CloseOnTimeout.
    FCloseTimer.SetInterval(std::max(1, TimeOut));
    FCloseTimer.SetEnabled(CloseOnTimeout);
}

void TFxSmoothSplashScreen::ShowFade(bool layered)
{
    // Layered fades climb to 255 in steps of 20, stopping one step short and then setting 255:
    // from 5 they go 25, 45 ... 245, then 255. Non-layered fades step by at most 5 up to the
    // clamped MaxOpacity and end exactly on it.
    const int max = layered ? 255 : std::clamp(MaxOpacity, 0, 255);
    // FWindow is checked again each round, so a splash hidden during a pause ends the fade.
    while (FWindow && FWindow->Opacity() < max) {
        const int step = layered ? 20 : std::min(5, max - FWindow->Opacity());
        if (layered && FWindow->Opacity() + step >= max)
            break;
        FWindow->SetOpacity(FWindow->Opacity() + step);
        Pause(5);
    }
    if (FWindow)
        FWindow->SetOpacity(max);
}

QRegion SplashWindowRegion(QSize size, int rounding, TFillRoundingType type)
{
    // No rounding, rtNone or an empty size gives an empty region, which Show treats as no mask.
    if (rounding <= 0 || type == rtNone || size.isEmpty())
        return {};
    // rtLeft and rtRight round both corners on one side, rtTop and rtBottom round both corners on
    // one edge, and rtBoth rounds all four.
    const bool top = type == rtTop || type == rtBoth || type == rtLeft || type == rtRight;
    const bool bottom = type == rtBottom || type == rtBoth || type == rtLeft || type == rtRight;
    const bool left = type != rtRight, right = type != rtLeft;
    // corners: top-left, top-right, bottom-right, bottom-left
    const bool round[4] = {top && left, top && right, bottom && right, bottom && left};
    const qreal w = size.width(), h = size.height();
    // The arc diameter is twice the rounding, capped by width and height. Example: rounding 8 on
    // 200x100 gives 16x16 corner arcs.
    const qreal d = std::min<qreal>({2.0 * rounding, w, h});
    QPainterPath path;
    // The outline runs clockwise from the top edge, with an arc or a square corner at each turn.
    path.moveTo(round[0] ? d / 2 : 0, 0);
    if (round[1])
        path.arcTo(w - d, 0, d, d, 90, -90);
    else
        path.lineTo(w, 0);
    if (round[2])
        path.arcTo(w - d, h - d, d, d, 0, -90);
    else
        path.lineTo(w, h);
    if (round[3])
        path.arcTo(0, h - d, d, d, 270, -90);
    else
        path.lineTo(0, h);
    if (round[0])
        path.arcTo(0, 0, d, d, 180, -90);
    else
        path.lineTo(0, 0);
    path.closeSubpath();
    // The curve is flattened into an integer polygon for the region.
    return QRegion(path.toFillPolygon().toPolygon());
}

void TFxSmoothSplashScreen::FadeIn(int step, int wait, int max)
{
    if (!FWindow || !FWindow->isVisible())
        return;
    max = std::clamp(max, 0, 255);
    // Opacity climbs by step with a pause of 3 * wait, stopping before it would reach max; the
    // final call lands on max. A step of zero or less jumps straight to max.
    if (step > 0)
        for (int v = FWindow->Opacity(); v + step < max; v += step) {
            FWindow->SetOpacity(v + step);
            Pause(3 * wait);
            // A splash hidden during the pause ends the fade.
            if (!FWindow)
                return;
        }
    FWindow->SetOpacity(max);
}

void TFxSmoothSplashScreen::FadeOut(int step, int wait, int min)
{
    if (!FWindow || !FWindow->isVisible())
        return;
    min = std::clamp(min, 0, 255);
    // Opacity descends by step, pausing wait each time, while the next value stays above min; then
    // min is set.
    if (step > 0)
        while (FWindow && FWindow->Opacity() - step > min) {
            FWindow->SetOpacity(FWindow->Opacity() - step);
            Pause(wait);
        }
    if (FWindow)
        FWindow->SetOpacity(min);
}

void TFxSmoothSplashScreen::HideFade()
{
    if (!FWindow || !FWindow->isVisible())
        return;
    const int pause = FWindow->Layered() ? 5 : 15;
    // Opacity drops by 20 until it reaches 30 or below, then settles at 10. From 255 that takes 12
    // steps, ending at 15. Layered windows pause 5 ms per step, others 15.
    while (FWindow && FWindow->Opacity() > 30) {
        FWindow->SetOpacity(FWindow->Opacity() - 20);
        Pause(pause);
    }
    if (FWindow)
        FWindow->SetOpacity(10);
}

void TFxSmoothSplashScreen::Hide()
{
    if (!Showing())
        return;
    // The close timer is stopped first, so it cannot call Hide again during the fade.
    FCloseTimer.SetEnabled(false);
    if (DisplayStyle == dsFadeInOut)
        HideFade();
    if (FMainForm && FHook)
        FMainForm->removeEventFilter(FHook.get());
    delete FWindow.data();
    FWindow = nullptr;
    // OnClose runs after the window and the hook are gone.
    if (OnClose)
        OnClose(this);
}

void TFxSmoothSplashScreen::Refresh()
{
    if (FWindow)
        FWindow->Redraw();
}

void TFxSmoothSplashScreen::EndUpdate()
{
    // Unbalanced calls at zero do nothing; only the last matching call redraws.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Refresh();
}

void TFxSmoothSplashScreen::Loaded()
{
    // FLoading keeps the version read from triggering a redraw through FProgramInfo.OnChange.
    FLoading = true;
    FProgramInfo.ReadVersionInfo();
    FLoading = false;
    if (AutoShow)
        Show();
}

void TFxSmoothSplashScreen::Notification(const void* removed)
{
    // Drops references to a picture container or an image list that is going away.
    if (removed && removed == PictureContainer)
        PictureContainer = nullptr;
    if (removed && removed == Images)
        Images = nullptr;
}

void TFxSmoothSplashScreen::ProgressBarChanged()
{
    if (!FWindow)
        return;
    TFxSplashProgressBar* bar = FWindow->ProgressBar();
    bar->SetAppearance(FProgressBar);
    // The live bar gets the new appearance. A layered window also rebuilds its buffer, because
    // that is where its bar is drawn.
    bar->SetVisible(!FWindow->Layered() && FProgressBar.Visible());
    if (FWindow->Layered())
        Refresh();
}

void TFxSmoothSplashScreen::SetComponentStyle(TTMSStyle style)
{
    struct Row {
        TTMSStyle Style;
        fw::TColor From, To, Border;
    };
    static const Row rows[] = {
        {tsOffice2003Blue, 0xFDEADA, 0xE4AE88, 0xDFD2C5},
        {tsOffice2003Silver, 0xECE2E1, 0xB39698, 0x947C7C},
        {tsOffice2003Olive, 0xCFF0EA, 0x8CC0B1, 0x588060},
        {tsOffice2003Classic, 0xFFFFFF, 0xC9D1D5, 0x808080},
        {tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, 0xFFD1AD},
        {tsOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, 0x5C534C},
        {tsWindowsXP, 0xFCFCFC, 0xE0B6A4, 0xACA899},
        {tsWhidbey, 0xF5F9FA, 0xA8C0C0, 0x962D00},
        {tsOffice2007Silver, 0xF8F7F6, 0xE8E5E2, 0xCCCAC9},
        {tsWindowsVista, 0xFFFFFF, 0xFFEDC5, 0xFDDE99},
        {tsWindows7, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8},
        {tsTerminal, 0xFFFFFF, 0xC0C0C0, 0x808080},
        {tsOffice2010Blue, 0xFDF6EF, 0xF0DAC7, 0xC7B29B},
        {tsOffice2010Silver, 0xFFFFFF, 0xEDE5E0, 0xD2CDC8},
        {tsOffice2010Black, 0xBFBFBF, 0x919191, 0x6D6D6D},
    };
    // Unlisted styles leave the fill unchanged; a match always switches to a vertical gradient.
    for (const Row& r : rows)
        if (r.Style == style) {
            FFill.SetGradientType(gp::gtVertical);
            FFill.SetColor(r.From);
            FFill.SetColorTo(r.To);
            FFill.SetBorderColor(r.Border);
            return;
        }
}

void TFxSmoothSplashScreen::SetFocusToForm(QWidget* form)
{
    if (!form)
        return;
    // Focus is given once, 20 ms later, by the focus timer, and the QPointer skips a form deleted
    // in the meantime. Each call replaces the previous target.
    QPointer<QWidget> target(form);
    FFocusTimer.OnTimer = [target](fw::TTimer* t) {
        t->SetEnabled(false);
        if (target) {
            target->raise();
            target->activateWindow();
        }
    };
    FFocusTimer.SetEnabled(true);
}

void TFxSmoothSplashScreen::MainFormShown()
{
    // The form is held in a QPointer before Hide, because the OnClose handler that Hide fires may
    // change or delete it.
    QPointer<QWidget> form = FMainForm;
    Hide();
    if (FocusParentForm && form)
        SetFocusToForm(form);
}

void TFxSmoothSplashScreen::CloseTimerTick()
{
    // Focus moves only when the timer actually closed a showing splash.
    const bool was = Showing();
    Hide();
    if (FocusParentForm && FMainForm && was)
        SetFocusToForm(FMainForm);
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void TFxSmoothSplashScreen::DrawLayers(gp::TGPGraphics& g, int w, int h, bool withProgress)
{
    // Layers are painted back to front: fill, program info, list items, top-layer items, items,
    // and the progress bar on top.
    g.SetTextRenderingHint(RenderingHint());
    g.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    FFill.Fill(&g, {0, 0, gp::REAL(w - 1), gp::REAL(h - 1)});
    DrawProgramInfo(g, w, h);
    DrawListItems(g);
    DrawTopLayerItems(g, w, h);
    DrawItems(g);
    if (withProgress) {
        const fw::TRect r{FProgressBar.Left(), FProgressBar.Top(), FProgressBar.Left() + FProgressBar.Width(),
                          FProgressBar.Top() + FProgressBar.Height()};
        double pos = FProgressBar.Position(), max = FProgressBar.Maximum(), min = FProgressBar.Minimum();
        // With a window, the values come from its live bar, which carries the eased position
        // rather than the appearance's.
        if (FWindow) {
            pos = FWindow->ProgressBar()->Position();
            max = FWindow->ProgressBar()->Maximum();
            min = FWindow->ProgressBar()->Minimum();
        }
        FProgressBar.Draw(g, r, pos, max, min);
    }
}

void TFxSmoothSplashScreen::DrawProgramInfo(gp::TGPGraphics& g, int w, int h)
{
    const TSplashHeadingText& n = FProgramInfo.ProgramName();
    const TSplashHeadingText& v = FProgramInfo.ProgramVersion();
    const gdip::TextRenderingHint hint = RenderingHint();
    const auto measure = [&](const TSplashHeadingText& t) {
        return DrawHeadingText(&g, t.Text(), 0, 0, hint, t.Angle, true, t.ColorStart, t.ColorEnd,
                               t.OpacityStart, t.OpacityEnd, t.HatchStyle, &t.Picture(), t.GradientType,
                               t.Font());
    };
    const QSize ns = measure(n), vs = measure(v);
    const QString& c = FProgramInfo.CopyRight;
    const QSize cs = c.isEmpty() ? QSize(0, 0)
                                 : QSize(g.TextWidth(c, FProgramInfo.CopyRightFont()),
                                         g.TextHeight(c, FProgramInfo.CopyRightFont()));
    const TProgramInfoPlaces at = PlaceProgramInfo(
        ProgramInfoArea(w, h, FFill), n.Location, ns, v.Location, vs, FProgramInfo.CopyRightLocation, cs,
        {n.PosX, n.PosY}, {v.PosX, v.PosY}, {FProgramInfo.CopyRightPosX, FProgramInfo.CopyRightPosY});
    for (const auto& [t, p] : {std::pair{&n, at.Name}, std::pair{&v, at.Version}})
        DrawHeadingText(&g, t->Text(), p.x(), p.y(), hint, t->Angle, false, t->ColorStart, t->ColorEnd,
                        t->OpacityStart, t->OpacityEnd, t->HatchStyle, &t->Picture(), t->GradientType,
                        t->Font());
    const fw::TFont& cf = FProgramInfo.CopyRightFont();
    DrawHeadingText(&g, c, at.CopyRight.x(), at.CopyRight.y(), hint, 0, false, cf.Color(), fw::clNone, 255,
                    255, 0, nullptr, gp::gtSolid, cf);
}

void TFxSmoothSplashScreen::DrawListItems(gp::TGPGraphics& g)
{
    const TSplashListItemsSettings& s = FListSettings;
    const int rw = s.Rect.Right - s.Rect.Left, rh = s.Rect.Bottom - s.Rect.Top;
    THTMLDrawParams p;
    p.X = p.Y = 0;
    p.ShadowOffset = s.HTMLShadowOffset;
    p.WordWrap = true;
    p.URLColor = s.HTMLURLColor;
    p.ShadowColor = s.HTMLShadowColor;
    p.PictureContainer = PictureContainer;
    p.Images = Images;
    p.LineSpacing = 2;
    std::vector<int> heights;
    THTMLDrawResult r;
    p.MeasureOnly = true;
    // Each item is measured at the list rectangle's width and height. StackListItems then turns
    // the heights and Space into one rectangle per item.
    for (int i = 0; i < FListItems.Count(); ++i) {
        DrawHTMLText(&g, s.HTMLFont, FListItems.Items(i)->HTMLText, fw::TRect{0, 0, rw, rh}, p, r);
        heights.push_back(r.Height);
    }
    const std::vector<fw::TRect> places = StackListItems(s.Rect, s.Space, heights);
    p.MeasureOnly = false;
    for (int i = 0; i < FListItems.Count(); ++i) {
        TSplashListItem& item = *FListItems.Items(i);
        // DisplayRect is stored on the item; items lying wholly above the top edge are not drawn.
        item.DisplayRect = places[std::size_t(i)];
        if (item.DisplayRect.Top < 0 && item.DisplayRect.Bottom < 0)
            continue;
        if (!item.HTMLText.isEmpty())
            DrawHTMLText(&g, s.HTMLFont, item.HTMLText,
                         fw::TRect{item.DisplayRect.Left, item.DisplayRect.Top, item.DisplayRect.Left + rw,
                                   item.DisplayRect.Top + rh},
                         p, r);
    }
}

void TFxSmoothSplashScreen::DrawTopLayerItems(gp::TGPGraphics& g, int w, int h)
{
    // Items are aligned inside the splash border when that border has a colour.
    const int s = FFill.BorderColor() != fw::clNone ? (FFill.BorderWidth() + 1) / 2 : 0;
    const int X = s, Y = s, W = w - 1 - 2 * s, H = h - 1 - 2 * s;
    for (int i = 0; i < FTopLayerItems.Count(); ++i) {
        TFxSplashTopLayerItem& item = *FTopLayerItems.Items(i);
        if (!item.Visible())
            continue;
        TGDIPFill& fill = item.Fill();
        // Antialiasing is used only for rounded fills; square fills draw without it.
        g.SetSmoothingMode(fill.Rounding() > 0 && fill.RoundingType() != rtNone ? gdip::SmoothingModeAntiAlias
                                                                                : gdip::SmoothingModeNone);
        fw::TRect box =
            TopLayerBox(item.Align(), X, Y, W, H, item.Left(), item.Top(), item.Width(), item.Height());
        // Without a visible border, the box is one unit taller.
        if (fill.BorderColor() == fw::clNone || fill.BorderWidth() == 0)
            box.Bottom += 1;
        fill.Fill(&g, {gp::REAL(box.Left), gp::REAL(box.Top), gp::REAL(box.Right - box.Left),
                       gp::REAL(box.Bottom - box.Top)});
        const TFxSplashHTMLText& t = item.HTMLText();
        if (t.Text().isEmpty())
            continue;
        THTMLDrawParams p;
        p.X = p.Y = 0;
        p.URLColor = t.URLColor();
        p.ShadowColor = t.ShadowColor();
        p.ShadowOffset = t.ShadowOffset();
        p.PictureContainer = PictureContainer;
        p.Images = Images;
        p.MeasureOnly = true;
        THTMLDrawResult r;
        const int bw = box.Right - box.Left, bh = box.Bottom - box.Top;
        DrawHTMLText(&g, t.Font(), t.Text(), fw::TRect{0, 0, bw, bh}, p, r);
        // The text is measured inside the box, then placed at custom coordinates or by TextOrigin
        // from its location, and drawn at its measured size.
        const QPoint at = t.Location() == cpCustom ? QPoint(t.Left(), t.Top())
                                                   : TextOrigin(t.Location(), box, QSize(r.Width, r.Height));
        p.MeasureOnly = false;
        DrawHTMLText(&g, t.Font(), t.Text(), fw::TRect{at.x(), at.y(), at.x() + r.Width, at.y() + r.Height},
                     p, r);
    }
    // Restores antialiasing for the layers drawn afterwards.
    g.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
}

void TFxSmoothSplashScreen::DrawItems(gp::TGPGraphics& g)
{
    for (int i = 0; i < FItems.Count(); ++i) {
        TSplashItem& item = *FItems.Items(i);
        if (!item.Visible)
            continue;
        int x = item.PosX;
        // A picture takes precedence over an image-list index. Either one shifts the text right by
        // its width plus PictureGap.
        if (!item.Picture().Empty()) {
            DrawPicture(g, item.PosX, item.PosY, item.Picture());
            // Picture sizes load on demand after drawing, so the text offset uses the real width.
            if (item.Picture().Width() <= 0)
                item.Picture().GetImageSizes();
            x += item.Picture().Width() + PictureGap;
        } else if (Images && item.ImageIndex >= 0) {
            // Image-list images need the underlying QPainter. Without one nothing is drawn, but
            // the text still shifts.
            if (QPainter* p = g.Native() ? g.Native()->p : nullptr) {
                fw::TCanvas canvas(*p);
                Images->Draw(canvas, item.PosX, item.PosY, item.ImageIndex);
            }
            x += Images->Width() + PictureGap;
        }
        if (!item.Text.isEmpty())
            DrawHeadingText(&g, item.Text, x, item.PosY, RenderingHint(), 0, false, item.Font().Color(),
                            fw::clNone, 255, 255, 0, nullptr, gp::gtSolid, item.Font());
    }
}

} // namespace fx
