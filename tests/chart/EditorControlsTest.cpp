// The editor windows' controls: an edit's commit, Escape and Tab, the up-down's repeat and
// bounds, silent filling, the owner-drawn list with its drops and deletes, the pickers over a fake
// dialog service, and the dialog components' file-name rules.
#include "support/TestApp.h"

#include "FakeDialogs.h"

#include "chart/core/ChartError.h"
#include "chart/editor/EditorControls.h"
#include "chart/editor/EditorDialogs.h"
#include "chart/editor/PropertyBinding.h"
#include "chart/editor/ValueConverter.h"
#include "runtime/Timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace
{

using namespace chart;
using namespace testapp;
using charttest::FakeDialogs;

// Declared as the fixture's first member so that EnsureApp runs before the form is built, because
// members are constructed in declaration order and Qt needs an application object before any
// widget exists.
struct EditorAppFirst {
    EditorAppFirst() { EnsureApp(); }
};

// An editor window that counts its UserChange calls.
class CountingForm : public TcCustomEditorForm
{
  public:
    CountingForm() { resize(400, 300); }
    // Counts the calls instead of reacting to them, so each test can check which actions the form
    // treats as the user's own changes.
    void UserChange() override { ++UserChanges; }
    int UserChanges = 0;
};

class EditorControls : public ::testing::Test
{
  protected:
    // Tests that check focus or send keys and clicks need the form shown and active, and
    // processEvents lets the show and the activation settle before the first event is sent.
    void ShowForm()
    {
        Form.show();
        Form.activateWindow();
        QApplication::setActiveWindow(&Form);
        QApplication::processEvents();
    }
    // Must stay above Form (see EditorAppFirst); moving it below would build the form before the
    // application exists.
    EditorAppFirst FApp;
    CountingForm Form;
};

TEST_F(EditorControls, EditCommitsOnEnterAndFocusLossAndEscapeRestores)
{
    // Widgets are parented to Form, so the form deletes them and the test never frees them itself.
    auto* edit = new TcComponentEditorEdit(&Form);
    // A second edit gives Tab a place to move focus to, so that focus loss can be tested.
    auto* other = new TcComponentEditorEdit(&Form);
    other->move(0, 40);
    int updates = 0;
    edit->OnUpdate = [&](TcComponentEditorEdit*) { ++updates; };
    // The silent fill makes "12" the original text that Escape returns to, and it counts as no
    // update.
    edit->SetAsInteger(12);
    ShowForm();
    edit->setFocus();

    // setText only changes the shown text; nothing is committed until Enter or focus loss.
    edit->setText(QStringLiteral("13"));
    // Escape restores the original text and selects all of it, with no update and no UserChange.
    Key(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(Form.UserChanges, 0);

    edit->setText(QStringLiteral("13"));
    // Enter commits: one OnUpdate, one UserChange, and the committed text becomes the new original
    // that Escape returns to.
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Form.UserChanges, 1);
    EXPECT_EQ(edit->OriginalText(), QStringLiteral("13"));
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(updates, 1) << "a second Enter commits nothing";

    edit->setText(QStringLiteral("14"));
    // Tab moves focus to the other edit, and the commit happens because the edit loses focus.
    Key(edit, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(updates, 2) << "leaving the edit commits";
    // Escape after the commit goes back to the committed text, not the first one.
    edit->setText(QStringLiteral("99"));
    Key(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("14"));
}

TEST_F(EditorControls, EditReadsNumbersSafely)
{
    // Each case sets the text silently and reads it both as an integer and as a float.
    TcComponentEditorEdit edit(&Form);
    struct Case {
        const char* text;
        int asInteger;
        double asFloat;
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {" 42 ", 42, 42},
        {"-7", -7, -7},
        {"12.5", 0, 12.5},
        {"1,5", 0, 1.5},
        {"99999999999", INT_MAX, 99999999999.0},
        {"-999999999999999999999999", INT_MIN, -999999999999999999999999.0},
    };
    // The cases show the rules: spaces around a number are ignored; text that is empty, not a
    // number or not whole gives integer 0 ("12.5" gives 0, not 12); ',' and '.' both work as the
    // decimal mark for floats; integers past the int range are clamped to INT_MAX or INT_MIN.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.SetAsString(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.AsInteger(), c.asInteger);
        EXPECT_DOUBLE_EQ(edit.AsFloat(), c.asFloat);
    }
    edit.SetAsString(QStringLiteral("abc"));
    // Unlike the number readers, which fall back to 0, an unreadable date throws EChartError.
    EXPECT_THROW(edit.AsDateTime(), EChartError);
    edit.SetAsString(QStringLiteral("2023-03-15 18:00:00"));
    // The whole part counts days and the fraction is the time of day: 0.75 × 24 h gives 18:00.
    // SetAsDateTime writes the same format back.
    EXPECT_DOUBLE_EQ(edit.AsDateTime(), 45000.75);
    edit.SetAsDateTime(45000.75);
    EXPECT_EQ(edit.text(), QStringLiteral("2023-03-15 18:00:00"));
}

TEST_F(EditorControls, TabMovesAmongTabStopsBothWays)
{
    auto* first = new TcComponentEditorEdit(&Form);
    auto* skipped = new TcComponentEditorEdit(&Form);
    // A disabled edit is left out of the Tab order.
    skipped->Disable();
    auto* box = new TcComponentEditorCheckBox(&Form);
    // StrongFocus makes the check box a tab stop, so it takes part in the Tab order.
    box->setFocusPolicy(Qt::StrongFocus);
    auto* combo = new TcComponentEditorComboBox(&Form);
    auto* button = new TcComponentEditorButton(&Form);
    ShowForm();
    first->setFocus();
    // Tab follows creation order, skips the disabled edit and wraps from the button back to the
    // first edit.
    const std::vector<QWidget*> forward{box, combo, button, first};
    for (QWidget* want : forward) {
        Key(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), want) << want->metaObject()->className();
    }
    // Shift+Backtab goes the other way, wrapping from the first edit to the button and then on to
    // the combo.
    Key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), button);
    Key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

