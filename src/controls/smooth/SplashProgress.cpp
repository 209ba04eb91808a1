/*
 * Draws a horizontal progress bar with GDI+-style brushes and runs the animated control that shows
 * it. TGDIPSplashProgress holds the look: background and progress fills, two fonts, the value text
 * format and its placement, plus a copy of bounds and range. It forwards any change through
 * OnChange, and its Draw paints a bar for whatever position, range and rectangle it is given.
 * TFxSplashProgressBar owns one such appearance, copies its bounds and range into itself whenever
 * the appearance changes, and paints through it. A 10 ms timer eases the shown position towards
 * the requested one and sweeps a glow across the filled part.
 */
#include "controls/smooth/SplashProgress.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fx
{

namespace
{

using gp::REAL;
using gp::TGPRectF;

bool HasBorder(const TGDIPFill& f)
{
    return f.BorderColor() != fw::clNone;
}

TGPRectF Grown(const TGPRectF& r)
{
    // The brush rectangle is one unit larger on every side, so the gradient's start and end
    // colours lie just outside the filled band.
    return {r.X - 1, r.Y - 1, r.Width + 2, r.Height + 2};
}

void Gradient(gp::TGPGraphics& g, const TGPRectF& band, gp::ARGB from, gp::ARGB to,
              gdip::LinearGradientMode mode)
{
    // Empty or negative bands draw nothing, and no brush is built for them.
    if (band.Width <= 0 || band.Height <= 0)
        return;
    gp::TGPLinearGradientBrush brush(Grown(band), from, to, mode);
    g.FillRectangle(&brush, band);
}

} // namespace

// Formats value with a printf-like pattern. Literal text is copied and %% becomes %. Only the
// first %f, %e, %g, %n or %m spec (any case) receives the value; later or unknown specs stay as
// written. Example: "%.1f %%" with 42.345 gives "42.3 %".
QString FormatReal(const QString& format, double value)
{
    QString out;
    bool converted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // %[-][width][.precision]type
        qsizetype j = i + 1;
        // A leading minus left-aligns the number within the width.
        const bool left = j < format.size() && format[j] == u'-';
        if (left)
            ++j;
        int width = 0, precision = -1;
        while (j < format.size() && format[j].isDigit())
            width = std::min(width * 10 + format[j++].digitValue(), 64);
        if (j < format.size() && format[j] == u'.') {
            // A dot with no digits after it means precision 0, as in printf.
            precision = 0;
            ++j;
            while (j < format.size() && format[j].isDigit())
                precision = std::min(precision * 10 + format[j++].digitValue(), 30);
        }
        const QChar type = j < format.size() ? format[j].toLower() : QChar();
        if (converted || !(type == u'f' || type == u'e' || type == u'g' || type == u'n' || type == u'm')) {
            // An unconverted spec is copied verbatim, including its type character when one
            // exists; at the end of the pattern it copies through the last character. Example:
            // "%d" stays "%d".
            out += format.mid(i, j - i + (j < format.size() ? 1 : 0));
            i = j;
            continue;
        }
        converted = true;
        // n and m have no printf equivalent and format as fixed-point; e and g use the upper-case
        // forms.
        const char conv = type == u'e' ? 'E' : type == u'g' ? 'G' : 'f';
        // Without a precision, f and e show 2 decimals and g shows up to 15 significant digits.
        const int prec = precision >= 0 ? precision : (conv == 'G' ? 15 : 2);
        char spec[16];
        // Builds a spec such as "%-*.*f", so width and precision are passed as arguments rather
        // than spliced into the pattern.
        std::snprintf(spec, sizeof spec, "%%%s*.*%c", left ? "-" : "", conv);
        char buf[160];
        // snprintf truncates any output longer than the buffer.
        std::snprintf(buf, sizeof buf, spec, width, prec, value);
        out += QString::fromLatin1(buf);
        i = j;
    }
    return out;
}

