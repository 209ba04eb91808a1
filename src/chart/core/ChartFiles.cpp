/*
 * Reads and writes the chart's files. Text is decoded into lines and written back as UTF-8 with
 * CRLF endings. Whole-file reads are size-limited, and the platform helpers' error text becomes an
 * EChartError. Plot configuration and annotation files are key=value lines: counts are taken
 * first, then one named section per counted object. Data files are either text, with one shared X
 * column or an X/Y pair per channel separated by tab or comma, or the binary Compact Interval form
 * of little-endian floats.
 */
#include "chart/core/ChartFiles.h"

#include "base/CodePage.h"
#include "chart/core/ChartError.h"
#include "chart/core/ChartFormat.h"
#include "chart/core/PropertyText.h"
#include "platform/WholeFile.h"

#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace chart
{

namespace
{
// A leading mark chooses the decoding: the three-byte one means UTF-8 and is dropped, and the
// two-byte ones mean UTF-16 little- or big-endian. Without a mark the bytes are tried as UTF-8,
// and if any sequence is invalid the whole text is read as Windows-1252 instead, so a file is
// never decoded half one way and half the other.
QString DecodeText(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decode(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE);
        text = decode(bytes.mid(2));
    } else {
        QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = decode(bytes);
        if (decode.hasError()) {
            const std::string utf8 = CodePageToUtf8(
                std::string_view(bytes.constData(), std::size_t(bytes.size())), CodePage::Windows1252);
            text = QString::fromStdString(utf8);
        }
    }
    return text;
}
} // namespace

QStringList DecodeTextLines(const QByteArray& bytes)
{
    return TextLines(DecodeText(bytes));
}

