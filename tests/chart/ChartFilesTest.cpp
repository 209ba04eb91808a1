// The chart's file formats as bytes: text and compact-interval data files written and read back
// (under a comma-decimal locale too), the compact format's refusals and bounds, the readers' rules
// for columns, markers and bad numbers, and the sections and counts of property and annotation
// files.
#include "chart/core/ChartFiles.h"
#include "chart/core/ChartError.h"
#include "chart/core/PropertyText.h"

#include "ErrorOf.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace chart;
using charttest::ErrorOf;

namespace
{

// Switches the C and Qt locales to a comma-decimal one for the test's lifetime.
class CommaLocale
{
  public:
    // The constructor switches both locales at once. The Qt default is set even when the C switch
    // fails, so a missing de_DE.UTF-8 still leaves Qt formatting numbers with commas.
    CommaLocale()
    {
        // A null name only queries the current locale. The name is copied because the buffer it
        // points to may be overwritten by the next setlocale call.
        FOldC = std::setlocale(LC_ALL, nullptr);
        // setlocale returns null and leaves the locale unchanged when the runtime lacks it, so
        // FActive tells whether the C side really switched.
        FActive = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CommaLocale()
    {
        // The saved C locale is put back, but Qt is set to the C locale rather than to whatever
        // default it had before.
        std::setlocale(LC_ALL, FOldC.c_str());
        QLocale::setDefault(QLocale::c());
    }
    bool CLocaleSwitched() const { return FActive; }

  private:
    std::string FOldC;
    bool FActive = false;
};

// Two channels of unequal length. Left holds an ordinary value, a tiny exponent value, a Null
// point and an Empty point; Right holds one number of fifteen significant digits.
std::vector<TcFileChannel> SampleChannels()
{
    return {{QStringLiteral("Left"),
             {{0, 1.5, false, false},
              {0.25, -2e-7, false, false},
              {0.5, 0, true, false},
              {0.75, 0, false, true}}},
            {QStringLiteral("Right"), {{10, 123456.789012345, false, false}}}};
}

// The ASSERT stops on a length mismatch, so the loop never indexes past the shorter vector.
// SCOPED_TRACE tags each failure with its point index.
void ExpectSamePoints(const std::vector<TcFilePoint>& got, const std::vector<TcFilePoint>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(got[i].X, want[i].X);
        EXPECT_DOUBLE_EQ(got[i].Y, want[i].Y);
        EXPECT_EQ(got[i].Null, want[i].Null);
        EXPECT_EQ(got[i].Empty, want[i].Empty);
    }
}

} // namespace

TEST(ChartDataFiles, TextFilesRoundTripWithEitherSeparatorInEitherLocale)
{
    for (const bool comma : {false, true})
        for (const QChar sep : {QLatin1Char('\t'), QLatin1Char(',')}) {
            SCOPED_TRACE(QStringLiteral("comma locale %1, separator %2").arg(comma).arg(sep).toStdString());
            // The locale lives in an optional so it is active only while writing. reset() runs its
            // destructor before reading, so the bytes must carry their own decimal form.
            std::optional<CommaLocale> locale;
            if (comma)
                locale.emplace();
            const QByteArray bytes = WriteTextDataFile(SampleChannels(), sep);
            // Read back where the writer's locale is gone.
            locale.reset();
            const auto back = ParseDataFile(bytes, 2);
            ExpectSamePoints(back[0], SampleChannels()[0].Points);
            ExpectSamePoints(back[1], SampleChannels()[1].Points);
        }
}

TEST(ChartDataFiles, CommaSeparatedFilesKeepThePointUnderACommaLocale)
{
    CommaLocale locale;
    if (!locale.CLocaleSwitched())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const QByteArray bytes =
        WriteTextDataFile({{QStringLiteral("A"), {{0.5, 2.25, false, false}}}}, QLatin1Char(','));
    // With a comma separator the decimal stays a point, so it cannot be taken for a field break.
    // The tab file uses the locale's comma (0.5 becomes "0,5"), and both end rows with CR LF.
    EXPECT_EQ(bytes, QByteArray("A(X),A(Y)\r\n0.5,2.25\r\n"));
    EXPECT_EQ(WriteTextDataFile({{QStringLiteral("A"), {{0.5, 2.25, false, false}}}}, QLatin1Char('\t')),
              QByteArray("A(X)\tA(Y)\r\n0,5\t2,25\r\n"));
    // Exponents are written in capitals with a sign, and 0.1 keeps its short form under this
    // locale too.
    EXPECT_EQ(FloatToText(1e20), QStringLiteral("1E+20"));
    EXPECT_EQ(FloatToText(0.1), QStringLiteral("0.1"));
}

