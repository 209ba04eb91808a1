// The chart's and the channel's files on disk: property, annotation and data files saved and loaded
// back, refused files that leave the chart as it was (and its update lock and layout free), data
// arrays, channel transfers, and logging of rows and points with its refusals.
#include "ChartFixture.h"
#include "ErrorOf.h"
#include "FakeOPCLibrary.h"
#include "chart/component/CheckBox.h"
#include "chart/component/RadioGroup.h"
#include "chart/core/ChartFiles.h"
#include "chart/core/PropertyStream.h"
#include "chart/objects/LayoutManager.h"
#include "chart/objects/Translation.h"
#include "chart/parts/PlotAnnotation.h"
#include "chart/view/StripChart.h"
#include "chart/view/XYPlot.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace chart;
using namespace charttest;

namespace
{

// Test fixture: each test gets its own temporary directory, so the files one test writes are never
// seen by another, and a MetricsScope that lives for the length of the test.
class PlotFiles : public ::testing::Test
{
  protected:
    // EnsureApp, from the shared fixture header, runs before every test body and so before any
    // chart or control is constructed.
    void SetUp() override { EnsureApp(); }
    // Every file name a test uses is resolved inside the fixture's temporary directory; the name
    // is taken as Latin-1.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Writes the bytes as given, with no line-end conversion, so files built with explicit "\r\n"
    // reach the loaders unchanged.
    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        // ASSERT_TRUE in a void helper only returns from the helper; the calling test carries on
        // and fails later on the file it expected.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns the file's whole contents, or the marker "<missing>" when it cannot be opened, so a
    // test can prove a save wrote no file at all.
    QByteArray Read(const char* name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Channel c's points as text, for comparing whole charts.
    static QString Points(const TcPlotComponent& chart, int c)
    {
        // Each point becomes "x:y" followed by "n" for a null point or "e" for an empty one; null
        // is checked first, so a point that is both shows "n". Points are joined by single spaces,
        // and an empty channel gives an empty string; for example (7,0) null becomes "7:0n".
        QStringList out;
        // GetChannelCustom is reached through TcPlotComponent, so the helper serves XY charts and
        // strip charts alike.
        const TcPlotChannelCustom* ch = chart.GetChannelCustom(c);
        for (int i = 0; i < ch->Count(); ++i)
            out << QStringLiteral("%1:%2%3")
                       .arg(ch->GetPointX(i))
                       .arg(ch->GetPointY(i))
                       .arg(ch->GetPointNull(i)    ? "n"
                            : ch->GetPointEmpty(i) ? "e"
                                                   : "");
        return out.join(QLatin1Char(' '));
    }
    // The chart's state a refused load must not touch.
    static QString State(TcXYPlot& chart)
    {
        // Lines are collected in a fixed order: the chart's own properties without a prefix, then
        // each channel's properties prefixed "C<n>" followed by its points, then each annotation's
        // prefixed "A<n>", then the axis and label counts. Two calls give equal text only when all
        // of these match.
        QStringList lines;
        SavePropertiesToList(chart, QString(), lines, false);
        for (int c = 0; c < chart.ChannelCount(); ++c) {
            SavePropertiesToList(*chart.GetChannel(c), QStringLiteral("C%1").arg(c), lines, false);
            lines << Points(chart, c);
        }
        for (int a = 0; a < chart.AnnotationCount(); ++a)
            SavePropertiesToList(*chart.GetAnnotation(a), QStringLiteral("A%1").arg(a), lines, false);
        // The axis and label counts are added explicitly so that a load which adds or drops whole
        // objects shows up even if their saved properties look alike.
        lines << QStringLiteral("axes %1 %2 labels %3")
                     .arg(chart.XAxisCount())
                     .arg(chart.YAxisCount())
                     .arg(chart.LabelCount());
        return lines.join(QLatin1Char('\n'));
    }
    // Records the chart's events from now on, each marked when it does not come from the chart's own
    // object at the event's index (where a handler looks the object up).
    static void RecordEvents(TcPlotComponent& chart, std::vector<std::string>& events)
    {
        // This replaces any OnPlotEvent handler already set. Both the chart and the vector are
        // captured by reference, so both must outlive every event fired afterwards.
        chart.OnPlotEvent = [&chart, &events](TcPlotEvent& e) {
            // An event counts as the chart's own only when its Index is non-negative and the
            // master maps the event's object back to that same index. A negative index is always
            // marked.
            const bool own = e.Index >= 0 && chart.Master().KindIndex(e.Object) == e.Index;
            events.push_back(std::to_string(int(e.Kind)) + (own ? "" : " not the chart's"));
        };
    }
    static long NotTheCharts(const std::vector<std::string>& events)
    {
        // Counts the entries RecordEvents marked; zero means every event named an object the chart
        // itself holds at that index.
        return std::count_if(events.begin(), events.end(), [](const std::string& e) {
            return e.find(" not the chart's") != std::string::npos;
        });
    }
    // QTemporaryDir removes the directory and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    MetricsScope metrics;
};

// A chart of two channels with points, a label, a limit and an annotation.
void Populate(TcXYPlot& chart)
{
    // A new chart already holds one channel and one label, so a single AddChannel and AddLabel
    // make index 1 valid for each.
    chart.AddChannel();
    chart.GetChannel(0)->SetTitleText(QStringLiteral("In"));
    chart.GetChannel(1)->SetTitleText(QStringLiteral("Out"));
    chart.GetChannel(1)->SetTraceLineWidth(4);
    // A nested font property, so saving and loading must go through the sub-object's
    // "MarkersFont." keys.
    chart.GetChannel(1)->MarkersFont().SetSize(13);
    for (int i = 0; i < 3; ++i) {
        chart.GetChannel(0)->AddXY(i, i * 2);
        chart.GetChannel(1)->AddXY(i * 0.5, -i);
    }
    chart.AddLabel();
    // A CR LF pair inside a caption; the property file must escape it, and it is expected back as
    // "#13#10".
    chart.GetLabel(1)->SetCaption(QStringLiteral("Two\r\nlines"));
    chart.AddLimit();
    // The annotation does not go into the property file; the property tests expect no
    // "Annotation0." line.
    chart.AddAnnotation();
    chart.GetAnnotation(0)->SetText(QStringLiteral("Note"));
    // A chart-level numeric property, which is written without any object prefix.
    chart.SetOuterMarginLeft(9);
    chart.SetTitleText(QStringLiteral("Chart"));
    chart.SetTabStop(true);
}

} // namespace

TEST_F(PlotFiles, PropertyFilesRebuildEveryObjectKind)
{
    // Both save modes are run. In the differential mode a value still at its default is left out,
    // as the check on Channel0.TraceLineWidth = 1 shows.
    for (const bool differential : {false, true}) {
        SCOPED_TRACE(differential ? "differential" : "all values");
        TcXYPlot source;
        Populate(source);
        source.SetDifferentialPropertySave(differential);
        QString error;
        int saved = 0;
        // Counts the after-save callbacks; one save must fire it exactly once.
        source.OnAfterSaveProperties = [&](TcPlotComponent*) { ++saved; };
        ASSERT_TRUE(source.SavePropertiesToFile(Path("chart.cfg"), &error)) << error.toStdString();
        EXPECT_EQ(saved, 1);
        // A successful save records its path; the refusal tests later rely on a failed load
        // leaving this value alone.
        EXPECT_EQ(source.LastPropertiesFileName(), Path("chart.cfg"));
        const QByteArray text = Read("chart.cfg");
        // The file begins with its type line and then the object counts, in this order and with CR
        // LF line ends.
        EXPECT_TRUE(text.startsWith("File Type = Plot Config\r\nChannelCount = 2\r\nXAxisCount = 1\r\n"));
        EXPECT_TRUE(text.contains("\r\nChannel1.TraceLineWidth = 4\r\n"));
        EXPECT_TRUE(text.contains("\r\nLabel1.Caption = Two#13#10lines\r\n"));
        EXPECT_TRUE(text.contains("\r\nTabStop = 1\r\n"));
        // The chart's Name is never written to the property file, in either mode.
        EXPECT_FALSE(text.contains("\r\nName = "));
        EXPECT_FALSE(text.contains("Annotation0."));
        EXPECT_EQ(text.contains("\r\nChannel0.TraceLineWidth = 1\r\n"), !differential);

        TcXYPlot target;
        // A point placed before the load; the check on channel 0's count below shows that loading
        // properties leaves the rebuilt channel with no points.
        target.GetChannel(0)->AddXY(5, 5);
        std::vector<std::string> events, objectEvents;
        target.OnBeforeLoadProperties = [&](TcPlotComponent*) { events.push_back("before"); };
        target.OnAfterLoadProperties = [&](TcPlotComponent*) { events.push_back("after"); };
        // Installed before the load, so every object event fired while the file is applied is
        // recorded.
        RecordEvents(target, objectEvents);
        ASSERT_TRUE(target.LoadPropertiesFromFile(Path("chart.cfg"), &error)) << error.toStdString();
        // The before and after callbacks bracket the load exactly once each.
        EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
        // Only the loaded objects' own events: checking the file tells the chart nothing.
        EXPECT_FALSE(objectEvents.empty());
        EXPECT_EQ(NotTheCharts(objectEvents), 0);
        ASSERT_EQ(target.ChannelCount(), 2);
        EXPECT_EQ(target.GetChannel(1)->TitleText(), QStringLiteral("Out"));
        EXPECT_EQ(target.GetChannel(1)->TraceLineWidth(), 4);
        EXPECT_EQ(target.GetChannel(1)->MarkersFont().Size(), 13);
        // The colour is compared with the source's rather than with a literal, so the check holds
        // in both modes, including the one where the colour line may be left out.
        EXPECT_EQ(target.GetChannel(1)->Color(), source.GetChannel(1)->Color());
        EXPECT_EQ(target.GetChannel(0)->Count(), 0);
        ASSERT_EQ(target.LabelCount(), 2);
        EXPECT_EQ(target.GetLabel(1)->Caption(), QStringLiteral("Two\r\nlines"));
        EXPECT_EQ(target.TitleText(), QStringLiteral("Chart"));
        EXPECT_EQ(target.LimitCount(), 1);
        // The property file carries no annotations, so the target has none after loading.
        EXPECT_EQ(target.AnnotationCount(), 0);
        EXPECT_EQ(target.OuterMarginLeft(), 9);
        EXPECT_TRUE(target.TabStop());
        EXPECT_EQ(target.GetChannel(0)->XAxisName(), source.GetChannel(0)->XAxisName());
        // After a successful load the update bracket is closed and the layout manager is working
        // again.
        EXPECT_FALSE(target.UpdateActive());
        EXPECT_TRUE(target.Master().LayoutManager()->Enabled());
    }
}

TEST_F(PlotFiles, PropertyFileSectionsFollowTheFileRules)
{
    // A channel colour missing from the file is red; every toolbar section goes to toolbar 0.
    Write("rules.cfg", "File Type = Plot Config\r\nChannelCount = 2\r\nToolBarCount = 2\r\n"
                       "Channel0.TitleText = A\r\nChannel1.Color = 65280\r\n"
                       "ToolBar0.ZOrder = 7\r\nToolBar1.ZOrder = 8\r\nDataViewZVert = 4\r\n");
    // Loading rules shown by this file: channel 0 has no Color line and comes back red, TColor
    // 0x0000FF, while channel 1's 65280 is 0x00FF00. Both ToolBar sections are applied to toolbar
    // 0, so the later ZOrder 8 wins. A missing XAxisCount leaves no x axis, while the chart's one
    // label stays.
    TcXYPlot chart;
    // A second toolbar is added so that the count of 2 can be checked, together with the fact that
    // toolbar 1 is not the one set by "ToolBar1".
    chart.AddToolBar();
    QString error;
    ASSERT_TRUE(chart.LoadPropertiesFromFile(Path("rules.cfg"), &error)) << error.toStdString();
    ASSERT_EQ(chart.ChannelCount(), 2);
    EXPECT_EQ(chart.GetChannel(0)->Color(), TColor(0x0000FF));
    EXPECT_EQ(chart.GetChannel(1)->Color(), TColor(0x00FF00));
    EXPECT_EQ(chart.ToolBarCount(), 2);
    EXPECT_EQ(chart.GetToolBar(0)->ZOrder(), 8);
    EXPECT_EQ(chart.DataViewZVert(), 4);
    EXPECT_EQ(chart.XAxisCount(), 0);
    EXPECT_EQ(chart.LabelCount(), 1);
}

TEST_F(PlotFiles, RefusedPropertyFilesLeaveTheChartAsItWas)
{
    // Each case names the file, with a null QByteArray meaning "no file at all", and gives the
    // start of the expected error text. For the missing file the message goes on with the path, so
    // the check is on the start only.
    struct Case {
        const char* name;
        QByteArray file;
        const char* error;
    } cases[] = {
        {"missing file", QByteArray(), "Error Loading Properties - open '"},
        {"channel file", "File Type = Plot Channel Config\r\n",
         "Error Loading Properties - Incompatible Plot Configuration File Type"},
        {"bad number in the last section",
         "File Type = Plot Config\r\nChannelCount = 2\r\nChannel1.TraceLineWidth = wide\r\n",
         "Error Loading Properties - 'wide' is not a valid integer value"},
        {"bad nested value", "File Type = Plot Config\r\nXAxisCount = 1\r\nXAxis0.LabelsFont.Color = x\r\n",
         "Error Loading Properties - 'x' is not a valid integer value"},
        {"enumeration out of range",
         "File Type = Plot Config\r\nChannelCount = 1\r\nChannel0.TraceLineStyle = 99\r\n",
         "Error Loading Properties - '99' is out of range for TraceLineStyle"},
        {"bad chart value", "File Type = Plot Config\r\nChannelCount = 1\r\nPrintMarginLeft = wide\r\n",
         "Error Loading Properties - 'wide' is not a valid floating point value"},
        {"refused at its last line, after sections whose setters fire events",
         "File Type = Plot Config\r\nXAxisCount = 1\r\nLimitCount = 1\r\nXAxis0.Min = 5\r\n"
         "Limit0.Line1Position = 3\r\nPrintMarginLeft = wide\r\n",
         "Error Loading Properties - 'wide' is not a valid floating point value"},
        {"crafted count", "File Type = Plot Config\r\nChannelCount = 100000000\r\n",
         "Error Loading Properties - ChannelCount 100000000 is out of range (0 to 1000)"},
        {"counts that add up past the bound",
         "File Type = Plot Config\r\nChannelCount = 600\r\nXAxisCount = 1\r\nLegendCount = 400\r\n",
         "Error Loading Properties - 1001 objects are more than a file may hold (1000)"},
        // Counts, lengths, widths and precisions that drive loops have closed ranges; an integer past
        // int is refused rather than wrapped; a float must be finite.
        {"minor ticks at the end of int",
         "File Type = Plot Config\r\nXAxisCount = 1\r\nXAxis0.MinorCount = 2147483647\r\n",
         "Error Loading Properties - '2147483647' is out of range for MinorCount"},
        {"major tick length",
         "File Type = Plot Config\r\nYAxisCount = 1\r\nYAxis0.MajorLength = -2147483648\r\n",
         "Error Loading Properties - '-2147483648' is out of range for MajorLength"},
        {"label precision",
         "File Type = Plot Config\r\nYAxisCount = 1\r\nYAxis0.LabelsPrecision = 1000000\r\n",
         "Error Loading Properties - '1000000' is out of range for LabelsPrecision"},
        {"trace width past int",
         "File Type = Plot Config\r\nChannelCount = 1\r\nChannel0.TraceLineWidth = 2147483648\r\n",
         "Error Loading Properties - '2147483648' is out of range for TraceLineWidth"},
        {"data view band past int", "File Type = Plot Config\r\nDataViewZVert = 2147483648\r\n",
         "Error Loading Properties - '2147483648' is out of range for DataViewZVert"},
        {"data view band below int", "File Type = Plot Config\r\nDataViewZHorz = -2147483649\r\n",
         "Error Loading Properties - '-2147483649' is out of range for DataViewZHorz"},
        {"font height",
         "File Type = Plot Config\r\nXAxisCount = 1\r\nXAxis0.LabelsFont.Height = 2147483647\r\n",
         "Error Loading Properties - '2147483647' is out of range for Height"},
        {"legend rows",
         "File Type = Plot Config\r\nLegendCount = 1\r\nLegend0.WrapRowDesiredCount = 2147483647\r\n",
         "Error Loading Properties - '2147483647' is out of range for WrapRowDesiredCount"},
        {"colour past 32 bits",
         "File Type = Plot Config\r\nChannelCount = 1\r\nChannel0.Color = $1FF000000\r\n",
         "Error Loading Properties - '$1FF000000' is out of range for Color"},
        {"not a number", "File Type = Plot Config\r\nXAxisCount = 1\r\nXAxis0.Min = nan\r\n",
         "Error Loading Properties - 'nan' is out of range for Min"},
        {"infinite", "File Type = Plot Config\r\nChannelCount = 1\r\nPrintMarginLeft = -inf\r\n",
         "Error Loading Properties - '-inf' is out of range for PrintMarginLeft"},
        // A setter's own limit, met only when the value is stored.
        {"ring buffer past the list's size",
         "File Type = Plot Config\r\nChannelCount = 2\r\nChannel1.RingBufferSize = 100000000\r\n",
         "Error Loading Properties - Exceed Maximum List Size"},
        {"ring buffer at the end of int",
         "File Type = Plot Config\r\nChannelCount = 1\r\nChannel0.RingBufferSize = 2147483647\r\n",
         "Error Loading Properties - Exceed Maximum List Size"},
    };
    // Each case runs on a freshly populated chart. That holds even for the cases refused at their
    // last line, which would have had to undo changes made by the earlier lines. In the counts
    // case, 600 channels, 1 x axis and 400 legends add up to 1001, one past the bound of 1000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QByteArray() is null while every string-literal case is not. The null case deletes any
        // bad.cfg left by an earlier case, so the open itself fails.
        if (!c.file.isNull())
            Write("bad.cfg", c.file);
        else
            QFile::remove(Path("bad.cfg"));
        TcXYPlot chart;
        Populate(chart);
        // The state is taken before the save, and the save writes before.cfg and sets
        // LastPropertiesFileName. The check after the refusal confirms that the failed load did
        // not replace that name.
        const QString before = State(chart);
        ASSERT_TRUE(chart.SavePropertiesToFile(Path("before.cfg")));
        std::vector<std::string> events;
        // Recording starts after the save, so only events fired by the refused load itself are
        // counted.
        RecordEvents(chart, events);
        QString error;
        EXPECT_FALSE(chart.LoadPropertiesFromFile(Path("bad.cfg"), &error));
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
        // No event may fire at all, even though lines such as XAxis0.Min come before the bad one
        // and their setters fire events when applied.
        EXPECT_EQ(events, std::vector<std::string>()) << "a refused file fires no event";
        EXPECT_EQ(State(chart), before);
        EXPECT_EQ(chart.LastPropertiesFileName(), Path("before.cfg"));
        ASSERT_TRUE(chart.SavePropertiesToFile(Path("after.cfg")));
        // The saved files are compared byte for byte, which also covers properties that State does
        // not list individually.
        EXPECT_EQ(Read("after.cfg"), Read("before.cfg"));
        // Even a refused load must close the update bracket and re-enable layout, or the chart
        // would stop repainting.
        EXPECT_FALSE(chart.UpdateActive());
        EXPECT_TRUE(chart.Master().LayoutManager()->Enabled());
    }
}

