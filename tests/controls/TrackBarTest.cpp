/*
 * Tests a track bar control (TFxTrackBar) in two ways: through the pure geometry helpers in
 * trackgeom, and through simulated keys, wheel notches, mouse presses and timer ticks on real
 * widgets. Most widget tests use the Fader fixture. It is a vertical 0..240 bar whose thumb
 * picture fixes a 29-pixel thumb on a 158-pixel travel, so rows and values convert at 240/158.
 * Timed behaviour, such as paging while the mouse is held and step-button repeats, runs under a
 * fake timer scope that each test advances by hand. The fixture records the position at each
 * OnChange, so a test can check both the final value and exactly which notifications fired.
 */
#include "support/Hover.h"
#include "support/TestApp.h"

#include "controls/smooth/Skin.h"
#include "controls/smooth/TrackBar.h"
#include "runtime/Timer.h"

#include <gtest/gtest.h>

using namespace fx;
using namespace testapp;

namespace
{

// A main-window fader: 26 x 193, vertical, slider 3 wide, 16 x 29 thumb pictures, range 0..240.
struct Fader : ::testing::Test {
    // Order matters here: the application must exist before any widget, SetMax comes before
    // SetPosition so that 120 lies inside the range when it is set, and OnChange is attached last
    // so that the moves made during setup leave changes empty.
    void SetUp() override
    {
        EnsureApp();
        parent = std::make_unique<QWidget>();
        // The bar is created under parent; the fixture keeps only a raw pointer and never deletes
        // the bar itself.
        bar = new TFxTrackBar(parent.get());
        bar->SetOrientation(trVertical);
        bar->SetBounds(0, 0, 26, 193);
        bar->Slider().SetSize(3);
        bar->TickMark().SetStyle(tsNone);
        bar->SetShowFocus(true);
        // Loading the pictures makes the thumb 29 pixels along the track and 16 across; the pixel
        // rows used in the tests below follow from these sizes.
        skin::LoadFaderThumbs(bar->Thumb());
        bar->SetMax(240);
        bar->SetPageSize(6);
        bar->SetPosition(120);
        bar->OnChange = [this](fw::TControl*) { changes.push_back(bar->Position()); };
    }
    std::unique_ptr<QWidget> parent;
    TFxTrackBar* bar = nullptr;
    std::vector<int> changes;
};

TEST(TrackGeometry, ValueToPixelRoundsHalfToEven)
{
    struct Case {
        const char* name;
        int travel, position, min, max, offset;
    } cases[] = {
        {"middle", 158, 120, 0, 240, 79},
        {"half rounds to even", 158, 180, 0, 240, 118},
        {"min end", 158, 0, 0, 240, 0},
        {"max end", 158, 240, 0, 240, 158},
        {"empty range", 158, 5, 5, 5, 0},
        {"no travel", 0, 120, 0, 240, 0},
        {"min above max stays on the track", 158, 3, 10, 0, 111},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trackgeom::ThumbOffset(c.travel, c.position, c.min, c.max), c.offset);
    }
}