class UpDownTest : public EditorControls
{
  protected:
    UpDownTest()
    {
        Edit = new TcComponentEditorEdit(&Form);
        // The edit's geometry sets where the up-down goes: the next test expects it at (70, 10,
        // 15, 21), just right of the edit's 10 + 60 and as tall as the edit.
        Edit->setGeometry(10, 10, 60, 21);
        Edit->OnUpdate = [this](TcComponentEditorEdit*) { ++Updates; };
        Spin = new TcUpDown(&Form);
        // Associating ties the up-down to the edit, so each step reads and writes the edit's
        // number.
        Spin->SetAssociate(Edit);
    }
    // Points in the up-down's own coordinates: near the top for the up half, 4 px above the bottom
    // edge for the down half.
    QPoint UpButton() const { return {7, 3}; }
    QPoint DownButton() const { return {7, Spin->height() - 4}; }
    // Fake time for the whole fixture, so Advance fires the repeat timer in a fixed order instead
    // of waiting in real time.
    fw::FakeTimerScope Time;
    TcComponentEditorEdit* Edit;
    TcUpDown* Spin;
    int Updates = 0;
};

TEST_F(UpDownTest, SitsBesideItsEditAndRepeatsAtOnceThenAfter500ThenEvery50)
{
    EXPECT_EQ(Spin->geometry(), QRect(70, 10, 15, 21));
    Edit->SetAsInteger(5);
    // Trace: the press steps 5→6 at once, 500 ms later 7, then one step per 50 ms (8 at 550 ms, 9
    // and 10 over the next 100 ms). Release stops the repeat. Five steps give five updates, and
    // each step also tells the form twice, which makes 10 UserChanges.
    Press(Spin, UpButton().x(), UpButton().y());
    EXPECT_EQ(Edit->AsInteger(), 6);
    EXPECT_TRUE(Spin->UpPressed());
    Time.Fake.Advance(499);
    EXPECT_EQ(Edit->AsInteger(), 6);
    Time.Fake.Advance(1);
    EXPECT_EQ(Edit->AsInteger(), 7);
    Time.Fake.Advance(49);
    EXPECT_EQ(Edit->AsInteger(), 7);
    Time.Fake.Advance(1);
    EXPECT_EQ(Edit->AsInteger(), 8);
    Time.Fake.Advance(100);
    EXPECT_EQ(Edit->AsInteger(), 10);
    Release(Spin, UpButton().x(), UpButton().y());
    Time.Fake.Advance(1000);
    EXPECT_EQ(Edit->AsInteger(), 10);
    EXPECT_EQ(Updates, 5) << "each step is the user's";
    EXPECT_EQ(Form.UserChanges, 10) << "the shown value and its commit each tell the form";

    // A press and a release with no time between them still give one immediate step, so 10 becomes
    // 9.
    Press(Spin, DownButton().x(), DownButton().y());
    Release(Spin, DownButton().x(), DownButton().y());
    EXPECT_EQ(Edit->AsInteger(), 9);
}