// While logging, a file that would change what logging locks is refused before anything changes; the
// file format may not even be stored again.
TEST_F(PlotFiles, RefusedPropertyFilesWhileLoggingLeaveTheChartAsItWas)
{
    // Each case names one property that is locked while logging runs, and the exact error it must
    // give.
    const struct Locked {
        const char* name;
        QByteArray line;
        const char* error;
    } locked[] = {
        {"file format", "DataFileFormat = 0",
         "Error Loading Properties - Data File Format can not be changed while logging active"},
        {"column separator", "DataFileColumnSeparator = 1",
         "Error Loading Properties - Data File Column Seperator can not be changed while logging active"},
        {"another log file", "LogFileName = " + Path("other.log").toUtf8(),
         "Error Loading Properties - Log File Name can not be changed while logging is active."},
    };
    for (const Locked& l : locked) {
        SCOPED_TRACE(l.name);
        TcXYPlot chart;
        Populate(chart);
        // LogActivate(false) starts a new log at this path; the appending form, true, needs an
        // existing file, as ChartLogsRowsAndReadsThemBack shows.
        chart.SetLogFileName(Path("chart.log"));
        chart.LogActivate(false);
        ASSERT_TRUE(chart.SavePropertiesToFile(Path("before.cfg")));
        // XAxisCount = 1 comes first, so the locked line is not the first one applied; refusal
        // must still leave the axes as they were.
        Write("locked.cfg", "File Type = Plot Config\r\nXAxisCount = 1\r\n" + l.line + "\r\n");
        QString error;
        EXPECT_FALSE(chart.LoadPropertiesFromFile(Path("locked.cfg"), &error));
        // The message is matched exactly here: the setter's own text, prefixed by "Error Loading
        // Properties - ".
        EXPECT_EQ(error, QString::fromLatin1(l.error));
        ASSERT_TRUE(chart.SavePropertiesToFile(Path("after.cfg")));
        EXPECT_EQ(Read("after.cfg"), Read("before.cfg"));
        // The values logging runs with may be named again.
        Write("same.cfg",
              "File Type = Plot Config\r\nXAxisCount = 1\r\nDataFileColumnSeparator = 0\r\nLogFileName = " +
                  Path("chart.log").toUtf8() + "\r\n");
        EXPECT_TRUE(chart.LoadPropertiesFromFile(Path("same.cfg"), &error)) << error.toStdString();
        // Ends the log the case started, before the chart goes out of scope.
        chart.LogDeactivate();
    }
}