TEST(TrackGeometry, JumpAndDragMapPixelsToValues)
{
    // This is the fixture's track rect. The travel is 190 - 3 - 29 = 158 rows, and the lowest
    // thumb top is 190 - 29 = 161.
    const fw::TRect track{13, 3, 23, 190};
    struct Case {
        const char* name;
        int y, value;
    } cases[] = {{"row 161 is the bottom", 161, 0},
                 {"below the bottom clamps", 180, 0},
                 {"row 3 clamps to max", 3, 240},
                 {"thumb top at 82 is the middle", 82, 120},
                 {"one row up", 160, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row above 161 adds 240 / 158, about 1.52. So row 160 rounds to 2, and row 82, 79
        // rows up, gives 120. Rows outside the travel clamp to 0 or 240. The last argument is the
        // value handed back when nothing can be mapped.
        EXPECT_EQ(trackgeom::JumpValue(true, track, 29, 14, 0, c.y, 0, 240, -1), c.value);
    }
    // Grip 5 pixels below the centre; moving by the whole travel crosses the whole range.
    EXPECT_EQ(trackgeom::DragValue(true, track, 29, 0, 5, 0, 190 - 29 + 14 + 5, 0, 240, 7), 0);
    EXPECT_EQ(trackgeom::DragValue(true, track, 29, 0, 5, 0, 190 - 29 + 14 + 5 - 158, 0, 240, 7), 240);
    // A track no longer than the thumb maps nothing: the value stays.
    EXPECT_EQ(trackgeom::JumpValue(true, {0, 0, 10, 29}, 29, 14, 0, 5, 0, 240, 77), 77);
    // A horizontal bar only 20 wide has no room for a 29-pixel thumb, so the drag also returns the
    // given 77.
    EXPECT_EQ(trackgeom::DragValue(false, {0, 0, 20, 10}, 29, 0, 0, 5, 0, 0, 240, 77), 77);
    // Min above Max: the mapping clamps to Max first, then to Min.
    EXPECT_EQ(trackgeom::JumpValue(true, track, 29, 14, 0, 50, 10, 0, 3), 10);
}

// Each axis is checked on its own against the monitor passed in, and that monitor's far edge is x
// + width. On the second monitor, at x 1920, the limit is therefore 3840: 3830 + 40 passes it, so
// x becomes 3840 - 2 - 40.
TEST(TrackGeometry, ValueHintMovesOnlyWhenItLiesBeyondTheMonitorEdge)
{
    const QRect monitor(0, 0, 1920, 1080); // right edge 1920, bottom edge 1080
    const QSize hint(40, 20);
    struct Case {
        const char* name;
        QPoint wanted, placed;
    };
    // A hint is moved only when its far edge passes the monitor's, and it then lands 2 pixels
    // inside. For example, 1881 + 40 = 1921 > 1920 gives 1920 - 40 - 2 = 1878, and 1075 + 20 =
    // 1095 > 1080 gives 1080 - 20 - 2 = 1058.
    const Case cases[] = {
        {"inside: stays", {100, 100}, {100, 100}},
        {"right edge on the monitor's: stays", {1880, 100}, {1880, 100}},
        {"bottom edge on the monitor's: stays", {100, 1060}, {100, 1060}},
        {"one pixel beyond the right: 2 pixels inside", {1881, 100}, {1878, 100}},
        {"beyond the bottom: 2 pixels inside", {100, 1075}, {100, 1058}},
        {"beyond both", {1900, 1070}, {1878, 1058}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trackgeom::HintPosition(c.wanted, hint, monitor), c.placed);
    }
    // A second monitor to the right: its own edges count.
    EXPECT_EQ(trackgeom::HintPosition({3830, 5}, hint, QRect(1920, 0, 1920, 1080)), QPoint(3838 - 40, 5));
}

TEST_F(Fader, ThumbTakesItsSizeFromThePictureAndSitsWhereTheLayoutExpects)
{
    EXPECT_EQ(bar->Thumb().Width(), 29);
    EXPECT_EQ(bar->Thumb().Size(), 16);
    bar->Thumb().SetWidth(10);
    bar->Thumb().SetSize(3);
    EXPECT_EQ(bar->Thumb().Width(), 29); // ignored while a picture is loaded
    // The inner rect is the 26 x 193 bounds less 3 pixels on each side. The track starts at x 13,
    // and the slider is the track's first 3 columns, the slider size set in SetUp.
    EXPECT_EQ(bar->GetInnerRect(), (fw::TRect{3, 3, 23, 190}));
    EXPECT_EQ(bar->GetTrackRect(), (fw::TRect{13, 3, 23, 190}));
    EXPECT_EQ(bar->GetSliderRect(), (fw::TRect{13, 3, 16, 190}));
    // At position 120 the thumb is 79 rows up from the bottom, so its top is 190 - 29 - 79 = 82
    // and its bottom is 111. It spans x 6 to 22, which is 16 pixels.
    EXPECT_EQ(bar->GetThumbRect(), (fw::TRect{6, 82, 22, 111}));
    bar->SetPosition(180);
    // At 180 the offset is 118, because half rounds to even, so the bottom edge sits 118 rows
    // above row 190.
    EXPECT_EQ(bar->GetThumbRect().Bottom, 190 - 118);
}

TEST_F(Fader, PlainMovesLightTheThumbAndFireOnMouseMove)
{
    int moves = 0;
    bar->OnMouseMove = [&](fw::TControl*, fw::TShiftState, int, int) { ++moves; };
    const fw::TRect thumb = bar->GetThumbRect();
    testsupport::Hover(bar, thumb.Left + thumb.Width() / 2, thumb.Top + thumb.Height() / 2);
    EXPECT_TRUE(bar->ThumbHot());
    EXPECT_GE(moves, 1);
    // Row 190 lies below the thumb's rows 82..111, so moving there must clear the hot state again.
    testsupport::Hover(bar, thumb.Left + thumb.Width() / 2, 190);
    EXPECT_FALSE(bar->ThumbHot());
}

TEST_F(Fader, SetPositionFiresExactlyWhatTheValueModelSays)
{
    bar->SetPosition(120); // unchanged
    EXPECT_TRUE(changes.empty());
    bar->SetPosition(300); // clamped to Max, fires
    bar->SetPosition(245); // differs from Position before clamping: fires again at Max
    bar->SetPosition(100);
    bar->SetMin(150); // raising Min above Position moves it
    bar->SetMin(0);
    bar->SetMax(120); // lowering Max below Position moves it
    // Reading the expected list: 300 clamps to 240; 245 clamps to 240 again and still fires; then
    // 100; Min 150 pulls the value up to 150; Max 120 pulls it down to 120. SetMin(0) leaves 150
    // in range and sends nothing.
    EXPECT_EQ(changes, (std::vector<int>{240, 240, 100, 150, 120}));
    EXPECT_EQ(bar->Position(), 120);
}

// On a vertical bar, Up, Right, PageUp and Home raise the value toward the top. PageUp moves by
// the page size of 6 and the arrows move by 1. A wheel notch is 120 units, and smaller deltas add
// up until they make one notch.
TEST_F(Fader, KeysAndWheelMoveAVerticalFader)
{
    struct Case {
        const char* name;
        int start;
        std::function<void()> act;
        int expected;
        bool fires;
    } cases[] = {
        {"page up", 100, [&] { Key(bar, Qt::Key_PageUp); }, 106, true},
        {"page down", 100, [&] { Key(bar, Qt::Key_PageDown); }, 94, true},
        {"home goes to max", 100, [&] { Key(bar, Qt::Key_Home); }, 240, true},
        {"end goes to min", 100, [&] { Key(bar, Qt::Key_End); }, 0, true},
        {"up", 100, [&] { Key(bar, Qt::Key_Up); }, 101, true},
        {"right", 100, [&] { Key(bar, Qt::Key_Right); }, 101, true},
        {"down", 100, [&] { Key(bar, Qt::Key_Down); }, 99, true},
        {"left", 100, [&] { Key(bar, Qt::Key_Left); }, 99, true},
        {"shift leaves the value", 100, [&] { Key(bar, Qt::Key_Up, Qt::ShiftModifier); }, 100, false},
        {"up at max fires nothing", 240, [&] { Key(bar, Qt::Key_Up); }, 240, false},
        {"wheel up", 100, [&] { Wheel(bar, 120); }, 101, true},
        {"wheel down at min fires nothing", 0, [&] { Wheel(bar, -120); }, 0, false},
        {"three partial deltas make one notch", 100,
         [&] {
             Wheel(bar, 40);
             Wheel(bar, 40);
             Wheel(bar, 40);
         },
         101, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is set before clearing, so the move to it is not counted as a change.
        bar->SetPosition(c.start);
        changes.clear();
        c.act();
        EXPECT_EQ(bar->Position(), c.expected);
        // This checks only whether any change came, not how many.
        EXPECT_EQ(!changes.empty(), c.fires);
    }
}

TEST_F(Fader, KeyHandlerCanSwallowTheKey)
{
    // Setting the key to 0 in OnKeyDown stops the bar from acting on it.
    bar->OnKeyDown = [](fw::TControl*, fw::Word& key, fw::TShiftState) { key = 0; };
    Key(bar, Qt::Key_Up);
    EXPECT_TRUE(changes.empty());
}

TEST_F(Fader, HoldingTheTrackPagesTowardThePointerAndStopsThere)
{
    fw::FakeTimerScope timers;
    // Press above the thumb (thumb rows 82..111): paging up toward row 60.
    Press(bar, 10, 60);
    // The press itself pages once, from 120 to 126, before any timer runs.
    ASSERT_EQ(changes, (std::vector<int>{126}));
    // No repeat comes before 400 ms; the 400th millisecond brings the second page, to 132.
    timers.Fake.Advance(399);
    EXPECT_EQ(changes.size(), 1u);
    timers.Fake.Advance(1);
    EXPECT_EQ(bar->Position(), 132);
    timers.Fake.Advance(3000);
    const int reached = bar->Position();
    // The thumb reached the pointer: it no longer steps, and never steps back.
    const std::size_t count = changes.size();
    timers.Fake.Advance(3000);
    EXPECT_EQ(changes.size(), count);
    // Every step went upward: paging toward the pointer never overshoots and comes back.
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_GT(changes[i], changes[i - 1]);
    const int bottomEdge = bar->GetThumbRect().Bottom;
    // The thumb's top ends within 2 rows of the pressed row 60.
    EXPECT_GE(60, bar->GetThumbRect().Top - 2);
    EXPECT_LE(bar->GetThumbRect().Top, 60 + 2);
    (void)bottomEdge;
    (void)reached;
    Release(bar, 10, 60);
    // Releasing the mouse must stop the repeat timer.
    EXPECT_FALSE(bar->RepeatTimerEnabled());
}

TEST_F(Fader, QuickClickOnTheTrackPagesOnce)
{
    fw::FakeTimerScope timers;
    Press(bar, 10, 150);
    Release(bar, 10, 150);
    timers.Fake.Advance(1000);
    // Below the thumb a click pages down once, 120 - 6 = 114, and after the release the timer adds
    // nothing more.
    EXPECT_EQ(changes, (std::vector<int>{114}));
}

TEST_F(Fader, DraggingTheThumbKeepsTheGripPoint)
{
    const fw::TRect thumb = bar->GetThumbRect();
    // The grip point is 5 rows below the thumb centre. Moves are measured from it, so grabbing
    // off-centre does not make the value jump.
    const int grabY = thumb.Top + thumb.Height() / 2 + 5;
    Press(bar, 12, grabY);
    EXPECT_TRUE(bar->ThumbDown());
    EXPECT_TRUE(changes.empty()); // grabbing does not move it
    // 79 rows is half the 158-row travel, which is 120 values. So 79 rows up from the grip reaches
    // 240, and 79 rows down from it reaches 0.
    Move(bar, 12, grabY - 79);
    EXPECT_EQ(bar->Position(), 240);
    Move(bar, 12, grabY + 79);
    EXPECT_EQ(bar->Position(), 0);
    Release(bar, 12, grabY + 79);
    EXPECT_FALSE(bar->Sliding());
    EXPECT_FALSE(bar->TrackHintShowing()); // TrackHint is off on the main window's faders
}

// A press whose release never reaches the fader (the button went up over a message box, or beyond the
// window) ends with the first move that has no button held: the thumb stays, the paging stops.
TEST_F(Fader, ThumbDragAndPagingEndWhenTheReleaseIsLost)
{
    fw::FakeTimerScope timers;
    const fw::TRect thumb = bar->GetThumbRect();
    const int grabY = thumb.Top + thumb.Height() / 2;
    Press(bar, 12, grabY);
    Move(bar, 12, grabY - 40);
    const int dragged = bar->Position();
    ASSERT_NE(dragged, 120);
    changes.clear();
    // Moves with no button held must end the drag before they can move the thumb.
    for (const int y : {grabY + 60, 5, 150})
        Hover(bar, 12, y);
    EXPECT_FALSE(bar->Sliding());
    EXPECT_TRUE(changes.empty()) << "the thumb followed a pointer with no button down";

    Press(bar, 10, 150); // below the thumb: pages down while held
    ASSERT_EQ(changes.size(), 1u);
    // A modal window takes the mouse, so the release never reaches the bar.
    ModalWindowComesAndGoes(bar);
    timers.Fake.Advance(3000);
    EXPECT_EQ(changes.size(), 1u) << "the paging went on after the mouse was lost";
    EXPECT_FALSE(bar->RepeatTimerEnabled());
}

TEST_F(Fader, MoveOnClickJumpsToThePressedRow)
{
    bar->SetMoveOnClick(mcMove);
    // With mcMove, a press sets the value from the pressed row as JumpValue does: row 161 gives 0
    // and row 3 gives 240.
    Press(bar, 10, 161);
    EXPECT_EQ(bar->Position(), 0);
    Release(bar, 10, 161);
    Press(bar, 10, 3);
    EXPECT_EQ(bar->Position(), 240);
}

TEST_F(Fader, EmptyRangeAndShortTrackNeverDivideByZero)
{
    fw::FakeTimerScope timers;
    // Min equal to Max leaves an empty range. Clamping from 120 to 240 fires a change, which the
    // next line clears.
    bar->SetMin(240);
    changes.clear();
    Press(bar, 10, 20);
    timers.Fake.Advance(2000);
    Release(bar, 10, 20);
    EXPECT_TRUE(changes.empty()); // paging an empty range sends nothing
    bar->SetBounds(0, 0, 26, 30); // track shorter than the thumb
    bar->SetMin(0);
    bar->SetMoveOnClick(mcMove);
    const int before = bar->Position();
    // Row 100 lies outside a 30-pixel bar whose track cannot hold the 29-pixel thumb, so the
    // position must stay where it was.
    Press(bar, 10, 100);
    EXPECT_EQ(bar->Position(), before);
}

TEST_F(Fader, MouseDownHandlerRunsBeforeTheFaderActs)
{
    std::vector<std::string> log;
    // The handler logs the position it sees, to show that the press has not paged yet when
    // OnMouseDown runs.
    bar->OnMouseDown = [&](fw::TControl*, fw::TMouseButton, fw::TShiftState, int, int) {
        log.push_back("down@" + std::to_string(bar->Position()));
    };
    bar->OnChange = [&](fw::TControl*) { log.push_back("change@" + std::to_string(bar->Position())); };
    fw::FakeTimerScope timers;
    Press(bar, 10, 150);
    Release(bar, 10, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"down@120", "change@114"}));
}

