// Editing on the main window, where it needs what the window composes around its pages: the band
// reset's confirmation dialog, the overlays of other channels' curves as the shown page changes and the
// model's notices mark them stale, and the level poll through the link session. The pages' own
// behaviour is tested on each page built alone.
#include "TestApp.h"
#include "WindowFixture.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "app/pages/PeqPage.h"
#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/TrackBar.h"
#include "curves/CurveColours.h"
#include "curves/Plot.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "session/LLinkSession.h"

#include <gtest/gtest.h>

using namespace app;
using graph::LMyFFTDrawHpLp6dB;

namespace
{

using Sent = testapp::SentFrame;

class Editing : public testapp::WindowFixture
{
  protected:
    static void SetUpTestSuite()
    {
        // The window's timers run on the fake clock, which stays as long as the window.
        if (!clock)
            clock = new fw::FakeTimerScope;
        WindowFixture::SetUpTestSuite();
        // Lay the graphs out (their plot pages get their size on the first paint).
        for (int ch = 0; ch < 9; ++ch)
            Graph(ch)->Grab();
    }
    void SetUp() override
    {
        w->Unit()->LoadDefaults();
        w->View().ShowAllParams();
        Tick();
        sent.clear();
        modal.clear();
    }
    void TearDown() override
    {
        // No drag or pending edit leaks into the next case.
        if (auto* g = Graph(0))
            w->Peq().fftDrawInAMouseUp(g, fw::mbLeft, 0, 0, 0);
        Tick();
    }
    static void Tick() { clock->Fake.Advance(2); }
    template <class T> static T* Get(const QString& name) { return w->Get<T>(name); }
    static LMyFFTDrawHpLp6dB* Graph(int ch)
    {
        return Get<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDraw") + ChannelTitle(ch));
    }
    static fx::TCustomTrackBar* Fader(const QString& prefix, int ch)
    {
        return Get<fx::TCustomTrackBar>(prefix + ChannelTitle(ch));
    }
    static int Count(int code)
    {
        return int(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.code == code; }));
    }
    // Selects band k of channel ch as a click on its button does.
    static void SelectBand(int ch, int k)
    {
        auto* b = Get<sk::TSkBmpButton>(QStringLiteral("rzbEq%1").arg(k + 1) + ChannelTitle(ch));
        ASSERT_NE(b, nullptr);
        b->SetDown(true);
        w->Peq().rzbEq1InAClick(b);
    }

    static inline fw::FakeTimerScope* clock = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// PEQ

// The reset button opens the window's confirmation for its channel (the reset itself is the page's).
TEST_F(Editing, ResetButtonOpensTheConfirmationForItsChannel)
{
    w->Peq().vrbEqResetInAClick(Get<fw::TControl>(QStringLiteral("vrbEqResetOut1")));
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(w->Dialogs()->fmPeqRst->Target(), 3);
}

// ---------------------------------------------------------------------------------------------------
// Overlays

