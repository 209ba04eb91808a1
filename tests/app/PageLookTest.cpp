// What the pages draw: the graph view radios show their mark where a person clicks, the gain
// strips' buttons hold their captions whole.
#include "app/dialogs/LinkDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/main/TfmMain.h"
#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "curves/CurveColours.h"
#include "eq/PeqTableCore.h"

#include "TestApp.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace app;

namespace
{

class PageLook : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        testapp::EnsureApp();
        w = new TfmMain();
        w->CreateDialogs();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    static void TearDownTestSuite()
    {
        w->SetExitConfirmed(true);
        delete w;
        w = nullptr;
    }
    template <class T> static T* Get(const QString& name) { return w->Get<T>(name); }
    static void Open(const QString& page)
    {
        if (auto* b = Get<sk::TSkBmpButton>(QStringLiteral("rzbMenu") + page))
            b->Click();
        QCoreApplication::processEvents();
    }
    static inline TfmMain* w = nullptr;
};

// Pixels of the radio's mark: the green dot inside its ring.
int MarkPixels(QWidget* radio)
{
    const QImage img = radio->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.green() > 180 && c.red() < 80 && c.blue() < 80;
        }
    return n;
}

// The centre of the ring the radio draws (light grey outline), in the radio's pixels.
QPoint RingCentre(QWidget* radio)
{
    const QImage img = radio->grab().toImage();
    QRect ring;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width() / 2; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.red() == c.green() && c.green() == c.blue() &&
                std::abs(c.red() - 200) < 30)
                ring |= QRect(x, y, 1, 1);
        }
    return ring.center();
}

TEST_F(PageLook, GraphViewRadiosShowTheirMarkAndAClickMovesIt)
{
    for (int ch : {0, 5}) {
        const QString s = ChannelTitle(ch);
        SCOPED_TRACE(s.toStdString());
        Open(s);
        auto* gain = Get<TRadioButton>(QStringLiteral("rbShowGain") + s);
        auto* phase = Get<TRadioButton>(QStringLiteral("rbShowPhase") + s);
        ASSERT_TRUE(gain && phase && gain->isVisible());
        // The graph starts in the magnitude view: Gain is marked, Phase not.
        EXPECT_GT(MarkPixels(gain), 4);
        EXPECT_EQ(MarkPixels(phase), 0);
        // A click on the Phase ring, through the window, moves the mark.
        const QPoint at = phase->mapTo(w, RingCentre(phase));
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(MarkPixels(gain), 0);
        EXPECT_GT(MarkPixels(phase), 4);
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, gain->mapTo(w, RingCentre(gain)));
        QCoreApplication::processEvents();
        EXPECT_GT(MarkPixels(gain), 4);
        EXPECT_EQ(MarkPixels(phase), 0);
    }
}

TEST_F(PageLook, PolarityAndMuteCaptionsFitTheirButtons)
{
    // Both captions of the polarity button and the mute caption, on the Gain page and the channel strips.
    for (const char* stem : {"rzbPhaseBackup", "rzbMuteBackup", "rzbPhase", "rzbMute"})
        for (int ch = 0; ch < 9; ++ch) {
            auto* b = Get<sk::TSkBmpButton>(QString::fromLatin1(stem) + ChannelTitle(ch));
            ASSERT_NE(b, nullptr) << stem << ch;
            const QFontMetrics fm(b->Font().ToQFont());
            for (const char* caption : {"Inverse", "Normal", "Mute"})
                EXPECT_LE(fm.horizontalAdvance(QString::fromLatin1(caption)) + 8, b->Width())
                    << stem << ch << " " << caption;
        }
}

