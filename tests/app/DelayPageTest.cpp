// The delay page built alone (its layout page on a bare form, bound to a recording context), driven
// through its controls with the model's frames caught by a recording sink.
#include "app/pages/DelayPage.h"
#include "app/kit/StdControls.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "rules/PageRules.h"
#include "support/PageAlone.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace app;

namespace
{

class DelayPageAlone : public testapp::PageAlone<DelayPage>
{
  protected:
    // Every case starts from the default model, shown, with nothing sent.
    void SetUp() override
    {
        Build({kPageDelay}, testapp::MakePage<DelayPage>());
        Unit().LoadDefaults();
        ShowAll();
        Sent().clear();
    }
    // The page's part of a full refresh, under the refresh state: every channel's delay, the unit and
    // the markers.
    void ShowAll()
    {
        Shown([&] {
            for (int ch = 0; ch < 9; ++ch)
                page->ShowChannelDelay(ch);
            page->ShowDelayUnit(Unit().GetDelayUnit());
            page->PlaceDelayMarkers();
        });
    }
    QString CaptionOf(const char* name) { return Get<fw::TControl>(name)->Caption(); }
    std::vector<int> Codes()
    {
        std::vector<int> c;
        for (const testapp::SentFrame& s : Sent())
            c.push_back(s.code);
        return c;
    }
};

TEST_F(DelayPageAlone, TypedDelayStoresSendsAndShowsTheLinkGroup)
{
    Unit().SetLink(3, 0b101); // outputs 1 and 3
    Sent().clear();
    Type("cvdDelayOut1", QStringLiteral("1.5ms"));
    EXPECT_EQ(Unit().GetDelay(3), 144);
    EXPECT_EQ(Unit().GetDelay(5), 144);
    EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{56, {3, 144, 0}, false}}));
    for (const char* n : {"cvdDelayOut1", "cvdDelayOut3"})
        EXPECT_EQ(Get<fx::TRoundEdit>(n)->Text(), QStringLiteral("1.500ms")) << n;
    EXPECT_EQ(CaptionOf("lbFftDelayTimeOut3"), QStringLiteral("1.500ms"));
    EXPECT_EQ(Get<fx::TCustomTrackBar>("isDelayOut3")->Position(), 144);
    EXPECT_EQ(Get<fw::TControl>("imDelayOut3")->Left(), Get<fw::TControl>("imDelayOut1")->Left());
    EXPECT_FALSE(context->updating);
    // A refused text shows the current delay again and sends nothing.
    Sent().clear();
    for (const char* text : {"abc", "-3", "", "5ms"}) {
        SCOPED_TRACE(text);
        Unit().SetDelayUnit(1);
        Sent().clear();
        Type("cvdDelayOut1", QString::fromLatin1(text));
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Get<fx::TRoundEdit>("cvdDelayOut1")->Text(), QStringLiteral("0.515m"));
    }
    // A huge entry is clamped to the end of the range.
    Unit().SetDelayUnit(0);
    Type("cvdDelayInA", QString(60, QChar(u'9')));
    EXPECT_EQ(Unit().GetDelay(0), 65280);
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdDelayInA")->Text(), QStringLiteral("680.000ms"));
}

TEST_F(DelayPageAlone, DelayMarkerGeometry)
{
    struct Case {
        const char* channel;
        int samples, left, dashes;
    } cases[] = {{"InA", 0, 40, 0}, {"InA", 65280, 425, 64}, {"Out2", 65280, 420, 63}, {"Out2", 192, 41, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.samples));
        const QString s = QString::fromLatin1(c.channel);
        Get<fx::TCustomTrackBar>(QStringLiteral("isDelay") + s)->SetPosition(c.samples);
        auto* marker = Get<fw::TControl>(QStringLiteral("imDelay") + s);
        auto* time = Get<fw::TControl>(QStringLiteral("lbFftDelayTime") + s);
        EXPECT_EQ(marker->Left(), c.left);
        EXPECT_EQ(time->Left(), c.left + 30);
        EXPECT_EQ(time->Top(), marker->Top() + marker->Height() / 4);
        EXPECT_EQ(Get<fw::TControl>(QStringLiteral("lbDelayLine") + s)->Caption(),
                  QString(c.dashes, QChar(u'-')));
    }
}