// Every integer property of a chart with objects of each kind, set to either end of int in a property
// file of its own: the file is refused, or it loads and the chart paints (the sanitizers' build checks
// the paint's arithmetic). The counts, lengths, widths and precisions that drive the paint's loops are
// refused.
TEST_F(PlotFiles, IntegersAtTheEndsOfIntAreRefusedOrPaint)
{
    TcXYPlot source;
    Populate(source);
    source.Master().AddTable();
    // With every property saved, the file lists every key, giving the test its complete set of
    // integer properties.
    source.SetOptionSaveAllProperties(true);
    ASSERT_TRUE(source.SavePropertiesToFile(Path("all.cfg")));
    // The file's type and object counts, then one property line of each kind of object.
    QStringList head, keys;
    std::set<QString> kinds;
    // The saved file is split on CR LF, the line end every property file here uses.
    for (const QString& line : QString::fromUtf8(Read("all.cfg")).split(QStringLiteral("\r\n"))) {
        // Parsing is attempted before the separator check. A line without " = " gets eq of -1 and
        // is then skipped by the continue.
        const qsizetype eq = line.indexOf(QLatin1String(" = "));
        const QString key = line.left(eq);
        bool integer = false;
        (void)line.mid(eq + 3).toLongLong(&integer);
        if (eq < 0)
            continue;
        // The type line and top-level counts such as "ChannelCount" (no dot) form the head of
        // every test file, so the objects the tried key refers to exist.
        if (key == QLatin1String("File Type") ||
            (key.endsWith(QLatin1String("Count")) && !key.contains(QLatin1Char('.'))))
            head << line;
        // The same property of another object of the kind ("Channel1.Color") is tried once.
        const QString kind = QString(key).replace(QRegularExpression(QStringLiteral("^([A-Za-z]+)\\d+\\.")),
                                                  QStringLiteral("\\1."));
        // insert().second is true only the first time a kind is seen, so the first object of each
        // kind in file order supplies the key that is tried.
        if (integer && kinds.insert(kind).second)
            keys << key;
    }
    std::set<QString> refused;
    for (const QString& key : keys)
        for (const char* end : {"2147483647", "-2147483648"}) {
            SCOPED_TRACE((key + QLatin1String(" = ") + QLatin1String(end)).toStdString());
            QStringList file = head;
            const QString line = key + QLatin1String(" = ") + QLatin1String(end);
            // When the key is already a head line, for example "ChannelCount", it is replaced in
            // place rather than appended, so the file never holds two values for it.
            const auto same = std::find_if(file.begin(), file.end(), [&](const QString& l) {
                return l.startsWith(key + QLatin1String(" = "));
            });
            if (same != file.end())
                *same = line;
            else
                file << line;
            Write("end.cfg", file.join(QStringLiteral("\r\n")).toUtf8());
            TcXYPlot chart;
            // Gives the chart a size so the paint has an area to work in.
            chart.SetBounds(0, 0, 320, 240);
            // A refusal is recorded for the key and the paint is skipped, because the chart was
            // left as constructed.
            if (!chart.LoadPropertiesFromFile(Path("end.cfg"))) {
                refused.insert(key);
                continue;
            }
            // Twelve points per channel with X 0, 9, ... 99 and Y (k*37)%100; for example k = 3
            // gives 111 % 100 = 11. This gives each channel something to trace after the extreme
            // value loaded.
            for (int c = 0; c < chart.ChannelCount(); ++c)
                for (int k = 0; k < 12; ++k)
                    chart.GetChannel(c)->AddXY(k * 9.0, (k * 37) % 100);
            // A null image would mean the paint produced nothing.
            EXPECT_FALSE(chart.PaintToImage().isNull());
        }
    // refused is a set, so a count of 1 means the key was refused at least at one of the two ends.
    for (const char* key : {"XAxis0.MinorCount", "XAxis0.MajorLength", "YAxis0.MinorLength",
                            "YAxis0.LabelsPrecision", "XAxis0.CursorPrecision", "Channel0.TraceLineWidth",
                            "Channel0.MarkersSize", "Legend0.WrapRowDesiredCount", "XAxis0.LabelsFont.Height",
                            "XAxis0.LabelsFont.Orientation", "ChannelCount"})
        EXPECT_EQ(refused.count(QString::fromLatin1(key)), 1u) << key;
}

TEST_F(PlotFiles, AnnotationFilesReplaceTheAnnotations)
{
    TcXYPlot source;
    source.AddAnnotation();
    source.AddAnnotation();
    source.GetAnnotation(1)->SetText(QStringLiteral("Second"));
    source.GetAnnotation(1)->SetX(2.5);
    QString error;
    // The annotation file is separate from the property file and holds only annotations.
    ASSERT_TRUE(source.SaveAnnotationsToFile(Path("notes.txt"), &error)) << error.toStdString();
    const QByteArray text = Read("notes.txt");
    // Unlike a property file, it starts directly with the count and has no File Type line.
    EXPECT_TRUE(text.startsWith("AnnotationCount = 2\r\n"));
    EXPECT_TRUE(text.contains("Annotation1.Text = Second\r\n"));

    TcXYPlot target;
    // The target starts with one annotation; the load replaces the list, leaving exactly the
    // file's two.
    target.AddAnnotation();
    std::vector<std::string> events;
    RecordEvents(target, events);
    // Object events are recorded during the load, to show they name only annotations the chart
    // holds.
    ASSERT_TRUE(target.LoadAnnotationsFromFile(Path("notes.txt"), &error)) << error.toStdString();
    ASSERT_EQ(target.AnnotationCount(), 2);
    EXPECT_EQ(target.GetAnnotation(1)->Text(), QStringLiteral("Second"));
    EXPECT_DOUBLE_EQ(target.GetAnnotation(1)->X(), 2.5);
    // Only the loaded annotations' own events: checking the file tells the chart nothing.
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(NotTheCharts(events), 0);

    // Refused at its last line: no event, no annotation changed.
    events.clear();
    // Annotation 0's X and Text lines are valid and come first; only the last line is bad. So none
    // of the earlier values, 7 or "kept?", may reach the annotation.
    Write("bad.txt", "AnnotationCount = 2\r\nAnnotation0.X = 7\r\nAnnotation0.Text = kept?\r\n"
                     "Annotation1.X = far\r\n");
    EXPECT_FALSE(target.LoadAnnotationsFromFile(Path("bad.txt"), &error));
    EXPECT_EQ(error, QStringLiteral("Error Loading Annotations - 'far' is not a valid floating point value"));
    EXPECT_EQ(events, std::vector<std::string>());
    ASSERT_EQ(target.AnnotationCount(), 2);
    // The target's annotation 0 came from the source through the earlier successful load, so
    // comparing with the source shows it is unchanged.
    EXPECT_EQ(target.GetAnnotation(0)->Text(), source.GetAnnotation(0)->Text());
    EXPECT_DOUBLE_EQ(target.GetAnnotation(0)->X(), source.GetAnnotation(0)->X());
    EXPECT_FALSE(target.UpdateActive());
}

