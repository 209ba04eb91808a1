// The splash screen: its placement rules (program information, list items, top-layer boxes), the
// program information's source, heading texts and pictures as drawn, and the window's life: layered or
// not, translucent or masked, fades, the main form's show, the time-out and the focus hand-over.
#include "controls/smooth/SplashScreen.h"
#include "framework/Control.h"
#include "framework/ImageList.h"
#include "support/ImageBytes.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace fx;

TEST(SplashLayout, ProgramInformationPlaces)
{
    // The area starts at 10, 20 and is 300 wide by 200 high, so the right and bottom edges are 310
    // and 220; every expected point below is worked from those edges and the three sizes.
    const fw::TRect a{10, 20, 310, 220};
    const QSize n(100, 30), v(40, 16), c(80, 12);
    struct Case {
        const char* name;
        TItemLocation nl, vl, cl;
        QPoint name_, version, copyRight;
    } cases[] = {
        {"version beside the name, centred on it, 1 pixel apart",
         ilTopLeft,
         ilTopLeft,
         ilBottomRight,
         {10, 20},
         {111, 27},
         {230, 208}},
        {"copyright below the name", ilTopLeft, ilTopRight, ilTopLeft, {10, 20}, {270, 20}, {10, 53}},
        {"copyright below the version",
         ilBottomLeft,
         ilTopCenter,
         ilTopCenter,
         {10, 190},
         {140, 20},
         {120, 39}},
        {"name and version bottom right, copyright under them",
         ilBottomRight,
         ilBottomRight,
         ilBottomRight,
         {169, 175},
         {270, 175},
         {230, 208}},
        {"custom", ilCustom, ilCustom, ilCustom, {1, 2}, {3, 4}, {5, 6}},
        {"name top right, version too", ilTopRight, ilTopRight, ilCustom, {169, 20}, {270, 20}, {5, 6}},
        {"bottom centre stack",
         ilBottomCenter,
         ilBottomCenter,
         ilBottomCenter,
         {110, 159},
         {140, 175},
         {120, 208}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // The last three points are the custom places, and an ilCustom location returns its point
        // unchanged, as the "custom" row shows.
        const TProgramInfoPlaces p = PlaceProgramInfo(a, t.nl, n, t.vl, v, t.cl, c, {1, 2}, {3, 4}, {5, 6});
        EXPECT_EQ(p.Name, t.name_);
        EXPECT_EQ(p.Version, t.version);
        EXPECT_EQ(p.CopyRight, t.copyRight);
    }
    testapp::EnsureApp();
    TGDIPFill fill;
    // With a plain fill, the area keeps the full height less one and the width less six. The
    // border, shadow and rounding set below then move the origin to 5, 5 and take more off the
    // right and bottom edges.
    EXPECT_EQ(ProgramInfoArea(622, 352, fill), (fw::TRect{0, 0, 621 - 5, 351}));
    fill.SetBorderColor(fw::clBlack);
    fill.SetBorderWidth(3);
    fill.SetShadowOffset(4);
    fill.SetRounding(6);
    EXPECT_EQ(ProgramInfoArea(622, 352, fill),
              (fw::TRect{5, 5, 621 - 2 - 2 - 4 - 3 - 5, 351 - 2 - 2 - 4 - 3}));
}

TEST(SplashLayout, ListItemsScrollTheOldestOut)
{
    const fw::TRect rect{180, 210, 680, 460};
    // Ten items, each 30 high, placed with a gap of 8 into a rectangle that is 460 - 210 = 250
    // high.
    std::vector<int> heights(10, 30);
    const auto r = StackListItems(rect, 8, heights);
    // 10 x 30 + 9 x 8 = 372 > 250: the oldest go, the newest ends just above the bottom.
    int hidden = 0;
    // An item that scrolled out is marked by a Top and a Bottom of -1, not dropped from the
    // result, so the result keeps one entry for each height.
    for (const auto& x : r)
        hidden += x.Top == -1 && x.Bottom == -1;
    // The overflow of 122 takes four items away (38 each while anything is left over).
    EXPECT_EQ(hidden, 4);
    // With four items gone, the fifth item, index 4, takes the rectangle's top, and the six that
    // are left fill 6 x 30 + 5 x 8 = 220 of the 250.
    EXPECT_EQ(r[4].Top, 210);
    EXPECT_EQ(r[9].Bottom, 210 + 6 * 30 + 5 * 8);
    EXPECT_LE(r[9].Bottom, rect.Bottom);
    EXPECT_EQ(r[9].Left, 180);
    EXPECT_EQ(r[9].Right, 680);
    // One item taller than the rectangle stays, at the top.
    const auto one = StackListItems(rect, 8, {400});
    // The oversized item keeps its full height of 400 and so ends at 610, past the rectangle's
    // bottom of 460.
    EXPECT_EQ(one[0], (fw::TRect{180, 210, 680, 610}));
    // No heights give no rectangles.
    EXPECT_TRUE(StackListItems(rect, 8, {}).empty());
}

TEST(SplashLayout, TopLayerBoxesAndTextOrigins)
{
    struct Box {
        TAlign align;
        fw::TRect box;
    } boxes[] = {
        {alTop, {2, 3, 502, 43}},      {alBottom, {2, 363, 502, 403}}, {alLeft, {2, 3, 62, 403}},
        {alRight, {442, 3, 502, 403}}, {alClient, {2, 3, 502, 403}},   {alCustom, {12, 23, 72, 63}},
        {alNone, {0, 0, 0, 0}},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(int(b.align));
        // The arguments give an origin of 2, 3, a right edge of 502, a height of 400, a custom
        // offset of 10, 20 and a box of 60 by 40. So alBottom spans 403 - 40 = 363 to 3 + 400 =
        // 403, alRight spans 502 - 60 = 442 to 502, alCustom starts at 2 + 10, 3 + 20, and alNone
        // gives an empty box.
        EXPECT_EQ(TopLayerBox(b.align, 2, 3, 502, 400, 10, 20, 60, 40), b.box);
    }
    const fw::TRect box{10, 10, 110, 60};
    EXPECT_EQ(TextOrigin(cpTopLeft, box, {20, 10}), QPoint(10, 10));
    // The box is 100 by 50, so centring 20 by 10 gives 10 + (100 - 20) / 2 = 50 and 10 + (50 - 10)
    // / 2 = 30, and the bottom-right corner gives 110 - 20 = 90 and 60 - 10 = 50.
    EXPECT_EQ(TextOrigin(cpCenterCenter, box, {20, 10}), QPoint(50, 30));
    EXPECT_EQ(TextOrigin(cpBottomRight, box, {20, 10}), QPoint(90, 50));
    EXPECT_EQ(TextOrigin(cpCenterCenter, box, {103, 53}), QPoint(9, 9)); // -1.5 toward zero
}

TEST(SplashContent, ProgramInformationComesFromTheProgramWhenItHasAny)
{
    testapp::EnsureApp();
    TBasicProgramInfo info;
    info.ProgramName().SetText(QStringLiteral("Stored name"));
    info.ProgramVersion().SetText(QStringLiteral("V 1.04"));
    info.ReadVersionInfo(); // no reader: the stored texts stay
    EXPECT_EQ(info.ProgramName().Text(), QStringLiteral("Stored name"));
    // A reader that returns no strings leaves the stored texts as they are, just like having no
    // reader at all.
    SetVersionInfoReader([] { return std::optional<TVersionStrings>(); });
    info.ReadVersionInfo();
    EXPECT_EQ(info.ProgramVersion().Text(), QStringLiteral("V 1.04"));
    int changes = 0;
    info.OnChange = [&](TBasicProgramInfo*) { ++changes; };
    SetVersionInfoReader([] {
        return std::optional<TVersionStrings>({QStringLiteral("(c)"), QString(), "2.0"});
    });
    info.ReadVersionInfo();
    EXPECT_EQ(info.CopyRight, QStringLiteral("(c)"));
    EXPECT_EQ(info.ProgramName().Text(), QString()); // a missing entry empties its text
    EXPECT_EQ(info.ProgramVersion().Text(), QStringLiteral("2.0"));
    // One read with changed strings gives two notifications. These are counted only from the
    // moment OnChange was set, so the two earlier reads add nothing.
    EXPECT_EQ(changes, 2);
    info.AutoLoad = false;
    info.ProgramVersion().SetText(QStringLiteral("x"));
    // With AutoLoad off, a read keeps the text set by hand, even though the reader is still set
    // and would return "2.0".
    info.ReadVersionInfo();
    EXPECT_EQ(info.ProgramVersion().Text(), QStringLiteral("x"));
    // The reader is a process-wide setting, so it is cleared here to keep other tests running with
    // no reader.
    SetVersionInfoReader(nullptr);
}

namespace
{
// The colours an image holds apart from its background.
std::set<QRgb> Ink(const QImage& img, QColor background)
{
    std::set<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != background)
                out.insert(img.pixel(x, y));
    return out;
}
} // namespace