TEST(FaderButtons, StepButtonStepsOnReleaseAndRepeatsWhileHeld)
{
    EnsureApp();
    fw::FakeTimerScope timers;
    QWidget parent;
    TFxTrackBar bar(&parent);
    // The bar uses the default orientation with step buttons shown. A press on the max button
    // alone does nothing.
    bar.SetBounds(0, 0, 200, 30);
    bar.Buttons().SetVisible(true);
    bar.SetMax(100);
    std::vector<int> changes;
    bar.OnChange = [&](fw::TControl*) { changes.push_back(bar.Position()); };
    const fw::TRect maxButton = bar.GetMaxButtonRect();
    Press(&bar, maxButton.Left + 3, maxButton.Top + 3);
    EXPECT_TRUE(changes.empty());
    // This is a 400 ms first delay plus two 100 ms repeats. The expected list reads as three steps
    // while held (1, 2, 3) and a fourth from the release.
    timers.Fake.Advance(400 + 100 * 2);
    Release(&bar, maxButton.Left + 3, maxButton.Top + 3);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 4}));
}

TEST(FaderStyle, ComponentStyleClearsPicturesAndSetsColours)
{
    EnsureApp();
    TFxTrackBar bar;
    skin::LoadFaderThumbs(bar.Thumb());
    bar.Thumb().SetShape(tsRound);
    // tsCustom drops the loaded pictures and resets the round shape to the pointer. The named
    // style after it sets fixed thumb, slider and tick colours.
    bar.SetComponentStyle(tsCustom);
    EXPECT_TRUE(bar.Thumb().Picture().Empty());
    EXPECT_EQ(bar.Thumb().Shape(), tsPointer);
    bar.SetComponentStyle(tsOffice2010Black);
    EXPECT_EQ(bar.Thumb().Color(), 13224393);
    EXPECT_EQ(bar.Slider().BorderColor(), 2500134);
    EXPECT_EQ(bar.TickMark().Color(), 2500134);
    EXPECT_EQ(bar.Thumb().ColorDown(), 6670325);
    EXPECT_EQ(bar.Version(), "1.6.3.0");
}

