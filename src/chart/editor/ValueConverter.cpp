/*
 * Converts one double between three views: an interval, a calendar date and time, and a price in
 * 32nds and 256ths. The free functions count days from DayZero and treat the fraction of a day as
 * the time of day. The form's constructor builds the three pages, ValueEdit and the buttons, then
 * connects every handler. SetValue fills all views while FFilling is set, so the pickers' change
 * signals are ignored during the fill. Each handler rebuilds a value from its own view and calls
 * Apply; Price32Change is the exception and sets only ValueEdit.
 */
#include "chart/editor/ValueConverter.h"

#include "chart/core/ChartError.h"
#include "chart/core/ChartFormat.h"

#include <QDateTime>
#include <QLabel>

#include <cmath>

namespace chart
{

namespace
{

// Day 0 of the day count; a value's whole part is the number of days after this date, and its
// fraction is the time of day.
const QDate DayZero(1899, 12, 30);
constexpr double MSecsPerDay = 86400000.0;
// Shown as nothing by the pickers.
const QDateTime NoDateTime(QDate(1, 1, 1).addDays(-1), QTime(0, 0));

// A whole number typed into an edit: its digits as they stand (no int bound), 0 when not one.
double WholeNumber(const TcComponentEditorEdit* Edit)
{
    bool ok = false;
    const double v = Edit->text().trimmed().toDouble(&ok);
    // Fractions are cut toward zero: "12.7" gives 12, "-3.9" gives -3, and "abc" or an infinite
    // value gives 0.
    return ok && std::isfinite(v) ? std::trunc(v) : 0;
}

// A day and a time of day as one value: before day 0 the time counts away from it, as DecodeTime
// reads it back.
double ComposeDateTime(double Day, double Time)
{
    // For example, day -1 at 06:00 (0.25) gives -1.25, and DecodeTime(-1.25) reads 06:00 back from
    // the fraction's size.
    return Day < 0 ? Day - Time : Day + Time;
}

QString WholeText(double v)
{
    return FormatDecimals(v, 0);
}

} // namespace

bool InDateRange(double Value)
{
    // Only the day part is checked, so -0.5 truncates to day 0 and lies in range.
    return std::isfinite(Value) && std::trunc(Value) >= MinDateTimeDay && std::trunc(Value) <= MaxDateTimeDay;
}

double EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        throw EChartError(QStringLiteral("Invalid argument to time encode"));
    // For example, 12:00:00.000 is 43200000 ms, and 43200000 / 86400000 = 0.5.
    return (((Hour * 60.0 + Min) * 60.0 + Sec) * 1000.0 + MSec) / MSecsPerDay;
}

TcTimeOfDay DecodeTime(double Value)
{
    TcTimeOfDay t;
    if (!std::isfinite(Value))
        return t;
    const double frac = std::fabs(Value - std::trunc(Value));
    long long ms = std::llround(frac * MSecsPerDay);
    // A fraction just under one day can round up to 86400000 ms; capping it at one less keeps Hour
    // at 23 rather than 24.
    if (ms >= (long long)MSecsPerDay)
        ms = (long long)MSecsPerDay - 1;
    t.MSec = int(ms % 1000);
    t.Sec = int(ms / 1000 % 60);
    t.Min = int(ms / 60000 % 60);
    t.Hour = int(ms / 3600000);
    return t;
}

QString DateTimeToText(double Value)
{
    if (!InDateRange(Value))
        return {};
    const QDate d = DayZero.addDays((long long)std::trunc(Value));
    const TcTimeOfDay t = DecodeTime(Value);
    QString s = d.toString(QStringLiteral("yyyy-MM-dd"));
    // The time part is appended only when some field is non-zero, though the format shows no
    // milliseconds.
    if (t.Hour || t.Min || t.Sec || t.MSec)
        s += QTime(t.Hour, t.Min, t.Sec, t.MSec).toString(QStringLiteral(" HH:mm:ss"));
    return s;
}