void DrawEndShadows(gp::TGPGraphics& g, const TGPRectF& r)
{
    // Each end shadow is 10 units wide, or the whole rectangle when it is narrower; in that case
    // the two shadows overlap.
    const REAL w = std::min<REAL>(10, r.Width);
    // The left shadow is darkest at the outer edge (alpha 30) and fades to transparent inward; the
    // right one mirrors it.
    Gradient(g, {r.X, r.Y, w, r.Height}, gp::ComposeArgb(30, 0, 0, 0), gp::ComposeArgb(0, 0, 0, 0),
             gdip::LinearGradientModeHorizontal);
    Gradient(g, {r.X + r.Width - w, r.Y, w, r.Height}, gp::ComposeArgb(0, 0, 0, 0),
             gp::ComposeArgb(30, 0, 0, 0), gdip::LinearGradientModeHorizontal);
}

// ---------------------------------------------------------------------------------------------------

TGDIPSplashProgress::TGDIPSplashProgress()
{
    // Every change to a fill or a font is passed up as one OnChange of the appearance.
    FBackGroundFill.OnChange = [this](TGDIPFill*) { Changed(); };
    FProgressFill.OnChange = [this](TGDIPFill*) { Changed(); };
    FFont.OnChange = [this](fw::TFont*) { Changed(); };
    FProgressFont.OnChange = [this](fw::TFont*) { Changed(); };
}

void TGDIPSplashProgress::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TGDIPSplashProgress::SetVisible(bool v)
{
    FVisible = v;
    Changed();
}

void TGDIPSplashProgress::Assign(const TGDIPSplashProgress& s)
{
    // Self-assignment is a no-op.
    if (&s == this)
        return;
    // OnChange is parked while the fields are copied, because each Assign on a fill or font fires
    // Changed through the lambdas set in the constructor; the listener then sees a single
    // notification at the end.
    const auto notify = std::move(OnChange);
    OnChange = nullptr;
    FBackGroundFill.Assign(s.FBackGroundFill);
    FProgressFill.Assign(s.FProgressFill);
    FFont.Assign(s.FFont);
    FProgressFont.Assign(s.FProgressFont);
    FValueFormat = s.FValueFormat;
    FValueType = s.FValueType;
    FValuePosition = s.FValuePosition;
    FValuePositionLeft = s.FValuePositionLeft;
    FValuePositionTop = s.FValuePositionTop;
    FValueVisible = s.FValueVisible;
    FVisible = s.FVisible;
    FLeft = s.FLeft;
    FTop = s.FTop;
    FWidth = s.FWidth;
    FHeight = s.FHeight;
    FStep = s.FStep;
    FMinimum = s.FMinimum;
    FMaximum = s.FMaximum;
    FPosition = s.FPosition;
    GlowAnimation = s.GlowAnimation;
    ProgressAnimation = s.ProgressAnimation;
    OnChange = notify;
    Changed();
}

