// The sibling band tables as widgets: the five-type table, the fifteen-band half-decibel table and the
// plain table, each with its number texts, grids, change events and layout.
#include "eq/TMyPEQ.h"
#include "eq/TMyPEQGain.h"

#include "controls/panels/SkComboBox.h"
#include "framework/FloatFormat.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <algorithm>

using namespace eq;

using testapp::EnsureApp;

namespace
{
// Always commits with Return after replacing the text.
void Type(QLineEdit* e, const char* text)
{
    testapp::TypeOver(e, QString::fromLatin1(text));
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(e, &k);
}

// The user's separator for one test, put back afterwards.
struct Separator {
    explicit Separator(char c) : old(fw::UserDecimalSeparator()) { fw::SetUserDecimalSeparator(c); }
    ~Separator() { fw::SetUserDecimalSeparator(old); }
    char old;
};

struct Tables : ::testing::Test {
    void SetUp() override { EnsureApp(); }
    // Each test starts from "." whatever separator the process had, and the member's destructor
    // puts the old one back after the test.
    Separator dot{'.'};
};
} // namespace

TEST_F(Tables, FiveTypeTableStartsAndShowsGeneralTexts)
{
    TMyPEQGain peq;
    peq.resize(520, 300);
    peq.SetChannelNumber(9);
    int changes = 0;
    peq.OnChange = [&](fw::TControl*) { ++changes; };
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        // Before any value is set, each row shows 0dB, Q 1.26, its row number as the frequency and
        // five types, and it defaults to type 1.
        EXPECT_EQ(peq.GainEdit(row)->text(), QStringLiteral("0dB"));
        EXPECT_EQ(peq.QEdit(row)->text(), QStringLiteral("1.26"));
        EXPECT_EQ(peq.FreqEdit(row)->text(), QString::number(row));
        EXPECT_EQ(peq.TypeBox(row)->Count(), 5);
        EXPECT_EQ(peq.GetTypeValue(row), 1);
    }
    EXPECT_EQ(peq.TypeBox(0)->Items()[4], QStringLiteral(" High Cut   "));
    peq.SetEqParamValue(2, 1000.0, 20, -1.26, 4, false);
    // -1.26 dB is held as -13 tenths, but the text keeps the value as given.
    EXPECT_EQ(peq.GetGainPosition(2), -13);
    EXPECT_EQ(peq.GainEdit(2)->text(), QStringLiteral("-1.26dB"));
    EXPECT_EQ(peq.FreqEdit(2)->text(), QStringLiteral("1.00KHz"));
    peq.SetEqParamValue(3, 1000.0, 20, 0.0, 0, false);
    EXPECT_EQ(peq.GainEdit(3)->text(), QStringLiteral("0dB"));
    // Type 5 is refused, so row 3 keeps type 0, and only the two SetEqParamValue calls fired
    // OnChange.
    peq.SetTypeValue(3, 5); // not one of the five types
    EXPECT_EQ(peq.GetTypeValue(3), 0);
    EXPECT_EQ(changes, 2);
    struct Case {
        const char* typed;
        const char* shown;
        int position;
    } typed[] = {{"1.5", "1.5dB", 15}, {"20", "12dB", 120}, {"-0.3", "-0.3dB", -3}, {"x", "-0.3dB", -3}};
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        Type(peq.GainEdit(4), c.typed);
        EXPECT_EQ(peq.GainEdit(4)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(peq.GetGainPosition(4), c.position);
    }
    peq.SetChannelNumber(60);
    EXPECT_EQ(peq.ChannelNumber(), 50);
}

TEST_F(Tables, FiveTypeTableKeepsTypesAndTextsAcrossLanguageAndResize)
{
    TMyPEQGain peq;
    peq.resize(520, 300);
    peq.SetChannelNumber(6);
    for (int row = 0; row < 6; ++row)
        peq.SetTypeValue(row, row % 5);
    peq.ChangeLanguage();
    peq.resize(640, 360);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(peq.GetTypeValue(row), row % 5);
        EXPECT_EQ(peq.TypeBox(row)->ItemIndex(), row % 5);
        EXPECT_EQ(peq.TypeBox(row)->Count(), 5);
        EXPECT_EQ(peq.BypassButton(row)->Caption(), QStringLiteral("   BYPASS   "));
    }
}

