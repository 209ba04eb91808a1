// Each page built alone: its rows of the layout tables on a bare form, bound to a recording context
// (its own model, refresh state and plots), not to the main window. A change stored in the model is
// shown by the page as the refresher asks it, with the refresh state raised; the page's user edits
// store into the model, and none does while the refresh state is raised.
#include "support/PageAlone.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/main/LayoutBuilder.h"
#include "app/pages/DelayPage.h"
#include "app/pages/DynamicsPage.h"
#include "app/pages/GeqPage.h"
#include "app/pages/MatrixPage.h"
#include "app/pages/PeqPage.h"
#include "app/pages/StripPage.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "curves/Plot.h"
#include "eq/TMyPEQType8.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "rules/PageRules.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace app;

namespace
{

using testapp::PageAlone;
template <class P> auto Make()
{
    return testapp::MakePage<P>();
}
constexpr std::initializer_list<int> kChannelPages = testapp::kChannelLayoutPages;

using PeqAlone = PageAlone<PeqPage>;

TEST_F(PeqAlone, ShowsAStoredBandAndOpensTheResetThroughItsContext)
{
    Build(kChannelPages, Make<PeqPage>());
    // Channel 4 is the second output, whose controls carry the suffix Out2; channel 3 is Out1.
    const int out2 = 4;
    // Gain 150 reads as (150 - 120) * 0.1 = +3.0 dB and frequency index 170 as about 1 kHz, as the
    // editor checks below.
    context->unit.SetPeq(out2, 2, PeqBand{150, 170, 35, 0}, 1);
    // Shown runs the call with the context's refresh state raised and lowers it afterwards, which
    // the check of context->updating below confirms.
    Shown([&] { page->ShowChannelPeq(out2); });
    auto* peq = Get<eq::TMyPEQType8>(QStringLiteral("peqPeqOut2"));
    ASSERT_NE(peq, nullptr);
    EXPECT_DOUBLE_EQ(peq->GetGainValue(2), 3.0);
    EXPECT_NEAR(peq->GetFreqValue(2), 1000.0, 0.5);
    EXPECT_FALSE(context->updating) << "the scope gives the state back";

    // The recording context opens no confirmation; it appends the channel the handler resolved
    // from its sender to context->resets.
    page->vrbEqResetInAClick(Get<fw::TControl>(QStringLiteral("vrbEqResetOut2")));
    EXPECT_EQ(context->resets, (std::vector<int>{out2}));

    // A changed channel marks its curve stale on the other graphs of its kind and the Gain page.
    page->MarkChannelCurvesDirty(out2);
    // CurveDirty(g) holds one bit per channel for graph g, so bit 4 is tested on each graph index
    // in turn.
    for (int g : {3, 5, 8, 10})
        EXPECT_TRUE(page->CurveDirty(g) & (1u << out2)) << g;
    EXPECT_FALSE(page->CurveDirty(0) & (1u << out2));
}

using GeqAlone = PageAlone<GeqPage>;

TEST_F(GeqAlone, ShowsStoredBandsAndStoresTheUserFaderButNotTheRefreshedOne)
{
    // Only the GEQ layout page is built; channel 1's controls carry the suffix InB.
    Build({kPageGeq}, Make<GeqPage>());
    // Band index 5 is the sixth fader, hence the Ch06 in the control names below.
    context->unit.SetGeq(1, 5, 150);
    Shown([&] { page->ShowGeqBands(1); });
    auto* fader = Get<fx::TCustomTrackBar>(QStringLiteral("isGeqCh06InB"));
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->Position(), 150);
    // The label's text comes from GeqGainText, so the expectation follows that function and not a
    // fixed string.
    EXPECT_EQ(Get<fw::TControl>(QStringLiteral("lbGeqGainCh06InB"))->Caption(), GeqGainText(150));

    // Moving the fader inside Shown acts as a refresh would, so the model must keep 150.
    Shown([&] { fader->SetPosition(160); });
    EXPECT_EQ(context->unit.GetGeq(1, 5), 150) << "a refresh never goes through a setter";
    // The same move outside the refresh state is a user edit and reaches the model at once, with
    // no timer.
    fader->SetPosition(170);
    EXPECT_EQ(context->unit.GetGeq(1, 5), 170);
}

using DelayAlone = PageAlone<DelayPage>;