TEST_F(DelayPageAlone, DelayMarkerDrag)
{
    auto* line = Get<fw::TControl>("lbDelayLineInB");
    auto* fader = Get<fx::TCustomTrackBar>("isDelayInB");
    // A press more than 14 pixels from the marker's centre (line x 15) starts nothing.
    testapp::Press(line, 30, 24);
    testapp::Move(line, 200, 24);
    EXPECT_FALSE(page->DelayDragging());
    EXPECT_EQ(fader->Position(), 0);
    testapp::Release(line, 200, 24);
    testapp::Press(line, 20, 24);
    EXPECT_TRUE(page->DelayDragging());
    testapp::Move(line, 2000, 24); // held at the end of travel
    EXPECT_EQ(fader->Position(), 65280);
    EXPECT_EQ(Unit().GetDelay(1), 65280);
    EXPECT_EQ(line->Caption(), QString(64, QChar(u'-')));
    testapp::Release(line, 2000, 24);
    EXPECT_FALSE(page->DelayDragging());
    EXPECT_EQ(Codes(), std::vector<int>{56});
}

// A marker drag whose release never reached the line (the button went up over a message box, or beyond
// the window) ends with the first move that has no button held: the marker stays, nothing is sent.
TEST_F(DelayPageAlone, MarkerDragEndsWhenItsReleaseIsLost)
{
    auto* line = Get<fw::TControl>("lbDelayLineInB");
    auto* fader = Get<fx::TCustomTrackBar>("isDelayInB");
    auto* marker = Get<fw::TControl>("imDelayInB");
    form->show();
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "a message box took the mouse" : "the release went elsewhere");
        const int from = marker->Left() + 15 - line->Left(); // on the marker
        testapp::Press(line, from, 24);
        ASSERT_TRUE(page->DelayDragging());
        testapp::Move(line, from + 120, 24);
        const int position = fader->Position();
        const int left = marker->Left();
        ASSERT_GT(position, 0);
        Sent().clear();
        if (modal)
            testapp::ModalWindowComesAndGoes(line);
        for (const int x : {from + 400, from + 10, 5})
            testapp::Hover(line, x, 24);
        EXPECT_FALSE(page->DelayDragging());
        EXPECT_EQ(fader->Position(), position);
        EXPECT_EQ(Unit().GetDelay(1), position);
        EXPECT_EQ(marker->Left(), left);
        EXPECT_TRUE(Codes().empty()) << "a pointer with no button down sent " << Codes().size() << " frames";
    }
}

TEST_F(DelayPageAlone, DelayUnitRewritesEveryTextAndSendsOnce)
{
    Get<fx::TCustomTrackBar>("isDelayOut6")->SetPosition(192);
    Sent().clear();
    auto* ft = Get<sk::TSkBmpButton>("rzbUnit2");
    ft->SetDown(true);
    page->rzbUnit0Click(ft);
    EXPECT_EQ(Unit().GetDelayUnit(), 2);
    EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{21, {2}, false}}));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdDelayOut6")->Text(), QStringLiteral("2.254ft"));
    EXPECT_EQ(CaptionOf("lbFftDelayTimeOut6"), QStringLiteral("2.254ft"));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdDelayInA")->Text(), QStringLiteral("0.000ft"));
    // The refresh shows the stored unit without sending it.
    Sent().clear();
    Unit().SetDelayUnit(1);
    Sent().clear();
    ShowAll();
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdDelayOut6")->Text(), QStringLiteral("0.687m"));
    EXPECT_TRUE(Sent().empty());
}

} // namespace
