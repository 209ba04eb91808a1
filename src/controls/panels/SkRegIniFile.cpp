/*
 * Keeps program settings in an INI file and reads them back. ResolveIniPath turns the configured
 * path, special folder and program context into a full file name. RefreshStorage reads and parses
 * that file once after a setting changes, and reads are then served from the parsed copy in FIni.
 * Each write goes through Write, which changes a copy of the parsed INI, encodes the whole text,
 * saves it atomically and adopts the copy only once the save has succeeded. When the storage
 * cannot be used, reads give the caller's default, writes return false, and LastError holds the
 * reason. TSkFrameController's Load and Save map its framing properties onto the keys of one
 * section of such a storage.
 */
#include "controls/panels/SkRegIniFile.h"

#include "controls/panels/SkCommon.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace sk
{

namespace
{
// The cap on file size for both reading and writing. Write refuses any text whose encoded form is
// larger, so a file it saves can always be read back by RefreshStorage.
constexpr std::size_t kMaxIniSize = 1 << 20;

// Keeps only the file name and replaces its last extension with ".ini", so "dir/app.tar.gz"
// becomes "app.tar.ini". A name with nothing before its last dot, such as ".cfg", has an empty
// base name and becomes ".cfg.ini".
QString WithIniSuffix(const QString& fileName)
{
    const QFileInfo f(fileName);
    return f.completeBaseName().isEmpty() ? f.fileName() + QStringLiteral(".ini")
                                          : f.completeBaseName() + QStringLiteral(".ini");
}

QString DecodeIni(const QByteArray& bytes)
{
    // A UTF-16 byte-order mark chooses the UTF-16 decoder of that byte order, and its two bytes
    // are skipped. Any other content is read as UTF-8, with a leading UTF-8 mark dropped, so each
    // output of EncodeIni decodes back to the same text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

// feUTF8 prefixes a UTF-8 mark and feUnicode writes UTF-16LE behind its mark. feDefault, and any
// value not listed, falls through to plain UTF-8 with no mark.
QByteArray EncodeIni(const QString& text, TSkIniFileEncoding encoding)
{
    switch (encoding) {
    case feUTF8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case feUnicode: {
        QStringEncoder e(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(e(text));
    }
    case feDefault:
        break;
    }
    return text.toUtf8();
}
} // namespace

// Example: with path "cfg/app", folder sfUserDocuments and the documents folder
// "/home/u/Documents", the result is "/home/u/Documents/cfg/app.ini". With sfNone, an empty path
// and the executable "/opt/p/prog", the result is "/opt/p/prog.ini" when "/opt/p" can be written,
// and "prog.ini" inside configFolder when it cannot.
QString ResolveIniPath(const QString& path, TSkSpecialFolder folder, const TIniPathContext& ctx)
{
    QString p = path;
    const QFileInfo exe(ctx.executable);
    // A missing folderOf, or a folder that maps to an empty string such as sfProgramData, drops
    // through to the rules that apply when no special folder is given.
    if (folder != sfNone && ctx.folderOf) {
        const QString base = ctx.folderOf(folder);
        if (!base.isEmpty()) {
            // The relative folder part of the path is kept below the special folder. A bare name
            // goes straight into it.
            const QString sub = p.contains(u'/') ? QFileInfo(p).path() : QString();
            const QString dir = QDir::cleanPath(sub.isEmpty() ? base : base + u'/' + sub);
            return dir + u'/' + WithIniSuffix(p.isEmpty() ? exe.fileName() : QFileInfo(p).fileName());
        }
    }
    // A path that already names a folder is returned as it is, without the ".ini" suffix being
    // added.
    if (p.contains(u'/'))
        return p;
    const QString name = WithIniSuffix(p.isEmpty() ? exe.fileName() : p);
    const QString beside = exe.absolutePath();
    // An unset writable check counts as writable, so the file then always sits beside the
    // executable.
    if (!ctx.writable || ctx.writable(beside))
        return beside + u'/' + name;
    return QDir::cleanPath(ctx.configFolder) + u'/' + name;
}

TIniPathContext ProgramIniPathContext()
{
    TIniPathContext ctx;
    // Without a QCoreApplication, the executable is found through the target of the /proc/self/exe
    // link.
    ctx.executable = QCoreApplication::instance()
                         ? QCoreApplication::applicationFilePath()
                         : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    ctx.configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ctx.writable = [](const QString& dir) { return QFileInfo(dir).isDir() && QFileInfo(dir).isWritable(); };
    // Maps each special folder to a QStandardPaths location. sfNone and sfProgramData give an
    // empty string, which makes ResolveIniPath fall back to its folder-less rules.
    ctx.folderOf = [](TSkSpecialFolder f) {
        switch (f) {
        case sfUserAppDataRoaming:
            return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        case sfUserAppDataLocal:
            return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        case sfUserDocuments:
            return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        case sfNone:
        case sfProgramData: // no folder every user may write on this platform
            break;
        }
        return QString();
    };
    return ctx;
}

// FRefresh starts true, so the first access resolves the path and reads the file.
TSkRegIniFile::TSkRegIniFile(QObject* owner) : QObject(owner), FContext(ProgramIniPathContext()) {}

// Returns the cached FReady until a setter raises FRefresh. FIni is emptied before anything else,
// so after a failure reads give their defaults. On success, FPath holds the resolved path that
// Path() reports.
bool TSkRegIniFile::RefreshStorage()
{
    if (!FRefresh)
        return FReady;
    FRefresh = false;
    FReady = false;
    FIni = fw::TIniFile();
    // FRefresh has already been cleared, so this error is not retried until a setting changes.
    if (FPathType == ptRegistry) {
        FError = QStringLiteral("Settings cannot be kept in the registry on Linux; use an INI file.");
        return false;
    }
    FPath = ResolveIniPath(FPath, FSpecialFolder, FContext);
    FError.clear();
    // A missing file is not an error: the storage is ready with no settings, and the first write
    // creates the file.
    if (QFileInfo::exists(FPath)) {
        std::vector<std::uint8_t> bytes;
        const std::string failure = platform::ReadFileLimited(FPath.toStdString(), kMaxIniSize, bytes);
        if (!failure.empty()) {
            FError = QString::fromStdString(failure);
            FRefresh = true; // try again on the next access
            return false;
        }
        FIni.Parse(
            DecodeIni(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))));
    }
    FReady = true;
    return true;
}

// Works on a copy so that a failed save leaves FIni as it was. The whole file is rewritten on
// every change.
bool TSkRegIniFile::Write(const std::function<void(fw::TIniFile&)>& change)
{
    if (!RefreshStorage())
        return false;
    fw::TIniFile next = FIni;
    change(next);
    // Creates the target folder and its parents, such as a subfolder under a special folder,
    // before the atomic write.
    QDir().mkpath(QFileInfo(FPath).absolutePath());
    const QByteArray bytes = EncodeIni(next.Text(), FFileEncoding);
    if (std::size_t(bytes.size()) > kMaxIniSize) {
        // A file this size could not be read back.
        FError =
            QStringLiteral("'%1' would grow past %2 bytes; nothing was written.").arg(FPath).arg(kMaxIniSize);
        return false;
    }
    const std::string failure = platform::WriteFileAtomic(
        FPath.toStdString(),
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    if (!failure.empty()) {
        FError = QString::fromStdString(failure);
        return false; // the file and the settings in memory stay as they were
    }
    FIni = std::move(next);
    FError.clear();
    return true;
}

bool TSkRegIniFile::SectionExists(const QString& section)
{
    return RefreshStorage() && FIni.SectionExists(section);
}

bool TSkRegIniFile::ValueExists(const QString& section, const QString& name)
{
    return RefreshStorage() && FIni.ValueExists(section, name);
}

QString TSkRegIniFile::ReadString(const QString& section, const QString& name, const QString& def)
{
    // Every read goes through RefreshStorage first, so a change of path or encoding takes effect
    // on the next read.
    return RefreshStorage() ? FIni.ReadString(section, name, def) : def;
}

int TSkRegIniFile::ReadInteger(const QString& section, const QString& name, int def)
{
    return RefreshStorage() ? FIni.ReadInteger(section, name, def) : def;
}

bool TSkRegIniFile::ReadBool(const QString& section, const QString& name, bool def)
{
    // The default is passed in as 1 or 0, so a missing key gives def. Any stored non-zero integer
    // reads as true.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

double TSkRegIniFile::ReadFloat(const QString& section, const QString& name, double def)
{
    bool ok = false;
    // The value is read with an empty default, so a missing key fails to parse and gives def.
    // Texts that parse to infinity or NaN are refused too. Example: " 2.5 " reads as 2.5.
    const double v = ReadString(section, name, QString()).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

QStringList TSkRegIniFile::ReadSection(const QString& section)
{
    return RefreshStorage() ? FIni.Keys(section) : QStringList();
}

QStringList TSkRegIniFile::ReadSections()
{
    return RefreshStorage() ? FIni.Sections() : QStringList();
}

// Builds "key=value" lines. ReadSection has already refreshed the storage, so FIni can be read
// directly, and a failed refresh gives an empty list.
QStringList TSkRegIniFile::ReadSectionValues(const QString& section)
{
    QStringList out;
    for (const QString& key : ReadSection(section))
        out.append(key + u'=' + FIni.ReadString(section, key, QString()));
    return out;
}

bool TSkRegIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    return Write([&](fw::TIniFile& ini) { ini.WriteString(section, name, value); });
}

bool TSkRegIniFile::WriteInteger(const QString& section, const QString& name, int value)
{
    return WriteString(section, name, QString::number(value));
}

bool TSkRegIniFile::WriteBool(const QString& section, const QString& name, bool value)
{
    // Writes "1" or "0", which ReadBool reads back through ReadInteger.
    return WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TSkRegIniFile::WriteFloat(const QString& section, const QString& name, double value)
{
    // Uses 15 significant digits, so for example 0.1 is written as "0.1" and not as a longer
    // binary expansion.
    return WriteString(section, name, QString::number(value, 'g', 15));
}

namespace
{
// Milliseconds are written only when there are some.
Qt::DateFormat TimeFormat(const QTime& t)
{
    // Example: 13:05:09.250 is written as "13:05:09.250", and 13:05:09.000 as "13:05:09".
    return t.msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate;
}
} // namespace

QDate TSkRegIniFile::ReadDate(const QString& section, const QString& name, const QDate& def)
{
    // A date alone or the date of a whole date-time text: a text ReadDateTime refuses gives no date either.
    const QDateTime d = ReadDateTime(section, name, QDateTime());
    return d.isValid() ? d.date() : def;
}

QDateTime TSkRegIniFile::ReadDateTime(const QString& section, const QString& name, const QDateTime& def)
{
    // The text is trimmed so that surrounding spaces in the file do not spoil it. An empty or
    // missing value parses as invalid and gives def.
    const QDateTime d =
        QDateTime::fromString(ReadString(section, name, QString()).trimmed(), Qt::ISODateWithMs);
    return d.isValid() ? d : def;
}

QTime TSkRegIniFile::ReadTime(const QString& section, const QString& name, const QTime& def)
{
    const QTime t = QTime::fromString(ReadString(section, name, QString()).trimmed(), Qt::ISODateWithMs);
    return t.isValid() ? t : def;
}

bool TSkRegIniFile::WriteDate(const QString& section, const QString& name, const QDate& value)
{
    return WriteString(section, name, value.toString(Qt::ISODate));
}

bool TSkRegIniFile::WriteDateTime(const QString& section, const QString& name, const QDateTime& value)
{
    return WriteString(section, name, value.toString(TimeFormat(value.time())));
}

bool TSkRegIniFile::WriteTime(const QString& section, const QString& name, const QTime& value)
{
    return WriteString(section, name, value.toString(TimeFormat(value)));
}

// Reads from the device's current position to its end. Bytes 0x0A and 0xFF become "0AFF", and an
// empty stream stores an empty value.
bool TSkRegIniFile::WriteBinaryStream(const QString& section, const QString& name, QIODevice& value)
{
    const QByteArray bytes = value.readAll();
    return WriteString(section, name, QString::fromLatin1(bytes.toHex().toUpper()));
}

int TSkRegIniFile::ReadBinaryStream(const QString& section, const QString& name, QIODevice& value)
{
    if (!RefreshStorage())
        return 0; // LastError says why
    // A missing key is reported as an error, whereas an empty value is valid hex for zero bytes
    // and returns 0 with no error.
    if (!FIni.ValueExists(section, name)) {
        FError = QStringLiteral("'%1' in [%2] of '%3' has no value.").arg(name, section, FPath);
        return 0;
    }
    const QByteArray text = FIni.ReadString(section, name, QString()).trimmed().toLatin1();
    // The text must have an even length and contain only hex digits in either case. For example,
    // "0AF" fails the length test and is refused before any byte is written.
    const bool hex = text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char ch) {
                         return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
                     });
    if (!hex) {
        FError = QStringLiteral("'%1' in [%2] of '%3' is not hex.").arg(name, section, FPath);
        return 0;
    }
    const QByteArray bytes = QByteArray::fromHex(text);
    // A short write to the device is reported with the device's own error text.
    if (value.write(bytes) != bytes.size()) {
        FError = value.errorString();
        return 0;
    }
    return int(bytes.size());
}

// All the pairs are applied inside one Write, so there is one save and one size check for the
// whole section.
bool TSkRegIniFile::WriteSection(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    return Write([&](fw::TIniFile& ini) {
        for (const auto& [name, value] : values)
            ini.WriteString(section, name, value);
    });
}

bool TSkRegIniFile::EraseSection(const QString& section)
{
    return Write([&](fw::TIniFile& ini) { ini.EraseSection(section); });
}

bool TSkRegIniFile::DeleteKey(const QString& section, const QString& name)
{
    return Write([&](fw::TIniFile& ini) { ini.DeleteKey(section, name); });
}

// ---- the frame controller's settings in its storage ----

namespace
{
// Indexed by side value from sdLeft to sdBottom in both Load and Save, so its order must follow
// those enumerators.
const char* const kSideKeys[] = {"FrameSides_Left", "FrameSides_Top", "FrameSides_Right",
                                 "FrameSides_Bottom"};

// Accepts only 0 through last. For example, with last equal to 2, a stored 3 or -1 gives def, so a
// damaged file cannot produce an out-of-range enumerator.
template <class E> E StyleOr(int v, E last, E def)
{
    return v >= 0 && v <= int(last) ? E(v) : def;
}

bool NoStorage(const char* verb, QString* error)
{
    if (error)
        *error = QStringLiteral("Cannot %1 Custom Framing settings--No TSkRegIniFile component specified")
                     .arg(QLatin1String(verb));
    return false;
}
} // namespace

void TSkFrameController::SetRegIniFile(TSkRegIniFile* v)
{
    FRegIniFile = v;
}

TSkRegIniFile* TSkFrameController::RegIniFile() const
{
    return FRegIniFile.data();
}

// Open runs before any setter, so a storage that cannot be read leaves every property unchanged.
// Each missing key takes the default shown beside it.
bool TSkFrameController::Load(const QString& section, QString* error)
{
    TSkRegIniFile* ini = FRegIniFile.data();
    if (!ini)
        return NoStorage("load", error);
    if (!ini->Open()) {
        if (error)
            *error = ini->LastError();
        return false; // the settings stay as they were
    }
    const auto integer = [&](const char* key, int def) {
        return ini->ReadInteger(section, QLatin1String(key), def);
    };
    const auto flag = [&](const char* key, bool def) {
        return ini->ReadBool(section, QLatin1String(key), def);
    };
    BeginUpdate();
    SetColor(integer("Color", fw::clWindow));
    SetFlatButtonColor(integer("FlatButtonColor", fw::clBtnFace));
    SetFlatButtons(flag("FlatButtons", true));
    SetDisabledColor(integer("DisabledColor", fw::clWindow));
    SetReadOnlyColor(integer("ReadOnlyColor", fw::clInfoBk));
    SetReadOnlyColorOnFocus(flag("ReadOnlyColorOnFocus", false));
    SetFocusColor(integer("FocusColor", fw::clWindow));
    SetFrameColor(integer("FrameColor", fw::clBtnShadow));
    SetFrameHotColor(integer("FrameHotColor", fw::clBtnShadow));
    // The stored integer is range-checked against the last style before it is cast, and any other
    // value becomes the default.
    SetFrameHotStyle(StyleOr(integer("FrameHotStyle", fsFlatBold), fsFlatBold, fsFlatBold));
    SetFrameHotTrack(flag("FrameHotTrack", false));
    // Each side flag defaults to true, so a section with no side keys sets all four sides.
    TSides sides = 0;
    for (int s = sdLeft; s <= sdBottom; ++s)
        if (flag(kSideKeys[s], true))
            sides |= SideBit(TSide(s));
    SetFrameSides(sides);
    SetFrameStyle(StyleOr(integer("FrameStyle", fsFlat), fsFlatBold, fsFlat));
    SetFrameVisible(flag("FrameVisible", false));
    SetFramingPreference(StyleOr(integer("FramingPreference", fpXPThemes), fpXPThemes, fpXPThemes));
    EndUpdate();
    return true;
}

// Builds the full list first and saves it through one WriteSection, so the file holds either all
// of these keys or none of them. Booleans pass through n and are written as 1 or 0, which Load
// reads back with ReadBool.
bool TSkFrameController::Save(const QString& section, QString* error) const
{
    TSkRegIniFile* ini = FRegIniFile.data();
    if (!ini)
        return NoStorage("save", error);
    const auto n = [](int v) { return QString::number(v); };
    QList<std::pair<QString, QString>> values = {
        {QStringLiteral("Color"), n(FColor)},
        {QStringLiteral("FlatButtonColor"), n(FFlatButtonColor)},
        {QStringLiteral("FlatButtons"), n(FFlatButtons)},
        {QStringLiteral("DisabledColor"), n(FDisabledColor)},
        {QStringLiteral("ReadOnlyColor"), n(FReadOnlyColor)},
        {QStringLiteral("ReadOnlyColorOnFocus"), n(FReadOnlyColorOnFocus)},
        {QStringLiteral("FocusColor"), n(FFocusColor)},
        {QStringLiteral("FrameColor"), n(FFrameColor)},
        {QStringLiteral("FrameHotColor"), n(FFrameHotColor)},
        {QStringLiteral("FrameHotStyle"), n(FFrameHotStyle)},
        {QStringLiteral("FrameHotTrack"), n(FFrameHotTrack)},
    };
    // Each side is stored as its own 1 or 0 flag, under the key at the same index that Load reads.
    for (int s = sdLeft; s <= sdBottom; ++s)
        values.append({QLatin1String(kSideKeys[s]), n(HasSide(FFrameSides, TSide(s)))});
    values.append({QStringLiteral("FrameStyle"), n(FFrameStyle)});
    values.append({QStringLiteral("FrameVisible"), n(FFrameVisible)});
    values.append({QStringLiteral("FramingPreference"), n(FFramingPreference)});
    // On failure, the storage's LastError is passed up to the caller.
    if (ini->WriteSection(section, values))
        return true;
    if (error)
        *error = ini->LastError();
    return false;
}

} // namespace sk