void TGDIPSplashProgress::SetComponentStyle(TTMSStyle style)
{
    struct Row {
        TTMSStyle Style;
        fw::TColor Back, BackTo, Border, Progress, ProgressTo, Mirror, MirrorTo, ProgressBorder;
    };
    // Office 2007 Luna as the library gives it; the others in the same manner, from each style's own
    // family of colours.
    static const Row rows[] = {
        {tsOffice2003Blue, 0xFCE1CB, 0xFCE1CB, 0x962D00, 0xFDEADA, 0xE4AE88, 0xE4AE88, 0xD68759, 0x962D00},
        {tsOffice2003Silver, 0xECE2E1, 0xECE2E1, 0x947C7C, 0xF3EEEE, 0xD5C8C7, 0xD5C8C7, 0xB19F9F, 0x947C7C},
        {tsOffice2003Olive, 0xCFF0EA, 0xCFF0EA, 0x588060, 0xE4F1F2, 0xAADADA, 0xAADADA, 0x8CC0B1, 0x588060},
        {tsOffice2003Classic, 0xF2F2F2, 0xF2F2F2, 0x808080, 0xFFFFFF, 0xC9D1D5, 0xC9D1D5, 0xB1B8BC, 0x808080},
        {tsOffice2007Luna, 0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFFEFE3, 0xFFDDC4, 0xFFD1AD, 0xFFDBC0, 0xFFD1AD},
        {tsOffice2007Obsidian, 0x5C534C, 0x5C534C, 0x3B3B3B, 0xF2F1F0, 0xC9C2BD, 0xC9C2BD, 0xA9A19B,
         0x5C534C},
        {tsWindowsXP, 0xFEFEFE, 0xFEFEFE, 0xACA899, 0xEFD3C6, 0xE0B6A4, 0xE0B6A4, 0xC28A75, 0xACA899},
        {tsWhidbey, 0xF5F9FA, 0xF5F9FA, 0x962D00, 0xFDEADA, 0xE4AE88, 0xE4AE88, 0xD68759, 0x962D00},
        {tsOffice2007Silver, 0xF3F3F1, 0xF3F3F1, 0xCCCAC9, 0xF8F7F6, 0xE8E5E2, 0xE3DFDB, 0xECEAE8, 0xCCCAC9},
        {tsWindowsVista, 0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFEF9F0, 0xFDEFD3, 0xFDE6B9, 0xFDF1DB, 0xFDDE99},
        {tsWindows7, 0xFDFBFA, 0xFDFBFA, 0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFDEADB, 0xFDF5EF, 0xFBD6B8},
        {tsTerminal, 0xFFFFFF, 0xFFFFFF, 0x808080, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0x808080},
        {tsOffice2010Blue, 0xFDF6EF, 0xFDF6EF, 0xF0DAC7, 0xEDDBCD, 0xE3C8B0, 0xE3C8B0, 0xD9B696, 0xC7B29B},
        {tsOffice2010Silver, 0xFFFFFF, 0xFFFFFF, 0xD2CDC8, 0xEDE9E6, 0xDCD6D1, 0xDCD6D1, 0xCBC4BE, 0xBEB8B2},
        {tsOffice2010Black, 0xBFBFBF, 0xBFBFBF, 0x6D6D6D, 0x919191, 0x7C7C7C, 0x7C7C7C, 0x6B6B6B, 0x4C4C4C},
    };
    // Styles absent from the table leave all colours untouched. A match sets the background and
    // progress colours and always gives the progress fill a vertical mirror gradient.
    for (const Row& r : rows)
        if (r.Style == style) {
            FBackGroundFill.SetColor(r.Back);
            FBackGroundFill.SetColorTo(r.BackTo);
            FBackGroundFill.SetBorderColor(r.Border);
            FProgressFill.SetColor(r.Progress);
            FProgressFill.SetColorTo(r.ProgressTo);
            FProgressFill.SetColorMirror(r.Mirror);
            FProgressFill.SetColorMirrorTo(r.MirrorTo);
            FProgressFill.SetBorderColor(r.ProgressBorder);
            FProgressFill.SetGradientMirrorType(gp::gtVertical);
            return;
        }
}

TGPRectF TGDIPSplashProgress::GetInsideRectF(const fw::TRect& r) const
{
    // Subtracting one makes the right and bottom edges inclusive.
    REAL l = REAL(r.Left), t = REAL(r.Top), rr = REAL(r.Right - 1), b = REAL(r.Bottom - 1);
    if (HasBorder(FBackGroundFill)) {
        // The inset is half the background border width, rounded up. Example: r = (0,0,100,20)
        // with border width 1 gives inset 1 and the rectangle (1,1,97,17).
        const REAL s = REAL((FBackGroundFill.BorderWidth() + 1) / 2);
        l += s;
        t += s;
        rr -= s;
        b -= s;
    }
    // Width and height never go negative, even for rectangles smaller than twice the inset.
    return {l, t, std::max<REAL>(0, rr - l), std::max<REAL>(0, b - t)};
}