double TextToDateTime(const QString& Text)
{
    const QString t = Text.trimmed();
    // The formats are tried from the most detailed down; a text with a date uses the day count for
    // the whole part.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return ComposeDateTime(double(DayZero.daysTo(dt.date())),
                                   dt.time().msecsSinceStartOfDay() / MSecsPerDay);
    }
    for (const char* f : {"HH:mm:ss", "HH:mm"}) {
        const QTime tm = QTime::fromString(t, QString::fromLatin1(f));
        // A time without a date is taken as day 0, so "06:00" gives 0.25.
        if (tm.isValid())
            return tm.msecsSinceStartOfDay() / MSecsPerDay;
    }
    throw EChartError(QStringLiteral("'%1' is not a valid date and time").arg(Text));
}

namespace
{
QLabel* PageLabel(QWidget* page, const QString& text, int x, int y, int w = 44)
{
    auto* l = new QLabel(text, page);
    // Every label is 21 pixels high; only its width varies.
    l->setGeometry(x, y, w, 21);
    return l;
}

// A captioned number edit with its spin buttons.
TcComponentEditorEdit* NumberEdit(QWidget* page, const char* name, const QString& caption, int x, int y,
                                  int max, int increment = 1)
{
    PageLabel(page, caption, x, y, 52);
    auto* e = new TcComponentEditorEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    // The edit sits 54 pixels to the right of its 52-wide caption.
    e->setGeometry(x + 54, y, 52, 21);
    auto* ud = new TcUpDown(page);
    ud->SetMax(std::int16_t(max));
    ud->SetIncrement(increment);
    // The spin buttons step the bound edit by increment; the maximum is passed as a 16-bit value.
    ud->SetAssociate(e);
    return e;
}
} // namespace

TcValueConverterEditForm::TcValueConverterEditForm(QWidget* parent) : TcCustomEditorForm(parent)
{
    setWindowTitle(QStringLiteral("Value Converter"));
    SetCaption(QStringLiteral("Value Converter"));
    setFixedSize(269, 264);
    setAutoFillBackground(true);

    // The pages are added as Interval, Date/Time, then Price 32nds, and SelectPage uses int(Page)
    // as the tab index, so this order must match the page type's values.
    Pages = new TcComponentEditorPageControl(this);
    Pages->setGeometry(4, 4, 261, 170);
    BuildIntervalPage();
    BuildDateTimePage();
    QWidget* price = Pages->AddPage(QStringLiteral("Price 32nds"));
    PriceIntegerEdit = NumberEdit(price, "PriceIntegerEdit", QStringLiteral("Integer"), 6, 10, 10000);
    Price32ndsEdit = NumberEdit(price, "Price32ndsEdit", QStringLiteral("32nds"), 6, 40, 31);
    Price256thsEdit = NumberEdit(price, "Price256thsEdit", QStringLiteral("256ths"), 6, 70, 7);

    ValueEdit = new TcComponentEditorEdit(this);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueEdit->setGeometry(4, 182, 261, 21);
    BuildButtons();
    // This comes last because SetValue fills every edit and picker built above.
    SetValue(0);
}

void TcValueConverterEditForm::BuildIntervalPage()
{
    QWidget* interval = Pages->AddPage(QStringLiteral("Interval"));
    WeeksEdit = NumberEdit(interval, "WeeksEdit", QStringLiteral("Weeks"), 6, 10, 0);
    DaysEdit = NumberEdit(interval, "DaysEdit", QStringLiteral("Days"), 6, 40, 0);
    HoursEdit = NumberEdit(interval, "HoursEdit", QStringLiteral("Hours"), 6, 70, 23);
    MinutesEdit = NumberEdit(interval, "MinutesEdit", QStringLiteral("Minutes"), 132, 10, 59);
    SecondsEdit = NumberEdit(interval, "SecondsEdit", QStringLiteral("Seconds"), 132, 40, 59);
    MilliSecondsEdit = NumberEdit(interval, "MilliSecondsEdit", QStringLiteral("mSec"), 132, 70, 999, 100);
    SetAllToZeroButton = new TcComponentEditorButton(interval);
    SetAllToZeroButton->setText(QStringLiteral("Set All To 0"));
    SetAllToZeroButton->setGeometry(6, 104, 90, 25);
}

