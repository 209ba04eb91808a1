/*
 * Unit tests for the panel drawing helpers. They cover colour arithmetic, frame and border
 * painting, accelerator text, angled and TrueType fonts, gradient rendering and banding,
 * transparent bitmap blits, the shared blink timer, frame-controller notifications, LED button
 * layout and the LED palette. Most drawing tests paint onto a small ImageCanvas and compare single
 * pixels at fixed coordinates, so every expected point depends on the exact rectangle sizes chosen
 * here. Timer-driven tests use FakeTimerScope, so time moves only through explicit Advance calls.
 */
#include "PanelsTestUtil.h"

#include "controls/panels/LedBase.h"
#include "controls/panels/SkCommon.h"
#include "controls/panels/SkGraphics.h"
#include "runtime/Timer.h"

#include <QFontInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace fw;
using namespace sk;
using panels_test::ImageCanvas;

// Each case computes its actual colour when the table is built, and the loop then compares it with
// the expected RGB. The two "10" cases pin ShiftColor with a negative amount to the same result as
// DarkenColor with that amount. "hue 239 equals hue 0" checks that hue wraps on a 239 divisor
// rather than 240.
TEST(SkColors, WorkedValues)
{
    struct Case {
        const char* name;
        TColor got;
        TColor want;
    };
    const Case cases[] = {
        {"darken button face 10", DarkenColor(clBtnFace, 10), RGB(203, 198, 188)},
        {"darken button face 50", DarkenColor(clBtnFace, 50), RGB(165, 157, 141)},
        {"lighten button shadow 30", LightenColor(clBtnShadow, 30), RGB(159, 159, 159)},
        {"darken silver 100 (tinted push frame)", DarkenColor(clSilver, 100), RGB(86, 86, 86)},
        {"lighten near white is white", LightenColor(RGB(250, 250, 250), 100), clWhite},
        {"lighten button face 100 is white", LightenColor(clBtnFace, 100), clWhite},
        {"hue 160 on the 239 divisor", ColorFromHls(160, 240, 120), RGB(4, 0, 255)},
        {"hue 239 equals hue 0", ColorFromHls(239, 240, 120), ColorFromHls(0, 240, 120)},
        {"zero lightness is black", ColorFromHls(80, 240, 0), clBlack},
        {"mix white and hot-track colour 190", MixColors(clWhite, 0x149BF0, 190), RGB(251, 230, 195)},
        {"shift 0 returns the colour", ShiftColor(clBtnFace, 0), clBtnFace},
        {"shift negative darkens", ShiftColor(clBtnFace, -10), RGB(203, 198, 188)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want) << std::hex << c.got;
    }
}

// The red case shows the HLS scale: a fully saturated primary gives S = 240 and L = 120. Rotating
// red by 120 must land on hue 120, so OppositeHueColor adds the offset to the source hue.
TEST(SkColors, SplitAndCompare)
{
    const THls face = SplitColorHls(clBtnFace);
    EXPECT_EQ(face.H, 27);
    EXPECT_EQ(face.S, 29);
    EXPECT_EQ(face.L, 194);
    const THls red = SplitColorHls(clRed);
    EXPECT_EQ(red.H, 0);
    EXPECT_EQ(red.S, 240);
    EXPECT_EQ(red.L, 120);
    EXPECT_TRUE(ColorsNearlyEqual(clBtnFace, RGB(200, 200, 190)));
    EXPECT_FALSE(ColorsNearlyEqual(clBlack, clWhite));
    EXPECT_EQ(HueOfColor(OppositeHueColor(clRed, 120)), 120);
}

// Passing clNone for the first colour paints no left or top line, yet the returned rectangle still
// shrinks by one on every side. Callers can therefore lay out content the same way whether or not
// a line was drawn. The point (9, 0) shows the right line covering the top-right corner.
TEST(SkFrames, SideLinesShrinkEvenWithoutColour)
{
    ImageCanvas ic(10, 8);
    const TRect r = PaintSideLines(*ic.canvas, Rect(0, 0, 10, 8), clNone, clRed, AllSides);
    EXPECT_EQ(r, Rect(1, 1, 9, 7));
    EXPECT_EQ(ic.At(0, 3), clWhite); // no left line
    EXPECT_EQ(ic.At(9, 3), clRed);
    EXPECT_EQ(ic.At(4, 7), clRed);
    EXPECT_EQ(ic.At(9, 0), clRed); // the right line starts at the top
}