TEST(ChartDataFiles, TextReadersTakePairsOrASharedXColumn)
{
    struct Case {
        const char* name;
        QByteArray file;
        int channels;
        std::vector<std::vector<TcFilePoint>> want;
    } cases[] = {
        {"pairs with markers",
         "A(X),A(Y)\r\n1,5\r\n2,null\r\n3,EMPTY\r\n,7\r\n4,\r\n",
         1,
         {{{1, 5, false, false}, {2, 0, true, false}, {3, 0, false, true}}}},
        {"pairs of a channel the chart lacks are dropped",
         "A(X)\tA(Y)\tB(X)\tB(Y)\n1\t2\t3\t4\n",
         1,
         {{{1, 2, false, false}}}},
        {"shorter second channel",
         "A(X)\tA(Y)\tB(X)\tB(Y)\n1\t2\t3\t4\n5\t6\t\t\n",
         2,
         {{{1, 2, false, false}, {5, 6, false, false}}, {{3, 4, false, false}}}},
        {"comma decimals in a tab file", "A(X)\tA(Y)\n0,5\t1,25\n", 1, {{{0.5, 1.25, false, false}}}},
        {"shared X (a log)",
         "(X),A(Y),B(Y)\r\n1,2,Null\r\n,9,9\r\n3,,4\r\n",
         2,
         {{{1, 2, false, false}}, {{1, 0, true, false}, {3, 4, false, false}}}},
        {"empty file", "", 1, {{}}},
    };
    // In "pairs with markers", the rows ",7" (empty X) and "4," (empty Y) are dropped, while
    // "null" and "EMPTY" match regardless of case. In the shared-X file, the row with empty X is
    // dropped for every channel, and "3,,4" gives B a point but A none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = ParseDataFile(c.file, c.channels);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ExpectSamePoints(got[i], c.want[i]);
    }
}

TEST(ChartDataFiles, ReadersRefuseWhatIsNoNumber)
{
    // The short compact value is built with an explicit length of 23, since its NUL bytes would
    // end a plain char* conversion: 18 header bytes, 3 for "1\r\n", then two zero bytes.
    struct Case {
        const char* name;
        QByteArray file;
        const char* error;
    } cases[] = {
        {"word as Y", "A(X),A(Y)\n1,x\n", "'x' is not a valid floating point value"},
        {"infinity as X", "(X),A(Y)\ninf,2\n", "'inf' is not a valid floating point value"},
        {"NaN as Y", "A(X)\tA(Y)\n1\tnan\n", "'nan' is not a valid floating point value"},
        {"compact without count", "Compact Interval\r\n", "Invalid Data"},
        {"compact count too large", "Compact Interval\r\n100000000\r\n", "Invalid Data"},
        {"compact count negative", "Compact Interval\r\n-1\r\n", "Invalid Data"},
        {"compact short value", QByteArray("Compact Interval\r\n1\r\n\0\0", 23), "Invalid Data"},
    };
    // Each bad file must end in an error whose text matches exactly. A missing count line, counts
    // of 100000000 or -1, and a cut-off value all give the bare "Invalid Data".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] { ParseDataFile(c.file, 1); }), QString::fromLatin1(c.error));
    }
}

