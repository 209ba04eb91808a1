/*
 * Tests for the INI side of TSkRegIniFile and for TSkFrameController saving through it. Context
 * builds a TIniPathContext under a temporary root, with a fixed answer on writability and only the
 * documents folder known, so ResolveIniPath runs without real folders. The other tests write
 * through one TSkRegIniFile and read back through a second on the same path. They check encoding
 * marks, the text form of dates, times and streams, and refusals with their error texts. They also
 * check that a refused write leaves the file's bytes as they were.
 */
#include "PanelsTestUtil.h"

#include "controls/panels/SkCommon.h"
#include "controls/panels/SkRegIniFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sk;

namespace
{
TIniPathContext Context(const QString& root, bool besideWritable)
{
    TIniPathContext ctx;
    ctx.executable = root + QStringLiteral("/opt/morvex/bin/morvex");
    ctx.configFolder = root + QStringLiteral("/home/.config");
    // Ignores the path and returns besideWritable every time.
    ctx.writable = [besideWritable](const QString&) { return besideWritable; };
    // Every folder except sfUserDocuments resolves to an empty string, which models a special
    // folder that does not exist.
    ctx.folderOf = [root](TSkSpecialFolder f) {
        return f == sfUserDocuments ? root + QStringLiteral("/home/Documents") : QString();
    };
    return ctx;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(RegIniFile, PathResolution)
{
    struct Case {
        const char* name;
        const char* path;
        TSkSpecialFolder folder;
        bool besideWritable;
        const char* want;
    };
    // An empty path takes the program's name, and any suffix becomes .ini. The file goes beside
    // the program when that folder is writable and to the configuration folder otherwise. A full
    // path is kept whatever the writability. A known special folder overrides both, and one that
    // resolves to an empty string falls back to the plain rules.
    const Case cases[] = {
        {"empty: the program's name beside it", "", sfNone, true, "/opt/morvex/bin/morvex.ini"},
        {"empty, installed: the user's configuration", "", sfNone, false, "/home/.config/morvex.ini"},
        {"a bare name gets the suffix", "panels.cfg", sfNone, true, "/opt/morvex/bin/panels.ini"},
        {"a bare name, installed", "panels", sfNone, false, "/home/.config/panels.ini"},
        {"a full path stays", "/r/etc/x/frames.ini", sfNone, false, "/etc/x/frames.ini"},
        {"special folder with a sub-folder", "sub/frames.txt", sfUserDocuments, false,
         "/home/Documents/sub/frames.ini"},
        {"special folder, empty path", "", sfUserDocuments, true, "/home/Documents/morvex.ini"},
        {"no such special folder", "", sfProgramData, true, "/opt/morvex/bin/morvex.ini"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Expected paths are written without the root, and "/r" is prepended here.
        EXPECT_EQ(ResolveIniPath(QString::fromLatin1(row.path), row.folder,
                                 Context(QStringLiteral("/r"), row.besideWritable)),
                  QStringLiteral("/r") + QString::fromLatin1(row.want));
    }
}

TEST(RegIniFile, FrameControllerSavesAndLoadsEveryEncoding)
{
    panels_test::EnsureApp();
    // Every encoding saves to the default place beside the program. Only feUnicode and feUTF8
    // begin with their byte-order marks, and feDefault begins with neither.
    for (TSkIniFileEncoding enc : {feDefault, feUTF8, feUnicode}) {
        SCOPED_TRACE(int(enc));
        QTemporaryDir dir;
        TSkRegIniFile ini;
        ini.SetPathContext(Context(dir.path(), true));
        ini.SetFileEncoding(enc);
        TSkFrameController a;
        a.SetRegIniFile(&ini);
        a.SetColor(0x00FFFFDF);
        a.SetFrameStyle(fsStatus);
        a.SetFrameSides(SideBit(sdLeft) | SideBit(sdBottom));
        a.SetFlatButtons(false);
        a.SetDisabledColor(fw::clWindow);
        ASSERT_TRUE(a.Save(QStringLiteral("Frames")));
        EXPECT_EQ(ini.Path(), dir.path() + QStringLiteral("/opt/morvex/bin/morvex.ini"));
        const QByteArray bytes = ReadAll(ini.Path());
        EXPECT_EQ(bytes.startsWith("\xFF\xFE"), enc == feUnicode);
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), enc == feUTF8);
        TSkRegIniFile again;
        again.SetPathContext(Context(dir.path(), true));
        TSkFrameController b;
        b.SetRegIniFile(&again);
        // A second file object and controller read what the first wrote, and "frames" in lower
        // case still finds the "Frames" section.
        ASSERT_TRUE(b.Load(QStringLiteral("frames")));
        EXPECT_EQ(b.Color(), 0x00FFFFDF);
        EXPECT_EQ(b.FrameStyle(), fsStatus);
        EXPECT_EQ(b.FrameSides(), SideBit(sdLeft) | SideBit(sdBottom));
        EXPECT_FALSE(b.FlatButtons());
        EXPECT_EQ(b.DisabledColor(), fw::clWindow);
        // Save also writes keys not set above, and FocusColor carries the same 0xFFFFDF as Color.
        EXPECT_EQ(again.ReadInteger(QStringLiteral("Frames"), QStringLiteral("ReadOnlyColor"), 0), -16777192);
        EXPECT_EQ(again.ReadInteger(QStringLiteral("Frames"), QStringLiteral("FocusColor"), 0), 0xFFFFDF);
    }
}

TEST(RegIniFile, RefusalsSayWhyAndChangeNothing)
{
    panels_test::EnsureApp();
    QTemporaryDir dir;
    TSkFrameController c;
    c.SetColor(0x123456);
    QString error;
    EXPECT_FALSE(c.Load(QStringLiteral("Frames"), &error));
    EXPECT_EQ(error,
              QStringLiteral("Cannot load Custom Framing settings--No TSkRegIniFile component specified"));
    EXPECT_FALSE(c.Save(QStringLiteral("Frames"), &error));
    EXPECT_EQ(error,
              QStringLiteral("Cannot save Custom Framing settings--No TSkRegIniFile component specified"));

    auto* registry = new TSkRegIniFile;
    registry->SetPathType(ptRegistry);
    c.SetRegIniFile(registry);
    // A registry-typed file refuses to save and names the registry in its reason, and the failed
    // load leaves the colour untouched.
    EXPECT_FALSE(c.Save(QStringLiteral("Frames"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("registry"))) << error.toStdString();
    EXPECT_FALSE(c.Load(QStringLiteral("Frames"), &error));
    EXPECT_EQ(c.Color(), 0x123456);
    delete registry; // the controller forgets it
    EXPECT_EQ(c.RegIniFile(), nullptr);

    // A file that cannot be written keeps its old contents, and the reason is given.
    TSkRegIniFile ini;
    const QString path = dir.filePath(QStringLiteral("frames.ini"));
    ini.SetPath(path);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Frames"), QStringLiteral("Color"), QStringLiteral("5")));
    const QByteArray before = ReadAll(path);
    // No file can be created below an existing file, so the save fails and the real file keeps its
    // earlier bytes.
    ini.SetPath(dir.filePath(QStringLiteral("frames.ini/inside.ini"))); // a file where a folder should be
    c.SetRegIniFile(&ini);
    EXPECT_FALSE(c.Save(QStringLiteral("Frames"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), before);
}

// Dates, times and streams are texts of the INI half, written through the same atomic save: Qt's ISO
// texts for the first three, hex for a stream.
TEST(RegIniFile, DatesTimesAndStreamsRoundTripAsTexts)
{
    panels_test::EnsureApp();
    QTemporaryDir dir;
    TSkRegIniFile ini;
    ini.SetPath(dir.filePath(QStringLiteral("values.ini")));
    const QString s = QStringLiteral("S");
    const QDate date(2026, 12, 12);
    const QTime time(13, 5, 9), timeMs(13, 5, 9, 250);
    const QDateTime when(date, time), whenMs(date, timeMs);
    ASSERT_TRUE(ini.WriteDate(s, QStringLiteral("Date"), date));
    ASSERT_TRUE(ini.WriteTime(s, QStringLiteral("Time"), time));
    ASSERT_TRUE(ini.WriteTime(s, QStringLiteral("TimeMs"), timeMs));
    ASSERT_TRUE(ini.WriteDateTime(s, QStringLiteral("When"), when));
    ASSERT_TRUE(ini.WriteDateTime(s, QStringLiteral("WhenMs"), whenMs));
    QByteArray bytes("\x00\xFF\x10 az", 6);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Reading starts at position 1, so the 0x00 is skipped and FF, 10, space, 'a', 'z' become
    // "FF1020617A".
    in.seek(1); // from the stream's position on
    ASSERT_TRUE(ini.WriteBinaryStream(s, QStringLiteral("Blob"), in));
    const QByteArray file = ReadAll(ini.Path());
    for (const char* line : {"Date=2026-12-12", "Time=13:05:09", "TimeMs=13:05:09.250",
                             "When=2026-12-12T13:05:09", "WhenMs=2026-12-12T13:05:09.250", "Blob=FF1020617A"})
        EXPECT_TRUE(file.contains(line)) << line;

    TSkRegIniFile again;
    again.SetPath(ini.Path());
    const QDate noDate(1999, 1, 1);
    EXPECT_EQ(again.ReadDate(s, QStringLiteral("Date"), noDate), date);
    EXPECT_EQ(again.ReadTime(s, QStringLiteral("Time"), QTime()), time);
    EXPECT_EQ(again.ReadTime(s, QStringLiteral("TimeMs"), QTime()), timeMs);
    EXPECT_EQ(again.ReadDateTime(s, QStringLiteral("When"), QDateTime()), when);
    EXPECT_EQ(again.ReadDateTime(s, QStringLiteral("WhenMs"), QDateTime()), whenMs);
    EXPECT_EQ(again.ReadDate(s, QStringLiteral("Time"), noDate), noDate); // not a date: the default
    EXPECT_EQ(again.ReadDate(s, QStringLiteral("Missing"), noDate), noDate);
    QByteArray out("head");
    QBuffer back(&out);
    back.open(QIODevice::ReadWrite);
    // Position 4 follows "head", so the 5 decoded bytes are written there and their count is
    // returned.
    back.seek(4);
    EXPECT_EQ(again.ReadBinaryStream(s, QStringLiteral("Blob"), back), 5);
    EXPECT_EQ(out, QByteArray("head\xFF\x10 az"));
    // A value that is not hex and a missing key both return 0, write nothing into the buffer and
    // leave a reason in LastError.
    for (const auto& [bad, says] : {std::pair{"Date", "not hex"}, std::pair{"Missing", "no value"}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(again.ReadBinaryStream(s, QString::fromLatin1(bad), back), 0);
        EXPECT_EQ(out, QByteArray("head\xFF\x10 az"));
        EXPECT_TRUE(again.LastError().contains(QLatin1String(says))) << again.LastError().toStdString();
    }
    EXPECT_TRUE(again.WriteString(s, QStringLiteral("Odd"), QStringLiteral("ABC")));
    // Three hex digits do not make whole bytes, so the read returns 0.
    EXPECT_EQ(again.ReadBinaryStream(s, QStringLiteral("Odd"), back), 0);
}

// A date and a date-time are read from a text by one rule: ReadDate takes the date of what ReadDateTime
// reads, and a text it refuses gives both their defaults.
TEST(RegIniFile, DateAndDateTimeReadOneText)
{
    panels_test::EnsureApp();
    QTemporaryDir dir;
    TSkRegIniFile ini;
    ini.SetPath(dir.filePath(QStringLiteral("values.ini")));
    const QDate noDate(1999, 1, 1);
    const QDateTime noWhen(noDate, QTime(1, 2, 3));
    const QDate date(2026, 12, 12);
    struct Case {
        const char* name;
        const char* text;
        QDate date;
        QDateTime when;
    };
    // A date alone gives midnight, and a date with a valid time is read as written. A bad time,
    // trailing characters or a time alone give both defaults.
    const Case cases[] = {
        {"a date", "2026-12-12", date, QDateTime(date, QTime(0, 0))},
        {"a date and time", "2026-12-12T13:05:09", date, QDateTime(date, QTime(13, 5, 9))},
        {"an invalid time", "2026-12-12T25:00:00", noDate, noWhen},
        {"a date with something after it", "2026-12-12x", noDate, noWhen},
        {"a time alone", "13:05:09", noDate, noWhen},
        {"missing", nullptr, noDate, noWhen},
    };
    const QString s = QStringLiteral("S");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The key is deleted first, so the row with no text reads a missing value rather than the
        // previous row's.
        ini.DeleteKey(s, QStringLiteral("When"));
        if (row.text) {
            ASSERT_TRUE(ini.WriteString(s, QStringLiteral("When"), QString::fromLatin1(row.text)));
        }
        EXPECT_EQ(ini.ReadDate(s, QStringLiteral("When"), noDate), row.date);
        EXPECT_EQ(ini.ReadDateTime(s, QStringLiteral("When"), noWhen), row.when);
    }
}

// A value that would make the file too large to be read again is refused, and the file stays whole.
TEST(RegIniFile, AValuePastTheSizeBoundIsRefused)
{
    panels_test::EnsureApp();
    QTemporaryDir dir;
    TSkRegIniFile ini;
    ini.SetPath(dir.filePath(QStringLiteral("values.ini")));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("Kept"), 7));
    const QByteArray before = ReadAll(ini.Path());
    // 600 * 1024 = 614,400 bytes become 1,228,800 hex characters. That write is refused, and the
    // key is not added.
    QByteArray big(600 * 1024, '\x5A'); // 1.2 MB of hex
    QBuffer in(&big);
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(ini.WriteBinaryStream(QStringLiteral("S"), QStringLiteral("Big"), in));
    EXPECT_FALSE(ini.LastError().isEmpty());
    EXPECT_EQ(ReadAll(ini.Path()), before);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("Big")));
    // 1000 bytes, or 2000 hex characters, fit, and Kept still reads 7 after the refused write.
    QByteArray small(1000, '\x01');
    QBuffer ok(&small);
    ok.open(QIODevice::ReadOnly);
    EXPECT_TRUE(ini.WriteBinaryStream(QStringLiteral("S"), QStringLiteral("Small"), ok));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Kept"), 0), 7);
}
