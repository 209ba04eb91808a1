// The value converter: one value shown as an interval, a date and time and a price, the views
// rebuilding the value, and values that lie beyond the calendar or are not finite.
#include "support/TestApp.h"

#include "chart/core/ChartError.h"
#include "chart/editor/ValueConverter.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using namespace chart;
using namespace testapp;

// Each test gets a fresh form. EnsureApp comes first because the form's widgets need a
// QApplication.
class ValueConverter : public ::testing::Test
{
  protected:
    ValueConverter()
    {
        EnsureApp();
        Form = std::make_unique<TcValueConverterEditForm>();
    }
    struct Shown {
        QString date, time, weeks, days, hours, minutes, seconds, msec, integer, n32, n256;
    };
    // Reads every view back as text. A date picker left at its minimum date-time is read as
    // showing no date, so date and time come back empty for values outside the calendar.
    Shown Views() const
    {
        const bool noDate = Form->FDatePicker->dateTime() == Form->FDatePicker->minimumDateTime();
        return {noDate ? QString() : Form->FDatePicker->date().toString(Qt::ISODate),
                noDate ? QString() : Form->FTimePicker->time().toString(QStringLiteral("HH:mm:ss.zzz")),
                Form->WeeksEdit->text(),
                Form->DaysEdit->text(),
                Form->HoursEdit->text(),
                Form->MinutesEdit->text(),
                Form->SecondsEdit->text(),
                Form->MilliSecondsEdit->text(),
                Form->PriceIntegerEdit->text(),
                Form->Price32ndsEdit->text(),
                Form->Price256thsEdit->text()};
    }
    std::unique_ptr<TcValueConverterEditForm> Form;
};

