// Rounded edit box: fixed height and inner-edit layout, text set from code without events, keys with
// the key variable passed through (Enter and Escape included, each seen once), exit on focus moves
// but not on deactivation or popups, rim and button clicks, colour and enabled pass-through.
#include "controls/smooth/RoundEdit.h"
#include "support/TestApp.h"
#include "support/WholeText.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QtTest/QTest>
#include <algorithm>
#include <string>
#include <vector>

using namespace fx;
using namespace testapp;

namespace
{

class RoundEditTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testapp::EnsureApp();
        // The window parents both boxes, so destroying it through the unique_ptr also destroys
        // them.
        window = std::make_unique<QWidget>();
        window->resize(200, 120);
        edit = new TRoundEdit(window.get());
        other = new TRoundEdit(window.get());
        // Both boxes get the same rounding and tab stop, so moving focus between them is a plain
        // move from one edit to another.
        for (TRoundEdit* e : {edit, other}) {
            e->SetRounding(6);
            e->SetTabStop(true);
            e->Controls().Update(); // as the layout reader's streaming does
        }
        edit->SetName(QStringLiteral("cvdEqGainInA"));
        // Bounds are (left, top, width, height); the other box sits 40 pixels lower, clear of this
        // one.
        edit->SetBounds(10, 10, 58, 24);
        other->SetBounds(10, 50, 58, 24);
        edit->SetText(QStringLiteral("+0.0dB"));
        window->show();
        // An active window is needed for SetFocus to produce real focus-in and focus-out events,
        // and with them OnEnter and OnExit.
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        // Every handler logs the sender it got, so a handler fired from the inner edit with the
        // wrong sender shows up as a distinct log entry.
        edit->OnKeyDown = [this](fw::TControl* s, fw::Word& key, fw::TShiftState) {
            log.push_back("down " + std::to_string(key) + (s == edit ? "" : " wrong sender"));
            // A clearKey of 0 swallows nothing; otherwise the matching key is set to 0 through the
            // reference, which is how a handler stops the key from being typed.
            if (clearKey && key == clearKey)
                key = 0;
        };
        edit->OnChange = [this](fw::TControl* s) {
            log.push_back(s == edit ? "change" : "change wrong sender");
        };
        edit->OnExit = [this](fw::TControl* s) { log.push_back(s == edit ? "exit" : "exit wrong sender"); };
        edit->OnEnter = [this](fw::TControl* s) {
            log.push_back(s == edit ? "enter" : "enter wrong sender");
        };
        edit->OnClick = [this](fw::TControl*) { log.push_back("click"); };
        edit->OnMouseDown = [this](fw::TControl*, fw::TMouseButton, fw::TShiftState, int, int) {
            log.push_back("mousedown");
        };
    }
    // Sends the key straight to the inner edit instead of through the window system, so no focus
    // or pointer state is involved.
    void Type(int key, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit->InnerEdit(), &e);
    }
    std::unique_ptr<QWidget> window;
    TRoundEdit* edit = nullptr;
    TRoundEdit* other = nullptr;
    std::vector<std::string> log;
    // Set per case by the key test; 0 is excluded by the guard in OnKeyDown.
    fw::Word clearKey = 0;
};

} // namespace

TEST_F(RoundEditTest, HeightIsAlways24AndInnerEditSitsInsideTheRim)
{
    EXPECT_EQ(edit->Height(), 24);
    // A height request is ignored: 40 is asked for, and 24 is kept.
    edit->SetHeight(40);
    EXPECT_EQ(edit->Height(), 24);
    edit->SetBounds(10, 10, 58, 40);
    EXPECT_EQ(edit->Height(), 24);
    EXPECT_EQ(edit->Width(), 58);
    // The inner edit is inset 6 from the left and 5 from the top, and is 18 high, so it ends at 23
    // inside the 24-pixel box; its width is Width minus 14 (58 gives 44).
    EXPECT_EQ(edit->InnerEdit()->geometry(), QRect(6, 5, 44, 18));
    edit->SetWidth(70);
    // Widening by 12 (58 to 70) widens the inner edit by exactly 12 (44 to 56), so the insets are
    // fixed.
    EXPECT_EQ(edit->InnerEdit()->geometry(), QRect(6, 5, 56, 18));
    EXPECT_EQ(edit->Version(), "1.0.3.1");
}

TEST_F(RoundEditTest, TextFromCodeFiresOnlyTheEditsChange)
{
    // Focusing the other box first and then this one settles any enter and exit events before the
    // log is cleared.
    other->SetFocus();
    edit->SetFocus();
    QApplication::processEvents();
    log.clear();
    edit->SetText(QStringLiteral("19.7Hz"));
    EXPECT_EQ(edit->Text(), QStringLiteral("19.7Hz"));
    // Setting the same text a second time must add nothing to the log.
    edit->SetText(QStringLiteral("19.7Hz"));
    EXPECT_EQ(log, (std::vector<std::string>{"change"}))
        << "no key, exit or click events; same text: nothing";
}