TEST(SplashContent, HeadingTextsAndPictures)
{
    testapp::EnsureApp();
    QImage img(200, 60, QImage::Format_ARGB32);
    img.fill(Qt::white);
    fw::TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetSize(20);
    {
        QPainter p(&img);
        gp::TGPGraphics g(p);
        // Empty text draws nothing and reports a size of zero, whatever the colours and the font.
        EXPECT_EQ(DrawHeadingText(&g, QString(), 0, 0, gdip::TextRenderingHintAntiAlias, 0, false, 0xFF,
                                  0xFF0000, 255, 255, 0, nullptr, gp::gtVertical, font),
                  QSize(0, 0));
        // No end colour: drawn solid in the start colour, without anti-aliasing shades of another hue.
        g.SetTextRenderingHint(gdip::TextRenderingHintSystemDefault);
        const QSize s =
            DrawHeadingText(&g, QStringLiteral("HHH"), 5, 5, gdip::TextRenderingHintSystemDefault, 0, false,
                            fw::clRed, fw::clNone, 255, 255, 0, nullptr, gp::gtVertical, font);
        EXPECT_GT(s.width(), 20);
        EXPECT_GT(s.height(), 20);
    }
    // Any shade that red text blends against white keeps its green equal to its blue. So this
    // check fails if a second hue got into the text.
    for (QRgb c : Ink(img, Qt::white)) {
        EXPECT_GT(qRed(c), 200);
        EXPECT_EQ(qGreen(c), qBlue(c));
    }

    // Pictures: PNG and JPEG as they are, a BMP keyed on its bottom-left pixel.
    struct Case {
        const char* format;
        bool keyed;
    } cases[] = {{"PNG", false}, {"JPG", false}, {"BMP", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TFxGDIPPicture pic;
        // Each picture is a solid 10 by 10 blue square, so a BMP keyed on its own bottom-left
        // pixel turns fully transparent.
        ASSERT_TRUE(pic.LoadFromStream(testapp::ImageBytes(10, 10, QColor(0, 0, 255), c.format)));
        QImage out(20, 20, QImage::Format_ARGB32);
        out.fill(Qt::white);
        {
            QPainter p(&out);
            gp::TGPGraphics g(p);
            DrawPicture(g, 5, 5, pic);
        }
        // The picture is drawn at 5, 5, so the pixel at 10, 10 lies inside it. It stays white only
        // when every pixel was keyed away.
        const QColor mid = out.pixelColor(10, 10);
        EXPECT_EQ(mid == QColor(Qt::white), c.keyed);
    }
}

TEST(SplashContent, ItemWithPictureAndImageIndexDrawsOnlyThePicture)
{
    testapp::EnsureApp();
    TFxSmoothSplashScreen splash;
    fw::TCustomImageList images(10, 10);
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.Add(red);
    splash.Images = &images;
    splash.Fill().SetColor(fw::clWhite);
    splash.Fill().SetColorTo(fw::clWhite);
    TSplashItem* item = splash.Items().Add();
    item->PosX = 10;
    item->PosY = 10;
    item->ImageIndex = 0;
    // The item has both image-list entry 0 (solid red) and a blue picture, so any strong red left
    // in the result would come from the image list.
    ASSERT_TRUE(item->Picture().LoadFromStream(testapp::ImageBytes(10, 10, QColor(0, 0, 255))));
    QImage img(60, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        gp::TGPGraphics g(p);
        splash.DrawLayers(g, 60, 40, false);
    }
    // The picture lands at the item's 10, 10 and covers up to 19, 19, so 14, 14 is inside it.
    EXPECT_EQ(img.pixelColor(14, 14), QColor(0, 0, 255));
    for (QRgb c : Ink(img, Qt::white))
        EXPECT_FALSE(qRed(c) > 200 && qGreen(c) < 50 && qBlue(c) < 50);
}

namespace
{
struct Window : ::testing::Test {
    void SetUp() override
    {
        testapp::EnsureApp();
        // Each fade pause is recorded instead of waited, which makes the fades run at once and
        // lets the tests compare the steps' pauses in milliseconds.
        TFxSmoothSplashScreen::SetPause([this](int ms) { pauses.push_back(ms); });
        // The probe answers with the fixture's compositor flag, so a test must set the flag before
        // it shows the splash.
        TFxSmoothSplashScreen::SetCompositorProbe([this] { return compositor; });
    }
    void TearDown() override
    {
        // Both hooks are static, so they are reset here to keep them from outliving the fixture
        // and its captured this.
        TFxSmoothSplashScreen::SetPause(nullptr);
        TFxSmoothSplashScreen::SetCompositorProbe(nullptr);
    }
    // The program's splash: a picture-only background, opacity 249, no fading.
    void ProgramSplash(TFxSmoothSplashScreen& s)
    {
        QImage pic(620, 350, QImage::Format_ARGB32);
        pic.fill(Qt::transparent);
        QPainter p(&pic);
        // The top 100 rows stay transparent and the rest is opaque dark blue. This is the split
        // the mask and buffer checks test at y = 50 and y = 200 or 300.
        p.fillRect(0, 100, 620, 250, QColor(20, 40, 90));
        p.end();
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        pic.save(&buf, "PNG");
        ASSERT_TRUE(s.Fill().Picture().LoadFromStream(bytes));
        s.Fill().SetPicturePosition(ppBottomCenter);
        s.Fill().SetOpacity(249);
        s.Fill().SetColor(fw::clNone);
        s.Fill().SetColorTo(fw::clNone);
        s.DisplayStyle = dsNormal;
        s.TimeOut = 100;
        s.Width = 700;
        s.ListItemsSettings().Rect = {180, 210, 680, 460};
        // White list-item text: the translucent test looks for it as opaque pixels in the buffer.
        s.ListItems().Add()->HTMLText =
            QStringLiteral("<FONT size=\"20\" color=\"clWhite\">Loading Program....</FONT><br>");
    }
    // The pauses asked for, in milliseconds and in the order they came.
    std::vector<int> pauses;
    bool compositor = false;
};
} // namespace

// The window's cut is the picture's pixels at least half opaque, bit for bit as Qt's alpha mask: every
// alpha value, straight or premultiplied, across rows whose width leaves a part byte.
TEST(SplashMask, OpaqueMaskIsQtsAlphaThreshold)
{
    testapp::EnsureApp();
    for (const QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888}) {
        SCOPED_TRACE(int(format));
        QImage picture(261, 5, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x * 7 % 256, y * 40, 90, (x + y * 3) % 256));
        picture = picture.convertToFormat(format);
        const QImage mask = SplashOpaqueMask(picture);
        EXPECT_EQ(mask, picture.createAlphaMask());
        EXPECT_TRUE(mask.pixelIndex(128, 0) == 1 && mask.pixelIndex(127, 0) == 0);
    }
    // An image with no alpha channel gives a null mask rather than an all-opaque one.
    EXPECT_TRUE(SplashOpaqueMask(QImage(4, 4, QImage::Format_RGB32)).isNull());
}