// The value label's format is the framework's Format over the position.
TEST(FaderLabel, FormatTakesThePositionLikeTheFrameworksFormat)
{
    EnsureApp();
    TFxTrackBar bar;
    bar.SetMax(100);
    bar.SetPosition(37);
    struct Case {
        const char* format;
        const char* text;
    };
    // The format works like printf over the position: width, left-justify, precision and hex all
    // apply, %% gives one percent sign, and 37 prints as 25 in hex.
    const Case cases[] = {
        {"Pos: %d", "Pos: 37"},
        {"Level %d%%", "Level 37%"},
        {"%5d|", "   37|"},
        {"%-5d|", "37   |"},
        {"%.3d", "037"},
        {"%x", "25"},
        {"%X h", "25 h"},
        {"no value", "no value"},
        {"%d and %d", "37 and %d"}, // a second value there is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        bar.TrackLabel().SetFormat(QString::fromLatin1(c.format));
        EXPECT_EQ(bar.TrackLabelText(), QString::fromLatin1(c.text));
    }
}

TEST(FaderThumbShapes, PolygonThumbsHaveWhiteContoursWithTheBorderColourBetween)
{
    // A horizontal bar with ticks above: a thumb 20 along and 30 across; each shape has a straight
    // edge at the probe, and the lines stand 0, 1 and 2 pixels inside it.
    EnsureApp();
    struct Case {
        const char* name;
        TThumbShape shape;
        char edge; // 'b'ottom, 'l'eft or 'r'ight side of the thumb rectangle
    };
    const Case cases[] = {
        {"triangle pointing up", tsTriangle, 'b'},        {"triangle pointing right", tsTriangleLeft, 'l'},
        {"triangle pointing left", tsTriangleRight, 'r'}, {"pointer slanted right", tsPointerRightUp, 'b'},
        {"pointer slanted left", tsPointerLeftUp, 'l'},
    };
    for (const Case& c : cases) {
        for (const bool withBorder : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withBorder ? ", border colour" : ", no border colour"));
            QWidget parent;
            TFxTrackBar bar(&parent);
            // With ticks on top, the thumb stands 20 along and 30 across as set; the asserts
            // confirm this before any pixel is sampled.
            bar.SetBounds(0, 0, 200, 60);
            bar.TickMark().SetStyle(tsAuto);
            bar.TickMark().SetPosition(tmTopLeft);
            bar.Thumb().SetShape(c.shape);
            bar.Thumb().SetWidth(20);
            bar.Thumb().SetSize(30);
            bar.Thumb().SetBorderColor(withBorder ? fw::clRed : fw::clNone);
            bar.SetPosition(5);
            const fw::TRect r = bar.GetThumbRect();
            ASSERT_EQ(r.Width(), 20);
            ASSERT_EQ(r.Height(), 30);
            const QImage img = bar.grab().toImage();
            const int midX = r.Left + 10, midY = r.Top + 14;
            QPoint at, in;
            // at is the pixel on the straight edge and in is the one-pixel step inward; the checks
            // below look 0, 1, 2 and 4 steps in.
            switch (c.edge) {
            case 'b':
                at = {midX - 3, r.Bottom - 1}, in = {0, -1};
                break;
            case 'l':
                at = {r.Left, midY}, in = {1, 0};
                break;
            default:
                at = {r.Right - 1, midY}, in = {-1, 0};
                break;
            }
            auto colour = [&](QPoint q) { return fw::FromQColor(img.pixelColor(q)); };
            EXPECT_EQ(colour(at), fw::clWhite) << "the contour";
            EXPECT_EQ(colour(at + 2 * in), fw::clWhite) << "the inner contour";
            if (withBorder) {
                EXPECT_EQ(colour(at + in), fw::clRed) << "the border colour between them";
            } else {
                EXPECT_NE(colour(at + in), fw::clWhite) << "the body shows between them";
            }
            const fw::TColor body = colour(at + 4 * in);
            EXPECT_NE(body, fw::clWhite);
            EXPECT_NE(body, fw::clRed);
            // The grip runs across the middle: white, and beside it (one pixel on) the border colour.
            const int gripX = r.Left + r.Width() / 2, gripY = r.Top + r.Height() / 2;
            EXPECT_EQ(colour({gripX, gripY}), fw::clWhite);
            if (withBorder) {
                EXPECT_EQ(colour({gripX + 1, gripY}), fw::clRed) << "the border-coloured grip";
            } else {
                EXPECT_NE(colour({gripX + 1, gripY}), fw::clWhite) << "one white grip only";
            }
        }
    }
}