// The readers take a number as the property reader's TextToFloat takes it, or refuse it with the
// same text; white space of any kind around a field is dropped.
TEST(ChartDataFiles, FieldsReadAsTheTextReaderReadsThem)
{
    // The texts cover signs, exponents, hex, comma decimals, leading zeros, values beyond the
    // double range, subnormals, inf and nan spellings, non-ASCII digits and no-break or
    // ideographic spaces. The last two literals join into one string.
    const char* const texts[] = {"1.5",
                                 "+1.5",
                                 "+-1",
                                 "-+1",
                                 "+",
                                 "-",
                                 ".5",
                                 "5.",
                                 "-.5",
                                 "1e5",
                                 "1E+05",
                                 "1e",
                                 "e5",
                                 "0x10",
                                 "1,5",
                                 "1,5,5",
                                 "1.5,5",
                                 "00012",
                                 "-0",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "4.9e-324",
                                 "2.2250738585072014E-308",
                                 "inf",
                                 "-INF",
                                 "nan",
                                 "NaN(1)",
                                 "infinity",
                                 "1 5",
                                 "1_0",
                                 "1.2.3",
                                 "--1",
                                 "12abc",
                                 "\u0661\u0662",
                                 "1.5\u00a0",
                                 "\u00a0-2",
                                 "\u3000"
                                 "7"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(text.toStdString());
        QString want;
        double value = 0;
        try {
            // The reference reading trims first, as the readers do. A finite result is the
            // expected value; an infinite or NaN result is expected to be refused with the
            // readers' own message.
            value = TextToFloat(text.trimmed());
            if (!std::isfinite(value))
                want = QStringLiteral("'%1' is not a valid floating point value").arg(text.trimmed());
        } catch (const EChartError& e) {
            want = e.Message();
        }
        std::vector<TcFilePoint> got;
        // The text is the Y field of a one-line tab file. ErrorOf yields "<no error>" when nothing
        // is thrown, which is why an empty want is swapped for that text.
        EXPECT_EQ(ErrorOf([&] { got = ParseChannelDataFile("1\t" + text.toUtf8() + "\r\n"); }),
                  want.isEmpty() ? QStringLiteral("<no error>") : want);
        if (want.isEmpty()) {
            ASSERT_EQ(got.size(), 1u);
            // == rather than DOUBLE_EQ: the reader must give the very same double as TextToFloat.
            EXPECT_EQ(got[0].Y, value);
            // The same text read as the shared X column shows that X fields follow the same rule.
            const auto table = ParseDataFile("(X)\tA(Y)\r\n" + text.toUtf8() + "\t1\r\n", 1);
            ASSERT_EQ(table[0].size(), 1u);
            EXPECT_EQ(table[0][0].X, value);
        }
    }
    // A field of white space only is an empty field.
    ExpectSamePoints(ParseDataFile("A(X),A(Y)\r\n\u00a0,5\r\n1,2\r\n", 1)[0], {{1, 2, false, false}});
    // Not UTF-8: read as Windows-1252; UTF-16 with its mark.
    ExpectSamePoints(ParseDataFile("A\xB5(X),A(Y)\r\n1,2\r\n", 1)[0], {{1, 2, false, false}});
    // FF FE is the little-endian UTF-16 byte-order mark. Each character follows as its low byte
    // and then a zero byte, which is right because the text is all ASCII.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : QStringLiteral("A(X)\tA(Y)\r\n3\t4,5\r\n"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    ExpectSamePoints(ParseDataFile(utf16, 1)[0], {{3, 4.5, false, false}});
}

// Fifteen digits, save where they would round beyond the largest double: those keep seventeen and
// read back.
TEST(ChartDataFiles, LargestNumbersKeepAllDigits)
{
    const double big = std::numeric_limits<double>::max();
    const QByteArray bytes =
        WriteChannelDataFile({{big, -big, false, false}, {1e308, 0.1, false, false}}, QLatin1Char('\t'));
    // Rounded to fifteen digits, the largest double would read 1.79769313486232E+308, which lies
    // above the largest double, so seventeen digits are kept. 1e308 has no such problem and is
    // written as "1E+308".
    EXPECT_EQ(bytes, QByteArray("1.7976931348623157E+308\t-1.7976931348623157E+308\r\n1E+308\t0.1\r\n"));
    ExpectSamePoints(ParseChannelDataFile(bytes), {{big, -big, false, false}, {1e308, 0.1, false, false}});
}