TEST_F(PlotFiles, DataFilesRoundTripInEveryFormat)
{
    struct Case {
        const char* name;
        TcPlotDataFileFormat format;
        TcPlotDataFileColumnSeparator separator;
    } cases[] = {{"text, tab", ipdffText, ipdfcsTab},
                 {"text, comma", ipdffText, ipdfcsComma},
                 {"compact interval", ipdffCompactInterval, ipdfcsTab}};
    // Each format and separator pair is saved and loaded back through a fresh chart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TcXYPlot source;
        source.AddChannel();
        source.SetDataFileFormat(c.format);
        source.SetDataFileColumnSeparator(c.separator);
        // Channel 0 gets X 0, 0.25, 0.5 and 0.75, and channel 1 gets X 10 and 20. Both are evenly
        // spaced, as the Compact Interval case needs; uneven X values are refused in
        // DataFilesRefuseWithTheirTexts.
        for (int i = 0; i < 4; ++i)
            source.GetChannel(0)->AddXY(i * 0.25, i * 1.5);
        source.GetChannel(1)->AddXY(10, 1);
        source.GetChannel(1)->AddXY(20, 2);
        // Null and empty points are added only in the text cases, so those cases also carry the
        // marks through the file.
        if (c.format == ipdffText) {
            source.GetChannel(1)->AddNull();
            source.GetChannel(1)->AddEmpty();
        }
        QString error;
        ASSERT_TRUE(source.SaveDataToFile(Path("data"), &error)) << error.toStdString();
        EXPECT_EQ(source.LastDataFileName(), Path("data"));

        TcXYPlot target;
        target.AddChannel();
        // A point already in the target. The expected "-1:-1 " prefix shows that loaded data is
        // appended after existing points rather than replacing them.
        target.GetChannel(1)->AddXY(-1, -1);
        int loaded = 0;
        // Counts after-load callbacks; one load must fire it once.
        target.OnAfterLoadData = [&](TcPlotComponent*) { ++loaded; };
        ASSERT_TRUE(target.LoadDataFromFile(Path("data"), &error)) << error.toStdString();
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(Points(target, 0), Points(source, 0));
        EXPECT_EQ(Points(target, 1), QStringLiteral("-1:-1 ") + Points(source, 1));
        EXPECT_FALSE(target.UpdateActive());
    }
}

TEST_F(PlotFiles, DataFilesRefuseWithTheirTexts)
{
    TcXYPlot chart;
    // X steps of 1 and then 4 (0, 1, 5) are not even, so the Compact Interval save must refuse.
    chart.SetDataFileFormat(ipdffCompactInterval);
    chart.GetChannel(0)->AddXY(0, 1);
    chart.GetChannel(0)->AddXY(1, 1);
    chart.GetChannel(0)->AddXY(5, 1);
    QString error;
    EXPECT_FALSE(chart.SaveDataToFile(Path("data"), &error));
    EXPECT_EQ(error,
              QStringLiteral("Error Saving Data - Channel 0 X values are not evenly spaced; the Compact "
                             "Interval format can not hold them"));
    // The "<missing>" marker shows the refused save created no file.
    EXPECT_EQ(Read("data"), QByteArray("<missing>"));
    // A refused save records no file name.
    EXPECT_TRUE(chart.LastDataFileName().isEmpty());

    // A bad line anywhere adds nothing.
    Write("bad", "A(X),A(Y)\r\n1,2\r\n3,three\r\n");
    EXPECT_FALSE(chart.LoadDataFromFile(Path("bad"), &error));
    EXPECT_EQ(error, QStringLiteral("Error Loading Data - 'three' is not a valid floating point value"));
    // Still the three points set above; nothing from the bad file was added.
    EXPECT_EQ(chart.GetChannel(0)->Count(), 3);
    EXPECT_FALSE(chart.UpdateActive());
}

TEST_F(PlotFiles, DataArraysAddOnePointPerChannelOrRows)
{
    TcXYPlot chart;
    // A new chart already has one channel, so after two additions there are three.
    chart.AddChannel();
    chart.AddChannel();
    // A flat list gives one point per channel, all at X 7. The tested values 5e-301 and 5e-302
    // come back as a null and an empty point, both with Y 0.
    chart.AddDataArray(7, QVariantList{1.0, 5e-301, 5e-302});
    EXPECT_EQ(Points(chart, 0), QStringLiteral("7:1"));
    EXPECT_EQ(Points(chart, 1), QStringLiteral("7:0n"));
    EXPECT_EQ(Points(chart, 2), QStringLiteral("7:0e"));

    // Nested lists give rows per channel: channel 0 gets 10 and 11, channel 1 gets 20, and channel
    // 2 gets nothing. The expected X values 9 and 11 follow the last X of 7 in steps of the first
    // argument, 2.
    chart.AddDataArray(2, QVariantList{QVariantList{10, 11}, QVariantList{20}});
    EXPECT_EQ(Points(chart, 0), QStringLiteral("7:1 9:10 11:11"));
    EXPECT_EQ(Points(chart, 1), QStringLiteral("7:0n 9:20"));

    struct Case {
        const char* name;
        QVariant data;
        const char* error;
    } cases[] = {
        {"scalar", QVariant(1.0), "Data Array must be 1 or 2 Dimensions"},
        {"three dimensions", QVariantList{QVariantList{QVariantList{1}}},
         "Data Array must be 1 or 2 Dimensions"},
        {"text", QVariantList{QStringLiteral("x")}, "Data Array must be 1 or 2 Dimensions"},
        {"too many channels", QVariantList{1, 2, 3, 4}, "Data Array holds more channels than the chart (3)"},
    };
    // Every refused array must leave channel 0 at the three points it had, so a refusal adds
    // nothing to any channel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] { chart.AddDataArray(0, c.data); }), QString::fromLatin1(c.error));
        EXPECT_EQ(chart.GetChannel(0)->Count(), 3);
    }
}

TEST_F(PlotFiles, TransferCopiesPointsWithTheirMarks)
{
    TcXYPlot chart;
    chart.AddChannel();
    // Channel 0 holds (1,1), a null point and (3,3), so a copy must keep the null mark.
    chart.GetChannel(0)->AddXY(1, 1);
    chart.GetChannel(0)->AddNull();
    chart.GetChannel(0)->AddXY(3, 3);
    // Copies channel 0's indices 1 through 2 to channel 1. The expected text is channel 0's text
    // without its first point: "0n" for the null, then "3:3".
    chart.TransferChannelData(0, 1, 1, 2);
    EXPECT_EQ(Points(chart, 1), Points(chart, 0).section(QLatin1Char(' '), 1));
    // A start past the stop copies nothing; channel 1 keeps its two points.
    chart.TransferChannelData(0, 1, 2, 1);
    EXPECT_EQ(chart.GetChannel(1)->Count(), 2);
    EXPECT_EQ(ErrorOf([&] { chart.TransferChannelData(0, 1, -1, 1); }),
              QStringLiteral("Start Index Must be 0 or Greater"));
    // Channel 0's last index is 2, so a stop index of 3 is refused.
    EXPECT_EQ(ErrorOf([&] { chart.TransferChannelData(0, 1, 0, 3); }),
              QStringLiteral("StopIndex Must Out Of Range"));
}

