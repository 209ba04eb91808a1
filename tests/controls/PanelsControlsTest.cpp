/*
 * Checks the panel controls through input events and rendered or recorded output: the bitmap
 * button's groups, down rules, clicks by mouse and key, modal result, sizing and disabled emboss;
 * which clicked controls take the focus; how a press ends; the LED power and demo buttons; and the
 * combo box's selection events, list, incremental search, wheel, edit-style completion, item
 * values, owner drawing and simple style. Further tests cover group boxes, panels, labels (angle,
 * condensed caption, curved text, fly-by colour), push and shape buttons, and accelerator keys.
 * Most tests run on the fixture's fresh, shown 400 x 300 form. The press, key and click helpers
 * come from the shared panel test utilities.
 */
#include "PanelsTestUtil.h"
#include "support/Hover.h"
#include "support/RecordingCanvas.h"

#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/panels/SkPanel.h"
#include "controls/panels/SkinButtons.h"
#include "controls/smooth/RoundEdit.h"
#include "runtime/Timer.h"

#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace fw;
using namespace sk;
using namespace panels_test;

namespace
{
// Each test gets a new, shown form. The unique_ptr deletes it when the test ends, and with it
// every control the test parented to it.
class Fixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        EnsureApp();
        form = std::make_unique<TForm>();
        form->resize(400, 300);
        // The form is shown because a button whose window is hidden neither takes the focus nor
        // presses (see the click test below).
        form->show();
    }
    // A bitmap button with a 40 x 20 up face, so it has a picture to size to and to draw.
    // AllowAllUp is set after GroupIndex, so it lands in the button's group.
    TSkBmpButton* Button(QWidget* parent, int group, bool allowAllUp = false)
    {
        auto* b = new TSkBmpButton(parent);
        b->Bitmaps().SetUp(SkinButtonFace(40, 20, TSkinState::Up));
        b->SetGroupIndex(group);
        b->SetAllowAllUp(allowAllUp);
        return b;
    }
    std::unique_ptr<TForm> form;
};
} // namespace

using BmpButton = Fixture;

TEST_F(BmpButton, GroupsAreExclusivePerParent)
{
    // a and b share group 1 on the form. c has the same group number under another parent, and
    // must not be affected by them.
    auto* a = Button(form.get(), 1);
    auto* b = Button(form.get(), 1);
    auto* other = new TControl(form.get());
    auto* c = Button(other, 1);
    a->SetDown(true);
    c->SetDown(true);
    // Pressing b down releases a, its partner under the same parent. c, set down before, stays
    // down.
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(c->Down()); // same GroupIndex under another parent is left alone
}

TEST_F(BmpButton, PlainMovesReachButtonsAndFireOnMouseMove)
{
    auto* bmp = Button(form.get(), 0);
    bmp->SetBounds(10, 10, 40, 20);
    auto* push = new TSkButton(form.get());
    push->SetBounds(100, 10, 60, 24);
    push->SetHotTrack(true);
    std::vector<std::string> seen;
    bmp->OnMouseMove = [&](TControl*, TShiftState, int, int) { seen.push_back("bitmap"); };
    push->OnMouseMove = [&](TControl*, TShiftState, int, int) { seen.push_back("push"); };
    testsupport::Hover(bmp, 20, 10);
    testsupport::Hover(push, 30, 12);
    // Each button must have received a plain move, shown by its OnMouseMove handler entering the
    // log at least once.
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), "bitmap") != seen.end());
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), "push") != seen.end());
    EXPECT_TRUE(push->MouseInControl());
}

TEST_F(BmpButton, SetDownRules)
{
    struct Case {
        const char* name;
        int group;
        bool allowAllUp;
        bool start, set, want;
    };
    // Each row: the group number, the AllowAllUp setting, the start state, the state set, and the
    // state expected afterwards. A button with no group does not stay down, and a down button in a
    // group is released only if the group allows all up.
    const Case cases[] = {
        {"no group never stays down", 0, false, false, true, false},
        {"down without AllowAllUp cannot be released", 1, false, true, false, true},
        {"down with AllowAllUp releases", 1, true, true, false, false},
        {"grouped goes down", 1, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is made with AllowAllUp on, so the start state can be reached either way. The
        // row's own setting is applied only after that, just before the SetDown under test.
        auto* b = Button(form.get(), c.group, true);
        b->SetDown(c.start);
        b->SetAllowAllUp(c.allowAllUp);
        int clicks = 0;
        b->OnClick = [&](TControl*) { ++clicks; };
        b->SetDown(c.set);
        EXPECT_EQ(b->Down(), c.want);
        EXPECT_EQ(clicks, 0); // SetDown never clicks
        // Deleted at once, so the next row's button does not share group 1 with this one under the
        // same form.
        delete b;
    }
}

TEST_F(BmpButton, AllowAllUpIsTheGroupsSetting)
{
    // Both are made without AllowAllUp. Setting it on b alone shows on a too, because the setting
    // belongs to the group.
    auto* a = Button(form.get(), 2, false);
    auto* b = Button(form.get(), 2, false);
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());
    a->SetDown(true);
    ClickAt(b, 5, 5); // pressing does not carry a setting into the group
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(a->AllowAllUp());
    // A second click on the down b releases it, which the group's AllowAllUp permits.
    ClickAt(b, 5, 5);
    EXPECT_FALSE(b->Down());
}

TEST_F(BmpButton, ClickOnReleaseInsideEvenBeforeTheFocusArrives)
{
    // The window is shown but never activated, so Qt's focus hand-over stays pending.
    auto* b = Button(form.get(), 0);
    int clicks = 0;
    b->OnClick = [&](TControl*) { ++clicks; };
    ClickAt(b, 3, 3);
    EXPECT_EQ(clicks, 1);
    Press(b, 3, 3);
    // x = Width is one past the last column, so moving there leaves the button and its pressed
    // look ends.
    Move(b, b->Width(), 3);
    EXPECT_EQ(b->State(), bsUp);
    Release(b, b->Width(), 3); // just past the last column is outside
    EXPECT_EQ(clicks, 1);
    form->hide(); // a button whose window is hidden cannot take the focus, and does not press
    ClickAt(b, 3, 3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BmpButton, GroupedClickTogglesAndEnterClicksWithoutToggle)
{
    // Group 3 with AllowAllUp: each click toggles Down before OnClick runs, so the two clicks log
    // true and then false. Return clicks without toggling and logs false again.
    auto* b = Button(form.get(), 3, true);
    std::vector<bool> seen;
    b->OnClick = [&](TControl*) { seen.push_back(b->Down()); };
    ClickAt(b, 2, 2);
    ClickAt(b, 2, 2);
    Key(b, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
    Key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    // A Space release carrying the auto-repeat flag neither clicks nor ends the press, so only the
    // real release that follows clicks and toggles the button down.
    Key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), true); // auto-repeat release is ignored
    EXPECT_EQ(seen.size(), 3u);
    Key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true}));
}

