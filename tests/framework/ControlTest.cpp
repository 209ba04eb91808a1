#include "framework/Control.h"
#include "framework/TypedBox.h"
#include "runtime/Timer.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

using namespace fw;

using testapp::EnsureApp;

namespace
{
TEST(TimerService, FakeClockFiresInOrderAndOneShotStopsItself)
{
    FakeTimerScope scope;
    std::vector<std::string> log;
    TTimer repeat;
    repeat.SetInterval(100);
    repeat.OnTimer = [&](TTimer*) { log.push_back("repeat@" + std::to_string(scope.Fake.Now())); };
    TTimer once;
    once.SetInterval(250);
    once.OnTimer = [&](TTimer* t) {
        t->SetEnabled(false);
        log.push_back("once@" + std::to_string(scope.Fake.Now()));
    };
    repeat.SetEnabled(true);
    once.SetEnabled(true);
    scope.Fake.Advance(300);
    EXPECT_EQ(log, (std::vector<std::string>{"repeat@100", "repeat@200", "once@250", "repeat@300"}));
    EXPECT_FALSE(once.Enabled());
    EXPECT_EQ(scope.Fake.ActiveCount(), 1u);
    repeat.SetEnabled(false);
    EXPECT_EQ(scope.Fake.ActiveCount(), 0u);
}

TEST(TimerService, DestroyedTimerNeverTicks)
{
    FakeTimerScope scope;
    int ticks = 0;
    {
        TTimer t;
        t.SetInterval(10);
        t.OnTimer = [&](TTimer*) { ++ticks; };
        t.SetEnabled(true);
    }
    scope.Fake.Advance(100);
    EXPECT_EQ(ticks, 0);
}

TEST(TimerService, TimerOutlivingAFakeServiceIsSafe)
{
    struct Case {
        const char* name;
        bool stopAfter; // disable after the service is gone, rather than only destroy
    };
    const Case cases[] = {{"destroyed after the fake", false}, {"disabled after the fake", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ticks = 0;
        auto t = std::make_unique<TTimer>();
        {
            FakeTimerScope scope;
            t->SetInterval(10);
            t->OnTimer = [&](TTimer*) { ++ticks; };
            t->SetEnabled(true);
            scope.Fake.Advance(10);
        }
        EXPECT_EQ(ticks, 1);
        if (c.stopAfter) {
            t->SetEnabled(false);
            EXPECT_FALSE(t->Enabled());
        }
        t.reset(); // must not reach into the destroyed fake
        FakeTimerScope next;
        next.Fake.Advance(100);
        EXPECT_EQ(next.Fake.ActiveCount(), 0u);
        EXPECT_EQ(ticks, 1);
    }
}

TEST(Form, FindsComponentsByNameIgnoringCase)
{
    EnsureApp();
    TForm form;
    auto* a = new TControl(&form);
    a->SetName("isGainInA");
    auto* inner = new TControl(a);
    inner->SetName("cvdGainInA");
    EXPECT_EQ(form.FindComponent("ISGAININA"), a);
    EXPECT_EQ(form.FindComponent("cvdgaininA"), inner);
    EXPECT_EQ(form.FindComponent("isGainInB"), nullptr);
    a->SetName("isGainInB");
    EXPECT_EQ(form.FindComponent("isGainInA"), nullptr);
    EXPECT_EQ(form.FindComponent("isgaininb"), a);
    delete inner;
    EXPECT_EQ(form.FindComponent("cvdGainInA"), nullptr);
    // Names beyond ASCII fold their case as well.
    auto* named = new TControl(&form);
    named->SetName(QString::fromUtf8("lblKanal\u00c4"));
    EXPECT_EQ(form.FindComponent(QString::fromUtf8("LBLKANAL\u00e4")), named);
    EXPECT_EQ(form.FindComponent(QStringLiteral("lblKanalA")), nullptr);
}

TEST(Control, VisibleIsTheControlsOwnFlag)
{
    EnsureApp();
    TForm form;
    auto* c = new TControl(&form);
    EXPECT_TRUE(c->Visible());
    c->SetVisible(false);
    EXPECT_FALSE(c->Visible());
    c->SetVisible(true);
    EXPECT_TRUE(c->Visible()); // the form is not shown, the flag still holds
}

class WheelProbe : public TControl
{
  public:
    using TControl::TControl;
    std::vector<int> deltas;

  protected:
    bool DoMouseWheel(TShiftState, int WheelDelta, TPoint) override
    {
        deltas.push_back(WheelDelta);
        return true;
    }
};

TEST(Control, WheelDeltasAddUpToWholeNotches)
{
    EnsureApp();
    WheelProbe probe;
    auto send = [&](int delta) {
        QWheelEvent e(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&probe, &e);
    };
    send(40);
    send(40);
    EXPECT_TRUE(probe.deltas.empty());
    send(40);
    send(240);
    send(-60);
    send(-60);
    EXPECT_EQ(probe.deltas, (std::vector<int>{120, 120, 120, -120}));
}

TEST(Control, HeldKeyRepeatsKeyDownButReleasesOnce)
{
    EnsureApp();
    TControl c;
    std::vector<std::string> log;
    c.OnKeyDown = [&](TControl*, Word& key, TShiftState) { log.push_back("down " + std::to_string(key)); };
    c.OnKeyUp = [&](TControl*, Word& key, TShiftState) { log.push_back("up " + std::to_string(key)); };
    struct Step {
        QEvent::Type type;
        bool autoRepeat;
    };
    // A key held down as X11 reports it: every repeat comes as a release and a press.
    const Step steps[] = {{QEvent::KeyPress, false}, {QEvent::KeyRelease, true},
                          {QEvent::KeyPress, true},  {QEvent::KeyRelease, true},
                          {QEvent::KeyPress, true},  {QEvent::KeyRelease, false}};
    for (const Step& s : steps) {
        QKeyEvent e(s.type, Qt::Key_Up, Qt::NoModifier, QString(), s.autoRepeat);
        QApplication::sendEvent(&c, &e);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"down 38", "down 38", "down 38", "up 38"}));
}

