// Journeys through the device dialogs and the preset file: link, copy, lock and unlock, channel names,
// test tone, save and open. Each clicks where the controls are drawn and types through the X server,
// then checks what the window shows and what the test device received.
#include "Journey.h"

#include "app/dialogs/SmallDialogs.h"
#include "app/kit/StdControls.h"
#include "app/main/LinkController.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "framework/Control.h"
#include "model/LUnitControl.h"
#include "model/PresetFile.h"
#include "proto/Commands.h"
#include "session/LLinkSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>

namespace journeys
{
namespace
{

class DialogJourney : public Journey
{
  protected:
    // The visible control captioned `text` inside `within` whose drawn middle lies on the row of `row`
    // (a row label, a combo): the button of a grid cell, the copy button of a combo row.
    QWidget* CaptionedInRow(const QString& text, QWidget* within, QWidget* row) const
    {
        return Gui([&]() -> QWidget* {
            const QRect band(row->mapToGlobal(QPoint(0, 0)), row->size());
            for (QWidget* w : within->findChildren<QWidget*>()) {
                if (!w->isVisible())
                    continue;
                auto* c = dynamic_cast<fw::TControl*>(w);
                auto* b = qobject_cast<QAbstractButton*>(w);
                if (!(c && c->Caption() == text) && !(b && b->text() == text))
                    continue;
                const int y = w->mapToGlobal(w->rect().center()).y();
                if (y >= band.top() && y <= band.bottom())
                    return w;
            }
            return nullptr;
        });
    }
    QWidget* Named(const char* name, QWidget* within = nullptr) const
    {
        return Gui([&]() -> QWidget* {
            QWidget* w = within ? within->findChild<QWidget*>(QString::fromLatin1(name))
                                : Main->Get<QWidget>(QString::fromLatin1(name));
            return w && w->isVisible() ? w : nullptr;
        });
    }
    QString CaptionOf(QWidget* w) const
    {
        return Gui([&] {
            auto* c = dynamic_cast<fw::TControl*>(w);
            return c ? c->Caption() : QString();
        });
    }
    QString ComboText(QWidget* w) const
    {
        return Gui([&] {
            auto* c = dynamic_cast<sk::TSkComboBox*>(w);
            return c ? c->Text() : QString();
        });
    }
    // Opens a dialog from a title of the menu bar and returns it once the window manager shows it in
    // front of the main window.
    QWidget* OpenFromMenuBar(const char* itemKey, const char* titleKey)
    {
        ClickMenuTitle(Text(itemKey).remove(u'&'));
        const XClient shown = WaitWindow(Text(titleKey));
        if (!shown.id) {
            ADD_FAILURE() << "the " << titleKey << " dialog did not open";
            return nullptr;
        }
        EXPECT_EQ(TopWindow().id, shown.id) << titleKey << " opened behind another window";
        return TopLevel(Text(titleKey));
    }
    // The payloads of the frames with this code received after the first `from`.
    std::vector<BSTM> Payloads(uint8_t code, size_t from) const
    {
        std::vector<BSTM> out;
        for (const LCmd& c : FramesWithCode(code, from))
            out.push_back(c.GetPayload());
        return out;
    }
    // Opens the link dialog, clicks the button captioned `leader` on the row of `member`, then Set.
    void LinkUnder(const QString& member, const QString& leader)
    {
        QWidget* dialog = OpenFromMenuBar("SID_LINK", "SID_LINK_TITLE");
        ASSERT_NE(dialog, nullptr);
        QWidget* row = ControlCaptioned(member, dialog);
        QWidget* cell = row ? CaptionedInRow(leader, dialog, row) : nullptr;
        ASSERT_NE(cell, nullptr) << "no " << leader.toStdString() << " button on the row "
                                 << member.toStdString();
        Click(cell);
        Click(ControlCaptioned(Text("SID_SET"), dialog));
        ASSERT_TRUE(WaitWindowGone(Text("SID_LINK_TITLE"))) << "Set left the dialog open";
    }
    // On the gain page, a click on the channel's fader track below its thumb: the gain a step lower.
    void LowerGain(int ch, const char* fader)
    {
        Click(Named("rzbMenuGain"));
        QWidget* track = Named(fader);
        ASSERT_NE(track, nullptr) << fader;
        const int before = Gain(ch);
        const QRect r = OnScreen(track);
        ClickAt(QPoint(r.center().x(), r.bottom() - 6));
        ASSERT_TRUE(Until([&] { return Gain(ch) < before; })) << fader << " did not move";
    }
    int Gain(int ch) const
    {
        return Gui([&] { return int(Main->Unit()->GetGain(ch)); });
    }
    bool WaitForFrame(uint8_t code, const BSTM& payload, size_t from, int timeoutMs = kWaitMs) const
    {
        return Until(
            [&] {
                const auto got = Payloads(code, from);
                return std::find(got.begin(), got.end(), payload) != got.end();
            },
            timeoutMs);
    }
};

using Copying = DialogJourney;
using Locking = DialogJourney;
using Refusing = DialogJourney;
using Naming = DialogJourney;
using TestTone = DialogJourney;
using PresetFiles = DialogJourney;

// The link grid: Out2 joins Out1's group by the button "Out1" on the row "Out2".
class Linking : public DialogJourney
{
  protected:
    // The link dialog opened from the menu bar (dialog) and that button of its grid (null when either
    // is missing).
    QWidget* OpenAtTheJoiningCell(QWidget*& dialog)
    {
        dialog = OpenFromMenuBar("SID_LINK", "SID_LINK_TITLE");
        QWidget* row = dialog ? ControlCaptioned(QStringLiteral("Out2"), dialog) : nullptr;
        return row ? CaptionedInRow(QStringLiteral("Out1"), dialog, row) : nullptr;
    }
    // The same, once the editor is connected to the device.
    QWidget* OnlineAtTheJoiningCell(QWidget*& dialog)
    {
        StartDevice();
        StartEditor();
        ConnectByTyping();
        return HasFatalFailure() ? nullptr : OpenAtTheJoiningCell(dialog);
    }
    bool Down(QWidget* cell) const
    {
        return Gui([&] { return static_cast<sk::TSkBmpButton*>(cell)->Down(); });
    }
};

class InputTaken;

// Edits queued against a device held still, then the link button's Disconnect.
class Disconnecting : public DialogJourney
{
  protected:
    // The device stops (SIGSTOP) until ResumeDevice: edits queue up behind the one written for as long
    // as the test takes, and no reply time-out of the editor runs out meanwhile.
    void HoldDevice()
    {
        Gui([&] {
            LLinkSession& s = Main->Session();
            s.LinkTimeoutFloorMs = kWaitMs;
            s.SetLinkTimeout(kWaitMs);
        });
        SignalDevice(SIGSTOP);
    }
    void ResumeDevice() { SignalDevice(SIGCONT); }
    // A click at w's centre that returns without waiting for the program to take it (a wait of the program
    // may hold it back).
    void ClickCentre(const QWidget* w)
    {
        const QPoint p = Centre(w);
        Me->Click(p.x(), p.y());
    }
    // On the gain page, a click on every fader's track below its thumb; returns the gains the model then
    // holds, each a step lower.
    std::vector<int> QueueGainClicks()
    {
        Click(Named("rzbMenuGain"));
        auto gains = [&] {
            return Gui([&] {
                std::vector<int> g;
                for (int ch = 0; ch < 9; ++ch)
                    g.push_back(Main->Unit()->GetGain(ch));
                return g;
            });
        };
        Start = gains();
        int ch = 0;
        for (const char* name :
             {"isGainBackupInA", "isGainBackupInB", "isGainBackupInC", "isGainBackupOut1", "isGainBackupOut2",
              "isGainBackupOut3", "isGainBackupOut4", "isGainBackupOut5", "isGainBackupOut6"}) {
            QWidget* fader = nullptr;
            EXPECT_TRUE(Until([&] { return (fader = Named(name)) != nullptr; })) << name;
            if (!fader)
                continue;
            const QRect track = OnScreen(fader);
            Me->Click(track.center().x(), track.bottom() - 6);
            // The next click once this one has moved its fader.
            EXPECT_TRUE(Until([&] { return Main->Unit()->GetGain(ch) != Start[size_t(ch)]; })) << name;
            ++ch;
        }
        EXPECT_TRUE(Until([&] {
            const std::vector<int> now = gains();
            for (size_t ch = 0; ch < now.size(); ++ch)
                if (now[ch] == Start[ch])
                    return false;
            return true;
        })) << "a fader did not move: "
            << ::testing::PrintToString(Start) << " then " << ::testing::PrintToString(gains()) << ", online "
            << Gui([&] { return Main->Link().Online(); }) << ", modal '" << Gui([] {
                   QWidget* m = QApplication::activeModalWidget();
                   return m ? m->windowTitle().toStdString() : std::string();
               })
            << "'";
        return gains();
    }
    // The gain the device holds for each channel: the last it received after the first `from` frames.
    std::vector<int> DeviceGains(size_t from) const
    {
        std::vector<int> gains = Start;
        for (const BSTM& p : Payloads(proto::kGain, from))
            if (p.size() >= 3 && p[0] < 9)
                gains[p[0]] = p[1] | p[2] << 8;
        return gains;
    }
    size_t Queued() const
    {
        return Gui([&] { return Main->Session().QueuedFrames(); });
    }
    // The code of the last frame the device got that is not a poll (0: none).
    int LastCodeBesidesPolls() const
    {
        const std::vector<LCmd> frames = DeviceFrames();
        const auto last = std::find_if(frames.rbegin(), frames.rend(), [](const LCmd& c) {
            return c.GetCode() != proto::kLevels && c.GetCode() != proto::kIdle;
        });
        return last == frames.rend() ? 0 : last->GetCode();
    }
    std::vector<int> Start; // the gains before the clicks