TEST_F(PlotFiles, ChartLogsRowsAndReadsThemBack)
{
    // The same logging sequence runs for both data file formats; the exact file text is checked
    // only for the text format.
    for (const auto format : {ipdffText, ipdffCompactInterval}) {
        SCOPED_TRACE(format == ipdffText ? "text" : "compact");
        TcXYPlot chart;
        chart.AddChannel();
        chart.GetChannel(0)->SetTitleText(QStringLiteral("A"));
        chart.GetChannel(1)->SetTitleText(QStringLiteral("B"));
        chart.SetDataFileFormat(format);
        chart.SetDataFileColumnSeparator(ipdfcsComma);
        // Activation needs a log file name first.
        EXPECT_EQ(ErrorOf([&] { chart.LogActivate(false); }), QStringLiteral("Log File Name not Defined"));
        chart.SetLogFileName(Path("log"));
        chart.LogActivate(false);
        EXPECT_TRUE(chart.LoggingActive());
        EXPECT_EQ(ErrorOf([&] { chart.LogActivate(false); }), QStringLiteral("Logging Already Active"));
        EXPECT_EQ(ErrorOf([&] { chart.SetLogFileName(Path("other")); }),
                  QStringLiteral("Log File Name can not be changed while logging is active."));
        // Setting the format is refused while logging even when the value is the one already in
        // use.
        EXPECT_EQ(ErrorOf([&] { chart.SetDataFileFormat(format); }),
                  QStringLiteral("Data File Format can not be changed while logging active"));
        EXPECT_EQ(ErrorOf([&] { chart.SetDataFileColumnSeparator(ipdfcsTab); }),
                  QStringLiteral("Data File Column Seperator can not be changed while logging active"));

        // Buffer size 0: each row at once.
        chart.AddDataArray(0, QVariantList{1.5, 2});
        const QByteArray first = Read("log");
        if (format == ipdffText) {
            EXPECT_EQ(first, QByteArray("(X),A(Y),B(Y)\r\n0,1.5,2\r\n"));
        }
        // With a buffer of 2, the row at X 1 is held; the file is unchanged until the row at X 2
        // writes both rows.
        chart.SetLogBufferSize(2);
        chart.AddDataArray(1, QVariantList{3, 5e-301});
        EXPECT_EQ(Read("log"), first);
        chart.AddDataArray(2, QVariantList{4, 6});
        const QByteArray second = Read("log");
        EXPECT_GT(second.size(), first.size());
        // The row at X 3 is held again and reaches the file only when logging ends.
        chart.AddDataArray(3, QVariantList{7, 8});
        EXPECT_EQ(Read("log"), second);
        chart.LogDeactivate();
        EXPECT_FALSE(chart.LoggingActive());
        EXPECT_EQ(ErrorOf([&] { chart.LogDeactivate(); }), QStringLiteral("Logging not Active"));
        if (format == ipdffText) {
            // The null point logged at X 1 is written as "Null".
            EXPECT_EQ(Read("log"), QByteArray("(X),A(Y),B(Y)\r\n0,1.5,2\r\n1,3,Null\r\n2,4,6\r\n3,7,8\r\n"));
        }

        // A fresh two-channel chart reads the log back as an ordinary data file.
        TcXYPlot back;
        back.AddChannel();
        QString error;
        ASSERT_TRUE(back.LoadDataFromFile(Path("log"), &error)) << error.toStdString();
        EXPECT_EQ(Points(back, 0), QStringLiteral("0:1.5 1:3 2:4 3:7"));
        // After the text log the point at X 1 is null; after the compact log the same point comes
        // back as a plain 0.
        EXPECT_EQ(Points(back, 1), format == ipdffText ? QStringLiteral("0:2 1:0n 2:6 3:8")
                                                       : QStringLiteral("0:2 1:0 2:6 3:8"));

        // Appending needs the file; ClearAllData ends logging.
        chart.SetLogFileName(Path("none"));
        // LogActivate(true) appends, so a log file that does not exist is refused with the open
        // error.
        EXPECT_TRUE(ErrorOf([&] { chart.LogActivate(true); }).startsWith(QStringLiteral("open '")));
        chart.SetLogFileName(Path("log"));
        chart.LogActivate(true);
        chart.SetLogBufferSize(5);
        // With a buffer of 5, this row is held. ClearAllData ends logging, and the row reaches the
        // file: back already had 4 points and appends the log's 5 rows, giving 9.
        chart.AddDataArray(4, QVariantList{9, 9});
        chart.ClearAllData();
        EXPECT_FALSE(chart.LoggingActive());
        EXPECT_EQ(chart.GetChannel(0)->Count(), 0);
        ASSERT_TRUE(back.LoadDataFromFile(Path("log"), &error)) << error.toStdString();
        EXPECT_EQ(back.GetChannel(0)->Count(), 9);
    }
}

TEST_F(PlotFiles, ChannelFilesAndLog)
{
    TcXYPlot chart;
    // Differential save applies to the channel file too: only changed values are written.
    chart.SetDifferentialPropertySave(true);
    TcXYPlotChannel* ch = chart.GetChannel(0);
    ch->SetTraceLineWidth(3);
    ch->SetTitleText(QStringLiteral("Probe"));
    QString error;
    ASSERT_TRUE(ch->SavePropertiesToFile(Path("channel.cfg"), &error)) << error.toStdString();
    const QByteArray text = Read("channel.cfg");
    EXPECT_TRUE(text.startsWith("File Type = Plot Channel Config\r\n"));
    // The channel file's keys use "Channel." without an index, so the file can be loaded into any
    // channel.
    EXPECT_TRUE(text.contains("\r\nChannel.TraceLineWidth = 3\r\n"));
    // The colour was not changed, so the differential save leaves it out; Name is never written.
    EXPECT_FALSE(text.contains("Channel.Color"));
    EXPECT_FALSE(text.contains("Channel.Name"));
    // The file is loaded into a second, newly added channel of the same chart.
    chart.AddChannel();
    ASSERT_TRUE(chart.GetChannel(1)->LoadPropertiesFromFile(Path("channel.cfg"), &error))
        << error.toStdString();
    EXPECT_EQ(chart.GetChannel(1)->TraceLineWidth(), 3);
    EXPECT_EQ(chart.GetChannel(1)->TitleText(), QStringLiteral("Probe"));

    Write("chart.cfg", "File Type = Plot Config\r\n");
    // A chart property file is refused by the channel because of its File Type line.
    EXPECT_FALSE(ch->LoadPropertiesFromFile(Path("chart.cfg"), &error));
    EXPECT_EQ(error,
              QStringLiteral("Error Loading Properties - Incompatible Plot Channel Configuration File Type"));

    ch->AddXY(1, 2);
    ch->AddNull();
    ch->AddEmpty();
    ch->AddXY(5, 6);
    // Four points, one null and one empty; the saved file holds three line ends.
    ASSERT_TRUE(ch->SaveDataToFile(Path("points"), &error));
    EXPECT_EQ(Read("points").count('\n'), 3);
    Write("points2", "1,2\r\n3,null\r\nx\r\n,5\r\n");
    // Of the four lines, only "1,2" and "3,null" give points; the expected channel shows 1:2 and a
    // null point at X 3.
    ASSERT_TRUE(chart.GetChannel(1)->LoadDataFromFile(Path("points2"), true, &error)) << error.toStdString();
    EXPECT_EQ(Points(chart, 1), QStringLiteral("1:2 3:0n"));

    // Buffer of 3: points 0-2 at the third, 3-5 at the sixth, 6 when logging ends.
    TcXYPlotChannel* logged = chart.GetChannel(1);
    // Clears the two points loaded just above so the log counts start from nothing.
    logged->Clear();
    logged->SetLogFileName(Path("channel.log"));
    logged->SetLogBufferSize(3);
    // An old log that LogActivate(false) must replace: after three points the file holds just
    // three lines, not four.
    Write("channel.log", "an old log\r\n");
    logged->LogActivate(false);
    std::vector<int> lines;
    // Records the file's line count after each added point, showing when the buffer of 3 is
    // written out.
    for (int i = 0; i < 7; ++i) {
        logged->AddXY(i, i * 10);
        lines.push_back(int(Read("channel.log").count('\n')));
    }
    EXPECT_EQ(lines, (std::vector<int>{0, 0, 3, 3, 3, 6, 6}));
    logged->LogDeactivate();
    // Deactivation writes the seventh point, and the default separator shows as a tab in "6\t60".
    EXPECT_EQ(Read("channel.log").count('\n'), 7);
    EXPECT_TRUE(Read("channel.log").endsWith("6\t60\r\n"));

    // A point is in the log before its change is announced.
    logged->SetLogFileName(Path("order.log"));
    logged->SetLogBufferSize(0);
    logged->LogActivate(false);
    int loggedAtChange = -1;
    // The chart's existing handler is kept and called from the wrapper, so change handling
    // continues as before; it is put back afterwards.
    const TcObjectHandler change = chart.Master().OnChange;
    // The wrapper captures locals by reference and is replaced by the kept handler before they go
    // out of scope.
    chart.Master().OnChange = [&](TcPersistent* s) {
        loggedAtChange = int(Read("order.log").count('\n'));
        change(s);
    };
    logged->AddXY(1, 2);
    // The log already held the point's line when the change was announced.
    EXPECT_EQ(loggedAtChange, 1);
    chart.Master().OnChange = change;
    logged->LogDeactivate();

    logged->SetLogFileName(Path("missing.log"));
    // Appending to a log file that does not exist fails at the open.
    EXPECT_TRUE(ErrorOf([&] { logged->LogActivate(true); }).startsWith(QStringLiteral("open '")));
}

