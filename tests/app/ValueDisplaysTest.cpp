// The value displays of every page and the name boxes of the dialogs show the widest text they can hold
// whole, in both languages, at the design size and a larger one.
#include "app/dialogs/DeviceDialogs.h"
#include "app/dialogs/NameDialogs.h"
#include "app/dialogs/PresetDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/main/TfmMain.h"
#include "app/pages/DelayPage.h"
#include "app/pages/MatrixPage.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "rules/PageRules.h"

#include "TestApp.h"
#include "WholeText.h"
#include "WindowFixture.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace app;

namespace
{

class ValueDisplays : public testapp::WindowFixture
{
  protected:
    static void SetUpTestSuite()
    {
        WindowFixture::SetUpTestSuite();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QCursor::setPos(5000, 5000); // the pointer over a box would make its inner edit
    }
    static void Open(const QString& page)
    {
        auto* b = w->Get<sk::TSkBmpButton>(QStringLiteral("rzbMenu") + page);
        ASSERT_NE(b, nullptr) << page.toStdString();
        b->Click();
        QCoreApplication::processEvents();
    }
    static void Language(const char* name)
    {
        w->LanguageClick(w->MenuItem(QString::fromLatin1(name)));
        QCoreApplication::processEvents();
    }
};

const std::pair<const char*, QSize> kLanguagesAndSizes[] = {
    {"English", {kDesignWidth, kDesignHeight}},
    {"English", {1400, 900}},
    {"ChineseSimplified", {kDesignWidth, kDesignHeight}},
    {"ChineseSimplified", {1400, 900}},
};

// A display with what a person moves to change it (its fader or up-down, and the delay's unit), and the
// setting at which it shows its widest text.
struct Display {
    fx::TRoundEdit* box = nullptr;
    QString page;
    std::function<void(int)> move;
    int min = 0, max = 0;
    std::function<void()> unit; // the delay's unit chosen first, or none
    int widest = 0;
};

// The page a control is on: the suffix of its page's parameter box (rzgParamInA: InA).
QString PageOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->objectName().startsWith(u"rzgParam"))
            return w->objectName().mid(8);
    return {};
}

// The control a display shows: the fader is<name> or the up-down ud<name> (udMixGain for the matrix's
// cvd<In>MatrixOut<n>), moved as a person moves it.
bool Driver(TfmMain& main, Display& d)
{
    QString rest = d.box->Name().mid(3);
    if (auto* f = main.Get<fx::TCustomTrackBar>(QStringLiteral("is") + rest)) {
        d.move = [f](int p) { f->SetPosition(p); };
        d.min = f->Min();
        d.max = f->Max();
        return true;
    }
    rest.replace(QRegularExpression(QStringLiteral("^([ABC])MatrixOut")), QStringLiteral("MixGain\\1Out"));
    if (auto* u = main.Get<TUpDown>(QStringLiteral("ud") + rest)) {
        d.move = [u](int p) { u->SetPosition(p); };
        d.min = u->Min;
        d.max = u->Max;
        return true;
    }
    return false;
}

void ChooseUnit(TfmMain& main, int unit)
{
    auto* b = main.Get<sk::TSkBmpButton>(QStringLiteral("rzbUnit%1").arg(unit));
    b->SetDown(true);
    main.Delay().rzbUnit0Click(b);
}

// Every position of a short range; the ends and a hundred steps between them of a long one (the texts
// of a range differ in width by their digits' count, sign and unit).
std::vector<int> Positions(int min, int max)
{
    std::vector<int> p;
    const int step = std::max(1, (max - min) / 100);
    for (int v = min; v < max; v += step)
        p.push_back(v);
    p.push_back(max);
    return p;
}

// The position whose text is widest in the box's own face, the last of those as wide.
int WidestPosition(Display& d)
{
    if (d.unit)
        d.unit();
    const QFontMetricsF fm(d.box->Font().ToQFont());
    qreal widest = -1;
    int at = d.min;
    for (int p : Positions(d.min, d.max)) {
        d.move(p);
        if (fm.horizontalAdvance(d.box->Text()) >= widest) {
            widest = fm.horizontalAdvance(d.box->Text());
            at = p;
        }
    }
    return at;
}