TEST_F(RoundEditTest, KeysReachTheOwnerOnceWithTheKeyVariable)
{
    // Each case names the key, the text it carries, the key to swallow, the expected log and the
    // text afterwards.
    struct Case {
        const char* name;
        int qtKey;
        const char* text;
        fw::Word clear;
        std::vector<std::string> log;
        const char* after;
    };
    // The fifth case clears 0x33, which is 51, the code logged for the digit 3, so the handler
    // zeroes the key and "12" stays; the other keys log 13, 27 and 38 and never change the text.
    const Case cases[] = {
        {"Enter takes the value", Qt::Key_Return, "\r", 0, {"down 13"}, "12"},
        {"Escape", Qt::Key_Escape, "\x1b", 0, {"down 27"}, "12"},
        {"arrow up", Qt::Key_Up, "", 0, {"down 38"}, "12"},
        {"a digit is typed", Qt::Key_3, "3", 0, {"down 51", "change"}, "123"},
        {"a cleared key is not typed", Qt::Key_3, "3", 0x33, {"down 51"}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "12" with the cursor at its end, so a typed digit is appended and
        // gives "123".
        edit->SetText(QStringLiteral("12"));
        edit->InnerEdit()->setCursorPosition(2);
        clearKey = c.clear;
        log.clear();
        Type(c.qtKey, QString::fromLatin1(c.text));
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(edit->Text(), QString::fromLatin1(c.after));
    }
}

TEST_F(RoundEditTest, KeyPressCanReplaceTheCharacter)
{
    edit->SetText(QString());
    // OnKeyPress receives the character by reference, so changing it changes what the inner edit
    // inserts.
    edit->OnKeyPress = [](fw::TControl*, QChar& ch) {
        if (ch == QLatin1Char(','))
            ch = QLatin1Char('.');
    };
    Type(Qt::Key_1, QStringLiteral("1"));
    // The comma is replaced by a dot, so the keys 1 , 5 give "1.5".
    Type(Qt::Key_Comma, QStringLiteral(","));
    Type(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(edit->Text(), QStringLiteral("1.5"));
}

TEST_F(RoundEditTest, ExitFiresWhenFocusMovesToAnotherControl)
{
    // Focusing the other box first means the next SetFocus is a real move into this box, which
    // must fire exactly one OnEnter.
    other->SetFocus();
    QApplication::processEvents();
    log.clear();
    edit->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    log.clear();
    other->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"exit"}));
}

