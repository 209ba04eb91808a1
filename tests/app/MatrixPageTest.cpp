// The matrix page built alone (its layout page and the graphic equaliser's, whose input selectors its
// labels reach, on a bare form, bound to a recording context), driven through its controls with the
// model's frames caught by a recording sink.
#include "app/pages/MatrixPage.h"
#include "app/kit/StdControls.h"
#include "base/CodePage.h"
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

class MatrixPageAlone : public testapp::PageAlone<MatrixPage>
{
  protected:
    // Every case starts from the default model, shown, with nothing sent.
    void SetUp() override
    {
        Build({kPageMatrix, kPageGeq}, testapp::MakePage<MatrixPage>());
        Unit().LoadDefaults();
        ShowAll();
        Sent().clear();
    }
    // The page's part of a full refresh, under the refresh state: the names, the outputs' mix levels
    // and the route lines.
    void ShowAll()
    {
        Shown([&] {
            for (int ch = 0; ch < 9; ++ch) {
                page->ShowChannelName(ch);
                if (ch >= 3)
                    page->ShowOutputMix(ch);
            }
            page->RepaintMatrixRoutes();
        });
    }
    QString CaptionOf(const char* name) { return Get<fw::TControl>(name)->Caption(); }
};

TEST_F(MatrixPageAlone, TypedMixLevel)
{
    struct Case {
        const char* text;
        int position;
        const char* shown;
        bool sends;
    } cases[] = {{"-3.75", -37, "-3.7dB", true},  {"-25.7", -211, "-25.5dB", true},
                 {"-70", -280, "-60.0dB", true},  {"-60", -280, "-60.0dB", false},
                 {"--5", -280, "-60.0dB", false}, {"+3", 0, "+0.0dB", true},
                 {"-5 dB", -50, "-5.0dB", true},  {"-5.", -50, "-5.0dB", false}};
    auto* u = Get<TUpDown>("udMixGainBOut4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sent().clear();
        Type("cvdBMatrixOut4", QString::fromLatin1(c.text));
        EXPECT_EQ(u->Position(), c.position);
        EXPECT_EQ(Get<fx::TRoundEdit>("cvdBMatrixOut4")->Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Unit().GetMix(6, 1), c.position + 280);
        if (c.sends)
            EXPECT_EQ(Sent(),
                      (std::vector<testapp::SentFrame>{
                          {65, {6, 1, uint8_t(c.position + 280), uint8_t((c.position + 280) >> 8)}, false}}));
        else
            EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(MatrixPageAlone, RefreshFillsMixEditsWithoutStoringOrSending)
{
    LUnitControl& u = Unit();
    u.SetMix(3, 2, 79); // -201: -20.5 dB
    Sent().clear();
    ShowAll();
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdCMatrixOut1")->Text(), QStringLiteral("-20.5dB"));
    EXPECT_EQ(u.GetMix(3, 2), 79);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MatrixPageAlone, RouteButtonsSendTheWordAndDrawTheLines)
{
    // Default routing: A to 1 and 4, B to 2 and 5, C to 3 and 6. Route groups are per output box.
    auto click = [this](const char* name, int output) {
        auto* b = Get<sk::TSkBmpButton>(name);
        b->SetDown(!b->Down());
        page->rzbAMatrixOut1Click(b, output);
    };
    auto* a2 = Get<sk::TSkBmpButton>("rzbAMatrixOut2");
    auto* a1 = Get<sk::TSkBmpButton>("rzbAMatrixOut1");
    click("rzbAMatrixOut2", 2);
    EXPECT_TRUE(a2->Down());
    EXPECT_TRUE(a1->Down());
    EXPECT_EQ(Unit().GetMatrix(4), 0b011);
    EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{58, {4, 0b011}, false}}));
    Sent().clear();
    click("rzbAMatrixOut4", 4);
    EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{58, {6, 0}, false}}));
    std::vector<std::pair<int, int>> lines;
    for (const RouteSegment& r : page->MatrixRoutes())
        lines.push_back({r.input, r.output});
    EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {1, 4}, {2, 2}, {2, 5}}));
}

TEST_F(MatrixPageAlone, ChannelNameShownStoredAndSentOnce)
{
    page->SetChannelName(4, ChannelNameField(QStringLiteral("Sub"), CodePage::Windows1252));
    EXPECT_EQ(CaptionOf("lbMatrixChNameOut2"), QStringLiteral("Sub"));
    EXPECT_EQ(Get<fw::TControl>("rzbMenuOut2")->Hint(), QStringLiteral("Sub"));
    const std::vector<uint8_t> field = {'S', 'u', 'b', 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(field.begin(), field.end(), page->GetChannelName(4).begin()));
    std::vector<uint8_t> payload = {4};
    payload.insert(payload.end(), field.begin(), field.end());
    EXPECT_EQ(Sent(), (std::vector<testapp::SentFrame>{{61, payload, true}}));
    // The name label opens the name dialog with the channel and its shown name.
    std::vector<std::pair<int, QString>> opened;
    page->ChannelNameDialog = [&](int ch, const QString& name) { opened.push_back({ch, name}); };
    testapp::ClickAt(Get<fw::TControl>("lbMatrixChNameOut2"), 3, 3);
    EXPECT_EQ(opened, (std::vector<std::pair<int, QString>>{{4, QStringLiteral("Sub")}}));
}

} // namespace
