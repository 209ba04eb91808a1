// The chart's property editor on an XY chart: opening it modally and stay-on-top, an edit round
// trip on every page through the controls, the pages greyed out without objects, Add and Remove,
// names mirrored on rename, the title kept in step between the chart page and the label page,
// and numbers or names that cannot be used leaving the property as it was.
#include "ChartFixture.h"

#include "chart/editor/LayoutViewer.h"
#include "chart/editor/PlotEditorForm.h"
#include "chart/parts/PlotDataCursor.h"
#include "chart/parts/PlotLabel.h"
#include "chart/parts/PlotLimit.h"
#include "chart/parts/PlotToolBar.h"
#include "chart/view/StripChart.h"
#include "chart/view/XYPlot.h"
#include "runtime/Timer.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace chart;
using Form = TcPlotEditorForm;

namespace
{

// The fixture builds an XY chart whose editor opens stay-on-top, so Open returns a live form the
// tests can drive through its controls. Members are built in declaration order: the Installed
// member runs EnsureApp and InstallPlotEditor before metrics and chart exist, which is why it is
// declared first. Get looks a control up by object name and type, and PropertyText reads any
// property of an object through its property table as text, so field checks do not need each
// object's own getter. TearDown clears the static ModalRunner, whose lambdas capture locals of the
// test that set them.
class EditorForm : public ::testing::Test
{
  protected:
    // Tests that need another style set it again before opening.
    void SetUp() override { chart.SetEditorFormStyle(ipfsStayOnTop); }
    void TearDown() override { TcCustomEditorForm::ModalRunner = nullptr; }