// A refused channel file changes nothing of the channel, on an XY and on a strip chart: a bad text,
// a setter's own limit (met on a channel made for the check) and, while the channel logs, another log
// file are refused before the file's first line is applied.
TEST_F(PlotFiles, RefusedChannelFilesLeaveTheChannelAsItWas)
{
    // Every case's file first sets TraceLineWidth = 6, so a refusal must leave the width as it was
    // as well.
    const QByteArray head = "File Type = Plot Channel Config\r\nChannel.TraceLineWidth = 6\r\n";
    // A log file name other than the one the channel uses; it is refused only while the channel
    // logs.
    const QByteArray otherLog = "Channel.LogFileName = " + Path("other.log").toUtf8() + "\r\n";
    const struct Case {
        const char* name;
        bool strip, logging;
        QByteArray rest;
        const char* error;
    } cases[] = {
        {"bad number", false, false, "Channel.Color = red\r\n",
         "Error Loading Properties - 'red' is not a valid integer value"},
        {"ring buffer past the XY channel's list", false, false, "Channel.RingBufferSize = 100000000\r\n",
         "Error Loading Properties - Exceed Maximum List Size"},
        {"ring buffer past the strip channel's list", true, false, "Channel.RingBufferSize = 100000000\r\n",
         "Error Loading Properties - Exceed Maximum List Size"},
        {"another log file while the XY channel logs", false, true, otherLog,
         "Error Loading Properties - Log File Name can not be changed while logging is active."},
        {"another log file while the strip channel logs", true, true, otherLog,
         "Error Loading Properties - Log File Name can not be changed while logging is active."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("bad.cfg", head + c.rest);
        // A TcPlot or a TcXYPlot is chosen per case; both are handled through the common
        // TcPlotComponent interface.
        std::unique_ptr<TcPlotComponent> chart;
        if (c.strip)
            chart = std::make_unique<TcPlot>();
        else
            chart = std::make_unique<TcXYPlot>();
        TcPlotChannelCustom* ch = chart->GetChannelCustom(0);
        ch->AddXY(1, 2);
        // The log file name is set in every case, so the before and after saves contain the same
        // name whether or not the channel logs.
        ch->SetLogFileName(Path("channel.log"));
        if (c.logging)
            ch->LogActivate(false);
        // before.cfg is written with the channel as set up; the assertion below confirms it does
        // not already carry the width of 6 the bad file would set.
        ASSERT_TRUE(ch->SavePropertiesToFile(Path("before.cfg")));
        ASSERT_FALSE(Read("before.cfg").contains("TraceLineWidth = 6"));
        QString error;
        EXPECT_FALSE(ch->LoadPropertiesFromFile(Path("bad.cfg"), &error));
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        ASSERT_TRUE(ch->SavePropertiesToFile(Path("after.cfg")));
        EXPECT_EQ(Read("after.cfg"), Read("before.cfg"));
        // The channel's point is kept through the refused load.
        EXPECT_EQ(Points(*chart, 0), QStringLiteral("1:2"));
        EXPECT_EQ(ch->LoggingActive(), c.logging);
        if (!c.logging)
            continue;
        // The log file the channel writes may be named again.
        Write("same.cfg", head + "Channel.LogFileName = " + Path("channel.log").toUtf8() + "\r\n");
        EXPECT_TRUE(ch->LoadPropertiesFromFile(Path("same.cfg"), &error)) << error.toStdString();
        EXPECT_EQ(ch->TraceLineWidth(), 6);
        ch->LogDeactivate();
    }
}

// The chart's own translation operations: the newest pair first, a deletion repainted at once (even
// inside an update), and the tab-separated file through the chart.
TEST_F(PlotFiles, TranslationsThroughTheChart)
{
    TcXYPlot chart;
    // Each AddTranslation returns 0, the index of the new pair at the front. After three calls the
    // order is Pan, Zoom to Zoomen, Zoom to Groesser.
    EXPECT_EQ(chart.AddTranslation(QStringLiteral("Zoom"), QStringLiteral("Groesser")), 0);
    EXPECT_EQ(chart.AddTranslation(QStringLiteral("Zoom"), QStringLiteral("Zoomen")), 0);
    EXPECT_EQ(chart.AddTranslation(QStringLiteral("Pan"), QStringLiteral("Schwenken")), 0);
    ASSERT_EQ(chart.TranslationCount(), 3);
    EXPECT_EQ(chart.GetTranslationOriginalString(0), QStringLiteral("Pan"));
    EXPECT_EQ(chart.GetTranslationReplacementString(1), QStringLiteral("Zoomen"));
    // With two pairs for "Zoom", the one at the lower index, the newest, is used.
    EXPECT_EQ(chart.TranslateText(QStringLiteral("Zoom")), QStringLiteral("Zoomen"));
    // Matching is case-sensitive: "zoom" has no pair and comes back unchanged.
    EXPECT_EQ(chart.TranslateText(QStringLiteral("zoom")), QStringLiteral("zoom"));

    QString error;
    ASSERT_TRUE(chart.SaveTranslationsToFile(Path("words.txt"), &error)) << error.toStdString();
    // The file lists pairs in index order, one per line, original and replacement separated by a
    // tab, with "\n" line ends.
    EXPECT_EQ(Read("words.txt"), QByteArray("Pan\tSchwenken\nZoom\tZoomen\nZoom\tGroesser\n"));

    // A removal shows at once: the pending repaint of the update is done.
    chart.BeginUpdate();
    chart.InvalidateChange();
    ASSERT_TRUE(chart.NeedsRepaint());
    chart.DeleteTranslation(1);
    EXPECT_FALSE(chart.NeedsRepaint());
    // With "Zoomen" deleted, the remaining "Zoom" pair supplies Groesser.
    EXPECT_EQ(chart.TranslateText(QStringLiteral("Zoom")), QStringLiteral("Groesser"));
    chart.InvalidateChange();
    chart.RemoveAllTranslations();
    EXPECT_FALSE(chart.NeedsRepaint());
    EXPECT_EQ(chart.TranslationCount(), 0);
    chart.EndUpdate();

    // Each loaded line goes to the front as AddTranslation does, so the file's order is reversed:
    // its last line, Zoom to Groesser, becomes index 0.
    ASSERT_TRUE(chart.LoadTranslationsFromFile(Path("words.txt"), &error)) << error.toStdString();
    ASSERT_EQ(chart.TranslationCount(), 3);
    EXPECT_EQ(chart.GetTranslationOriginalString(0), QStringLiteral("Zoom"));
    EXPECT_EQ(chart.GetTranslationReplacementString(0), QStringLiteral("Groesser"));
    // The first line is valid, but the second has no tab; the load is refused.
    Write("bad.txt", "A\t1\r\nno tab\r\n");
    EXPECT_FALSE(chart.LoadTranslationsFromFile(Path("bad.txt"), &error));
    EXPECT_EQ(error, QStringLiteral("Error Loading Data - Invalid Format - Tab Deliminator Missing"));
    // The three pairs already held stay, and the valid "A" line was not added.
    EXPECT_EQ(chart.TranslationCount(), 3);
}

TEST_F(PlotFiles, ControlPropertyFilesKeepPlacementOutUnlessAsked)
{
    // Placement and state properties such as Left, Tag, Enabled and ShowHint are written only when
    // all properties are saved.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all" : "without placement");
        TcCheckBox box;
        box.SetOptionSaveAllProperties(all);
        box.SetCaption(QStringLiteral("Line one\r\nline two"));
        box.SetChecked(true);
        box.SetAutoSize(false);
        box.SetBounds(12, 7, 80, 20);
        box.SetTag(5);
        box.SetName(QStringLiteral("box1"));
        box.SetEnabled(false);
        box.SetShowHint(true);
        QString error;
        ASSERT_TRUE(box.SavePropertiesToFile(Path("box.cfg"), &error)) << error.toStdString();
        const QByteArray text = Read("box.cfg");
        EXPECT_TRUE(text.startsWith("File Type = TcCheckBox\r\n"));
        // The CR LF inside the caption is escaped in the file as "#13#10".
        EXPECT_TRUE(text.contains("\r\nCaption = Line one#13#10line two\r\n"));
        for (const char* line : {"Left = 12", "Top = 7", "Width = 80", "Height = 20", "Tag = 5",
                                 "Visible = 1", "Enabled = 0", "ShowHint = 1"})
            EXPECT_EQ(text.contains(QByteArray("\r\n") + line + "\r\n"), all) << line;
        // Name stays out of the file even when all properties are saved.
        EXPECT_FALSE(text.contains("\r\nName = "));

        TcCheckBox other;
        // The loading box is given the same AutoSize setting as the saved one, so loading is
        // compared on equal settings.
        other.SetAutoSize(false);
        ASSERT_TRUE(other.LoadPropertiesFromFile(Path("box.cfg"), &error)) << error.toStdString();
        EXPECT_EQ(other.Caption(), box.Caption());
        EXPECT_TRUE(other.Checked());
        EXPECT_FALSE(other.UpdateActive());
        EXPECT_EQ(other.BoundsRect() == box.BoundsRect(), all);
        EXPECT_EQ(other.Tag(), all ? 5 : 0);
        // Enabled = 0 is written only in the all mode; without it the loaded box keeps its default
        // of enabled.
        EXPECT_EQ(other.Enabled(), !all);
        EXPECT_EQ(other.ShowHint(), all);
        EXPECT_TRUE(other.Visible());
        // The Visible property loads as true while the widget itself stays hidden, since isVisible
        // is the QWidget state.
        EXPECT_FALSE(other.isVisible()) << "a load that keeps Visible shows no window";

        // A string list has no properties of its own: no line, and a load leaves the items.
        TcRadioGroup group;
        group.SetOptionSaveAllProperties(all);
        group.SetItems({QStringLiteral("One"), QStringLiteral("Two")});
        group.SetItemIndex(1);
        ASSERT_TRUE(group.SavePropertiesToFile(Path("group.cfg"), &error)) << error.toStdString();
        EXPECT_FALSE(Read("group.cfg").contains("Items")) << Read("group.cfg").toStdString();
        // A file with an Items line: that line is skipped, while Columns on the line after it is
        // applied.
        Write("items.cfg", "File Type = TcRadioGroup\r\nItems = A#13#10B#13#10C\r\nColumns = 2\r\n");
        TcRadioGroup loaded;
        loaded.SetItems({QStringLiteral("Kept")});
        ASSERT_TRUE(loaded.LoadPropertiesFromFile(Path("items.cfg"), &error)) << error.toStdString();
        EXPECT_EQ(loaded.Items(), QStringList{QStringLiteral("Kept")});
        EXPECT_EQ(loaded.Columns(), 2);
    }
    // A place or size far off the screen is kept within it.
    {
        // Values far outside the screen are clamped on load: -99999999 becomes -16384 and
        // 2000000000 becomes 16384.
        Write("far.cfg", "File Type = TcCheckBox\r\nLeft = -99999999\r\nWidth = 2000000000\r\n");
        TcCheckBox box;
        QString error;
        ASSERT_TRUE(box.LoadPropertiesFromFile(Path("far.cfg"), &error)) << error.toStdString();
        EXPECT_EQ(box.Left(), -16384);
        EXPECT_EQ(box.Width(), 16384);
    }
    // A radio group's items are its program's: no line; the choice comes back onto the same items.
    {
        TcRadioGroup group;
        group.SetItems({QStringLiteral("Off"), QStringLiteral("Slow"), QStringLiteral("Fast")});
        group.SetItemIndex(2);
        QString error;
        ASSERT_TRUE(group.SavePropertiesToFile(Path("group.cfg"), &error)) << error.toStdString();
        EXPECT_FALSE(Read("group.cfg").contains("Items"));
        TcRadioGroup other;
        // The items come from the program, so the same list is set before loading; ItemIndex 2
        // then refers to "Fast" again.
        other.SetItems(group.Items());
        ASSERT_TRUE(other.LoadPropertiesFromFile(Path("group.cfg"), &error)) << error.toStdString();
        EXPECT_EQ(other.ItemIndex(), 2);
    }
    // Another class's file sets the properties the two share.
    Write("other.cfg", "File Type = TcRadioGroup\r\nCaption = shared\r\nColumns = 3\r\n");
    TcCheckBox box;
    QString error;
    ASSERT_TRUE(box.LoadPropertiesFromFile(Path("other.cfg"), &error)) << error.toStdString();
    EXPECT_EQ(box.Caption(), QStringLiteral("shared"));

    // A bad value anywhere changes nothing.
    Write("bad.cfg", "File Type = TcCheckBox\r\nCaption = changed\r\nChecked = maybe\r\n");
    const QString caption = box.Caption();
    EXPECT_FALSE(box.LoadPropertiesFromFile(Path("bad.cfg"), &error));
    EXPECT_EQ(error, QStringLiteral("Error Loading Properties - 'maybe' is not a valid integer value"));
    EXPECT_EQ(box.Caption(), caption);
    // The update bracket is closed after the refused load.
    EXPECT_FALSE(box.UpdateActive());
}