TEST_F(Tables, UserSeparatorGoesIntoQAndGainTextsOnly)
{
    // Declared after the fixture's separator, so it is destroyed first and "." is restored before
    // the fixture restores its own saved value.
    Separator comma(',');
    TMyPEQGain five;
    five.SetChannelNumber(2);
    five.SetEqParamValue(0, 1530.0, 35, 1.5, 0, false);
    // Q and gain texts take the user's separator, while frequency texts always use ".".
    EXPECT_EQ(five.QEdit(0)->text(), QStringLiteral("3,00"));
    EXPECT_EQ(five.GainEdit(0)->text(), QStringLiteral("1,5dB"));
    // Step count 18.40 with either separator: the same grid point, written with ".".
    EXPECT_EQ(five.GetFreqPosition(0), 18);
    EXPECT_EQ(five.FreqEdit(0)->text(), QStringLiteral("1.52KHz"));
    EXPECT_EQ(five.QEdit(1)->text(), QStringLiteral("1,26"));
    // Typed values still take "." as the point.
    Type(five.GainEdit(1), "2.5");
    EXPECT_EQ(five.GetGainPosition(1), 25);
    EXPECT_EQ(five.GainEdit(1)->text(), QStringLiteral("2,5dB"));
    TMyPEQ plain;
    EXPECT_EQ(plain.QEdit(0)->text(), QStringLiteral("1,26"));
    Type(plain.GainEdit(0), "3.5");
    EXPECT_EQ(plain.GainEdit(0)->text(), QStringLiteral("3,5dB"));
    Type(plain.QEdit(0), "2.5");
    EXPECT_EQ(plain.QEdit(0)->text(), QStringLiteral("2,50"));
}

