// The graphic equaliser page built alone (its layout page on a bare form, bound to a recording
// context), driven through its controls with the model's frames caught by a recording sink.
#include "app/pages/GeqPage.h"
#include "app/kit/StdControls.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "curves/Plot.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "rules/PageRules.h"
#include "support/PageAlone.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace app;

namespace
{

// Builds the GEQ page alone on a bare form and drives it through its controls; the frames the
// model sends are caught by the context's recording sink and read back with Sent().
class GeqPageAlone : public testapp::PageAlone<GeqPage>
{
  protected:
    // Every case starts from the default model, shown, with no curve pending and nothing sent.
    void SetUp() override
    {
        // Only the GEQ page is built, so every Get below finds this page's controls or nothing.
        Build({kPageGeq}, testapp::MakePage<GeqPage>());
        Unit().LoadDefaults();
        ShowAll();
        // ShowAll leaves a curve draw pending. This tick flushes it, so each case starts with
        // GeqCurvePending() false and can check that its own edit set it.
        page->tmGeqCurveTimer();
        // Cleared after the refresh, so each case counts only the frames its own steps send.
        Sent().clear();
    }
    // The page's part of a full refresh: the bands and bypass marks under the refresh state, then the
    // curves.
    void ShowAll()
    {
        // Band and bypass display runs inside Shown's refresh state.
        // RefreshDoesNotWriteLinkedGeqBands depends on this: a refresh there must neither write
        // the model nor send a frame.
        Shown([&] {
            for (int in = 0; in < 3; ++in) {
                page->ShowGeqBands(in);
                page->ShowGeqBypass(in);
            }
        });
        for (int in = 0; in < 3; ++in)
            page->DrawGeqCurve(in);
    }
    QString CaptionOf(const char* name) { return Get<fw::TControl>(name)->Caption(); }
    fx::TCustomTrackBar* GeqFader(int input, int band)
    {
        // Bands are zero-based but named one-based in two digits. For example, input 1 and band 4
        // give "isGeqCh05" followed by input 1's title.
        return Get<fx::TCustomTrackBar>(QStringLiteral("isGeqCh%1").arg(band + 1, 2, 10, QChar(u'0')) +
                                        ChannelTitle(input));
    }
};

TEST_F(GeqPageAlone, GeqFaderShowsStoresAndSendsOneFrame)
{
    struct Case {
        int position;
        const char* label;
    } cases[] = {{150, "+3.0"}, {90, "-3.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Sent().clear();
        // Moving the fader updates the caption, the model, input B's GEQ plot section and the sent
        // frame. For example, 150 gives a gain of (150 - 120) * 0.1 = 3.0 and the caption "+3.0",
        // while 90 gives -3.0. One frame 72 carries input, band, position and 0, coalescible.
        GeqFader(1, 4)->SetPosition(c.position);
        EXPECT_EQ(CaptionOf("lbGeqGainCh05InB"), QString::fromLatin1(c.label));
        EXPECT_EQ(Unit().GetGeq(1, 4), c.position);
        EXPECT_EQ(context->Plots(12)->Section(4).gain(), (c.position - 120) * 0.1);
        EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{72, {1, 4, uint8_t(c.position), 0}, false}}));
        EXPECT_TRUE(page->GeqCurvePending());
    }
}

TEST_F(GeqPageAlone, GeqTimerDrawsOnceAndHidesTheDetailAtZero)
{
    auto* graph = Get<graph::LMyFFTDrawHpLp6dB>("fftDrawGeqInA");
    // Thirty moves only mark the curve pending; the single timer tick below draws it once.
    for (int p = 121; p <= 150; ++p)
        GeqFader(0, 10)->SetPosition(p);
    EXPECT_TRUE(page->GeqCurvePending());
    page->tmGeqCurveTimer();
    EXPECT_FALSE(page->GeqCurvePending());
    EXPECT_TRUE(graph->CurveDisplay());
    // Position 120 is zero gain, so the next tick hides the band detail.
    GeqFader(0, 10)->SetPosition(120);
    page->tmGeqCurveTimer();
    EXPECT_FALSE(graph->CurveDisplay());
}