QByteArray EncodeTextLines(const QStringList& lines)
{
    // Every line, the last included, ends in CRLF, so an empty list gives no bytes.
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

QByteArray ReadChartFile(const QString& FileName)
{
    std::vector<std::uint8_t> bytes;
    // The read is capped at MaxChartFileSize; a non-empty returned text reports the failure and
    // becomes the error message.
    const std::string failure = platform::ReadFileLimited(FileName.toStdString(), MaxChartFileSize, bytes);
    if (!failure.empty())
        throw EChartError(QString::fromStdString(failure));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

void WriteChartFile(const QString& FileName, const QByteArray& bytes)
{
    const std::string failure = platform::WriteFileAtomic(
        FileName.toStdString(),
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    if (!failure.empty())
        throw EChartError(QString::fromStdString(failure));
}

void AppendChartFile(const QString& FileName, const QByteArray& bytes)
{
    const std::string failure = platform::AppendToFile(
        FileName.toStdString(),
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    if (!failure.empty())
        throw EChartError(QString::fromStdString(failure));
}

// Passes CatchChartError's answer through; when it is false, the message it gave goes to Error,
// after Prefix, if an Error is given.
bool CatchFileError(const QString& Prefix, const std::function<void()>& Hook, QString* Error)
{
    QString message;
    if (CatchChartError(Hook, &message))
        return true;
    if (Error)
        *Error = Prefix + message;
    return false;
}

const TcLoggingLock LogFileNameLock = {"LogFileName",
                                       "Log File Name can not be changed while logging is active."};

void CheckLoggingLock(const TcLoggingLock& Lock, bool Logging, bool Changes)
{
    // While logging, a lock refuses any change; a lock with AnyStore refuses even storing the
    // value already held.
    if (Logging && (Changes || Lock.AnyStore))
        throw EChartError(QString::fromLatin1(Lock.Text));
}

namespace
{
// Whether storing the file's text Value in the property p of Object would change what it holds.
bool TextChanges(const fw::TPersistent& Object, const fw::TPropertyInfo& p, const QString& Value)
{
    // The text is converted the way the property's kind reads it before comparing, so a float
    // holding 1 is not changed by the text 1.0; object properties never count as changed.
    switch (p.Kind) {
    case fw::TPropertyKind::Ordinal:
        return TextToInteger(Value) != p.GetOrdinal(Object);
    case fw::TPropertyKind::Float:
        return TextToFloat(Value) != p.GetFloat(Object);
    case fw::TPropertyKind::String:
        return DecodeLineText(Value) != p.GetString(Object);
    case fw::TPropertyKind::Object:
        break;
    }
    return false;
}
} // namespace

void CheckLoggingLocks(const fw::TPersistent& Object, const QString& Prefix, const QStringList& Lines,
                       std::initializer_list<TcLoggingLock> Locks, bool Logging)
{
    // Nothing is checked unless logging. Each key=value line whose key names a locked property is
    // checked, so a file that stores the same value again passes unless the lock has AnyStore.
    if (!Logging)
        return;
    for (const QString& line : Lines) {
        QString key, value;
        SplitAtSeparator(line, QLatin1Char('='), key, value);
        if (!Prefix.isEmpty() && StripKeyPrefix(Prefix, key).isEmpty())
            return;
        for (const TcLoggingLock& lock : Locks) {
            const fw::TPropertyInfo* p = Object.PropertyTable().Find(lock.Property);
            if (p && key.compare(p->Name, Qt::CaseInsensitive) == 0)
                CheckLoggingLock(lock, Logging, TextChanges(Object, *p, value));
        }
    }
}

// A missing key counts as 0 and is no error; a present one must lie in 0..MaxFileObjectCount, and
// its line is removed from Lines.
int TakeCount(const QString& Key, QStringList& Lines)
{
    QString value;
    if (!FindAndRemoveKey(Key, value, Lines))
        return 0;
    const long long n = TextToInteger(value);
    if (n < 0 || n > MaxFileObjectCount)
        throw EChartError(
            QStringLiteral("%1 %2 is out of range (0 to %3)").arg(Key, value).arg(MaxFileObjectCount));
    return int(n);
}

namespace
{
// An int past its type is refused, never wrapped.
std::optional<int> TakeInt(const QString& Key, QStringList& Lines)
{
    QString value;
    if (!FindAndRemoveKey(Key, value, Lines))
        return std::nullopt;
    const long long n = TextToInteger(value);
    // The value is parsed as a long long and refused outside int's range, e.g. 3000000000.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw EChartError(QStringLiteral("'%1' is out of range for %2").arg(value, Key));
    return int(n);
}
} // namespace

// Kind indexes the table directly, so it must lie in 0 to pckKindCount - 1.
QString PlotConfigKindWord(int Kind)
{
    static const char* const words[pckKindCount] = {"Channel", "XAxis", "YAxis",    "ToolBar",    "Legend",
                                                    "Table",   "Label", "DataView", "DataCursor", "Limit"};
    return QString::fromLatin1(words[Kind]);
}

// Lines is taken by value and consumed: the type line, every count, the two DataView keys and each
// section are removed, and what remains becomes Rest. Sections are named by kind word and index;
// e.g. ChannelCount=2 takes Channel0 and Channel1.
TcPlotConfig ParsePlotConfig(QStringList Lines)
{
    QString type;
    if (!FindAndRemoveKey(QStringLiteral("File Type"), type, Lines) ||
        type.compare(QLatin1String("Plot Config"), Qt::CaseInsensitive) != 0)
        throw EChartError(QStringLiteral("Incompatible Plot Configuration File Type"));
    std::array<int, pckKindCount> counts{};
    int total = 0;
    for (int k = 0; k < pckKindCount; ++k) {
        counts[std::size_t(k)] = TakeCount(PlotConfigKindWord(k) + QStringLiteral("Count"), Lines);
        total += counts[std::size_t(k)];
    }
    // Each object added looks through those there are: the sum is bounded as each count is.
    if (total > MaxFileObjectCount)
        throw EChartError(QStringLiteral("%1 objects are more than a file may hold (%2)")
                              .arg(total)
                              .arg(MaxFileObjectCount));
    TcPlotConfig config;
    // An absent key leaves the value unset rather than 0.
    config.DataViewZHorz = TakeInt(QStringLiteral("DataViewZHorz"), Lines);
    config.DataViewZVert = TakeInt(QStringLiteral("DataViewZVert"), Lines);
    for (int k = 0; k < pckKindCount; ++k)
        for (int i = 0; i < counts[std::size_t(k)]; ++i)
            config.Sections[std::size_t(k)].push_back(
                TakeSection(PlotConfigKindWord(k) + QString::number(i), Lines));
    config.Rest = Lines;
    return config;
}

std::vector<QStringList> ParseAnnotationFile(QStringList Lines)
{
    // Sections are taken in order, from Annotation0 up to the count less one; a file with no count
    // gives none.
    const int count = TakeCount(QStringLiteral("AnnotationCount"), Lines);
    std::vector<QStringList> sections;
    for (int i = 0; i < count; ++i)
        sections.push_back(TakeSection(QStringLiteral("Annotation") + QString::number(i), Lines));
    return sections;
}

bool IsNullMarker(double v)
{
    // The two open ranges do not overlap and neither holds 0, so an ordinary zero is never taken
    // for a marker.
    return v > 1e-301 && v < 1e-300;
}

bool IsEmptyMarker(double v)
{
    return v > 1e-302 && v < 1e-301;
}

TcDataFileNumbers::TcDataFileNumbers(QChar Separator)
{
    // The locale's decimal mark is used only when the separator is not a comma and the mark is one
    // character; otherwise a point is used, so a comma-separated file never gets a comma decimal.
    // E.g. with a tab separator in a locale that uses a comma, 2.5 is written as 2,5.
    const QString mark = QLocale().decimalPoint();
    FDecimal = (Separator == QLatin1Char(',') || mark.size() != 1 ? QStringLiteral(".") : mark).toUtf8();
}

void TcDataFileNumbers::Append(QByteArray& out, double v) const
{
    // to_chars ignores the C locale, which a comma-decimal process sets for printf.
    char buf[40];
    // General form with 15 significant digits and trailing zeros dropped; below, letters are
    // upper-cased and the point becomes FDecimal, so 0.00001 is written as 1E-05.
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    // 15 digits round the largest doubles up beyond the range; those keep all 17.
    if (std::isfinite(v) && std::fabs(v) > 1e308) {
        double back;
        if (std::from_chars(buf, end, back).ec != std::errc())
            end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr;
    }
    for (const char* c = buf; c != end; ++c) {
        if (*c == '.')
            out += FDecimal;
        else
            out += (*c >= 'a' && *c <= 'z') ? char(*c - 'a' + 'A') : *c;
    }
}

QString TcDataFileNumbers::Text(double v) const
{
    QByteArray out;
    Append(out, v);
    return QString::fromUtf8(out);
}

namespace
{
// Compact-interval values: 32-bit IEEE floats, little-endian.
constexpr double CompactMissing = 1e38;
constexpr double CompactEnd = 2e38;

// Takes the text from pos up to the next LF with any CR removed, and moves pos past the LF;
// returns false, leaving pos unchanged, when no LF remains.
bool CompactRecordStart(const QByteArray& bytes, qsizetype& pos, QByteArray& line)
{
    const qsizetype lf = bytes.indexOf('\n', pos);
    if (lf < 0)
        return false;
    line = bytes.mid(pos, lf - pos);
    line.replace("\r", "");
    pos = lf + 1;
    return true;
}

double ReadCompactValue(const QByteArray& bytes, qsizetype& pos)
{
    // Fewer than four bytes left is invalid data.
    if (bytes.size() - pos < 4)
        throw EChartError(QStringLiteral("Invalid Data"));
    std::uint32_t bits = 0;
    // The bytes are taken least significant first, so the result does not depend on the host's
    // byte order.
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t(std::uint8_t(bytes[pos + i])) << (8 * i);
    pos += 4;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return double(f);
}

// A header line, a channel-count line, then rows of floats. In the first two rows each channel
// gives X then Y; later rows give only Y, and X is extended from the first two, e.g. X values of 0
// then 0.5 give X = 1.5 at k = 3.
std::vector<std::vector<TcFilePoint>> ParseCompact(const QByteArray& bytes, int ChannelCount)
{
    qsizetype pos = 0;
    QByteArray header, countText;
    if (!CompactRecordStart(bytes, pos, header) || !CompactRecordStart(bytes, pos, countText))
        throw EChartError(QStringLiteral("Invalid Data"));
    bool ok = false;
    const int fileChannels = countText.trimmed().toInt(&ok);
    if (!ok || fileChannels < 0 || fileChannels > MaxFileObjectCount)
        throw EChartError(QStringLiteral("Invalid Data"));
    // Channels beyond ChannelCount are still read, to keep each row's layout, but are not kept; a
    // negative ChannelCount keeps none.
    std::vector<std::vector<TcFilePoint>> out(std::size_t(std::min(fileChannels, std::max(ChannelCount, 0))));
    // X of every point after the second follows from the first two.
    std::vector<double> x0(static_cast<std::size_t>(fileChannels)),
        x1(static_cast<std::size_t>(fileChannels));
    // Reading stops at the end of the bytes or at a value above 1.5e38, such as the 2e38 end mark;
    // a row cut short throws in ReadCompactValue.
    for (long long k = 0; fileChannels > 0 && pos < bytes.size(); ++k) {
        for (int i = 0; i < fileChannels; ++i) {
            double x;
            if (k == 0)
                x = x0[std::size_t(i)] = ReadCompactValue(bytes, pos);
            else if (k == 1)
                x = x1[std::size_t(i)] = ReadCompactValue(bytes, pos);
            else
                x = x0[std::size_t(i)] + double(k) * (x1[std::size_t(i)] - x0[std::size_t(i)]);
            if (k < 2 && x > 1.5e38)
                return out;
            const double y = ReadCompactValue(bytes, pos);
            if (y > 1.5e38)
                return out;
            // Non-finite values and values of 9e37 or more, such as the 1e38 missing mark, are
            // skipped for that channel only.
            if (std::size_t(i) < out.size() && std::isfinite(x) && std::isfinite(y) && x < 9e37 && y < 9e37)
                out[std::size_t(i)].push_back({x, y, false, false});
        }
    }
    return out;
}

// A number of a data file: infinities and NaN are refused like any other text that is no number.
double FileNumber(const QString& text)
{
    const double v = TextToFloat(text);
    if (!std::isfinite(v))
        throw EChartError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

// The text of a data file as UTF-8, decoded as DecodeTextLines decodes it.
QByteArray DataFileUtf8(const QByteArray& bytes)
{
    // Valid UTF-8 is used as it is; other bytes go through DecodeText, so UTF-16 and Windows-1252
    // files read as the line-based readers read them.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    if (QByteArrayView(bytes).isValidUtf8())
        return bytes;
    return DecodeText(bytes).toUtf8();
}

// The lines of a data file's UTF-8 text, split as TextLineIterator splits them.
class ByteLines
{
  public:
    explicit ByteLines(const QByteArray& text) : FText(text.constData(), std::size_t(text.size())) {}
    // A line ends at CR, LF or CRLF, one ending at a time, so CR CR gives an empty line between. A
    // last line without an ending is still returned, and text that ends with an ending yields no
    // extra empty line. The view points into the text given to the constructor, which must outlive
    // it.
    bool Next(std::string_view& line)
    {
        if (FPos >= FText.size())
            return false;
        const std::size_t end = std::min(FText.find_first_of("\r\n", FPos), FText.size());
        line = FText.substr(FPos, end - FPos);
        FPos = end;
        if (FPos < FText.size() && FText[FPos] == '\r')
            ++FPos;
        if (FPos < FText.size() && FText[FPos] == '\n')
            ++FPos;
        return true;
    }

  private:
    std::string_view FText;
    std::size_t FPos = 0;
};

QString Utf8Text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A field without the white space QString::trimmed drops (a field with other than ASCII is
// trimmed as text, in Scratch).
std::string_view Trimmed(std::string_view f, std::string& Scratch)
{
    // ASCII white space (space, and tab through CR) is cut first; only a field with bytes above
    // 0x7F goes through QString, whose trimming also knows other spaces. The view returned may
    // point into Scratch, so it lasts only until Scratch is next written.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!f.empty() && space(f.front()))
        f.remove_prefix(1);
    while (!f.empty() && space(f.back()))
        f.remove_suffix(1);
    if (std::all_of(f.begin(), f.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return f;
    Scratch = Utf8Text(f).trimmed().toStdString();
    return Scratch;
}

// A number of a data file's trimmed field: a plain decimal parsed at once, anything else (and every
// refusal with its text) as FileNumber takes it.
double FieldNumber(std::string_view f)
{
    char buf[64];
    // Fields of 64 bytes or more, and any the quick parse refuses, go to FileNumber, which also
    // makes the error message. E.g. 3,5 becomes 3.5 and +.5 is read as 0.5, while 1,000.5 keeps
    // its comma and falls through.
    if (!f.empty() && f.size() < sizeof buf) {
        std::memcpy(buf, f.data(), f.size());
        char* const end = buf + f.size();
        // A comma is the decimal mark where there is no point.
        if (std::find(buf, end, '.') == end)
            if (char* comma = std::find(buf, end, ','); comma != end)
                *comma = '.';
        // from_chars takes no plus sign: one before a digit or point is stepped over.
        const char* begin = buf;
        // A lone plus, or a plus before another sign, is kept, so from_chars fails and FileNumber
        // decides.
        if (buf[0] == '+' && end - buf > 1 && buf[1] != '-' && buf[1] != '+')
            ++begin;
        double v;
        const auto [stop, ec] = std::from_chars(begin, end, v);
        if (ec == std::errc() && stop == end && std::isfinite(v))
            return v;
    }
    return FileNumber(Utf8Text(f));
}

bool SameWord(std::string_view f, std::string_view word)
{
    // Only f's lower-case ASCII is folded, so word must be given in upper case.
    return f.size() == word.size() && std::equal(f.begin(), f.end(), word.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b;
           });
}

// A Y field of a data file: "Null" and "Empty" in any case mark the point.
TcFilePoint FieldPoint(double x, std::string_view y)
{
    if (SameWord(y, "NULL"))
        return {x, 0, true, false};
    if (SameWord(y, "EMPTY"))
        return {x, 0, false, true};
    return {x, FieldNumber(y), false, false};
}

// The fields of a line between the separators.
void SplitFields(std::string_view line, char sep, std::vector<std::string_view>& fields)
{
    // There is always at least one field, and n separators give n + 1, empty ones included: 1,,2
    // gives 1, an empty field and 2. The views point into line.
    fields.clear();
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find(sep, from);
        fields.push_back(
            line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return;
        from = at + 1;
    }
}
} // namespace

// The first line decides the format. Compact Interval sends all the bytes to ParseCompact;
// otherwise the line is a header, its tab (else a comma) sets the separator, and a start of (X)
// means one shared X column followed by one Y column per channel. Without (X) the columns come in
// X,Y pairs, one pair per channel. The result always has ChannelCount channels, or none if that is
// negative.
std::vector<std::vector<TcFilePoint>> ParseDataFile(const QByteArray& bytes, int ChannelCount)
{
    qsizetype pos = 0;
    QByteArray first;
    if (CompactRecordStart(bytes, pos, first) &&
        first.trimmed().compare("Compact Interval", Qt::CaseInsensitive) == 0)
        return ParseCompact(bytes, ChannelCount);
    const QByteArray text = DataFileUtf8(bytes);
    ByteLines lines(text);
    std::vector<std::vector<TcFilePoint>> out(std::size_t(std::max(ChannelCount, 0)));
    std::string_view line;
    if (!lines.Next(line))
        return out;
    const char sep = line.find('\t') != std::string_view::npos ? '\t' : ',';
    const bool sharedX = Utf8Text(line).startsWith(QLatin1String("(X)"), Qt::CaseInsensitive);
    std::vector<std::string_view> cols;
    std::string xScratch, yScratch;
    while (lines.Next(line)) {
        SplitFields(line, sep, cols);
        const int count = int(cols.size());
        if (sharedX) {
            // A row with an empty X is skipped whole; an empty Y skips only that channel's point,
            // and columns past ChannelCount are ignored.
            const std::string_view xText = Trimmed(cols[0], xScratch);
            if (xText.empty())
                continue;
            const double x = FieldNumber(xText);
            for (int n = 1; n < count && n - 1 < ChannelCount; ++n) {
                const std::string_view y = Trimmed(cols[std::size_t(n)], yScratch);
                if (!y.empty())
                    out[std::size_t(n - 1)].push_back(FieldPoint(x, y));
            }
        } else {
            // Pairs past ChannelCount or past the row's fields are ignored; an odd last field has
            // no pair and is dropped.
            for (int i = 0; i < ChannelCount && 2 * i + 1 < count; ++i) {
                const std::string_view xText = Trimmed(cols[std::size_t(2 * i)], xScratch),
                                       y = Trimmed(cols[std::size_t(2 * i + 1)], yScratch);
                if (xText.empty() || y.empty())
                    continue;
                out[std::size_t(i)].push_back(FieldPoint(FieldNumber(xText), y));
            }
        }
    }
    return out;
}

namespace
{
// The number of rows to write; shorter channels get empty fields after their last point.
std::size_t LongestChannel(const std::vector<TcFileChannel>& Channels)
{
    std::size_t n = 0;
    for (const TcFileChannel& c : Channels)
        n = std::max(n, c.Points.size());
    return n;
}

void AppendY(QByteArray& out, const TcFilePoint& p, const TcDataFileNumbers& numbers)
{
    // Null is checked before Empty, so a point with both flags is written as Null.
    if (p.Null)
        out += "Null";
    else if (p.Empty)
        out += "Empty";
    else
        numbers.Append(out, p.Y);
}
} // namespace

// One X/Y column pair per channel, titled Title(X) and Title(Y); ParseDataFile reads the file as
// pairs unless the first title is empty or itself starts with (X). A channel past its end writes
// two empty fields: with a comma, channels of 2 and 1 points give x,y,x,y and then x,y,, as their
// rows.
QByteArray WriteTextDataFile(const std::vector<TcFileChannel>& Channels, QChar Separator)
{
    QStringList header;
    for (const TcFileChannel& c : Channels)
        header << c.Title + QStringLiteral("(X)") << c.Title + QStringLiteral("(Y)");
    QByteArray out = header.join(Separator).toUtf8() + "\r\n";
    const QByteArray sep = QString(Separator).toUtf8();
    const TcDataFileNumbers numbers(Separator);
    const std::size_t rows = LongestChannel(Channels);
    out.reserve(out.size() + qsizetype(rows * Channels.size()) * 48);
    for (std::size_t k = 0; k < rows; ++k) {
        for (std::size_t c = 0; c < Channels.size(); ++c) {
            if (c > 0)
                out += sep;
            const std::vector<TcFilePoint>& points = Channels[c].Points;
            if (k < points.size()) {
                numbers.Append(out, points[k].X);
                out += sep;
                AppendY(out, points[k], numbers);
            } else {
                out += sep;
            }
        }
        out += "\r\n";
    }
    return out;
}

QByteArray CompactHeader(int ChannelCount)
{
    // The two text lines ParseCompact reads before the floats.
    return "Compact Interval\r\n" + QByteArray::number(ChannelCount) + "\r\n";
}

void AppendCompactValue(QByteArray& out, double v)
{
    // Narrowed to float and written least significant byte first, the order ReadCompactValue
    // reads.
    const float f = float(v);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out.append(char((bits >> (8 * i)) & 0xFF));
}

QByteArray WriteCompactDataFile(const std::vector<TcFileChannel>& Channels)
{
    // Every channel is checked before any byte is written. Each Y, and the X of the first two
    // points, must be finite and below 9e37 in size, the limit ParseCompact keeps. From the third
    // point on, X must lie where the first two put it, within a relative tolerance of 1e-9, since
    // the format stores no later X.
    auto fits = [](double v) { return std::isfinite(v) && std::fabs(v) < 9e37; };
    for (std::size_t c = 0; c < Channels.size(); ++c) {
        const std::vector<TcFilePoint>& p = Channels[c].Points;
        for (std::size_t k = 0; k < p.size(); ++k) {
            if (!fits(p[k].Y) || (k < 2 && !fits(p[k].X)))
                throw EChartError(
                    QStringLiteral("Channel %1 holds a value the Compact Interval format can not hold")
                        .arg(c));
            if (k < 2)
                continue;
            const double step = p[1].X - p[0].X, expected = p[0].X + double(k) * step;
            if (std::fabs(p[k].X - expected) > 1e-9 * (std::fabs(p[0].X) + double(k) * std::fabs(step)))
                throw EChartError(
                    QStringLiteral("Channel %1 X values are not evenly spaced; the Compact Interval format "
                                   "can not hold them")
                        .arg(c));
        }
    }
    QByteArray out = CompactHeader(int(Channels.size()));
    const std::size_t rows = LongestChannel(Channels);
    // Rows follow the longest channel, and a shorter channel is padded with the missing mark,
    // which ParseCompact drops. The first two rows carry X and Y, later rows Y alone, and a single
    // 2e38 closes the data.
    for (std::size_t k = 0; k < rows; ++k)
        for (const TcFileChannel& c : Channels) {
            const bool has = k < c.Points.size();
            if (k < 2)
                AppendCompactValue(out, has ? c.Points[k].X : CompactMissing);
            AppendCompactValue(out, has ? c.Points[k].Y : CompactMissing);
        }
    AppendCompactValue(out, CompactEnd);
    return out;
}

// One X, separator, Y line per point, with no header; Empty points are left out and Null ones are
// written as Null.
QByteArray WriteChannelDataFile(const std::vector<TcFilePoint>& Points, QChar Separator)
{
    const QByteArray sep = QString(Separator).toUtf8();
    const TcDataFileNumbers numbers(Separator);
    QByteArray out;
    out.reserve(qsizetype(Points.size()) * 48);
    for (const TcFilePoint& p : Points)
        if (!p.Empty) {
            numbers.Append(out, p.X);
            out += sep;
            AppendY(out, p, numbers);
            out += "\r\n";
        }
    return out;
}

// The separator comes from the first line alone (a tab if it has one, else a comma). That line is
// read by a second iterator, so it is still parsed as data. Only the first separator splits a
// line; lines without one, or with an empty X, are skipped. A Y of Null in any case marks the
// point, and any other Y goes through FieldNumber.
std::vector<TcFilePoint> ParseChannelDataFile(const QByteArray& bytes)
{
    const QByteArray text = DataFileUtf8(bytes);
    ByteLines lines(text);
    std::vector<TcFilePoint> out;
    std::string_view line;
    ByteLines probe(text);
    const char sep = probe.Next(line) && line.find('\t') != std::string_view::npos ? '\t' : ',';
    std::string xScratch, yScratch;
    while (lines.Next(line)) {
        const std::size_t at = line.find(sep);
        if (at == std::string_view::npos)
            continue;
        const std::string_view x = Trimmed(line.substr(0, at), xScratch),
                               y = Trimmed(line.substr(at + 1), yScratch);
        if (x.empty())
            continue;
        if (SameWord(y, "NULL"))
            out.push_back({FieldNumber(x), 0, true, false});
        else
            out.push_back({FieldNumber(x), FieldNumber(y), false, false});
    }
    return out;
}

} // namespace chart