TEST_F(Window, TheProgramsSplashComesAndGoesWithTheMainForm)
{
    fw::FakeTimerScope timers;
    QWidget main;
    TFxSmoothSplashScreen s;
    ProgramSplash(s);
    s.SetMainForm(&main);
    int closes = 0;
    s.OnClose = [&](TFxSmoothSplashScreen*) { ++closes; };
    s.Loaded();
    ASSERT_TRUE(s.Showing());
    TSplashScreenWindow* w = s.SplashWindow();
    // The window takes the picture's 620 by 350 plus two pixels each way, not the Width of 700.
    EXPECT_EQ(w->size(), QSize(622, 352));
    EXPECT_TRUE(w->Layered());
    EXPECT_FALSE(w->Translucent()); // no compositor: cut to the picture instead
    EXPECT_FALSE(w->mask().isEmpty());
    // The transparent top band is cut away, and the opaque part below it stays.
    EXPECT_FALSE(w->mask().contains(QPoint(300, 50)));
    EXPECT_TRUE(w->mask().contains(QPoint(300, 200)));
    // The window shows at 255 even though the fill's opacity is 249.
    EXPECT_EQ(w->Opacity(), 255);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    // The window is centred on the primary screen.
    EXPECT_EQ(w->geometry().center(), QRect(centre - QPoint(311, 176), QSize(622, 352)).center());
    // dsNormal shows the window without a fade, so no pauses are recorded.
    EXPECT_TRUE(pauses.empty());
    s.Show(); // one window only
    EXPECT_EQ(s.SplashWindow(), w);
    // 500 ms is well past the TimeOut of 100, and the splash still stays up.
    timers.Fake.Advance(500); // no time-out: CloseOnTimeout is off
    EXPECT_TRUE(s.Showing());
    // The main form's first show closes the splash and fires OnClose once.
    main.show();
    EXPECT_FALSE(s.Showing());
    EXPECT_EQ(closes, 1);
    // The form's own show goes on as before, and the splash stays away.
    main.hide();
    main.show();
    EXPECT_EQ(closes, 1);
    // No fake timer is left running after the splash closed.
    EXPECT_EQ(timers.Fake.ActiveCount(), 0u); // the progress bar's timer went with the window
}

