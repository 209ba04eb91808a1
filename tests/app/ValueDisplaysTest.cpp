// The value displays of every page and the name boxes of the dialogs draw every text they can hold in
// one size and show the widest whole, in both languages, at the design size and a larger one.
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
#include <QKeyEvent>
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

// A display with what a person moves to change it (its fader or up-down, and the delay's unit).
struct Display {
    fx::TRoundEdit* box = nullptr;
    QString page;
    std::function<void(int)> move;
    int min = 0, max = 0;
    std::function<void()> unit; // the delay's unit chosen first, or none
};

// The page a control is on: the suffix of its page's parameter box (rzgParamInA: InA).
QString PageOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->objectName().startsWith(u"rzgParam"))
            return w->objectName().mid(8);
    return {};
}

// A display's kind: its name without its channels (cvdCompThresholdOut3, cvdBMatrixOut2: cvdCompThreshold,
// cvdMatrix).
QString KindOf(const fx::TRoundEdit& box)
{
    static const QRegularExpression channel(QStringLiteral("(In[ABC]|Out[1-6])$|(?<=^cvd)[ABC](?=Matrix)"));
    return QString(box.Name()).remove(channel);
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

// Every position of a range up to 300 long; the ends and 300 steps between them of a longer one (the
// texts of a range differ in width by their digits' count, sign and unit, each over a run of positions).
std::vector<int> Positions(int min, int max)
{
    std::vector<int> p;
    const int step = std::max(1, (max - min) / 300);
    for (int v = min; v < max; v += step)
        p.push_back(v);
    p.push_back(max);
    return p;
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
            all.push_back(d);
        }
    }
    return all;
}

// The pixel size a display draws its text in.
int Pixels(fx::TRoundEdit& box)
{
    return box.InnerEdit()->font().pixelSize();
}

// Drives the display through its range: every text in the size it drew first. Returns that size and
// leaves the display at the position of its widest text in that size, whose whole ink it shows.
int DriveThroughRange(const Display& d)
{
    if (d.unit)
        d.unit();
    d.move(d.min);
    EXPECT_TRUE(testapp::ShowsWhole(*d.box)) << "at its least";
    const int size = Pixels(*d.box);
    const QFontMetricsF fm(d.box->InnerEdit()->font());
    qreal widest = -1;
    int at = d.min;
    for (int p : Positions(d.min, d.max)) {
        d.move(p);
        const QString text = d.box->Text();
        if (Pixels(*d.box) != size) {
            ADD_FAILURE() << d.box->Name().toStdString() << " draws \"" << text.toStdString() << "\" in "
                          << Pixels(*d.box) << " px, its least in " << size << " px";
            break;
        }
        if (fm.horizontalAdvance(text) >= widest) {
            widest = fm.horizontalAdvance(text);
            at = p;
        }
    }
    d.move(at);
    EXPECT_TRUE(testapp::ShowsWhole(*d.box)) << "at its widest";
    return size;
}

// Dragged or stepped through its range, every display draws each of its texts in one size, its widest
// whole, and so does every display of its kind on its page: in both languages, at the design size and a
// larger one.
TEST_F(ValueDisplays, EveryDisplayDrawsItsRangeInOneSizeAndWhole)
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
            std::map<QString, std::pair<int, QString>> kinds; // a kind's size and its first display
            for (const Display* d : onPage) {
                SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width()) + " " +
                             d->box->Name().toStdString());
                const int px = DriveThroughRange(*d);
                const auto [first, fresh] = kinds.try_emplace(KindOf(*d->box), px, d->box->Name());
                EXPECT_EQ(px, first->second.first) << "beside " << first->second.second.toStdString();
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

// Types the name into the box key by key over an empty text: every text in one size, the name whole.
void TypeKeyByKey(fx::TRoundEdit& box, const QString& name)
{
    QLineEdit& edit = *box.InnerEdit();
    edit.clear();
    const int size = Pixels(box);
    for (const QChar c : name) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
        EXPECT_EQ(Pixels(box), size) << box.Name().toStdString() << " \"" << edit.text().toStdString() << '"';
    }
    ASSERT_EQ(edit.text(), name);
    Unfocus(box);
    EXPECT_TRUE(testapp::ShowsWhole(box));
}

// The name boxes show the widest name their field holds whole, and draw every name typed into them
// in one size.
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
                EXPECT_EQ(Pixels(*box), Pixels(*d.fmChNameList->Edits[0])) << box->Name().toStdString();
            }
            TypeKeyByKey(*d.fmChNameList->Edits[8], name);
            d.fmChNameList->Close();
            d.fmChannelName->SetChannel(4);
            d.fmChannelName->SetNameText(name);
            d.fmChannelName->Show();
            Unfocus(*d.fmChannelName->edName);
            EXPECT_TRUE(testapp::ShowsWhole(*d.fmChannelName->edName));
            TypeKeyByKey(*d.fmChannelName->edName, name);
            d.fmChannelName->Close();
            const QString preset = WidestName(*d.fmStoreName->edName, kPresetNameBytes, chinese);
            d.fmStorePreset->SetPresetName(2, Utf8ToCodePage(preset.toStdString(), CurrentCodePage()));
            d.fmStorePreset->Show();
            d.fmStorePreset->vledPresetNameSelectCell(3);
            Unfocus(*d.fmStoreName->edName);
            ASSERT_EQ(d.fmStoreName->edName->Text(), preset);
            EXPECT_TRUE(testapp::ShowsWhole(*d.fmStoreName->edName));
            TypeKeyByKey(*d.fmStoreName->edName, preset);
            d.fmStoreName->Close();
            d.fmStorePreset->Close();
        }
    }
}

} // namespace