// Losing focus to a deactivated window or to a popup must fire neither OnExit nor, on return,
// OnEnter; the log stays empty through both.
TEST_F(RoundEditTest, NoExitOnDeactivationOrPopup)
{
    edit->SetFocus();
    QApplication::processEvents();
    log.clear();
    {
        SCOPED_TRACE("window deactivated");
        // With no active window the focus goes nowhere; after reactivating, SetFocus must not be
        // counted as a fresh enter.
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        edit->SetFocus();
        QApplication::processEvents();
        EXPECT_TRUE(log.empty());
    }
    {
        SCOPED_TRACE("popup menu");
        // The menu is a local object, so it is destroyed when this block ends, after being closed.
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        menu.popup(window->mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        menu.close();
        QApplication::processEvents();
        edit->SetFocus();
        QApplication::processEvents();
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(RoundEditTest, RimPressFiresNoEditEvents)
{
    log.clear();
    // x 2 is left of the inner edit, which starts at x 6, so the press lands on the rounded rim.
    testapp::Press(edit, 2, 12);
    testapp::Release(edit, 2, 12);
    EXPECT_TRUE(log.empty());
    // (5, 5) is in the inner edit's own coordinates, so this press is on the text area and fires
    // OnMouseDown and then OnClick.
    testapp::Press(edit->InnerEdit(), 5, 5);
    testapp::Release(edit->InnerEdit(), 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"mousedown", "click"}));
}

TEST_F(RoundEditTest, ImageListButtonsTakeTheCellSizeAndDrawTheirIndex)
{
    // A white face is set, so the button's red and blue cells can be told apart from the
    // background.
    edit->SetColor(fw::clWhite);
    // Controls().Add() returns the new button, whose index is 0 in ControlAt and OnControlClick.
    TRoundControl* button = edit->Controls().Add();
    // The list stays owned by the test and is deleted below; the box must forget it when that
    // happens.
    auto* list = new fw::TCustomImageList(8, 8);
    for (QColor c : {QColor(Qt::red), QColor(Qt::blue)}) {
        // Each cell is 8 by 8 and filled with one solid colour, so any pixel in the drawn cell
        // names the image index used.
        QImage cell(8, 8, QImage::Format_RGB32);
        cell.fill(c);
        list->Add(cell);
    }
    edit->SetImages(list);
    button->SetImageIndex(0);
    // No ImageIndexDown is set, so the down state must fall back to ImageIndex.
    button->SetImageIndexHover(1);
    // Right inner size 2 + 10; start 58 - 12 - 3 = 43, strictly inside 44 .. 52; top (24 - 8) / 2 = 8.
    EXPECT_EQ(edit->ControlAt(43), -1);
    // 44 is the first pixel inside the button; 43 is its left edge and counts as outside.
    EXPECT_EQ(edit->ControlAt(44), 0);
    EXPECT_EQ(edit->ControlAt(52), 0);
    EXPECT_EQ(edit->ControlAt(53), -1);
    struct Case {
        const char* name;
        TControlState state;
        QColor colour;
    };
    const Case cases[] = {{"normal: ImageIndex", csNormal, Qt::red},
                          {"hover: ImageIndexHover", csHover, Qt::blue},
                          {"down without ImageIndexDown: ImageIndex", csDown, Qt::red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetState(c.state);
        const QImage img = edit->grab().toImage();
        // (47, 12) is inside the button horizontally (44 to 52) and vertically (top 8, 8 high).
        EXPECT_EQ(QColor(img.pixel(47, 12)), c.colour);
    }
    // Deleting the list must clear the box's pointer to it, so Images() reads nullptr afterwards.
    delete list;
    EXPECT_EQ(edit->Images(), nullptr);
    // A button without list or picture is 2 wide: start 58 - 4 - 3 = 51.
    EXPECT_EQ(edit->ControlAt(44), -1);
    EXPECT_EQ(edit->ControlAt(52), 0);
}

TEST_F(RoundEditTest, ButtonClicksOnlyWhenReleasedOverItself)
{
    TRoundControl* button = edit->Controls().Add();
    QImage glyph(10, 10, QImage::Format_ARGB32);
    glyph.fill(Qt::black);
    // A 10-pixel picture makes the button 12 wide, against 10 for an 8-pixel image-list cell.
    button->Picture().AssignBitmap(glyph);
    // Right inner size 2 + 12; start 58 - 14 - 3 = 41; inside strictly 42 .. 52.
    EXPECT_EQ(edit->ControlAt(41), -1);
    EXPECT_EQ(edit->ControlAt(42), 0);
    EXPECT_EQ(edit->ControlAt(52), 0);
    EXPECT_EQ(edit->ControlAt(53), -1);
    std::vector<int> clicks;
    edit->OnControlClick = [&](fw::TControl*, int index) { clicks.push_back(index); };
    testapp::Press(edit, 45, 12);
    // A press over a button puts it in csDown until the release.
    EXPECT_EQ(button->State(), csDown);
    testapp::Release(edit, 45, 12);
    EXPECT_EQ(clicks, std::vector<int>{0});
    // Releasing over the same button fires OnControlClick with its index 0 and returns it to
    // csNormal.
    EXPECT_EQ(button->State(), csNormal);
    testapp::Press(edit, 45, 12);
    // x 2 is on the rim, outside the button, so this release must not click.
    testapp::Release(edit, 2, 12);
    EXPECT_EQ(clicks, std::vector<int>{0}) << "released over the rim";
    EXPECT_EQ(button->State(), csNormal) << "no button stays down";
}

TEST_F(RoundEditTest, ColourAndEnabledGoToTheInnerEdit)
{
    edit->SetColor(fw::clWhite);
    EXPECT_EQ(edit->InnerEdit()->palette().color(QPalette::Base), QColor(Qt::white));
    // Colour values keep red in the low byte: 0xFFFFDF gives red 0xDF, green 0xFF and blue 0xFF.
    edit->SetColor(0xFFFFDF);
    EXPECT_EQ(edit->InnerEdit()->palette().color(QPalette::Base), QColor(0xDF, 0xFF, 0xFF));
    // Disabling reaches the inner edit but leaves the box widget enabled, so its rim is still
    // drawn normally.
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->InnerEdit()->isEnabled());
    EXPECT_TRUE(edit->isEnabled()) << "the panel keeps drawing normally";
    // Enabled() reports the box's own flag, which is false here even though the widget's
    // isEnabled() stays true.
    EXPECT_FALSE(edit->Enabled());
    edit->SetReadOnly(true);
    EXPECT_TRUE(edit->InnerEdit()->isReadOnly());
}

// Text from the input method goes into a box that takes typing and into no read-only one, also one
// made read-only after it took typing; the box tells the input method which it is.
TEST_F(RoundEditTest, InputMethodTextGoesOnlyIntoABoxThatTakesTyping)
{
    // The sequence false, true, false, true switches read-only in both directions, so each setting
    // is checked after the other one.
    for (bool readOnly : {false, true, false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "takes typing");
        // Each round resets the text, so the expected result is either the unchanged text or the
        // text plus the committed character.
        edit->SetText(QStringLiteral("+0.0dB"));
        edit->SetReadOnly(readOnly);
        QLineEdit* inner = edit->InnerEdit();
        inner->setFocus(Qt::MouseFocusReason);
        // Moves the cursor to the end without selecting, so a commit appends rather than replaces.
        inner->end(false);
        // The inner edit's answer to the ImEnabled query is what tells the input method whether to
        // send text; it must be false exactly when read-only.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(inner, &query);
        EXPECT_EQ(query.value(Qt::ImEnabled).toBool(), !readOnly);
        // A commit-only input method event, with no preedit, inserts its commit string at the
        // cursor when the edit accepts input.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00e9"));
        QApplication::sendEvent(inner, &commit);
        EXPECT_EQ(edit->Text().toStdString(), readOnly ? "+0.0dB" : "+0.0dB\u00e9");
    }
}

TEST_F(RoundEditTest, DisabledTextIsGreyEnabledTextKeepsTheFontColour)
{
    struct Case {
        const char* name;
        bool enabled;
        int darkestMin, darkestMax; // the darkest grey level of the text's pixels
    };
    // Enabled black text must have some pixel at grey level 40 or below; disabled text must be no
    // darker than 100 and no lighter than 160.
    const Case cases[] = {{"enabled: black font", true, 0, 40}, {"disabled: system grey", false, 100, 160}};
    edit->Font().SetColor(fw::clBlack);
    edit->SetColor(fw::clWhite);
    // Several 8s give enough ink that the darkest pixel reflects the text colour rather than
    // anti-aliased edges.
    edit->SetText(QStringLiteral("888"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetEnabled(c.enabled);
        QApplication::processEvents();
        const QImage img = edit->InnerEdit()->grab().toImage();
        // Starts at white (255) and keeps the lowest grey level over the whole inner edit.
        int darkest = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                darkest = std::min(darkest, qGray(img.pixel(x, y)));
        EXPECT_GE(darkest, c.darkestMin);
        EXPECT_LE(darkest, c.darkestMax);
    }
}

TEST_F(RoundEditTest, HeldKeyReleasesOnce)
{
    std::vector<std::string> ups;
    edit->OnKeyUp = [&](fw::TControl*, fw::Word& key, fw::TShiftState) {
        ups.push_back("up " + std::to_string(key));
    };
    // The two auto-repeat releases must be dropped; only the final real release reaches OnKeyUp,
    // once, with 38.
    for (bool autoRepeat : {true, true, false}) {
        QKeyEvent e(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(edit->InnerEdit(), &e);
    }
    EXPECT_EQ(ups, std::vector<std::string>{"up 38"});
}

TEST_F(RoundEditTest, PaintShowsTheParentThroughTheCornersAndTheBorderColour)
{
    QPalette pal;
    // A black parent makes the rounded corners, where the box draws nothing, read back as black.
    pal.setColor(QPalette::Window, Qt::black);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    edit->SetColor(fw::clWhite);
    // 0x0000FF has 0xFF in its low (red) byte, so the left border reads with red above 100.
    edit->SetBorderColor(0x0000FF);
    const QImage img = window->grab().toImage();
    // (10, 10) is the box's top-left corner, which the 6-pixel rounding cuts away.
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(Qt::black)) << "corner outside the rounded shape";
    EXPECT_GT(QColor(img.pixel(10, 22)).red(), 100) << "left border";
    EXPECT_EQ(QColor(img.pixel(13, 30)), QColor(Qt::white)) << "face below the inner edit";
}

// The hint must show in grey even while the empty edit has focus, and disappear as soon as the
// edit holds any text.
TEST(EmptyEdit, GreyHintWhileEmptyAlsoWithFocus)
{
    testapp::EnsureApp();
    QWidget window;
    window.resize(120, 40);
    auto* edit = new TRoundEdit(&window);
    edit->SetBounds(0, 0, 100, 24);
    edit->SetColor(fw::clWhite);
    edit->SetEmptyText(QStringLiteral("WWWW"));
    window.show();
    QApplication::setActiveWindow(&window);
    edit->SetFocus();
    QApplication::processEvents();
    auto greyPixels = [&] {
        const QImage img = edit->InnerEdit()->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c(img.pixel(x, y));
                // A pixel counts as grey when red lies strictly between 60 and 200 and green and
                // blue are each within 20 of red, which excludes both the black font and the white
                // face.
                n += c.red() > 60 && c.red() < 200 && std::abs(c.red() - c.blue()) < 20 &&
                     std::abs(c.red() - c.green()) < 20;
            }
        return n;
    };
    EXPECT_GT(greyPixels(), 5);
    // A single space makes the text non-empty and draws no ink, so no grey pixel may remain.
    edit->SetText(QStringLiteral(" "));
    EXPECT_EQ(greyPixels(), 0);
}

// The hint stands on the line that typed text takes (the edit centres its line in its 18 pixels), at x 3
// whatever the alignment.
TEST(EmptyEdit, HintSharesTheLineOfTypedText)
{
    testapp::EnsureApp();
    QWidget window;
    window.resize(120, 40);
    auto* edit = new TRoundEdit(&window);
    edit->SetBounds(0, 0, 100, 24);
    edit->SetColor(fw::clWhite);
    // Centre alignment is set on purpose: typed text is centred, but the hint must still start
    // near x 3.
    edit->SetAlignment(taCenter);
    window.show();
    QApplication::processEvents();
    struct Ink {
        // Top and bottom start at -1 (no ink found) and left at 1000, above any real x.
        int top = -1, bottom = -1, left = 1000;
    };
    auto inkOf = [&] {
        const QImage img = edit->InnerEdit()->grab().toImage();
        Ink ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200) {
                    if (ink.top < 0)
                        ink.top = y;
                    ink.bottom = y;
                    ink.left = std::min(ink.left, x);
                }
        return ink;
    };
    edit->SetText(QStringLiteral("8"));
    const Ink typed = inkOf();
    // Clearing the text before setting the hint makes the second grab show only the hint.
    edit->SetText(QString());
    edit->SetEmptyText(QStringLiteral("8"));
    const Ink hint = inkOf();
    ASSERT_GE(typed.top, 0);
    ASSERT_GE(hint.top, 0);
    EXPECT_EQ(hint.top, typed.top);
    EXPECT_EQ(hint.bottom, typed.bottom);
    // The hint's leftmost ink is at x 5 or less, although a centred typed 8 lies near the middle.
    EXPECT_LE(hint.left, 5);
}