void TcValueConverterEditForm::BuildDateTimePage()
{
    QWidget* dateTime = Pages->AddPage(QStringLiteral("Date/Time"));
    QLabel* dateLabel = PageLabel(dateTime, QStringLiteral("Date"), 10, 16, 30);
    QLabel* timeLabel = PageLabel(dateTime, QStringLiteral("Time"), 10, 48, 30);
    auto picker = [&](QLabel* l, const QString& format) {
        auto* p = new QDateTimeEdit(dateTime);
        p->setDisplayFormat(format);
        p->setMinimumDateTime(NoDateTime);
        // The upper bound matches MaxDateTimeDay, the last day InDateRange accepts.
        p->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
        p->setSpecialValueText(QStringLiteral(" "));
        p->setGeometry(l->x() + l->width() + 5, l->y() - 3, 137, 23);
        // While SetValue fills the pickers, FFilling is set and their change signals do nothing.
        connect(p, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (!FFilling)
                GuardChartCall("value converter", [this] { DateTimePickerChange(); });
        });
        return p;
    };
    FDatePicker = picker(dateLabel, QStringLiteral("yyyy-MM-dd"));
    FDatePicker->setCalendarPopup(true);
    FTimePicker = picker(timeLabel, QStringLiteral("HH:mm:ss"));
    SetNowButton = new TcComponentEditorButton(dateTime);
    SetNowButton->setText(QStringLiteral("Now"));
    SetNowButton->setGeometry(10, 84, 75, 25);
}

// The OK and Cancel buttons, and what the edits and buttons do.
void TcValueConverterEditForm::BuildButtons()
{
    auto* panel = new QWidget(this);
    panel->setGeometry(0, 224, 269, 40);
    OKButton = new TcComponentEditorButton(panel);
    OKButton->setText(QStringLiteral("OK"));
    OKButton->setGeometry(100, 7, 75, 25);
    OKButton->setDefault(true);
    CancelButton = new TcComponentEditorButton(panel);
    CancelButton->setText(QStringLiteral("Cancel"));
    CancelButton->setGeometry(185, 7, 75, 25);
    OKButton->OnClick = [this](TcComponentEditorButton*) { SetModalResult(mrOk); };
    CancelButton->OnClick = [this](TcComponentEditorButton*) { SetModalResult(mrCancel); };

    auto time = [this](TcComponentEditorEdit*) { TimeChange(); };
    // The day count and the time fields all rebuild the value through TimeChange, with the days as
    // the whole part.
    for (TcComponentEditorEdit* e : {DaysEdit, HoursEdit, MinutesEdit, SecondsEdit, MilliSecondsEdit})
        e->OnUpdate = time;
    // The weeks field replaces the day count with weeks * 7. For example, a value of 10.25 shows 1
    // week and 10 days; setting the weeks to 2 gives 14.25, and the 3 extra days are dropped.
    WeeksEdit->OnUpdate = [this](TcComponentEditorEdit*) { WeeksChange(); };
    for (TcComponentEditorEdit* e : {PriceIntegerEdit, Price32ndsEdit, Price256thsEdit})
        e->OnUpdate = [this](TcComponentEditorEdit*) { Price32Change(); };
    SetAllToZeroButton->OnClick = [this](TcComponentEditorButton*) { SetAllToZeroClick(); };
    SetNowButton->OnClick = [this](TcComponentEditorButton*) { SetNowButtonClick(); };
}

void TcValueConverterEditForm::SelectPage(TcValueConverterPageType Page)
{
    Pages->SetTabIndex(int(Page));
}