TEST_F(UpDownTest, BoundsHoldUnlessBothAreZero)
{
    // Held for 1000 ms: a step at once, one after 500 ms and ten more at 50 ms, 12 in all.
    struct Case {
        const char* name;
        int min, max, increment, start;
        bool up;
        int heldMs, after;
    } cases[] = {
        {"Max 23 held stops at 23", 0, 23, 1, 20, true, 1000, 23},
        {"Min 0 held stops at 0", 0, 59, 1, 2, false, 1000, 0},
        {"no bounds go below 0", 0, 0, 1, 2, false, 1000, -10},
        {"no bounds go above 100", 0, 0, 100, 90, true, 1000, 1290},
        {"no bounds stop at the int range", 0, 0, 1000, INT_MAX - 1500, true, 1000, INT_MAX},
        {"no bounds stop at the int range going down", 0, 0, 1000, INT_MIN + 1500, false, 1000, INT_MIN},
        {"a value outside the bounds comes in at the first step", 0, 31, 1, 500, false, 0, 31},
        {"a negative Min", -5, 5, 1, 0, false, 1000, -5},
    };
    // Worked cases: 90 + 12 × 100 = 1290 with no bounds; INT_MAX − 1500 + 12 × 1000 would overflow
    // and stops at INT_MAX; 500 with Max 31 and no hold jumps to 31 at the single step rather than
    // to 499; Min −5 shows that negative bounds hold too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Min and Max are 16-bit, so each bound is cast to int16_t, while the value itself can
        // reach the full int range when both bounds are 0.
        Spin->SetMin(std::int16_t(c.min));
        Spin->SetMax(std::int16_t(c.max));
        Spin->SetIncrement(c.increment);
        Edit->SetAsInteger(c.start);
        const QPoint at = c.up ? UpButton() : DownButton();
        Press(Spin, at.x(), at.y());
        Time.Fake.Advance(c.heldMs);
        Release(Spin, at.x(), at.y());
        EXPECT_EQ(Edit->AsInteger(), c.after);
    }
    Spin->SetMax(23);
    // A value set through the up-down is clamped to Max: 40 becomes 23 in the edit.
    Spin->SetAsInteger(40);
    EXPECT_EQ(Edit->text(), QStringLiteral("23"));

    // Deleting the edit clears the association, and later presses leave the up-down's own value at
    // 0.
    delete Edit;
    EXPECT_EQ(Spin->Associate(), nullptr);
    Press(Spin, UpButton().x(), UpButton().y());
    Time.Fake.Advance(600);
    Release(Spin, UpButton().x(), UpButton().y());
    EXPECT_EQ(Spin->AsInteger(), 0);
}

TEST_F(EditorControls, AsSettersAndDisableFireNothing)
{
    std::vector<std::string> fired;
    auto* edit = new TcComponentEditorEdit(&Form);
    edit->OnChange = [&](TcComponentEditorEdit*) { fired.push_back("edit change"); };
    edit->OnUpdate = [&](TcComponentEditorEdit*) { fired.push_back("edit update"); };
    auto* combo = new TcComponentEditorComboBox(&Form);
    combo->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->OnChange = [&](TcComponentEditorComboBox*) { fired.push_back("combo change"); };
    auto* box = new TcComponentEditorCheckBox(&Form);
    box->OnClick = [&](TcComponentEditorCheckBox*) { fired.push_back("box click"); };
    auto* group = new TcComponentEditorRadioGroup(&Form);
    group->SetItems({QStringLiteral("x"), QStringLiteral("y")});
    group->OnClick = [&](TcComponentEditorRadioGroup*) { fired.push_back("group click"); };
    group->OnChange = [&](TcRadioGroup*) { fired.push_back("group change"); };

    // Each entry sets a value or disables a control from code, and none of them may fire a handler
    // or report a UserChange.
    const std::vector<std::pair<const char*, std::function<void()>>> fills{
        {"edit string", [&] { edit->SetAsString(QStringLiteral("x")); }},
        {"edit integer", [&] { edit->SetAsInteger(3); }},
        {"edit float", [&] { edit->SetAsFloat(2.5); }},
        {"combo integer", [&] { combo->SetAsInteger(2); }},
        {"combo string", [&] { combo->SetAsString(QStringLiteral("b")); }},
        {"check box", [&] { box->SetAsBoolean(true); }},
        {"radio group", [&] { group->SetAsInteger(1); }},
        {"disable edit", [&] { edit->Disable(); }},
        {"disable combo", [&] { combo->Disable(); }},
        {"disable check box", [&] { box->Disable(); }},
        {"disable radio group", [&] { group->Disable(); }},
    };
    for (const auto& [name, fill] : fills) {
        SCOPED_TRACE(name);
        fill();
        EXPECT_TRUE(fired.empty()) << fired.front();
        EXPECT_EQ(Form.UserChanges, 0);
        fired.clear();
    }
    // Disable also clears what a control shows: no combo item, an unchecked box, no radio item and
    // an empty edit, even though the fills above had set values.
    EXPECT_EQ(combo->AsInteger(), -1);
    EXPECT_FALSE(box->AsBoolean());
    EXPECT_EQ(group->AsInteger(), -1);
    EXPECT_TRUE(edit->text().isEmpty());
    // Events are back after the silent fills.
    box->Enable();
    // After Enable, SetChecked counts as a user click, unlike the silent SetAsBoolean, so it fires
    // OnClick and reaches the form.
    box->SetChecked(true);
    EXPECT_EQ(fired, std::vector<std::string>({"box click"}));
    EXPECT_EQ(Form.UserChanges, 1);
}