TEST_F(GeqPageAlone, RefreshDoesNotWriteLinkedGeqBands)
{
    LUnitControl& u = Unit();
    u.SetGeq(0, 3, 60);
    u.SetGeq(1, 3, 200);
    // Link word 0b011 on input 0 makes inputs 0 and 1 one group. The refresh must not copy the
    // leader's band 3 (60) over the member's (200), nor send anything.
    u.SetLink(0, 0b011);
    u.SetLink(1, 0);
    Sent().clear();
    ShowAll();
    EXPECT_EQ(u.GetGeq(0, 3), 60);
    EXPECT_EQ(u.GetGeq(1, 3), 200);
    EXPECT_EQ(GeqFader(1, 3)->Position(), 200);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GeqPageAlone, GeqSelectorShowsTheLeaderCaptionedWithTheClickedInput)
{
    // Input B leads B and C (0b110). Clicking C's selector shows B's boxes, captioned with C's
    // title, and sends nothing.
    Unit().SetLink(1, 0b110);
    Unit().SetLink(2, 0);
    Sent().clear();
    auto* c = Get<sk::TSkBmpButton>("rzbGeqSelInC");
    c->SetDown(true);
    page->rzbGeqSelInAClick(c);
    EXPECT_TRUE(Get<fw::TControl>("rzgGeqInB")->Visible());
    EXPECT_TRUE(Get<fw::TControl>("rzgFftGeqInB")->Visible());
    EXPECT_FALSE(Get<fw::TControl>("rzgGeqInC")->Visible());
    EXPECT_FALSE(Get<fw::TControl>("rzgGeqInA")->Visible());
    EXPECT_EQ(CaptionOf("lbFftChGeqInB"), QStringLiteral("InC"));
    EXPECT_EQ(CaptionOf("lbGeqInB"), QStringLiteral("InC"));
    // Input A's own caption label is named lbGeqinA: found all the same.
    page->rzbGeqSelInAClick(Get<sk::TSkBmpButton>("rzbGeqSelInA"));
    EXPECT_EQ(CaptionOf("lbGeqinA"), QStringLiteral("InA"));
    EXPECT_TRUE(Get<fw::TControl>("rzgGeqInA")->Visible());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GeqPageAlone, GeqBypassMarksEveryGraphOfTheGroupAndSendsOnce)
{
    Unit().SetLink(0, 0b011);
    Unit().SetLink(1, 0);
    Sent().clear();
    // Bypassing the group's leader marks both grouped graphs, leaves C's blank and sends one frame
    // 73 (input 0, on). The second click clears both marks and sends off.
    page->vrbEqBypassGeqInAClick(Get<fw::TControl>("vrbEqBypassGeqInA"));
    EXPECT_EQ(Unit().GetGeqBypassMask(), 0b011);
    EXPECT_EQ(Get<graph::LMyFFTDrawHpLp6dB>("fftDrawGeqInA")->FreeText(), QStringLiteral("BYPASS"));
    EXPECT_EQ(Get<graph::LMyFFTDrawHpLp6dB>("fftDrawGeqInB")->FreeText(), QStringLiteral("BYPASS"));
    EXPECT_EQ(Get<graph::LMyFFTDrawHpLp6dB>("fftDrawGeqInC")->FreeText(), QString());
    EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{73, {0, 1}, false}}));
    Sent().clear();
    page->vrbEqBypassGeqInAClick(Get<fw::TControl>("vrbEqBypassGeqInA"));
    EXPECT_EQ(Unit().GetGeqBypassMask(), 0);
    EXPECT_EQ(Get<graph::LMyFFTDrawHpLp6dB>("fftDrawGeqInB")->FreeText(), QString());
    EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{73, {0, 0}, false}}));
}

TEST_F(GeqPageAlone, GeqResetSendsEveryBandUncoalescedInBandOrder)
{
    GeqFader(2, 4)->SetPosition(200);
    GeqFader(2, 30)->SetPosition(10);
    Sent().clear();
    page->vrbEqResetGeqInAClick(Get<fw::TControl>("vrbEqResetGeqInC"));
    // The button only asks the context for confirmation, with target 11 for input C. The test then
    // calls ResetGeqBands directly, where the dialog's OK would.
    EXPECT_EQ(context->resets, (std::vector<int>{11})) << "the confirmation opens for input C";
    // Its OK resets the input's bands.
    page->ResetGeqBands(11);
    std::vector<testapp::SentFrame> expected;
    for (int b = 0; b < 31; ++b) {
        const int v = Unit().GetDefaultGeq(2, b);
        // One frame per band, in band order, with the value split into low and high bytes and
        // marked uncoalesced. Bands already at their default are sent too.
        expected.push_back({72, {2, uint8_t(b), uint8_t(v), uint8_t(v >> 8)}, true});
        EXPECT_EQ(Unit().GetGeq(2, b), v);
    }
    EXPECT_EQ(Sent(), expected) << "each band once, the moved faders too";
    EXPECT_EQ(GeqFader(2, 4)->Position(), Unit().GetDefaultGeq(2, 4));
    EXPECT_EQ(CaptionOf("lbGeqGainCh31InC"), QStringLiteral("+0.0"));
}

} // namespace