namespace
{

// The form is never shown here, so these tests work without focus or window activation.
struct EditBox : ::testing::Test {
    void SetUp() override
    {
        EnsureApp();
        form = std::make_unique<fw::TForm>();
        form->resize(300, 100);
        edit = new TRoundEdit(form.get());
        edit->SetName("cvdEqGainInA");
        edit->SetBounds(10, 10, 58, 24);
        edit->SetRounding(6);
        edit->SetAlignment(taCenter);
        other = new TRoundEdit(form.get());
        other->SetBounds(100, 10, 58, 24);
    }
    // The key defaults to 0, so a call with text alone sends a pure text event, which is what
    // OnKeyPress works on.
    void Type(const QString& text, int key = 0)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit->InnerEdit(), &e);
    }
    std::unique_ptr<fw::TForm> form;
    TRoundEdit* edit = nullptr;
    TRoundEdit* other = nullptr;
};

TEST_F(EditBox, KeepsItsHeightAndPlacesTheInnerEdit)
{
    edit->SetBounds(10, 10, 58, 40);
    EXPECT_EQ(edit->Height(), 24);
    EXPECT_EQ(edit->InnerEdit()->geometry(), QRect(6, 5, 44, 18));
    edit->SetBounds(10, 10, 70, 24);
    EXPECT_EQ(edit->InnerEdit()->geometry(), QRect(6, 5, 56, 18));
    EXPECT_EQ(edit->Version(), "1.0.3.1");
    // Find matches "CVDEQGAININA" against the set name, so the lookup ignores case.
    EXPECT_EQ(form->Find<TRoundEdit>("CVDEQGAININA"), edit);
}