    // Input made before the wait shows its box (InputMadeBeforeTheWaitShowsNeverActsOnItsBox).
    struct InputRow {
        const char* name;
        std::function<void()> input; // made once the link button's click started the wait
        std::function<bool()> acted; // what the input does where it was aimed (null: nothing seen)
    };
    // What every row uses: the input counter, the link button, and what the rows look for.
    struct InputRowContext {
        InputTaken& taken;
        QWidget* link;
        std::function<bool()> online, storeList, asksToQuit;
    };
    // One row: an edit in flight (the fader lowered a step) to a device held still, the link button's
    // click, the row's input while the wait holds its box back, then the device goes on.
    void InputBeforeTheBox(const InputRow& row, int channel, const char* fader, const InputRowContext& c);
    // Against a device that answers each frame late, Cancel clicked in the wait's box ends the link
    // within a reply time-out.
    void CancelOnALateDevice(QWidget* link, const std::function<bool()>& online);
};

std::string Hex(const std::vector<BSTM>& frames)
{
    std::string s;
    for (const BSTM& f : frames) {
        s += " [";
        for (uint8_t b : f)
            s += std::to_string(b) + " ";
        s += "]";
    }
    return s;
}

// The input the program's windows were sent by the window system, counted on its thread: releases of
// keys and buttons, and close requests. Installed last, it sees each before the filters installed
// before it.
class InputTaken : public QObject
{
  public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (e->spontaneous() && qobject_cast<QWindow*>(o) &&
            (t == QEvent::KeyRelease || t == QEvent::MouseButtonRelease || t == QEvent::Close))
            ++Count;
        return false;
    }
    int Count = 0;
};

// Where input went, for a message: the program's focus widget and its windows shown.
std::string KeysAndWindows()
{
    return Gui([] {
        QWidget* f = QApplication::focusWidget();
        std::string out =
            "the focus on " + (f ? f->objectName().toStdString() : std::string("none")) + ", the windows ";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out += "'" + w->windowTitle().toStdString() + "' ";
        return out;
    });
}

// The link button while online, with edits queued against a device held still: a dialog says the last
// changes are being sent, and once the device goes on they all reach it before the disconnect; the
// window then shows itself offline with no message.
TEST_F(Disconnecting, LinkButtonSendsTheQueuedEditsFirst)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    HoldDevice();
    const size_t before = DeviceFrames().size();
    const std::vector<int> want = QueueGainClicks();
    ASSERT_GT(Queued(), 1u) << "the clicks did not queue up";
    Click(Named("rzbMenuLink"));
    EXPECT_NE(WaitWindow(Text("SID_INFO_TITLE")).id, 0u) << "no dialog while the edits go out";
    EXPECT_NE(ControlCaptioned(Text("SID_EXIT_SENDING")), nullptr);
    ResumeDevice();
    ASSERT_TRUE(Until([&] { return !Main->Link().Online() && !Main->Session().LinkOpen(); }));
    ASSERT_TRUE(WaitForCode(proto::kDisconnect, before));
    EXPECT_EQ(DeviceGains(before), want)
        << "a gain queued at Disconnect did not reach the device" << Hex(Payloads(proto::kGain, before));
    EXPECT_EQ(LastCodeBesidesPolls(), proto::kDisconnect) << "the disconnect is not last";
    EXPECT_TRUE(WaitWindowGone(Text("SID_INFO_TITLE"))) << "a message or the dialog stayed";
}