TEST_F(EditorControls, UserChoicesReportToTheForm)
{
    std::vector<std::string> fired;
    auto* combo = new TcComponentEditorComboBox(&Form);
    combo->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->SetAsInteger(0);
    combo->OnChange = [&](TcComponentEditorComboBox*) { fired.push_back("combo change"); };
    combo->OnDropDown = [&](TcComponentEditorComboBox*) { fired.push_back("combo drop down"); };
    auto* box = new TcComponentEditorCheckBox(&Form);
    // The bounds give the box a size, so the click at (8, 8) lands on it and toggles it.
    box->SetBounds(10, 60, 97, 17);
    box->SetCaption(QStringLiteral("Visible"));
    box->OnClick = [&](TcComponentEditorCheckBox*) { fired.push_back("box click"); };
    ShowForm();

    combo->setFocus();
    // The Down key moves the combo from item 0 to item 1 and fires OnChange.
    Key(combo, Qt::Key_Down);
    EXPECT_EQ(combo->AsInteger(), 1);
    // Opening the popup fires OnDropDown but is no change, so only the combo change and the box
    // click count toward the form's two UserChanges.
    combo->showPopup();
    combo->hidePopup();
    ClickAt(box, 8, 8);
    EXPECT_TRUE(box->AsBoolean());
    EXPECT_EQ(fired, std::vector<std::string>({"combo change", "combo drop down", "box click"}));
    EXPECT_EQ(Form.UserChanges, 2);
}

class ListBoxTest : public EditorControls
{
  protected:
    ListBoxTest()
    {
        List = new TcComponentEditorListBox(&Form);
        List->setGeometry(10, 10, 150, 120);
        // Each row carries the address of one element of Objects, so tests can tell rows apart by
        // object.
        for (int i = 0; i < 4; ++i)
            List->AddObject(QStringLiteral("Channel %1").arg(i), &Objects[i]);
        List->OnItemMove = [this](TcComponentEditorListBox*) { ++Moves; };
        List->OnClick = [this](TcComponentEditorListBox*) { ++Clicks; };
        // FreeObject records which element was freed, found from its offset from the start of
        // Objects.
        List->FreeObject = [this](void* o) { Freed.push_back(static_cast<int*>(o) - Objects); };
    }
    QStringList Texts() const
    {
        QStringList out;
        for (int i = 0; i < List->Count(); ++i)
            out << List->ItemText(i);
        return out;
    }
    // The vertical centre of a row in viewport coordinates, used as the target of mouse events.
    int RowY(int row) const { return List->visualItemRect(List->item(row)).center().y(); }
    int Objects[4] = {};
    TcComponentEditorListBox* List;
    int Moves = 0;
    int Clicks = 0;
    std::vector<long> Freed;
};

TEST_F(ListBoxTest, DropBelowTheLastRowMovesToTheEnd)
{
    ShowForm();
    QWidget* vp = List->viewport();
    // Press on row 1 and move 10 px to start a drag, then drop at y = 110, below the last row; the
    // row moves to the end and its object and the selection go with it.
    Press(vp, 20, RowY(1));
    Move(vp, 20, RowY(1) + 10);
    Move(vp, 20, 110);
    Release(vp, 20, 110);
    EXPECT_EQ(Texts(), QStringList({"Channel 0", "Channel 2", "Channel 3", "Channel 1"}));
    EXPECT_EQ(List->ItemIndex(), 3);
    EXPECT_EQ(List->Object(3), &Objects[1]);
    EXPECT_EQ(Moves, 1);
    EXPECT_EQ(Clicks, 1) << "the press selected row 1; the move is no click";
    // Dropped where it was: nothing moves.
    Press(vp, 20, RowY(0));
    Move(vp, 20, RowY(0) + 6);
    Release(vp, 20, RowY(0) + 6);
    EXPECT_EQ(Moves, 1);

    struct Case {
        int y, top, height, count, want;
    } cases[] = {{0, 0, 18, 4, 0},   {17, 0, 18, 4, 0}, {18, 0, 18, 4, 1},
                 {500, 0, 18, 4, 3}, {5, 2, 18, 10, 2}, {INT_MAX, INT_MAX, 18, 4, 3},
                 {3, 0, 0, 4, -1},   {3, 0, 18, 0, -1}};
    // The cases fit top + y / height, capped at count − 1: y 17 at height 18 is row 0, y 18 is row
    // 1, y 5 with top 2 is row 2, and y 500 is capped at row 3. INT_MAX for both y and top still
    // gives 3, and a zero height or count gives −1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(TcComponentEditorListBox::DropIndex(c.y, c.top, c.height, c.count), c.want);
    }
}

