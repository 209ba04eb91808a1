// The graphic equaliser, delay and matrix pages in the main window, where they need what the window
// composes: the band reset's confirmation dialog, the window's resize, navigation from the matrix's
// labels to the other pages, and end to end against the test device. The pages' own behaviour is
// tested on each page built alone.
#include "WindowFixture.h"
#include "WindowOnDevice.h"
#include "app/main/MainSessionView.h"

#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/pages/DelayPage.h"
#include "app/pages/GeqPage.h"
#include "app/pages/MatrixPage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "proto/LCmd.h"
#include "rules/PageRules.h"
#include "session/LLinkSession.h"

#include <gtest/gtest.h>

using namespace app;

namespace
{

using Sent = testapp::SentFrame;

// One window for the suite; every test starts from the default model, shown, with nothing sent.
class Pages : public testapp::WindowFixture
{
  protected:
    void SetUp() override
    {
        w->Matrix().ChannelNameDialog = nullptr;
        w->Unit()->LoadDefaults();
        w->ShowAllParams(w->Unit());
        w->Geq().tmGeqCurveTimer();
        if (auto* b = Get<sk::TSkBmpButton>("rzbMenuGain"))
            w->rzbMenuInAClick(b);
        sent.clear();
        modal.clear();
    }
    template <class T> static T* Get(const QString& name) { return w->Get<T>(name); }
    template <class T> static T* Get(const char* name) { return w->Get<T>(QString::fromLatin1(name)); }
    static QString CaptionOf(const char* name) { return Get<fw::TControl>(name)->Caption(); }
    static fx::TCustomTrackBar* GeqFader(int input, int band)
    {
        return Get<fx::TCustomTrackBar>(QStringLiteral("isGeqCh%1").arg(band + 1, 2, 10, QChar(u'0')) +
                                        ChannelTitle(input));
    }
};

// ---- graphic equaliser ----

// The reset button opens the window's confirmation for its input, and its OK reaches the page that
// resets the bands (the frames are the page's).
TEST_F(Pages, GeqResetButtonOpensTheConfirmationAndItsOkResetsTheInput)
{
    GeqFader(2, 4)->SetPosition(200);
    GeqFader(2, 30)->SetPosition(10);
    sent.clear();
    w->Geq().vrbEqResetGeqInAClick(Get<fw::TControl>("vrbEqResetGeqInC"));
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(w->Dialogs()->fmPeqRst->Target(), 11);
    w->Dialogs()->fmPeqRst->btnOKClick();
    for (int b = 0; b < 31; ++b)
        EXPECT_EQ(w->Unit()->GetGeq(2, b), w->Unit()->GetDefaultGeq(2, b)) << b;
    EXPECT_EQ(sent.size(), 31u);
    EXPECT_EQ(GeqFader(2, 4)->Position(), w->Unit()->GetDefaultGeq(2, 4));
    EXPECT_EQ(CaptionOf("lbGeqGainCh31InC"), QStringLiteral("+0.0"));
}

// ---- matrix ----

TEST_F(Pages, RouteLinesStayOnTheirRowsWhenTheWindowGrows)
{
    w->show();
    w->resize(1400 - kFrameWidth, 900 - kFrameHeight);
    auto* pb = Get<fw::TControl>("pbMatrix");
    for (const RouteSegment& r : w->Matrix().MatrixRoutes()) {
        SCOPED_TRACE(std::to_string(r.input) + " to " + std::to_string(r.output));
        auto* in = Get<fw::TControl>(QStringLiteral("plMatrix") + ChannelTitle(r.input));
        auto* out = Get<fw::TControl>(QStringLiteral("plMatrix") + ChannelTitle(r.output + 3));
        EXPECT_GE(pb->Top() + r.y0, in->Top());
        EXPECT_LT(pb->Top() + r.y0, in->Top() + in->Height());
        EXPECT_GE(pb->Top() + r.y1, out->Top());
        EXPECT_LT(pb->Top() + r.y1, out->Top() + out->Height());
    }
    w->resize(kDesignWidth - kFrameWidth, kDesignHeight - kFrameHeight);
    w->hide();
    EXPECT_EQ(w->Matrix().MatrixRoutes().front().y0, 31);
}

// ---- navigation and names ----

TEST_F(Pages, BlockLabelsOpenTheirPages)
{
    struct Case {
        const char* label;
        int page;
    } cases[] = {{"lbMatrixMuteOut3", 5},         {"lbMatrixPhaseOut2", kPageLimit},
                 {"lbMatrixCompOut6", kPageComp}, {"lbMatrixHpLpInB", 1},
                 {"lbMatrixGateInC", kPageGate},  {"lbMatrixDelayOut4", kPageDelay},
                 {"lbMatrixXoverOut1", 3},        {"lbMatrixGainInA", 0},
                 {"lbMatrixPeqOut5", 7},          {"lbMatrixGeqInC", kPageGeq}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        w->rzbMenuInAClick(Get<sk::TSkBmpButton>("rzbMenuMatrix"));
        auto* l = Get<fw::TControl>(c.label);
        ASSERT_NE(l, nullptr);
        testapp::ClickAt(l, 3, 3);
        EXPECT_EQ(w->CurrentPage(), c.page);
        EXPECT_FALSE(Get<sk::TSkBmpButton>("rzbMenuMatrix")->Down());
    }
    EXPECT_TRUE(Get<sk::TSkBmpButton>("rzbGeqSelInC")->Down());
    EXPECT_TRUE(Get<fw::TControl>("rzgGeqInC")->Visible());
    EXPECT_EQ(CaptionOf("lbGeqInC"), QStringLiteral("InC"));
    EXPECT_TRUE(sent.empty());
}

// ---- end to end ----

TEST(PagesOnDevice, GeqBandDelayAndRouteReachTheDevice)
{
    testapp::WindowOnDevice rig;
    ASSERT_TRUE(rig.ConnectTcp());
    TfmMain& m = *rig.Main;
    m.Get<fx::TCustomTrackBar>(QStringLiteral("isGeqCh07InB"))->SetPosition(185);
    auto* delay = m.Get<fx::TRoundEdit>(QStringLiteral("cvdDelayOut5"));
    testapp::TypeOver(delay->InnerEdit(), QStringLiteral("12.5"));
    m.Delay().cvdDelayInAExit(delay);
    auto* route = m.Get<sk::TSkBmpButton>(QStringLiteral("rzbCMatrixOut2"));
    route->SetDown(true);
    m.Matrix().rzbAMatrixOut1Click(route, 2);
    auto* mix = m.Get<fx::TRoundEdit>(QStringLiteral("cvdCMatrixOut2"));
    testapp::TypeOver(mix->InnerEdit(), QStringLiteral("-6"));
    m.Matrix().cvdAMatrixOut1Exit(mix, 2);
    ASSERT_TRUE(rig.WaitDeviceMatchesModel());
    const ParamImage image = rig.Device.Image();
    EXPECT_EQ(image.inputs[1].geq[6], 185);
    EXPECT_EQ(image.outputs[4].delay, 1200);
    EXPECT_EQ(image.outputs[1].routeMask & 0b100, 0b100);
    EXPECT_EQ(image.outputs[1].mix[2], 220);
}

} // namespace