TEST(FaderRating, ClickOnTheKthPictureSetsMinPlusK)
{
    EnsureApp();
    QWidget parent;
    TFxTrackBar bar(&parent);
    bar.SetBounds(0, 0, 200, 40);
    bar.SetMax(5);
    QImage star(12, 12, QImage::Format_RGB32);
    star.fill(Qt::yellow);
    bar.RateActive().AssignBitmap(star);
    star.fill(Qt::gray);
    bar.RateInActive().AssignBitmap(star);
    // Assigning both pictures puts the bar into rating mode, which is asserted before any click.
    ASSERT_TRUE(bar.IsRatingMode());
    const fw::TRect third = bar.GetRateRect(3);
    // With Min 0 and Max 5, a click inside picture 3 gives 0 + 3.
    ClickAt(&bar, third.Left + 2, third.Top + 2);
    EXPECT_EQ(bar.Position(), 3);
    const fw::TRect first = bar.GetRateRect(1);
    // A click just left of the first picture gives Min.
    ClickAt(&bar, first.Left - 2, first.Top + 2);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(FaderTicks, TickImagesDrawByValueAndTheListCanGo)
{
    EnsureApp();
    QWidget parent;
    TFxTrackBar bar(&parent);
    bar.SetBounds(0, 0, 200, 40);
    bar.SetMax(3);
    bar.SetPosition(3);
    bar.Thumb().SetShowAtMinMax(false); // keep the thumb off the ticks
    bar.TickMark().SetStyle(tsAuto);
    bar.TickMark().SetPosition(tmBottomRight);
    auto* list = new fw::TCustomImageList(6, 6);
    for (QColor c : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage cell(6, 6, QImage::Format_RGB32);
        cell.fill(c);
        list->Add(cell);
    }
    bar.SetTickImages(list);
    const fw::TRect t2 = bar.GetBottomRightTickRect();
    const fw::TRect track = bar.GetTrackRect();
    // This is pixels per value along the track: the track width less the thumb width, divided by
    // the range of 3.
    const double scale = double(track.Width() - bar.Thumb().Width()) / 3;
    struct Case {
        const char* name;
        int value;
        QColor colour;
    };
    const Case cases[] = {{"value 0 takes image 0", 0, Qt::red},
                          {"value 1 takes image 1", 1, Qt::blue},
                          {"value 2 is past the list: image 0", 2, Qt::red}};
    const QImage img = bar.grab().toImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // along is where the tick for this value starts, measured from the tick rect's left edge.
        const int along = t2.Left + int(scale * c.value);
        // Drawn where the line starts, moved back by half the image height.
        EXPECT_EQ(QColor(img.pixel(along - 3 + 2, t2.Bottom - bar.TickMark().Size() + 2)), c.colour);
    }
    // Deleting the list clears the bar's reference to it, so the next grab paints plain tick
    // lines.
    delete list;
    EXPECT_EQ(bar.TickImages(), nullptr);
    EXPECT_FALSE(bar.grab().toImage().isNull()) << "paints with the plain tick lines again";
}

} // namespace