TEST_F(ListBoxTest, DeletesKeepASelection)
{
    // Without a selection, deleting does nothing and frees nothing.
    List->DeleteSelectedObject();
    EXPECT_EQ(List->Count(), 4) << "without a selection nothing is deleted";
    EXPECT_TRUE(Freed.empty());

    // Deleting the last row frees Objects[3] and moves the selection to the new last row, 2.
    List->SelectLast();
    List->DeleteSelectedObject();
    EXPECT_EQ(Freed, std::vector<long>({3}));
    EXPECT_EQ(List->ItemIndex(), 2) << "past the end: the new last row";
    // Deleting row 0 frees Objects[0], keeps index 0 (now "Channel 1") and leaves Freed as {3, 0}.
    List->SetItemIndex(0);
    List->DeleteSelectedObject();
    EXPECT_EQ(List->ItemIndex(), 0);
    EXPECT_EQ(Texts(), QStringList({"Channel 1", "Channel 2"}));

    List->SetItemIndex(1);
    // Removes the row that holds this object without calling FreeObject; the selected row was that
    // row, so the selection falls back to 0.
    List->DeleteObjectIndex(&Objects[1]);
    EXPECT_EQ(Texts(), QStringList({"Channel 2"}));
    EXPECT_EQ(List->ItemIndex(), 0);
    EXPECT_EQ(Freed.size(), 2u) << "DeleteObjectIndex frees nothing";
    // Objects[0] is no longer in the list, so nothing is removed.
    List->DeleteObjectIndex(&Objects[0]);
    EXPECT_EQ(List->Count(), 1);
    EXPECT_EQ(Clicks, 0) << "selections made by code are no clicks";
}

TEST_F(ListBoxTest, RowsShowTheColourBoxTheCallerAsksFor)
{
    // OnGetData is asked for each row and may turn the colour box off, pick its colour and change
    // the text.
    List->OnGetData = [](TcComponentEditorListBox*, int Index, bool& Box, TColor& Colour, QString& Text) {
        Box = Index != 2;
        Colour = Index == 1 ? fw::clBlue : fw::clLime;
        Text += QStringLiteral("!");
    };
    // RowLook returns a row's look as OnGetData shapes it, without painting.
    EXPECT_EQ(List->RowLook(2).Text, QStringLiteral("Channel 2!"));
    List->SetItemIndex(0);
    ShowForm();
    const QImage img = List->viewport()->grab().toImage();
    auto at = [&](int row, int x) { return img.pixelColor(x, RowY(row)); };
    // x = 10 falls inside the colour box and x = 100 falls in the text area, where the selected
    // row 0 shows the selection colour clTeal.
    EXPECT_EQ(at(1, 10), fw::ToQColor(fw::clBlue)) << "colour box of row 1";
    EXPECT_EQ(at(0, 10), fw::ToQColor(fw::clLime));
    EXPECT_EQ(at(0, 100), fw::ToQColor(fw::clTeal)) << "the selected row";
    EXPECT_NE(at(2, 10), fw::ToQColor(fw::clLime)) << "no box on row 2";
}