TEST(ChartDataFiles, CompactFilesHoldEvenlySpacedXAndRoundTrip)
{
    const std::vector<TcFileChannel> channels = {
        {QStringLiteral("A"), {{0, 1, false, false}, {0.5, 2, false, false}, {1, 3, false, false}}},
        {QStringLiteral("B"), {{10, -1, false, false}, {12, -2, false, false}, {14, -3, false, false}}}};
    const QByteArray bytes = WriteCompactDataFile(channels);
    // 18 bytes for "Compact Interval\r\n" and 3 for "2\r\n", then 44 bytes in 4-byte units: 65
    // bytes for two channels of three points.
    EXPECT_EQ(bytes.size(), 18 + 3 + 2 * 2 * 4 + 2 * 2 * 4 + 2 * 4 + 4);
    EXPECT_TRUE(bytes.startsWith("Compact Interval\r\n2\r\n"));
    const auto back = ParseDataFile(bytes, 2);
    ExpectSamePoints(back[0], channels[0].Points);
    ExpectSamePoints(back[1], channels[1].Points);
    // A chart with fewer channels than the file takes the first ones.
    EXPECT_EQ(ParseDataFile(bytes, 1).size(), 1u);

    // A shorter channel is padded and comes back as long as it was.
    const std::vector<TcFileChannel> ragged = {
        {QStringLiteral("A"), {{0, 1, false, false}, {1, 2, false, false}, {2, 3, false, false}}},
        {QStringLiteral("B"), {{5, 7, false, false}}}};
    // B holds one point against A's three and must come back with exactly one.
    const auto raggedBack = ParseDataFile(WriteCompactDataFile(ragged), 2);
    ExpectSamePoints(raggedBack[0], ragged[0].Points);
    ExpectSamePoints(raggedBack[1], ragged[1].Points);
}

TEST(ChartDataFiles, CompactFormatRefusesWhatItCannotHold)
{
    struct Case {
        const char* name;
        std::vector<TcFilePoint> points;
        const char* error;
    } cases[] = {
        {"uneven X",
         {{0, 1, false, false}, {1, 1, false, false}, {3, 1, false, false}},
         "Channel 0 X values are not evenly spaced; the Compact Interval format can not hold them"},
        {"X going back",
         {{0, 1, false, false}, {1, 1, false, false}, {2, 1, false, false}, {1, 1, false, false}},
         "Channel 0 X values are not evenly spaced; the Compact Interval format can not hold them"},
        {"Y beyond float",
         {{0, 1e39, false, false}},
         "Channel 0 holds a value the Compact Interval format can not hold"},
        {"Y at the end marker",
         {{0, 2e38, false, false}},
         "Channel 0 holds a value the Compact Interval format can not hold"},
    };
    // Steps of 1 then 2, and steps of 1, 1, -1, give the same message. 1e39 lies above the largest
    // float (about 3.4e38), while 2e38 lies below it and is still refused. Channels count from 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] {
                      WriteCompactDataFile({{QStringLiteral("A"), c.points}});
                  }),
                  QString::fromLatin1(c.error));
    }
    // X summed up in decimal steps differs from k times the step by rounding only: no gap.
    std::vector<TcFilePoint> summed;
    // Adding 0.1 a thousand times drifts from k * 0.1 by rounding error only, so the evenness
    // check must allow that drift.
    double x = 0;
    for (int k = 0; k < 1000; ++k, x += 0.1)
        summed.push_back({x, 1, false, false});
    EXPECT_EQ(ErrorOf([&] {
                  WriteCompactDataFile({{QStringLiteral("A"), summed}});
              }),
              QStringLiteral("<no error>"));
}

TEST(ChartDataFiles, ChannelDataFilesSkipEmptyPointsAndReadNull)
{
    const std::vector<TcFilePoint> points = {
        {1, 2, false, false}, {3, 0, true, false}, {4, 9, false, true}, {5, 6, false, false}};
    // The Empty point (4, 9) is left out entirely, and the Null point is written as "Null"
    // whatever its stored Y.
    EXPECT_EQ(WriteChannelDataFile(points, QLatin1Char('\t')), QByteArray("1\t2\r\n3\tNull\r\n5\t6\r\n"));
    // The one-field line "x" and the line with empty X are dropped without error. A non-number Y
    // such as "zz" below is refused.
    ExpectSamePoints(ParseChannelDataFile("1,2\r\n3,null\r\nx\r\n,5\r\n"),
                     {{1, 2, false, false}, {3, 0, true, false}});
    EXPECT_EQ(ErrorOf([] { ParseChannelDataFile("1\tzz\n"); }),
              QStringLiteral("'zz' is not a valid floating point value"));
}