TEST_F(PlotFiles, PropertyStreamRebuildsEveryObjectWithItsName)
{
    TcXYPlot source;
    Populate(source);
    // The stream carries object names, unlike property files, which never write Name.
    source.GetChannel(1)->SetName(QStringLiteral("Output"));
    source.Master().TranslationManager()->Add();
    source.Master().TranslationManager()->Item(0)->SetOriginalString(QStringLiteral("Zoom"));
    TcWriter writer;
    source.WriteToStream(writer);

    TcXYPlot target;
    // The target starts with three channels. After reading, its saved property file must equal the
    // source's, so the channel list is rebuilt to the source's two.
    target.AddChannel();
    target.AddChannel();
    TcReader reader(writer.Data());
    target.ReadFromStream(reader);
    // The reader must have consumed the whole stream.
    EXPECT_TRUE(reader.AtEnd());
    QString error;
    ASSERT_TRUE(source.SavePropertiesToFile(Path("source.cfg"), &error)) << error.toStdString();
    ASSERT_TRUE(target.SavePropertiesToFile(Path("target.cfg"), &error)) << error.toStdString();
    EXPECT_EQ(Read("target.cfg"), Read("source.cfg"));
    EXPECT_EQ(target.GetChannel(1)->Name(), QStringLiteral("Output"));
    EXPECT_TRUE(target.TabStop());
    ASSERT_EQ(target.Master().TranslationManager()->Count(), 1);
    EXPECT_EQ(target.Master().TranslationManager()->Item(0)->OriginalString(), QStringLiteral("Zoom"));
    EXPECT_FALSE(target.UpdateActive());
    EXPECT_TRUE(target.Master().LayoutManager()->Enabled());

    // A manager value that is not a collection empties that manager only.
    TcWriter odd;
    // ChannelManager followed by an integer instead of a collection: channels go to 0, while the x
    // axis count stays 1.
    odd.WritePropName(QStringLiteral("ChannelManager"));
    odd.WriteInteger(5);
    odd.WriteListEnd();
    TcReader oddReader(odd.Data());
    target.ReadFromStream(oddReader);
    EXPECT_EQ(target.ChannelCount(), 0);
    EXPECT_EQ(target.XAxisCount(), 1);

    // A cut stream raises and leaves the load bracket closed.
    TcReader cut(writer.Data().left(writer.Data().size() / 2));
    EXPECT_EQ(ErrorOf([&] { target.ReadFromStream(cut); }), QStringLiteral("Stream read error"));
    // Even after the raised error the update bracket is closed and layout is enabled again.
    EXPECT_FALSE(target.UpdateActive());
    EXPECT_TRUE(target.Master().LayoutManager()->Enabled());
}

// The image lists: pictures from the program's resources by name and by number, and the lists that
// hold images carried by the chart's stream ("ImageList0" .. "ImageList2"), image for image; a list
// whose data cannot be read is refused and kept.
TEST_F(PlotFiles, ImageListsComeFromResourcesAndRoundTripThroughTheStream)
{
    TcXYPlot source;
    QString error;
    // The named resource and the numbered one both go into list 0, giving two 24 by 24 images.
    ASSERT_TRUE(source.ImageListLoadFromResourceName(0, QStringLiteral("chart-test/Square"), &error))
        << error.toStdString();
    ASSERT_TRUE(source.ImageListLoadFromResourceID(0, 4242, &error)) << error.toStdString();
    const fw::TCustomImageList& list0 = *source.ImageList(0);
    ASSERT_EQ(list0.Count(), 2);
    EXPECT_EQ(QSize(list0.Width(), list0.Height()), QSize(24, 24));
    // The 16-pixel dot is centred on the 24-pixel cell; its magenta ground is transparent.
    EXPECT_EQ(list0.Image(1).pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(list0.Image(1).pixel(2, 2)), 0);
    EXPECT_EQ(list0.Image(0).pixel(12, 12), qRgb(0, 0, 255));
    const struct Refusal {
        const char* name;
        std::function<bool(QString*)> load;
        const char* error;
    } refusals[] = {
        {"missing name",
         [&](QString* e) { return source.ImageListLoadFromResourceName(0, "chart-test/None", e); },
         "Resource chart-test/None not found"},
        {"missing number", [&](QString* e) { return source.ImageListLoadFromResourceID(2, 7, e); },
         "Resource 7 not found"},
        {"list index", [&](QString* e) { return source.ImageListLoadFromResourceID(3, 4242, e); },
         "ImageList Index must be 0-2"},
    };
    // Each refusal returns false with its exact text.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.load(&error));
        EXPECT_EQ(error, QString::fromLatin1(r.error));
    }
    // After the refusals, list 0 still holds its two images.
    EXPECT_EQ(list0.Count(), 2);
    QImage small(10, 8, QImage::Format_RGB32);
    small.fill(Qt::green);
    // Added to list 2, which is empty until now; list 1 stays empty.
    ASSERT_TRUE(source.ImageListAdd(2, small, &error));

    TcWriter writer;
    source.WriteToStream(writer);
    EXPECT_TRUE(writer.Data().contains("ImageList0"));
    // An empty list is left out of the stream entirely.
    EXPECT_FALSE(writer.Data().contains("ImageList1")) << "an empty list is not written";
    EXPECT_TRUE(writer.Data().contains("ImageList2"));
    TcXYPlot target;
    TcReader reader(writer.Data());
    target.ReadFromStream(reader);
    // Each list is compared by count, cell size and pixels. Both images are converted to ARGB32
    // first, so a difference in stored format does not count.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const fw::TCustomImageList& a = *source.ImageList(i);
        const fw::TCustomImageList& b = *target.ImageList(i);
        ASSERT_EQ(b.Count(), a.Count());
        EXPECT_EQ(QSize(b.Width(), b.Height()), QSize(a.Width(), a.Height()));
        for (int k = 0; k < a.Count(); ++k)
            EXPECT_EQ(b.Image(k).convertToFormat(QImage::Format_ARGB32),
                      a.Image(k).convertToFormat(QImage::Format_ARGB32));
    }

    // Data that is no image list: refused with the text, the list as it was.
    QByteArray broken = writer.Data();
    // Changes the list's four-byte tag in the written stream, so the data is no longer recognised
    // as an image list.
    broken.replace("MXIL", "MXIX");
    TcXYPlot kept;
    ASSERT_TRUE(kept.ImageListAdd(0, small, &error));
    TcReader brokenReader(broken);
    EXPECT_EQ(ErrorOf([&] { kept.ReadFromStream(brokenReader); }),
              QStringLiteral("Failed to read ImageList data from stream: no image list"));
    // The refused stream leaves the kept list at its one 10 by 8 image.
    ASSERT_EQ(kept.ImageList(0)->Count(), 1);
    EXPECT_EQ(kept.ImageList(0)->Width(), 10);
    EXPECT_FALSE(kept.UpdateActive());
}