TEST_F(EditorControls, PickersTakeTheDialogsAnswerOrNothing)
{
    // Answers the dialog of every picker in this test, counts how often one is shown and records
    // the file dialogs' requests.
    FakeDialogs dialogs;
    std::vector<std::string> fired;
    auto* colour = new TcComponentEditorColorPicker(&Form);
    colour->OnChange = [&](TcComponentEditorColorPicker*) { fired.push_back("colour"); };
    auto* font = new TcComponentEditorFontPicker(&Form);
    font->OnChange = [&](TcComponentEditorFontPicker*) { fired.push_back("font"); };
    auto* open = new TcComponentEditorOpenPicker(&Form);
    open->OnChange = [&](TcComponentEditorOpenPicker*) { fired.push_back("open"); };
    open->DefaultDir = QStringLiteral("/data");
    // The file name ends in a separator, so it names only a folder.
    open->FileName = QStringLiteral("/data/");
    auto* save = new TcComponentEditorSavePicker(&Form);
    save->Filter = QStringLiteral("Bitmap|*.bmp|JPEG|*.jpg");
    save->OnChange = [&](TcComponentEditorSavePicker*) { fired.push_back("save"); };

    // Every dialog is cancelled: all four are shown, but no value changes and nothing fires.
    dialogs.Confirm = false;
    colour->Button()->click();
    font->click();
    open->click();
    EXPECT_FALSE(save->Execute());
    EXPECT_EQ(dialogs.Shown, 4);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(colour->Color(), fw::clRed);
    EXPECT_EQ(Form.UserChanges, 0);
    // Only the open and save pickers record a request; the colour and font dialogs add none.
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Requests[0].InitialDir, QStringLiteral("/data"));
    // With a folder but no file name, the open dialog is offered "Untitled" inside that folder.
    EXPECT_EQ(dialogs.Requests[0].FileName, QStringLiteral("/data/Untitled"));

    dialogs.Confirm = true;
    dialogs.Files = {QStringLiteral("/tmp/a")};
    // Filter index 2 is the second pair, "JPEG|*.jpg", so the saved name /tmp/a gains ".jpg",
    // while the open picker keeps /tmp/a as it is.
    dialogs.FilterIndex = 2;
    colour->Button()->click();
    font->click();
    open->click();
    EXPECT_TRUE(save->Execute());
    EXPECT_EQ(colour->Color(), fw::clBlue);
    EXPECT_EQ(font->Font().Name(), QStringLiteral("Chosen Face"));
    EXPECT_EQ(open->FileName, QStringLiteral("/tmp/a"));
    EXPECT_EQ(save->FileName, QStringLiteral("/tmp/a.jpg"));
    EXPECT_EQ(save->FilterIndex, 2);
    EXPECT_EQ(fired, std::vector<std::string>({"colour", "font", "open", "save"}));
    EXPECT_EQ(Form.UserChanges, 4);
    EXPECT_EQ(dialogs.Requests[2].InitialDir, QStringLiteral(".")) << "the default folder only at first";
}

TEST(EditorDialogs, SavedNamesGetTheChosenFiltersExtension)
{
    const QString filter = QStringLiteral("Bitmap|*.bmp|JPEG|*.jpg;*.jpeg|All|*.*");
    struct Case {
        const char* typed;
        int index;
        const char* saved;
    } cases[] = {
        {"a", 2, "a.jpg"},     {"a.jpg", 2, "a.jpg"},   {"a.bmp", 2, "a.bmp.jpg"},
        {"A.JPG", 2, "A.JPG"}, {"a.jpeg", 2, "a.jpeg"}, {"a", 1, "a.bmp"},
        {"a", 3, "a"},         {"a", 7, "a"},           {"dir.v2/a", 2, "dir.v2/a.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The index counts filter pairs from 1. A name that already ends in one of the chosen
        // pair's patterns is kept, case-insensitively ("A.JPG", "a.jpeg"); any other extension
        // gets the pair's first one added ("a.bmp.jpg"); "*.*" or an index past the end adds
        // nothing; a dot in a folder name is no extension.
        EXPECT_EQ(AppendReturnExt(QString::fromLatin1(c.typed), filter, c.index),
                  QString::fromLatin1(c.saved));
    }
    EXPECT_EQ(SaveReturnExt(filter, 2), QStringLiteral(".jpg"));
    // Each "name|patterns" pair becomes a Qt name filter, with ';' between patterns turned into
    // spaces.
    EXPECT_EQ(QtNameFilters(filter), QStringList({"Bitmap (*.bmp)", "JPEG (*.jpg *.jpeg)", "All (*.*)"}));
    EXPECT_TRUE(FilterPatterns(QString()).isEmpty());
}

TEST(EditorDialogs, WithoutAWindowNothingIsShown)
{
    EnsureApp();
    FakeDialogs dialogs;
    TcColorDialog colour;
    TcOpenDialog open;
    TcSaveDialog save;
    // Dialogs without a parent window return false and are never shown.
    EXPECT_FALSE(colour.Execute());
    EXPECT_FALSE(open.Execute());
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(dialogs.Shown, 0);

    // On a window: every chosen file with multi-select, only the first without.
    QWidget window;
    TcOpenDialog onWindow(&window);
    dialogs.Files = {QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.txt")};
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi);
        onWindow.AllowMultiSelect = multi;
        ASSERT_TRUE(onWindow.Execute());
        // FileName is always the first chosen file, and "." is the start folder when none was set.
        EXPECT_EQ(onWindow.FileName, QStringLiteral("/d/a.txt"));
        EXPECT_EQ(onWindow.Files().size(), multi ? 2 : 1);
        EXPECT_EQ(dialogs.Requests.back().AllowMultiSelect, multi);
        EXPECT_EQ(dialogs.Requests.back().InitialDir, QStringLiteral("."));
    }
}