TEST_F(DelayAlone, ShowsAStoredDelayAndStoresTheUserFader)
{
    Build({kPageDelay}, Make<DelayPage>());
    context->unit.SetDelay(2, 480);
    Shown([&] { page->ShowChannelDelay(2); });
    auto* fader = Get<fx::TCustomTrackBar>(QStringLiteral("isDelayInC"));
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->Position(), 480);
    fader->SetPosition(96);
    EXPECT_EQ(context->unit.GetDelay(2), 96);
}

using MatrixAlone = PageAlone<MatrixPage>;

TEST_F(MatrixAlone, ShowsAStoredChannelName)
{
    // The GEQ page's rows are built too, since the matrix page reaches controls on it.
    Build({kPageMatrix, kPageGeq}, Make<MatrixPage>());
    // Channel 5 is Out3; the name is encoded in the current code page.
    context->unit.SetChannelName(5, ChannelNameField(QStringLiteral("Sub"), CurrentCodePage()));
    Shown([&] { page->ShowChannelName(5); });
    // Caption and hint are compared trimmed, so padding around the name does not count.
    EXPECT_EQ(Get<fw::TControl>(QStringLiteral("lbMatrixChNameOut3"))->Caption().trimmed(),
              QStringLiteral("Sub"));
    EXPECT_EQ(Get<fw::TControl>(QStringLiteral("rzbMenuOut3"))->Hint().trimmed(), QStringLiteral("Sub"));
}

using DynamicsAlone = PageAlone<DynamicsPage>;

TEST_F(DynamicsAlone, ShowsStoredCompressorValues)
{
    // The dynamics page spans the compressor, limiter and gate layout pages.
    Build({kPageComp, kPageLimit, kPageGate}, Make<DynamicsPage>());
    CompParam c = context->unit.GetComp(4);
    c.attack = 123;
    // The stored threshold is offset by 180 from the fader: 168 in the model shows as position
    // -12.
    c.threshold = 180 - 12;
    context->unit.SetComp(4, c);
    Shown([&] { page->ShowChannelDynamics(4); });
    EXPECT_EQ(Get<fx::TCustomTrackBar>(QStringLiteral("isCompAttackOut2"))->Position(), 123);
    EXPECT_EQ(Get<fx::TCustomTrackBar>(QStringLiteral("isCompThresholdOut2"))->Position(), -12);
    EXPECT_FALSE(context->updating);
}

using StripAlone = PageAlone<StripPage>;

TEST_F(StripAlone, ShowsAStoredGainAndMuteOnBothCopies)
{
    // StripPage takes a DynamicsPage on the same context; the factory builds that first, keeps it
    // in ownDynamics and hands the strip a reference.
    DynamicsPage* dynamics = nullptr;
    std::unique_ptr<DynamicsPage> ownDynamics;
    // All nine channel pages plus the Gain page and the three dynamics pages, since the strip and
    // its backup copies sit on them.
    Build({0, 1, 2, 3, 4, 5, 6, 7, 8, kPageGain, kPageComp, kPageLimit, kPageGate}, [&](TPageContext& c) {
        ownDynamics = std::make_unique<DynamicsPage>(c);
        dynamics = ownDynamics.get();
        return std::make_unique<StripPage>(c, *dynamics);
    });
    context->unit.SetGain(3, 200);
    context->unit.SetMute(3, 1);
    Shown([&] { page->ShowChannelStrip(3); });
    auto* own = Get<fx::TCustomTrackBar>(QStringLiteral("isGainOut1"));
    auto* copy = Get<fx::TCustomTrackBar>(QStringLiteral("isGainBackupOut1"));
    ASSERT_TRUE(own && copy);
    // The stored gain counts from the fader's minimum, so 200 shows as Min() + 200, and the backup
    // copy matches it.
    EXPECT_EQ(own->Position(), 200 + own->Min());
    EXPECT_EQ(copy->Position(), own->Position());
    EXPECT_TRUE(Get<sk::TSkBmpButton>(QStringLiteral("rzbMuteOut1"))->Down());
    EXPECT_TRUE(Get<sk::TSkBmpButton>(QStringLiteral("rzbMuteBackupOut1"))->Down());

    bool polled = false;
    // HookScope swaps in a handler for OnLevelPoll for this scope, so the level timer's call is
    // seen without a device.
    const testapp::HookScope poll(page->OnLevelPoll, [&] { polled = true; });
    page->tmInLevelDetTimer();
    EXPECT_TRUE(polled);
}

} // namespace