// Cancel in that dialog ends the wait while the edits still go out: the edits not sent are given up, the
// disconnect still reaches the device, last; the link closes and a message says how many changes were not
// sent; OK closes it.
TEST_F(Disconnecting, CancelSaysHowManyChangesWereNotSent)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    HoldDevice();
    const size_t before = DeviceFrames().size();
    QueueGainClicks();
    ASSERT_GT(Queued(), 3u) << "the clicks did not queue up";
    Click(Named("rzbMenuLink"));
    ASSERT_NE(WaitWindow(Text("SID_INFO_TITLE")).id, 0u)
        << "no dialog while the edits go out; online " << Gui([&] { return Main->Link().Online(); })
        << ", link open " << Gui([&] { return Main->Session().LinkOpen(); }) << ", queued " << Queued()
        << ", scan shown " << (TopLevel(Text("SID_CONNECT")) != nullptr);
    QWidget* cancel = nullptr;
    ASSERT_TRUE(Until([&] {
        cancel = ControlCaptioned(Text("SID_EXIT_CANCEL"));
        return cancel != nullptr;
    }));
    const size_t left = Queued();
    ASSERT_GT(left, 1u) << "the edits went out before Cancel could be clicked";
    Click(cancel);
    // The edits are given up while the device is held; once it runs again it answers the disconnect.
    ASSERT_TRUE(Until([&] { return Queued() <= 1; })) << "Cancel left the edits queued";
    ResumeDevice();
    QString message;
    ASSERT_TRUE(Until([&] {
        message = Main->Dialogs()->fmInformation->isVisible()
                      ? Main->Dialogs()->fmInformation->lbMessage->Caption()
                      : QString();
        return !message.isEmpty();
    })) << "no message after Cancel";
    const QRegularExpressionMatch m =
        QRegularExpression(
            QStringLiteral("^Cancelled: (\\d+) of the last changes were not sent to the device\\.( One "
                           "change was sent but not answered: it may not have arrived\\.)?$"))
            .match(message);
    ASSERT_TRUE(m.hasMatch()) << message.toStdString();
    EXPECT_GT(m.captured(1).toInt(), 0);
    EXPECT_LE(m.captured(1).toUInt(), left);
    EXPECT_FALSE(Gui([&] { return Main->Session().LinkOpen(); }));
    ASSERT_TRUE(WaitForCode(proto::kDisconnect, before)) << "the device never heard the disconnect";
    EXPECT_EQ(LastCodeBesidesPolls(), proto::kDisconnect) << "the disconnect is not last";
    // Clicked once the message is mapped where it is drawn.
    ASSERT_NE(WaitWindow(Text("SID_INFO_TITLE")).id, 0u);
    QWidget* ok = ControlCaptioned(Text("SID_EXIT_OK"), Main->Dialogs()->fmInformation.get());
    ASSERT_NE(ok, nullptr);
    Click(ok);
    EXPECT_TRUE(WaitWindowGone(Text("SID_INFO_TITLE")));
    EXPECT_FALSE(Gui([&] { return Main->Link().Online(); }));
}

// Disconnect by the link button, with one edit in flight to a device held still, and input made before
// the wait shows its box: the wait holds its box back until the program has taken that input, so each
// race is hit every time (or until it has handled a mark the person sent behind the input: a wait that
// leaves the input unread until its box shows fails here by what that does to it: read once the box is
// up, it goes to the window the box blocks, and is lost). The input never acts on the box (no Cancel, no
// message); once the wait is over it goes where it was aimed: a Return to the link button, which has the
// keys after its click, and the second click of a double click on it start a new scan (the device is
// found again); a click on a page button shows its page; the close box asks whether to quit. Last,
// against a device that answers late, Cancel clicked in the box ends the link within a reply time-out.
TEST_F(Disconnecting, InputMadeBeforeTheWaitShowsNeverActsOnItsBox)
{
    StartDevice({"--delay-on-signal", "300"});
    StartEditor();
    ConnectByTyping();
    // Made on the program's thread, where it filters.
    const std::unique_ptr<InputTaken> counter(Gui([] { return new InputTaken; }));
    QWidget* link = Named("rzbMenuLink");
    ASSERT_NE(link, nullptr);
    const InputRowContext c{
        *counter,
        link,
        [&] { return Main->Link().Online() && Main->View().LevelPollOn(); },
        [&] { return TopLevel(Text("SID_SAVE_PRESET")) != nullptr; },
        [&] { return Main->Dialogs()->fmExit->isVisible(); },
    };
    const auto delayPage = [&] {
        QWidget* box = Main->Get<QWidget>(QStringLiteral("cvdDelayInA"));
        return box && box->isVisible();
    };
    const InputRow rows[] = {
        {"Return", [&] { Me->Key("Return"); }, c.storeList},
        {"a page button", [&] { ClickCentre(Named("rzbMenuDelay")); }, delayPage},
        {"the close box", [&] { Me->CloseWindow(Gui([&] { return Main->winId(); })); }, c.asksToQuit},
        {"a double click on the link button",
         [&] {
             QThread::msleep(50);
             ClickCentre(link);
         },
         c.online},
    };
    const char* const faders[] = {"isGainBackupInB", "isGainBackupInC", "isGainBackupOut1",
                                  "isGainBackupOut2"};
    static_assert(std::size(faders) == std::size(rows));
    for (size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].name);
        ASSERT_NO_FATAL_FAILURE(InputBeforeTheBox(rows[r], int(r) + 1, faders[r], c));
    }
    CancelOnALateDevice(link, c.online);
}

void Disconnecting::InputBeforeTheBox(const InputRow& row, int channel, const char* fader,
                                      const InputRowContext& c)
{
    InputTaken& taken = c.taken;
    if (!Gui(c.online)) {
        Click(c.link);
        ASSERT_TRUE(Until(c.online)) << "the link button did not connect again";
    }
    ASSERT_TRUE(WaitWindowsSettled());
    ASSERT_TRUE(WaitMainActive());
    HoldDevice();
    ASSERT_NO_FATAL_FAILURE(LowerGain(channel, fader));
    const size_t before = DeviceFrames().size();
    // The box waits for the row's input, made once the wait runs, to be taken, or for a mark sent
    // behind it to be handled: a wait that left the input unread shows its box then.
    bool waiting = false, armed = false;
    std::atomic<int> mark{0};
    Gui([&] {
        Main->Link().WaitBoxHeld = [&] {
            waiting = true;
            return !armed || (taken.Count < 1 && !(mark > 0 && MarksHandled() >= mark));
        };
    });
    {
        const Unhook unhook([&] {
            qApp->removeEventFilter(&taken);
            Main->Link().WaitBoxHeld = nullptr;
        });
        ClickCentre(c.link);
        ASSERT_TRUE(Until([&] { return waiting; })) << "the link button started no wait";
        // From within the wait: the counter sees the input before the wait's own filter.
        Gui([&] {
            taken.Count = 0;
            qApp->installEventFilter(&taken);
            armed = true;
        });
        row.input();
        mark = SendMark();
        const XClient box = WaitWindow(Text("SID_INFO_TITLE"));
        ASSERT_TRUE(box.id) << "the wait shows no box";
        EXPECT_GE(Gui([&] { return taken.Count; }), 1)
            << "the box showed before the program had read the input made before it";
        EXPECT_TRUE(WaitActive(box.id)) << "the box does not take the keys";
        EXPECT_TRUE(WaitPainted());
        EXPECT_TRUE(Gui([&] {
            app::TfmSending* sending = Main->Dialogs()->fmSending.get();
            return sending->isVisible() && !sending->Cancelled() && Main->Session().LinkOpen() &&
                   !(row.acted && row.acted());
        })) << "the input acted during the wait: shown "
            << Gui([&] { return Main->Dialogs()->fmSending->isVisible(); }) << " cancelled "
            << Gui([&] { return Main->Dialogs()->fmSending->Cancelled(); }) << " open "
            << Gui([&] { return Main->Session().LinkOpen(); }) << " acted "
            << Gui([&] { return row.acted && row.acted(); });
        ResumeDevice();
        ASSERT_TRUE(Until([&] { return !Main->Session().LinkOpen(); }));
        // Input lost waits out the bound: the rows after it would each wait as long, past ctest's.
        ASSERT_TRUE(!row.acted || Until(row.acted))
            << "the input did not act once the wait was over; the program took "
            << Gui([&] { return taken.Count; }) << " of it (key and button releases, close requests); "
            << KeysAndWindows();
        EXPECT_FALSE(Gui([&] { return Main->Dialogs()->fmInformation->isVisible(); }))
            << Gui([&] { return Main->Dialogs()->fmInformation->lbMessage->Caption().toStdString(); });
        EXPECT_EQ(FramesWithCode(proto::kDisconnect, before).size(), 1u);
    }
    if (Gui(c.storeList)) {
        Me->CloseWindow(WaitWindow(Text("SID_SAVE_PRESET")).id);
        ASSERT_TRUE(WaitWindowGone(Text("SID_SAVE_PRESET"))) << "the Store list stays";
    }
    if (Gui(c.asksToQuit)) {
        Click(ControlCaptioned(Text("SID_EXIT_CANCEL"), Main->Dialogs()->fmExit.get()));
        ASSERT_TRUE(Until([&] { return !c.asksToQuit() && Main->isVisible(); }));
    }
}