TGPRectF TGDIPSplashProgress::CalculateProgressRectangle(const fw::TRect& r, double position, double maximum,
                                                         double minimum) const
{
    const TGPRectF in = GetInsideRectF(r);
    // A progress border counts only when it has a colour and a positive width.
    const bool border = HasBorder(FProgressFill) && FProgressFill.BorderWidth() > 0;
    const REAL bw = border ? REAL(FProgressFill.BorderWidth()) : 0;
    // full is the inner width left after the progress border.
    const double full = std::max<double>(0, in.Width - bw);
    double filled = 0;
    // An empty or inverted range, or a NaN or infinite position, leaves filled at 0. Otherwise the
    // position's fraction of the range is scaled to full and clamped. Example: inner width 97, no
    // border, range 0..100 and position 50 give 48.5.
    if (maximum - minimum > 0 && std::isfinite(position))
        filled = std::clamp((position - minimum) / (maximum - minimum) * full, 0.0, full);
    // With a border, the bar is inset by half the border on the left and top, and its height loses
    // the whole border width.
    if (border)
        return {in.X + bw / 2, in.Y + bw / 2, REAL(filled), std::max<REAL>(0, in.Height - bw)};
    return {in.X, in.Y, REAL(filled), in.Height};
}

QString TGDIPSplashProgress::ValueText(double position, double maximum, double minimum) const
{
    // Clamping works whichever of minimum and maximum is larger.
    const double pos = std::clamp(position, std::min(minimum, maximum), std::max(minimum, maximum));
    double value = pos;
    if (FValueType == vtPercentage)
        value = minimum < maximum ? (pos - minimum) / (maximum - minimum) * 100 : maximum;
    return FormatReal(FValueFormat, value);
}

void TGDIPSplashProgress::DrawValue(gp::TGPGraphics& g, const fw::TRect& r, double position, double maximum,
                                    double minimum)
{
    const QString text = ValueText(position, maximum, minimum);
    const TGPRectF in = GetInsideRectF(r);
    const TGPRectF done = CalculateProgressRectangle(r, position, maximum, minimum);
    const int tw = g.TextWidth(text, FFont), th = g.TextHeight(text, FFont);
    // The text is centred vertically on the inner height, measured from r.Top.
    const int y = r.Top + int((in.Height - th) / 2);
    int x = int(in.X);
    switch (FValuePosition) {
    // The progress-relative placements apply only when the filled part is at least as wide as the
    // text; otherwise x stays at the inner left edge.
    case vpProgressCenter:
        if (done.Width >= tw)
            x = int(done.X + (done.Width - tw) / 2);
        break;
    case vpProgressRight:
        if (done.Width >= tw)
            x = int(done.X + done.Width - tw);
        break;
    case vpCenter:
        // vpCenter and vpRight work from r.Left across the inner width.
        x = r.Left + int((in.Width - tw) / 2);
        break;
    case vpLeft:
        break;
    case vpRight:
        x = r.Left + int(in.Width - tw);
        break;
    case vpCustom:
        // vpCustom places the text at fixed offsets from r's top-left corner.
        x = r.Left + FValuePositionLeft;
        break;
    }
    const int top = FValuePosition == vpCustom ? r.Top + FValuePositionTop : y;
    // The progress font is used once the filled part reaches past the text's horizontal middle, so
    // the whole text switches font at once.
    const bool over = done.X + done.Width > x + tw / 2.0;
    fw::TFont& font = over ? FProgressFont : FFont;
    fw::TRect box{x, top, x + tw, top + th};
    g.DrawText(text, int(text.size()), fw::clNone, 0, font, box);
}