// Ink of a name label as drawn: the pixels that are neither the white name area nor the frame's.
QRect Ink(const QImage& img, const QRect& white)
{
    QRect ink;
    for (int y = white.top(); y <= white.bottom(); ++y)
        for (int x = white.left(); x <= white.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Every name a device can hold (8 bytes: 8 Latin letters, 4 Chinese characters) shows whole inside its
// frame, in both languages, however wide its letters; only a longer one is shortened, whole in its
// hint.
TEST_F(PageLook, MatrixNamesShowWholeInsideTheirFrames)
{
    Open(QStringLiteral("Matrix"));
    struct Case {
        const char* label;
        const char* frame;
        QString name;
        bool shortened;
    } cases[] = {{"lbMatrixChNameOut2", "spMatrixNameOut2", QStringLiteral("Sub Left"), false},
                 {"lbMatrixChNameInA", "spMatrixNameInA", QStringLiteral("Mid High"), false},
                 {"lbMatrixChNameOut2", "spMatrixNameOut2", QStringLiteral("WWWWWWWW"), false},
                 {"lbMatrixChNameInB", "spMatrixNameInB", QStringLiteral("MMMMMMMM"), false},
                 {"lbMatrixChNameOut5", "spMatrixNameOut5", QString::fromUtf8("左低音箱"), false},
                 {"lbMatrixChNameInC", "spMatrixNameInC", QString::fromUtf8("中高音右"), false},
                 {"lbMatrixChNameOut3", "spMatrixNameOut3", QStringLiteral("Sub"), false},
                 {"lbMatrixChNameOut4", "spMatrixNameOut4", QStringLiteral("WWWWWWWWWWWWWW"), true}};
    for (const char* language : {"ChineseSimplified", "English"}) {
        w->LanguageClick(w->MenuItem(QString::fromLatin1(language)));
        QCoreApplication::processEvents();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.label + " " + c.name.toStdString());
            auto* label = Get<TNameLabel>(QString::fromLatin1(c.label));
            auto* frame = Get<QWidget>(QString::fromLatin1(c.frame));
            ASSERT_TRUE(label && frame);
            label->SetCaption(c.name);
            QCoreApplication::processEvents();
            // Every white pixel of the name lies inside the frame.
            const QImage img = label->grab().toImage();
            const QRect inFrame = frame->geometry().translated(-label->pos());
            QRect white;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) == qRgb(255, 255, 255))
                        white |= QRect(x, y, 1, 1);
            EXPECT_FALSE(white.isEmpty());
            EXPECT_TRUE(inFrame.contains(white)) << white.x() << "," << white.width();
            // The name is drawn whole, its ink clear of the white area's sides.
            EXPECT_EQ(label->ShownText() == c.name, !c.shortened) << label->ShownText().toStdString();
            EXPECT_EQ(label->Hint(), c.shortened ? c.name : QString());
            const QRect ink = Ink(img, white);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GT(ink.left(), white.left());
            EXPECT_LT(ink.right(), white.right());
            EXPECT_GE(ink.height(), 7) << "too small to read"; // capitals at 10 pixels
            EXPECT_EQ(label->Caption(), c.name);
        }
    }
}

TEST_F(PageLook, MatrixBlockNamesFitTheirFrames)
{
    Open(QStringLiteral("Matrix"));
    for (const char* block : {"XoverOut1", "DelayOut6", "PhaseOut3", "HpLpInA", "DelayInC", "GeqInB"}) {
        const QString n = QString::fromLatin1(block);
        auto* label = Get<fw::TControl>(QStringLiteral("lbMatrix") + n);
        auto* frame = Get<QWidget>(QStringLiteral("spMatrix") + n);
        ASSERT_TRUE(label && frame) << block;
        const QFontMetrics fm(label->Font().ToQFont());
        EXPECT_LE(fm.horizontalAdvance(label->Caption()) + 4, frame->width()) << block;
        EXPECT_EQ(label->Font().Color(), fw::clWhite) << block;
    }
}

// WCAG contrast of two screen colours.
double Contrast(QRgb a, QRgb b)
{
    return fw::Contrast(fw::RGB(qRed(a), qGreen(a), qBlue(a)), fw::RGB(qRed(b), qGreen(b), qBlue(b)));
}

// How well the text drawn in `area` of a screen grab reads: per pixel row, the background is the
// colour at the area's left edge (`inset` pixels in) and the text's core is the pixel farthest from
// it; the median of the rows that carry text (a face's gradient makes rows differ). Glyph cores carry
// the text's full colour, antialiased edges less.
double TextContrast(const QImage& img, const QRect& area, int inset)
{
    std::vector<double> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb back = img.pixel(area.left() + inset, y);
        double best = 1.0;
        for (int x = area.left() + inset; x <= area.right() - inset; ++x)
            best = std::max(best, Contrast(back, img.pixel(x, y)));
        if (best > 1.05)
            rows.push_back(best);
    }
    if (rows.empty())
        return 1.0;
    std::sort(rows.begin(), rows.end());
    return rows[rows.size() / 2];
}