void Disconnecting::CancelOnALateDevice(QWidget* link, const std::function<bool()>& online)
{
    // A device that answers each frame 300 ms late; the edits queue up and the box shows at once.
    ASSERT_TRUE(Until(online));
    ASSERT_TRUE(WaitWindowsSettled());
    ASSERT_TRUE(WaitMainActive());
    Gui([&] { Main->Session().LinkTimeoutFloorMs = 0; });
    SignalDevice(SIGUSR1);
    QueueGainClicks();
    ASSERT_GT(Queued(), 3u) << "the clicks did not queue up";
    Click(link);
    ASSERT_TRUE(WaitWindow(Text("SID_INFO_TITLE")).id) << "the wait shows no box";
    QWidget* cancel = nullptr;
    ASSERT_TRUE(Until([&] { return (cancel = ControlCaptioned(Text("SID_EXIT_CANCEL"))) != nullptr; }));
    const QPoint at = Centre(cancel);
    const auto pressed = std::chrono::steady_clock::now();
    Me->Click(at.x(), at.y());
    ASSERT_TRUE(Until([&] { return !Main->Session().LinkOpen(); }));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    EXPECT_LT(took.count(), LLinkSession::kSendWaitTimeoutMs)
        << "the link ended " << took.count() << " ms after Cancel";
}

// File > Exit > OK with an edit written to a device that has stopped: once the wait gives the link up, the
// message says what the device did not take, and a click on its OK closes it like any window's; the
// program's window then goes.
TEST_F(Disconnecting, TheExitsMessageTakesAClick)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ASSERT_TRUE(WaitWindowsSettled());
    SignalDevice(SIGSTOP); // it answers nothing from here on; the editor keeps its own time-outs
    ASSERT_NO_FATAL_FAILURE(LowerGain(1, "isGainBackupInB"));
    QMenu* file = OpenMenu(Text("SID_FILE").remove(u'&'));
    ASSERT_NE(file, nullptr);
    ClickMenuItem(file, Text("SID_EXIT").remove(u'&'));
    QWidget* exit = Main->Dialogs()->fmExit.get();
    ASSERT_TRUE(Until([&] { return QApplication::activeModalWidget() == exit; })) << "no exit dialog";
    Click(ControlCaptioned(Text("SID_EXIT_OK"), exit));
    QWidget* box = Main->Dialogs()->fmInformation.get();
    ASSERT_TRUE(Until([&] { return box->isVisible(); })) << "no message after the wait";
    // What it counts depends on what was in flight when the device stopped (an edit, a level request).
    const QString message = Gui([&] { return Main->Dialogs()->fmInformation->lbMessage->Caption(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("The link was lost"))) << message.toStdString();
    ASSERT_TRUE(WaitActive(WaitWindow(Text("SID_INFO_TITLE")).id));
    ASSERT_TRUE(WaitPainted());
    Click(ControlCaptioned(Text("SID_EXIT_OK"), box));
    const unsigned long mainWindow = Gui([&] { return Main->winId(); });
    EXPECT_TRUE(Until([&] {
        for (const XClient& c : Me->Stacking())
            if (c.id == mainWindow)
                return false;
        return true;
    })) << "the message or the window stays: message shown "
        << Gui([&] { return box->isVisible(); });
    ResumeDevice();
}

// Out2 joins Out1's group in the link grid: the button "Out1" on the row "Out2", Set. The device gets
// the copy of Out1 onto Out2 and both link words, the page button reads "2=1", and the grid shows the
// link when it opens again.
TEST_F(Linking, GridButtonsLinkTwoOutputs)
{
    QWidget* dialog = nullptr;
    QWidget* cell = OnlineAtTheJoiningCell(dialog);
    ASSERT_NE(cell, nullptr) << "no link dialog, or no Out1 button on its Out2 row";
    const size_t before = DeviceFrames().size();
    Click(cell);
    Click(ControlCaptioned(Text("SID_SET"), dialog));
    ASSERT_TRUE(WaitWindowGone(Text("SID_LINK_TITLE"))) << "Set left the dialog open";

    EXPECT_TRUE(WaitForFrame(proto::kCopy, {3, 4}, before))
        << "no copy of Out1 onto Out2:" << Hex(Payloads(proto::kCopy, before));
    EXPECT_TRUE(WaitForFrame(proto::kLink, {3, 0b11}, before)) << Hex(Payloads(proto::kLink, before));
    EXPECT_TRUE(WaitForFrame(proto::kLink, {4, 0}, before)) << Hex(Payloads(proto::kLink, before));
    ASSERT_TRUE(Until([&] { return Main->View().LevelPollOn(); })) << "the read after the link did not end";
    EXPECT_EQ(Gui([&] { return Main->Unit()->GetLink(3); }), 0b11);
    EXPECT_EQ(Payloads(proto::kCopy, before).size(), 1u) << "a copy onto more than the joining channel";
    EXPECT_EQ(CaptionOf(Named("rzbMenuOut2")), QStringLiteral("2=1"));

    // Opened again, the grid shows Out2 in Out1's group; Exit changes nothing.
    cell = OpenAtTheJoiningCell(dialog);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(Down(cell)) << "the grid does not show the link";
    const size_t beforeExit = DeviceFrames().size();
    Click(ControlCaptioned(Text("SID_EXIT"), dialog));
    EXPECT_TRUE(WaitWindowGone(Text("SID_LINK_TITLE")));
    Pump(300);
    EXPECT_TRUE(FramesWithCode(proto::kLink, beforeExit).empty()) << "Exit sent link words";
}

