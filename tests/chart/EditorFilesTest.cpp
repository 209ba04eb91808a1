// The property editor's "File I/O" pages over a fake file dialog: the chart's and the channel's
// properties, data and annotations saved and loaded through the pickers, refused files shown and
// leaving what was there, logging switched on and off with its controls following; and the strip
// chart's own channel tabs bound to its channel both ways (hidden on an XY chart).
#include "ChartFixture.h"
#include "FakeDialogs.h"

#include "chart/editor/PlotEditorForm.h"
#include "chart/parts/PlotAnnotation.h"
#include "chart/view/PlotForms.h"
#include "chart/view/StripChart.h"
#include "chart/view/XYPlot.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace chart;
using charttest::FakeDialogs;
using EditForm = TcPlotEditorForm;

namespace
{

// The fixture drives the chart's property editor with every modal dialog captured: message boxes
// have their text appended to Messages, and each modal run returns 0 at once, while FakeDialogs
// answers file pickers from its Files list and records each request. OpenOn opens the editor
// stay-on-top, so the form is still alive when it returns. Find looks a control up by object name
// and type, and Pick sets the dialog's answer before clicking, so the answer is in place when the
// picker asks. All files are written under a QTemporaryDir, which by default removes itself with
// the fixture.
class EditorFiles : public ::testing::Test
{
  protected:
    EditorFiles()
    {
        // Runs in the constructor, before any test body builds a chart or opens a form.
        charttest::EnsureApp();
        InstallPlotEditor();
        // Messages are recorded instead of shown.
        SetChartModalRunner([this](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d))
                Messages << box->text();
            return 0;
        });
    }
    // The runner lambda captures this, so it is cleared before the fixture goes; otherwise a later
    // dialog would call into a destroyed fixture.
    ~EditorFiles() override { SetChartModalRunner(nullptr); }

    // With the stay-on-top style, EditProperties returns while the form stays open and reachable
    // through Editor(); a null result is reported as a failure and returned as it is.
    EditForm* OpenOn(TcPlotComponent& chart)
    {
        chart.SetEditorFormStyle(ipfsStayOnTop);
        chart.Master().EditProperties();
        auto* f = dynamic_cast<EditForm*>(chart.Master().Editor());
        EXPECT_NE(f, nullptr);
        return f;
    }
    // dynamic_cast yields null when the control exists but has another type, so a wrong type fails
    // the same way as a missing name, with the name in the message.
    template <class T> static T* Find(EditForm* f, const char* name)
    {
        auto* w = dynamic_cast<T*>(f->Control(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The dialog answers with File; then the named picker or button is clicked.
    void Pick(EditForm* f, const char* control, const QString& File)
    {
        // The list is assigned, not appended, so an answer left over from an earlier Pick is
        // dropped.
        Dialogs.Files = {File};
        Find<QPushButton>(f, control)->click();
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    // Point count of channel c, used to tell a replacing load from an appending one.
    static int Points(const TcPlotComponent& chart, int c) { return chart.GetChannelCustom(c)->Count(); }

    charttest::MetricsScope Metrics;
    FakeDialogs Dialogs;
    QTemporaryDir Dir;
    // Texts of the message boxes in the order shown; tests count refusals by its size.
    QStringList Messages;
};

TEST_F(EditorFiles, ChartFilesGoThroughThePickersAndRefusedOnesLeaveTheChart)
{
    TcXYPlot chart;
    // This directory is what the open dialog is later expected to start in (InitialDir).
    chart.SetDefaultPropertyDirectory(Dir.path());
    chart.SetTitleText(QStringLiteral("Saved"));
    chart.GetChannelCustom(0)->SetName(QStringLiteral("Flow"));
    for (int i = 0; i < 3; ++i)
        chart.GetChannelCustom(0)->AddXY(i, i * 2);
    chart.AddAnnotation();
    chart.GetAnnotation(0)->SetText(QStringLiteral("Note"));
    EditForm* f = OpenOn(chart);

    // Properties: saved, changed, loaded back; every page shows the loaded chart.
    Pick(f, "ControlPropertiesSavePicker", Path("chart.cfg"));
    // Stops the test if the save wrote nothing, since the load below would then prove nothing.
    ASSERT_TRUE(QFile::exists(Path("chart.cfg")));
    chart.SetTitleText(QStringLiteral("Changed"));
    chart.GetChannelCustom(0)->SetName(QStringLiteral("Other"));
    // The channel is added after the save, so the load has to drop it: two channels must become
    // one.
    chart.AddChannel();
    // The pages are refreshed with the changed values first, so the checks after the load show the
    // load itself refreshed them.
    f->UpdateAll();
    Pick(f, "ControlPropertiesOpenPicker", Path("chart.cfg"));
    // The last request recorded is the one made by the open picker just clicked.
    const TcFileDialogRequest& asked = Dialogs.Requests.back();
    EXPECT_TRUE(asked.FileMustExist);
    EXPECT_EQ(asked.InitialDir, Dir.path());
    // The extension is given without a leading dot.
    EXPECT_EQ(asked.DefaultExt, QStringLiteral("cfg"));
    EXPECT_EQ(chart.TitleText(), QStringLiteral("Saved"));
    ASSERT_EQ(chart.ChannelCount(), 1);
    EXPECT_EQ(f->List(EditForm::pkChannel)->Count(), 1);
    EXPECT_EQ(Find<TcComponentEditorEdit>(f, "ChannelNameEdit")->AsString(), QStringLiteral("Flow"));
    EXPECT_EQ(Find<TcComponentEditorEdit>(f, "TitleTextEdit")->AsString(), QStringLiteral("Saved"));

    // Data: a load replaces the points; a file that cannot be read is shown and leaves them.
    for (int i = 0; i < 3; ++i)
        chart.GetChannelCustom(0)->AddXY(i, i * 2);
    // The count of 3 after the load below relies on the channel holding exactly these three points
    // at the save.
    Pick(f, "ControlDataSavePicker", Path("chart.dat"));
    // A fourth point (7, 7) makes 4; getting 3 back after the load shows the load replaces the
    // points instead of adding to them.
    chart.GetChannelCustom(0)->AddXY(7, 7);
    Pick(f, "ControlDataOpenPicker", Path("chart.dat"));
    EXPECT_EQ(Points(chart, 0), 3);
    {
        QFile bad(Path("bad.dat"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // A header line, then tab-separated rows ending in CRLF; the first row parses, the second
        // has "three" in the Y column. Three points afterwards, not one, show a partly read file
        // is not kept.
        bad.write("(X)\tFlow(Y)\r\n1\t2\r\n3\tthree\r\n");
    }
    Pick(f, "ControlDataOpenPicker", Path("bad.dat"));
    EXPECT_EQ(Points(chart, 0), 3);
    // Exactly one message so far: the refusal of bad.dat.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0],
              QStringLiteral("Error Loading Data - 'three' is not a valid floating point value"));

    // Annotations.
    chart.AddAnnotation();
    chart.GetAnnotation(0)->SetText(QStringLiteral("Note"));
    Pick(f, "ControlAnnotationSavePicker", Path("notes.ano"));
    // Clearing first means the single annotation found afterwards came from the file.
    chart.RemoveAllAnnotations();
    Pick(f, "ControlAnnotationOpenPicker", Path("notes.ano"));
    ASSERT_EQ(chart.AnnotationCount(), 1);
    EXPECT_EQ(chart.GetAnnotation(0)->Text(), QStringLiteral("Note"));
    // Still one message: the annotation save and load raised no refusal.
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(EditorFiles, ChannelFilesGoThroughThePickers)
{
    TcXYPlot chart;
    // A second channel, so the channel pages act on a selection other than the first.
    chart.AddChannel();
    TcPlotChannelCustom* second = chart.GetChannelCustom(1);
    second->SetTraceLineWidth(4);
    for (int i = 0; i < 4; ++i)
        second->AddXY(i, -i);
    EditForm* f = OpenOn(chart);
    // The pickers act on the channel the page shows, so index 1 is selected and the page reloaded
    // before any save.
    f->List(EditForm::pkChannel)->SetItemIndex(1);
    f->UpdatePage(EditForm::pkChannel);

    Pick(f, "ChannelPropertiesSavePicker", Path("channel.cfg"));
    Pick(f, "ChannelDataSavePicker", Path("channel.dat"));
    // Both the width and the points change after the saves, so each load has to restore its own
    // part.
    second->SetTraceLineWidth(1);
    second->AddXY(9, 9);
    // The width edit now shows 1; reading 4 from it later shows the page was reloaded after the
    // properties load.
    f->UpdatePage(EditForm::pkChannel);
    Pick(f, "ChannelPropertiesOpenPicker", Path("channel.cfg"));
    Pick(f, "ChannelDataOpenPicker", Path("channel.dat"));
    EXPECT_EQ(second->TraceLineWidth(), 4);
    EXPECT_EQ(Find<TcComponentEditorEdit>(f, "ChannelTraceLineWidthEdit")->AsInteger(), 4);
    EXPECT_EQ(second->Count(), 4); // the old points were cleared
    // The first channel keeps its width, so the loads reached only the selected channel.
    EXPECT_EQ(chart.GetChannelCustom(0)->TraceLineWidth(), 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

// The chart's and the channel's logging from their "File I/O" pages.
TEST_F(EditorFiles, LogActivateAndDeactivateFollowTheLoggingState)
{
    // prefix chooses the control names ("Control…" or "Channel…"); active and file read the
    // logging state from the chart itself or from its first channel.
    struct Case {
        const char* prefix;
        std::function<bool(TcPlotComponent&)> active;
        std::function<QString(TcPlotComponent&)> file;
    };
    const Case cases[] = {
        {"Control", [](TcPlotComponent& c) { return c.LoggingActive(); },
         [](TcPlotComponent& c) { return c.LogFileName(); }},
        {"Channel", [](TcPlotComponent& c) { return c.GetChannelCustom(0)->LoggingActive(); },
         [](TcPlotComponent& c) { return c.GetChannelCustom(0)->LogFileName(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // A fresh chart for each case, so logging state does not carry over.
        TcXYPlot chart;
        EditForm* f = OpenOn(chart);
        // The fixture lives across both cases, so the count starts from zero here.
        Messages.clear();
        const QString prefix = QString::fromLatin1(c.prefix);
        // Full control name, e.g. "Channel" + "LogActivateButton".
        const auto find = [&](const char* tail) { return f->Control(prefix + QString::fromLatin1(tail)); };
        QWidget* on = find("LogActivateButton");
        QWidget* off = find("LogDeactivateButton");
        auto* edit = dynamic_cast<TcComponentEditorEdit*>(find("LogFileNameEdit"));
        QWidget* picker = find("LogFileNamePicker");
        // All four controls must exist, and the edit must have the editor-edit type.
        ASSERT_TRUE(on && off && edit && picker);

        // Without a file name the refusal is shown and nothing changes.
        static_cast<QPushButton*>(on)->click();
        EXPECT_FALSE(c.active(chart));
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], QStringLiteral("Log File Name not Defined"));
        // The refused activation leaves the buttons as they were: on enabled, off disabled.
        EXPECT_TRUE(on->isEnabled());
        EXPECT_FALSE(off->isEnabled());

        // The picker's file goes into the edit and the object.
        const QString log = Path("run.log");
        // The picker's dialog answers with this path.
        Dialogs.Files = {log};
        static_cast<QPushButton*>(picker)->click();
        EXPECT_EQ(edit->AsString(), log);
        EXPECT_EQ(c.file(chart), log);

        static_cast<QPushButton*>(on)->click();
        EXPECT_TRUE(c.active(chart));
        // Activating creates the log file at that path.
        EXPECT_TRUE(QFile::exists(log));
        EXPECT_FALSE(on->isEnabled());
        EXPECT_TRUE(off->isEnabled());
        // While logging, the name edit and its picker are disabled and only deactivation is
        // offered.
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->AsString(), log); // shown, not editable
        EXPECT_FALSE(picker->isEnabled());

        static_cast<QPushButton*>(off)->click();
        EXPECT_FALSE(c.active(chart));
        EXPECT_TRUE(on->isEnabled());
        EXPECT_FALSE(off->isEnabled());
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_TRUE(picker->isEnabled());
        // Still only the first refusal: activating with a name and deactivating showed no message.
        EXPECT_EQ(Messages.size(), 1);
    }
}

// The strip chart's channel tabs write their controls to the channel and show its values.
TEST_F(EditorFiles, StripChartChannelFieldsRoundTrip)
{
    // The strip chart, whose channel has the fields an XY channel hides (see the next test).
    TcPlot chart;
    TcPlotChannel* ch = chart.GetChannel(0);
    EditForm* f = OpenOn(chart);
    auto* tabs = Find<QTabWidget>(f, "ChannelPageControl");
    // On the strip chart every channel tab is visible.
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->isTabVisible(i)) << tabs->tabText(i).toStdString();
    EXPECT_FALSE(Find<QWidget>(f, "ChannelFastDrawCheckBox")->isHidden());
    EXPECT_FALSE(Find<QWidget>(f, "ChannelInterpolationStyleLabel")->isHidden());

    // text is typed into control; value reads back what the channel stored as a double.
    struct EditCase {
        const char* control;
        const char* text;
        std::function<double()> value;
    };
    const EditCase edits[] = {
        {"ChannelBarWidthEdit", "7.5", [ch] { return ch->BarStored<double, &TcPlotPointStyle::BarWidth>(); }},
        {"ChannelFillReferenceEdit", "-3", [ch] { return ch->FillReference(); }},
        {"ChannelDigitalReferenceHighEdit", "80", [ch] { return ch->DigitalReferenceHigh(); }},
        {"ChannelHighLowOpenHeightEdit", "2",
         [ch] { return ch->HighLowSize<TcPlotChannel::hlOpenHeight>(); }},
    };
    for (const EditCase& c : edits) {
        SCOPED_TRACE(c.control);
        // SetStringWithEvent commits the text as a typed value would, firing the edit's change
        // handler.
        Find<TcComponentEditorEdit>(f, c.control)->SetStringWithEvent(QString::fromLatin1(c.text));
        // The stored value is compared with the text parsed as a double, e.g. "7.5" gives 7.5 and
        // "-3" gives -3.0.
        EXPECT_EQ(c.value(), QString::fromLatin1(c.text).toDouble());
    }
    // index is the combo position chosen; value reads the channel's enum as int, so each check
    // holds only if the item order matches the enum order.
    struct ComboCase {
        const char* control;
        int index;
        std::function<int()> value;
    };
    const ComboCase combos[] = {
        {"ChannelInterpolationStyleComboBox", 2, [ch] { return int(ch->InterpolationStyle()); }},
        {"ChannelHighLowStyleComboBox", 1, [ch] { return int(ch->HighLowStyle()); }},
        {"ChannelDigitalReferenceStyleComboBox", 1, [ch] { return int(ch->DigitalReferenceStyle()); }},
        {"ChannelBarBrushStyleComboBox", 4,
         [ch] { return int(ch->BarStored<TcBrushStyleValue, &TcPlotPointStyle::BarBrushStyle>()); }},
    };
    for (const ComboCase& c : combos) {
        SCOPED_TRACE(c.control);
        auto* box = Find<TcComponentEditorComboBox>(f, c.control);
        box->SetAsInteger(c.index);
        // The change handler is called directly after setting the index, which is the path a
        // user's choice takes to the channel.
        box->OnChange(box);
        EXPECT_EQ(c.value(), c.index);
    }
    auto* bar = Find<TcComponentEditorCheckBox>(f, "ChannelBarEnabledCheckBox");
    bar->SetAsBoolean(true);
    bar->OnClick(bar);
    EXPECT_TRUE(ch->BarEnabled());
    auto* bearish = Find<TcComponentEditorColorPicker>(f, "ChannelHighLowBearishColorColorPicker");
    // The colour goes in as an integer and is compared as a TColor built from the same number.
    bearish->SetColor(0x224466);
    bearish->OnChange(bearish);
    EXPECT_EQ(ch->HighLowColor<TcPlotChannel::hlBearish>(), TColor(0x224466));

    // Values set on the channel show on the next load of the page.
    ch->SetFastDrawEnabled(false);
    ch->SetDigitalReferenceLow(15);
    ch->SetFillEnabled(true);
    // Every page is reloaded from the objects, picking up the values set in code above.
    f->UpdateAll();
    EXPECT_FALSE(Find<TcComponentEditorCheckBox>(f, "ChannelFastDrawCheckBox")->AsBoolean());
    EXPECT_EQ(Find<TcComponentEditorEdit>(f, "ChannelDigitalReferenceLowEdit")->AsString(),
              QStringLiteral("15"));
    EXPECT_TRUE(Find<TcComponentEditorCheckBox>(f, "ChannelFillEnabledCheckBox")->AsBoolean());
    // Still index 2 from the combo loop: the reload shows what the channel holds, not a default.
    EXPECT_EQ(Find<TcComponentEditorComboBox>(f, "ChannelInterpolationStyleComboBox")->AsInteger(), 2);
}

TEST_F(EditorFiles, XYChartHidesTheStripChartTabsAndFields)
{
    TcXYPlot chart;
    EditForm* f = OpenOn(chart);
    auto* tabs = Find<QTabWidget>(f, "ChannelPageControl");
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i);
    // Only these five tabs show on an XY chart, in this order.
    EXPECT_EQ(shown.join(QLatin1Char(',')), QStringLiteral("General,Trace,Marker,File I/O,Stats"));
    // Both the interpolation combo and its label are hidden, along with the fast-draw check box.
    for (const char* hidden :
         {"ChannelFastDrawCheckBox", "ChannelInterpolationStyleComboBox", "ChannelInterpolationStyleLabel"})
        EXPECT_TRUE(Find<QWidget>(f, hidden)->isHidden()) << hidden;
    // An XY channel clips to its axes as well.
    EXPECT_FALSE(Find<QWidget>(f, "ChannelClipToAxesCheckBox")->isHidden());
}

} // namespace