TEST_F(EditBox, ChangedTextFiresChangeOnceFromCodeOrTyping)
{
    std::vector<QString> changes;
    edit->OnChange = [&](fw::TControl* sender) {
        EXPECT_EQ(sender, edit);
        changes.push_back(edit->Text());
    };
    // The box starts without this text, so this first SetText is a real change and is recorded.
    edit->SetText("+0.0dB");
    edit->SetText("+0.0dB"); // unchanged: nothing
    EXPECT_EQ(edit->InnerEdit()->text(), "+0.0dB");
    edit->InnerEdit()->setCursorPosition(6);
    // Typing x at cursor 6, the end of "+0.0dB", gives the second and last change, "+0.0dBx".
    Type("x");
    EXPECT_EQ(changes, (std::vector<QString>{"+0.0dB", "+0.0dBx"}));
}

TEST_F(EditBox, ColourAndEnabledActOnTheInnerEdit)
{
    edit->SetColor(0xFFFFDF);
    EXPECT_EQ(edit->InnerEdit()->palette().color(QPalette::Base), fw::ToQColor(0xFFFFDF));
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->InnerEdit()->isEnabled());
    EXPECT_TRUE(edit->isEnabled()); // the rounded panel still draws normally
}

TEST_F(EditBox, KeyDownReachesTheOwnerOnceAndCanSwallowTheKey)
{
    std::vector<std::string> log;
    edit->OnKeyDown = [&](fw::TControl* sender, fw::Word& key, fw::TShiftState) {
        EXPECT_EQ(sender, edit);
        log.push_back("key " + std::to_string(key));
        // VK_UP is zeroed, but the key was already logged as 38; an up arrow does not change the
        // text either way.
        if (key == fw::VK_UP)
            key = 0;
    };
    edit->SetText("12");
    edit->InnerEdit()->setCursorPosition(2);
    // Key sends a press with no text, so these three keys reach OnKeyDown and insert nothing.
    Key(edit->InnerEdit(), Qt::Key_Return);
    Key(edit->InnerEdit(), Qt::Key_Escape);
    Key(edit->InnerEdit(), Qt::Key_Up);
    Type("3", Qt::Key_3);
    EXPECT_EQ(log, (std::vector<std::string>{"key 13", "key 27", "key 38", "key 51"}));
    EXPECT_EQ(edit->Text(), "123");
}

TEST_F(EditBox, KeyPressCanChangeOrDropTheCharacter)
{
    edit->OnKeyPress = [](fw::TControl*, QChar& ch) {
        // A null QChar drops the character, so 1 , x 5 give "1", "1.", then nothing, then "1.5".
        if (ch == u'x')
            ch = QChar();
        else if (ch == u',')
            ch = u'.';
    };
    for (const char* t : {"1", ",", "x", "5"})
        Type(QString::fromLatin1(t));
    EXPECT_EQ(edit->Text(), "1.5");
}

TEST_F(EditBox, RimClicksFireNothingButtonsClickOnReleaseOverThemselves)
{
    int clicks = 0, downs = 0;
    std::vector<int> controlClicks;
    edit->OnClick = [&](fw::TControl*) { ++clicks; };
    edit->OnMouseDown = [&](fw::TControl*, fw::TMouseButton, fw::TShiftState, int, int) { ++downs; };
    edit->OnControlClick = [&](fw::TControl*, int index) { controlClicks.push_back(index); };
    // Like the press on the rim of a shown box, this must fire neither OnMouseDown nor OnClick.
    Press(edit, 2, 12);
    Release(edit, 2, 12);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
    QImage dot(10, 10, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    // The box is widened to 120 so that the two 12-wide buttons still leave room for the inner
    // edit.
    edit->SetBounds(10, 10, 120, 24);
    TRoundControl* a = edit->Controls().Add();
    a->Picture().AssignBitmap(dot);
    TRoundControl* b = edit->Controls().Add();
    b->Picture().AssignBitmap(dot);
    // Right-inner buttons start at Width - right outer - right inner - Rounding div 2.
    const int startA = 120 - 0 - (2 + 12 + 12) - 3;
    int leftA = 0, leftB = 0;
    // ControlAt also reports a hit button's left edge through the pointer, and later presses are
    // placed from that edge.
    ASSERT_EQ(edit->ControlAt(startA + 4, &leftA), 0);
    ASSERT_EQ(edit->ControlAt(startA + 12 + 4, &leftB), 1);
    EXPECT_EQ(edit->ControlAt(startA), -1); // the left edge itself is outside
    Press(edit, leftA + 4, 12);
    EXPECT_EQ(a->State(), csDown);
    Release(edit, leftA + 4, 12);
    EXPECT_EQ(controlClicks, (std::vector<int>{0}));
    EXPECT_EQ(a->State(), csNormal);
    // Press on one button and release on the other: neither clicks, neither stays down.
    Press(edit, leftA + 4, 12);
    // The release lands over button b, which was not pressed, so no button clicks and a returns to
    // csNormal.
    Release(edit, leftB + 4, 12);
    EXPECT_EQ(controlClicks, (std::vector<int>{0}));
    EXPECT_EQ(a->State(), csNormal);
    EXPECT_EQ(b->State(), csNormal);
    // The inner edit loses the 26 of the buttons: 120 - 12 - 26 = 82 wide.
    EXPECT_EQ(edit->InnerEdit()->width(), 120 - 12 - (2 + 24));
}

} // namespace