// Every text of the band table and the lit cut bypass reaches 3:1 against what is behind it, measured
// on the page as drawn: each band number (its colour stays the band's, as a fill), the current row's
// values and a lit Bypass. The numbers keep the colours of the graph's markers.
TEST_F(PageLook, BandTableTextsReachThreeToOne)
{
    for (int ch : {0, 3}) {
        const QString s = ChannelTitle(ch);
        SCOPED_TRACE(s.toStdString());
        Open(s);
        auto* peq = Get<eq::TPeqTableCore>(QStringLiteral("peqPeq") + s);
        auto* cut = Get<sk::TSkBmpButton>(QStringLiteral("rzbLowCutBypass") + s);
        ASSERT_TRUE(peq && cut);
        peq->SetNowIndex(1);
        cut->SetDown(true);
        QCoreApplication::processEvents();
        const QImage page = w->grab().toImage();
        auto within = [&](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
        for (int row = 0; row < peq->ChannelNumber(); ++row) {
            SCOPED_TRACE(row + 1);
            sk::TSkLabel* number = peq->NumberLabel(row);
            ASSERT_NE(number, nullptr);
            EXPECT_GE(TextContrast(page, within(number), 1), 3.0) << "band number";
            // The band's colour, its marker's on the graph, stays with its number (drawn behind it).
            const fw::TColor band = MarkerColourCycle[std::size_t(row) % MarkerColourCycle.size()];
            EXPECT_EQ(page.pixel(within(number).topLeft() + QPoint(1, 1)) & 0xFFFFFF,
                      fw::ToQColor(band).rgb() & 0xFFFFFF);
        }
        for (QWidget* e : {static_cast<QWidget*>(peq->FreqEdit(1)), static_cast<QWidget*>(peq->GainEdit(1))})
            EXPECT_GE(TextContrast(page, within(e), 2), 3.0) << "current row";
        EXPECT_NE(page.pixel(within(peq->FreqEdit(1)).topLeft() + QPoint(2, 2)),
                  page.pixel(within(peq->FreqEdit(0)).topLeft() + QPoint(2, 2)))
            << "the current row does not stand out";
        EXPECT_GE(TextContrast(page, within(cut).adjusted(0, 6, 0, -6), 6), 3.0) << "lit Bypass";
        cut->SetDown(false);
    }
}

// The lit (held down) buttons of the pages read their white captions at 3:1 or better: the polarity,
// the matrix routing and the graphic equaliser's channel selector.
TEST_F(PageLook, LitButtonCaptionsReachThreeToOne)
{
    struct Case {
        const char* page;
        const char* button;
    } cases[] = {{"Out1", "rzbPhaseOut1"}, {"Matrix", "rzbAMatrixOut1"}, {"Geq", "rzbGeqSelInB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Open(QString::fromLatin1(c.page));
        auto* b = Get<sk::TSkBmpButton>(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        const bool was = b->Down();
        b->SetDown(true);
        QCoreApplication::processEvents();
        ASSERT_TRUE(b->isVisible());
        const QImage page = w->grab().toImage();
        const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_GE(TextContrast(page, at.adjusted(0, 6, 0, -6), 6), 3.0);
        b->SetDown(was);
    }
}

// The overlay buttons above the graphs read their channels' names at 3:1 or better, as drawn; a
// channel colour too dark for that frames its button instead (InA's purple on the Gain page and on
// the InB page).
TEST_F(PageLook, OverlayCaptionsReachThreeToOne)
{
    for (const char* page : {"Gain", "InB", "Out1"}) {
        SCOPED_TRACE(page);
        Open(QString::fromLatin1(page));
        const QImage drawn = w->grab().toImage();
        int seen = 0;
        for (auto* b : testapp::ChildrenOf<sk::TLedPowerButton>(w)) {
            if (!b->objectName().startsWith(u"vrbShow") || !b->isVisibleTo(w) || !b->isVisible())
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            ++seen;
            const fw::TRect& t = b->TextBounds();
            const QRect at(b->mapTo(w, QPoint(t.Left, t.Top)), QSize(t.Width(), t.Height()));
            EXPECT_GE(TextContrast(drawn, at.adjusted(-2, 0, 2, 0), 1), 3.0);
            const fw::TColor channel = ChannelColours[std::size_t(b->Tag())];
            if (fw::Contrast(channel, b->Color()) < 3.0) {
                EXPECT_EQ(drawn.pixel(b->mapTo(w, QPoint(0, b->height() / 2))) & 0xFFFFFF,
                          fw::ToQColor(channel).rgb() & 0xFFFFFF)
                    << "the channel's colour does not frame its button";
            }
        }
        EXPECT_GE(seen, 2);
    }
}

// The link selection's lit buttons (each channel's own, at first) read their white captions at 3:1 or
// better, as drawn.
TEST_F(PageLook, LinkSelectionLitCaptionsReachThreeToOne)
{
    TfmLinkSel* dialog = w->LinkDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->resize(dialog->size()); // laid out as shown
    const QImage drawn = dialog->grab().toImage();
    int lit = 0;
    for (auto* b : testapp::ChildrenOf<sk::TSkBmpButton>(dialog)) {
        if (!b->Down())
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        ++lit;
        const QRect at(b->mapTo(dialog, QPoint(0, 0)), b->size());
        EXPECT_GE(TextContrast(drawn, at.adjusted(0, 6, 0, -6), 6), 3.0);
    }
    EXPECT_GT(lit, 0) << "no lit button";
}

} // namespace