// Worked first row: 45000.75 is 45000 days and 0.75 × 24 = 18 hours; 45000 / 7 = 6428.57 gives
// 6428 weeks; the fraction 0.75 is 24/32 with no 256ths. For 0.0000125 days, × 86400 gives 1.08 s,
// which shows as 1 s and 80 ms. For -100.5 the interval truncates toward zero (-100 days, -14
// weeks) but keeps 12 positive hours, while the price floors to -101 and adds +16/32. For 3e6, 3e6
// / 7 = 428571.4 gives 428571 weeks.
TEST_F(ValueConverter, ShowsOneValueInEveryView)
{
    struct Case {
        const char* name;
        double value;
        Shown want;
    } cases[] = {
        {"a date",
         45000.75,
         {"2023-03-15", "18:00:00.000", "6428", "45000", "18", "0", "0", "0", "45000", "24", "0"}},
        {"a price",
         100.5,
         {"1900-04-09", "12:00:00.000", "14", "100", "12", "0", "0", "0", "100", "16", "0"}},
        {"milliseconds",
         0.0000125,
         {"1899-12-30", "00:00:01.080", "0", "0", "0", "0", "1", "80", "0", "0", "0"}},
        {"a negative price keeps its parts in range",
         -100.5,
         {"1899-09-21", "12:00:00.000", "-14", "-100", "12", "0", "0", "0", "-101", "16", "0"}},
        // Beyond the calendar the interval still shows up to 1e14 days, then only the fraction.
        {"just beyond the calendar",
         2958466.25,
         {"", "", "422638", "2958466", "6", "0", "0", "0", "2958466", "8", "0"}},
        {"three million days", 3e6, {"", "", "428571", "3000000", "0", "0", "0", "0", "3000000", "0", "0"}},
        {"far beyond", 1e20, {"", "", "0", "0", "0", "0", "0", "0", "100000000000000000000", "0", "0"}},
        {"far below",
         -1e15 - 0.5,
         {"", "", "-142857142857142", "-1000000000000000", "12", "0", "0", "0", "-1000000000000001", "16",
          "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form->SetValue(c.value);
        const Shown s = Views();
        EXPECT_EQ(s.date, QString::fromLatin1(c.want.date.toLatin1()));
        EXPECT_EQ(s.time, c.want.time);
        EXPECT_EQ(s.weeks, c.want.weeks);
        EXPECT_EQ(s.days, c.want.days);
        EXPECT_EQ(s.hours, c.want.hours);
        EXPECT_EQ(s.minutes, c.want.minutes);
        EXPECT_EQ(s.seconds, c.want.seconds);
        EXPECT_EQ(s.msec, c.want.msec);
        EXPECT_EQ(s.integer, c.want.integer);
        EXPECT_EQ(s.n32, c.want.n32);
        EXPECT_EQ(s.n256, c.want.n256);
        // Showing a value in the views must leave the value itself unchanged.
        EXPECT_DOUBLE_EQ(Form->Value(), c.value);
    }
}

TEST_F(ValueConverter, ValuesThatAreNotFiniteShowEmptyViews)
{
    // NaN and both infinities: the derived views clear, but the value edit still shows text.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(v);
        Form->SetValue(v);
        const Shown s = Views();
        EXPECT_TRUE(s.date.isEmpty());
        EXPECT_TRUE(s.days.isEmpty());
        EXPECT_TRUE(s.integer.isEmpty());
        EXPECT_FALSE(Form->ValueEdit->text().isEmpty());
    }
}

TEST_F(ValueConverter, EditedViewsRebuildTheValue)
{
    struct Case {
        const char* name;
        double start;
        // A pointer to the edit's member, so one table can type into any field of the form.
        TcComponentEditorEdit* TcValueConverterEditForm::*edit;
        const char* typed;
        double value;
        // Price rows: 100.5 with 4 typed as 256ths is 100 + 16/32 + 4/256 = 100.515625; 8 typed as
        // 32nds replaces 16/32 and gives 100.25. Interval rows: weeks are total days / 7, so 2
        // weeks from 0 is 14, and 1 week from 3.25 keeps the 0.25 and gives 7.25. Typing "x" reads
        // as 0 minutes, which the start value already had.
        const char* days; // the interval view after the edit; the price view refreshes nothing
    } cases[] = {
        {"256ths", 100.5, &TcValueConverterEditForm::Price256thsEdit, "4", 100.515625, nullptr},
        {"32nds", 100.5, &TcValueConverterEditForm::Price32ndsEdit, "8", 100.25, nullptr},
        {"price integer beyond int", 0.5, &TcValueConverterEditForm::PriceIntegerEdit, "5000000000",
         5000000000.5, nullptr},
        {"weeks are totals", 0, &TcValueConverterEditForm::WeeksEdit, "2", 14, "14"},
        {"weeks keep the time", 3.25, &TcValueConverterEditForm::WeeksEdit, "1", 7.25, "7"},
        {"days", 45000.75, &TcValueConverterEditForm::DaysEdit, "1", 1.75, "1"},
        {"hours", 45000.75, &TcValueConverterEditForm::HoursEdit, "6", 45000.25, "45000"},
        {"milliseconds", 2, &TcValueConverterEditForm::MilliSecondsEdit, "500", 2 + 500 / 86400000.0, "2"},
        {"text in an edit counts as 0", 45000.75, &TcValueConverterEditForm::MinutesEdit, "x", 45000.75,
         "45000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form->SetValue(c.start);
        // Picks the edit named by the row out of this form.
        TcComponentEditorEdit* e = (*Form).*c.edit;
        e->setText(QString::fromLatin1(c.typed));
        // Return is what commits the typed text.
        Key(e, Qt::Key_Return);
        // The value passes through its 15-digit text.
        EXPECT_NEAR(Form->Value(), c.value, 1e-14 * std::max(1.0, std::fabs(c.value)));
        if (c.days) {
            EXPECT_EQ(Form->DaysEdit->text(), QString::fromLatin1(c.days)) << "the other views follow";
        }
    }
}

// An hour of 24 lies outside a day.
TEST_F(ValueConverter, ATimeOfDayOutOfRangeChangesNothing)
{
    std::vector<QString> logged;
    SetChartErrorLog([&](const QString& m) { logged.push_back(m); });
    Form->SetValue(45000.75);
    Form->HoursEdit->setText(QStringLiteral("24"));
    // Called directly, TimeChange throws. Through the Return key the same error is caught and
    // logged, and the value stays as it was.
    EXPECT_THROW(Form->TimeChange(), EChartError);
    Key(Form->HoursEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Form->Value(), 45000.75);
    // One message in all, across both paths.
    EXPECT_EQ(logged.size(), 1u);
    // Resets the sink, since the lambda captures the local `logged` by reference and would outlive
    // it.
    SetChartErrorLog(nullptr);
}

TEST_F(ValueConverter, PickersAndButtonsSetTheValue)
{
    // Moving the date picker one day on adds exactly 1.0. Setting the time to 06:00 replaces the
    // fraction 0.75 with 0.25.
    Form->SetValue(45000.75);
    Form->FDatePicker->setDate(QDate(2023, 3, 16));
    EXPECT_DOUBLE_EQ(Form->Value(), 45001.75);
    Form->FTimePicker->setTime(QTime(6, 0));
    EXPECT_DOUBLE_EQ(Form->Value(), 45001.25);
    Form->SetAllToZeroButton->click();
    EXPECT_EQ(Form->Value(), 0);
    // Zero is day 0 of the calendar.
    EXPECT_EQ(Views().date, QStringLiteral("1899-12-30"));
    Form->SetNowButton->click();
    // The current time lies after the day of the first row.
    EXPECT_GT(Form->Value(), 45000);
}

TEST(DateTimeText, ReadsAndWritesTheCalendar)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"2023-03-15 18:00:00", 45000.75},
                 {"1899-12-30", 0},
                 {"1899-12-29 06:00:00", -1.25},
                 {"0001-01-01", MinDateTimeDay},
                 {"9999-12-31", MaxDateTimeDay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(TextToDateTime(QString::fromLatin1(c.text)), c.value);
    }
    EXPECT_EQ(DateTimeToText(45000.75), QStringLiteral("2023-03-15 18:00:00"));
    // One day past the calendar's last day has no text.
    EXPECT_EQ(DateTimeToText(MaxDateTimeDay + 1), QString());
    EXPECT_THROW(TextToDateTime(QStringLiteral("15.13.2023")), EChartError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EChartError);
    // 23:59:59.999 is 86399999 ms out of a day of 86400000 ms.
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), 86399999 / 86400000.0);
}

} // namespace