// The frame is drawn on a 12 by 10 canvas. The expected inner rectangle shows how many lines each
// style consumes: none 0, flat 1, the others 2. Each pixel list samples the outer ring (x 0 or 11)
// and the inner ring (x 1 or 10) on a middle row.
TEST(SkFrames, StyleFramesOnFixedCoordinates)
{
    struct Case {
        const char* name;
        TFrameStyle style;
        TRect inner;
        std::vector<std::pair<TPoint, TColor>> pixels;
    };
    // The system colours are resolved to plain RGB first, because ImageCanvas::At returns resolved
    // pixel values.
    const TColor hi = ColorToRGB(clBtnHighlight), sh = ColorToRGB(clBtnShadow), dk = ColorToRGB(cl3DDkShadow),
                 lt = ColorToRGB(cl3DLight);
    const Case cases[] = {
        {"none draws nothing", fsNone, Rect(0, 0, 12, 10), {{{0, 0}, clWhite}, {{11, 9}, clWhite}}},
        {"flat one dark line", fsFlat, Rect(1, 1, 11, 9), {{{0, 0}, dk}, {{11, 9}, dk}, {{1, 1}, clWhite}}},
        {"button up: highlight outside, 3-D light inside",
         fsButtonUp,
         Rect(2, 2, 10, 8),
         {{{0, 5}, hi}, {{11, 5}, dk}, {{1, 5}, lt}, {{10, 5}, sh}}},
        {"lowered: shadow then dark shadow",
         fsLowered,
         Rect(2, 2, 10, 8),
         {{{0, 5}, sh}, {{1, 5}, dk}, {{11, 5}, hi}, {{10, 5}, lt}}},
        {"flat bold: two lines",
         fsFlatBold,
         Rect(2, 2, 10, 8),
         {{{0, 4}, sh}, {{1, 4}, sh}, {{2, 4}, clWhite}}},
        {"groove: etched corners",
         fsGroove,
         Rect(2, 2, 10, 8),
         {{{11, 0}, hi}, {{0, 9}, hi}, {{0, 4}, sh}, {{1, 4}, hi}, {{10, 4}, sh}, {{11, 4}, hi}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh canvas per case keeps one style's pixels from leaking into the next case's
        // checks.
        ImageCanvas ic(12, 10);
        EXPECT_EQ(PaintStyleFrame(*ic.canvas, Rect(0, 0, 12, 10), c.style), c.inner);
        for (const auto& [p, colour] : c.pixels)
            EXPECT_EQ(ic.At(p.X, p.Y), colour) << "at " << p.X << "," << p.Y;
    }
}

// The outer ring uses the face colour lightened or darkened by 100 and the inner ring uses lighten
// 40 and darken 50. With two rings, the 10 by 10 rectangle shrinks to (2, 2, 8, 8).
TEST(SkFrames, TintedPushFrameUsesFaceShades)
{
    ImageCanvas ic(10, 10);
    const TRect r = PaintTintedPushFrame(*ic.canvas, Rect(0, 0, 10, 10), clSilver, false);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    EXPECT_EQ(ic.At(0, 5), LightenColor(clSilver, 100));
    EXPECT_EQ(ic.At(9, 5), DarkenColor(clSilver, 100));
    EXPECT_EQ(ic.At(1, 5), LightenColor(clSilver, 40));
    EXPECT_EQ(ic.At(8, 5), DarkenColor(clSilver, 50));
}

// The rounded sides leave the corner pixel (0, 0) and the far corner (0, 6) untouched but paint
// (1, 1), cutting each corner by one pixel; the rectangle shrinks by 2. The dotted box alternates
// starting at offset 1, so (1, 0) and (0, 1) are black while (0, 0) and (2, 0) stay white.
TEST(SkFrames, RoundedSidesAndDottedBox)
{
    ImageCanvas ic(8, 8);
    EXPECT_EQ(PaintRoundedSides(*ic.canvas, Rect(0, 0, 8, 8), clRed, AllSides), Rect(2, 2, 6, 6));
    EXPECT_EQ(ic.At(0, 0), clWhite);
    EXPECT_EQ(ic.At(1, 1), clRed);
    EXPECT_EQ(ic.At(0, 2), clRed);
    EXPECT_EQ(ic.At(0, 6), clWhite);
    ImageCanvas dots(6, 6);
    EXPECT_EQ(PaintDottedBox(*dots.canvas, Rect(0, 0, 6, 6)), Rect(1, 1, 5, 5));
    EXPECT_EQ(dots.At(0, 0), clWhite);
    EXPECT_EQ(dots.At(1, 0), clBlack);
    EXPECT_EQ(dots.At(2, 0), clWhite);
    EXPECT_EQ(dots.At(0, 1), clBlack);
}

// With a rounded outer style, the pixels outside the rounding are filled with ParentColor (lime
// here), not left unpainted. The first rounded line at (1, 1) is the button shadow shifted by 30.
TEST(SkFrames, PanelFrameRoundedFaceCorners)
{
    ImageCanvas ic(10, 10);
    TPanelFrameArgs a;
    a.Outer = fsFlatRounded;
    a.Color = clBlue;
    a.ParentColor = clLime;
    const TRect r = PaintPanelFrame(*ic.canvas, Rect(0, 0, 10, 10), a);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    EXPECT_EQ(ic.At(1, 1), ShiftColor(clBtnShadow, 30));
    EXPECT_EQ(ic.At(0, 0), clLime); // the parent's colour outside the rounding
}

TEST(SkText, StripAccelerators)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    // A lone ampersand before a letter is dropped, a doubled one collapses to a single '&', and a
    // trailing one has nothing to mark, so it stays.
    const Case cases[] = {
        {"single before a letter goes", "&Open", "Open"},
        {"doubled gives one", "A&&B", "A&B"},
        {"last stays", "Save&", "Save&"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripAccelerators(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    // The accelerator is returned in lower case ('o' for "&Ok"). An escaped "&&" yields a null
    // QChar.
    EXPECT_EQ(AcceleratorOf(QStringLiteral("&Ok")), QChar(u'o'));
    EXPECT_TRUE(AcceleratorOf(QStringLiteral("A&&B")).isNull());
}

// The angle is given in degrees and stored as Orientation in tenths: 45 becomes 450 and -90
// becomes -900. Every other attribute is copied, and the source font keeps orientation 0.
TEST(SkText, AngledFontIsATurnedCopy)
{
    panels_test::EnsureApp();
    fw::TFont f;
    f.SetName(QStringLiteral("Arial"));
    f.SetHeight(-13);
    f.SetStyle(fw::fsBold | fw::fsItalic | fw::fsUnderline);
    f.SetCharset(1);
    f.SetColor(clRed);
    const std::unique_ptr<fw::TFont> angled = MakeAngledFont(f, 45);
    EXPECT_EQ(angled->Orientation(), 450);
    EXPECT_EQ(angled->Name(), f.Name());
    EXPECT_EQ(angled->Height(), -13);
    EXPECT_EQ(angled->Style(), f.Style());
    EXPECT_EQ(angled->Charset(), 1);
    EXPECT_EQ(f.Orientation(), 0); // the font itself is not turned
    EXPECT_EQ(MakeAngledFont(f, -90)->Orientation(), -900);
}

TEST(SkText, TrueTypeFacesAreToldFromOthers)
{
    panels_test::EnsureApp();
    struct Case {
        const char* family;
        bool trueType;
    };
    // Arial and Tahoma stand for installed TrueType faces; the URW faces are CFF or Type 1.
    for (const Case& c : {Case{"Arial", true}, Case{"Tahoma", true}, Case{"Nimbus Roman", false},
                          Case{"URW Gothic", false}}) {
        SCOPED_TRACE(c.family);
        fw::TFont f;
        f.SetName(QString::fromLatin1(c.family));
        // When a non-TrueType family is missing, Qt substitutes another family, and that family
        // could well be TrueType. Such cases are skipped instead of failing. TrueType cases are
        // never skipped.
        if (!c.trueType && QFontInfo(f.ToQFont()).family() != f.Name())
            continue; // not installed here
        EXPECT_EQ(FontIsTrueType(f), c.trueType);
    }
}

TEST(SkGradients, EdgesAndEmptyRects)
{
    // A zero width yields a null image instead of a drawing.
    EXPECT_TRUE(RenderGradientImage(0, 10, gdHorizontalEnd, clWhite, clBlack).isNull());
    // gdHorizontalEnd changes colour from top to bottom: the last row is exactly the end colour
    // and the first row is still mostly red.
    const QImage v = RenderGradientImage(20, 16, gdHorizontalEnd, clRed, clBlue);
    EXPECT_EQ(FromQColor(v.pixelColor(5, 15)), clBlue); // end colour at the bottom row
    EXPECT_EQ(GetRValue(FromQColor(v.pixelColor(5, 0))) > 200, true);
    const QImage box = RenderGradientImage(4, 4, gdSquareBox, clRed, clBlue);
    EXPECT_EQ(FromQColor(box.pixelColor(0, 0)), clRed); // too small: one plain fill of the start colour
    // The 21 by 21 square box is light at the corners and dark at the centre (10, 10), with
    // opposite corners equal.
    const QImage sq = RenderGradientImage(21, 21, gdSquareBox, clWhite, clBlack);
    EXPECT_EQ(FromQColor(sq.pixelColor(0, 0)), FromQColor(sq.pixelColor(20, 20))); // mirrored quarters
    EXPECT_GT(GetRValue(FromQColor(sq.pixelColor(0, 0))), 200);
    EXPECT_LT(GetRValue(FromQColor(sq.pixelColor(10, 10))), 30);
}

namespace
{
// Reads only the red channel, which equals the grey level for the black-to-white gradients sampled
// here.
int Grey(const QImage& img, int x, int y)
{
    return qRed(img.pixel(x, y));
}
// The lengths of the runs of one colour along row y.
std::vector<int> RowRuns(const QImage& img, int y)
{
    std::vector<int> runs{1};
    for (int x = 1; x < img.width(); ++x) {
        if (img.pixel(x, y) == img.pixel(x - 1, y))
            ++runs.back();
        else
            runs.push_back(1);
    }
    return runs;
}
} // namespace

// On a wide rectangle the diagonal sweep still runs corner to corner: the other two corners lie halfway.
TEST(SkGradients, DiagonalsRunCornerToCornerOnAWideRectangle)
{
    // The sweep runs from the bottom-left corner to the top-right corner, so the top-left (0, 0)
    // and the bottom-right (199, 19) must sit near mid-grey. If the sweep followed the width
    // alone, the 20-pixel height would barely change the colour.
    const QImage up = RenderGradientImage(200, 20, gdDiagonalUp, clBlack, clWhite);
    EXPECT_LT(Grey(up, 0, 19), 10);   // start colour at the bottom-left
    EXPECT_GT(Grey(up, 199, 0), 245); // end colour at the top-right
    EXPECT_NEAR(Grey(up, 0, 0), 128, 16);
    EXPECT_NEAR(Grey(up, 199, 19), 128, 16);
    // In column 100 the top and bottom rows must differ by more than 100 grey levels, which holds
    // only if the height carries half the sweep.
    EXPECT_GT(Grey(up, 100, 0) - Grey(up, 100, 19), 100); // the height carries half the sweep
    const QImage down = RenderGradientImage(200, 20, gdDiagonalDown, clBlack, clWhite);
    EXPECT_LT(Grey(down, 0, 0), 10);     // start colour at the top-left
    EXPECT_GT(Grey(down, 199, 19), 245); // end colour at the bottom-right
    EXPECT_NEAR(Grey(down, 0, 19), 128, 16);
    EXPECT_NEAR(Grey(down, 199, 0), 128, 16);
    // Equal start and end colours must give a uniform fill with no rounding drift.
    const QImage same = RenderGradientImage(200, 20, gdDiagonalDown, clRed, clRed);
    EXPECT_EQ(FromQColor(same.pixelColor(150, 10)), clRed);
}

// A colour-steps argument k groups the pixels into bands of at least m + 1 = k pixels (k above 8 counts
// bands: 255 div k + 1); with k = 1 every colour change starts a band.
TEST(SkGradients, ColourStepsMakeBandsOfAtLeastThatManyPixels)
{
    struct Case {
        int steps, minRun;
    };
    // Worked bands: steps 16 gives 255 / 16 + 1 = 16 pixels, 64 gives 255 / 64 + 1 = 4, and 255
    // gives 255 / 255 + 1 = 2. Steps at or below 8 give runs equal to the steps.
    for (const Case& c : {Case{1, 1}, Case{4, 4}, Case{8, 8}, Case{16, 16}, Case{64, 4}, Case{255, 2}}) {
        SCOPED_TRACE(c.steps);
        const QImage img = RenderGradientImage(200, 8, gdVerticalEnd, clBlack, clWhite, c.steps);
        std::vector<int> runs = RowRuns(img, 4);
        // Only the first run is dropped, because it holds the remainder and may be shorter.
        runs.erase(runs.begin()); // the band at the left edge takes what is left over
        ASSERT_FALSE(runs.empty());
        EXPECT_GE(*std::min_element(runs.begin(), runs.end()), c.minRun);
        if (c.minRun > 1) { // each colour change ends a band as soon as it is wide enough
            // The minimum must equal the band width exactly, not just exceed it, so a band closes
            // as soon as it is wide enough.
            EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), c.minRun);
        }
    }
    const auto colours = [](const QImage& img) {
        std::set<QRgb> seen;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                seen.insert(img.pixel(x, y));
        return seen.size();
    };
    // The diagonal sweep of 202 steps: about one colour a step, or a quarter of that in bands of four.
    EXPECT_GT(colours(RenderGradientImage(200, 20, gdDiagonalUp, clBlack, clWhite, 1)), 150u);
    // About 202 steps in bands of four give roughly 50 colours, so fewer than 56 shows the banding
    // took effect.
    EXPECT_LT(colours(RenderGradientImage(200, 20, gdDiagonalUp, clBlack, clWhite, 4)), 56u);
    EXPECT_LT(colours(RenderGradientImage(40, 40, gdSquareBox, clBlack, clWhite, 4)),
              colours(RenderGradientImage(40, 40, gdSquareBox, clBlack, clWhite, 1)));
}

// The 4 by 2 bitmap has teal as its key colour, red at (0, 0) and blue at (3, 0). Tiles start at x
// 0, 4 and 8, and the last tile is cut to 2 pixels. So x 8 shows bitmap x 0 (red), x 7 shows
// bitmap x 3 (blue), and x 9 shows bitmap x 1 (teal, so the target stays white).
TEST(SkBitmaps, TransparentTileCutsTheLastTile)
{
    QImage bmp(4, 2, QImage::Format_RGB32);
    bmp.fill(ToQColor(clTeal));
    bmp.setPixelColor(0, 0, Qt::red);
    bmp.setPixelColor(3, 0, Qt::blue);
    ImageCanvas ic(10, 2);
    TileTransparentBitmap(*ic.canvas, bmp, Rect(0, 0, 10, 2), clTeal);
    EXPECT_EQ(ic.At(0, 0), clRed);
    EXPECT_EQ(ic.At(4, 0), clRed);
    EXPECT_EQ(ic.At(8, 0), clRed); // half tile shows the left half
    EXPECT_EQ(ic.At(7, 0), clBlue);
    EXPECT_EQ(ic.At(9, 0), clWhite);
    EXPECT_EQ(ic.At(1, 1), clWhite); // key colour leaves the target
}

TEST(SkBitmaps, StretchedKeyColourLeavesNoFringe)
{
    QImage bmp(3, 3, QImage::Format_RGB32);
    bmp.fill(ToQColor(clOlive));
    bmp.setPixelColor(1, 1, Qt::red);
    ImageCanvas ic(9, 9);
    // The 3 by 3 bitmap is stretched three times. Every target pixel must be either the untouched
    // white or pure red; a scaled pixel blended with the olive key would fail the check.
    DrawTransparentBitmap(*ic.canvas, bmp, Rect(0, 0, 9, 9), clOlive);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const TColor p = ic.At(x, y);
            EXPECT_TRUE(p == clWhite || p == clRed) << x << "," << y;
        }
}

TEST(SkBlinking, OnAndOffIntervalsTheRightWayRound)
{
    panels_test::EnsureApp();
    FakeTimerScope scope;
    TSkBlinkingControlsList list;
    list.SetIntervalOn(100);
    list.SetIntervalOff(300);
    std::vector<std::pair<int, TBlinkState>> log;
    int owner = 0;
    // The callback records the fake time and the state. Returning true keeps the control in the
    // list.
    list.Add(&owner, [&](TBlinkState s) {
        log.emplace_back(scope.Fake.Now(), s);
        return true;
    });
    scope.Fake.Advance(1000);
    // off lasts 300, on lasts 100
    const std::vector<std::pair<int, TBlinkState>> want = {
        {300, bsOn}, {400, bsOff}, {700, bsOn}, {800, bsOff}};
    EXPECT_EQ(log, want);
}

TEST(SkBlinking, AControlThatLeavesDuringATickIsNotCalled)
{
    panels_test::EnsureApp();
    FakeTimerScope scope;
    TSkBlinkingControlsList list;
    int first = 0, second = 0;
    std::vector<int*> called;
    // The first control's blink destroys the second one (as closing a window would).
    list.Add(&first, [&](TBlinkState) {
        called.push_back(&first);
        list.Remove(&second);
        return true;
    });
    list.Add(&second, [&](TBlinkState) {
        called.push_back(&second);
        return true;
    });
    // One off interval from the start brings the first tick.
    scope.Fake.Advance(list.IntervalOff());
    EXPECT_EQ(called, std::vector<int*>{&first});
    EXPECT_EQ(list.Count(), 1);
    // A control is listed once; one that left may come back.
    list.Add(&first, {});
    EXPECT_EQ(list.Count(), 1);
    list.Add(&second, [&](TBlinkState) {
        called.push_back(&second);
        return true;
    });
    EXPECT_EQ(list.Count(), 2);
    list.Remove(&first);
    called.clear();
    // After the first control is removed, the next tick, one on interval later, reaches only the
    // second.
    scope.Fake.Advance(list.IntervalOn());
    EXPECT_EQ(called, std::vector<int*>{&second});
}

namespace
{
// Records each notified property in order so the test can compare the full sequence.
struct Recorder : ISkFramed {
    std::vector<TSkFrameControllerProperty> seen;
    void NotifyFramingChanged(TSkFrameController*, TSkFrameControllerProperty p) override
    {
        seen.push_back(p);
    }
};
} // namespace

TEST(SkFrameController, PropagatesAndCouplesColours)
{
    TSkFrameController fc;
    Recorder r;
    fc.AddControl(&r);
    // Adding a control sends it one fcpAll notification straight away.
    EXPECT_EQ(r.seen, std::vector<TSkFrameControllerProperty>{fcpAll});
    fc.SetParentColor(true);
    // FocusColor tracked the old colour, so it follows the new one. Setting an explicit colour
    // also clears ParentColor.
    fc.SetColor(clYellow); // focus colour equalled the old colour: both change, parent colour cleared
    EXPECT_EQ(fc.FocusColor(), clYellow);
    EXPECT_FALSE(fc.ParentColor());
    fc.BeginUpdate();
    fc.SetFrameStyle(fsRaised);
    fc.SetFrameColor(clRed);
    const std::size_t before = r.seen.size();
    // Changes made between BeginUpdate and EndUpdate are sent as a single fcpAll, not once per
    // setter.
    fc.EndUpdate();
    EXPECT_EQ(r.seen.size(), before + 1);
    EXPECT_EQ(r.seen.back(), fcpAll);
    fc.EndUpdate(); // unbalanced: stays at 0 and still propagates
    EXPECT_EQ(r.seen.size(), before + 2);
    fc.SetFrameSides(SideBit(sdTop));
    r.seen.clear();
    // Turning on hot tracking also makes the frame visible and resets the sides set above from
    // top-only to all sides. Visibility is notified before hot tracking.
    fc.SetFrameHotTrack(true); // shows the frame through its setter, on all sides
    EXPECT_TRUE(fc.FrameVisible());
    EXPECT_EQ(fc.FrameSides(), AllSides);
    EXPECT_EQ(r.seen, (std::vector<TSkFrameControllerProperty>{fcpFrameVisible, fcpFrameHotTrack}));
    fc.RemoveControl(&r);
    EXPECT_EQ(fc.ControlCount(), 0);
}

TEST(LedRoutines, ButtonLayoutAndFrames)
{
    TPoint img;
    TRect text;
    // The expected image Y of 2 matches centring the 12-pixel-high image in the 16-pixel height:
    // (16 - 12) / 2 = 2.
    CalcButtonLayoutSized(Rect(0, 0, 47, 16), 20, 13, 1, -1, 5, {12, 12}, img, text);
    EXPECT_EQ(img.X, 5);
    EXPECT_EQ(text.Left, 22);
    EXPECT_EQ(img.Y, 2);
    ImageCanvas ic(10, 10);
    TRect r = Rect(0, 0, 10, 10);
    // A width of 0 draws nothing and leaves the rectangle as it was. A width of 2 shrinks it by 2
    // on each side.
    DrawFrame3D(*ic.canvas, r, clRed, clBlue, 0);
    EXPECT_EQ(r, Rect(0, 0, 10, 10));
    DrawFrame3D(*ic.canvas, r, clRed, clBlue, 2);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    // Only the top-left corner takes the first colour. The bottom-left and top-right corners show
    // the second colour.
    EXPECT_EQ(ic.At(0, 0), clRed);
    EXPECT_EQ(ic.At(9, 9), clBlue);
    EXPECT_EQ(ic.At(0, 9), clBlue);
    EXPECT_EQ(ic.At(9, 0), clBlue);
}

TEST(LedPalette, ColoursEventsAndRecolour)
{
    TLedPalette p;
    p.SetLow(clOlive);
    p.SetHigh(clYellow);
    // Any index of 0 or below maps to Low and any index of 1 or above maps to High.
    EXPECT_EQ(p.Colors(-1), clOlive);
    EXPECT_EQ(p.Colors(0), clOlive);
    EXPECT_EQ(p.Colors(1), clYellow);
    EXPECT_EQ(p.Colors(255), clYellow);
    int events = 0;
    TLedPalette q;
    q.OnChange = [&](TLedPersistent*) { ++events; };
    // Assign fires OnChange exactly once.
    q.Assign(p);
    EXPECT_EQ(events, 1);
    // An unbalanced EndUpdate still fires a change. The later BeginUpdate still holds back SetLow
    // until its matching EndUpdate.
    q.EndUpdate();
    EXPECT_EQ(events, 2);
    q.BeginUpdate();
    q.SetLow(clRed);
    EXPECT_EQ(events, 2); // a single BeginUpdate after the unbalanced End still holds
    q.EndUpdate();
    EXPECT_EQ(events, 3);
    // Low = yellow: dark pixels become yellow and are not then taken for the light colour.
    TLedPalette swap;
    swap.SetLow(clWhite);
    swap.SetHigh(clBlack);
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixelColor(0, 0, Qt::black);
    img.setPixelColor(1, 0, Qt::white);
    // Black is mapped to Low (white) and white to High (black). The pixel just turned white must
    // not then be taken for the light colour and turned black again.
    swap.ToBMP(img, clBlack, clWhite);
    EXPECT_EQ(FromQColor(img.pixelColor(0, 0)), clWhite);
    EXPECT_EQ(FromQColor(img.pixelColor(1, 0)), clBlack);
}