TEST_F(EditorControls, ValueConverterPickerWritesTheConfirmedValueBack)
{
    auto* edit = new TcComponentEditorEdit(&Form);
    // 100.5 is the value the converter form opens with.
    edit->SetAsFloat(100.5);
    int updates = 0;
    edit->OnUpdate = [&](TcComponentEditorEdit*) { ++updates; };
    auto* picker = new TcComponentEditorValueConverterPicker(&Form);
    picker->SetAssociate(edit);
    // The form should open on the 32nds page, which the runner below checks.
    picker->SetDefaultPage(ivcptPrice32nd);
    QString translated;
    // Called with the converter form, so the test can read the title it was shown with.
    picker->TranslationMethod = [&](QWidget* f) { translated = f->windowTitle(); };
    int changes = 0;
    picker->OnChange = [&](TcComponentEditorValueConverterPicker*) { ++changes; };

    struct Run {
        const char* name;
        bool ok;
        QString edited;
    };
    for (const Run& run : {Run{"cancel", false, {}}, Run{"ok", true, QStringLiteral("4")}}) {
        SCOPED_TRACE(run.name);
        // Replaces the modal loop for this run only, so the form is checked and closed in code
        // instead of waiting for a user.
        const testapp::HookScope runner(TcCustomEditorForm::ModalRunner, [&](TcCustomEditorForm* f) {
            auto* vc = dynamic_cast<TcValueConverterEditForm*>(f);
            ASSERT_NE(vc, nullptr);
            EXPECT_EQ(vc->Pages->TabIndex(), int(ivcptPrice32nd));
            // The fraction 0.5 of 100.5 is 16/32, so the 32nds edit shows 16.
            EXPECT_EQ(vc->Price32ndsEdit->text(), QStringLiteral("16"));
            // Adds 4/256 = 0.015625, so OK writes back 100 + 16/32 + 4/256 = 100.515625; Cancel
            // writes nothing, which is why there is only one update and one change.
            vc->Price256thsEdit->SetStringWithEvent(QStringLiteral("4"));
            (run.ok ? vc->OKButton : vc->CancelButton)->click();
        });
        picker->click();
    }
    EXPECT_EQ(translated, QStringLiteral("Value Converter"));
    EXPECT_EQ(edit->text(), QStringLiteral("100.515625"));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(picker->DateTime(), 100.515625);
}