// Until it is used, an edit box draws its text itself; what it draws is what its inner edit draws, and the
// inner edit, once made, takes the box's place in the tab order and the press that made it.
namespace
{

// One case is applied to three boxes; drawn says whether the box shows the text with no inner edit
// of its own.
struct LazyEditCase {
    const char* name;
    const char* text;
    TAlignment alignment;
    int width;
    int fontPixels;
    bool enabled;
    bool readOnly;
    bool drawn;      // by the box, with no inner edit
    const char* fit; // its fit texts, '|' between them, or none
};

// Applies identical settings to each box, so the three images can only differ in how their text
// gets drawn.
void ConfigureLazyEdit(TRoundEdit& e, const LazyEditCase& c, int y)
{
    // The y parameter stacks the three 24-high boxes at 4, 40 and 76 inside the 110-high window.
    e.SetBounds(4, y, c.width, 24);
    e.SetRounding(6);
    e.SetBorderColor(fw::clHighlightText);
    e.Font().SetName(QStringLiteral("Tahoma"));
    // A negative font height sets a size in pixels; the fit test later reads the same value back
    // as the inner edit's pixelSize.
    e.Font().SetHeight(-c.fontPixels);
    // With red in the low byte, this is a dark brown, so anti-aliasing against the white face
    // differs from plain black.
    e.Font().SetColor(0x402010);
    e.SetAlignment(c.alignment);
    e.SetColor(fw::clWhite);
    // The fit texts are set before the text, so the text is measured against them from the start.
    if (c.fit)
        e.SetFitTexts(QString::fromUtf8(c.fit).split(u'|'));
    e.SetText(QString::fromUtf8(c.text));
    e.SetEnabled(c.enabled);
    e.SetReadOnly(c.readOnly);
    e.SetTabStop(false); // the shown window gives no box its first focus (which makes the edit)
}

} // namespace

TEST(LazyRoundEdit, DrawsItsTextAsTheInnerEditDoes)
{
    testapp::EnsureApp();
    // In each case drawn is true except the last, for which the box is expected to hold one inner
    // edit even though none was asked for.
    const LazyEditCase cases[] = {
        {"centred gain in a narrow box", "+0.0dB", taCenter, 58, 10, true, false, true, nullptr},
        {"centred wide box", "19.7Hz", taCenter, 120, 11, true, false, true, nullptr},
        {"left", "-12.5 ms", taLeftJustify, 90, 11, true, false, true, nullptr},
        {"right", "1", taRightJustify, 70, 11, true, false, true, nullptr},
        {"descenders and odd width", "Wgjy 7", taCenter, 77, 11, true, false, true, nullptr},
        {"disabled", "+20.0dB", taCenter, 64, 10, false, false, true, nullptr},
        {"read-only", "Out 1", taLeftJustify, 64, 11, true, true, true, nullptr},
        {"empty", "", taCenter, 58, 11, true, false, true, nullptr},
        {"wider than the box, scrolled to its end", "+20.0dB and far more text", taCenter, 58, 11, true,
         false, true, nullptr},
        {"a frequency in a smaller face", "20.16KHz", taCenter, 64, 11, true, true, true, "00.00KHz"},
        {"a signed level in a smaller face, left", "+20.0dB", taLeftJustify, 56, 10, true, false, true,
         "+00.0dB"},
        {"not Latin", "\xce\xa9 \xc2\xb5s", taCenter, 80, 11, true, false, true, nullptr},
        {"right to left", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", taCenter, 80, 11, true, false, false, nullptr},
    };
    // A fresh window for each case keeps focus, cursor and created edits from leaking between
    // cases.
    for (const LazyEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 110);
        auto* drawn = new TRoundEdit(&window);
        auto* madeFirst = new TRoundEdit(&window);
        // Forces the inner edit to exist before the box is configured, so each setting goes
        // through the edit.
        madeFirst->InnerEdit();
        auto* madeAfter = new TRoundEdit(&window);
        ConfigureLazyEdit(*drawn, c, 4);
        ConfigureLazyEdit(*madeFirst, c, 40);
        ConfigureLazyEdit(*madeAfter, c, 76);
        // Made after configuring, so this box's edit has to take on the settings the box already
        // holds.
        madeAfter->InnerEdit();
        QCursor::setPos(1000, 1000); // the pointer over a box would make its edit
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        // The box whose edit existed from the start is the reference image for the other two.
        const QImage expected = madeFirst->grab().toImage();
        EXPECT_EQ(drawn->findChildren<QLineEdit*>().size(), c.drawn ? 0 : 1) << "drawn by the box";
        // Pixel equality means the box's own drawing matches the inner edit's output exactly,
        // including font, alignment and colour.
        EXPECT_EQ(drawn->grab().toImage(), expected);
        EXPECT_EQ(madeAfter->grab().toImage(), expected);
        EXPECT_EQ(drawn->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(drawn->Enabled(), c.enabled);
        EXPECT_EQ(drawn->ReadOnly(), c.readOnly);
    }
}

TEST(LazyRoundEdit, TabVisitsTheEditsInTheirPlace)
{
    testapp::EnsureApp();
    QWidget window;
    window.resize(300, 200);
    std::vector<TRoundEdit*> edits;
    // Boxes are created top to bottom; box 2 is no tab stop, so Tab must skip it.
    for (int i = 0; i < 4; ++i) {
        auto* e = new TRoundEdit(&window);
        e->SetBounds(4, 4 + 30 * i, 80, 24);
        e->SetText(QStringLiteral("value %1").arg(i));
        e->SetTabStop(i != 2);
        edits.push_back(e);
    }
    // A plain QLineEdit created after the boxes is the next focus target after the last box.
    auto* after = new QLineEdit(&window);
    after->setGeometry(4, 130, 80, 20);
    // Only box 3 has its inner edit before showing, yet the Tab order must still follow the boxes'
    // own order.
    edits[3]->InnerEdit(); // made out of order
    window.show();
    QApplication::setActiveWindow(&window);
    edits[0]->SetFocus();
    QApplication::processEvents();
    struct Step {
        const char* name;
        int key;
        QWidget* expected;
    };
    // Three Tabs go forward from box 0 through 1 and 3 to the plain edit, and three Backtabs come
    // back the same way.
    const Step steps[] = {
        {"Tab to the second", Qt::Key_Tab, edits[1]->InnerEdit()},
        {"past the edit that is no tab stop to the one made first", Qt::Key_Tab, edits[3]->InnerEdit()},
        {"then to the plain edit after it", Qt::Key_Tab, after},
        {"back", Qt::Key_Backtab, edits[3]->InnerEdit()},
        {"back again", Qt::Key_Backtab, edits[1]->InnerEdit()},
        {"back to the first", Qt::Key_Backtab, edits[0]->InnerEdit()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The key goes to whatever widget has focus now, which is the inner edit made for the
        // previous step.
        testapp::Key(QApplication::focusWidget(), s.key);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), s.expected);
    }
}