TEST(Control, ExitFiresOnFocusMoveButNotOnDeactivationOrPopup)
{
    EnsureApp();
    TForm form;
    form.resize(200, 100);
    auto* a = new TControl(&form);
    auto* b = new TControl(&form);
    auto* inner = new QLineEdit(b); // a compound control's inner edit counts as b
    a->SetTabStop(true);
    b->SetTabStop(true);
    std::vector<std::string> log;
    a->OnEnter = [&](TControl*) { log.push_back("enter a"); };
    a->OnExit = [&](TControl*) { log.push_back("exit a"); };
    b->OnEnter = [&](TControl*) { log.push_back("enter b"); };
    b->OnExit = [&](TControl*) { log.push_back("exit b"); };
    form.show();
    QApplication::setActiveWindow(&form);
    a->SetFocus();
    QMenu menu;
    menu.addAction("x");
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    menu.hide();
    QApplication::setActiveWindow(&form);
    a->SetFocus();
    inner->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
}

// What a control passes on of the mouse, as text.
struct MouseLog {
    std::vector<std::string> lines;
    void Watch(TControl& c)
    {
        c.OnMouseDown = [this](TControl*, TMouseButton, TShiftState, int x, int y) { Add("down", x, y); };
        c.OnMouseMove = [this](TControl*, TShiftState s, int x, int y) {
            Add((s & ssLeft) ? "drag" : "hover", x, y);
        };
        c.OnMouseUp = [this](TControl*, TMouseButton, TShiftState s, int x, int y) {
            Add((s & ssLeft) ? "up held" : "up", x, y);
        };
        c.OnClick = [this](TControl*) { lines.push_back("click"); };
    }
    void Add(const char* what, int x, int y)
    {
        lines.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// A press ends with its release wherever it comes; where it cannot come here, the first sign of that
// ends it as a release outside the control: no click, and a later release or a move with no button
// held passes on nothing of the press. Each row is checked right after its own step, before any move
// with no button held could end the press instead.
TEST(Control, PressEndsWithItsReleaseOrWhenTheWindowLosesTheMouse)
{
    EnsureApp();
    struct Case {
        const char* name;
        std::function<void(TForm&, TControl&)> step;
        std::vector<std::string> want; // after the step
        bool held;                     // the press goes on after the step
    };
    using V = std::vector<std::string>;
    const Case cases[] = {
        {"released outside", [](TForm&, TControl& c) { testapp::Release(&c, 300, 10); },
         V{"down 5,5", "drag 20,5", "up 300,10"}, false},
        {"a move with no button held", [](TForm&, TControl& c) { testapp::Hover(&c, 30, 5); },
         V{"down 5,5", "drag 20,5", "up -1,-1", "hover 30,5"}, false},
        {"a release of a button never pressed here",
         [](TForm&, TControl& c) {
             testapp::Mouse(&c, QEvent::MouseButtonRelease, 25, 5, Qt::RightButton, Qt::LeftButton);
         },
         V{"down 5,5", "drag 20,5"}, true},
        {"a release of another button, its own found up",
         [](TForm&, TControl& c) {
             testapp::Mouse(&c, QEvent::MouseButtonRelease, 25, 5, Qt::RightButton, Qt::NoButton);
         },
         V{"down 5,5", "drag 20,5", "up -1,-1"}, false},
        {"a modal window over the form", [](TForm&, TControl& c) { testapp::ModalWindowComesAndGoes(&c); },
         V{"down 5,5", "drag 20,5", "up -1,-1"}, false},
        {"another window activated",
         [](TForm& form, TControl&) {
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             QApplication::processEvents();
             QApplication::setActiveWindow(&form);
         },
         V{"down 5,5", "drag 20,5", "up -1,-1"}, false},
        {"hidden and shown again",
         [](TForm&, TControl& c) {
             c.hide();
             c.show();
         },
         V{"down 5,5", "drag 20,5", "up -1,-1"}, false},
        {"disabled and enabled again",
         [](TForm&, TControl& c) {
             c.setEnabled(false);
             c.setEnabled(true);
         },
         V{"down 5,5", "drag 20,5", "up -1,-1"}, false},
        {"the pointer leaves with no button down",
         [](TForm&, TControl& c) {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(&c, &leave);
         },
         V{"down 5,5", "drag 20,5", "up -1,-1"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TForm form;
        form.resize(200, 100);
        auto* c = new TControl(&form);
        // Away from the pointer: a control hidden under it gets a leave, which would end the press instead.
        c->SetBounds(90, 45, 100, 50);
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        ASSERT_FALSE(c->underMouse());
        MouseLog log;
        log.Watch(*c);
        testapp::Press(c, 5, 5);
        testapp::Move(c, 20, 5);
        k.step(form, *c);
        EXPECT_EQ(log.lines, k.want);
        EXPECT_EQ(c->MouseCaptured(), k.held);
        // Whatever the step left, a move with no button held ends it, and a late release ends nothing.
        V want = k.want;
        if (k.held)
            want.push_back("up -1,-1");
        want.push_back("hover 40,5");
        testapp::Hover(c, 40, 5);
        EXPECT_FALSE(c->MouseCaptured());
        testapp::Release(c, 40, 5);
        EXPECT_EQ(log.lines, want);
    }
}

// A modal loop run by a press handler takes the mouse: the press ends once the handler is over, never
// inside it.
TEST(Control, PressTakenByAModalLoopInItsHandlerEndsAfterIt)
{
    EnsureApp();
    TForm form;
    form.resize(200, 100);
    auto* c = new TControl(&form);
    c->SetBounds(0, 0, 100, 50);
    form.show();
    QApplication::processEvents();
    MouseLog log;
    log.Watch(*c);
    c->OnMouseDown = [&](TControl*, TMouseButton, TShiftState, int, int) {
        log.lines.push_back("down");
        QDialog box(&form);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QApplication::processEvents();
        box.hide();
        log.lines.push_back("down over");
    };
    testapp::Press(c, 5, 5);
    testapp::Release(c, 5, 5);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "down over", "up -1,-1"}));
}

// A box's text is typed only when a person changed it from the text last shown from code: set from
// code (changed, unchanged, with the signals held) it is not; typed back to the shown text it is not.
TEST(TypedBox, TypedIsTheTextAPersonChangedFromTheOneShown)
{
    EnsureApp();
    struct Case {
        const char* name;
        void (*steps)(TTypedBox&);
        bool typed;
    };
    const Case cases[] = {
        {"shown from code", [](TTypedBox& b) { b.setText(QStringLiteral("1.50")); }, false},
        {"shown through the plain edit", [](TTypedBox& b) { static_cast<QLineEdit&>(b).setText("2.00"); },
         false},
        {"typed over", [](TTypedBox& b) { testapp::TypeOver(&b, QStringLiteral("2")); }, true},
        {"typed back to the shown text",
         [](TTypedBox& b) {
             testapp::TypeOver(&b, QStringLiteral("2"));
             testapp::TypeOver(&b, QStringLiteral("1.00"));
         },
         false},
        {"typed, then shown from code",
         [](TTypedBox& b) {
             testapp::TypeOver(&b, QStringLiteral("2"));
             b.setText(QStringLiteral("2.00"));
         },
         false},
        {"the typed text shown from code as it stands, then the old text typed",
         [](TTypedBox& b) {
             testapp::TypeOver(&b, QStringLiteral("2.50"));
             b.setText(QStringLiteral("2.50"));
             testapp::TypeOver(&b, QStringLiteral("1.00"));
         },
         true},
        {"typed, then shown again from code as it stands",
         [](TTypedBox& b) {
             testapp::TypeOver(&b, QStringLiteral("2.50"));
             b.ShowAgain();
         },
         false},
        {"shown again as typed, then the old text typed",
         [](TTypedBox& b) {
             testapp::TypeOver(&b, QStringLiteral("2.50"));
             b.ShowAgain();
             testapp::TypeOver(&b, QStringLiteral("1.00"));
         },
         true},
        {"shown with the signals held, then the old text typed",
         [](TTypedBox& b) {
             {
                 const QSignalBlocker quiet(&b);
                 b.setText(QStringLiteral("3.00"));
             }
             testapp::TypeOver(&b, QStringLiteral("1.00"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTypedBox box;
        box.setText(QStringLiteral("1.00"));
        EXPECT_FALSE(box.Typed());
        c.steps(box);
        EXPECT_EQ(box.Typed(), c.typed);
    }
    // A focus loss leaves the box, and the box keeps what its last loss was, unless the window lost
    // the activation or a popup opened.
    TTypedBox box;
    for (Qt::FocusReason r : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason, Qt::BacktabFocusReason,
                              Qt::PopupFocusReason, Qt::MouseFocusReason, Qt::OtherFocusReason}) {
        const bool leaves = r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
        EXPECT_EQ(TTypedBox::LeavesOrEnters(QFocusEvent(QEvent::FocusIn, r)), leaves) << r;
        QFocusEvent out(QEvent::FocusOut, r);
        QApplication::sendEvent(&box, &out);
        EXPECT_EQ(box.LeftBox(), leaves) << r;
    }
}

} // namespace