// Offline: InB's gain lowered on its fader; InC joins InB, Set; InC joins InA, Set. InC then holds
// InA's gain, and InB, which it left, keeps its own.
TEST_F(Linking, AChannelMovedToAnotherGroupLeavesTheGroupItLeftAlone)
{
    StartEditor();
    GoOffline();
    const int a = Gain(0);
    LowerGain(1, "isGainBackupInB");
    if (HasFatalFailure())
        return;
    const int b = Gain(1);
    ASSERT_NE(a, b);
    LinkUnder(QStringLiteral("InC"), QStringLiteral("InB"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Gain(2), b) << "InC did not take InB's gain";
    LinkUnder(QStringLiteral("InC"), QStringLiteral("InA"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Gain(2), a) << "InC did not take InA's gain";
    EXPECT_EQ(Gain(1), b) << "InB, which InC left, took another channel's gain";
    EXPECT_EQ(Gui([&] { return int(Main->Unit()->GetLink(0)); }), 0b101);
    EXPECT_EQ(Gui([&] { return int(Main->Unit()->GetLink(1)); }), 0b010);
    EXPECT_EQ(CaptionOf(Named("rzbMenuInC")), QStringLiteral("C=A"));
}

// A click in the grid, then the dialog's close box as the window manager sends it: nothing is sent, and
// the grid opens again as the device has it, so Set with no click changes nothing either.
TEST_F(Linking, TheCloseBoxDropsTheUnappliedChoice)
{
    QWidget* dialog = nullptr;
    QWidget* cell = OnlineAtTheJoiningCell(dialog);
    ASSERT_NE(cell, nullptr) << "no link dialog, or no Out1 button on its Out2 row";
    const size_t before = DeviceFrames().size();
    const int word = Gui([&] { return int(Main->Unit()->GetLink(4)); });
    Click(cell);
    ASSERT_TRUE(Until([&] { return static_cast<sk::TSkBmpButton*>(cell)->Down(); }))
        << "the click chose nothing";
    Me->CloseWindow(WaitWindow(Text("SID_LINK_TITLE")).id);
    ASSERT_TRUE(WaitWindowGone(Text("SID_LINK_TITLE"))) << "the close box left the dialog open";

    cell = OpenAtTheJoiningCell(dialog);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(Down(cell)) << "the grid shows the choice the close box dropped";
    Click(ControlCaptioned(Text("SID_SET"), dialog));
    ASSERT_TRUE(WaitWindowGone(Text("SID_LINK_TITLE")));
    Pump(300);
    EXPECT_TRUE(FramesWithCode(proto::kCopy, before).empty()) << Hex(Payloads(proto::kCopy, before));
    EXPECT_TRUE(FramesWithCode(proto::kLink, before).empty()) << Hex(Payloads(proto::kLink, before));
    EXPECT_EQ(Gui([&] { return int(Main->Unit()->GetLink(4)); }), word) << "Out2's link word changed";
}

// Out2 onto Out5, which leads Out6 (linked in the grid): both chosen in the drawn combos of the outputs'
// row, then that row's Copy. The device gets one copy for each channel of Out5's group, and after the
// read both hold Out2's gain (lowered on its fader).
TEST_F(Copying, CombosChooseSourceAndTarget)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    size_t before = DeviceFrames().size();
    LinkUnder(QStringLiteral("Out6"), QStringLiteral("Out5"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitForFrame(proto::kLink, {7, 0b110000}, before)) << Hex(Payloads(proto::kLink, before));
    ASSERT_TRUE(Until([&] { return Main->View().LevelPollOn(); }, 10000))
        << "the read after the link did not end";
    LowerGain(4, "isGainBackupOut2");
    if (HasFatalFailure())
        return;
    const int gain = Gain(4);
    ASSERT_NE(Gain(7), gain);

    QWidget* dialog = OpenFromMenuBar("SID_COPY", "SID_COPY_TITLE");
    ASSERT_NE(dialog, nullptr);
    QWidget* source = Named("cbOutSource", dialog);
    QWidget* target = Named("cbOutDestination", dialog);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    ChooseInCombo(source, QStringLiteral("Out2"));
    ChooseInCombo(target, QStringLiteral("Out5"));
    EXPECT_TRUE(Until([&] { return QApplication::activePopupWidget() == nullptr; }))
        << "the list stayed open after a choice";
    EXPECT_EQ(ComboText(source), QStringLiteral("Out2"));
    EXPECT_EQ(ComboText(target), QStringLiteral("Out5"));
    QWidget* copy = CaptionedInRow(Text("SID_COPY"), dialog, target);
    ASSERT_NE(copy, nullptr) << "no Copy button on the outputs' row";
    before = DeviceFrames().size();
    Click(copy);
    EXPECT_TRUE(WaitForFrame(proto::kCopy, {4, 7}, before)) << Hex(Payloads(proto::kCopy, before));
    EXPECT_TRUE(WaitForFrame(proto::kCopy, {4, 8}, before)) << Hex(Payloads(proto::kCopy, before));
    EXPECT_TRUE(WaitForCode(proto::kParamDump, before)) << "no read after the copy";
    EXPECT_TRUE(
        Until([&] { return Main->View().LevelPollOn() && Gain(7) == gain && Gain(8) == gain; }, 10000))
        << "after the read Out5 holds " << Gain(7) << " and Out6 " << Gain(8) << ", not Out2's " << gain;
    Click(ControlCaptioned(Text("SID_EXIT"), dialog));
    EXPECT_TRUE(WaitWindowGone(Text("SID_COPY_TITLE")));
}

// Lock with a typed password: the device gets it and the link closes. Connecting again, the program
// asks for the password; a wrong one gets its notice, the right one unlocks and the read goes on.
TEST_F(Locking, LockThenUnlockWithTheTypedPassword)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    QWidget* dialog = OpenFromMenuBar("SID_LOCK", "SID_LOCK_TITLE");
    ASSERT_NE(dialog, nullptr);
    size_t before = DeviceFrames().size();
    TypeInto(Named("edName", dialog), "k7q2");
    Click(ControlCaptioned(Text("SID_EXIT_OK"), dialog));
    EXPECT_TRUE(WaitForFrame(proto::kSetLock, {'K', '7', 'Q', '2'}, before))
        << Hex(Payloads(proto::kSetLock, before));
    EXPECT_TRUE(WaitForCode(proto::kDisconnect, before));
    ASSERT_TRUE(WaitWindowGone(Text("SID_LOCK_TITLE")));
    ASSERT_TRUE(Until([&] { return !Main->Link().Online(); })) << "the link stayed open after the lock";

    // Connect again from the window's link button: the scan finds the device, which says it is locked.
    before = DeviceFrames().size();
    Click(Named("rzbMenuLink"));
    const XClient prompt = WaitWindow(Text("SID_UNLOCK_TITLE"));
    ASSERT_TRUE(prompt.id) << "no unlock prompt";
    EXPECT_EQ(TopWindow().id, prompt.id);
    QWidget* unlock = TopLevel(Text("SID_UNLOCK_TITLE"));
    ASSERT_NE(unlock, nullptr);

    TypeInto(Named("edName", unlock), "abcd");
    Click(ControlCaptioned(Text("SID_EXIT_OK"), unlock));
    EXPECT_TRUE(WaitForFrame(proto::kPassSubmit, {0, 'A', 'B', 'C', 'D'}, before));
    const XClient notice = WaitWindow(Text("SID_INFO_TITLE"));
    ASSERT_TRUE(notice.id) << "a wrong password gave no notice";
    EXPECT_EQ(TopWindow().id, notice.id) << "the notice opened behind the prompt";
    QWidget* info = TopLevel(Text("SID_INFO_TITLE"));
    EXPECT_NE(ControlCaptioned(QStringLiteral("Password Error!!"), info), nullptr);
    Click(ControlCaptioned(Text("SID_EXIT_OK"), info));
    ASSERT_TRUE(WaitWindowGone(Text("SID_INFO_TITLE")));
    EXPECT_FALSE(Gui([&] { return Main->View().LevelPollOn(); }));

    // The prompt is still there for the right password.
    unlock = TopLevel(Text("SID_UNLOCK_TITLE"));
    ASSERT_NE(unlock, nullptr) << "the prompt closed after a wrong password";
    const size_t retry = DeviceFrames().size();
    TypeInto(Named("edName", unlock), "k7q2");
    Me->Key("Return");
    EXPECT_TRUE(WaitForFrame(proto::kPassSubmit, {0, 'K', '7', 'Q', '2'}, retry));
    EXPECT_TRUE(WaitWindowGone(Text("SID_UNLOCK_TITLE"))) << "the prompt stayed after the password";
    EXPECT_TRUE(WaitForCode(proto::kParamDump, retry)) << "no read after the unlock";
    EXPECT_TRUE(Until([&] { return Main->View().LevelPollOn(); })) << "the read after the unlock did not end";
    EXPECT_TRUE(Gui([&] { return Main->Link().Online(); }));
}

// A locked device asks for its password at connect; the prompt's close box, as the window manager sends
// it, ends the link as Cancel does: the disconnect goes out, the link closes, and the link button works
// again (it finds the device, which asks again).
TEST_F(Locking, ThePromptsCloseBoxAtConnectEndsTheLinkAsCancelDoes)
{
    StartDevice({"--lock", "K7Q2"});
    StartEditor();
    SetDeviceAddress();
    const XClient prompt = WaitWindow(Text("SID_UNLOCK_TITLE"));
    ASSERT_TRUE(prompt.id) << "no unlock prompt";
    QWidget* unlock = TopLevel(Text("SID_UNLOCK_TITLE"));
    ASSERT_NE(unlock, nullptr);
    TypeInto(Named("edName", unlock), "ab");
    const size_t before = DeviceFrames().size();
    Me->CloseWindow(prompt.id);
    EXPECT_TRUE(WaitWindowGone(Text("SID_UNLOCK_TITLE"))) << "the close box left the prompt open";
    EXPECT_TRUE(WaitForCode(proto::kDisconnect, before)) << "no disconnect";
    ASSERT_TRUE(Until([&] { return !Main->Session().LinkOpen() && !Main->Link().Online(); }))
        << "the link stayed half open";
    QWidget* link = Named("rzbMenuLink");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(Gui([&] { return link->isEnabled(); })) << "the link button stayed grey";
    EXPECT_EQ(CaptionOf(link), Text("SID_OFFLINE"));
    EXPECT_TRUE(FramesWithCode(proto::kPassSubmit, before).empty()) << "the typed password went out";

    Click(link);
    EXPECT_TRUE(WaitWindow(Text("SID_UNLOCK_TITLE")).id) << "the link button did not connect again";
}

// A refused device (its dump cut short) is killed while its message is up, and a sound one is started at
// its address: no other window opens over the message; its OK, clicked, leaves the link button live and
// offline with no Connect dialog, and the button, clicked, reads the device.
TEST_F(Refusing, DeviceKilledUnderItsMessageThenTheLinkButtonReconnects)
{
    StartDevice({"--short-reply", "34", "5", "1"});
    StartEditor();
    SetDeviceAddress();
    const XClient notice = WaitWindow(Text("SID_INFO_TITLE"), 10000);
    ASSERT_TRUE(notice.id) << "no message after the short reply";
    QWidget* info = TopLevel(Text("SID_INFO_TITLE"));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(ControlCaptioned(Text("SID_INFO_ERROR_READ"), info), nullptr);
    KillDevice();
    ASSERT_TRUE(Until([&] { return !Main->Session().LinkOpen(); }, 10000)) << "the link outlived the device";
    RestartDevice({});
    ASSERT_TRUE(WaitWindowsSettled());
    EXPECT_EQ(TopWindow().id, notice.id) << "a window opened over the message";
    Click(ControlCaptioned(Text("SID_EXIT_OK"), info));
    ASSERT_TRUE(WaitWindowGone(Text("SID_INFO_TITLE")));
    QWidget* link = Named("rzbMenuLink");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(Until([&] { return link->isEnabled(); })) << "the link button stayed grey";
    EXPECT_EQ(CaptionOf(link), Text("SID_OFFLINE"));
    ASSERT_TRUE(WaitWindowsSettled());
    EXPECT_EQ(TopLevel(Text("SID_CONNECT")), nullptr) << "the end of a refused device showed a broken link";

    const size_t before = DeviceFrames().size();
    Click(link);
    EXPECT_TRUE(Until([&] { return Main->Link().Online() && Main->View().LevelPollOn(); }, 10000))
        << "the link button did not reach the device";
    EXPECT_TRUE(WaitForCode(proto::kReadBlock, before)) << "no read on the new link";
}

// A locked device, a wrong password typed: its message is up when the device dies. The message stays alone
// until its OK, clicked; then the Connect dialog says the link broke, and its Demo leaves the link button
// live.
TEST_F(Locking, DeviceKilledUnderThePasswordMessageShowsTheBrokenLinkAfterItsOk)
{
    StartDevice({"--lock", "K7Q2"});
    StartEditor();
    SetDeviceAddress();
    ASSERT_TRUE(WaitWindow(Text("SID_UNLOCK_TITLE"), 10000).id) << "no unlock prompt";
    QWidget* unlock = TopLevel(Text("SID_UNLOCK_TITLE"));
    ASSERT_NE(unlock, nullptr);
    TypeInto(Named("edName", unlock), "abcd");
    Click(ControlCaptioned(Text("SID_EXIT_OK"), unlock));
    const XClient notice = WaitWindow(Text("SID_INFO_TITLE"));
    ASSERT_TRUE(notice.id) << "a wrong password gave no notice";
    QWidget* info = TopLevel(Text("SID_INFO_TITLE"));
    ASSERT_NE(ControlCaptioned(QStringLiteral("Password Error!!"), info), nullptr);
    KillDevice();
    ASSERT_TRUE(Until([&] { return !Main->Session().LinkOpen(); }, 10000)) << "the link outlived the device";
    ASSERT_TRUE(WaitWindowsSettled());
    EXPECT_EQ(TopWindow().id, notice.id) << "a window opened over the message";
    EXPECT_EQ(TopLevel(Text("SID_CONNECT")), nullptr) << "the Connect dialog opened beside the message";
    Click(ControlCaptioned(Text("SID_EXIT_OK"), info));
    ASSERT_TRUE(WaitWindowGone(Text("SID_INFO_TITLE")));
    const XClient scan = WaitWindow(Text("SID_CONNECT"));
    ASSERT_TRUE(scan.id) << "no Connect dialog after the OK";
    EXPECT_EQ(TopWindow().id, scan.id);
    QWidget* dialog = TopLevel(Text("SID_CONNECT"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Until([&] { return ControlCaptioned(Text("SID_LINK_BROKEN"), dialog) != nullptr; }));
    EXPECT_EQ(TopLevel(Text("SID_UNLOCK_TITLE")), nullptr) << "the prompt of the lost link stayed";
    Click(ControlCaptioned(Text("SID_DEMO"), dialog));
    ASSERT_TRUE(WaitWindowGone(Text("SID_CONNECT")));
    QWidget* link = Named("rzbMenuLink");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(Gui([&] { return link->isEnabled(); })) << "the link button stayed grey";
    EXPECT_EQ(CaptionOf(link), Text("SID_OFFLINE"));
}

// Out2 renamed in the channel-name list (its edit, typed, Set), then again through the name dialog that
// its label on the Matrix page opens: the page shows each name, the device gets each.
TEST_F(Naming, RenameInTheListAndOnTheMatrixPage)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    QWidget* dialog = OpenFromMenuBar("SID_CH_NAME_LIST", "SID_CH_NAME_LIST");
    ASSERT_NE(dialog, nullptr);
    QWidget* row = ControlCaptioned(QStringLiteral("Out2"), dialog);
    ASSERT_NE(row, nullptr);
    QWidget* edit = Named("edMatrixChNameOut2", dialog);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(std::abs(Centre(edit).y() - Centre(row).y()) < 6) << "the Out2 edit is not on the Out2 row";
    size_t before = DeviceFrames().size();
    TypeInto(edit, "Horns");
    Click(ControlCaptioned(Text("SID_SET"), dialog));
    ASSERT_TRUE(WaitWindowGone(Text("SID_CH_NAME_LIST")));
    EXPECT_TRUE(WaitForFrame(proto::kChannelName, {4, 'H', 'o', 'r', 'n', 's', 0, 0, 0}, before))
        << Hex(Payloads(proto::kChannelName, before));

    Click(Named("rzbMenuMatrix"));
    QWidget* label = nullptr;
    ASSERT_TRUE(Until([&] {
        label = Main->Get<QWidget>(QStringLiteral("lbMatrixChNameOut2"));
        return label && label->isVisible();
    }));
    EXPECT_EQ(CaptionOf(label), QStringLiteral("Horns"));
    EXPECT_EQ(Gui([&] { return Main->Get<QWidget>(QStringLiteral("rzbMenuOut2"))->toolTip(); }),
              QStringLiteral("Horns"));

    // The label opens the one-name dialog with the name; Return is its OK.
    Click(label);
    const XClient shown = WaitWindow(Text("SID_CH_NAME"));
    ASSERT_TRUE(shown.id) << "the label opened no name dialog";
    EXPECT_EQ(TopWindow().id, shown.id);
    QWidget* single = TopLevel(Text("SID_CH_NAME"));
    ASSERT_NE(single, nullptr);
    QWidget* name = Named("edName", single);
    EXPECT_EQ(Gui([&] { return name->findChild<QLineEdit*>()->text(); }), QStringLiteral("Horns"));
    before = DeviceFrames().size();
    TypeInto(name, "Subs");
    Me->Key("Return");
    ASSERT_TRUE(WaitWindowGone(Text("SID_CH_NAME")));
    EXPECT_TRUE(WaitForFrame(proto::kChannelName, {4, 'S', 'u', 'b', 's', 0, 0, 0, 0}, before))
        << Hex(Payloads(proto::kChannelName, before));
    EXPECT_EQ(CaptionOf(label), QStringLiteral("Subs"));
}

// Pink noise from its radio, then a sine of 1 kHz from the drawn frequency list: each reaches the device.
TEST_F(TestTone, RadioAndSineFrequencyReachTheDevice)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    QWidget* dialog = OpenFromMenuBar("SID_TEST_TONE", "SID_TEST_TITLE");
    ASSERT_NE(dialog, nullptr);
    size_t before = DeviceFrames().size();
    Click(ControlCaptioned(Text("SID_PINK_IN"), dialog));
    EXPECT_TRUE(WaitForFrame(proto::kWorkMode, {1, 0}, before)) << Hex(Payloads(proto::kWorkMode, before));

    before = DeviceFrames().size();
    ChooseInCombo(Named("cbSineFreq", dialog), QStringLiteral("1KHz"));
    EXPECT_TRUE(WaitForFrame(proto::kWorkMode, {3, 17}, before)) << Hex(Payloads(proto::kWorkMode, before));
    EXPECT_TRUE(Gui([&] {
        auto* sine = dynamic_cast<app::TRadioButton*>(ControlCaptioned(Text("SID_SINE_IN"), dialog));
        return sine && sine->Checked();
    })) << "the sine radio is not marked";
    EXPECT_EQ(Gui([&] { return int(Main->Unit()->GetWorkMode()); }), 3);

    Click(ControlCaptioned(Text("SID_EXIT"), dialog));
    EXPECT_TRUE(WaitWindowGone(Text("SID_TEST_TITLE")));
}