void TcValueConverterEditForm::SetValue(double x)
{
    FFilling = true;
    ValueEdit->SetAsFloat(x);
    const bool finite = std::isfinite(x);
    // Beyond 1e14 days the interval view shows only the fraction.
    const double d = !finite ? 0 : x <= 1e14 ? x : x - std::trunc(x);
    if (finite && InDateRange(x)) {
        // The date comes from the whole days of x, and the time from the fraction of d.
        FDatePicker->setDateTime(QDateTime(DayZero.addDays((long long)std::trunc(x)), QTime(0, 0)));
        const TcTimeOfDay t = DecodeTime(d);
        FTimePicker->setDateTime(QDateTime(DayZero, QTime(t.Hour, t.Min, t.Sec, t.MSec)));
    } else {
        FDatePicker->setDateTime(NoDateTime);
        FTimePicker->setDateTime(NoDateTime);
    }
    const double days = std::trunc(d);
    DaysEdit->SetAsString(WholeText(days));
    // Both totals are counts of the whole value: 10.25 shows 10 days, 1 week and 06:00:00.000.
    WeeksEdit->SetAsString(WholeText(std::trunc(days / 7)));
    const TcTimeOfDay t = DecodeTime(d);
    HoursEdit->SetAsInteger(t.Hour);
    MinutesEdit->SetAsInteger(t.Min);
    SecondsEdit->SetAsInteger(t.Sec);
    MilliSecondsEdit->SetAsInteger(t.MSec);
    if (finite) {
        // The parts stay in 0..31 and 0..7: a negative value's integer part rounds down.
        const double whole = std::floor(x);
        const double frac = x - whole;
        // The small added amount stops a product just below a whole number from being cut down by
        // one. For example, 1.0390625 has a fraction of 0.0390625, which gives 1/32 with 0.0078125
        // left over, and that remainder is 2/256.
        const int n32 = std::clamp(int(std::trunc(frac * 32 + 1e-9)), 0, 31);
        const int n256 = std::clamp(int(std::trunc((frac - n32 / 32.0) * 256 + 1e-9)), 0, 7);
        PriceIntegerEdit->SetAsString(WholeText(whole));
        Price32ndsEdit->SetAsInteger(n32);
        Price256thsEdit->SetAsInteger(n256);
    } else {
        // A non-finite value blanks every number field; ValueEdit still shows x.
        for (TcComponentEditorEdit* e : {PriceIntegerEdit, Price32ndsEdit, Price256thsEdit, DaysEdit,
                                         WeeksEdit, HoursEdit, MinutesEdit, SecondsEdit, MilliSecondsEdit})
            e->SetAsString(QString());
    }
    FFilling = false;
}

void TcValueConverterEditForm::Apply(double x)
{
    ValueEdit->SetAsFloat(x);
    // The value passes through ValueEdit's text form, so each view shows exactly what ValueEdit
    // holds.
    SetValue(ValueEdit->AsFloat());
}

void TcValueConverterEditForm::TimeChange()
{
    // A field out of range, such as an hour of 24, makes EncodeTime raise EChartError before the
    // value changes.
    const double time = EncodeTime(HoursEdit->AsInteger(), MinutesEdit->AsInteger(), SecondsEdit->AsInteger(),
                                   MilliSecondsEdit->AsInteger());
    Apply(ComposeDateTime(WholeNumber(DaysEdit), time));
}

void TcValueConverterEditForm::WeeksChange()
{
    const double time = EncodeTime(HoursEdit->AsInteger(), MinutesEdit->AsInteger(), SecondsEdit->AsInteger(),
                                   MilliSecondsEdit->AsInteger());
    Apply(ComposeDateTime(WholeNumber(WeeksEdit) * 7, time));
}

void TcValueConverterEditForm::Price32Change()
{
    // Only ValueEdit changes here; the other views keep their text until the next fill.
    ValueEdit->SetAsFloat(WholeNumber(PriceIntegerEdit) + Price32ndsEdit->AsInteger() / 32.0 +
                          Price256thsEdit->AsInteger() / 256.0);
}

void TcValueConverterEditForm::DateTimePickerChange()
{
    const QDateTime date = FDatePicker->dateTime();
    // A blank picker counts as 0, whether it is the date or the time.
    const double day = date == NoDateTime ? 0 : double(DayZero.daysTo(date.date()));
    const double time =
        FTimePicker->dateTime() == NoDateTime ? 0 : FTimePicker->time().msecsSinceStartOfDay() / MSecsPerDay;
    Apply(ComposeDateTime(day, time));
}

void TcValueConverterEditForm::SetNowButtonClick()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The current local date and time become the day count plus the fraction of the day.
    Apply(double(DayZero.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / MSecsPerDay);
}

void TcValueConverterEditForm::SetAllToZeroClick()
{
    Apply(0);
}

} // namespace chart