// An object with one property of each kind the editor pages bind.
class BoundThing : public fw::TPersistent
{
  public:
    int Width() const { return FWidth; }
    // The setter clamps to 0..100, so the binding test can show a value bounded by the setter
    // being read back into the control.
    void SetWidth(int v) { FWidth = std::clamp(v, 0, 100); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    int Style() const { return FStyle; }
    void SetStyle(int v) { FStyle = v; }
    double Scale() const { return FScale; }
    void SetScale(double v) { FScale = v; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    fw::TFont& Font() { return FFont; }
    const TPropertyTable& PropertyTable() const override
    {
        // Built once on first use; each entry names a property, links its getter and setter and
        // gives a default. Width also gets a range of 0 to 100, the Style names map in order to
        // 0..2, and Object exposes the font so that paths such as "Font.Color" reach inside it.
        static const TPropertyTable table = [] {
            TPropertyTable t;
            t.Ordinal("Width", "Integer", &BoundThing::Width, &BoundThing::SetWidth, 10, 0, 100);
            t.Boolean("Visible", &BoundThing::Visible, &BoundThing::SetVisible, true);
            t.Enum("Style", "TStyle", &BoundThing::Style, &BoundThing::SetStyle, 0,
                   {QStringLiteral("isSolid"), QStringLiteral("isDash"), QStringLiteral("isDot")});
            t.Float("Scale", &BoundThing::Scale, &BoundThing::SetScale, 1.5);
            t.String("Title", &BoundThing::Title, &BoundThing::SetTitle, QString());
            t.Object("Font", "TFont", &BoundThing::Font);
            return t;
        }();
        return table;
    }

  private:
    int FWidth = 10;
    bool FVisible = true;
    int FStyle = 0;
    double FScale = 1.5;
    // Starts at "Output" while the table's default is empty, so the title combo opens on "Output"
    // rather than on the default.
    QString FTitle = QStringLiteral("Output");
    fw::TFont FFont;
};

TEST_F(EditorControls, BoundControlsShowAndWriteThroughThePropertyTable)
{
    FakeDialogs dialogs;
    BoundThing a, b;
    b.SetWidth(77);
    auto* width = new TcComponentEditorEdit(&Form);
    auto* scale = new TcComponentEditorEdit(&Form);
    auto* visible = new TcComponentEditorCheckBox(&Form);
    visible->SetBounds(0, 60, 97, 17);
    auto* style = new TcComponentEditorComboBox(&Form);
    style->SetItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot")});
    auto* styleGroup = new TcComponentEditorRadioGroup(&Form);
    styleGroup->SetItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot")});
    auto* title = new TcComponentEditorComboBox(&Form);
    title->SetItems({QStringLiteral("Input"), QStringLiteral("Output")});
    auto* colour = new TcComponentEditorColorPicker(&Form);
    auto* font = new TcComponentEditorFontPicker(&Form);

    TcPropertyBindings bind;
    std::vector<QString> applied, refused;
    bind.OnApplied = [&](const QString& path) { applied.push_back(path); };
    bind.OnRefused = [&](const QString& path, const QString&) { refused.push_back(path); };
    // SetObject fills every bound control from the object silently, here and in each Edit call
    // below.
    bind.SetObject(&a);
    bind.Edit(width, QStringLiteral("Width"));
    // The lower-case "scale" still finds Scale, so paths are matched without regard to case.
    bind.Edit(scale, QStringLiteral("scale"));
    bind.CheckBox(visible, QStringLiteral("Visible"));
    bind.ComboBox(style, QStringLiteral("Style"));
    bind.RadioGroup(styleGroup, QStringLiteral("Style"));
    bind.ComboBox(title, QStringLiteral("Title"));
    bind.ColorPicker(colour, QStringLiteral("Font.Color"));
    bind.FontPicker(font, QStringLiteral("Font"));
    EXPECT_EQ(width->text(), QStringLiteral("10"));
    EXPECT_EQ(scale->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(visible->AsBoolean());
    // A string property picks the combo item with the same text: "Output" is item 1.
    EXPECT_EQ(title->AsInteger(), 1);
    EXPECT_EQ(Form.UserChanges, 0) << "filling is silent";

    struct Edit {
        const char* name;
        std::function<void()> act;
        std::function<bool()> stored;
    } edits[] = {
        {"edit", [&] { width->SetStringWithEvent(QStringLiteral("42")); }, [&] { return a.Width() == 42; }},
        {"edit bounded by the setter", [&] { width->SetStringWithEvent(QStringLiteral("250")); },
         [&] { return a.Width() == 100 && width->text() == QLatin1String("100"); }},
        {"check box", [&] { visible->SetChecked(false); }, [&] { return !a.Visible(); }},
        {"combo box", [&] { style->setCurrentIndex(2), emit style->activated(2); },
         [&] { return a.Style() == 2 && styleGroup->AsInteger() == 2; }},
        {"text combo box", [&] { title->setCurrentIndex(0), emit title->activated(0); },
         [&] { return a.Title() == QLatin1String("Input"); }},
        {"colour", [&] { colour->Choose(); }, [&] { return a.Font().Color() == fw::clBlue; }},
        {"font", [&] { font->click(); }, [&] { return a.Font().Name() == QLatin1String("Chosen Face"); }},
    };
    // Each act is a user-side change and stored checks the object. "250" is clamped by SetWidth
    // and the edit then shows 100. The combo and the radio group share Style, so a change through
    // one updates the other. The colour and font come from the fake dialogs.
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        e.act();
        EXPECT_TRUE(e.stored());
    }
    EXPECT_TRUE(refused.empty());
    // Picking a font reports the sub-path "Font.Name" as applied.
    EXPECT_NE(std::find(applied.begin(), applied.end(), QStringLiteral("Font.Name")), applied.end());

    // "abc" is no float, so the write is refused under the path as it was bound, the value stays
    // 1.5 and the edit shows it again.
    scale->SetStringWithEvent(QStringLiteral("abc"));
    EXPECT_EQ(refused, std::vector<QString>({QStringLiteral("scale")}));
    EXPECT_EQ(a.Scale(), 1.5);
    EXPECT_EQ(scale->text(), QStringLiteral("1.5")) << "a refused text gives way to the value";
    // An unknown path reads as an empty string.
    EXPECT_EQ(GetPropertyText(a, QStringLiteral("Nope.Width")), QString());

    // Binding another object refills the controls, and a null object disables them, so later edits
    // reach no object and b keeps 77.
    bind.SetObject(&b);
    EXPECT_EQ(width->text(), QStringLiteral("77"));
    EXPECT_TRUE(width->isEnabled());
    bind.SetObject(nullptr);
    EXPECT_FALSE(width->isEnabled());
    EXPECT_FALSE(visible->isEnabled());
    width->SetStringWithEvent(QStringLiteral("5"));
    EXPECT_EQ(b.Width(), 77);
}

} // namespace