// File > Save into a folder of the test's own (the path typed into the file dialog, Return): the file is
// a whole preset file. A later gain change is undone by File > Open of that file: the fader's edit, the
// model and the device show the saved gain again.
TEST_F(PresetFiles, SaveThenOpenBringsTheSavedGainBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("journey.prs")).toStdString();
    StartDevice();
    StartEditor();
    ConnectByTyping();
    Click(Named("rzbMenuInA"));
    QWidget* fader = nullptr;
    ASSERT_TRUE(Until([&] { return (fader = Named("isGainInA")) != nullptr; }))
        << "input A's page is not shown";
    auto* shown = dynamic_cast<fx::TRoundEdit*>(Named("cvdGainInA"));
    ASSERT_NE(shown, nullptr);
    auto gainText = [&] { return Gui([&] { return shown->Text(); }); };
    auto gain = [&] { return Gui([&] { return int(Main->Unit()->GetGain(0)); }); };
    const QString startText = gainText();
    const int startGain = gain();
    // A click on the fader's track below its thumb lowers the gain a step.
    const QRect track = OnScreen(fader);
    size_t before = DeviceFrames().size();
    ClickAt(QPoint(track.center().x(), track.bottom() - 6));
    ASSERT_TRUE(Until([&] { return gain() != startGain; })) << "the fader did not move";
    const QString savedText = gainText();
    const int saved = gain();
    EXPECT_NE(savedText, startText);
    const BSTM savedFrame{0, uint8_t(saved & 0xFF), uint8_t(saved >> 8)};
    EXPECT_TRUE(WaitForFrame(proto::kGain, savedFrame, before)) << Hex(Payloads(proto::kGain, before));

    ThroughFileDialog("SID_SAVE", QStringLiteral("Save"), path);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Until([&] { return QFile::exists(QString::fromStdString(path)); })) << "no file";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 1086);
    EXPECT_TRUE(bytes.startsWith("***MORVEXV010***")) << bytes.left(16).toStdString();

    // Lower again, then open the file.
    ClickAt(QPoint(track.center().x(), track.bottom() - 6));
    ASSERT_TRUE(Until([&] { return gain() != saved; })) << "the fader did not move";
    EXPECT_NE(gainText(), savedText);
    before = DeviceFrames().size();
    ThroughFileDialog("SID_OPEN", QStringLiteral("Open"), path);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(Until([&] { return gain() == saved; })) << "the model did not take the file's gain";
    EXPECT_TRUE(Until([&] { return gainText() == savedText; }))
        << "the window shows " << gainText().toStdString() << ", not " << savedText.toStdString();
    EXPECT_EQ(Gui([&] {
                  auto* f = static_cast<fx::TCustomTrackBar*>(fader);
                  return f->Position() - f->Min();
              }),
              saved)
        << "the fader does not stand at the file's gain";
    EXPECT_TRUE(WaitForFrame(proto::kGain, savedFrame, before))
        << "the device did not get the file's gain:" << Hex(Payloads(proto::kGain, before));
}

