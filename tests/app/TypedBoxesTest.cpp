// The typed boxes of the main window and its name dialogs: a box left or confirmed with the text it
// showed changes nothing and sends nothing, a window that loses the activation leaves no box, and a
// typed text is taken once, the same when the box is left as by Enter.
#include "TestApp.h"
#include "WindowFixture.h"
#include "app/dialogs/DeviceDialogs.h"
#include "app/dialogs/NameDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/main/MainControls.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "eq/TMyPEQType8.h"
#include "framework/TypedBox.h"
#include "model/LUnitControl.h"
#include "proto/Commands.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>

using namespace app;

namespace
{

using Sent = testapp::SentFrame;

bool SameModel(const ParamImage& a, const ParamImage& b)
{
    return std::memcmp(&a, &b, sizeof(ParamImage)) == 0;
}

// Settings apart from the defaults: Q indices band by band and channel by channel, delays that the
// metre and foot texts show cut (1440 samples read back from metres as 1439). With links, InA leads
// InB and Out1 leads Out2.
ParamImage OddModel(bool links)
{
    ParamImage m = LUnitControl::DefaultImage();
    // The members' bands differ from their leaders'.
    for (int i = 0; i < kInputCount; ++i)
        for (int b = 0; b < kInputPeqBands; ++b)
            m.inputs[i].peq[b].q = uint16_t((37 + 9 * b + 5 * i) % 101);
    for (int j = 0; j < kOutputCount; ++j)
        for (int b = 0; b < kOutputPeqBands; ++b)
            m.outputs[j].peq[b].q = uint16_t((37 + 9 * b + 5 * j) % 101);
    m.inputs[1].delay = 960;
    m.inputs[2].delay = 1440;
    m.outputs[0].delay = 1441;
    m.outputs[3].delay = 1920;
    for (int i = 0; i < kInputCount; ++i)
        m.inputs[i].link = uint16_t(1u << i);
    for (int j = 0; j < kOutputCount; ++j)
        m.outputs[j].link = uint16_t(1u << j);
    if (links) {
        m.inputs[0].link = 0b011;
        m.inputs[1].link = 0;
        m.outputs[0].link = 0b11;
        m.outputs[1].link = 0;
    }
    return m;
}

// A box of one kind, on the page its button shows: a round edit by name, or a band-table cell (row and
// column 0..2 of the table named).
struct Box {
    const char* name;
    const char* page;
    const char* control;
    int row = -1, column = -1;
};

class Boxes : public testapp::WindowFixture
{
  protected:
    void SetUp() override
    {
        SetCodePage(CodePage::Windows1252);
        w->show();
        QApplication::setActiveWindow(w);
        Load(false);
    }
    void TearDown() override { SetCodePage(CodePage::Windows1252); }
    // The model shown, on the Gain page, nothing sent.
    static void Load(bool links, int delayUnit = 0)
    {
        w->Unit()->StoreImage(OddModel(links));
        w->Unit()->SetDelayUnit(uint16_t(delayUnit));
        w->View().ShowAllParams();
        ShowPage("rzbMenuGain");
        QApplication::processEvents();
        sent.clear();
        modal.clear();
    }
    static void ShowPage(const char* button)
    {
        auto* b = w->Get<sk::TSkBmpButton>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->SetDown(true);
        w->rzbMenuInAClick(b);
        QApplication::processEvents();
    }
    static fx::TRoundEdit* Round(const char* name)
    {
        return w->Get<fx::TRoundEdit>(QString::fromLatin1(name));
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static fw::TTypedBox* EditOf(const Box& b)
    {
        if (b.column < 0)
            return Round(b.control)->InnerEdit();
        auto* peq = w->Get<eq::TMyPEQType8>(QString::fromLatin1(b.control));
        return b.column == 0   ? peq->FreqEdit(b.row)
               : b.column == 1 ? peq->QEdit(b.row)
                               : peq->GainEdit(b.row);
    }
    static void Tab()
    {
        testapp::Key(Focused(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void Focus(QWidget* box)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Runs check on each value display of the equaliser and gain pages on every channel (the band
    // panel's three texts, the two cut frequencies, the gain readout and its Gain-page copy), the model
    // loaded and the display's page shown.
    static void ForEachDisplay(const std::function<void(fx::TRoundEdit*)>& check)
    {
        int displays = 0;
        for (int ch = 0; ch < kChannelCount; ++ch) {
            const std::string s = ChannelTitle(ch).toStdString(), page = "rzbMenu" + s;
            const std::pair<std::string, const char*> boxes[] = {{page, "cvdEqFreq"},
                                                                 {page, "cvdEqBw"},
                                                                 {page, "cvdEqGain"},
                                                                 {page, "cvdLowCutFreq"},
                                                                 {page, "cvdHighCutFreq"},
                                                                 {page, "cvdGain"},
                                                                 {"rzbMenuGain", "cvdGainBackup"}};
            for (const auto& [shownPage, kind] : boxes) {
                const std::string name = kind + s;
                SCOPED_TRACE(name);
                Load(false);
                ShowPage(shownPage.c_str());
                fx::TRoundEdit* box = Round(name.c_str());
                ASSERT_NE(box, nullptr);
                check(box);
                ++displays;
            }
        }
        EXPECT_EQ(displays, 63);
    }
    // Return and Tab leave a display showing the text it showed, the model as it was, nothing sent.
    static void ExpectLeftAsShown(fx::TRoundEdit* box, const QString& shown, const ParamImage& before)
    {
        testapp::Key(box->InnerEdit(), Qt::Key_Return);
        Tab();
        EXPECT_EQ(box->Text().toStdString(), shown.toStdString()) << "left";
        EXPECT_EQ(sent.size(), 0u);
        EXPECT_TRUE(SameModel(before, w->Unit()->GetImage()));
    }
};

// One box of every kind, with a text a person might type into it and the frames that text sends.
struct BoxKind {
    Box box;
    const char* typed;
    size_t frames;
};
const BoxKind kKinds[] = {
    {{"band frequency cell", "rzbMenuInA", "peqPeqInA", 3, 0}, "2k", 1},
    {{"band Q cell", "rzbMenuInA", "peqPeqInA", 4, 1}, "2.5", 1},
    {{"band gain cell", "rzbMenuOut1", "peqPeqOut1", 2, 2}, "-3.5", 1},
    {{"band panel Q display (takes no typed value)", "rzbMenuInB", "cvdEqBwInB"}, "3", 0},
    {{"delay box", "rzbMenuDelay", "cvdDelayInC"}, "12.5", 1},
    {{"compressor attack", "rzbMenuComp", "cvdCompAttackOut1"}, "60", 1},
    {{"compressor ratio", "rzbMenuComp", "cvdCompRatioOut2"}, "1:4", 1},
    {{"compressor knee", "rzbMenuComp", "cvdCompKneeOut3"}, "3", 1},
    {{"limiter threshold", "rzbMenuLimit", "cvdLimitThresholdOut4"}, "-10", 1},
    {{"gate hold", "rzbMenuGate", "cvdGateHoldInB"}, "250", 1},
    {{"matrix mix", "rzbMenuMatrix", "cvdBMatrixOut2"}, "-6", 1},
};

} // namespace

// Tab walks the whole window from the page's button and back, through every box of the page, typing
// nothing: no frame, the model as it was, with links and without, in every delay unit.
TEST_F(Boxes, TabRoundTypingNothingChangesAndSendsNothing)
{
    const char* pages[] = {"rzbMenuInA",  "rzbMenuInB",  "rzbMenuInC",   "rzbMenuOut1", "rzbMenuOut2",
                           "rzbMenuOut4", "rzbMenuComp", "rzbMenuLimit", "rzbMenuGate", "rzbMenuMatrix"};
    for (bool links : {false, true}) {
        auto round = [&](const char* page, int unit) {
            SCOPED_TRACE(std::string(page) + (links ? ", links" : ", no links") + ", delay unit " +
                         std::to_string(unit));
            Load(links, unit);
            ShowPage(page);
            QWidget* start = w->Get<sk::TSkBmpButton>(QString::fromLatin1(page));
            Focus(start);
            ASSERT_EQ(Focused(), start);
            const ParamImage before = w->Unit()->GetImage();
            int boxes = 0;
            for (int steps = 0; steps < 1000; ++steps) {
                Tab();
                if (Focused() == start)
                    break;
                if (dynamic_cast<fw::TTypedBox*>(Focused()))
                    ++boxes;
            }
            EXPECT_EQ(Focused(), start) << "the round came back to the page's button";
            EXPECT_GT(boxes, 0) << "the round passed the page's boxes";
            EXPECT_EQ(sent.size(), 0u);
            EXPECT_TRUE(SameModel(before, w->Unit()->GetImage()));
        };
        for (const char* page : pages)
            round(page, 0);
        for (int unit : {0, 1, 2})
            round("rzbMenuDelay", unit);
    }
}

// Each kind of box entered and left a few times, by Tab and by the focus going to another control:
// nothing changes, nothing is sent (the delay box in every unit).
TEST_F(Boxes, FocusInAndOutOfEachKindChangesNothing)
{
    for (const BoxKind& k : kKinds) {
        const bool delay = std::string(k.box.page) == "rzbMenuDelay";
        for (int unit : delay ? std::vector<int>{0, 1, 2} : std::vector<int>{0}) {
            SCOPED_TRACE(std::string(k.box.name) + ", delay unit " + std::to_string(unit));
            Load(true, unit);
            ShowPage(k.box.page);
            fw::TTypedBox* box = EditOf(k.box);
            ASSERT_NE(box, nullptr);
            const ParamImage before = w->Unit()->GetImage();
            const QString shown = box->text();
            for (int i = 0; i < 3; ++i) {
                Focus(box);
                ASSERT_EQ(Focused(), box);
                Tab();
                Focus(box);
                Focus(w->Get<sk::TSkBmpButton>(QString::fromLatin1(k.box.page)));
            }
            EXPECT_EQ(sent.size(), 0u);
            EXPECT_TRUE(SameModel(before, w->Unit()->GetImage()));
            EXPECT_EQ(box->text(), shown);
        }
    }
}

// The window losing the activation and getting it back, to another program and to another window of
// this one, leaves no box: nothing is taken then, a typed text stays typed, and it is taken once when
// the box is left.
TEST_F(Boxes, DeactivatedWindowLeavesNoBox)
{
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();
    auto deactivate = [&] {
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        QApplication::setActiveWindow(&other);
        otherEdit->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(Focused(), otherEdit);
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    };
    for (const BoxKind& k : kKinds) {
        SCOPED_TRACE(k.box.name);
        Load(false);
        ShowPage(k.box.page);
        fw::TTypedBox* box = EditOf(k.box);
        ASSERT_NE(box, nullptr);
        const ParamImage before = w->Unit()->GetImage();
        Focus(box);
        deactivate();
        EXPECT_EQ(sent.size(), 0u) << "nothing typed";
        testapp::TypeOver(box, QString::fromLatin1(k.typed));
        deactivate();
        deactivate();
        EXPECT_EQ(sent.size(), 0u) << "typed, not yet left";
        EXPECT_TRUE(SameModel(before, w->Unit()->GetImage()));
        EXPECT_EQ(box->text(), QString::fromLatin1(k.typed));
        Focus(box);
        Tab();
        deactivate();
        EXPECT_EQ(sent.size(), k.frames) << "left once";
    }
}

// A typed value left by Tab is taken as Enter takes it: one stored value and one frame, and leaving
// after Enter takes nothing more.
TEST_F(Boxes, TypedValueLeftIsTakenOnceAsByEnter)
{
    for (const BoxKind& k : kKinds) {
        SCOPED_TRACE(k.box.name);
        auto run = [&](bool enter) {
            Load(false);
            ShowPage(k.box.page);
            fw::TTypedBox* box = EditOf(k.box);
            Focus(box);
            testapp::TypeOver(box, QString::fromLatin1(k.typed));
            if (enter)
                testapp::Key(box, Qt::Key_Return);
            Tab();
            Focus(box);
            Tab();
            return std::make_pair(sent, w->Unit()->GetImage());
        };
        const auto [byEnter, enteredModel] = run(true);
        const auto [byLeaving, leftModel] = run(false);
        EXPECT_EQ(byEnter.size(), k.frames);
        EXPECT_EQ(byLeaving, byEnter);
        EXPECT_TRUE(SameModel(enteredModel, leftModel));
        EXPECT_EQ(SameModel(leftModel, OddModel(false)), k.frames == 0) << "the typed value is stored";
    }
}

// Typed keys, a paste, a cut, Return, the wheel and leaving the box change neither the text nor the
// model of any value display, and send nothing.
TEST_F(Boxes, ValueDisplaysTakeNoTyping)
{
    ForEachDisplay([](fx::TRoundEdit* box) {
        fw::TTypedBox* edit = box->InnerEdit();
        const ParamImage before = w->Unit()->GetImage();
        const QString shown = box->Text();
        Focus(edit);
        ASSERT_EQ(Focused(), edit);
        for (QChar c : QStringLiteral("5000"))
            testapp::Key(edit, QEvent::KeyPress, c.unicode(), QString(c));
        for (int key : {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Delete})
            testapp::Key(edit, key);
        QGuiApplication::clipboard()->setText(QStringLiteral("5000"));
        testapp::Key(edit, Qt::Key_V, Qt::ControlModifier);
        edit->selectAll();
        testapp::Key(edit, Qt::Key_X, Qt::ControlModifier);
        testapp::Wheel(edit, 120);
        testapp::Wheel(edit, -240);
        EXPECT_EQ(box->Text(), shown) << "typed";
        ExpectLeftAsShown(box, shown, before);
    });
}

// What an input method hands a value display goes nowhere: asked, the display takes no input-method
// text; a dead key's text being composed and committed, and a compose sequence committed over the
// character before the caret, leave what it shows as it was, also after Return and Tab, and nothing is
// sent.
TEST_F(Boxes, ValueDisplaysTakeNoInputMethodText)
{
    struct Input {
        const char* name;
        QString preedit, commit;
        int replaceFrom, replaceLength;
    };
    const Input inputs[] = {
        {"a dead key composing", QStringLiteral("\u00b4"), {}, 0, 0},
        {"its text committed", {}, QStringLiteral("\u00e9"), 0, 0},
        {"a compose sequence composing", QStringLiteral("\u00e1"), {}, 0, 0},
        {"a commit over the character before", {}, QStringLiteral("\u00e1"), -1, 1},
    };
    ForEachDisplay([&](fx::TRoundEdit* box) {
        fw::TTypedBox* edit = box->InnerEdit();
        const ParamImage before = w->Unit()->GetImage();
        const QString shown = box->Text();
        Focus(edit);
        ASSERT_EQ(Focused(), edit);
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(edit, &query);
        EXPECT_FALSE(query.value(Qt::ImEnabled).toBool()) << "the display asks for input-method text";
        const QImage look = edit->grab().toImage();
        for (const Input& in : inputs) {
            SCOPED_TRACE(in.name);
            QInputMethodEvent e(in.preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 0, 1)});
            e.setCommitString(in.commit, in.replaceFrom, in.replaceLength);
            QCoreApplication::sendEvent(edit, &e);
            EXPECT_EQ(box->Text().toStdString(), shown.toStdString());
            EXPECT_TRUE(edit->grab().toImage() == look) << "drawn";
        }
        ExpectLeftAsShown(box, shown, before);
    });
}

// A click where the window system puts it: on the control drawn at the centre of w.
void ClickCentre(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    QWidget* under = top->childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, at));
    QApplication::processEvents();
}

// What the window shows of w on the screen, once what was asked to be painted was painted.
QImage Shown(QWidget* w)
{
    QApplication::processEvents();
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// A value display shows the focus whenever it holds the keys, whatever gave it the focus: a click,
// the band button that hands it to the band-frequency display, Tab, or code. It draws a dotted frame
// on the top row of its text (no caret, no frame besides); the focus gone, it is drawn as it was
// before.
TEST_F(Boxes, ValueDisplaysShowTheFocusTheyHold)
{
    struct Road {
        const char* name;
        bool bandFrequencyOnly;
        std::function<void(fx::TRoundEdit*)> give;
    };
    const Road roads[] = {
        {"a click", false, [](fx::TRoundEdit* box) { ClickCentre(box); }},
        {"the selected band's button", true,
         [](fx::TRoundEdit* box) {
             ClickCentre(w->Get<QWidget>(QStringLiteral("rzbEq1") + box->Name().mid(9)));
         }},
        {"Tab", false,
         [](fx::TRoundEdit* box) {
             Focus(box->InnerEdit());
             testapp::Key(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
             QApplication::processEvents();
             ASSERT_NE(Focused(), box->InnerEdit());
             Tab();
         }},
        {"the box's SetFocus", false, [](fx::TRoundEdit* box) { box->SetFocus(); }},
        {"the focus given to the box itself", false,
         [](fx::TRoundEdit* box) { box->QWidget::setFocus(Qt::OtherFocusReason); }},
    };
    ForEachDisplay([&](fx::TRoundEdit* box) {
        QWidget* elsewhere = w->Get<QWidget>(QStringLiteral("rzbMenuGain"));
        Focus(elsewhere);
        const QImage unfocused = Shown(box);
        const QRect edit = box->InnerEdit()->geometry();
        for (const Road& road : roads) {
            if (road.bandFrequencyOnly && !box->Name().startsWith(u"cvdEqFreq"))
                continue;
            SCOPED_TRACE(road.name);
            road.give(box);
            ASSERT_EQ(Focused(), box->InnerEdit());
            const QImage focused = Shown(box);
            int dots = 0;
            for (int x = edit.left(); x <= edit.right(); ++x)
                dots += focused.pixel(x, edit.top()) != unfocused.pixel(x, edit.top());
            EXPECT_GE(dots, edit.width() / 3) << "the focus is not drawn";
            Focus(elsewhere);
            EXPECT_TRUE(Shown(box) == unfocused) << "the focus left, still drawn";
        }
    });
}

// The band-frequency display keeps its keys on every channel: Left and Right step the frequency
// fader, plus and minus the Q fader, Up and Down the gain fader.
TEST_F(Boxes, BandFrequencyDisplayKeysStepThePanelFaders)
{
    struct Step {
        const char* name;
        int key;
        const char* text;
        const char* fader;
        int by;
    };
    const Step steps[] = {
        {"Right", Qt::Key_Right, "", "isEqFreq", +1}, {"Left", Qt::Key_Left, "", "isEqFreq", -1},
        {"plus", Qt::Key_Plus, "+", "isEqBw", +1},    {"minus", Qt::Key_Minus, "-", "isEqBw", -1},
        {"Up", Qt::Key_Up, "", "isEqGain", +1},       {"Down", Qt::Key_Down, "", "isEqGain", -1}};
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const std::string s = ChannelTitle(ch).toStdString();
        Load(false);
        ShowPage(("rzbMenu" + s).c_str());
        fw::TTypedBox* edit = Round(("cvdEqFreq" + s).c_str())->InnerEdit();
        Focus(edit);
        for (const Step& step : steps) {
            SCOPED_TRACE(s + " " + step.name);
            auto* fader = w->Get<fx::TCustomTrackBar>(QString::fromLatin1(step.fader) + ChannelTitle(ch));
            ASSERT_NE(fader, nullptr);
            const int from = fader->Position();
            testapp::Key(edit, QEvent::KeyPress, step.key, QString::fromLatin1(step.text));
            EXPECT_EQ(fader->Position(), from + step.by);
        }
    }
}

// A channel name the code page cannot show comes back from the one-channel dialog's OK, nothing typed,
// as the model's own bytes (not as '?'); the name list keeps it. So they do after the text shown was
// typed over another name and cancelled (in another channel's dialog, in the list while the row held
// another name): a name shown afresh is not typed.
TEST_F(Boxes, NameDialogsKeepNamesTheCodePageCannotShow)
{
    struct Case {
        const char* name;
        std::string bytes;
        CodePage view;
        bool cancelledTyping; // the shown text typed and cancelled first
    };
    const Case cases[] = {
        {"Café stored in English, viewed in Chinese", Utf8ToCodePage("Café", CodePage::Windows1252),
         CodePage::Gbk, false},
        {"GBK extension bytes viewed in English", Utf8ToCodePage("丂丄", CodePage::Gbk),
         CodePage::Windows1252, false},
        {"a lone lead byte from the device", "AB\x81", CodePage::Gbk, false},
        {"Café, its shown text typed and cancelled", Utf8ToCodePage("Café", CodePage::Windows1252),
         CodePage::Gbk, true},
        {"a lone lead byte, its shown text typed and cancelled", "AB\x81", CodePage::Gbk, true},
    };
    TfmChannelName& one = *w->DeviceDialogs()->fmChannelName;
    TfmChNameList& list = *w->DeviceDialogs()->fmChNameList;
    auto open = [](const char* label) {
        auto* l = w->Get<fw::TControl>(QString::fromLatin1(label));
        ASSERT_TRUE(l->OnClick);
        l->OnClick(l);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<uint8_t, 8> field{};
        std::copy(c.bytes.begin(), c.bytes.end(), field.begin());
        w->Unit()->SetChannelName(5, field);
        SetCodePage(c.view);
        w->View().ShowAllParams();
        const QString shown = ModelChannelName(*w->Unit(), 5);
        ASSERT_TRUE(shown.contains(u'?')) << "the page cannot show it";
        if (c.cancelledTyping) {
            open("lbMatrixChNameOut2");
            one.ShowModalWindow(); // Escape goes to the Cancel button a person sees
            testapp::TypeOver(one.edName->InnerEdit(), shown);
            testapp::Key(&one, Qt::Key_Escape);
            ASSERT_FALSE(one.IsShown()) << "Escape left the dialog open";
        }
        sent.clear();
        open("lbMatrixChNameOut3");
        ASSERT_EQ(one.edName->Text(), shown);
        one.btnOKClick();
        std::vector<uint8_t> own(field.begin(), field.end());
        own.insert(own.begin(), 5);
        EXPECT_EQ(sent, (std::vector<Sent>{{proto::kChannelName, own, true}}));
        auto kept = w->Unit()->GetChannelName(5);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), field.begin()));

        if (c.cancelledTyping) {
            // The list open while the row held another name; the name shown now typed over it.
            w->Unit()->SetChannelName(5, std::array<uint8_t, 8>{'K', 'i', 'c', 'k'});
            list.ShowModal();
            list.ShowModalWindow();
            testapp::TypeOver(list.Edits[5]->InnerEdit(), shown);
            testapp::Key(&list, Qt::Key_Escape);
            ASSERT_FALSE(list.IsShown()) << "Escape left the list open";
        }
        w->Unit()->SetChannelName(5, field);
        sent.clear();
        list.ShowModal();
        list.btnOKClick();
        EXPECT_EQ(sent.size(), 0u) << "the list sends no name left as shown";
        kept = w->Unit()->GetChannelName(5);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), field.begin()));
        SetCodePage(CodePage::Windows1252);
    }
}
