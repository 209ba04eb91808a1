#include "controls/smooth/SplashItems.h"

#include <algorithm>
#include <memory>

namespace fx
{

namespace
{
// Empty until SetVersionInfoReader installs a reader, so ReadVersionInfo does nothing before that.
std::function<std::optional<TVersionStrings>()> FVersionReader;

gp::ARGB Argb(int opacity, fw::TColor c)
{
    // The opacity is clamped before it is narrowed to a byte: 300 becomes 255, not the wrapped
    // value 44, and -5 becomes 0.
    return gp::ArgbFromColor(std::uint8_t(std::clamp(opacity, 0, 255)), c);
}
} // namespace

void SetVersionInfoReader(std::function<std::optional<TVersionStrings>()> reader)
{
    FVersionReader = std::move(reader);
}

TSplashHeadingText::TSplashHeadingText()
{
    FFont.SetName(QStringLiteral("Tahoma"));
}

void TSplashHeadingText::SetText(const QString& v)
{
    // An equal text returns here, so OnChange is raised only by a real change.
    if (v == FText)
        return;
    FText = v;
    if (OnChange)
        OnChange(this);
}

void TSplashHeadingText::Assign(const TSplashHeadingText& s)
{
    if (&s == this)
        return;
    Angle = s.Angle;
    // The text is written directly rather than through SetText, so Assign raises no OnChange.
    FText = s.FText;
    FFont.Assign(s.FFont);
    Location = s.Location;
    PosX = s.PosX;
    PosY = s.PosY;
    HatchStyle = s.HatchStyle;
    FPicture.Assign(&s.FPicture);
    ColorStart = s.ColorStart;
    ColorEnd = s.ColorEnd;
    OpacityStart = s.OpacityStart;
    OpacityEnd = s.OpacityEnd;
    GradientType = s.GradientType;
}

TBasicProgramInfo::TBasicProgramInfo()
{
    FName.Font().SetSize(14);
    FName.Font().SetStyle(fw::fsBold);
    FVersion.Font().SetSize(14);
    FVersion.PosX = 80;
    FVersion.PosY = 100;
    // Both headings share this forwarder, so a change to either raises the program info's OnChange
    // with the program info as its argument.
    const auto changed = [this](TSplashHeadingText*) {
        if (OnChange)
            OnChange(this);
    };
    FName.OnChange = changed;
    FVersion.OnChange = changed;
}

void TBasicProgramInfo::ReadVersionInfo()
{
    // Nothing is read when AutoLoad is off or no reader is installed, and a reader that returns no
    // value leaves all three texts as they were.
    if (!AutoLoad || !FVersionReader)
        return;
    const std::optional<TVersionStrings> v = FVersionReader();
    if (!v)
        return;
    // Each field is overwritten, so an empty string from the reader empties that text; the two
    // SetText calls raise a notice only when the text differs.
    CopyRight = v->CopyRight;
    FName.SetText(v->ProductName);
    FVersion.SetText(v->FileVersion);
}

bool TSplashItem::Assign(const TCollectionItem& source)
{
    // A source of another item kind gives false, and nothing is copied.
    const auto* s = dynamic_cast<const TSplashItem*>(&source);
    if (!s)
        return false;
    if (s == this)
        return true;
    Text = s->Text;
    ImageIndex = s->ImageIndex;
    Tag = s->Tag;
    FPicture.Assign(&s->FPicture);
    PosX = s->PosX;
    PosY = s->PosY;
    FFont.Assign(s->FFont);
    Visible = s->Visible;
    return true;
}

bool TSplashListItem::Assign(const TCollectionItem& source)
{
    const auto* s = dynamic_cast<const TSplashListItem*>(&source);
    if (!s)
        return false;
    // DisplayRect is not copied; the item keeps its own.
    HTMLText = s->HTMLText;
    Tag = s->Tag;
    ImageIndex = s->ImageIndex;
    return true;
}

TFxSplashHTMLText::TFxSplashHTMLText()
{
    FFont.OnChange = [this](fw::TFont*) {
        if (OnChange)
            OnChange();
    };
}

void TFxSplashHTMLText::Assign(const TFxSplashHTMLText& s)
{
    if (&s == this)
        return;
    // OnChange is moved aside so that the setters below, which compare and notify one by one, stay
    // silent; the font's forwarder also finds it empty.
    const std::function<void()> notify = std::move(OnChange);
    OnChange = nullptr; // one notice for the whole assignment
    SetText(s.FText);
    SetLocation(s.FLocation);
    SetTop(s.FTop);
    SetLeft(s.FLeft);
    SetURLColor(s.FURLColor);
    SetShadowColor(s.FShadowColor);
    SetShadowOffset(s.FShadowOffset);
    FFont.Assign(s.FFont);
    OnChange = notify;
    // Raised once even when no property differed.
    if (OnChange)
        OnChange();
}

TFxSplashTopLayerItem::TFxSplashTopLayerItem()
{
    FHTMLText.OnChange = [this] { Changed(); };
    FFill.OnChange = [this](TGDIPFill*) { Changed(); };
}

bool TFxSplashTopLayerItem::Assign(const TCollectionItem& source)
{
    const auto* s = dynamic_cast<const TFxSplashTopLayerItem*>(&source);
    if (!s)
        return false;
    if (s == this)
        return true;
    FVisible = s->FVisible;
    FTop = s->FTop;
    FLeft = s->FLeft;
    FAlign = s->FAlign;
    FWidth = s->FWidth;
    FHeight = s->FHeight;
    FFill.Assign(s->FFill);
    FHTMLText.Assign(s->FHTMLText);
    // The fill and text Assign calls may already have notified through the constructor's hooks
    // (the text's Assign always raises its OnChange when one is set), so the collection can hear
    // several notices for one Assign.
    Changed();
    return true;
}

// ---------------------------------------------------------------------------------------------------

QSize DrawHeadingText(gp::TGPGraphics* g, const QString& text, int x, int y, gdip::TextRenderingHint hint,
                      int angle, bool measureOnly, fw::TColor colorStart, fw::TColor colorEnd,
                      int opacityStart, int opacityEnd, int hatchStyle, const TFxGDIPPicture* picture,
                      gp::TFxGradientType gradientType, const fw::TFont& font)
{
    // Returns before a font is made or the graphics is touched.
    if (text.isEmpty() || !g)
        return {0, 0};
    std::unique_ptr<gp::TGPFont> f(gp::TGPGraphics::MakeFont(font));
    g->SetTextRenderingHint(hint);
    gp::TGPStringFormat format;
    format.SetAlignment(gdip::StringAlignmentNear);
    gp::TGPRectF box;
    // The string is measured in a 1500 x 500 layout box at (x, y); only the width and height of
    // the result are kept.
    g->MeasureString(text, int(text.size()), f.get(), {gp::REAL(x), gp::REAL(y), 1500, 500}, &format, box);
    const int w = gp::Round(box.Width), h = gp::Round(box.Height);
    // Measuring builds no brush and draws nothing.
    if (measureOnly)
        return {w, h};
    const gp::ARGB start = Argb(opacityStart, colorStart), end = Argb(opacityEnd, colorEnd);
    // With no end colour a two-colour brush has nothing to blend to, so gradients fall back to
    // solid; texture and none keep their type.
    if (colorEnd == fw::clNone && gradientType != gp::gtTexture && gradientType != gp::gtNone)
        gradientType = gp::gtSolid;
    const gp::REAL X = gp::REAL(x), Y = gp::REAL(y), W = gp::REAL(w), H = gp::REAL(h);
    std::unique_ptr<gp::TGPBrush> brush;
    std::unique_ptr<gp::TGPImage> image;
    switch (gradientType) {
    case gp::gtSolid:
        brush = std::make_unique<gp::TGPSolidBrush>(start);
        break;
    case gp::gtVertical:
        brush = std::make_unique<gp::TGPLinearGradientBrush>(gp::TGPPointF{X, Y}, gp::TGPPointF{X, Y + H},
                                                             start, end);
        break;
    case gp::gtHorizontal:
        brush = std::make_unique<gp::TGPLinearGradientBrush>(gp::TGPPointF{X, Y}, gp::TGPPointF{X + W, Y},
                                                             start, end);
        break;
    case gp::gtForwardDiagonal:
        brush = std::make_unique<gp::TGPLinearGradientBrush>(gp::TGPPointF{X, Y}, gp::TGPPointF{X + W, Y + H},
                                                             start, end);
        break;
    case gp::gtBackwardDiagonal:
        // Runs from bottom-left to top-right with the colours swapped, so the start colour ends at
        // the top-right.
        brush = std::make_unique<gp::TGPLinearGradientBrush>(gp::TGPPointF{X, Y + H}, gp::TGPPointF{X + W, Y},
                                                             end, start);
        break;
    case gp::gtAngle: {
        // The gradient rectangle is 10 larger each way, matching the draw box below.
        auto b = std::make_unique<gp::TGPLinearGradientBrush>(gp::TGPRectF{X, Y, W + 10, H + 10}, start, end,
                                                              gp::REAL(angle), true);
        b->SetGammaCorrection(true);
        brush = std::move(b);
        break;
    }
    case gp::gtHatch:
        brush = std::make_unique<gp::TGPHatchBrush>(hatchStyle, start, end);
        break;
    case gp::gtTexture:
        // An empty or absent picture leaves no brush, so nothing is drawn, yet the measured size
        // is still returned.
        if (picture && !picture->Empty()) {
            image = std::make_unique<gp::TGPImage>(picture->Data());
            brush = std::make_unique<gp::TGPTextureBrush>(image.get(), gdip::WrapModeTile);
        }
        break;
    default:
        break;
    }
    // gtNone and an unusable texture reach here with no brush and skip drawing.
    if (brush)
        g->DrawString(text, int(text.size()), f.get(), {X, Y, gp::REAL(gp::Round(W + 10)), H + 10}, &format,
                      brush.get());
    return {w, h};
}

void DrawPicture(gp::TGPGraphics& g, int x, int y, const TFxGDIPPicture& picture)
{
    if (picture.Empty())
        return;
    gp::TGPBitmap image(picture.Data());
    const int w = int(image.GetWidth()), h = int(image.GetHeight());
    // A bitmap that decodes to zero size is skipped.
    if (w <= 0 || h <= 0)
        return;
    const gp::TGPImageFormat format = image.GetFormat();
    // A photograph has no key colour: only pictures that can carry one are keyed.
    if (format == gp::ifPNG || format == gp::ifJPEG) {
        g.DrawImageRect(&image, x, y, w, h);
        return;
    }
    gp::ARGB key = 0;
    // The key is the bottom-left pixel at (0, h-1); equal low and high keys make exactly that
    // colour transparent.
    image.GetPixel(0, h - 1, key);
    gp::TGPImageAttributes attributes;
    attributes.SetColorKey(key, key);
    g.DrawImage(&image, {gp::REAL(x), gp::REAL(y), gp::REAL(w), gp::REAL(h)}, 0, 0, gp::REAL(w), gp::REAL(h),
                gdip::UnitPixel, &attributes);
}

// ---------------------------------------------------------------------------------------------------

fw::TRect ProgramInfoArea(int w, int h, const TGDIPFill& fill)
{
    // Right and bottom are inclusive edges, hence w - 1 and h - 1.
    fw::TRect r{0, 0, w - 1, h - 1};
    // Half the border width, rounded up (border 3 gives 2); a clNone border or shadow takes no
    // room.
    const int s = fill.BorderColor() != fw::clNone ? (fill.BorderWidth() + 1) / 2 : 0;
    const int o = fill.ShadowColor() != fw::clNone ? fill.ShadowOffset() : 0;
    r = {r.Left + s, r.Top + s, r.Right - s, r.Bottom - s};
    // Right and bottom lose the border again plus the shadow offset. With a 200 x 100 window,
    // border 3, shadow 4 and rounding 10: Left and Top are 7, Right 181 and Bottom 86 before the
    // last 5 are taken off Right.
    r.Right = r.Right - s - o;
    r.Bottom = r.Bottom - s - o;
    const int k = fill.Rounding() / 2;
    r = {r.Left + k, r.Top + k, r.Right - k, r.Bottom - k};
    r.Right -= 5;
    return r;
}

namespace
{
// The area and the three texts' locations and sizes, as the places are worked out from them.
struct TInfoLayout {
    int L, T, R, B;
    TItemLocation Name, Version, CopyRight;
    int nw, nh, vw, vh, cw, ch;
    // Integer centring: L 10, R 110 and width 40 give 40.
    int centred(int width) const { return L + (R - L - width) / 2; }
};

QPoint NamePlace(const TInfoLayout& a, QPoint custom)
{
    const auto [L, T, R, B, name, version, copyRight, nw, nh, vw, vh, cw, ch] = a;
    const auto centred = [&](int width) { return a.centred(width); };
    switch (name) {
    case ilTopLeft:
        return {L, T};
    case ilTopCenter:
        return {centred(nw), T};
    case ilTopRight:
        // When the version shares the top-right corner the name moves left by the version width
        // plus 1, so the two sit side by side.
        return {R - nw - (version == ilTopRight && vw > 0 ? vw + 1 : 0), T};
    case ilBottomLeft:
        return {L, B - nh - (copyRight == ilBottomLeft && ch > 0 ? ch + 3 : 0)};
    case ilBottomCenter:
        // Bottom-centre also lifts by the version height, and does not test ch > 0.
        return {centred(nw), B - nh - (copyRight == ilBottomCenter ? ch + 3 + vh : 0)};
    case ilBottomRight:
        return {R - nw - (version == ilBottomRight && vw > 0 ? vw + 1 : 0),
                B - nh - (copyRight == ilBottomRight && ch > 0 ? ch + 3 : 0)};
    case ilCustom:
        return custom;
    }
    // Reached only for a value outside the enum, which gives (0, 0).
    return {};
}

QPoint VersionPlace(const TInfoLayout& a, QPoint custom)
{
    const auto [L, T, R, B, name, version, copyRight, nw, nh, vw, vh, cw, ch] = a;
    const auto centred = [&](int width) { return a.centred(width); };
    const int up = ch > 0 ? ch + 3 : 0;
    switch (version) {
    case ilTopLeft:
        // Placed right of a top-left name and centred on its height: nh 20 and vh 14 give T + 3.
        return name == ilTopLeft && nw >= 1 ? QPoint(L + nw + 1, T + (nh - vh) / 2) : QPoint(L, T);
    case ilTopCenter:
        // A top-centre version sits below a top-centre name by nh + vh.
        return {centred(vw), T + (name == ilTopCenter ? nh + vh : 0)};
    case ilTopRight:
        return {R - vw, T};
    case ilBottomLeft:
        return (name == ilBottomLeft && nw > 0 ? QPoint(L + nw + 1, B - nh) : QPoint(L, B - vh)) -
               QPoint(0, copyRight == ilBottomLeft ? up : 0);
    case ilBottomCenter:
        return {centred(vw), (nh < 1 ? B - vh : B - nh) - (copyRight == ilBottomCenter ? up : 0)};
    case ilBottomRight:
        return {R - vw, (nh < 1 ? B - vh : B - nh) - (copyRight == ilBottomRight ? up : 0)};
    case ilCustom:
        return custom;
    }
    return {};
}

QPoint CopyRightPlace(const TInfoLayout& a, QPoint custom)
{
    const auto [L, T, R, B, name, version, copyRight, nw, nh, vw, vh, cw, ch] = a;
    const auto centred = [&](int width) { return a.centred(width); };
    const auto below = [&, name = name, version = version, nh = nh, vh = vh](TItemLocation at) {
        if (name == at && nh > 0)
            return nh + 3;
        if (version == at && vh > 0)
            return vh + 3;
        return 0;
    };
    switch (copyRight) {
    case ilTopLeft:
        return {L, T + below(ilTopLeft)};
    case ilTopCenter:
        return {centred(cw), T + below(ilTopCenter)};
    case ilTopRight:
        return {R - cw, T + below(ilTopRight)};
    case ilBottomLeft:
        return {L, B - ch};
    case ilBottomCenter:
        return {centred(cw), B - ch};
    case ilBottomRight:
        return {R - cw, B - ch};
    case ilCustom:
        return custom;
    }
    return {};
}
} // namespace

TProgramInfoPlaces PlaceProgramInfo(const fw::TRect& a, TItemLocation name, QSize n, TItemLocation version,
                                    QSize v, TItemLocation copyRight, QSize c, QPoint nameCustom,
                                    QPoint versionCustom, QPoint copyRightCustom)
{
    // One layout feeds all three rules, so each rule sees the others' locations and sizes.
    const TInfoLayout l{a.Left,    a.Top,      a.Right,   a.Bottom,   name,      version,   copyRight,
                        n.width(), n.height(), v.width(), v.height(), c.width(), c.height()};
    return {NamePlace(l, nameCustom), VersionPlace(l, versionCustom), CopyRightPlace(l, copyRightCustom)};
}

std::vector<fw::TRect> StackListItems(const fw::TRect& rect, int space, const std::vector<int>& heights)
{
    std::vector<fw::TRect> out;
    const int width = rect.Right - rect.Left;
    int y = rect.Top;
    for (int h : heights) {
        // Every rectangle has the area's width; tops are spaced by each height plus space.
        out.push_back({rect.Left, y, rect.Left + width, y + h});
        y += h + space;
    }
    // An empty list, or one whose last item fits, is returned unmoved.
    if (out.empty() || out.back().Bottom <= rect.Bottom)
        return out;
    int overflow = out.back().Bottom - rect.Bottom;
    std::size_t first = 0;
    // Drops the oldest items while the overflow lasts, always keeping the last. Area 0..100,
    // heights 40, 40, 40 and space 8 give tops 0, 48, 96 and overflow 36; dropping one leaves -12.
    while (overflow > 0 && first + 1 < out.size()) {
        overflow -= heights[first] + space;
        out[first] = {-1, -1, -1, -1};
        ++first;
    }
    // Moves the first kept item to the top: in the example the shift is 48, so the kept items
    // stand at 0 and 48 and end at 88.
    const int shift = out[first].Top - rect.Top;
    for (std::size_t i = first; i < out.size(); ++i) {
        out[i].Top -= shift;
        out[i].Bottom -= shift;
    }
    return out;
}

fw::TRect TopLayerBox(TAlign align, int x, int y, int w, int h, int left, int top, int width, int height)
{
    const auto box = [](int bx, int by, int bw, int bh) { return fw::TRect{bx, by, bx + bw, by + bh}; };
    switch (align) {
    case alTop:
        // Top and client boxes run from x to w, so their width is w - x.
        return box(x, y, w - x, height);
    case alBottom:
        return box(x, y + h - height, w - x, height);
    case alLeft:
        return box(x, y, width, h);
    case alRight:
        return box(w - width, y, width, h);
    case alClient:
        return box(x, y, w - x, h);
    case alCustom:
        return box(x + left, y + top, width, height);
    case alNone:
        break;
    }
    // alNone gives an empty box at the origin.
    return {0, 0, 0, 0};
}

QPoint TextOrigin(TFxSmoothSplashScreenLocation location, const fw::TRect& b, QSize t)
{
    const int bw = b.Right - b.Left, bh = b.Bottom - b.Top;
    // The locations run row by row in a 3 x 3 grid: cpCenterRight (5) is column 2, row 1; cpCustom
    // (9) falls to column 0 with bottom alignment, and the caller places it itself.
    const int col = int(location) % 3, row = int(location) / 3;
    const int dx = col == 0 ? 0 : col == 1 ? (bw - t.width()) / 2 : bw - t.width();
    const int dy = row == 0 ? 0 : row == 1 ? (bh - t.height()) / 2 : bh - t.height();
    return {b.Left + dx, b.Top + dy};
}

} // namespace fx