// A preset file opened online from the File menu through its file dialog: its settings go out behind the
// modal progress window, which closes once the load is over, and the keys come back to the page: a delay
// typed there and Return reach the device. It guards that road: the load ends, its window goes and
// unblocks the main window, and the page takes typing again. It does not guard the keys left with a
// hidden window: the progress window stays up through the file's 292 commands, long enough for the program
// to see it mapped and activated while it shows, so the window manager hands the keys back when it hides.
// A progress window hidden before the program saw it activated, whose activation comes late, is the short
// transfers' case, which Presets.KeysComeBackToThePageAfterAProgressWindowActivatedLate brings about
// every time.
TEST_F(PresetFiles, KeysComeBackToThePageAfterAFileOpenedOnline)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string preset = folder.filePath(QStringLiteral("keys.prs")).toStdString();
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ThroughFileDialog("SID_SAVE", QStringLiteral("Save"), preset);
    ASSERT_TRUE(Until([&] { return QFile::exists(QString::fromStdString(preset)); })) << "no file saved";

    const size_t before = DeviceFrames().size();
    ThroughFileDialog("SID_OPEN", QStringLiteral("Open"), preset);
    ASSERT_TRUE(WaitForCode(proto::kGain, before)) << "the file's settings did not go out";
    ASSERT_TRUE(Until([&] { return Settled(); }));
    ASSERT_TRUE(WaitMainActive()) << "after the file";
    ASSERT_NO_FATAL_FAILURE(TypeDelay("4"));
}