TEST_F(Tables, FifteenBandTable)
{
    // Gain in this table moves in half-decibel steps, so a gain position counts half decibels.
    TMyPEQHpLp peq;
    peq.resize(520, 420);
    int changes = 0;
    peq.OnChange = [&](fw::TControl*) { ++changes; };
    EXPECT_EQ(peq.ChannelNumber(), 15);
    for (int row = 0; row < 15; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(peq.FreqEdit(row)->text(), QStringLiteral("1.00KHz"));
        EXPECT_EQ(peq.GainEdit(row)->text(), QStringLiteral("0dB"));
        EXPECT_EQ(peq.QEdit(row)->text(), QStringLiteral("1.26"));
    }
    // The row's colour fills its number's cell; the number is black or white, whichever reads on it.
    EXPECT_EQ(peq.NumberLabel(13)->Color(), fw::RGB(192, 192, 192));
    EXPECT_EQ(peq.NumberLabel(13)->Font().Color(), fw::clBlack);
    EXPECT_EQ(peq.NumberLabel(14)->Color(), fw::RGB(0, 0, 0));
    EXPECT_EQ(peq.NumberLabel(14)->Font().Color(), fw::clWhite);
    peq.SetChannelNumber(15);
    peq.SetChannelNumber(20);
    // 20 is over the fifteen rows, so the count stays 15. Changing the row count fires no change
    // event.
    EXPECT_EQ(peq.ChannelNumber(), 15);
    peq.SetChannelNumber(12);
    EXPECT_EQ(peq.ChannelNumber(), 12);
    EXPECT_EQ(changes, 0);
    peq.SetChannelNumber(15);

    struct Case {
        const char* name;
        void (*set)(TMyPEQHpLp&);
        int position;
        const char* shown;
        double db;
    } sets[] = {
        {"SetGainValue 3.5", [](TMyPEQHpLp& p) { p.SetGainValue(1, 3.5f); }, 7, "3.5dB", 3.5},
        {"SetGainValue -0.5", [](TMyPEQHpLp& p) { p.SetGainValue(1, -0.5f); }, -1, "-0.5dB", -0.5},
        {"param 1.75", [](TMyPEQHpLp& p) { p.SetEqParamValue(1, 1000.f, 20.f, 1.75f, 0, false); }, 3,
         "1.75dB", 1.5},
        {"param -1.25", [](TMyPEQHpLp& p) { p.SetEqParamValue(1, 1000.f, 20.f, -1.25f, 0, false); }, -2,
         "-1.25dB", -1.0},
        {"param 1.9", [](TMyPEQHpLp& p) { p.SetEqParamValue(1, 1000.f, 20.f, 1.9f, 0, false); }, 3,
         "1.89999997615814dB", 1.5},
    };
    for (const auto& c : sets) {
        SCOPED_TRACE(c.name);
        changes = 0;
        c.set(peq);
        EXPECT_EQ(peq.GetGainPosition(1), c.position);
        EXPECT_EQ(peq.GainEdit(1)->text(), QString::fromLatin1(c.shown));
        EXPECT_DOUBLE_EQ(peq.GetGainValue(1), c.db);
        EXPECT_EQ(changes, 1);
    }
    struct Typed {
        const char* typed;
        const char* shown;
        int position;
    } typed[] = {{"12.9", "12dB", 24}, {"3.67", "3.5dB", 7},   {"3.", "3.5dB", 7}, {".3", "3.5dB", 7},
                 {"3.4", "3dB", 6},    {"-3.7", "-3.5dB", -7}, {".5", "0.5dB", 1}};
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        changes = 0;
        Type(peq.GainEdit(2), c.typed);
        EXPECT_EQ(peq.GainEdit(2)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(peq.GetGainPosition(2), c.position);
        EXPECT_EQ(changes, 1); // accepted or refused, the host re-reads the row
    }
    peq.SetBypassValue(3, true);
    // ByPassClick toggles row 5 only. Row 3, bypassed from code, stays bypassed.
    peq.ByPassClick(5);
    EXPECT_TRUE(peq.GetBypassValue(3));
    EXPECT_TRUE(peq.GetBypassValue(5));
    EXPECT_FALSE(peq.GetBypassValue(4));
    // Rows past the fifteen slots change nothing.
    changes = 0;
    peq.SetGainValue(15, 3.0f);
    peq.SetEqParamValue(-1, 100.f, 1.f, 1.f, 1, true);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(peq.GetTypeValue(15), -1);
}

TEST_F(Tables, PlainTableStartsWithItsControls)
{
    TMyPEQ peq;
    // Each row is built with three type entries, a ByPass box and a spinner for each of its three
    // number cells.
    peq.show();
    EXPECT_EQ(peq.ChannelNumber(), 15);
    for (int row = 0; row < 15; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(peq.FreqEdit(row)->text(), QStringLiteral("1.00KHz"));
        EXPECT_EQ(peq.QEdit(row)->text(), QStringLiteral("1.26"));
        EXPECT_EQ(peq.GainEdit(row)->text(), QStringLiteral("0dB"));
        EXPECT_EQ(peq.TypeBox(row)->currentText(), QStringLiteral("Low Shelf"));
        EXPECT_EQ(peq.TypeBox(row)->count(), 3);
        EXPECT_EQ(peq.BypassBox(row)->text(), QStringLiteral("ByPass"));
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(peq.Spinner(row, k)->isVisible());
    }
    EXPECT_NE(PlainNumberColour(14), PlainNumberColour(13));
    // The value is stored as a float, so 1.26 comes back as its single-precision neighbour.
    EXPECT_DOUBLE_EQ(peq.GetQValue(1), 1.2599999904632568); // the single-precision table
}