TEST(LazyRoundEdit, TabIntoAnEditNotYetMadeSelectsItsText)
{
    testapp::EnsureApp();
    QWidget window;
    window.resize(200, 80);
    auto* first = new TRoundEdit(&window);
    auto* second = new TRoundEdit(&window);
    // The first box keeps the default bounds and the second is moved below it; both are tab stops.
    second->SetBounds(4, 40, 80, 24);
    for (TRoundEdit* e : {first, second})
        e->SetTabStop(true);
    second->SetText(QStringLiteral("+1.5dB"));
    std::vector<std::string> log;
    second->OnEnter = [&](fw::TControl* s) { log.push_back(s == second ? "enter" : "enter wrong sender"); };
    window.show();
    QApplication::setActiveWindow(&window);
    first->SetFocus();
    QApplication::processEvents();
    // Tabbing into the second box, which has no inner edit yet, must create one, give it focus and
    // select all of its text.
    testapp::Key(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), second->InnerEdit());
    EXPECT_EQ(second->InnerEdit()->selectedText(), QStringLiteral("+1.5dB"));
    // Creating the edit and entering it must still fire OnEnter exactly once.
    EXPECT_EQ(log, std::vector<std::string>{"enter"});
}

TEST(LazyRoundEdit, APressThatMakesTheEditIsTheEdits)
{
    testapp::EnsureApp();
    struct Case {
        const char* name;
        int x;
        bool enabled;
        std::vector<std::string> log;
        bool focused;
    };
    // Only a press on the text area of an enabled box logs mousedown then click and leaves the new
    // edit focused; a rim press or a disabled box gets nothing.
    const Case cases[] = {
        {"on the text", 20, true, {"mousedown", "click"}, true},
        {"on the rim", 2, true, {}, false},
        {"on a disabled edit", 20, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 80);
        auto* edit = new TRoundEdit(&window);
        edit->SetBounds(4, 4, 80, 24);
        edit->SetText(QStringLiteral("12"));
        edit->SetEnabled(c.enabled);
        edit->SetTabStop(false); // the shown window gives it no first focus: only the press may
        std::vector<std::string> log;
        edit->OnMouseDown = [&](fw::TControl* s, fw::TMouseButton, fw::TShiftState, int, int) {
            log.push_back(s == edit ? "mousedown" : "mousedown wrong sender");
        };
        edit->OnClick = [&](fw::TControl*) { log.push_back("click"); };
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        // Through the window system, with no move before it: the box is picked before its edit is made.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, edit->mapTo(&window, QPoint(c.x, 12)));
        QApplication::processEvents();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(QApplication::focusWidget() == edit->InnerEdit(), c.focused);
    }
}