TEST_F(Window, ChangedContentRepaintsTheShownSplash)
{
    TFxSmoothSplashScreen s;
    ProgramSplash(s);
    TSplashItem* item = s.Items().Add();
    TFxSplashTopLayerItem* top = s.TopLayerItems().Add();
    s.Show();
    ASSERT_TRUE(s.Showing());
    struct Case {
        const char* name;
        std::function<void()> change;
        bool repaints;
    };
    // The rows run in order on one splash and build on each other. The repeated SetLeft(40) only
    // tests the no-change case because the row before it already moved the box. The second
    // list-item delete is "the last" because ProgramSplash added one list item and a row above
    // added another.
    const Case cases[] = {
        // Free items and list items: only a collection left empty, Refresh and an update's end repaint.
        {"an item added", [&] { s.Items().Add(); }, false},
        {"an item's text alone", [&] { item->Text = QStringLiteral("x"); }, false},
        {"the items refreshed", [&] { s.Items().Refresh(); }, true},
        {"a list item added", [&] { s.ListItems().Add(); }, false},
        {"a list item deleted, one left", [&] { s.ListItems().Delete(0); }, false},
        {"the last list item deleted", [&] { s.ListItems().Delete(0); }, true},
        {"items added inside an update",
         [&] {
             s.Items().BeginUpdate();
             s.Items().Add();
         },
         false},
        {"the items' update ended", [&] { s.Items().EndUpdate(); }, true},
        {"the items cleared", [&] { s.Items().Clear(); }, true},
        // Top-layer boxes: every change.
        {"a top-layer box moved", [&] { top->SetLeft(40); }, true},
        {"a top-layer box set as it is", [&] { top->SetLeft(40); }, false},
        {"a top-layer text", [&] { top->HTMLText().SetText(QStringLiteral("<B>Ready</B>")); }, true},
        {"a top-layer text's font", [&] { top->HTMLText().Font().SetSize(20); }, true},
        {"a top-layer fill", [&] { top->Fill().SetColor(fw::clRed); }, true},
        {"the text rendering", [&] { s.SetTextRendering(tAntiAlias); }, true},
        {"stay on top", [&] { s.SetStayOnTop(false); }, true},
        {"added inside an update",
         [&] {
             s.TopLayerItems().BeginUpdate();
             s.TopLayerItems().Add();
         },
         false},
        {"the update's end", [&] { s.TopLayerItems().EndUpdate(); }, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The buffer's cache key changes only when the buffer is repainted, so comparing it before
        // and after each change shows whether a repaint happened.
        const qint64 before = s.SplashWindow()->Buffer().cacheKey();
        row.change();
        EXPECT_EQ(s.SplashWindow()->Buffer().cacheKey() != before, row.repaints);
    }
    s.Hide();
}

TEST_F(Window, TranslucentWithACompositor)
{
    // Set before Show, as the probe is read when the window is made.
    compositor = true;
    TFxSmoothSplashScreen s;
    ProgramSplash(s);
    s.Show();
    ASSERT_TRUE(s.Showing());
    EXPECT_TRUE(s.SplashWindow()->Translucent());
    EXPECT_TRUE(s.SplashWindow()->testAttribute(Qt::WA_TranslucentBackground));
    // A translucent window gets no mask; the buffer's alpha does the cutting, as the checks below
    // show.
    EXPECT_TRUE(s.SplashWindow()->mask().isEmpty());
    // The buffer holds the picture's transparency and the list item's white text.
    const QImage& b = s.SplashWindow()->Buffer();
    EXPECT_EQ(qAlpha(b.pixel(300, 50)), 0);
    EXPECT_GT(qAlpha(b.pixel(300, 300)), 200);
    s.Hide();
}

TEST_F(Window, FadesStepWithPausesAndAZeroStepEndsAtOnce)
{
    TFxSmoothSplashScreen s;
    s.Fill().SetColor(fw::clSilver);
    s.Fill().SetColorTo(fw::clGray);
    s.MaxOpacity = 200;
    s.Show(); // an opaque fill: an ordinary window, fading through its alpha
    ASSERT_TRUE(s.Showing());
    EXPECT_FALSE(s.SplashWindow()->Layered());
    EXPECT_EQ(s.SplashWindow()->Opacity(), 200);
    EXPECT_EQ(pauses, std::vector<int>(39, 5)); // from 5 to 200 by 5, 5 ms after each step
    pauses.clear();
    // A zero step jumps straight to the target with no pauses, even when the fade goes the same
    // way the name suggests.
    s.FadeOut(0, 1000, 40);
    EXPECT_EQ(s.SplashWindow()->Opacity(), 40);
    s.FadeIn(0, 1000, 250);
    EXPECT_EQ(s.SplashWindow()->Opacity(), 250);
    // A negative step also jumps, here down from 250 to 10 although the call is a fade-in.
    s.FadeIn(-5, 1000, 10);
    EXPECT_EQ(s.SplashWindow()->Opacity(), 10);
    EXPECT_TRUE(pauses.empty());
    // The steps from 10 toward 255 by 50 record four pauses of 6 ms.
    s.FadeIn(50, 2, 255);
    EXPECT_EQ(s.SplashWindow()->Opacity(), 255);
    EXPECT_EQ(pauses, (std::vector<int>{6, 6, 6, 6}));
    pauses.clear();
    s.Hide(); // 255 down by 20 while above 30, then 10
    EXPECT_EQ(pauses.size(), 12u);
    EXPECT_FALSE(s.Showing());
}

TEST_F(Window, LayeredFadeInStepsBy20With5msPauses)
{
    TFxSmoothSplashScreen s;
    ProgramSplash(s);
    s.DisplayStyle = dsFadeInOut;
    s.Show();
    ASSERT_TRUE(s.Showing());
    EXPECT_EQ(s.SplashWindow()->Opacity(), 255);
    // The picture-only fill makes the window layered, so it fades by 20 rather than by 5 as the
    // opaque window above did.
    EXPECT_EQ(pauses, std::vector<int>(12, 5)); // 25, 45 .. 245, then 255
    s.Hide();
}

TEST(SplashLayout, WindowRegionRoundsTheCornersOfItsType)
{
    struct Case {
        const char* name;
        TFillRoundingType type;
        int rounding;
        // Each corner is probed one pixel in from it, at 1, 1 and 98, 58 on the 100 by 60 size,
        // where a radius of 10 leaves the pixel outside.
        bool tl, tr, br, bl; // corner rounded (its pixel left out)
    };
    const Case cases[] = {
        {"both", rtBoth, 10, true, true, true, true},
        {"top", rtTop, 10, true, true, false, false},
        {"bottom", rtBottom, 10, false, false, true, true},
        {"left", rtLeft, 10, true, false, false, true},
        {"right", rtRight, 10, false, true, true, false},
        {"none", rtNone, 10, false, false, false, false},
        {"no rounding", rtBoth, 0, false, false, false, false},
    };
    const QSize size(100, 60);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QRegion r = SplashWindowRegion(size, row.rounding, row.type);
        // No rounding, or rtNone, gives an empty region, meaning the window keeps no mask.
        if (!row.rounding || row.type == rtNone) {
            EXPECT_TRUE(r.isEmpty());
            continue;
        }
        EXPECT_NE(r.contains(QPoint(1, 1)), row.tl);
        EXPECT_NE(r.contains(QPoint(98, 1)), row.tr);
        EXPECT_NE(r.contains(QPoint(98, 58)), row.br);
        EXPECT_NE(r.contains(QPoint(1, 58)), row.bl);
        EXPECT_TRUE(r.contains(QPoint(50, 30)));
        // Ten pixels along the top edge is checked only for a square top-left corner, since a
        // rounded one may cut there too.
        EXPECT_TRUE(r.contains(QPoint(10, 1)) || row.tl); // the straight edges reach the corners
    }
}