namespace
{

// An image list as the chart's stream carries it: the header's fields, then each image's bytes after
// their length.
QByteArray ImageListBytes(const char* magic, quint32 version, quint32 width, quint32 height, quint32 count,
                          const std::vector<QByteArray>& images = {})
{
    QByteArray out;
    // QDataStream writes the quint32 fields big-endian. The header is 4 tag bytes and four 4-byte
    // fields, 20 bytes in all, which is why the cases cut at 12 and at 20 + 4 + the image size.
    QDataStream s(&out, QIODevice::WriteOnly);
    s.writeRawData(magic, 4);
    // count is written as given, independent of the images passed, so a case can claim more images
    // than it carries.
    s << version << width << height << count;
    for (const QByteArray& image : images) {
        s << quint32(image.size());
        // Each image is written as its 4-byte length followed by its raw bytes.
        s.writeRawData(image.constData(), int(image.size()));
    }
    return out;
}

QByteArray Png(int width, int height)
{
    // A solid green ARGB image saved as PNG bytes; a single colour compresses to a few bytes at
    // any size.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// The chart's stream of image list 0 alone.
QByteArray ImageList0Stream(const QByteArray& data)
{
    // A single ImageList0 property holding the data as binary, closed by a list end, so reading it
    // touches list 0 only.
    TcWriter writer;
    writer.WritePropName(QStringLiteral("ImageList0"));
    writer.WriteBinary(data);
    writer.WriteListEnd();
    return writer.Data();
}

} // namespace

// Image-list data that breaks a rule or a bound is refused with its reason before the list changes;
// the bound on the whole list's pixels holds however small its PNGs are.
TEST_F(PlotFiles, RefusedImageListDataLeavesTheListAsItWas)
{
    const QByteArray cell = Png(24, 24);
    QByteArray corrupt = cell;
    // Finds the IDAT chunk tag in the PNG bytes; the assertion keeps the loop below within the
    // array.
    const qsizetype idat = corrupt.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    // XORs the eight bytes after the tag with 0x5A, corrupting the compressed image data so the
    // bytes no longer decode as a PNG.
    for (qsizetype i = idat + 4; i < idat + 12; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    const QByteArray large = Png(256, 256);
    // 257 copies of a 256 by 256 PNG: 257 × 65536 = 16842752 pixels, one image's 65536 over the
    // bound of 16777216, although the PNGs themselves are small.
    const std::vector<QByteArray> manyLarge(257, large);
    const struct Case {
        const char* name;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"no image list", ImageListBytes("MXIX", 1, 24, 24, 1, {cell}), "no image list"},
        {"cut in the header", ImageListBytes("MXIL", 1, 24, 24, 0).left(12), "the header is cut short"},
        {"another version", ImageListBytes("MXIL", 2, 24, 24, 1, {cell}), "version 2 is not 1"},
        {"cells no pixel wide", ImageListBytes("MXIL", 1, 0, 24, 0),
         "cells of 0 x 24 pixels are outside 1 .. 1024"},
        {"cells past the side", ImageListBytes("MXIL", 1, 24, 1025, 0),
         "cells of 24 x 1025 pixels are outside 1 .. 1024"},
        {"images past the count", ImageListBytes("MXIL", 1, 1, 1, 1025), "1025 images are more than 1024"},
        {"small images of large cells past the list's pixels",
         ImageListBytes("MXIL", 1, 256, 256, 257, manyLarge),
         "257 images of 256 x 256 pixels are more than a list holds (16777216 pixels)"},
        {"an image longer than the stream",
         ImageListBytes("MXIL", 1, 24, 24, 1, {cell}).left(20 + 4 + cell.size() - 1),
         "image 0 is longer than the stream"},
        {"an image of another size", ImageListBytes("MXIL", 1, 24, 24, 2, {cell, Png(16, 24)}),
         "image 1 is 16 x 24 pixels, not the cells' 24 x 24"},
        {"a corrupt PNG", ImageListBytes("MXIL", 1, 24, 24, 2, {cell, corrupt}), "image 1 is no PNG image"},
        {"no PNG", ImageListBytes("MXIL", 1, 24, 24, 1, {QByteArray(64, 'x')}), "image 0 is no PNG image"},
        {"fewer images than counted", ImageListBytes("MXIL", 1, 24, 24, 2, {cell}),
         "the stream ends before image 1"},
        {"data after the last image", ImageListBytes("MXIL", 1, 24, 24, 1, {cell}) + "!",
         "data follows the last image"},
    };
    // Every case first gives list 0 a red 10 by 8 image, so a refusal can be seen to keep it.
    QImage small(10, 8, QImage::Format_ARGB32);
    small.fill(Qt::red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TcXYPlot chart;
        ASSERT_TRUE(chart.ImageListAdd(0, small));
        // A copy of the held image, compared after the refused read.
        const QImage held = chart.ImageList(0)->Image(0);
        TcReader reader(ImageList0Stream(c.data));
        // The message is the fixed prefix plus the case's reason.
        EXPECT_EQ(ErrorOf([&] { chart.ReadFromStream(reader); }),
                  QStringLiteral("Failed to read ImageList data from stream: ") +
                      QString::fromLatin1(c.reason));
        const fw::TCustomImageList& list = *chart.ImageList(0);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(QSize(list.Width(), list.Height()), QSize(10, 8));
        EXPECT_EQ(list.Image(0), held);
        EXPECT_FALSE(chart.UpdateActive());
    }

    // At the bounds: a list of exactly as many pixels as a list holds is taken.
    TcXYPlot chart;
    // 256 images of 256 by 256 are exactly 16777216 pixels, the most a list holds, and are
    // accepted.
    TcReader reader(ImageList0Stream(ImageListBytes(
        "MXIL", 1, 256, 256, 256, std::vector<QByteArray>(manyLarge.begin(), manyLarge.end() - 1))));
    // "<no error>" is the text the test expects from ErrorOf when the read raises nothing.
    EXPECT_EQ(ErrorOf([&] { chart.ReadFromStream(reader); }), QStringLiteral("<no error>"));
    EXPECT_EQ(chart.ImageList(0)->Count(), 256);
    // The last of the 256 images holds the PNG's green.
    EXPECT_EQ(chart.ImageList(0)->Image(255).pixel(128, 128), qRgb(0, 255, 0));
}

// A strip chart's own channel settings and the chart's OPC items come back from both the property
// stream (the items are a defined property of the chart) and, for the settings, the property file.
TEST_F(PlotFiles, StripChartSettingsAndOPCItemsRoundTrip)
{
    // Kept for the whole test body, across both round trips.
    const chart::test::OPCBindingInstalled installed;
    TcPlot source;
    TcPlotChannel* ch = source.GetChannel(0);
    ch->SetBarEnabled(true);
    // The bar width goes through the templated stored-value setter and is read back through the
    // matching BarStored getter.
    ch->SetBarStored<double, &TcPlotPointStyle::BarWidth>(7.5);
    ch->SetHighLowStyle(iphlsCandleStick);
    ch->SetHighLowColor<TcPlotChannel::hlBearish>(0x123456);
    ch->SetFillEnabled(true);
    ch->SetFillReference(-2.5);
    ch->SetDigitalReferenceStyle(ipdrPercent);
    ch->SetFastDrawEnabled(false);
    ch->SetInterpolationStyle(ipistCubicSpline);
    ch->SetClipToAxes(true);
    // Add returns the new item's index, which is used to get a reference to the item.
    TcOPCItem& item = OPCItems(source).Item(OPCItems(source).Add());
    item.SetPropertyName(QStringLiteral("TitleText"));
    item.SetItemName(QStringLiteral("Line.Speed"));
    item.SetAutoConnect(false);

    // The check is shared by both round trips; OPC items are checked only after the stream, since
    // the property file is not expected to bring them back.
    const auto check = [](TcPlot& target, bool withItems) {
        const TcPlotChannel* c = target.GetChannel(0);
        EXPECT_TRUE(c->BarEnabled());
        EXPECT_EQ((c->BarStored<double, &TcPlotPointStyle::BarWidth>()), 7.5);
        EXPECT_EQ(c->HighLowStyle(), iphlsCandleStick);
        EXPECT_EQ(c->HighLowColor<TcPlotChannel::hlBearish>(), TColor(0x123456));
        EXPECT_TRUE(c->FillEnabled());
        EXPECT_EQ(c->FillReference(), -2.5);
        EXPECT_EQ(c->DigitalReferenceStyle(), ipdrPercent);
        EXPECT_FALSE(c->FastDrawEnabled());
        EXPECT_EQ(c->InterpolationStyle(), ipistCubicSpline);
        EXPECT_TRUE(c->ClipToAxes());
        if (!withItems)
            return;
        // ASSERT_EQ inside the lambda returns only from the lambda, so a missing item skips the
        // item checks alone.
        ASSERT_EQ(OPCItems(target).Count(), 1);
        EXPECT_EQ(OPCItems(target).Item(0).PropertyName(), QStringLiteral("TitleText"));
        EXPECT_EQ(OPCItems(target).Item(0).ItemName(), QStringLiteral("Line.Speed"));
    };
    {
        SCOPED_TRACE("property stream");
        TcWriter writer;
        source.WriteToStream(writer);
        TcPlot target;
        TcReader reader(writer.Data());
        target.ReadFromStream(reader);
        // The reader must have consumed the whole stream, OPC items included.
        EXPECT_TRUE(reader.AtEnd());
        check(target, true);
    }
    {
        SCOPED_TRACE("property file");
        QString error;
        ASSERT_TRUE(source.SavePropertiesToFile(Path("strip.cfg"), &error)) << error.toStdString();
        TcPlot target;
        ASSERT_TRUE(target.LoadPropertiesFromFile(Path("strip.cfg"), &error)) << error.toStdString();
        check(target, false);
    }
}
