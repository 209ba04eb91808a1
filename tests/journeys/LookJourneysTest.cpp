// Journeys of what a person sees: the window's client area to its last row, the serial command
// reference under the wheel, About in Chinese, the read's progress against a slow device.
#include "Journey.h"

#include "app/dialogs/SmallDialogs.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "controls/smooth/ProgressBar.h"
#include "proto/Commands.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QScrollBar>

namespace journeys
{
namespace
{

using Look = Journey;

// The main window's client area as the window manager shows it: its bottom rows carry the window's
// dark look to the last pixel row (no light strip of the bare window under the layout).
TEST_F(Look, ClientAreaIsDrawnToItsLastRow)
{
    StartEditor();
    GoOffline();
    const QRect client = OnScreen(Main.get());
    const QImage bottom = Grab(QRect(client.left(), client.bottom() - 7, client.width(), 8));
    int light = 0, lightRow = -1;
    for (int y = 0; y < bottom.height(); ++y)
        for (int x = 0; x < bottom.width(); ++x)
            if (QColor(bottom.pixel(x, y)).lightness() > 200) {
                ++light;
                lightRow = y;
            }
    EXPECT_LT(light, bottom.width() / 4)
        << "light pixels in the last 8 rows of the client area, last in row " << lightRow << " of 8 (window "
        << client.width() << "x" << client.height() << ")";
}

// Help > RS232 Code Table: the wheel over the text scrolls it, and the page fits across (no
// horizontal scroll bar).
TEST_F(Look, SerialReferenceTakesTheWheelAndFitsAcross)
{
    StartEditor();
    GoOffline();
    const size_t windows = Me->Stacking().size();
    ClickMenuItem(OpenMenu(Text("SID_HELP").remove(u'&')), Text("SID_RS232_CODE").remove(u'&'));
    ASSERT_TRUE(Until([&] { return Me->Stacking().size() > windows; })) << "the reference did not open";
    QAbstractScrollArea* area = Gui([&]() -> QAbstractScrollArea* {
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal->findChild<QAbstractScrollArea*>() : nullptr;
    });
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(WaitPlaced(area));
    EXPECT_FALSE(Gui([&] { return area->horizontalScrollBar()->isVisible(); })) << "a horizontal scroll bar";
    const int before = Gui([&] { return area->verticalScrollBar()->value(); });
    const QPoint middle = Centre(Gui([&] { return area->viewport(); }));
    Me->MoveTo(middle.x(), middle.y());
    Pump(50);
    for (int notch = 0; notch < 3; ++notch) {
        Me->Click(middle.x(), middle.y(), 5); // the wheel, down
        Pump(40);
    }
    EXPECT_TRUE(Until([&] { return area->verticalScrollBar()->value() > before; }))
        << "the wheel did not scroll the text";
    ASSERT_TRUE(WaitActive(TopWindow().id)) << "the reference does not take the keys";
    Me->Key("Escape");
    EXPECT_TRUE(Until([&] { return Me->Stacking().size() == windows; }));
}

// In Chinese, About's button speaks Chinese too.
TEST_F(Look, AboutSpeaksChinese)
{
    StartEditor();
    GoOffline();
    ClickMenuItem(OpenMenu(Text("SID_LANGUAGE").remove(u'&')), Text("SID_CHINESE_SIMPLIFIED").remove(u'&'));
    ASSERT_TRUE(Until([&] { return Main->Language() != u"English"; }));
    ClickMenuTitle(Text("SID_ABOUT").remove(u'&'));
    const XClient shown = WaitWindow(Text("SID_ABOUT"));
    ASSERT_TRUE(shown.id) << "About did not open";
    QWidget* about = TopLevel(Text("SID_ABOUT"));
    ASSERT_NE(about, nullptr);
    EXPECT_NE(Text("SID_EXIT_OK"), QStringLiteral("OK"));
    EXPECT_NE(ControlCaptioned(Text("SID_EXIT_OK"), about), nullptr) << "About's button is not in Chinese";
    EXPECT_EQ(ControlCaptioned(QStringLiteral("OK"), about), nullptr);
    ASSERT_TRUE(WaitActive(shown.id)) << "About does not take the keys";
    Me->Key("Escape");
    EXPECT_TRUE(WaitWindowGone(Text("SID_ABOUT")));
}

// Where the progress dialog's bar shows on the screen (empty while no dialog shows it).
QRect ProgressBarOnScreen()
{
    return Gui([]() -> QRect {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<app::TfmProcess*>(w);
                p && p->isVisible() && p->ProgressBar->isVisible())
                return QRect(p->ProgressBar->mapToGlobal(QPoint(0, 0)), p->ProgressBar->size());
        return QRect();
    });
}

// Lit (green) pixels of a grab of the bar.
int LitPixels(const QImage& bar)
{
    int lit = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) {
            const QColor c(bar.pixel(x, y));
            lit += c.green() > 150 && c.red() < 120 && c.blue() < 120;
        }
    return lit;
}

// Against a device that answers each request late, the full read's bar moves from its first replies
// on: it shows progress before the editor asks for the first parameter block (a read asks for the
// preset number and twenty names first).
TEST_F(Look, ReadProgressMovesFromTheFirstReplies)
{
    StartDevice({"--delay", "120"});
    StartEditor();
    SetDeviceAddress();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return !ProgressBarOnScreen().isEmpty(); })) << "no progress dialog showed";
    auto moved = [&] {
        const QRect bar = ProgressBarOnScreen();
        return !bar.isEmpty() && LitPixels(Grab(bar)) > 0;
    };
    ASSERT_TRUE(Until([&] { return moved() || !FramesWithCode(proto::kReadBlock).empty(); }));
    EXPECT_TRUE(FramesWithCode(proto::kReadBlock).empty())
        << "the bar stayed empty until the blocks were asked for (names read: "
        << FramesWithCode(proto::kReadName).size() << ")";
    EXPECT_TRUE(Until([&] { return Main->View().LevelPollOn(); }, 20000)) << "the full read did not end";
}

} // namespace
} // namespace journeys
