// Journeys by keyboard alone: a dialog opens with the focus on its first control, Tab moves it, Return
// and Space press the focused button, the arrows move a radio choice, F10 and the arrow keys walk the
// menu bar, and Alt and a letter reach its titles.
#include "Journey.h"

#include "app/kit/MainLayout.h"
#include "app/main/MainControls.h"
#include "app/main/TfmMain.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "framework/Control.h"
#include "framework/TypedBox.h"
#include "model/LUnitControl.h"
#include "proto/Commands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

namespace journeys
{
namespace
{

using Keyboard = Journey;

QString FocusCaption()
{
    return Gui([] {
        auto* c = dynamic_cast<fw::TControl*>(QApplication::focusWidget());
        return c ? c->Caption() : QString();
    });
}

// Tab, then the wait until the focus has moved: a walk sends its next Tab only once the editor took
// this one, so a slow machine does not carry the focus past what the walk looks for. A Tab that moves
// nothing ends the walk (a walk of hundreds of Tabs would otherwise wait out every one of them).
::testing::AssertionResult TabOnce(Person& me)
{
    QWidget* was = Gui([] { return QApplication::focusWidget(); });
    me.Key("Tab");
    if (Until([&] { return QApplication::focusWidget() != was; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "Tab did not move the focus from '"
           << Gui([&] { return was ? was->objectName().toStdString() : "none"; })
           << "' (the program's focus window: " << ProgramFocus() << ")";
}

// The Connect dialog opens with its first button focused; Tab walks to Demo and Return takes it (the
// editor goes offline). The exit question opens on OK; Tab and Return take Cancel, not the default OK.
// About opens on its button, and Space closes it.
TEST_F(Keyboard, DialogsOpenFocusedAndTheFocusedButtonTakesReturnAndSpace)
{
    StartEditor();
    QWidget* scan = TopLevel(Text("SID_CONNECT"));
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(WaitActive(Gui([&] { return scan->winId(); }))) << "the scan is not active";
    EXPECT_TRUE(Until([&] { return FocusCaption() == Text("SID_START_SCAN"); }))
        << "the scan opened with the focus on '" << FocusCaption().toStdString() << "'";
    const QString demo = Text("SID_DEMO");
    for (int i = 0; i < 4 && FocusCaption() != demo; ++i)
        ASSERT_TRUE(TabOnce(*Me));
    ASSERT_EQ(FocusCaption(), demo) << "Tab never reached Demo";
    Me->Key("Return");
    ASSERT_TRUE(WaitWindowGone(Text("SID_CONNECT"))) << "Return on Demo left the scan open";
    // The main window takes the keys back with a focused control of its own.
    EXPECT_TRUE(Until([&] {
        QWidget* f = QApplication::focusWidget();
        return f && f->window() == Main.get();
    })) << "the main window has no focused control";

    const QString question = Text("SID_INFO_TITLE");
    ClickMenuItem(OpenMenu(Text("SID_FILE").remove(u'&')), Text("SID_EXIT").remove(u'&'));
    const XClient exit = WaitWindow(question);
    ASSERT_TRUE(exit.id) << "no exit question";
    ASSERT_TRUE(WaitActive(exit.id));
    EXPECT_TRUE(Until([&] { return FocusCaption() == Text("SID_EXIT_OK"); }))
        << "the exit question opened with the focus on '" << FocusCaption().toStdString() << "'";
    Me->Key("Tab");
    EXPECT_TRUE(Until([&] { return FocusCaption() == Text("SID_EXIT_CANCEL"); }));
    Me->Key("Return");
    ASSERT_TRUE(WaitWindowGone(question)) << "Return on Cancel left the question open";
    Pump(200);
    EXPECT_TRUE(Gui([&] { return Main->isVisible(); })) << "Return on Cancel closed the editor";

    ClickMenuTitle(Text("SID_ABOUT").remove(u'&'));
    const XClient about = WaitWindow(Text("SID_ABOUT"));
    ASSERT_TRUE(about.id) << "About did not open";
    ASSERT_TRUE(WaitActive(about.id));
    EXPECT_TRUE(Until([&] { return !FocusCaption().isEmpty(); })) << "About opened with no focus";
    Me->Key("space");
    EXPECT_TRUE(WaitWindowGone(Text("SID_ABOUT"))) << "Space on the focused button left About open";
}

// The object name of the edit box that has the focus (its inner edit's owner), else of the focus.
QString FocusBox()
{
    return Gui([] {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return QString();
        return f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName()
                                                              : f->objectName();
    });
}

// The channel names by keyboard alone: the list opens on the first name, a name is typed, Tab goes to
// the next name and on to Set, and Return sets what was typed.
TEST_F(Keyboard, ChannelNamesAreReachedByTab)
{
    StartEditor();
    GoOffline();
    const QString title = Text("SID_CH_NAME_LIST");
    ClickMenuTitle(QString(title).remove(u'&'));
    const XClient list = WaitWindow(title);
    ASSERT_TRUE(list.id) << "the channel names did not open";
    ASSERT_TRUE(WaitActive(list.id));
    EXPECT_TRUE(Until([&] { return FocusBox() == u"edMatrixChNameInA"; }))
        << "the names opened with the focus on '" << FocusBox().toStdString() << "'";
    Me->Key("a", {"Control_L"});
    Me->Type("Sub Left");
    Me->Key("Tab");
    EXPECT_TRUE(Until([&] { return FocusBox() == u"edMatrixChNameInB"; }))
        << "Tab went to '" << FocusBox().toStdString() << "'";
    for (int i = 0; i < 12 && FocusCaption() != Text("SID_SET"); ++i)
        ASSERT_TRUE(TabOnce(*Me));
    ASSERT_EQ(FocusCaption(), Text("SID_SET")) << "Tab never reached Set";
    Me->Key("Return");
    ASSERT_TRUE(WaitWindowGone(title)) << "Return on Set left the names open";
    const auto name = Gui([&] {
        const auto bytes = Main->Unit()->GetChannelName(0);
        return std::string(bytes.begin(), bytes.end());
    });
    EXPECT_EQ(name, std::string("Sub Left", 8));
}

// The test signal by keyboard alone: the dialog opens on the checked radio, Down checks the next one
// (the signal changes), Tab goes on to the frequency list, Shift+Tab comes back to the checked radio.
TEST_F(Keyboard, RadioButtonsTakeTheArrows)
{
    StartEditor();
    GoOffline();
    const QString title = Text("SID_TEST_TITLE");
    ClickMenuTitle(Text("SID_TEST_TONE").remove(u'&'));
    const XClient tone = WaitWindow(title);
    ASSERT_TRUE(tone.id) << "the test signal did not open";
    ASSERT_TRUE(WaitActive(tone.id));
    EXPECT_TRUE(Until([&] { return FocusBox() == u"rbAnalogIn"; }))
        << "the test signal opened with the focus on '" << FocusBox().toStdString() << "'";
    Me->Key("Down");
    EXPECT_TRUE(Until([&] { return FocusBox() == u"rbPinkNoise"; }))
        << "Down went to '" << FocusBox().toStdString() << "'";
    EXPECT_TRUE(Until([&] { return int(Main->Unit()->GetWorkMode()) == 1; })) << "Down chose no signal";
    Me->Key("Tab");
    EXPECT_TRUE(Until([&] { return FocusBox() == u"cbSineFreq"; }))
        << "Tab went to '" << FocusBox().toStdString() << "'";
    Me->Key("Tab", {"Shift_L"});
    EXPECT_TRUE(Until([&] { return FocusBox() == u"rbPinkNoise"; }))
        << "Shift+Tab went to '" << FocusBox().toStdString() << "'";
    Me->Key("Escape");
    EXPECT_TRUE(WaitWindowGone(title));
}

// What the bar shows as reached: the open menu's title, else the highlighted title.
QString Reached(const app::TfmMain& main)
{
    return Gui([&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            return QString(m->title()).remove(u'&');
        QAction* a = main.findChild<QMenuBar*>(QStringLiteral("MainMenu"))->activeAction();
        return a ? QString(a->text()).remove(u'&') : QString();
    });
}

struct Title {
    QString text;
    bool hasMenu = false;
};

// F10 opens the first menu; Right walks every shown title in order (with or without a menu of its own)
// and comes round to the first, Left walks back; Return on a title without a menu acts, Down on a
// title with one opens it.
TEST_F(Keyboard, F10AndTheArrowsWalkEveryMenuTitle)
{
    StartEditor();
    GoOffline();
    const std::vector<Title> titles = Gui([&] {
        std::vector<Title> out;
        for (QAction* a : Main->findChild<QMenuBar*>(QStringLiteral("MainMenu"))->actions())
            if (a->isVisible() && !a->isSeparator())
                out.push_back({QString(a->text()).remove(u'&'), a->menu() != nullptr});
        return out;
    });
    ASSERT_GE(titles.size(), 8u);
    auto reached = [&] { return Reached(*Main); };
    auto walk = [&](const char* key, size_t from, size_t to) {
        Me->Key(key);
        const QString want = titles[to].text;
        EXPECT_TRUE(Until([&] { return reached() == want; }))
            << key << " from " << titles[from].text.toStdString() << " reached '" << reached().toStdString()
            << "', not " << want.toStdString();
    };
    Me->Key("F10");
    ASSERT_TRUE(Until([&] { return reached() == titles[0].text; })) << "F10 did not open the first menu";
    for (size_t i = 0; i < titles.size(); ++i)
        walk("Right", i, (i + 1) % titles.size());
    for (size_t i = titles.size(); i > 0; --i)
        walk("Left", i % titles.size(), i - 1);

    // Right to About (the last title, no menu), then Return opens it.
    size_t about = titles.size() - 1;
    ASSERT_FALSE(titles[about].hasMenu);
    walk("Left", 0, about);
    Me->Key("Return");
    const XClient aboutWindow = WaitWindow(Text("SID_ABOUT"));
    ASSERT_TRUE(aboutWindow.id) << "Return on About did not act";
    ASSERT_TRUE(WaitActive(aboutWindow.id)) << "About does not take the keys";
    Me->Key("Escape");
    ASSERT_TRUE(WaitWindowGone(Text("SID_ABOUT")));
    ASSERT_TRUE(WaitMainActive()) << "the main window did not take the keys back";

    // Down on a title with a menu opens it (after Escape left only the title lit).
    size_t help = 0;
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i].hasMenu)
            help = i;
    Me->Key("F10");
    ASSERT_TRUE(Until([&] { return reached() == titles[0].text; }));
    for (size_t i = 0; i < help; ++i)
        walk("Right", i, i + 1);
    Me->Key("Escape");
    EXPECT_TRUE(Until([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(reached(), titles[help].text) << "Escape left no title lit";
    Me->Key("Down");
    EXPECT_TRUE(Until([&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m && QString(m->title()).remove(u'&') == titles[help].text;
    })) << "Down did not open "
        << titles[help].text.toStdString();
    Me->Key("Escape");
    Me->Key("Escape");
}

// Alt and a letter reaches every title of that letter in turn: Alt+C lights Copy (nothing opens yet),
// C again lights Channel Name and Return opens the channel names; Alt+L walks Link, Lock and Language
// (whose menu opens) and comes round to Link; Alt alone closes a menu. A menu reached by its letter
// opens with its first item active, so one Return runs it.
TEST_F(Keyboard, AltAndALetterReachEveryTitleOfThatLetter)
{
    StartEditor();
    GoOffline();
    auto title = [&](const char* key) { return Text(key).remove(u'&'); };
    auto press = [&](const char* letter, bool alt, const QString& want) {
        Me->Key(letter, alt ? std::vector<std::string>{"Alt_L"} : std::vector<std::string>{});
        EXPECT_TRUE(Until([&] { return Reached(*Main) == want; }))
            << (alt ? "Alt+" : "") << letter << " reached '" << Reached(*Main).toStdString() << "', not "
            << want.toStdString();
    };
    // The item the open menu shows active.
    auto activeItem = [&] {
        return Gui([] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return m && m->activeAction() ? QString(m->activeAction()->text()).remove(u'&') : QString();
        });
    };

    press("c", true, title("SID_COPY"));
    Pump(300);
    ASSERT_EQ(TopLevel(Text("SID_COPY_TITLE")), nullptr) << "Alt+C opened Copy, the first of two C titles";
    press("c", false, title("SID_CH_NAME_LIST"));
    Me->Key("Return");
    const XClient names = WaitWindow(Text("SID_CH_NAME_LIST"));
    ASSERT_TRUE(names.id) << "Return on Channel Name did not open the names";
    ASSERT_TRUE(WaitActive(names.id)) << "the names do not take the keys";
    Me->Key("Escape");
    ASSERT_TRUE(WaitWindowGone(Text("SID_CH_NAME_LIST")));
    ASSERT_TRUE(WaitMainActive()) << "the main window did not take the keys back";

    press("l", true, title("SID_LINK"));
    press("l", true, title("SID_LOCK"));
    press("l", false, title("SID_LANGUAGE"));
    EXPECT_TRUE(Until([&] { return activeItem() == title("SID_CHINESE_SIMPLIFIED"); }))
        << "the Language menu opened on '" << activeItem().toStdString() << "'";
    press("l", true, title("SID_LINK"));
    Me->Key("Escape");
    EXPECT_TRUE(Until([&] { return Reached(*Main).isEmpty(); })) << "Escape left a title lit";
    EXPECT_EQ(TopLevel(Text("SID_LINK_TITLE")), nullptr) << "a lit Link acted";

    // Alt alone puts an open menu out.
    press("f", true, title("SID_FILE"));
    Me->Key("Alt_L");
    EXPECT_TRUE(Until([&] { return Reached(*Main).isEmpty(); })) << "Alt left the File menu open";

    // Help, the only H title, opens at once on its first item; one Return runs it.
    press("h", true, title("SID_HELP"));
    EXPECT_TRUE(Until([&] { return activeItem() == title("SID_RS232_CODE"); }))
        << "the Help menu opened on '" << activeItem().toStdString() << "'";
    Me->Key("Return");
    const QString codes = QStringLiteral("RS232 Protocal Code");
    const XClient table = WaitWindow(codes);
    ASSERT_TRUE(table.id) << "one Return in the Help menu did not open the code table";
    ASSERT_TRUE(WaitActive(table.id)) << "the code table does not take the keys";
    Me->Key("Escape");
    EXPECT_TRUE(WaitWindowGone(codes));
}

} // namespace

// A page button reached by Tab and taken by Return shows its page, and the button bar shows that page's
// button held down, as a click shows it.
TEST_F(Keyboard, ReturnOnAPageButtonShowsItsPageHeldDown)
{
    StartEditor();
    GoOffline();
    const QString matrix = Gui([&] { return Main->Controls().pageButtons[app::kPageMatrix]->Caption(); });
    for (int i = 0; i < 80 && FocusCaption() != matrix; ++i)
        ASSERT_TRUE(TabOnce(*Me));
    ASSERT_EQ(FocusCaption(), matrix) << "Tab never reached the Matrix page's button";
    Me->Key("Return");
    EXPECT_TRUE(Until([&] { return Gui([&] { return Main->CurrentPage() == app::kPageMatrix; }); }))
        << "Return on Matrix did not show its page";
    EXPECT_TRUE(Until([&] {
        return Gui([&] {
            const auto& b = Main->Controls().pageButtons;
            return b[app::kPageMatrix]->Down() && !b[app::kPageGain]->Down();
        });
    })) << "the button bar does not hold Matrix down";
}

// The main window's edit boxes are tab stops, as the platform's edits are: Tab reaches one on the
// page shown.
TEST_F(Keyboard, TabReachesTheEditBoxesOfThePage)
{
    StartEditor();
    GoOffline();
    auto focusedEdit = [&] {
        return Gui([&] {
            QWidget* f = QApplication::focusWidget();
            auto* box = f ? dynamic_cast<fx::TRoundEdit*>(f->parentWidget()) : nullptr;
            return box && box->isVisible() && box->window() == Main.get() ? box : nullptr;
        });
    };
    for (int i = 0; i < 120 && !focusedEdit(); ++i)
        ASSERT_TRUE(TabOnce(*Me));
    ASSERT_NE(focusedEdit(), nullptr) << "Tab never reached an edit box of the page";
}

// Pixels of the inner edit's top row that a screen grab of the box shows changed from another grab: the
// dotted frame of a display that holds the focus.
int FocusDots(const QImage& shown, const QImage& unfocused, const QRect& edit)
{
    int dots = 0;
    for (int x = edit.left(); x <= edit.right(); ++x)
        dots += shown.pixel(x, edit.top()) != unfocused.pixel(x, edit.top());
    return dots;
}

// A cut frequency is a display: clicked, it shows the focus; typed into and left by Tab, it still shows
// the cut's frequency, drawn as before the click, and the cut stays where it was. The selected band's
// button hands the focus to the band-frequency display, which shows it.
TEST_F(Keyboard, ADisplayShowsTheFocusAndTakesNoTyping)
{
    StartEditor();
    GoOffline();
    Click(Gui([&]() -> QWidget* { return Main->Controls().pageButtons[0]; }));
    ASSERT_TRUE(Until([&] { return Gui([&] { return Main->CurrentPage() == 0; }); }))
        << "InA's page is not shown";
    auto display = [&](const char* name) {
        return Gui([&] { return Main->Get<fx::TRoundEdit>(QString::fromLatin1(name)); });
    };
    auto shown = [&](fx::TRoundEdit* box) {
        EXPECT_TRUE(WaitPainted()) << "the program did not paint";
        return Grab(OnScreen(box));
    };
    auto editRect = [&](fx::TRoundEdit* box) { return Gui([&] { return box->InnerEdit()->geometry(); }); };
    auto* box = display("cvdLowCutFreqInA");
    const std::string text = Gui([&] { return box->Text().toStdString(); });
    const XoverParam cut = Gui([&] { return Main->Unit()->GetXover(0); });
    const QImage unfocused = shown(box);
    Click(box);
    ASSERT_TRUE(Until([&] { return FocusBox() == u"cvdLowCutFreqInA"; }))
        << "the click left the focus on '" << FocusBox().toStdString() << "'";
    const QRect edit = editRect(box);
    EXPECT_GE(FocusDots(shown(box), unfocused, edit), edit.width() / 3) << "the click shows no focus";
    Me->Type("5000");
    TabOnce(*Me);
    EXPECT_EQ(Gui([&] { return box->Text().toStdString(); }), text);
    EXPECT_TRUE(shown(box) == unfocused) << "left by Tab, the display is drawn otherwise than before";
    const XoverParam after = Gui([&] { return Main->Unit()->GetXover(0); });
    EXPECT_EQ(std::memcmp(&cut, &after, sizeof cut), 0) << "the cut changed";

    auto* band = display("cvdEqFreqInA");
    const QImage bandUnfocused = shown(band);
    Click(Gui([&] { return Main->Get<QWidget>(QStringLiteral("rzbEq1InA")); }));
    ASSERT_TRUE(Until([&] { return FocusBox() == u"cvdEqFreqInA"; }))
        << "the band button left the focus on '" << FocusBox().toStdString() << "'";
    const QRect bandEdit = editRect(band);
    EXPECT_GE(FocusDots(shown(band), bandUnfocused, bandEdit), bandEdit.width() / 3)
        << "the band button's display shows no focus";
}

// A Tab round by the keyboard through a channel page, from its page button back to it, typing nothing:
// it passes the page's boxes (band-table cells among them), and the device receives no edit.
TEST_F(Keyboard, TabRoundOnAChannelPageSendsTheDeviceNothing)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    QWidget* button = Gui([&]() -> QWidget* { return Main->Controls().pageButtons[0]; });
    Click(button);
    ASSERT_TRUE(Until([&] { return Gui([&] { return Main->CurrentPage() == 0; }); }))
        << "InA's page is not shown";
    ASSERT_TRUE(WaitMainActive()) << "the main window does not take the keys";
    for (int i = 0; i < 200 && Gui([] { return QApplication::focusWidget(); }) != button; ++i)
        ASSERT_TRUE(TabOnce(*Me));
    ASSERT_EQ(Gui([] { return QApplication::focusWidget(); }), button)
        << "Tab never reached InA's page button";
    const ParamImage before = Gui([&] { return Main->Unit()->GetImage(); });
    const size_t from = DeviceFrames().size();
    int boxes = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(TabOnce(*Me));
        QWidget* now = Gui([] { return QApplication::focusWidget(); });
        if (now == button)
            break;
        if (Gui([&] { return dynamic_cast<fw::TTypedBox*>(now) != nullptr; }))
            ++boxes;
    }
    ASSERT_EQ(Gui([] { return QApplication::focusWidget(); }), button) << "the round did not come back";
    EXPECT_GE(boxes, 24) << "the round passes the band table's cells";
    Pump(300);
    std::vector<std::string> edits;
    const std::vector<LCmd> frames = DeviceFrames();
    for (size_t i = from; i < frames.size(); ++i)
        if (const proto::CommandInfo* info = proto::FindCommand(frames[i].GetCode()); info && info->edit)
            edits.push_back(std::string(info->name));
    EXPECT_TRUE(edits.empty()) << edits.size() << " edits reached the device, the first " << edits.front();
    const ParamImage after = Gui([&] { return Main->Unit()->GetImage(); });
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(ParamImage)), 0) << "the model changed";
}

} // namespace journeys