// The shown window takes the region of its fill's rounding: an opaque window, and a translucent one
// where a compositor blends windows.
TEST_F(Window, ShownWindowTakesTheRoundingRegion)
{
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        compositor = translucent;
        TFxSmoothSplashScreen s;
        s.DisplayStyle = dsNormal;
        s.Width = 100;
        s.Height = 60;
        s.Fill().SetColor(fw::clSilver);
        s.Fill().SetColorTo(fw::clGray);
        s.Fill().SetOpacity(translucent ? 200 : 255);
        s.Fill().SetRounding(10);
        // Only the top corners are rounded, so the bottom corner probes must stay inside the mask.
        s.Fill().SetRoundingType(rtTop);
        s.Show();
        ASSERT_TRUE(s.Showing());
        const QRegion mask = s.SplashWindow()->mask();
        EXPECT_FALSE(mask.contains(QPoint(1, 1)));
        EXPECT_FALSE(mask.contains(QPoint(98, 1)));
        EXPECT_TRUE(mask.contains(QPoint(1, 58)));
        EXPECT_TRUE(mask.contains(QPoint(98, 58)));
        EXPECT_TRUE(mask.contains(QPoint(50, 30)));
        s.Hide();
    }
}

TEST_F(Window, TimeOutClosesAndTheFocusGoesBackWithoutInput)
{
    fw::FakeTimerScope timers;
    QWidget main;
    main.show();
    TFxSmoothSplashScreen s;
    s.DisplayStyle = dsNormal;
    s.CloseOnTimeout = true;
    s.TimeOut = 100;
    s.FocusParentForm = true;
    s.SetMainForm(&main);
    s.Show();
    ASSERT_TRUE(s.Showing());
    // The splash closes as the 100 ms TimeOut runs out.
    timers.Fake.Advance(100);
    EXPECT_FALSE(s.Showing());
    timers.Fake.Advance(20); // the focus timer: once, then off
    EXPECT_EQ(timers.Fake.ActiveCount(), 0u);
}