TEST_F(Tables, PlainTableChangeEvents)
{
    TMyPEQ peq;
    int changes = 0;
    peq.OnChange = [&](TMyPEQ*) { ++changes; };
    struct Case {
        const char* name;
        void (*act)(TMyPEQ&);
        int changes;
    } cases[] = {
        {"SetQValue fires nothing", [](TMyPEQ& p) { p.SetQValue(2, 30.f); }, 0},
        {"bypass ticked from code: box click and change", [](TMyPEQ& p) { p.SetBypassValue(2, true); }, 2},
        {"bypass already ticked", [](TMyPEQ& p) { p.SetBypassValue(2, true); }, 1},
        {"bypass cleared", [](TMyPEQ& p) { p.SetBypassValue(2, false); }, 2},
        {"type", [](TMyPEQ& p) { p.SetTypeValue(2, 2); }, 1},
        {"frequency", [](TMyPEQ& p) { p.SetFreqValue(2, 500.f); }, 1},
        {"gain", [](TMyPEQ& p) { p.SetGainValue(2, 3.5f); }, 1},
        {"channel number", [](TMyPEQ& p) { p.SetChannelNumber(8); }, 0},
        {"row outside", [](TMyPEQ& p) { p.SetGainValue(15, 1.f); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        c.act(peq);
        EXPECT_EQ(changes, c.changes);
    }
    // Q index 30 is shown as 2.20, gain 3.5 dB is held as 7 half steps and 500 Hz sits at
    // frequency position -30.
    EXPECT_EQ(peq.GetQIndex(2), 30);
    EXPECT_EQ(peq.QEdit(2)->text(), QStringLiteral("2.20"));
    EXPECT_EQ(peq.GetTypeValue(2), 2);
    EXPECT_EQ(peq.GetGainPosition(2), 7);
    EXPECT_EQ(peq.GetFreqPosition(2), -30);
    EXPECT_EQ(peq.FreqEdit(2)->text(), QStringLiteral("500.0Hz"));
    peq.SetFreqValue(3, 11850.f); // longer than a typed text may be, shown whole
    EXPECT_EQ(peq.FreqEdit(3)->text(), QStringLiteral("11.85KHz"));
}

TEST_F(Tables, PlainTableTypedValues)
{
    TMyPEQ peq;
    int changes = 0;
    peq.OnChange = [&](TMyPEQ*) { ++changes; };
    struct Case {
        const char* name;
        int edit;
        const char* text;
        const char* shown;
    } cases[] = {
        {"frequency 1,5 refused", 0, "1,5", "1.00KHz"},
        {"Q 1,5 refused", 1, "1,5", "1.26"},
        {"gain 1,5 refused", 2, "1,5", "0dB"},
        {"Q 500", 1, "500", "128.00"},
        {"frequency 1.5k", 0, "1.5k", "1.52KHz"},
        {"frequency 0.0 refused", 0, "0.0", "1.52KHz"},
        {"Q 00 refused", 1, "00", "128.00"},
        {"gain 3.67", 2, "3.67", "3.5dB"},
        {"gain -.3 refused", 2, "-.3", "3.5dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        QLineEdit* e = c.edit == 0 ? peq.FreqEdit(0) : c.edit == 1 ? peq.QEdit(0) : peq.GainEdit(0);
        Type(e, c.text);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.shown));
        // After every commit, accepted or refused, the cursor sits at the end of the text.
        EXPECT_EQ(e->cursorPosition(), e->text().size());
        EXPECT_EQ(changes, 1);
    }
    // 500 is clamped to the top Q index of 100, shown as 128.00, and the refused "00" keeps it.
    EXPECT_EQ(peq.GetQIndex(0), 100);
}

TEST_F(Tables, PlainTableLayoutKeepsTypesAndShrinksSmallTables)
{
    TMyPEQ peq;
    peq.show(); // the relayout follows the size the window system reports
    peq.resize(490, 400);
    QApplication::processEvents();
    for (int row = 0; row < 15; ++row)
        peq.SetTypeValue(row, row % 3);
    // Row 2 of 15 rows at 490 x 400: W = 81, H = (400 - 15 - 30) / 16 = 22.
    EXPECT_EQ(peq.NumberLabel(2)->geometry(), QRect(8, 24 * 2 + 22 + 17, 20, 20));
    // The gain edit starts at x 28 + 162 + 36 = 226, one pixel above the label, and is W wide and
    // H high.
    EXPECT_EQ(peq.GainEdit(2)->geometry(), QRect(28 + 2 * 81 + 36, 24 * 2 + 22 + 17 - 1, 81, 22));
    EXPECT_EQ(peq.Spinner(2, 2)->geometry(),
              QRect(peq.GainEdit(2)->geometry().right() + 1 - 22, peq.GainEdit(2)->y() + 2, 20, 21));
    EXPECT_EQ(peq.Title(3)->pos(), QPoint(12 * 3 + 2 * 81 + 33, 15));
    peq.SetChannelNumber(4);
    // With four rows at a height of 200, the rows shrink to 18 pixels, and rows past the count are
    // hidden and parked at y 10000. Their types are still kept.
    peq.resize(500, 200);
    QApplication::processEvents();
    for (int row = 0; row < 15; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(peq.GetTypeValue(row), row % 3);
    }
    EXPECT_EQ(peq.NumberLabel(0)->height(), 18);
    EXPECT_EQ(peq.Spinner(3, 1)->height(), 18);
    EXPECT_FALSE(peq.NumberLabel(4)->isVisibleTo(&peq));
    EXPECT_EQ(peq.NumberLabel(4)->y(), 10000);
}

namespace
{
// Each cell of row 2 confirmed by Enter and left by Tab with the text it showed: no change event, the
// values and the text as they were. Then a typed text: kept while the window loses the activation,
// taken once by Enter, and not again when the cell is left.
template <class Table> void CellsTakeOnlyTypedText(Table& peq, const int& changes)
{
    // Sends either Return or a focus event with the given reason, which is Tab by default.
    auto send = [](QLineEdit* e, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
        if (type == QEvent::KeyPress) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(e, &k);
        } else {
            QFocusEvent f(type, reason);
            QApplication::sendEvent(e, &f);
        }
    };
    const char* typed[3] = {"2k", "2.5", "3"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        QLineEdit* e = k == 0 ? peq.FreqEdit(2) : k == 1 ? peq.QEdit(2) : peq.GainEdit(2);
        const QString shown = e->text();
        const int start = changes;
        // The positions of all three cells are taken before each step, so a commit that touched
        // another cell would show up too.
        const int values[3] = {peq.GetFreqPosition(2), peq.GetQIndex(2), peq.GetGainPosition(2)};
        send(e, QEvent::KeyPress);
        send(e, QEvent::FocusOut);
        EXPECT_EQ(changes, start);
        EXPECT_EQ(e->text(), shown);
        const int after[3] = {peq.GetFreqPosition(2), peq.GetQIndex(2), peq.GetGainPosition(2)};
        EXPECT_TRUE(std::equal(values, values + 3, after));
        testapp::TypeOver(e, QString::fromLatin1(typed[k]));
        // Focus lost because the window lost the activation or a popup opened must not commit the
        // typed text.
        send(e, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        send(e, QEvent::FocusOut, Qt::PopupFocusReason);
        EXPECT_EQ(changes, start) << "the window lost the activation";
        // Return commits the text once. The Tab-reason focus-out that follows must not commit it a
        // second time.
        send(e, QEvent::KeyPress);
        send(e, QEvent::FocusOut);
        EXPECT_EQ(changes, start + 1) << "taken once";
    }
}
} // namespace

TEST_F(Tables, CellsLeftOrConfirmedAsShownChangeNothing)
{
    {
        SCOPED_TRACE("five-type table, a gain shown as -1.26dB and held as -13 tenths");
        TMyPEQGain peq;
        peq.SetChannelNumber(9);
        int changes = 0;
        peq.OnChange = [&](fw::TControl*) { ++changes; };
        // The text keeps the given -1.26, so a commit that re-read the text would move the held
        // -13 tenths and fire a change.
        peq.SetEqParamValue(2, 1000.0, 20, -1.26, 4, false);
        ASSERT_EQ(peq.GainEdit(2)->text(), QStringLiteral("-1.26dB"));
        CellsTakeOnlyTypedText(peq, changes);
    }
    {
        SCOPED_TRACE("plain table");
        TMyPEQ peq;
        int changes = 0;
        peq.OnChange = [&](TMyPEQ*) { ++changes; };
        // The gain is set from code first, before the shared check runs on row 2.
        peq.SetGainValue(2, 3.5f);
        CellsTakeOnlyTypedText(peq, changes);
    }
}
