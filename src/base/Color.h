// The one colour type of the program: TColor is 0x00BBGGRR (an integer colour 8421631 is light red),
// or a system colour 0xFF0000nn that the framework resolves. Standard library only; pure values.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fw
{

using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c)
{
    return c & 0xFF;
}
constexpr int GetGValue(TColor c)
{
    return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c)
{
    return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0,
                 clLtGray = 0xC0C0C0, clDkGray = 0x808080;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours: 0xFF000000 | index.
constexpr TColor SysColor(int index)
{
    return TColor(0xFF000000u | unsigned(index));
}
constexpr TColor clScrollBar = SysColor(0), clBackground = SysColor(1), clActiveCaption = SysColor(2),
                 clInactiveCaption = SysColor(3), clMenu = SysColor(4), clWindow = SysColor(5),
                 clWindowFrame = SysColor(6), clMenuText = SysColor(7), clWindowText = SysColor(8),
                 clCaptionText = SysColor(9), clActiveBorder = SysColor(10), clInactiveBorder = SysColor(11),
                 clAppWorkSpace = SysColor(12), clHighlight = SysColor(13), clHighlightText = SysColor(14),
                 clBtnFace = SysColor(15), clBtnShadow = SysColor(16), clGrayText = SysColor(17),
                 clBtnText = SysColor(18), clInactiveCaptionText = SysColor(19),
                 clBtnHighlight = SysColor(20), cl3DDkShadow = SysColor(21), cl3DLight = SysColor(22),
                 clInfoText = SysColor(23), clInfoBk = SysColor(24), clHotLight = SysColor(26),
                 clGradientActiveCaption = SysColor(27), clGradientInactiveCaption = SysColor(28),
                 clMenuHighlight = SysColor(29), clMenuBar = SysColor(30);

// Relative luminance of an RGB colour (0 black .. 1 white), as contrast ratios use it.
inline double Luminance(TColor c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}

// Contrast ratio of two RGB colours (1 .. 21).
inline double Contrast(TColor a, TColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever reads better on an RGB colour (at least 4.5:1 on any colour).
inline TColor ReadableTextOn(TColor back)
{
    return Contrast(back, clBlack) >= Contrast(back, clWhite) ? clBlack : clWhite;
}

// The colour mixed toward the readable one of black and white on back, in the least of sixteen steps
// that make it read at `ratio` against back; the colour itself where it already does.
inline TColor TintToContrast(TColor c, TColor back, double ratio)
{
    const TColor toward = ReadableTextOn(back);
    const int to = GetRValue(toward);
    for (int step = 0; step <= 16; ++step) {
        auto mix = [&](int v) { return v + (to - v) * step / 16; };
        const TColor m = RGB(mix(GetRValue(c)), mix(GetGValue(c)), mix(GetBValue(c)));
        if (Contrast(m, back) >= ratio)
            return m;
    }
    return toward;
}

} // namespace fw