TEST_F(BmpButton, ClickHandsTheModalResultToTheDialog)
{
    QDialog dlg;
    auto* b = new TSkBmpButton(&dlg);
    b->SetModalResult(5);
    int clicks = 0;
    b->OnClick = [&](TControl*) { ++clicks; };
    // Inside a dialog, Click hands the modal result 5 to the dialog and still fires OnClick once.
    b->Click();
    EXPECT_EQ(dlg.result(), 5);
    EXPECT_EQ(clicks, 1);
    auto* main = Button(form.get(), 0);
    main->SetModalResult(5);
    // On the main form the modal result is only recorded: FormModalResult reads 5 and the form
    // stays visible.
    main->Click();
    EXPECT_EQ(FormModalResult(main), 5);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(BmpButton, SizesToThePictureAndEmbossesWhenDisabled)
{
    auto* b = new TSkBmpButton(form.get());
    b->SetButtonBorder(bbSingle);
    b->Bitmaps().SetTransparentColor(clTeal);
    b->Bitmaps().SetUp(SkinButtonFace(30, 12, TSkinState::Up));
    // With a single border the button is the 30 x 12 picture plus one pixel on each side: 30 + 2 =
    // 32 and 12 + 2 = 14. With no border the width falls back to 30.
    EXPECT_EQ(b->Width(), 32);
    EXPECT_EQ(b->Height(), 14);
    b->SetButtonBorder(bbNone);
    EXPECT_EQ(b->Width(), 30);
    b->SetEnabled(false);
    // While disabled, the shown picture is an embossed copy, not the up bitmap itself.
    const QImage pic = b->CurrentPicture();
    ASSERT_FALSE(pic.isNull());
    EXPECT_NE(pic, b->Bitmaps().Up());
    const QImage shown = b->Render();
    EXPECT_EQ(FromQColor(shown.pixelColor(0, 0)), ColorToRGB(clBtnFace))
        << "the embossed picture stands on the face";

    // A dark 2 x 2 block on the key colour: shadow in place, highlight one pixel down-right, face elsewhere.
    QImage up(6, 6, QImage::Format_RGB32);
    up.fill(ToQColor(clTeal));
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x)
            up.setPixelColor(x, y, Qt::black);
    b->Bitmaps().SetUp(up);
    const QImage emboss = b->CurrentPicture();
    // The block covers pixels 1..2 in each direction. Its shadow copy starts at (1, 1), and (3, 3)
    // is covered only by the highlight copy offset by one. (0, 0) and (5, 5) hold the teal key
    // colour and become the face colour.
    EXPECT_EQ(FromQColor(emboss.pixelColor(1, 1)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(FromQColor(emboss.pixelColor(3, 3)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(FromQColor(emboss.pixelColor(0, 0)), ColorToRGB(clBtnFace));
    EXPECT_EQ(FromQColor(emboss.pixelColor(5, 5)), ColorToRGB(clBtnFace));
}

// A click reaches the button as from the platform (Qt's own click focus included); the focus stays on the
// field being edited unless the clicked control is a tab stop.
TEST(FocusOnClick, OnlyATabStopTakesTheFocus)
{
    EnsureApp();
    TForm form;
    form.resize(300, 200);
    auto* field = new TControl(&form);
    field->SetBounds(0, 150, 40, 20);
    field->SetTabStop(true);
    int exits = 0;
    field->OnExit = [&](TControl*) { ++exits; };
    form.show();
    // Activating the window lets the focus really move, which each row measures.
    QApplication::setActiveWindow(&form);
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make; // returns the widget to click
        QPoint at;
        bool takesFocus;
    };
    // Builds a rounded edit with one inner button showing a 10 x 10 black glyph. It returns either
    // the edit itself, which the row clicks at (47, 12) where its inner button is named, or the
    // inner edit widget.
    auto roundEdit = [](QWidget* parent, bool tabStop, bool clickButton) -> QWidget* {
        auto* e = new fx::TRoundEdit(parent);
        e->SetRounding(6);
        e->SetBounds(0, 0, 58, 24);
        QImage glyph(10, 10, QImage::Format_ARGB32);
        glyph.fill(Qt::black);
        e->Controls().Add()->Picture().AssignBitmap(glyph);
        e->SetTabStop(tabStop);
        EXPECT_EQ(e->TabStop(), tabStop);
        return clickButton ? static_cast<QWidget*>(e) : e->InnerEdit();
    };
    const Case cases[] = {
        {"power button", [](QWidget* p) { return new TLedPowerButton(p); }, {5, 5}, false},
        {"demo button", [](QWidget* p) { return new TLedDemoButton(p); }, {5, 5}, false},
        {"power button as a tab stop",
         [](QWidget* p) {
             auto* b = new TLedPowerButton(p);
             b->SetTabStop(true);
             return b;
         },
         {5, 5},
         true},
        {"demo button as a tab stop",
         [](QWidget* p) {
             auto* b = new TLedDemoButton(p);
             b->SetTabStop(true);
             return b;
         },
         {5, 5},
         true},
        {"rounded edit's inner button",
         [&](QWidget* p) { return roundEdit(p, true, true); },
         {47, 12},
         false},
        {"rounded edit's inner edit, no tab stop",
         [&](QWidget* p) { return roundEdit(p, false, false); },
         {5, 5},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.make(&form);
        w->show();
        // Before each click the focus goes back to the field and the exit count resets, so every
        // row starts from the field being edited.
        field->SetFocus();
        ASSERT_TRUE(field->Focused());
        exits = 0;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(field->Focused(), !c.takesFocus);
        // A click that takes the focus must end the field exactly once through OnExit. A click
        // that does not take it must leave OnExit unfired.
        EXPECT_EQ(exits, c.takesFocus ? 1 : 0) << "the edited field ends only when the focus moves";
        // Every direct child except the field is deleted after each row, so the next row's control
        // is the only one on the form besides the field.
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != field)
                delete child;
    }
    // A power button is no tab stop by default, so a click leaves the focus alone, yet code can
    // still focus it.
    auto* power = new TLedPowerButton(&form);
    EXPECT_FALSE(power->TabStop());
    EXPECT_TRUE(power->CanFocus()) << "code can still focus it";
    power->SetFocus();
    EXPECT_TRUE(power->Focused());
}

TEST_F(BmpButton, AnyMouseReleaseEndsAPressAndAnyKeyReleaseEndsABitmapButtonsPress)
{
    enum class End { RightInside, RightOutside, KeyA };
    struct Case {
        const char* name;
        std::function<TControl*(QWidget*)> make;
        bool bySpace;
        End end;
        int clicks; // when the press ends
    };
    auto bitmap = [](QWidget* p) {
        auto* b = new TSkBmpButton(p);
        b->Bitmaps().SetUp(SkinButtonFace(40, 20, TSkinState::Up));
        return b;
    };
    auto push = [](QWidget* p) { return new TSkButton(p); };
    auto shape = [](QWidget* p) {
        auto* s = new TSkShapeButton(p);
        s->SetBitmap(SkinShape(30, 30));
        return s;
    };
    const Case cases[] = {
        {"bitmap button, right release inside", bitmap, false, End::RightInside, 1},
        {"bitmap button, right release outside", bitmap, false, End::RightOutside, 0},
        {"bitmap button, a key released during a mouse press", bitmap, false, End::KeyA, 1},
        {"bitmap button, another key released during a Space press", bitmap, true, End::KeyA, 1},
        {"push button, right release inside", push, false, End::RightInside, 1},
        {"push button, right release outside", push, false, End::RightOutside, 0},
        {"push button, another key released during a Space press", push, true, End::KeyA, 0},
        {"shape button, right release inside", shape, false, End::RightInside, 1},
        {"shape button, right release outside", shape, false, End::RightOutside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made fresh for each row and parented to the form. The row's handler counts its clicks.
        TControl* b = c.make(form.get());
        int clicks = 0;
        b->OnClick = [&](TControl*) { ++clicks; };
        // Begins the press with the left mouse button or with Space at (15, 15), as the row says.
        StartPress(b, c.bySpace, 15, 15);
        // A right click during a mouse press reaches the pressed control whole, press and release.
        const auto rightClick = [&](int x) {
            testapp::Mouse(b, QEvent::MouseButtonPress, 15, 15, Qt::RightButton,
                           Qt::LeftButton | Qt::RightButton);
            testapp::Mouse(b, QEvent::MouseButtonRelease, x, 15, Qt::RightButton, Qt::LeftButton);
        };
        switch (c.end) {
        case End::RightInside:
            // The right release at 15 lies inside every button made here: the 40-wide bitmap, the
            // push button and the 30 x 30 shape.
            rightClick(15);
            break;
        case End::RightOutside:
            // x = 500 is well past each button, so the right release is outside and the press ends
            // without a click.
            rightClick(500);
            break;
        case End::KeyA:
            Key(b, QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"));
            break;
        }
        EXPECT_EQ(clicks, c.clicks);
        if (auto* bb = dynamic_cast<TSkBmpButton*>(b)) {
            EXPECT_EQ(bb->State(), bsUp) << "the pressed look ends with the press";
        }
        // The press is over: the later release of the pressing key or button clicks nothing more.
        EndPress(b, c.bySpace, 15, 15);
        // Only a Space press that clicked nothing (the push button's key row) is still running.
        // Its real Space release then clicks once, and in every other row EndPress adds nothing.
        const bool spaceStillPressing = c.bySpace && c.clicks == 0;
        EXPECT_EQ(clicks, c.clicks + (spaceStillPressing ? 1 : 0));
        // Deleted so each row starts without another button's press state.
        delete b;
    }
}

using PowerButton = Fixture;

TEST_F(PowerButton, TogglesOnLeftReleaseInsideOrSpace)
{
    auto* p = new TLedPowerButton(form.get());
    p->SetCaption(QStringLiteral("Show"));
    std::vector<bool> log;
    p->OnClick = [&](TControl*) { log.push_back(p->Active()); };
    // A click toggles Active before OnClick runs, so the first entry logged is true.
    ClickAt(p, 5, 5);
    EXPECT_EQ(log, std::vector<bool>{true});
    Press(p, 5, 5);
    // A press carried off the control and released there must not toggle or click.
    Move(p, 300, 5);
    Release(p, 300, 5);
    EXPECT_EQ(log.size(), 1u);
    Press(p, 5, 5);
    // Another button's release (the left one still held) does not toggle.
    testapp::Mouse(p, QEvent::MouseButtonRelease, 5, 5, Qt::RightButton, Qt::LeftButton);
    // A right release while the left button is still held leaves Active as it was.
    EXPECT_TRUE(p->Active());
    Release(p, 5, 5);
    EXPECT_EQ(log, (std::vector<bool>{true, false}));
    Key(p, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" ")); // no press began here
    EXPECT_EQ(log.size(), 2u);
    Key(p, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    Key(p, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(log, (std::vector<bool>{true, false, true}));
    // Setting Active to the state it already has must not redraw, so the redraw count stays the
    // same.
    const int redraws = p->RedrawCount();
    p->SetActive(true);
    EXPECT_EQ(p->RedrawCount(), redraws);
}

TEST_F(PowerButton, MainWindowLookCentresLampAndCaption)
{
    auto* p = new TLedPowerButton(form.get());
    // With no bevel and no outline, a 47 x 16 button captioned "ALL" shows a 12-wide lamp with the
    // caption starting 5 pixels past the lamp's right edge.
    p->SetBevelWidth(0);
    p->SetOutlineWidth(0);
    p->SetColor(clBlack);
    p->Palette().SetLow(clOlive);
    p->Palette().SetHigh(clYellow);
    p->SetBounds(0, 0, 47, 16);
    p->SetCaption(QStringLiteral("ALL"));
    EXPECT_EQ(p->ImageRect().Width(), 12);
    EXPECT_EQ(p->TextBounds().Left - p->ImageRect().Right, 5);
    const QImage img = p->Snapshot();
    const TRect l = p->ImageRect();
    // The pixel at the lamp's centre reads the palette's low colour while off and its high colour
    // once active.
    EXPECT_EQ(FromQColor(img.pixelColor(l.Left + 6, l.Top + 6)), clOlive);
    p->SetActive(true);
    EXPECT_EQ(FromQColor(p->Snapshot().pixelColor(l.Left + 6, l.Top + 6)), clYellow);
}

TEST_F(PowerButton, DemoButtonClicksOnlyOnReleaseInside)
{
    auto* d = new TLedDemoButton(form.get());
    int clicks = 0;
    d->OnClick = [&](TControl*) { ++clicks; };
    // A click inside counts once. The later press carried out to x = 500 and released there adds
    // nothing.
    ClickAt(d, 5, 5);
    Press(d, 5, 5);
    Move(d, 500, 5);
    Release(d, 500, 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PowerButton, HeldSpaceClicksOnceOnTheRealRelease)
{
    // A held key arrives as auto-repeat release and press pairs before the real release.
    struct Case {
        const char* name;
        std::function<TControl*(QWidget*)> make;
    };
    const Case cases[] = {
        {"power button", [](QWidget* p) { return new TLedPowerButton(p); }},
        {"demo button", [](QWidget* p) { return new TLedDemoButton(p); }},
        {"bitmap button", [](QWidget* p) { return new TSkBmpButton(p); }},
        {"push button", [](QWidget* p) { return new TSkButton(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row's control is made fresh. The loop below sends a first Space press, then three
        // auto-repeat release and press pairs, before the real release.
        TControl* b = c.make(form.get());
        int clicks = 0;
        b->OnClick = [&](TControl*) { ++clicks; };
        Key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
        // Every event in these three pairs carries the auto-repeat flag, so none of them clicks.
        for (int i = 0; i < 3; ++i) {
            Key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), true);
            Key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), true);
        }
        EXPECT_EQ(clicks, 0);
        Key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(clicks, 1);
        // For the power button the single click toggles Active on.
        if (auto* p = dynamic_cast<TLedPowerButton*>(b)) {
            EXPECT_TRUE(p->Active());
        }
        delete b;
    }
}

TEST_F(PowerButton, DisablingDuringAPressCancelsIt)
{
    struct Case {
        const char* name;
        std::function<TControl*(QWidget*)> make;
        bool bySpace;
    };
    const Case cases[] = {
        {"power button, mouse", [](QWidget* p) { return new TLedPowerButton(p); }, false},
        {"power button, space", [](QWidget* p) { return new TLedPowerButton(p); }, true},
        {"demo button, mouse", [](QWidget* p) { return new TLedDemoButton(p); }, false},
        {"bitmap button, mouse", [](QWidget* p) { return new TSkBmpButton(p); }, false},
        {"bitmap button, space", [](QWidget* p) { return new TSkBmpButton(p); }, true},
        {"push button, mouse", [](QWidget* p) { return new TSkButton(p); }, false},
        {"push button, space", [](QWidget* p) { return new TSkButton(p); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TControl* b = c.make(form.get());
        int clicks = 0;
        b->OnClick = [&](TControl*) { ++clicks; };
        // Starts the press by mouse or by Space at (3, 3), then disables and re-enables the
        // control before ending it.
        StartPress(b, c.bySpace, 3, 3);
        b->SetEnabled(false); // e.g. a handler or the connection state turns it off meanwhile
        b->SetEnabled(true);
        EndPress(b, c.bySpace, 3, 3);
        EXPECT_EQ(clicks, 0);
        // A cancelled press leaves the power button off.
        if (auto* p = dynamic_cast<TLedPowerButton*>(b)) {
            EXPECT_FALSE(p->Active());
        }
        if (auto* bb = dynamic_cast<TSkBmpButton*>(b)) {
            EXPECT_EQ(bb->State(), bsUp);
        }
        ClickAt(b, 3, 3); // the next press works as ever
        EXPECT_EQ(clicks, 1);
        delete b;
    }
}

using ComboBox = Fixture;

TEST_F(ComboBox, ItemIndexFromCodeIsSilentUserChoiceFires)
{
    auto* c = new TSkComboBox(form.get());
    // Four items. Setting index 2 from code fires neither OnClick nor OnChange.
    for (const char* s : {"BW -6", "BL -6", "BW -12", "BL -12"})
        c->Add(QString::fromLatin1(s));
    std::vector<std::string> log;
    c->OnClick = [&](TControl*) { log.push_back("click"); };
    c->OnChange = [&](TControl*) { log.push_back("change " + std::to_string(c->ItemIndex())); };
    c->SetItemIndex(2);
    EXPECT_TRUE(log.empty());
    c->SelectByUser(1);
    Key(c, QEvent::KeyPress, Qt::Key_Down);
    // SelectByUser(1) and a Down key each fire OnClick and then OnChange, with the new index
    // already set: 1, then 1 + 1 = 2.
    EXPECT_EQ(log, (std::vector<std::string>{"click", "change 1", "click", "change 2"}));
}

TEST_F(ComboBox, OpenListChoosesByClickOrEnterOnce)
{
    struct Case {
        const char* name;
        std::function<void(QListWidget*)> choose;
    };
    // Three ways for the open list to choose item 2. Each must give exactly one change and close
    // the list; the third sends both click and activate signals for the same item, which must
    // still count as one change.
    const Case cases[] = {
        {"click", [](QListWidget* l) { emit l->itemClicked(l->item(2)); }},
        {"enter",
         [](QListWidget* l) {
             l->setCurrentRow(2);
             Key(l, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
         }},
        {"click that also activates",
         [](QListWidget* l) {
             emit l->itemClicked(l->item(2));
             emit l->itemActivated(l->item(2));
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto* c = new TSkComboBox(form.get());
        for (const char* s : {"BW -6", "BL -6", "BW -12"})
            c->Add(QString::fromLatin1(s));
        int changes = 0;
        c->OnChange = [&](TControl*) { ++changes; };
        c->SetDroppedDown(true);
        // The open list is found as the visible top-level QListWidget among the application's
        // windows.
        QListWidget* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<QListWidget*>(w); l && l->isVisible())
                list = l;
        ASSERT_NE(list, nullptr);
        row.choose(list);
        EXPECT_EQ(c->ItemIndex(), 2);
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(c->DroppedDown());
        delete c;
    }
}

TEST_F(ComboBox, IncrementalSearchForgetsAfterTheDelay)
{
    // Timers run on a fake service, so Advance moves the search delay forward without waiting.
    FakeTimerScope scope;
    int beeps = 0;
    SetBeepHook([&] { ++beeps; });
    const testapp::AtScopeEnd unhook([] { SetBeepHook(nullptr); });
    auto* c = new TSkComboBox(form.get());
    c->Add(QStringLiteral("BW -6"));
    c->Add(QStringLiteral("BL -6"));
    // "b" picks BW -6. One second later "l" extends the search to "bl", which picks BL -6.
    Key(c, QEvent::KeyPress, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(c->ItemIndex(), 0);
    scope.Fake.Advance(1000);
    Key(c, QEvent::KeyPress, Qt::Key_L, QStringLiteral("l"));
    EXPECT_EQ(c->ItemIndex(), 1);
    // After 1600 ms more the search is forgotten. "l" on its own matches no item, so the box beeps
    // once and stays on item 1.
    scope.Fake.Advance(1600);
    Key(c, QEvent::KeyPress, Qt::Key_L, QStringLiteral("l"));
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(beeps, 1);
    delete c; // its search timer lives on the fake service
}

TEST_F(ComboBox, WheelHandledByTheOwnerChangesNothingAndStopsAtTheEnds)
{
    auto* c = new TSkComboBox(form.get());
    c->Add(QStringLiteral("a"));
    c->Add(QStringLiteral("b"));
    c->SetItemIndex(0);
    int changes = 0;
    c->OnChange = [&](TControl*) { ++changes; };
    // An OnMouseWheel handler that sets handled keeps the box from moving.
    c->OnMouseWheel = [](TControl*, TShiftState, int, TPoint, bool& handled) { handled = true; };
    Wheel(c, -120);
    EXPECT_EQ(c->ItemIndex(), 0);
    c->OnMouseWheel = nullptr;
    // Without a handler, two steps down from item 0 go to 1 and then stay on the last item, so
    // OnChange fires only once.
    Wheel(c, -120);
    Wheel(c, -120);
    EXPECT_EQ(c->ItemIndex(), 1); // stays on the last item
    EXPECT_EQ(changes, 1);
    // The drop-down width defaults to the box's width.
    EXPECT_EQ(c->ActualDropDownWidth(), c->Width());
}

namespace
{
// Types text into a box, one key at a time.
void Type(QWidget* w, const QString& text)
{
    // Each character is sent as a key press whose key code is the upper-cased character's code and
    // whose text is the character itself. For letters that is the matching Qt::Key value.
    for (QChar ch : text) {
        QKeyEvent e(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &e);
    }
}
void Backspace(QWidget* w)
{
    Key(w, QEvent::KeyPress, Qt::Key_Backspace, QStringLiteral("\b"));
}
// An edit-style box with items BW -6, BL -6, BW -12 and LK -12. Two items start with "BW", which
// the completion rows rely on.
TSkComboBox* EditBox(QWidget* parent)
{
    auto* c = new TSkComboBox(parent);
    c->SetStyle(csDropDown);
    for (const char* s : {"BW -6", "BL -6", "BW -12", "LK -12"})
        c->Add(QString::fromLatin1(s));
    return c;
}
} // namespace

TEST_F(ComboBox, EditStyleCompletesWhatIsTyped)
{
    struct Case {
        const char* name;
        bool allowEdit, keepCase;
        const char* keys;
        int backspaces;
        const char* text;
        int selStart, selLength, itemIndex, beeps;
    };
    // Worked row: "bl" completes to "BL -6", with the selection starting after the 2 typed
    // characters and covering the 3 completed ones. One Backspace from there leaves "b", which
    // completes to the first match "BW -6" with selection 1 and length 4.
    const Case cases[] = {
        {"completes in the item's case", true, false, "bl", 0, "BL -6", 2, 3, 1, 0},
        {"keeps the typed case", true, true, "bl", 0, "bl -6", 2, 3, 1, 0},
        {"no item: typed as it is", true, false, "blx", 0, "blx", 3, 0, -1, 0},
        {"no item, no editing: beeps and keeps the text", false, false, "blx", 0, "BL -6", 2, 3, 1, 1},
        {"backspace completes the shorter text", true, false, "bl", 1, "BW -6", 1, 4, 0, 0},
        {"backspace after free text completes again", true, false, "blx", 1, "BL -6", 2, 3, 1, 0},
        {"free text goes on after a miss", true, false, "lkq -", 0, "lkq -", 5, 0, -1, 0},
        {"backspace to nothing empties the box", true, true, "b", 1, "", 0, 0, -1, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        int beeps = 0;
        // A beep hook for each row, removed at scope end so later tests do not count into it.
        SetBeepHook([&] { ++beeps; });
        const testapp::AtScopeEnd unhook([] { SetBeepHook(nullptr); });
        auto* c = EditBox(form.get());
        c->SetAllowEdit(row.allowEdit);
        c->SetKeepSearchCase(row.keepCase);
        Type(c, QString::fromLatin1(row.keys));
        for (int i = 0; i < row.backspaces; ++i)
            Backspace(c);
        EXPECT_EQ(c->Text(), QString::fromLatin1(row.text));
        EXPECT_EQ(c->SelStart(), row.selStart);
        EXPECT_EQ(c->SelLength(), row.selLength);
        EXPECT_EQ(c->ItemIndex(), row.itemIndex);
        EXPECT_EQ(beeps, row.beeps);
        delete c;
    }
}

TEST_F(ComboBox, EditStyleEventsAndTextFromCode)
{
    auto* c = EditBox(form.get());
    std::vector<std::string> log;
    c->OnClick = [&](TControl*) { log.push_back("click"); };
    c->OnChange = [&](TControl*) { log.push_back("change " + c->Text().toStdString()); };
    c->OnMatch = [&](TControl*) { log.push_back("match"); };
    // "b" completes to BW -6 and fires click, change and then match. "w" stays on the same item
    // and fires click and change but no second match.
    Type(c, QStringLiteral("b"));
    Type(c, QStringLiteral("w"));
    EXPECT_EQ(log, (std::vector<std::string>{"click", "change BW -6", "match", "click", "change BW -6"}));
    log.clear();
    // SetText from code fires nothing, completes "lk" to "LK -12", and puts the selection start
    // after the two given characters.
    c->SetText(QStringLiteral("lk"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c->Text(), QStringLiteral("LK -12"));
    EXPECT_EQ(c->SelStart(), 2);
    EXPECT_EQ(c->ItemIndex(), 3);
    // ForceText shows the text exactly as given, with no completion.
    c->ForceText(QStringLiteral("lk"));
    EXPECT_EQ(c->Text(), QStringLiteral("lk"));
    Key(c, Qt::Key_Down); // the next item replaces the text
    EXPECT_EQ(c->Text(), QStringLiteral("BW -6"));
    // Read-only: neither a typed key nor Backspace changes the text.
    c->SetReadOnly(true);
    Type(c, QStringLiteral("x"));
    Backspace(c);
    EXPECT_EQ(c->Text(), QStringLiteral("BW -6"));
}

TEST_F(ComboBox, LeavingWithATextNotInTheListTellsTheOwner)
{
    QApplication::setActiveWindow(form.get());
    auto* c = EditBox(form.get());
    auto* other = new TSkComboBox(form.get());
    other->move(0, 40);
    struct Case {
        const char* name;
        const char* text;
        int told;
    };
    // Each row leaves the box with the focus after forcing its text. OnNotInList fires only for a
    // non-empty text that no item matches, even in another case.
    for (const Case& row : {Case{"not an item", "XYZ", 1}, Case{"empty", "", 0},
                            Case{"an item in another case", "bw -12", 0}}) {
        SCOPED_TRACE(row.name);
        int told = 0;
        c->OnNotInList = [&](TControl*) { ++told; };
        c->SetFocus();
        c->ForceText(QString::fromLatin1(row.text));
        other->SetFocus();
        EXPECT_EQ(told, row.told);
    }
}

TEST_F(ComboBox, TabOnEnterMovesTheFocusOn)
{
    QApplication::setActiveWindow(form.get());
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(int(style));
        auto* c = EditBox(form.get());
        c->SetStyle(style);
        auto* next = new TSkComboBox(form.get());
        next->move(0, 40);
        // With TabOnEnter, Return moves the focus to the next box in both styles. sendPostedEvents
        // delivers any posted focus move before the check.
        c->SetTabOnEnter(true);
        c->SetFocus();
        ASSERT_TRUE(c->hasFocus());
        Key(c, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(next->hasFocus());
        // Both boxes are deleted, so the next style starts with the same two controls.
        delete c;
        delete next;
    }
}

TEST_F(ComboBox, DeletingAnItemWithDataTellsTheOwner)
{
    auto* c = new TSkComboBox(form.get());
    int a = 1, b = 2;
    c->AddObject(QStringLiteral("a"), &a);
    c->Add(QStringLiteral("plain"));
    c->InsertObject(0, QStringLiteral("b"), &b);
    // The items are now "b" (&b), "a" (&a) and "plain", so index 2 is "plain".
    c->SetItemIndex(2);
    std::vector<void*> deleted;
    c->OnDeleteItem = [&](TControl*, void* data) { deleted.push_back(data); };
    // Deleting item 0 reports its data &b, and the selection shifts from 2 to 1 so it stays on
    // "plain".
    c->Delete(0);
    EXPECT_EQ(deleted, (std::vector<void*>{&b}));
    EXPECT_EQ(c->ItemIndex(), 1); // still "plain"
    EXPECT_EQ(c->Objects(0), &a);
    c->Delete(1); // no data: nothing to tell
    EXPECT_EQ(deleted.size(), 1u);
    c->Add(QStringLiteral("c"));
    // ClearItems reports only the items that hold data: &a, and not "c".
    c->ClearItems();
    EXPECT_EQ(deleted, (std::vector<void*>{&b, &a}));
    EXPECT_EQ(c->Objects(0), nullptr);
}

TEST_F(ComboBox, DestroyedWithItsListOpenOrClosed)
{
    // The list outlives nothing: its destruction must not reach the box's filter (sanitizer build).
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        auto* c = EditBox(form.get());
        c->SetDroppedDown(true);
        // QPointer turns null when the list is destroyed, which shows the list went with the box
        // in both cases.
        QPointer<QListWidget> list = c->DropDownList();
        ASSERT_TRUE(list);
        if (!open)
            c->SetDroppedDown(false);
        delete c;
        EXPECT_TRUE(list.isNull());
    }
}

namespace
{
// "BW -6" = "bw6", "BL -6" (no value), "LK -12" = "lk12", "Copy" = "bw6" again.
TSkComboBox* ValueBox(QWidget* parent)
{
    auto* c = new TSkComboBox(parent);
    c->AddItemValue(QStringLiteral("BW -6"), QStringLiteral("bw6"));
    c->AddItemValue(QStringLiteral("BL -6"), QString());
    c->AddItemValue(QStringLiteral("LK -12"), QStringLiteral("lk12"));
    c->AddItemValue(QStringLiteral("Copy"), QStringLiteral("bw6"));
    return c;
}
} // namespace

TEST_F(ComboBox, ValuesSelectTheirItemsSilentlyAndOnlyOnce)
{
    auto* c = ValueBox(form.get());
    int events = 0;
    c->OnClick = c->OnChange = [&](TControl*) { ++events; };
    // GetItemValue gives the item's value, the item's text where it has none, and an empty string
    // for an index out of range (4 or -1).
    for (const auto& [index, value] : {std::pair{0, "bw6"}, std::pair{1, "BL -6"}, std::pair{2, "lk12"},
                                       std::pair{3, "bw6"}, std::pair{4, ""}, std::pair{-1, ""}})
        EXPECT_EQ(c->GetItemValue(index), QString::fromLatin1(value)) << index;
    struct Case {
        const char* name;
        const char* value;
        int index;
        const char* read;
    };
    // SetValue selects the first item holding the value ("bw6" gives 0, not 3) and compares with
    // case. Where nothing matches, it leaves no selection and Value reads empty.
    const Case cases[] = {
        {"a value", "lk12", 2, "lk12"},
        {"an item without a value is its text", "BL -6", 1, "BL -6"},
        {"the first item of a value", "bw6", 0, "bw6"},
        {"the case counts", "LK12", -1, ""},
        {"no such value: no selection", "zz", -1, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        c->SetValue(QString::fromLatin1(row.value));
        EXPECT_EQ(c->ItemIndex(), row.index);
        EXPECT_EQ(c->Value(), QString::fromLatin1(row.read));
    }
    EXPECT_EQ(events, 0); // a value from code fires nothing
    // Setting the value twice selects once: the selection moved meanwhile stays.
    c->SetValue(QStringLiteral("lk12"));
    // The selection moved from code between two equal SetValue calls is kept; the second call does
    // nothing.
    c->SetItemIndex(0);
    c->SetValue(QStringLiteral("lk12"));
    EXPECT_EQ(c->ItemIndex(), 0);
    c->SetValue(QStringLiteral("lk12"), true); // unless forced
    EXPECT_EQ(c->ItemIndex(), 2);
    // A user's choice stores its value, so setting the old one selects again.
    c->SelectByUser(1);
    c->SetValue(QStringLiteral("lk12"));
    EXPECT_EQ(c->ItemIndex(), 2);
    // The edit style reads the item named by the text, else the text.
    c->SetStyle(csDropDown);
    // "BW -6" names an item, so Value reads that item's value. "free" names none, so Value reads
    // the text itself.
    c->ForceText(QStringLiteral("BW -6"));
    EXPECT_EQ(c->Value(), QStringLiteral("bw6"));
    c->ForceText(QStringLiteral("free"));
    EXPECT_EQ(c->Value(), QStringLiteral("free"));
}

TEST_F(ComboBox, ValueOperationsKeepItemsAndValuesTogether)
{
    auto* c = ValueBox(form.get());
    // Inserting keeps values aligned with items: "New" at 1 holds "new", BL -6 moves to 2 and
    // still reads its text, and LK -12 at 3 reads lk12.
    c->InsertItemValue(1, QStringLiteral("New"), QStringLiteral("new"));
    EXPECT_EQ(c->Items(), (QStringList{"BW -6", "New", "BL -6", "LK -12", "Copy"}));
    EXPECT_EQ(c->GetItemValue(1), QStringLiteral("new"));
    EXPECT_EQ(c->GetItemValue(2), QStringLiteral("BL -6"));
    EXPECT_EQ(c->GetItemValue(3), QStringLiteral("lk12"));
    // After deleting item 0, "New" is first and the values list is still as long as the items
    // list.
    c->DeleteItemValue(0);
    EXPECT_EQ(c->GetItemValue(0), QStringLiteral("new"));
    EXPECT_EQ(c->Values().size(), c->Count());
    // New values re-apply the value set last, even where the selection moved meanwhile.
    c->SetValue(QStringLiteral("x"));
    EXPECT_EQ(c->ItemIndex(), -1);
    // The items are now New, BL -6, LK -12 and Copy. The last value set, "x", now belongs to BL
    // -6, so index 1 is selected.
    c->SetValues({QStringLiteral("new"), QStringLiteral("x"), QString(), QString()});
    EXPECT_EQ(c->ItemIndex(), 1);
    c->SetItemIndex(3);
    // After moving to 3 from code, setting the same values again re-applies "x" and returns to
    // index 1.
    c->SetValues(c->Values());
    EXPECT_EQ(c->ItemIndex(), 1);
    // ClearItemsValues empties both lists, and a later item gets its own value again at index 0.
    c->ClearItemsValues();
    EXPECT_EQ(c->Count(), 0);
    EXPECT_TRUE(c->Values().isEmpty());
    c->AddItemValue(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(c->GetItemValue(0), QStringLiteral("1"));
}

// A completion by typing is a user's choice: the stored value follows it, so the earlier value selects again.
TEST_F(ComboBox, TypedCompletionStoresTheValueAsAChoiceDoes)
{
    for (const char* typed : {"bl", "xyz"}) {
        SCOPED_TRACE(typed);
        auto* c = EditBox(form.get());
        // Values a to d for the four items. Setting "a" shows "BW -6".
        c->SetValues({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        c->SetValue(QStringLiteral("a"));
        ASSERT_EQ(c->Text(), QStringLiteral("BW -6"));
        Type(c, QString::fromLatin1(typed));
        // "bl" completes to BL -6, whose value is "b". "xyz" matches nothing, so Value reads the
        // typed text.
        EXPECT_EQ(c->Value(), typed == std::string("bl") ? QStringLiteral("b") : QStringLiteral("xyz"));
        // The stored value followed the typing, so setting "a" again is no repeat and selects BW
        // -6 once more.
        c->SetValue(QStringLiteral("a"));
        EXPECT_EQ(c->Text(), QStringLiteral("BW -6"));
        delete c;
    }
}

// An edit-style text that names an item in another case: setting that item's value shows the item's
// own text, so the value reads back.
TEST_F(ComboBox, SettingAValueShowsItsItemsTextExactly)
{
    struct Case {
        const char* name;
        TComboBoxStyle style;
        std::function<void(TSkComboBox*)> text;
    };
    // Every row leaves the text "alpha", which names item 0 ("Alpha") in another case, with item 0
    // selected. The last two rows had already set the same value "A1" before the text changed.
    const Case cases[] = {
        {"typed without completion", csDropDown,
         [](TSkComboBox* c) {
             c->SetAutoComplete(false);
             Type(c, QStringLiteral("alpha"));
         }},
        {"typed, completed in the typed case", csDropDown,
         [](TSkComboBox* c) {
             c->SetKeepSearchCase(true);
             Type(c, QStringLiteral("alpha"));
         }},
        {"forced from code", csDropDown, [](TSkComboBox* c) { c->ForceText(QStringLiteral("alpha")); }},
        {"set from code in the simple style", csSimple,
         [](TSkComboBox* c) { c->SetText(QStringLiteral("alpha")); }},
        {"the same value set before, the text set since in the simple style", csSimple,
         [](TSkComboBox* c) {
             c->SetValue(QStringLiteral("A1"));
             c->SetText(QStringLiteral("alpha"));
         }},
        {"the same value set before, the text forced since", csDropDown,
         [](TSkComboBox* c) {
             c->SetValue(QStringLiteral("A1"));
             c->ForceText(QStringLiteral("alpha"));
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto* c = new TSkComboBox(form.get());
        c->SetStyle(row.style);
        c->AddItemValue(QStringLiteral("Alpha"), QStringLiteral("A1"));
        c->AddItemValue(QStringLiteral("Beta"), QStringLiteral("B1"));
        row.text(c);
        ASSERT_EQ(c->Text(), QStringLiteral("alpha"));
        ASSERT_EQ(c->ItemIndex(), 0);
        int events = 0;
        c->OnClick = c->OnChange = [&](TControl*) { ++events; };
        // SetValue replaces the text with the item's own "Alpha", so Value reads "A1", and it
        // fires neither click nor change.
        c->SetValue(QStringLiteral("A1"));
        EXPECT_EQ(c->Text(), QStringLiteral("Alpha"));
        EXPECT_EQ(c->Value(), QStringLiteral("A1"));
        EXPECT_EQ(c->ItemIndex(), 0);
        EXPECT_EQ(events, 0);
        delete c;
    }
}

TEST_F(ComboBox, MaxLengthRefusesAPrintableKeyWithABeep)
{
    int beeps = 0;
    SetBeepHook([&] { ++beeps; });
    const testapp::AtScopeEnd unhook([] { SetBeepHook(nullptr); });
    auto* c = EditBox(form.get());
    // Completion is off, so typed letters stay as typed and the length limit alone decides.
    c->SetAutoComplete(false);
    c->SetMaxLength(3);
    // MaxLength 3: the fourth printable key is refused with one beep, leaving "abc".
    Type(c, QStringLiteral("abcd"));
    EXPECT_EQ(c->Text(), QStringLiteral("abc"));
    EXPECT_EQ(beeps, 1);
    Backspace(c); // not printable: still works
    EXPECT_EQ(c->Text(), QStringLiteral("ab"));
    Type(c, QStringLiteral("z"));
    c->SetSel(0, 3);
    // "abz" is selected whole and replaced by "x", so the key fits the limit and no beep is added.
    Type(c, QStringLiteral("x")); // replaces the selection
    EXPECT_EQ(c->Text(), QStringLiteral("x"));
    EXPECT_EQ(beeps, 1);
    // A limit of 0 removes the limit: "x" grows to "xyzw" without a beep.
    c->SetMaxLength(0); // no limit
    Type(c, QStringLiteral("yzw"));
    EXPECT_EQ(c->Text(), QStringLiteral("xyzw"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(ComboBox, AutoDropDownOpensOnATypedKeyAndTabClosesTheList)
{
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(int(style));
        auto* c = EditBox(form.get());
        c->SetStyle(style);
        // Without AutoDropDown a typed key does not open the list.
        Type(c, QStringLiteral("b"));
        EXPECT_FALSE(c->DroppedDown()); // not asked for
        c->SetAutoDropDown(true);
        // With AutoDropDown on, Backspace and Escape leave the list closed, and the letter that
        // follows opens it and picks item 0.
        Backspace(c);
        Key(c, QEvent::KeyPress, Qt::Key_Escape, QStringLiteral("\x1b"));
        EXPECT_FALSE(c->DroppedDown());
        Type(c, QStringLiteral("b"));
        ASSERT_TRUE(c->DroppedDown());
        EXPECT_EQ(c->ItemIndex(), 0);
        // While the list is open typed keys still reach the box; the list follows its choice.
        QListWidget* list = c->DropDownList();
        // Keys typed into the open list still reach the box: "l" after "b" completes to "BL -6",
        // and the list's current row follows to 1.
        Type(list, QStringLiteral("l"));
        EXPECT_EQ(c->Text(), QStringLiteral("BL -6"));
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_TRUE(c->DroppedDown());
        // Tab in the open list closes it.
        Key(list, QEvent::KeyPress, Qt::Key_Tab, QStringLiteral("\t"));
        EXPECT_FALSE(c->DroppedDown());
        delete c;
    }
}

// With an item chosen, so that a key taken while the list is open would choose from it.
TEST_F(ComboBox, AutoDropDownOpensOnAnyKeyButBackspaceEscapeAndTab)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        bool opens;
        int listIndex, editIndex; // ItemIndex after the key
    };
    // A letter picks item 0 in both styles. Return and Ctrl+C open the list but keep item 1.
    // Backspace leaves no item in the edit style but keeps item 1 in the list style.
    const Case cases[] = {
        {"a letter", Qt::Key_B, Qt::NoModifier, "b", true, 0, 0},
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", true, 1, 1},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", true, 1, 1},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", false, 1, -1},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false, 1, 1},
        // With Ctrl a Tab moves no focus: the box takes it.
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "\t", false, 1, 1},
    };
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (style == csDropDown ? ", edit style" : ", list style"));
            auto* c = EditBox(form.get());
            c->SetStyle(style);
            // Beeps for refused keys are off, so a key the box does not take makes no sound during
            // the row.
            c->SetBeepOnInvalidKey(false);
            c->SetAutoDropDown(true);
            c->SetItemIndex(1);
            QKeyEvent e(QEvent::KeyPress, row.key, row.mods, QString::fromLatin1(row.text));
            QApplication::sendEvent(c, &e);
            EXPECT_EQ(c->DroppedDown(), row.opens);
            EXPECT_EQ(c->ItemIndex(), style == csDropDown ? row.editIndex : row.listIndex);
            delete c;
        }
    }
}

TEST_F(ComboBox, OwnerDrawnStylesDrawEachItemAtItemHeight)
{
    QApplication::setActiveWindow(form.get());
    auto* other = new TSkComboBox(form.get());
    other->move(0, 60);
    auto* c = new TSkComboBox(form.get());
    c->SetBounds(10, 10, 100, 22);
    c->Add(QStringLiteral("one"));
    c->Add(QStringLiteral("two"));
    c->SetItemHeight(18);
    EXPECT_EQ(c->Height(), 22); // not applied to a list that is not owner-drawn
    c->SetStyle(csOwnerDrawFixed);
    // In the fixed owner-drawn style the height becomes ItemHeight + 6: 18 gives 24, and 20 gives
    // 26 at the end of the test.
    EXPECT_EQ(c->Height(), 24);
    c->SetItemIndex(1);
    // The item field reached by the drawing: inset 3 at the left and top, right edge 100 - 2 - 17
    // - 1 = 80, and bottom 24 - 3 = 21.
    const TRect field = Rect(3, 3, 100 - 2 - 17 - 1, 24 - 3);
    struct Case {
        const char* name;
        bool focused;
        int index;
        bool filled, highlighted, focusRect;
    };
    // An unfocused box fills the field and draws the item. Focused with item 1 selected, the fill
    // is the highlight colour and a focus rectangle is added. With no item, an unfocused box only
    // fills, and a focused one only draws the focus rectangle.
    const Case cases[] = {
        {"an item", false, 1, true, false, false},
        {"the selected item, focused", true, 1, true, true, true},
        {"no item", false, -1, true, false, false},
        {"no item, focused", true, -1, false, false, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.focused)
            c->SetFocus();
        else
            other->SetFocus();
        c->SetItemIndex(row.index);
        // The recording canvas captures the drawing operations made while grab paints the box.
        testsupport::RecordingCanvas rec;
        c->grab();
        bool filled = false, highlighted = false, focusRect = false;
        for (const TCanvasOp& op : rec.Ops) {
            const bool atField =
                op.Args == std::vector<int>{field.Left, field.Top, field.Right, field.Bottom};
            if (atField && std::string(op.Name) == "FillRect") {
                filled = true;
                highlighted = op.Brush.Color == clHighlight;
            }
            focusRect |= atField && std::string(op.Name) == "DrawFocusRect";
        }
        EXPECT_EQ(filled, row.filled);
        EXPECT_EQ(highlighted, row.highlighted);
        EXPECT_EQ(focusRect, row.focusRect);
        const std::vector<TCanvasOp> texts = rec.Named("TextOut");
        // Exactly one TextOut when an item is shown, at field.Left + 2 on the field's top, in the
        // highlight text colour when highlighted and the font's colour otherwise.
        ASSERT_EQ(texts.size(), row.index >= 0 ? 1u : 0u);
        if (row.index >= 0) {
            EXPECT_EQ(texts[0].Text, QStringLiteral("two"));
            EXPECT_EQ(texts[0].Args, (std::vector<int>{field.Left + 2, field.Top}));
            EXPECT_EQ(texts[0].FontColor, row.highlighted ? clHighlightText : c->Font().Color());
        }
    }
    // The owner's drawing replaces the item's text; the list's rows are drawn the same way, ItemHeight high.
    std::vector<std::pair<int, TOwnerDrawState>> drawn;
    c->OnDrawItem = [&](TSkComboBox*, TCanvas& canvas, int index, TRect r, TOwnerDrawState state) {
        drawn.emplace_back(index, state);
        canvas.FillRect(r);
    };
    c->SetFocus();
    c->SetItemIndex(0);
    c->grab();
    // The edit part is drawn by the handler as index 0 with the edit, selected and focused states.
    EXPECT_EQ(drawn,
              (std::vector<std::pair<int, TOwnerDrawState>>{{0, odComboBoxEdit | odSelected | odFocused}}));
    c->SetDroppedDown(true);
    QListWidget* list = c->DropDownList();
    ASSERT_NE(list, nullptr);
    // The dropped list's rows are ItemHeight = 18 high.
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 18);
    drawn.clear();
    list->grab();
    // In the list, row 0 is drawn selected and focused, and row 1 with no state.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, TOwnerDrawState>>{{0, odSelected | odFocused}, {1, 0u}}));
    c->SetDroppedDown(false);
    c->SetItemHeight(20);
    EXPECT_EQ(c->Height(), 26);
}

TEST_F(ComboBox, SimpleStyleKeepsItsListBelowTheEditPart)
{
    auto* c = EditBox(form.get());
    c->SetBounds(10, 10, 120, 100);
    c->SetStyle(csSimple);
    QListWidget* list = c->DropDownList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), c);
    // In the simple style the list is a child placed under the edit part: at y = 21, the box's
    // full 120 width, and 100 - 21 = 79 high, and later 60 - 21 = 39.
    EXPECT_EQ(list->geometry(), QRect(0, 21, 120, 79));
    EXPECT_TRUE(list->isVisibleTo(c));
    // The simple style has nothing to drop: DroppedDown stays false and the same list stays in
    // place.
    c->SetDroppedDown(true); // nothing drops down
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->DropDownList(), list);
    c->Add(QStringLiteral("BL -24"));
    EXPECT_EQ(list->count(), 5);
    int changes = 0;
    c->OnChange = [&](TControl*) { ++changes; };
    // A click in the list chooses the item with one change, and the edit part shows its text.
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(c->Text(), QStringLiteral("BL -6"));
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    Type(c, QStringLiteral("lk")); // the edit part completes
    EXPECT_EQ(c->Text(), QStringLiteral("LK -12"));
    EXPECT_EQ(list->currentRow(), 3);
    c->SetBounds(10, 10, 120, 60);
    EXPECT_EQ(list->geometry(), QRect(0, 21, 120, 39));
    // Leaving the simple style removes the child list. Dropping down then makes a list that is its
    // own window.
    c->SetStyle(csDropDown);
    EXPECT_EQ(c->DropDownList(), nullptr);
    c->SetDroppedDown(true);
    ASSERT_NE(c->DropDownList(), nullptr);
    EXPECT_TRUE(c->DropDownList()->isWindow());
}

// The simple style's list shows the items and the chosen one as soon as they change, drawn or not.
TEST_F(ComboBox, SimpleStyleListFollowsItemsAndChoiceAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(TSkComboBox*)> change;
    };
    const Case cases[] = {
        {"an item added", [](TSkComboBox* c) { c->Add(QStringLiteral("BL -24")); }},
        {"an item inserted before the chosen one",
         [](TSkComboBox* c) { c->Insert(0, QStringLiteral("First")); }},
        {"the chosen item deleted", [](TSkComboBox* c) { c->Delete(2); }},
        {"an item before the chosen one deleted", [](TSkComboBox* c) { c->Delete(0); }},
        {"items cleared", [](TSkComboBox* c) { c->ClearItems(); }},
        {"item index from code", [](TSkComboBox* c) { c->SetItemIndex(3); }},
        {"text from code", [](TSkComboBox* c) { c->SetText(QStringLiteral("lk -12")); }},
        {"text forced from code", [](TSkComboBox* c) { c->ForceText(QStringLiteral("BL -6")); }},
        {"a value from code", [](TSkComboBox* c) { c->SetValue(QStringLiteral("BW -6")); }},
        {"typed and completed", [](TSkComboBox* c) { Type(c, QStringLiteral("lk")); }},
        {"typed past the items", [](TSkComboBox* c) { Type(c, QStringLiteral("zz")); }},
        {"a key to the next item", [](TSkComboBox* c) { Key(c, Qt::Key_Down); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto* c = EditBox(form.get());
        c->SetBounds(10, 10, 120, 100);
        c->SetStyle(csSimple);
        // Each row starts with item 2 chosen. After its change the list's rows must equal the
        // items and its current row the item index.
        c->SetItemIndex(2);
        QListWidget* list = c->DropDownList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentRow(), 2);
        row.change(c);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        EXPECT_EQ(shown, c->Items());
        EXPECT_EQ(list->currentRow(), c->ItemIndex());
        delete c;
    }
}

using Panels = Fixture;

TEST_F(Panels, TransparentCustomGroupBoxPaintsOnlyItsHandler)
{
    auto* g = new TSkGroupBox(form.get());
    g->SetGroupStyle(gsCustom);
    // A transparent custom group box runs only its OnPaint handler, once, and leaves the
    // transparent image's pixels at alpha 0.
    g->SetTransparent(true);
    int paints = 0;
    g->OnPaint = [&](TControl*, TCanvas&) { ++paints; };
    QImage img(g->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    g->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(img.pixelColor(10, 10).alpha(), 0);
    g->SetTransparent(false);
    // Opaque again, the box fills to its corners with its own colour.
    g->SetColor(0x898989);
    g->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(FromQColor(img.pixelColor(0, 0)), TColor(0x898989));
    EXPECT_EQ(FromQColor(img.pixelColor(g->Width() - 1, g->Height() - 1)), TColor(0x898989));
}

TEST_F(Panels, ClientInsetsAndEnabledMemory)
{
    auto* g = new TSkGroupBox(form.get());
    g->SetGroupStyle(gsCustom);
    // A custom group box is inset 2 on each side. A caption pushes the top inset further down.
    EXPECT_EQ(g->ClientArea(), Rect(2, 2, g->Width() - 2, g->Height() - 2));
    g->SetCaption(QStringLiteral("Gate"));
    EXPECT_GT(g->ClientArea().Top, 2);
    auto* p = new TSkPanel(form.get());
    EXPECT_EQ(p->ClientArea(), Rect(2, 2, p->Width() - 2, p->Height() - 2)); // raised outer border
    auto* on = new TControl(p);
    auto* off = new TControl(p);
    off->SetEnabled(false);
    // Disabling the panel disables its children. Enabling it again restores each child's own
    // setting, so "off" stays disabled.
    p->SetEnabled(false);
    EXPECT_FALSE(on->Enabled());
    p->SetEnabled(true);
    EXPECT_TRUE(on->Enabled());
    EXPECT_FALSE(off->Enabled());
}

TEST_F(Panels, CaptionFontFollowsUntilChanged)
{
    auto* g = new TSkGroupBox(form.get());
    g->Font().SetSize(14);
    // The caption font follows the font's size until the caption font is set itself; after that,
    // changes to the font no longer reach it.
    EXPECT_EQ(g->CaptionFont().Size(), 14);
    g->CaptionFont().SetSize(9);
    g->Font().SetSize(20);
    EXPECT_EQ(g->CaptionFont().Size(), 9);
}

using Labels = Fixture;

TEST_F(Labels, AngleRotationAndZeroRadiusCurve)
{
    auto* l = new TSkLabel(form.get());
    struct Case {
        const char* name;
        int in, want;
    };
    // Angles are brought into one turn: -90 reads 270, 450 reads 90, and 45 is kept.
    for (const Case& c : {Case{"negative", -90, 270}, Case{"past a turn", 450, 90}, Case{"plain", 45, 45}}) {
        SCOPED_TRACE(c.name);
        l->SetAngle(c.in);
        EXPECT_EQ(l->Angle(), c.want);
    }
    EXPECT_EQ(l->Rotation(), roFlat);
    l->SetRotation(roNone);
    // Going from roNone back to roFlat resets the angle from 45 to 0.
    l->SetRotation(roFlat);
    EXPECT_EQ(l->Angle(), 0);
    l->SetAutoSize(false);
    l->SetCaption(QStringLiteral("Curved"));
    l->SetRotation(roCurve);
    // Border 40 in a 20 x 10 label leaves the curve a radius below zero.
    l->SetBorderWidth(40);
    l->SetBounds(0, 0, 20, 10);
    const QImage img = l->Render(); // radius below zero: straight text, no division
    EXPECT_FALSE(img.isNull());
}

TEST_F(Labels, CondensedCaptionEndsOrKeepsItsLastPart)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    const QFontMetrics fm(f);
    const QString path = QStringLiteral("/home/user/presets/living room/front left.mvx");
    const int tailWidth = fm.horizontalAdvance(QStringLiteral("/front left.mvx"));
    struct Case {
        const char* name;
        unsigned flags;
        QString text;
        int width;
        QString startsWith, endsWith;
    };
    const QString ellipsis(QChar(0x2026));
    // Worked rows: a fitting text is unchanged. The end ellipsis keeps the start and ends in "…".
    // The path ellipsis keeps the start and "/front left.mvx". Without a separator the middle goes
    // while both ends stay. With no flag the text is left as it is, even at width 20.
    const Case cases[] = {
        {"fits: unchanged", DT_END_ELLIPSIS, QStringLiteral("BW -6"), 200, QStringLiteral("BW -6"),
         QStringLiteral("BW -6")},
        {"at the end", DT_END_ELLIPSIS, path, tailWidth + 40, QStringLiteral("/ho"), ellipsis},
        {"within the path keeps the file", DT_PATH_ELLIPSIS, path, tailWidth + 40, QStringLiteral("/ho"),
         ellipsis + QStringLiteral("/front left.mvx")},
        {"no separator: the middle goes", DT_PATH_ELLIPSIS, QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
         fm.horizontalAdvance(QStringLiteral("abcdefghijk")), QStringLiteral("abc"), QStringLiteral("xyz")},
        {"no flag: unchanged", 0, path, 20, path, path},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QString shown = ElideText(f, row.text, row.width, row.flags);
        EXPECT_TRUE(shown.startsWith(row.startsWith)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(row.endsWith)) << shown.toStdString();
        // Every row that condenses must fit its width in this font.
        if (row.flags) {
            EXPECT_LE(fm.horizontalAdvance(shown), row.width);
        }
    }
    // The label: condensing turns AutoSize off and draws with the ellipsis.
    for (TSkCondenseCaption cc : {ccAtEnd, ccWithinPath}) {
        SCOPED_TRACE(int(cc));
        auto* l = new TSkLabel(form.get());
        l->SetCaption(path);
        ASSERT_TRUE(l->AutoSize());
        l->SetCondenseCaption(cc);
        EXPECT_FALSE(l->AutoSize());
        l->SetBounds(0, 0, 80, 16);
        testsupport::RecordingCanvas rec;
        {
            // The scope routes the label's drawing into the recorder while Render runs.
            TCanvasRecordScope scope(rec);
            l->Render();
        }
        const auto drawn = rec.Named("DrawText");
        ASSERT_FALSE(drawn.empty());
        const unsigned want = cc == ccAtEnd ? unsigned(DT_END_ELLIPSIS) : unsigned(DT_PATH_ELLIPSIS);
        // The last recorded DrawText must carry the ellipsis flag that matches the condense
        // setting in its fifth argument, and the label keeps its set width of 80.
        EXPECT_TRUE(unsigned(drawn.back().Args[4]) & want);
        EXPECT_EQ(l->Width(), 80);
        delete l;
    }
}

// Curved text: each character stands with its baseline centre on the point of the arc, so an "I" at the
// top of the arc (Angle 0) ends on the row above y = cy - (ry - h), centred on cx.
TEST_F(Labels, CurvedCharacterSitsOnItsBaselinePoint)
{
    struct Case {
        const char* name;
        TCenterPoint centre;
        int border, width, height;
        int cx, baselineBelowH; // y of the baseline minus the height of "Yy"
    };
    const Case cases[] = {
        {"lower centre", cpLowerCenter, 0, 40, 60, 20, 0},
        {"lower centre, border 3", cpLowerCenter, 3, 40, 60, 20, 3},
        {"centre, border 3", cpCenter, 3, 50, 80, 25, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* l = new TSkLabel(form.get());
        l->SetAutoSize(false);
        l->SetCaption(QStringLiteral("I"));
        l->Font().SetColor(clBlack);
        l->SetColor(clWhite);
        l->SetRotation(roCurve);
        l->SetCenterPoint(c.centre);
        l->SetBorderWidth(c.border);
        l->SetBounds(0, 0, c.width, c.height);
        // A single "I" in black on white, drawn on a curve, so its lowest and outermost dark
        // pixels can be read back.
        const QImage img = l->Render();
        // A 1 x 1 probe image gives a canvas on which to measure "Yy" in the label's font.
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter p(&probe);
        TCanvas canvas(p);
        canvas.Font.Assign(l->Font());
        // The expected baseline is the height of "Yy" plus the row's offset, and the character's
        // lowest dark row must lie one above it.
        const int baseline = canvas.TextHeight(QStringLiteral("Yy")) + c.baselineBelowH;
        int lowest = -1, left = c.width, right = -1;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // A gray value below 96 counts as the character's ink.
                if (qGray(img.pixel(x, y)) < 96) {
                    lowest = y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_EQ(lowest, baseline - 1);
        // The middle of the inked columns must lie within one pixel of cx, which is half the width
        // in each row: 40 / 2 = 20 and 50 / 2 = 25.
        EXPECT_LE(std::abs((left + right + 1) / 2 - c.cx), 1);
        delete l;
    }
}

TEST_F(Labels, FlyByRestoresTheColourExactly)
{
    auto* l = new TSkLabel(form.get());
    l->Font().SetColor(0x123456);
    // With fly-by on, entering shows clRed and leaving brings back the font colour 0x123456
    // exactly.
    l->SetFlyByEnabled(true);
    l->SetFlyByColor(clRed);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(l, &enter);
    EXPECT_EQ(l->CurrentColor(), clRed);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(l, &leave);
    EXPECT_EQ(l->CurrentColor(), TColor(0x123456));
}

using PushButton = Fixture;

TEST_F(PushButton, SpaceClicksOnceAndFocusLossCancels)
{
    auto* b = new TSkButton(form.get());
    int clicks = 0;
    b->OnClick = [&](TControl*) { ++clicks; };
    // A Space press and release clicks once.
    Key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    Key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(clicks, 1);
    Press(b, 3, 3);
    // A release at x = Width is one past the last column, so the press ends without a click. The
    // click inside that follows counts again.
    Release(b, b->Width(), 3);
    EXPECT_EQ(clicks, 1);
    ClickAt(b, 3, 3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PushButton, ShapeButtonBevelAndPreciseHits)
{
    auto* s = new TSkShapeButton(form.get());
    // A bevel of 5 reads back as 2, and the 30-wide shape plus 2 on each side gives a width of 34.
    s->SetBevelWidth(5);
    EXPECT_EQ(s->BevelWidth(), 2);
    s->SetBitmap(SkinShape(30, 30));
    EXPECT_EQ(s->Width(), 34);
    EXPECT_TRUE(s->PtInMask(15, 15));
    // (0, 29) is a corner outside the shape's mask, so a click there counts nothing, while (15,
    // 15) inside does.
    EXPECT_FALSE(s->PtInMask(0, 29));
    int clicks = 0;
    s->OnClick = [&](TControl*) { ++clicks; };
    ClickAt(s, 0, 29);
    EXPECT_EQ(clicks, 0);
    ClickAt(s, 15, 15);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PushButton, ShapeButtonHintAndCursorFollowThePicture)
{
    struct Case {
        const char* name;
        bool preciseShowHint, preciseClick;
        bool hintOutside; // the hint is on while the pointer is off the picture
        Qt::CursorShape cursorOutside;
    };
    // With a precise hint, the hint and tooltip go off over the left-out corner while the cursor
    // stays. With a hint anywhere, only a precise click turns the cursor to the arrow there.
    const Case cases[] = {
        {"precise hint", true, true, false, Qt::PointingHandCursor},
        {"hint anywhere, precise click", false, true, true, Qt::ArrowCursor},
        {"hint anywhere, click anywhere", false, false, true, Qt::PointingHandCursor},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto* s = new TSkShapeButton(form.get());
        s->SetBitmap(SkinShape(30, 30));
        s->SetHint(QStringLiteral("Mute"));
        s->SetShowHint(true);
        s->setCursor(Qt::PointingHandCursor);
        s->SetPreciseShowHint(row.preciseShowHint);
        s->SetPreciseClick(row.preciseClick);
        testsupport::Hover(s, 15, 15);
        testsupport::Hover(s, 0, 29); // a corner the picture leaves out
        EXPECT_EQ(s->ShowHint(), row.hintOutside);
        EXPECT_EQ(s->toolTip().isEmpty(), !row.hintOutside);
        EXPECT_EQ(s->cursor().shape(), row.cursorOutside);
        // Back over the picture, the hint, tooltip and cursor must all read as they were set.
        testsupport::Hover(s, 15, 15); // back over the picture: as it was
        EXPECT_TRUE(s->ShowHint());
        EXPECT_EQ(s->toolTip(), QStringLiteral("Mute"));
        EXPECT_EQ(s->cursor().shape(), Qt::PointingHandCursor);
        delete s;
    }
}

// Bevel rings around an 8 x 8 square (two bevel rings and the border ring): lit from the upper left in
// the up picture, from the lower right in the down picture, which leaves out the outer lower-right ring.
TEST_F(PushButton, ShapeButtonBevelRingsLitFromEachSide)
{
    // A fuchsia 24 x 24 picture with a navy square from 8 to 15 in each direction.
    QImage shape(24, 24, QImage::Format_RGB32);
    shape.fill(ToQColor(clFuchsia));
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            shape.setPixelColor(x, y, ToQColor(clNavy));
    auto* s = new TSkShapeButton(form.get());
    s->SetBitmap(shape);
    const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
    const TColor border = ColorToRGB(cl3DDkShadow), none = clFuchsia;
    struct Case {
        const char* name;
        int x, y;
        TColor up, down;
    };
    // On the left and top, columns and rows 7 and 6 are the two bevel rings and 5 is the border.
    // On the right and bottom, 16 and 17 are the rings and 18 is the border. The down picture
    // leaves the lower-right border as fuchsia.
    const Case cases[] = {
        {"left side, ring 1", 7, 11, light, dark},     {"left side, ring 2", 6, 11, light, dark},
        {"left side, border", 5, 11, border, border},  {"top side, ring 1", 11, 7, light, dark},
        {"top side, ring 2", 11, 6, light, dark},      {"upper-left corner", 7, 7, light, dark},
        {"right side, ring 1", 16, 11, dark, light},   {"right side, ring 2", 17, 11, dark, light},
        {"right side, border", 18, 11, border, none},  {"bottom side, ring 1", 11, 16, dark, light},
        {"bottom side, border", 11, 18, border, none}, {"upper-right corner", 16, 7, dark, light},
        {"lower-left corner", 7, 16, dark, light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromQColor(s->BitmapUp().pixelColor(c.x, c.y)), c.up);
        EXPECT_EQ(FromQColor(s->BitmapDown().pixelColor(c.x, c.y)), c.down);
    }
}

// Accelerator keys: a caption's "&" letter clicks its button from anywhere in the window with Alt, and
// without Alt while the focus is on a control that takes no typed characters; a combo box keeps its
// letters. Hidden, disabled and other windows' buttons are left alone; "&&" marks nothing.
TEST_F(PushButton, AcceleratorKeysClickTheirButtons)
{
    std::vector<std::string> clicks;
    // Sets the caption and logs that caption each time the control's OnClick fires.
    const auto counted = [&](TControl* c, const char* caption) {
        c->SetCaption(QString::fromUtf8(caption));
        c->OnClick = [&clicks, caption](TControl*) { clicks.emplace_back(caption); };
    };
    auto* push = new TSkButton(form.get());
    counted(push, "&Ok");
    auto* bmp = Button(form.get(), 0);
    counted(bmp, "&Bitmap");
    auto* shape = new TSkShapeButton(form.get());
    shape->SetBitmap(SkinShape(30, 30));
    counted(shape, "&Shape");
    auto* power = new TLedPowerButton(form.get());
    counted(power, "&Power");
    auto* demo = new TLedDemoButton(form.get());
    counted(demo, "&Demo");
    auto* hidden = new TSkButton(form.get());
    counted(hidden, "&Hidden");
    hidden->SetVisible(false);
    auto* disabled = new TSkBmpButton(form.get());
    counted(disabled, "&Xoff");
    disabled->SetEnabled(false);
    auto* doubled = new TSkButton(form.get());
    counted(doubled, "A&&mp");
    auto* group = new TSkGroupBox(form.get());
    group->SetCaption(QStringLiteral("&Group"));
    auto* inGroup = new TSkButton(group);
    // The group's tab-stop button is where the group box's letter is expected to send the focus.
    inGroup->SetTabStop(true);
    auto* combo = new TSkComboBox(form.get());
    combo->SetTabStop(true);
    // A second shown window whose button must not answer keys sent to this form.
    auto* other = new TForm();
    other->show();
    auto* elsewhere = new TSkButton(other);
    counted(elsewhere, "&Elsewhere");
    // Lets pending events run before the keys are sent, such as showing the second window.
    QApplication::processEvents();

    struct Case {
        const char* name;
        QWidget* at;
        int key;
        bool alt;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"Alt with the letter", push, Qt::Key_O, true, {"&Ok"}},
        {"any case", push, Qt::Key_B, false, {"&Bitmap"}},
        {"shape button", push, Qt::Key_S, false, {"&Shape"}},
        {"power button clicks, its state stays", push, Qt::Key_P, false, {"&Power"}},
        {"demo button", push, Qt::Key_D, false, {"&Demo"}},
        {"hidden button", push, Qt::Key_H, true, {}},
        {"disabled button", push, Qt::Key_X, true, {}},
        {"doubled ampersand", push, Qt::Key_M, true, {}},
        {"another window's button", push, Qt::Key_E, true, {}},
        {"a combo box keeps plain letters", combo, Qt::Key_O, false, {}},
        {"but not Alt ones", combo, Qt::Key_O, true, {"&Ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        const bool active = power->Active();
        // The event's text is the letter itself: the key code with Alt, and the lower-case letter
        // (code + 32) without it.
        const QString text = QString(QChar(char16_t(c.alt ? c.key : c.key + 32)));
        QKeyEvent e(QEvent::KeyPress, c.key, c.alt ? Qt::AltModifier : Qt::NoModifier, text);
        QApplication::sendEvent(c.at, &e);
        EXPECT_EQ(clicks, c.clicked);
        // No accelerator changes the power button's Active state, not even its own, which clicks
        // it.
        EXPECT_EQ(power->Active(), active);
    }
    // Deleting the second form also deletes the button on it.
    delete other;
    // The group box's letter moves the focus to its first control.
    push->SetFocus();
    QKeyEvent g(QEvent::KeyPress, Qt::Key_G, Qt::AltModifier, QStringLiteral("g"));
    QApplication::sendEvent(push, &g);
    EXPECT_EQ(form->focusWidget(), inGroup);
}