void TGDIPSplashProgress::Draw(gp::TGPGraphics& g, const fw::TRect& r, double position, double maximum,
                               double minimum)
{
    // The background covers r with inclusive right and bottom edges.
    FBackGroundFill.Fill(&g,
                         {REAL(r.Left), REAL(r.Top), REAL(r.Right - r.Left - 1), REAL(r.Bottom - r.Top - 1)});
    const TGPRectF done = CalculateProgressRectangle(r, position, maximum, minimum);
    // The progress fill and its end shadows are skipped when nothing is filled.
    if (done.Width > 0) {
        FProgressFill.Fill(&g, done);
        DrawEndShadows(g, done);
    }
    const TGPRectF in = GetInsideRectF(r);
    // The inner area gets its own end shadows, drawn over the progress fill.
    DrawEndShadows(g, in);
    if (FValueVisible)
        DrawValue(g, r, position, maximum, minimum);
    // Gloss goes on last, over the value text. The top 40% of the inner area fades downward from
    // alpha 180 white to transparent, and the bottom fifth fades from transparent to opaque white.
    Gradient(g, {in.X, in.Y, in.Width, REAL(in.Height / 2.5)}, gp::ComposeArgb(180, 255, 255, 255),
             gp::ComposeArgb(0, 255, 255, 255), gdip::LinearGradientModeVertical);
    Gradient(g, {in.X, REAL(in.Y + in.Height - in.Height / 5), in.Width, REAL(in.Height / 5)},
             gp::ComposeArgb(0, 255, 255, 255), gp::ComposeArgb(255, 255, 255, 255),
             gdip::LinearGradientModeVertical);
}

// ---------------------------------------------------------------------------------------------------

TFxSplashProgressBar::TFxSplashProgressBar(QWidget* parent) : TControl(parent)
{
    // The default size is 150 by 17. The timer runs for the control's whole life and drives both
    // the easing of the position and the glow.
    resize(150, 17);
    FAppearance.OnChange = [this](TGDIPSplashProgress*) { ApplyAppearance(); };
    FAnimationTimer.SetInterval(10);
    FAnimationTimer.OnTimer = [this](fw::TTimer*) { AnimationTick(); };
    FAnimationTimer.SetEnabled(true);
}

void TFxSplashProgressBar::ApplyAppearance()
{
    const TGDIPSplashProgress& a = FAppearance;
    // Copies bounds, visibility and range from the appearance. Minimum and Maximum are set before
    // Position, so the position is clamped against the new range.
    SetBounds(a.Left(), a.Top(), a.Width(), a.Height());
    SetVisible(a.Visible());
    SetStep(a.Step());
    SetMinimum(a.Minimum());
    SetMaximum(a.Maximum());
    SetPosition(a.Position());
    SetGlowAnimation(a.GlowAnimation);
    SetProgressAnimation(a.ProgressAnimation);
    update();
    if (OnChange)
        OnChange(this);
}

void TFxSplashProgressBar::FirePositionChanged()
{
    if (OnPositionChanged)
        OnPositionChanged(this, FPosition);
}

void TFxSplashProgressBar::SetPosition(double v)
{
    // NaN and infinities are ignored.
    if (!std::isfinite(v))
        return;
    v = std::clamp(v, std::min(FMinimum, FMaximum), std::max(FMinimum, FMaximum));
    FPosition = v;
    // While animating, only the target moves. AnimationTick then overwrites FPosition with each
    // eased value and fires OnPositionChanged.
    if (Animating()) {
        FPositionTo = v; // the timer eases the shown position towards it
        return;
    }
    // Without animation, the shown and target positions jump at once and the change is reported
    // immediately.
    FPositionTo = FPositionTemp = v;
    FirePositionChanged();
    update();
}

void TFxSplashProgressBar::SetMaximum(double v)
{
    if (v == FMaximum || !std::isfinite(v))
        return;
    FMaximum = v;
    // A position above the new maximum is pulled down to it. When animating, the timer carries the
    // shown value there.
    if (FPosition > v) {
        FPositionTo = v;
        if (!Animating())
            FPosition = FPositionTemp = v;
    }
    update();
}

void TFxSplashProgressBar::SetMinimum(double v)
{
    if (v == FMinimum || !std::isfinite(v))
        return;
    FMinimum = v;
    // Mirrors SetMaximum for a position below the new minimum.
    if (FPosition < v) {
        FPositionTo = v;
        if (!Animating())
            FPosition = FPositionTemp = v;
    }
    update();
}