TEST(ChartPropertyFiles, ConfigIsSplitIntoSectionsInFileOrder)
{
    const QStringList lines = {"File Type = plot config",
                               "ToolBarCount = 2",
                               "ChannelCount = 2",
                               "DataViewZHorz = 3",
                               "Channel0.Color = 1",
                               "Channel1.Color = 2",
                               "Channel1.Font.Size = 9",
                               "ToolBar0.Visible = 0",
                               "ToolBar1.Visible = 1",
                               "Channel5.Color = 4",
                               "Width = 7"};
    // Each count of 2 bounds its sections, so Channel5 falls into Rest beside the chart's own
    // Width line. The lower-case file type is accepted.
    const TcPlotConfig config = ParsePlotConfig(lines);
    ASSERT_EQ(config.Sections[pckChannel].size(), 2u);
    EXPECT_EQ(config.Sections[pckChannel][0], QStringList{"Channel0.Color = 1"});
    EXPECT_EQ(config.Sections[pckChannel][1], (QStringList{"Channel1.Color = 2", "Channel1.Font.Size = 9"}));
    ASSERT_EQ(config.Sections[pckToolBar].size(), 2u);
    EXPECT_EQ(config.Sections[pckToolBar][1], QStringList{"ToolBar1.Visible = 1"});
    // DataViewZVert is absent from the lines and stays empty rather than taking a default.
    EXPECT_EQ(config.DataViewZHorz, 3);
    EXPECT_FALSE(config.DataViewZVert.has_value());
    // A section out of place is left to the chart's own lines.
    EXPECT_EQ(config.Rest, (QStringList{"Channel5.Color = 4", "Width = 7"}));
}

TEST(ChartPropertyFiles, TypesAndCountsAreCheckedBeforeAnythingIsMade)
{
    struct Case {
        const char* name;
        QStringList lines;
        const char* error;
    } cases[] = {
        {"channel file", {"File Type = Plot Channel Config"}, "Incompatible Plot Configuration File Type"},
        {"no type", {"ChannelCount = 1"}, "Incompatible Plot Configuration File Type"},
        {"huge count",
         {"File Type = Plot Config", "ChannelCount = 100000000"},
         "ChannelCount 100000000 is out of range (0 to 1000)"},
        {"negative count",
         {"File Type = Plot Config", "LimitCount = -1"},
         "LimitCount -1 is out of range (0 to 1000)"},
        {"count no number",
         {"File Type = Plot Config", "LegendCount = two"},
         "'two' is not a valid integer value"},
    };
    // Each file type other than plot config, including a missing one, is refused. Counts must be
    // integers from 0 to 1000, all checked before any section is built.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] { ParsePlotConfig(c.lines); }), QString::fromLatin1(c.error));
    }
    EXPECT_EQ(ErrorOf([] { ParseAnnotationFile({"AnnotationCount = 5000"}); }),
              QStringLiteral("AnnotationCount 5000 is out of range (0 to 1000)"));
    // Annotation files need no type line. Sections come back by index, and the first is empty
    // because only Annotation1 has a line.
    EXPECT_EQ(ParseAnnotationFile({"AnnotationCount = 2", "Annotation1.X = 1"}),
              (std::vector<QStringList>{{}, {"Annotation1.X = 1"}}));
}

TEST(ChartPropertyFiles, TextLinesKeepTheirCharacters)
{
    const QStringList lines = {QStringLiteral("Caption = Grüße #13#10"), QStringLiteral("x")};
    EXPECT_EQ(DecodeTextLines(EncodeTextLines(lines)), lines);
    // An old file in the Windows code page, and one with a byte-order mark.
    EXPECT_EQ(DecodeTextLines("Caption = Gr\xFC\xDF"
                              "e\r\n"),
              QStringList{QStringLiteral("Caption = Grüße")});
    // The literals are split after hex escapes because a following e or a is itself a hex digit
    // and would be read into the escape. Bytes that are not UTF-8 decode as Windows-1252, the
    // UTF-8 mark is dropped, and a last line without CR LF is kept.
    EXPECT_EQ(DecodeTextLines("\xEF\xBB\xBF"
                              "a\r\nb"),
              (QStringList{"a", "b"}));
}