// Where a fader's thumb is drawn in a grab of the fader: along the fader, the lines that differ from
// the track most lines show (the thumb covers most of the fader's width); the middle of their run.
QPoint DrawnThumb(const QImage& grab, bool vertical)
{
    const QImage img = grab.convertToFormat(QImage::Format_RGB32);
    const int along = vertical ? img.height() : img.width(), across = vertical ? img.width() : img.height();
    auto at = [&](int a, int c) { return vertical ? img.pixel(c, a) : img.pixel(a, c); };
    auto far = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) >
               90;
    };
    // The track: each point across, as most lines along draw it.
    std::vector<QRgb> track(static_cast<std::size_t>(across), 0);
    for (int c = 0; c < across; ++c) {
        std::map<QRgb, int> seen;
        for (int a = 0; a < along; ++a)
            ++seen[at(a, c)];
        track[std::size_t(c)] = std::max_element(seen.begin(), seen.end(), [](auto& x, auto& y) {
                                    return x.second < y.second;
                                })->first;
    }
    int first = -1, last = -1;
    for (int a = 0; a < along; ++a) {
        int differing = 0;
        for (int c = 0; c < across; ++c)
            differing += far(at(a, c), track[std::size_t(c)]) ? 1 : 0;
        if (differing * 3 >= across) {
            if (first < 0)
                first = a;
            last = a;
        }
    }
    if (first < 0)
        return {-1, -1};
    return vertical ? QPoint(across / 2, (first + last) / 2) : QPoint((first + last) / 2, across / 2);
}

// File > Open of a preset file (the path typed into the file dialog) while online: band 1 of input A
// is selected with its own values on the band panel, and its frequency fader, dragged where its thumb
// is drawn, sends the band to the device.
TEST_F(PresetFiles, OpenedFileLeavesBandOneLiveOnThePanel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("band.prs")).toStdString();
    {
        LUnitControl set;
        set.SetPeq(0, 0, PeqBand{150, 90, 30, 0}, 0);
        ASSERT_TRUE(SavePresetFile(set, path));
    }
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ThroughFileDialog("SID_OPEN", QStringLiteral("Open"), path);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Until([&] { return Main->Unit()->GetPeq(0, 0).freq == 90; })) << "the file was not opened";
    ASSERT_TRUE(Until([&] { return !Main->Session().Machine.Busy(); })) << "the file's load did not end";
    Click(Named("rzbMenuInA"));
    QWidget* fader = nullptr;
    ASSERT_TRUE(Until([&] { return (fader = Named("isEqFreqInA")) != nullptr; }))
        << "input A's page does not show its band panel";
    auto* freq = static_cast<fx::TCustomTrackBar*>(fader);
    EXPECT_TRUE(Gui([&] { return freq->Enabled(); })) << "the frequency fader is dead";
    EXPECT_EQ(Gui([&] { return freq->Position(); }), 90) << "the panel does not show band 1's frequency";
    ASSERT_TRUE(WaitPainted());

    const QRect area = OnScreen(fader);
    const bool vertical = area.height() > area.width();
    const QPoint thumb = DrawnThumb(Grab(area), vertical);
    ASSERT_GE(thumb.x(), 0) << "no thumb drawn on the fader";
    const QPoint from = area.topLeft() + thumb;
    const QPoint to = from + (vertical ? QPoint(0, -30) : QPoint(30, 0));
    const size_t before = DeviceFrames().size();
    Me->Drag(from.x(), from.y(), to.x(), to.y(), 10, [](int ms) { Pump(ms); });
    EXPECT_TRUE(Until([&] { return Main->Unit()->GetPeq(0, 0).freq > 90; })) << "the drag moved no frequency";
    ASSERT_TRUE(WaitForCode(proto::kPeq, before)) << "the band did not reach the device";
    const LCmd last = FramesWithCode(proto::kPeq, before).back();
    ASSERT_GE(last.GetPayload().size(), 2u);
    EXPECT_EQ(last.GetPayload()[0], 0) << "input A";
    EXPECT_EQ(last.GetPayload()[1], 0) << "band 1";
}

} // namespace
} // namespace journeys