TEST_F(Window, RemovedComponentsAreForgotten)
{
    TFxSmoothSplashScreen s;
    TGDIPPictureContainer pictures;
    fw::TCustomImageList images(8, 8);
    s.PictureContainer = &pictures;
    s.Images = &images;
    // Each notice clears only the reference that points at the removed component and leaves the
    // other one set.
    s.Notification(&images);
    EXPECT_EQ(s.Images, nullptr);
    EXPECT_EQ(s.PictureContainer, &pictures);
    s.Notification(&pictures);
    EXPECT_EQ(s.PictureContainer, nullptr);
}

// Showing takes the owner's form as the main form, else the program's main form; the form's first show
// then closes the splash.
TEST_F(Window, ShowTakesTheOwnerFormElseTheProgramsMainForm)
{
    fw::TForm first; // made while no main form lives: the program's main form
    // The first form made while no main form exists becomes the program's main form, and the later
    // form does not replace it.
    ASSERT_EQ(fw::TForm::ApplicationMainForm(), &first);
    fw::TForm owner;
    EXPECT_EQ(fw::TForm::ApplicationMainForm(), &first);
    QWidget plain;
    struct Case {
        const char* name;
        QWidget* owner;
        QWidget* main;
    };
    for (const Case& c : {Case{"owned by a form", &owner, &owner}, Case{"owned by no form", &plain, &first},
                          Case{"no owner", nullptr, &first}}) {
        SCOPED_TRACE(c.name);
        TFxSmoothSplashScreen s(c.owner);
        s.DisplayStyle = dsNormal;
        // Show overrides this main form in every row, taking the owner form, or else the program's
        // main form, in place of plain.
        s.SetMainForm(&plain);
        s.Show();
        ASSERT_TRUE(s.Showing());
        EXPECT_EQ(s.MainForm(), c.main);
        // Showing the form that was chosen closes the splash. It is hidden again so the next row
        // can close on its own first show.
        c.main->show();
        EXPECT_FALSE(s.Showing());
        c.main->hide();
    }
    TFxSmoothSplashScreen s;
    EXPECT_EQ(s.GetThemeID(), QStringLiteral("TFxSmoothSplashScreen"));
    const int width = s.Width;
    // A theme file that does not exist leaves the settings as they were, here checked on Width.
    s.LoadFromTheme(QStringLiteral("/nonexistent/theme.ini"));
    s.SaveToTheme(QStringLiteral("/nonexistent/theme.ini"));
    EXPECT_EQ(s.Width, width);
}