std::vector<Display> Displays(TfmMain& main)
{
    std::vector<Display> all;
    main.Get<QWidget>(QStringLiteral("rzbMenuGain")); // every page built
    for (fx::TRoundEdit* box : main.findChildren<fx::TRoundEdit*>()) {
        if (!box->Name().startsWith(u"cvd") || box->window() != &main)
            continue;
        Display d;
        d.box = box;
        d.page = PageOf(box);
        EXPECT_FALSE(d.page.isEmpty()) << box->Name().toStdString();
        EXPECT_TRUE(Driver(main, d)) << box->Name().toStdString() << ": nothing drives it";
        if (!d.move || d.page.isEmpty())
            continue;
        const int units = box->Name().startsWith(u"cvdDelay") ? 3 : 1;
        for (int u = 0; u < units; ++u) {
            if (units > 1)
                d.unit = [&main, u] { ChooseUnit(main, u); };
            d.widest = WidestPosition(d);
            all.push_back(d);
        }
    }
    return all;
}

TEST_F(ValueDisplays, EveryDisplayShowsItsWidestValueWhole)
{
    std::vector<Display> displays = Displays(*w);
    std::map<QString, std::vector<const Display*>> byPage;
    for (const Display& d : displays)
        byPage[d.page].push_back(&d);
    EXPECT_EQ(byPage.size(), 15u) << "every page but the graphic equaliser's has displays";
    for (const auto& [language, size] : kLanguagesAndSizes) {
        Language(language);
        w->resize(size.width() - kFrameWidth, size.height() - kFrameHeight);
        QCoreApplication::processEvents();
        for (const auto& [page, onPage] : byPage) {
            Open(page);
            for (const Display* d : onPage) {
                if (d->unit)
                    d->unit();
                d->move(d->widest);
                SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width()) + " " +
                             page.toStdString());
                EXPECT_TRUE(testapp::ShowsWhole(*d->box));
            }
        }
    }
}

// The widest name of a field of the given bytes: of its widest Latin letter, or in Chinese of its
// widest two-byte character.
QString WidestName(const fx::TRoundEdit& box, int bytes, bool chinese)
{
    const QFontMetricsF fm(box.Font().ToQFont());
    QString widest;
    for (const char* c : chinese ? std::vector<const char*>{"左", "箱", "瞩"}
                                 : std::vector<const char*>{"W", "M", "@", "%"}) {
        const QString name = QString::fromUtf8(c).repeated(chinese ? bytes / 2 : bytes);
        if (fm.horizontalAdvance(name) > fm.horizontalAdvance(widest))
            widest = name;
    }
    return widest;
}

// The dialog's edit as shown, without the focus and selection it opens with.
void Unfocus(fx::TRoundEdit& box)
{
    box.InnerEdit()->deselect();
    box.InnerEdit()->clearFocus();
}

TEST_F(ValueDisplays, NameBoxesShowTheWidestNameWhole)
{
    TDeviceDialogs& d = *w->DeviceDialogs();
    for (const auto& [language, size] : kLanguagesAndSizes) {
        if (size.width() != kDesignWidth)
            continue; // the dialogs keep their size
        Language(language);
        for (const bool chinese : {false, true}) {
            if (chinese && language[0] == 'E')
                continue; // the English code page holds no Chinese
            SCOPED_TRACE(std::string(language) + (chinese ? " Chinese name" : " Latin name"));
            const QString name = WidestName(*d.fmChNameList->Edits[0], kChannelNameBytes, chinese);
            for (int ch = 0; ch < kChannelCount; ++ch)
                w->Matrix().SetChannelName(ch, rules::ChannelNameField(name, CurrentCodePage()));
            d.fmChNameList->Show();
            for (fx::TRoundEdit* box : d.fmChNameList->Edits) {
                Unfocus(*box);
                ASSERT_EQ(box->Text(), name);
                EXPECT_TRUE(testapp::ShowsWhole(*box));
            }
            d.fmChNameList->Close();
            d.fmChannelName->SetChannel(4);
            d.fmChannelName->SetNameText(name);
            d.fmChannelName->Show();
            Unfocus(*d.fmChannelName->edName);
            EXPECT_TRUE(testapp::ShowsWhole(*d.fmChannelName->edName));
            d.fmChannelName->Close();
            const QString preset = WidestName(*d.fmStoreName->edName, kPresetNameBytes, chinese);
            d.fmStorePreset->SetPresetName(2, Utf8ToCodePage(preset.toStdString(), CurrentCodePage()));
            d.fmStorePreset->Show();
            d.fmStorePreset->vledPresetNameSelectCell(3);
            Unfocus(*d.fmStoreName->edName);
            ASSERT_EQ(d.fmStoreName->edName->Text(), preset);
            EXPECT_TRUE(testapp::ShowsWhole(*d.fmStoreName->edName));
            d.fmStoreName->Close();
            d.fmStorePreset->Close();
        }
    }
}

} // namespace