void TFxSplashProgressBar::SetStep(double v)
{
    if (v != FStep) {
        FStep = v;
        update();
    }
}

void TFxSplashProgressBar::SetGlowAnimation(bool v)
{
    if (v != FGlowAnimation) {
        FGlowAnimation = v;
        update();
    }
}

void TFxSplashProgressBar::SetProgressAnimation(bool v)
{
    if (v == FProgressAnimation)
        return;
    FProgressAnimation = v;
    update();
    // Turning animation off collapses target and eased value onto FPosition, reports it and
    // repaints.
    if (!v)
        SetPosition(FPosition); // the eased position stays where the timer left it
}

bool TFxSplashProgressBar::AnimationInProgress() const
{
    // A gap under 0.001 counts as finished even before the easing reaches the target exactly.
    return Animating() && std::fabs(FPositionTo - FPositionTemp) >= 0.001;
}

void TFxSplashProgressBar::AnimationTick()
{
    if (Animating() && FPositionTemp != FPositionTo) {
        const double gap = FPositionTo - FPositionTemp;
        // Gaps under 1e-6 snap to the target, which ends the easing.
        if (std::fabs(gap) < 1e-6) {
            FPositionTemp = FPositionTo;
        } else {
            // Each tick covers one fifteenth of the remaining gap, at least 1e-6, so the motion
            // slows near the target. Example: from 0 to 90 the first step is 6 and the next is
            // 5.6.
            const double step = std::max(std::fabs(gap) / 15, 1e-6);
            FPositionTemp += gap > 0 ? step : -step;
        }
        FPosition = FPositionTemp;
        FirePositionChanged();
        update();
    }
    // The glow runs only while the position is above the minimum.
    if (FPosition > FMinimum && FGlowAnimation) {
        // FGlowCount rises by 10 per tick while the glow lies within the filled width. After 150
        // such ticks the glow moves 3 units per tick. Once it passes the end of the filled part,
        // it restarts at -60 with the count at zero.
        if (FGlowCount >= 1500)
            FGlowPos += 3;
        const gp::TGPRectF done =
            FAppearance.CalculateProgressRectangle(ClientRect(), FPosition, FMaximum, FMinimum);
        if (done.Width >= FGlowPos) {
            FGlowCount += 10;
        } else {
            FGlowCount = 0;
            FGlowPos = -60;
        }
        update();
    }
}

void TFxSplashProgressBar::Paint(fw::TCanvas& canvas)
{
    gp::TGPGraphics g(canvas.Painter());
    g.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(gdip::TextRenderingHintClearTypeGridFit);
    const fw::TRect r = ClientRect();
    FAppearance.Draw(g, r, FPosition, FMaximum, FMinimum);
    // No glow is drawn at a position of zero or below, or when the filled part is empty.
    if (!FGlowAnimation || FPosition <= 0)
        return;
    const gp::TGPRectF done = FAppearance.CalculateProgressRectangle(r, FPosition, FMaximum, FMinimum);
    const gp::TGPRectF in = FAppearance.GetInsideRectF(r);
    if (done.Width <= 0)
        return;
    // Two 30-unit gradients meet at FGlowPos with alpha 120 and fade out on each side; the clip
    // keeps them on the filled part.
    g.SetClip(done);
    const gp::REAL x = gp::REAL(FGlowPos);
    Gradient(g, {x - 30, in.Y, 30, in.Height}, gp::ComposeArgb(0, 255, 255, 255),
             gp::ComposeArgb(120, 255, 255, 255), gdip::LinearGradientModeHorizontal);
    Gradient(g, {x, in.Y, 30, in.Height}, gp::ComposeArgb(120, 255, 255, 255),
             gp::ComposeArgb(0, 255, 255, 255), gdip::LinearGradientModeHorizontal);
    g.ResetClip();
}

} // namespace fx