    Form* Open()
    {
        chart.Master().EditProperties();
        Form* f = dynamic_cast<Form*>(chart.Master().Editor());
        EXPECT_NE(f, nullptr);
        return f;
    }
    template <class T> T* Get(Form* f, const char* name)
    {
        auto* w = dynamic_cast<T*>(f->Control(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Ordinals and floats go through QString::number (3 gives "3", 12.5 gives "12.5"), strings are
    // returned as they are, and object properties give an empty string; an unknown name gives
    // "<missing>", so a failure shows the name was not found rather than an empty value.
    static QString PropertyText(const fw::TPersistent& o, const QString& name)
    {
        const fw::TPropertyInfo* p = o.PropertyTable().Find(name);
        if (!p)
            return QStringLiteral("<missing>");
        switch (p->Kind) {
        case fw::TPropertyKind::Ordinal:
            return QString::number(p->GetOrdinal(o));
        case fw::TPropertyKind::Float:
            return QString::number(p->GetFloat(o));
        case fw::TPropertyKind::String:
            return p->GetString(o);
        case fw::TPropertyKind::Object:
            break;
        }
        return {};
    }

    // A member struct, so its constructor runs before the members declared after it.
    struct Installed {
        Installed()
        {
            charttest::EnsureApp();
            InstallPlotEditor();
        }
    } installed;
    charttest::MetricsScope metrics;
    TcXYPlot chart;
};

TEST_F(EditorForm, ModalRunFillsThePagesAndFreesTheFormAfterwards)
{
    // Modal style: EditProperties hands the form to ModalRunner and returns only after the run.
    chart.SetEditorFormStyle(ipfsModal);
    chart.GetChannelCustom(0)->SetName(QStringLiteral("Flow"));
    int opened = 0, closed = 0;
    chart.OnAfterOpenEditor = [&](TcPlotMasterManager*) { ++opened; };
    chart.OnAfterCloseEditor = [&](QWidget*) { ++closed; };
    bool ran = false;
    // Stands in for the modal loop; the checks run inside it because the form is freed once the
    // run ends.
    TcCustomEditorForm::ModalRunner = [&](TcCustomEditorForm* form) {
        ran = true;
        auto* f = dynamic_cast<Form*>(form);
        // An ASSERT in a lambda returning void returns only from the lambda, not from the test.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), QStringLiteral("Plot"));
        EXPECT_EQ(f->List(Form::pkChannel)->Count(), 1);
        EXPECT_EQ(f->List(Form::pkChannel)->ItemIndex(), 0);
        EXPECT_EQ(Get<TcComponentEditorEdit>(f, "ChannelNameEdit")->AsString(), QStringLiteral("Flow"));
        EXPECT_TRUE(Get<TcComponentEditorEdit>(f, "ChannelNameEdit")->isEnabled());
        // The chart page is filled from the chart.
        EXPECT_EQ(Get<TcComponentEditorEdit>(f, "PrintDocumentNameEdit")->AsString(),
                  chart.PrintDocumentName());
        // Channels are added and removed here only where the chart allows it.
        EXPECT_TRUE(Get<QWidget>(f, "iChannelAddButton")->isHidden());
        // A page other than the first, so the remembered index below shows a real change.
        f->MainPageControl()->setCurrentIndex(4);
        f->SetModalResult(mrOk);
    };
    chart.Master().EditProperties();
    EXPECT_TRUE(ran);
    // After a modal run the master holds no editor.
    EXPECT_EQ(chart.Master().Editor(), nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    // The active page is remembered for the next opening.
    EXPECT_EQ(chart.Master().PageIndexes()[0], 4);
}

TEST_F(EditorForm, TheEditorGoesWithItsRunOrItsChart)
{
    // A modal run that ends by an error still frees the form.
    chart.SetEditorFormStyle(ipfsModal);
    TcCustomEditorForm::ModalRunner = [](TcCustomEditorForm*) {
        throw EChartError(QStringLiteral("broken"));
    };
    // The exception thrown in the run passes out of EditProperties.
    EXPECT_THROW(chart.Master().EditProperties(), EChartError);
    EXPECT_EQ(chart.Master().Editor(), nullptr);
    // A chart destroyed under its open editor takes the editor along without calling back into it.
    auto other = std::make_unique<TcXYPlot>();
    other->SetEditorFormStyle(ipfsStayOnTop);
    other->Master().EditProperties();
    // QPointer becomes null when the widget it points to is deleted.
    QPointer<QWidget> window = other->Master().Editor()->Window();
    int closed = 0;
    // The callback is set after opening; a count of 0 shows destroying the chart did not call it.
    other->OnAfterCloseEditor = [&](QWidget*) { ++closed; };
    other.reset();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(closed, 0);
}

TEST_F(EditorForm, StayOnTopFormIsReusedAndEditObjectShowsTheObject)
{
    // Allowing channel add and remove shows the add button, which the modal test saw hidden.
    chart.SetUserCanAddRemoveChannels(true);
    Form* f = Open();
    EXPECT_FALSE(Get<QWidget>(f, "iChannelAddButton")->isHidden());
    // AddYAxis returns the new axis's index.
    const int second = chart.Master().AddYAxis();
    TcPlotAxis* axis = chart.GetYAxis(second);
    axis->SetSpan(42);
    // EditObject on the open form reuses it, turning to the Y-Axes page with the axis selected and
    // loaded.
    chart.Master().EditObject(axis);
    EXPECT_EQ(dynamic_cast<Form*>(chart.Master().Editor()), f);
    EXPECT_EQ(f->MainPageControl()->tabText(f->MainPageControl()->currentIndex()), QStringLiteral("Y-Axes"));
    EXPECT_EQ(f->Selected(Form::pkYAxis), axis);
    EXPECT_EQ(Get<TcComponentEditorEdit>(f, "YAxisSpanEdit")->AsString(), QStringLiteral("42"));
    // Closing it frees it; objects added afterwards no longer reach it.
    QPointer<QWidget> window = f;
    // The page index is kept before the close, to compare with what the master remembers.
    const int yPage = f->MainPageControl()->currentIndex();
    f->close();
    EXPECT_EQ(chart.Master().Editor(), nullptr);
    // An axis added after the close must not reach the freed form.
    chart.Master().AddXAxis();
    // The form is deleted through deferred deletion, so posted DeferredDelete events are processed
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(chart.Master().PageIndexes()[0], yPage); // shown again on the next opening
}

TEST_F(EditorForm, EveryPageWritesItsControlsToTheSelectedObject)
{
    // A table and a limit, so those pages have a selected object to write to; a new XY chart has
    // no limit.
    chart.Master().AddTable();
    chart.Master().AddLimit();
    Form* f = Open();
    struct Case {
        Form::TcPageKind page; // -1: the chart page
        const char* control;
        const char* text;
        const char* property;
        const char* expected;
    };
    const Case cases[] = {
        {Form::pkChannel, "ChannelNameEdit", "Flow", "Name", "Flow"},
        {Form::pkChannel, "ChannelTraceLineWidthEdit", "3", "TraceLineWidth", "3"},
        {Form::pkXAxis, "XAxisSpanEdit", "250", "Span", "250"},
        {Form::pkYAxis, "YAxisTitleTextEdit", "Volts", "Title", "Volts"},
        {Form::pkLegend, "LegendColumnSpacingEdit", "9", "ColumnSpacing", "9"},
        {Form::pkToolBar, "ToolBarZoomInOutFactorEdit", "3", "ZoomInOutFactor", "3"},
        {Form::pkDataView, "DataViewGridLineXMajorWidthEdit", "2", "GridLineXMajorWidth", "2"},
        {Form::pkDataCursor, "DataCursorPointer1PositionEdit", "30", "Pointer1Position", "30"},
        {Form::pkLimit, "LimitLine1PositionEdit", "12.5", "Line1Position", "12.5"},
        {Form::pkLabel, "LabelCaptionMemo", "Hello", "Caption", "Hello"},
        {Form::pkTable, "TableRowsMaxEdit", "7", "RowsMax", "7"},
        {Form::pkCount, "OuterMarginLeftEdit", "7", "OuterMarginLeft", "7"},
        {Form::pkCount, "PrintMarginTopEdit", "1.5", "PrintMarginTop", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto* edit = Get<TcComponentEditorEdit>(f, c.control);
        ASSERT_NE(edit, nullptr);
        // An enabled field shows its page has an object selected.
        EXPECT_TRUE(edit->isEnabled());
        edit->SetStringWithEvent(QString::fromLatin1(c.text));
        // pkCount stands for the chart's own page: the object written is then the chart.
        const fw::TPersistent& o =
            c.page == Form::pkCount ? static_cast<const fw::TPersistent&>(chart) : *f->Selected(c.page);
        // Compared as text, e.g. "12.5" stored as the float 12.5 reads back as "12.5".
        EXPECT_EQ(PropertyText(o, QString::fromLatin1(c.property)), QString::fromLatin1(c.expected));
    }
    // Check boxes, combo boxes, radio groups and colours go the same way.
    auto* marker = Get<TcComponentEditorCheckBox>(f, "LegendShowMarkerCheckbox");
    marker->SetAsBoolean(false);
    marker->OnClick(marker);
    // ShowColumnMarker is an ordinal, so false reads back as "0".
    EXPECT_EQ(PropertyText(*f->Selected(Form::pkLegend), QStringLiteral("ShowColumnMarker")),
              QStringLiteral("0"));
    auto* style = Get<TcComponentEditorComboBox>(f, "LimitStyleComboBox");
    style->SetAsInteger(3);
    style->OnChange(style);
    auto* colour = Get<TcComponentEditorColorPicker>(f, "LimitColorColorPicker");
    colour->SetColor(0x123456);
    colour->OnChange(colour);
    EXPECT_EQ(PropertyText(*f->Selected(Form::pkLimit), QStringLiteral("Style")), QStringLiteral("3"));
    // Color is an ordinal property, so its text is the decimal form of 0x123456.
    EXPECT_EQ(PropertyText(*f->Selected(Form::pkLimit), QStringLiteral("Color")), QString::number(0x123456));
    auto* border = Get<TcComponentEditorRadioGroup>(f, "BorderStyleRadioGroup");
    border->SetAsInteger(2);
    border->OnClick(border);
    // The radio group sits on the chart page and writes the chart's own BorderStyle.
    EXPECT_EQ(PropertyText(chart, QStringLiteral("BorderStyle")), QStringLiteral("2"));
}

// Typed text reaches the object on Enter; Escape brings back the last committed text.
TEST_F(EditorForm, EnterCommitsAndEscapeCancelsATypedValue)
{
    Form* f = Open();
    TcPlotAxis* x = chart.GetXAxis(0);
    x->SetSpan(100);
    // The edit now shows the committed 100.
    f->UpdateAll();
    auto* span = Get<TcComponentEditorEdit>(f, "XAxisSpanEdit");
    auto press = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(span, &e);
    };
    // setText alone commits nothing; only a key decides.
    span->setText(QStringLiteral("77"));
    press(Qt::Key_Escape);
    // Escape put back the last committed text, and the axis kept 100.
    EXPECT_EQ(span->AsString(), QStringLiteral("100"));
    EXPECT_EQ(x->Span(), 100);
    span->setText(QStringLiteral("88"));
    press(Qt::Key_Return);
    EXPECT_EQ(x->Span(), 88);
    EXPECT_EQ(span->AsString(), QStringLiteral("88"));
}

// The up-down beside a chart margin steps the chart's value, again while it is held.
TEST_F(EditorForm, UpDownStepsTheChartsValue)
{
    // Timers fire only when the fake clock is advanced, so the repeat below is stepped by hand.
    fw::FakeTimerScope timers;
    Form* f = Open();
    chart.SetOuterMarginTop(5);
    // The margin is set after opening, so the chart page is reloaded to show 5.
    f->LoadChartPage();
    auto* up = Get<TcUpDown>(f, "OuterMarginTopUpDown");
    // y = 2 is near the top edge of the up-down; the press below raises 5 to 6, a step up.
    const QPoint at(up->width() / 2, 2);
    auto mouse = [&](QEvent::Type type) {
        QMouseEvent e(type, QPointF(at), QPointF(up->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(up, &e);
    };
    mouse(QEvent::MouseButtonPress);
    EXPECT_EQ(chart.OuterMarginTop(), 6);
    timers.Fake.Advance(500);
    // Holding for 500 ms steps again by repeat, past 6.
    EXPECT_GT(chart.OuterMarginTop(), 6);
    mouse(QEvent::MouseButtonRelease);
    const int held = chart.OuterMarginTop();
    timers.Fake.Advance(2000);
    // A further 2000 ms after the release changes nothing: the repeat stopped with the button.
    EXPECT_EQ(chart.OuterMarginTop(), held);
    EXPECT_EQ(Get<TcComponentEditorEdit>(f, "OuterMarginTopEdit")->AsInteger(), held);
}

TEST_F(EditorForm, NumbersAndNamesThatCannotBeUsedLeaveThePropertyAlone)
{
    Form* f = Open();
    TcPlotAxis* x = chart.GetXAxis(0);
    x->SetSpan(100);
    f->UpdateAll();
    auto* span = Get<TcComponentEditorEdit>(f, "XAxisSpanEdit");
    span->SetStringWithEvent(QStringLiteral("abc"));
    // "abc" is not a number, so the span stays 100.
    EXPECT_EQ(x->Span(), 100);
    EXPECT_EQ(span->AsString(), QStringLiteral("100")); // reloaded from the axis
    // A channel whose axis name matches no axis shows no selection; another edit keeps the name.
    TcPlotChannelCustom* c = chart.GetChannelCustom(0);
    // A name that matches no axis.
    c->SetXAxisName(QStringLiteral("Nowhere"));
    f->UpdatePage(Form::pkChannel);
    auto* axisBox = Get<TcComponentEditorComboBox>(f, "ChannelXAxisNameComboBox");
    // -1: the combo shows no item for a name it does not list.
    EXPECT_EQ(axisBox->AsInteger(), -1);
    Get<TcComponentEditorEdit>(f, "ChannelTraceLineWidthEdit")->SetStringWithEvent(QStringLiteral("4"));
    EXPECT_EQ(c->TraceLineWidth(), 4);
    // Committing another field left the unmatched axis name as it was.
    EXPECT_EQ(c->XAxisName(), QStringLiteral("Nowhere"));
    // "<None>" chosen on purpose is written as it stands.
    axisBox->SetAsInteger(0);
    axisBox->OnChange(axisBox);
    EXPECT_EQ(c->XAxisName(), QStringLiteral("<None>"));
}

TEST_F(EditorForm, ARefusedNumberIsMarkedOnItsFieldWithTheReason)
{
    fw::FakeTimerScope timers;
    Form* f = Open();
    chart.GetXAxis(0)->SetSpan(100);
    f->UpdateAll();
    struct Case {
        const char* name;
        const char* control;
        const char* kept;
    };
    // The zoom factor field holds 2 at this point, the value it must keep.
    for (const Case& c :
         {Case{"span", "XAxisSpanEdit", "100"}, Case{"zoom factor", "ToolBarZoomInOutFactorEdit", "2"}}) {
        SCOPED_TRACE(c.name);
        auto* edit = Get<TcComponentEditorEdit>(f, c.control);
        // The base colour before any refusal, to compare with the marked state.
        const QColor plain = edit->palette().color(QPalette::Base);
        // Sets the text and presses Return, which commits it.
        auto enter = [&](const char* text) {
            edit->setText(QString::fromLatin1(text));
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(edit, &e);
        };
        enter("abc");
        EXPECT_EQ(edit->AsString(), QString::fromLatin1(c.kept));
        EXPECT_TRUE(edit->MarkedRefused());
        EXPECT_NE(edit->palette().color(QPalette::Base), plain);
        // The tooltip quotes the refused text.
        EXPECT_TRUE(edit->toolTip().contains(QStringLiteral("abc"))) << edit->toolTip().toStdString();
        // Typing again takes the mark away, and so do a few seconds.
        edit->setText(QStringLiteral("1"));
        EXPECT_FALSE(edit->MarkedRefused());
        EXPECT_EQ(edit->palette().color(QPalette::Base), plain);
        EXPECT_TRUE(edit->toolTip().isEmpty());
        enter("abc");
        EXPECT_TRUE(edit->MarkedRefused());
        // 5000 ms on the fake clock clears the mark with no typing.
        timers.Fake.Advance(5000);
        EXPECT_FALSE(edit->MarkedRefused());
    }
}

TEST_F(EditorForm, ListsAndLabelsOfferPdfWhereTheWindowsMetafileWas)
{
    Form* f = Open();
    auto* copy = Get<TcComponentEditorComboBox>(f, "CopyToClipBoardFormatComboBox");
    QStringList items;
    for (int i = 0; i < copy->count(); ++i)
        items << copy->itemText(i);
    // Exactly these three formats, in this order.
    EXPECT_EQ(items, (QStringList{QStringLiteral("PDF"), QStringLiteral("Bitmap"), QStringLiteral("JPEG")}));
    QStringList texts;
    // Collects the texts of every combo item, label and button on the form; none may mention
    // "meta" in any case.
    for (QComboBox* c : f->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    for (QLabel* l : f->findChildren<QLabel*>())
        texts << l->text();
    for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
        texts << b->text();
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(QStringLiteral("meta"), Qt::CaseInsensitive)) << t.toStdString();
}

TEST_F(EditorForm, TheLegendsWrapPageGroupsItsCountsAndSpacingsInsideColAndRow)
{
    Form* f = Open();
    // The captions of the group boxes around a control, innermost first.
    auto groups = [](const QWidget* w) {
        QStringList titles;
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* box = qobject_cast<const QGroupBox*>(p))
                titles << box->title();
        return titles;
    };
    // A check box has its own caption; otherwise the label is found by cutting the name at its
    // last "Edit" and adding "Label", e.g. "LegendWrapColDesiredCountEdit" gives
    // "LegendWrapColDesiredCountLabel". A name without "Edit" is kept whole, since left(-1)
    // returns the whole string.
    auto caption = [&](const QWidget* w) {
        if (auto* b = dynamic_cast<const TcComponentEditorCheckBox*>(w))
            return b->Caption();
        const QString name = w->objectName();
        auto* label = f->findChild<QLabel*>(name.left(name.lastIndexOf(QStringLiteral("Edit"))) + "Label");
        return label ? label->text() : QStringLiteral("<no label>");
    };
    struct Case {
        const char* control;
        const char* caption;
        QStringList groups;
    };
    // The same five controls are checked under the Col box and under the Row box.
    for (const char* way : {"Col", "Row"}) {
        const QString w = QString::fromLatin1(way);
        const Case cases[] = {
            {"DesiredCountEdit", "Desired Count", {w}},
            {"AutoCountEnabledCheckBox", "Enabled", {QStringLiteral("Auto Count"), w}},
            {"AutoCountMaxEdit", "Max", {QStringLiteral("Auto Count"), w}},
            {"SpacingAutoCheckBox", "Auto", {QStringLiteral("Spacing"), w}},
            {"SpacingMinEdit", "Min", {QStringLiteral("Spacing"), w}},
        };
        for (const Case& c : cases) {
            // E.g. "LegendWrap" + "Col" + "AutoCountMaxEdit".
            const QString name = QStringLiteral("LegendWrap") + w + QString::fromLatin1(c.control);
            SCOPED_TRACE(name.toStdString());
            auto* control = dynamic_cast<QWidget*>(f->Control(name));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(caption(control), QString::fromLatin1(c.caption));
            // Only the innermost c.groups.size() titles are compared, so boxes further out do not
            // matter; AutoCountMaxEdit must sit in "Auto Count" inside "Col".
            EXPECT_EQ(groups(control).mid(0, c.groups.size()), c.groups);
        }
    }
}

TEST_F(EditorForm, EmptyListsGreyOutTheirPageAndAddRemoveKeepTheSelection)
{
    Form* f = Open();
    // A new XY chart has no limits, so the page starts greyed out.
    ASSERT_EQ(f->List(Form::pkLimit)->Count(), 0);
    EXPECT_FALSE(Get<QWidget>(f, "LimitNameEdit")->isEnabled());
    EXPECT_FALSE(Get<QWidget>(f, "LimitListBox")->isEnabled());
    EXPECT_FALSE(Get<QWidget>(f, "LimitRemoveButton")->isEnabled());
    auto* add = Get<TcComponentEditorButton>(f, "iLimitAddButton");
    EXPECT_TRUE(add->isEnabled());
    for (int i = 0; i < 3; ++i)
        add->click();
    EXPECT_EQ(chart.Master().LimitManager()->Count(), 3);
    EXPECT_EQ(f->List(Form::pkLimit)->Count(), 3);
    // Each add selects the new limit, so after three the selection is index 2.
    EXPECT_EQ(f->List(Form::pkLimit)->ItemIndex(), 2);
    EXPECT_TRUE(Get<QWidget>(f, "LimitNameEdit")->isEnabled());
    TcPlotObject* last = f->Selected(Form::pkLimit);
    f->List(Form::pkLimit)->SetItemIndex(1);
    f->UpdatePage(Form::pkLimit);
    // Removing the middle limit keeps the selection on the limit that was selected before.
    Get<TcComponentEditorButton>(f, "LimitRemoveButton")->click();
    EXPECT_EQ(chart.Master().LimitManager()->Count(), 2);
    EXPECT_EQ(f->List(Form::pkLimit)->Count(), 2);
    EXPECT_EQ(f->Selected(Form::pkLimit), last);
    EXPECT_EQ(Get<TcComponentEditorEdit>(f, "LimitNameEdit")->AsString(), last->Name());
    Get<TcComponentEditorButton>(f, "LimitRemoveButton")->click();
    // Two more removes empty the list, and the page greys out again.
    Get<TcComponentEditorButton>(f, "LimitRemoveButton")->click();
    EXPECT_EQ(f->List(Form::pkLimit)->Count(), 0);
    EXPECT_FALSE(Get<QWidget>(f, "LimitNameEdit")->isEnabled());
    // An object removed by code leaves the page that showed it.
    add->click();
    // FreeObject removes the limit from code, not from the page.
    FreeObject(chart.Master().LimitManager()->Item(0));
    EXPECT_EQ(f->List(Form::pkLimit)->Count(), 0);
    EXPECT_EQ(f->Selected(Form::pkLimit), nullptr);
    EXPECT_FALSE(Get<QWidget>(f, "LimitNameEdit")->isEnabled());
    Get<TcComponentEditorEdit>(f, "LimitNameEdit")
        ->SetStringWithEvent(QStringLiteral("Gone")); // reaches nothing
    // Objects added by code reach the open editor's list, selected.
    const int added = chart.Master().AddXAxis();
    // added is the new axis's index, so the list holds added + 1 entries.
    EXPECT_EQ(f->List(Form::pkXAxis)->Count(), added + 1);
    EXPECT_EQ(f->Selected(Form::pkXAxis), chart.GetXAxis(added));
}

TEST_F(EditorForm, RenamingAnAxisUpdatesTheNameBoxesThatShowedIt)
{
    // A limit, so the limit page has a Y-axis box to check.
    chart.Master().AddLimit();
    Form* f = Open();
    auto* limitY = Get<TcComponentEditorComboBox>(f, "LimitYAxisNameComboBox");
    const QString old = chart.GetYAxis(0)->Name();
    ASSERT_EQ(limitY->AsString(), old);
    auto* channelY = Get<TcComponentEditorComboBox>(f, "ChannelYAxisNameComboBox");
    // The rename reaches both boxes with no page reload.
    chart.GetYAxis(0)->SetName(QStringLiteral("Gain"));
    EXPECT_EQ(limitY->AsString(), QStringLiteral("Gain"));
    EXPECT_EQ(channelY->AsString(), QStringLiteral("Gain"));
    // Choosing it on the limit page then links the limit to the renamed axis.
    limitY->OnChange(limitY);
    EXPECT_EQ(chart.Master().LimitManager()->GetItem(0)->YAxisName(), QStringLiteral("Gain"));
    // A box listing Y axes keeps its choice when an X axis of the same name is renamed.
    chart.GetXAxis(0)->SetCartesianChildRefAxisName(QStringLiteral("Gain"));
    f->UpdatePage(Form::pkXAxis);
    auto* childRef = Get<TcComponentEditorComboBox>(f, "XAxisCartesianChildRefAxisNameComboBox");
    ASSERT_EQ(childRef->AsString(), QStringLiteral("Gain"));
    chart.GetXAxis(0)->SetName(QStringLiteral("Gain"));
    // An X axis passes through the name "Gain" and away again; the box of Y-axis names must not
    // follow it.
    chart.GetXAxis(0)->SetName(QStringLiteral("Time"));
    EXPECT_EQ(childRef->AsString(), QStringLiteral("Gain"));
    // The drop-down list starts with "<None>" and lists the axes.
    auto* channelX = Get<TcComponentEditorComboBox>(f, "ChannelXAxisNameComboBox");
    // Refills the combo with "<None>" followed by the X axes.
    f->RefillNames(channelX, TcEditorNameList::XAxes, Form::pkChannel);
    EXPECT_EQ(channelX->itemText(0), QStringLiteral("<None>"));
    EXPECT_EQ(channelX->itemText(1), chart.GetXAxis(0)->Name());
    // The data view's grid lists end with "<All>".
    auto* grid = Get<TcComponentEditorComboBox>(f, "DataViewGridXAxisNameComboBox");
    EXPECT_EQ(grid->itemText(grid->count() - 1), QStringLiteral("<All>"));
}

TEST_F(EditorForm, TheTitleIsEditedOnTheChartPageAndAsTheFirstLabel)
{
    Form* f = Open();
    TcPlotLabel* title = chart.GetLabel(0);
    // The first label is the chart title, so it cannot be removed.
    EXPECT_FALSE(Get<QWidget>(f, "LabelRemoveButton")->isEnabled());
    Get<TcComponentEditorEdit>(f, "LabelCaptionMemo")->SetStringWithEvent(QStringLiteral("Response"));
    EXPECT_EQ(title->Caption(), QStringLiteral("Response"));
    // The label caption also shows in the chart page's title edit.
    EXPECT_EQ(Get<TcComponentEditorEdit>(f, "TitleTextEdit")->AsString(), QStringLiteral("Response"));
    auto* visible = Get<TcComponentEditorCheckBox>(f, "TitleVisibleCheckBox");
    visible->SetAsBoolean(false);
    visible->OnClick(visible);
    EXPECT_FALSE(title->Visible());
    EXPECT_FALSE(Get<TcComponentEditorCheckBox>(f, "LabelVisibleCheckBox")->AsBoolean());
    // A second label may be removed.
    Get<TcComponentEditorButton>(f, "iLabelAddButton")->click();
    EXPECT_TRUE(Get<QWidget>(f, "LabelRemoveButton")->isEnabled());
}

TEST_F(EditorForm, ChannelStatisticsShowOnRefreshAndResetOnSelection)
{
    TcPlotChannelCustom* c = chart.GetChannelCustom(0);
    // Three points with Y values 10, 20 and 60.
    for (double x : {1.0, 2.0, 6.0})
        c->AddXY(x, x * 10);
    Form* f = Open();
    auto* count = Get<QLabel>(f, "ChannelStatsPointCountDisplay");
    auto* memory = Get<QLabel>(f, "ChannelStatsMemoryDisplay");
    auto* yMax = Get<QLabel>(f, "ChannelStatsYMaxDisplay");
    // Statistics show only after Refresh.
    EXPECT_EQ(count->text(), QStringLiteral("Click Refresh"));
    Get<TcComponentEditorButton>(f, "ChannelStatsRefreshButton")->click();
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    EXPECT_EQ(memory->text(), QString::number(c->MemoryUsed()) + QStringLiteral(" Bytes"));
    // The largest Y, 60, is shown formatted by the channel's Y axis.
    EXPECT_EQ(yMax->text(), c->YAxis()->GetLabelText(60));
    // Clicking the channel list resets the display to the prompt.
    f->List(Form::pkChannel)->OnClick(f->List(Form::pkChannel));
    EXPECT_EQ(count->text(), QStringLiteral("Click Refresh"));
}

TEST_F(EditorForm, LayoutMenuOffersWhatThePressedObjectAllows)
{
    Form* f = Open();
    QMenu* menu = f->LayoutPopupMenu();
    auto item = [&](const char* caption) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(caption))
                return a;
        ADD_FAILURE() << caption;
        return nullptr;
    };
    // With no object pressed, Delete and Edit are disabled.
    f->SetPopupObject(nullptr);
    f->LayoutPopupMenuPopup();
    EXPECT_FALSE(item("Delete")->isEnabled());
    EXPECT_FALSE(item("Edit")->isEnabled());
    // The chart title cannot be deleted, but can be hidden.
    TcPlotLabel* title = chart.GetLabel(0);
    f->SetPopupObject(title);
    f->LayoutPopupMenuPopup();
    EXPECT_FALSE(item("Delete")->isEnabled());
    EXPECT_TRUE(item("Visible")->isChecked());
    // Triggering the checked Visible item hides the title.
    item("Visible")->trigger();
    EXPECT_FALSE(title->Visible());
    // A press on the layout viewer chooses the block under it; "Edit" on a Y axis shows it on its page.
    const int second = chart.Master().AddYAxis();
    // The first Y axis is selected, so Edit has to change the selection.
    f->List(Form::pkYAxis)->SetItemIndex(0);
    TcPlotLayoutViewer* viewer = f->LayoutViewer();
    f->MainPageControl()->setCurrentWidget(f->LayoutPage());
    // Rendering the viewer before the search lets GetMouseOverBlock find blocks.
    viewer->grab();
    QPoint at(-1, -1);
    // Scans in 2-pixel steps and stops at the first point over the new axis.
    for (int y = 0; y < viewer->height() && at.x() < 0; y += 2)
        for (int x = 0; x < viewer->width() && at.x() < 0; x += 2)
            if (viewer->GetMouseOverBlock(x, y) == chart.GetYAxis(second))
                at = QPoint(x, y);
    ASSERT_GE(at.x(), 0);
    // A right press and release choose the block under the point.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(viewer->mapToGlobal(at)), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewer, &e);
    }
    EXPECT_EQ(f->PopupObject(), chart.GetYAxis(second));
    f->LayoutPopupMenuPopup();
    EXPECT_TRUE(item("Delete")->isEnabled());
    item("Edit")->trigger();
    EXPECT_EQ(f->MainPageControl()->tabText(f->MainPageControl()->currentIndex()), QStringLiteral("Y-Axes"));
    EXPECT_EQ(f->Selected(Form::pkYAxis), chart.GetYAxis(second));
    // After "Delete" the menu offers nothing for the object that is gone.
    item("Delete")->trigger();
    // Delete removed the new axis, leaving one.
    EXPECT_EQ(chart.Master().YAxisManager()->Count(), 1);
    EXPECT_EQ(f->PopupObject(), nullptr);
    f->LayoutPopupMenuPopup();
    EXPECT_FALSE(item("Edit")->isEnabled());
    // XY-Axes Reverse works with no object chosen.
    item("XY-Axes Reverse")->trigger();
    EXPECT_TRUE(chart.Master().XYAxesReverse());
}

TEST_F(EditorForm, CopyDefaultWritesTheDefaultLabelFormatIntoTheCursorFormat)
{
    Form* f = Open();
    TcPlotAxis* x = chart.GetXAxis(0);
    auto* style = Get<TcComponentEditorComboBox>(f, "XAxisLabelFormatStyleComboBox");
    style->SetAsInteger(3); // "Date/Time"
    style->OnChange(style);
    auto* format = Get<TcComponentEditorComboBox>(f, "XAxisDateTimeFormatComboBox");
    format->SetAsString(QStringLiteral("hh:nn:ss"));
    format->OnChange(format);
    ASSERT_EQ(int(x->LabelsFormatStyle()), 3);
    // Copies the label format (style 3 with "hh:nn:ss") into the cursor format.
    Get<TcComponentEditorButton>(f, "XAxisCursorCopyDefaultButton")->click();
    EXPECT_EQ(int(x->CursorFormatStyle()), 3);
    EXPECT_EQ(x->CursorDateTimeFormat(), QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(Get<TcComponentEditorComboBox>(f, "XAxisCursorFormatStyleComboBox")->AsInteger(), 3);
    // The legend format is left alone.
    EXPECT_NE(int(x->LegendFormatStyle()), 3);
}

TEST_F(EditorForm, ADateTimeFormatIsTakenAsTypedOnLeavingTheBoxOrOnEnter)
{
    Form* f = Open();
    // Shown, so setFocus can move focus between controls.
    f->show();
    TcPlotAxis* x = chart.GetXAxis(0);
    auto* format = Get<TcComponentEditorComboBox>(f, "XAxisDateTimeFormatComboBox");
    QWidget* other = Get<TcComponentEditorEdit>(f, "XAxisSpanEdit");
    // Suggestion count before typing, compared after each case.
    const int suggestions = format->count();
    auto type = [&](const QString& text) {
        format->setFocus();
        // Selecting all first makes the typed text replace what was there.
        format->lineEdit()->selectAll();
        for (QChar ch : text) {
            // Each character is sent as a key press with key 0 and the character as text.
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(format->lineEdit(), &e);
        }
    };
    auto key = [&](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(format->lineEdit(), &e);
    };
    struct Case {
        const char* name;
        const char* typed;
        bool byEnter;
    };
    // A Tab out, an Enter on a short format, and an Enter on "m/d", which is the start of a
    // suggestion and must be taken as typed.
    for (const Case& c : {Case{"Tab out", "nn:ss", false}, Case{"Enter, a short format", "hh", true},
                          Case{"Enter, a suggestion's start", "m/d", true}}) {
        SCOPED_TRACE(c.name);
        type(QString::fromLatin1(c.typed));
        if (c.byEnter) {
            key(Qt::Key_Return);
        } else {
            // Leaving by Tab: focus moves to the span edit and the line edit gets a Tab FocusOut.
            other->setFocus();
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(format->lineEdit(), &out);
        }
        EXPECT_EQ(x->DateTimeFormat(), QString::fromLatin1(c.typed));
        EXPECT_EQ(format->currentText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(format->count(), suggestions) << "nothing typed joins the suggestions";
    }
}

TEST_F(EditorForm, TheCursorMenusEditOpensTheEditorOnTheCursor)
{
    TcPlotDataCursor* cursor = chart.GetDataCursor(0);
    TcPopupMenu menu;
    // Fills the menu the cursor would show on a right click.
    cursor->FillPopupMenu(menu);
    auto edit = std::find_if(menu.Items.begin(), menu.Items.end(),
                             [](const TcMenuItem& i) { return i.Caption == QLatin1String("Edit..."); });
    ASSERT_NE(edit, menu.Items.end());
    // Edit... opens the editor on the Cursors page with this cursor selected.
    edit->OnClick();
    auto* f = dynamic_cast<Form*>(chart.Master().Editor());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->MainPageControl()->tabText(f->MainPageControl()->currentIndex()), QStringLiteral("Cursors"));
    EXPECT_EQ(f->Selected(Form::pkDataCursor), cursor);
}

TEST_F(EditorForm, TheToolBarsEditButtonOpensTheEditor)
{
    TcPlotToolBar* bar = chart.GetToolBar(0);
    chart.resize(400, 300);
    // A size and a layout give the toolbar buttons their rectangles.
    chart.ReCalcLayout();
    chart.grab(); // a paint brings the command buttons up to date
    TcPlotToolBarButton* edit = nullptr;
    // Takes the last Edit button that is not a spacer.
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Button(i)->ButtonType() == iptbbtEdit && bar->Button(i)->Style() != iptbbsSpacer)
            edit = bar->Button(i);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->Enabled());
    // Five pixels inside the button's top-left corner.
    const QPointF at(edit->DrawRect().Left + 5, edit->DrawRect().Top + 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &release);
    ASSERT_NE(chart.Master().Editor(), nullptr);
    // The click opened the editor window, shown.
    EXPECT_TRUE(chart.Master().Editor()->Window()->isVisible());
}

TEST_F(EditorForm, TranslationReachesTheForm)
{
    // AddTranslation returns the new entry's index; each entry maps an original string to its
    // replacement.
    const int i = chart.Master().AddTranslation();
    chart.Master().TranslationManager()->Item(i)->SetOriginalString(QStringLiteral("Plot"));
    chart.Master().TranslationManager()->Item(i)->SetReplacementString(QStringLiteral("Diagramm"));
    const int solid = chart.Master().AddTranslation();
    chart.Master().TranslationManager()->Item(solid)->SetOriginalString(QStringLiteral("Linear"));
    chart.Master().TranslationManager()->Item(solid)->SetReplacementString(QStringLiteral("Linear!"));
    const int none = chart.Master().AddTranslation();
    chart.Master().TranslationManager()->Item(none)->SetOriginalString(QStringLiteral("<None>"));
    chart.Master().TranslationManager()->Item(none)->SetReplacementString(QStringLiteral("(keine)"));
    Form* f = Open();
    // The caption "Plot" was translated.
    EXPECT_EQ(f->Caption(), QStringLiteral("Diagramm"));
    EXPECT_EQ(Get<TcComponentEditorRadioGroup>(f, "XAxisScaleTypeRadioGroup")->Items().at(0),
              QStringLiteral("Linear!"));
    auto* channelX = Get<TcComponentEditorComboBox>(f, "ChannelXAxisNameComboBox");
    f->RefillNames(channelX, TcEditorNameList::XAxes, Form::pkChannel);
    // "<None>" at the top of the axis-name list is translated as well.
    EXPECT_EQ(channelX->itemText(0), QStringLiteral("(keine)"));

    // Once its close has begun, the editor form is left as it is.
    f->SetCaption(QStringLiteral("Plot"));
    // With IsClosing set, TranslateForm leaves the caption alone.
    f->IsClosing = true;
    chart.Master().TranslateForm(f);
    EXPECT_EQ(f->Caption(), QStringLiteral("Plot"));
    f->IsClosing = false;
    chart.Master().TranslateForm(f);
    EXPECT_EQ(f->Caption(), QStringLiteral("Diagramm"));
}

// Every field of every page names a property its object has (the strip-chart fields on a strip
// chart's channel); the commands name none.
TEST_F(EditorForm, PageTablesNameExistingProperties)
{
    chart.Master().AddTable();
    chart.Master().AddLimit();
    auto& m = chart.Master();
    TcPlot strip;
    // Each page table is paired with an object of its page; the channel table is checked against
    // an XY channel and a strip chart channel.
    const std::pair<const TcEditorPageTable*, const fw::TPersistent*> pages[] = {
        {&ChannelPageTable(), m.ChannelManager()->Item(0)},
        {&ChannelPageTable(), strip.GetChannel(0)},
        {&XAxisPageTable(), m.XAxisManager()->Item(0)},
        {&YAxisPageTable(), m.YAxisManager()->Item(0)},
        {&LegendPageTable(), m.LegendManager()->Item(0)},
        {&ToolBarPageTable(), m.ToolBarManager()->Item(0)},
        {&DataViewPageTable(), m.DataViewManager()->Item(0)},
        {&DataCursorPageTable(), m.DataCursorManager()->Item(0)},
        {&LimitPageTable(), m.LimitManager()->Item(0)},
        {&LabelPageTable(), m.LabelManager()->Item(0)},
        {&TablePageTable(), m.TableManager()->Item(0)},
        {&ControlPageTable(), &chart},
    };
    for (const auto& [table, object] : pages) {
        SCOPED_TRACE(table->Prefix.toStdString());
        for (const TcEditorField& f : table->Fields) {
            SCOPED_TRACE(f.Control.toStdString());
            // Commands are buttons and the open and save pickers.
            const bool command = f.Kind == TcEditorFieldKind::Button ||
                                 f.Kind == TcEditorFieldKind::OpenFile ||
                                 f.Kind == TcEditorFieldKind::SaveFile;
            // Exactly the commands have no property name.
            EXPECT_EQ(f.Property.isEmpty(), command);
            // A strip-only field is skipped on an object that is not a TcPlotChannel.
            const bool stripField = f.StripOnly && !dynamic_cast<const TcPlotChannel*>(object);
            if (!command && !stripField) {
                EXPECT_NE(object->PropertyTable().Find(f.Property), nullptr);
            }
            // Each control name starts with its table's prefix; the chart page's "Control" prefix
            // is exempt.
            EXPECT_TRUE(f.Control.startsWith(table->Prefix) || table->Prefix == QLatin1String("Control"));
        }
    }
}

} // namespace