TEST_F(Editing, OverlaysFollowEditsWhenTheirPageIsShown)
{
    // Output 2's button on output 4's graph on; an edit of output 2; output 4's page shown.
    auto* button = Get<sk::TLedPowerButton>(QStringLiteral("vrbShow2Out4"));
    ASSERT_NE(button, nullptr);
    button->SetActive(true);
    w->Peq().vrbShowOverlayClick(button, 6);
    SelectBand(4, 0);
    Fader(QStringLiteral("isEqGain"), 4)->SetPosition(200);
    Tick();
    EXPECT_TRUE(w->CurveDirty(6) & (1u << 4));
    auto* page = Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuOut4"));
    w->rzbMenuInAClick(page);
    EXPECT_FALSE(w->CurveDirty(6) & (1u << 4));
    const Plot& target = *w->Plots(6);
    const auto& copied = target.Section(Plot::FirstOverlaySection + 1).curve();
    const auto& source = w->Plots(4)->Section(Plot::TotalSection).curve();
    EXPECT_TRUE(std::equal(copied.begin(), copied.end(), source.begin()));
    fw::TColor colour = 0;
    ASSERT_TRUE(Graph(6)->GetPlotColor(colour, Plot::FirstOverlaySection + 1));
    EXPECT_EQ(colour, ChannelColours[4]);
    // Off removes the plot number.
    button->SetActive(false);
    w->Peq().vrbShowOverlayClick(button, 6);
    EXPECT_FALSE(Graph(6)->GetPlotColor(colour, Plot::FirstOverlaySection + 1));
    w->rzbMenuInAClick(Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuGain")));
}

TEST_F(Editing, GainPageOverlays)
{
    // At start the Gain page shows input A and output 1 only.
    fw::TColor colour = 0;
    auto* in = Get<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGainIn"));
    auto* out = Get<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGainOut"));
    EXPECT_TRUE(in->GetPlotColor(colour, 0));
    EXPECT_FALSE(in->GetPlotColor(colour, 1));
    EXPECT_TRUE(out->GetPlotColor(colour, 3));
    EXPECT_FALSE(out->GetPlotColor(colour, 5));
    // A stale curve whose button is off keeps its mark until the button is on.
    w->View().MarkChannelCurvesDirty(5);
    w->rzbMenuInAClick(Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuOut1")));
    w->rzbMenuInAClick(Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuGain")));
    EXPECT_TRUE(w->CurveDirty(10) & (1u << 5));
    auto* b = Get<sk::TLedPowerButton>(QStringLiteral("vrbShow3Gain"));
    b->SetActive(true);
    w->Peq().vrbShowOverlayClick(b, 10);
    EXPECT_TRUE(out->GetPlotColor(colour, 5));
    EXPECT_EQ(colour, ChannelColours[5]);
    b->SetActive(false);
    w->Peq().vrbShowOverlayClick(b, 10);
    // A page without overlays changes none.
    const unsigned before = w->CurveDirty(3);
    w->View().MarkChannelCurvesDirty(4);
    w->rzbMenuInAClick(Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuDelay")));
    EXPECT_EQ(w->CurveDirty(3), before | (1u << 4));
    w->rzbMenuInAClick(Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuGain")));
}

TEST_F(Editing, OverlaysAsThePageChanges)
{
    const int out2 = 4, out3 = 5, out4 = 6, out5 = 7;
    auto page = [](const char* n) { w->rzbMenuInAClick(Get<sk::TSkBmpButton>(QString::fromLatin1(n))); };
    auto slot = [](int k) { return Plot::FirstOverlaySection + k - 3; };
    auto same = [](const CurveArray& a, const CurveArray& b) {
        return std::equal(a.begin(), a.end(), b.begin());
    };
    auto total = [](int k) -> const CurveArray& { return w->Plots(k)->Section(Plot::TotalSection).curve(); };
    fw::TColor colour = 0;
    // Output 2 shown on the graphs of outputs 4 and 5, output 3 on neither.
    for (const auto& [n, g] : {std::pair{"vrbShow2Out4", out4}, std::pair{"vrbShow2Out5", out5}}) {
        auto* b = Get<sk::TLedPowerButton>(QString::fromLatin1(n));
        b->SetActive(true);
        w->Peq().vrbShowOverlayClick(b, g);
    }
    page("rzbMenuOut4");
    page("rzbMenuOut5");
    SelectBand(out2, 2);
    Fader(QStringLiteral("isEqGain"), out2)->SetPosition(60);
    Tick();
    SelectBand(out3, 1);
    Fader(QStringLiteral("isEqGain"), out3)->SetPosition(200);
    Tick();
    for (int g : {out4, out5})
        EXPECT_EQ(w->CurveDirty(g) & (1u << out2 | 1u << out3), 1u << out2 | 1u << out3) << g;

    // Output 4's page takes its own mask only.
    page("rzbMenuOut4");
    EXPECT_EQ(w->CurveDirty(out4) & (1u << out2 | 1u << out3), 0u);
    EXPECT_EQ(w->CurveDirty(out5) & (1u << out2 | 1u << out3), 1u << out2 | 1u << out3);
    EXPECT_TRUE(same(w->Plots(out4)->Section(slot(out2)).curve(), total(out2)));
    ASSERT_TRUE(Graph(out4)->GetPlotColor(colour, slot(out2)));
    EXPECT_EQ(colour, ChannelColours[out2]);
    // A stale curve is copied while its button is off but not drawn; on, it shows the new data.
    EXPECT_TRUE(same(w->Plots(out4)->Section(slot(out3)).curve(), total(out3)));
    EXPECT_FALSE(Graph(out4)->GetPlotColor(colour, slot(out3)));
    auto* show3 = Get<sk::TLedPowerButton>(QStringLiteral("vrbShow3Out4"));
    show3->SetActive(true);
    w->Peq().vrbShowOverlayClick(show3, out4);
    ASSERT_TRUE(Graph(out4)->GetPlotColor(colour, slot(out3)));
    EXPECT_EQ(colour, ChannelColours[out3]);
    show3->SetActive(false);
    w->Peq().vrbShowOverlayClick(show3, out4);

    // Output 5 next, then output 4 again: the second opening copies nothing.
    CurveArray marker{};
    marker.fill(-7.0);
    w->Plots(out4)->Section(slot(out2)).SetCurve(marker);
    page("rzbMenuOut5");
    EXPECT_TRUE(same(w->Plots(out5)->Section(slot(out2)).curve(), total(out2)));
    EXPECT_EQ(w->CurveDirty(out5) & (1u << out2 | 1u << out3), 0u);
    page("rzbMenuOut4");
    EXPECT_TRUE(same(w->Plots(out4)->Section(slot(out2)).curve(), marker));
    // A graph never shows its own channel as an overlay.
    page("rzbMenuOut2");
    EXPECT_FALSE(Graph(out2)->GetPlotColor(colour, slot(out2)));

    // Pages without overlay buttons leave every mask as it is.
    w->View().MarkChannelCurvesDirty(1);
    w->View().MarkChannelCurvesDirty(out3);
    std::array<unsigned, 11> before{};
    for (int g = 0; g < 11; ++g)
        before[std::size_t(g)] = w->CurveDirty(g);
    for (const char* n :
         {"rzbMenuComp", "rzbMenuDelay", "rzbMenuMatrix", "rzbMenuGate", "rzbMenuLimit", "rzbMenuGeq"}) {
        SCOPED_TRACE(n);
        page(n);
        for (int g = 0; g < 11; ++g)
            EXPECT_EQ(w->CurveDirty(g), before[std::size_t(g)]) << g;
    }
    for (const char* n : {"vrbShow2Out4", "vrbShow2Out5"})
        Get<sk::TLedPowerButton>(QString::fromLatin1(n))->SetActive(false);
    page("rzbMenuGain");
}

TEST_F(Editing, OverlaysOfLinkedChannels)
{
    const int out2 = 4, out3 = 5, out4 = 6;
    auto page = [](const char* n) { w->rzbMenuInAClick(Get<sk::TSkBmpButton>(QString::fromLatin1(n))); };
    auto slot = [](int k) { return Plot::FirstOverlaySection + k - 3; };
    auto same = [](const CurveArray& a, const CurveArray& b) {
        return std::equal(a.begin(), a.end(), b.begin());
    };
    auto total = [](int k) -> const CurveArray& { return w->Plots(k)->Section(Plot::TotalSection).curve(); };
    fw::TColor colour = 0;
    // Output 3's curve shown on output 4's graph and on the Gain page before the link.
    page("rzbMenuOut4");
    auto* show3 = Get<sk::TLedPowerButton>(QStringLiteral("vrbShow3Out4"));
    auto* show3Gain = Get<sk::TLedPowerButton>(QStringLiteral("vrbShow3Gain"));
    auto* show2 = Get<sk::TLedPowerButton>(QStringLiteral("vrbShow2Out4"));
    show3->SetActive(true);
    w->Peq().vrbShowOverlayClick(show3, out4);
    show3Gain->SetActive(true);
    w->Peq().vrbShowOverlayClick(show3Gain, 10);
    show2->SetActive(true);
    w->Peq().vrbShowOverlayClick(show2, out4);
    ASSERT_TRUE(Graph(out4)->GetPlotColor(colour, slot(out3)));

    // Outputs 2 and 3 linked, 2 leading: output 3's overlay buttons go, off, and its curve with them;
    // its stale marks are dropped. The leader's stay.
    w->Unit()->SetLink(out2, 0b000110);
    w->Unit()->SetLink(out3, 0);
    w->View().ShowAllParams();
    for (int g = 3; g < 9; ++g) {
        if (g == out3)
            continue;
        SCOPED_TRACE(g);
        auto* b = Get<sk::TLedPowerButton>(QStringLiteral("vrbShow3Out") + ChannelSuffix(g));
        EXPECT_FALSE(b->Visible());
        EXPECT_FALSE(b->Active());
        EXPECT_FALSE(w->CurveDirty(g) & (1u << out3));
        if (g != out2) {
            EXPECT_TRUE(
                Get<sk::TLedPowerButton>(QStringLiteral("vrbShow2Out") + ChannelSuffix(g))->Visible());
        }
    }
    EXPECT_FALSE(show3Gain->Visible());
    EXPECT_FALSE(show3Gain->Active());
    EXPECT_FALSE(w->CurveDirty(10) & (1u << out3));
    EXPECT_FALSE(Graph(out4)->GetPlotColor(colour, slot(out3)));
    EXPECT_FALSE(Get<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGainOut"))->GetPlotColor(colour, out3));
    EXPECT_TRUE(show2->Active());

    // An edit of the leader reaches output 4's graph when its page is shown; the member's overlay
    // stays off.
    page("rzbMenuOut2");
    SelectBand(out2, 0);
    Fader(QStringLiteral("isEqGain"), out2)->SetPosition(220);
    Tick();
    EXPECT_EQ(w->Unit()->GetPeq(out3, 0).gain, 220) << "stored for the link group";
    EXPECT_TRUE(w->CurveDirty(out4) & (1u << out2));
    EXPECT_FALSE(w->CurveDirty(out4) & (1u << out3));
    page("rzbMenuOut4");
    EXPECT_TRUE(same(w->Plots(out4)->Section(slot(out2)).curve(), total(out2)));
    ASSERT_TRUE(Graph(out4)->GetPlotColor(colour, slot(out2)));
    EXPECT_EQ(colour, ChannelColours[out2]);
    EXPECT_FALSE(Graph(out4)->GetPlotColor(colour, slot(out3)));

    // Unlinked again: the buttons come back, off.
    w->Unit()->SetLink(out2, 0b000010);
    w->Unit()->SetLink(out3, 0b000100);
    w->View().ShowAllParams();
    EXPECT_TRUE(show3->Visible());
    EXPECT_FALSE(show3->Active());
    EXPECT_TRUE(show3Gain->Visible());
    show2->SetActive(false);
    w->Peq().vrbShowOverlayClick(show2, out4);
    page("rzbMenuGain");
}

// ---------------------------------------------------------------------------------------------------
// Levels

TEST_F(Editing, LevelPollSendsEvery300ms)
{
    w->View().SetLevelPoll(true);
    clock->Fake.Advance(299);
    EXPECT_EQ(Count(64), 0);
    clock->Fake.Advance(1);
    ASSERT_EQ(Count(64), 1);
    EXPECT_FALSE(sent[0].noCoalesce);
    EXPECT_TRUE(sent[0].payload.empty());
    clock->Fake.Advance(600);
    EXPECT_EQ(Count(64), 3);
    w->View().SetLevelPoll(false);
    clock->Fake.Advance(900);
    EXPECT_EQ(Count(64), 3);
}

} // namespace