TEST(LazyRoundEdit, TextSetBeforeTheEditIsMadeKeepsTheEditsRules)
{
    testapp::EnsureApp();
    QWidget window;
    auto* edit = new TRoundEdit(&window);
    int changes = 0;
    edit->OnChange = [&](fw::TControl*) { ++changes; };
    // Rules set before the edit exists apply to text set from code: with MaxLength 4, "123456" is
    // cut to "1234".
    edit->SetMaxLength(4);
    edit->SetText(QStringLiteral("123456"));
    EXPECT_EQ(edit->Text(), QStringLiteral("1234"));
    // "1234" equals the cut text, so the change count stays at 1.
    edit->SetText(QStringLiteral("1234"));
    EXPECT_EQ(changes, 1) << "the same text again changes nothing";
    edit->SetCharCase(ecUpperCase);
    edit->SetText(QStringLiteral("ab"));
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), QStringLiteral("AB"));
    changes = 0;
    // Reading InnerEdit() creates the edit here, and it must take on the text, the max length and
    // a cursor at the end without firing OnChange.
    EXPECT_EQ(edit->InnerEdit()->text(), QStringLiteral("AB"));
    EXPECT_EQ(edit->InnerEdit()->maxLength(), 4);
    EXPECT_EQ(edit->InnerEdit()->cursorPosition(), 2);
    EXPECT_EQ(changes, 0) << "making the edit is no change";
}

// A box draws every text it shows, from code or typed, in one face: its font where the widest of its fit
// texts fits its line, else the largest smaller size, down to two thirds of it, at which that one fits
// (a digit in them standing for any); so a level dragged across +10 dB keeps its size, and shows whole.
// Widened, the box takes its font again. Without fit texts a box keeps its font, and a text wider than
// its line, as one typed longer than the widest, scrolls as an edit does, its end in sight.
TEST(RoundEditFit, EveryTextDrawsInTheFaceOfTheWidest)
{
    testapp::EnsureApp();
    struct Case {
        const char* name;
        const char* fit; // '|' between the fit texts
        std::vector<const char*> texts;
        bool typed; // key by key, else from code
        TAlignment alignment;
        int width, fontPixels;
        bool shrinks;
        bool whole;
    };
    // Levels cover both signs with one and two digits before the point; with digits standing for
    // any digit, the widest one sets the face.
    const char* const levels = "+00.0dB|+0.0dB|-00.0dB|-0.0dB";
    const char* const frequencies = " 00.0Hz| 000.0Hz|0.00KHz|00.00KHz";
    // shrinks says whether the face ends below the set size; whole says whether each text is
    // expected to show whole.
    const Case cases[] = {
        {"levels across +10 dB in a narrow box",
         levels,
         {"+7.0dB", "+10.0dB", "-20.0dB", "+20.0dB", "-0.5dB", "-90.0dB"},
         false,
         taCenter,
         56,
         10,
         true,
         true},
        {"frequencies in a box that holds them",
         frequencies,
         {" 19.7Hz", " 999.9Hz", "20.16KHz"},
         false,
         taCenter,
         86,
         11,
         false,
         true},
        {"frequencies in a narrow box",
         frequencies,
         {" 19.7Hz", "1.00KHz", "20.16KHz"},
         false,
         taCenter,
         64,
         11,
         true,
         true},
        {"a name typed, left", "WWWWWWWW|MMMMMMMM", {"WWWWWWWW"}, true, taLeftJustify, 110, 13, true, true},
        {"a name typed, right", "WWWWWWWW|MMMMMMMM", {"MMMMMMMM"}, true, taRightJustify, 110, 13, true, true},
        {"typed longer than the widest",
         "00.00KHz",
         {"20.16KHz and 20.16KHz"},
         true,
         taCenter,
         64,
         11,
         true,
         false},
        {"no fit texts", nullptr, {"+20.0dB"}, false, taCenter, 56, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 40);
        auto* box = new TRoundEdit(&window);
        box->SetName(QStringLiteral("box"));
        // No tab stop: no first focus, whose caret would be ink.
        ConfigureLazyEdit(*box, {c.name, "", c.alignment, c.width, c.fontPixels, true, false, true, c.fit},
                          4);
        QCursor::setPos(1000, 1000);
        window.show();
        QApplication::processEvents();
        int face = -1;
        // The first size read becomes the reference, and every later read, after each key or each
        // text, must equal it.
        auto sameFace = [&] {
            const int px = box->InnerEdit()->font().pixelSize();
            face = face < 0 ? px : face;
            EXPECT_EQ(px, face) << box->Text().toStdString();
        };
        for (const char* t : c.texts) {
            const QString text = QString::fromLatin1(t);
            if (!c.typed)
                box->SetText(text);
            // When the texts come from code this loop runs over an empty string and does nothing.
            for (const QChar ch : c.typed ? text : QString()) {
                QTest::keyClicks(box->InnerEdit(), QString(ch));
                sameFace();
            }
            ASSERT_EQ(box->Text(), text);
            EXPECT_EQ(testapp::ShowsWhole(*box), c.whole); // the first as the box draws it itself
            sameFace();
            const QLineEdit& edit = *box->InnerEdit();
            // The centre of the caret rectangle must lie inside the edit's width, which keeps the
            // end of the text in view even when it scrolls.
            const int caret = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            EXPECT_TRUE(caret >= 0 && caret < edit.width()) << "the end of the text in sight: " << caret;
        }
        // face is below the set size exactly in the cases marked as shrinking.
        EXPECT_EQ(face < c.fontPixels, c.shrinks) << face;
        // (pixels * 2 + 2) / 3 is two thirds rounded up: 10 gives 7, 11 gives 8 and 13 gives 9.
        EXPECT_GE(face, (c.fontPixels * 2 + 2) / 3);
        // 60 extra pixels leave room for the widest fit text, so the face must go back to the full
        // font size.
        box->SetBounds(4, 4, c.width + 60, 24);
        EXPECT_EQ(box->InnerEdit()->font().pixelSize(), c.fontPixels) << "widened";
    }
}
