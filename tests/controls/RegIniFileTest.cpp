#include "PanelsTestUtil.h"

#include "controls/panels/SkCommon.h"
#include "controls/panels/SkRegIniFile.h"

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
    ctx.writable = [besideWritable](const QString&) { return besideWritable; };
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
        EXPECT_EQ(ResolveIniPath(QString::fromLatin1(row.path), row.folder,
                                 Context(QStringLiteral("/r"), row.besideWritable)),
                  QStringLiteral("/r") + QString::fromLatin1(row.want));
    }
}

TEST(RegIniFile, FrameControllerSavesAndLoadsEveryEncoding)
{
    panels_test::EnsureApp();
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
        ASSERT_TRUE(b.Load(QStringLiteral("frames")));
        EXPECT_EQ(b.Color(), 0x00FFFFDF);
        EXPECT_EQ(b.FrameStyle(), fsStatus);
        EXPECT_EQ(b.FrameSides(), SideBit(sdLeft) | SideBit(sdBottom));
        EXPECT_FALSE(b.FlatButtons());
        EXPECT_EQ(b.DisabledColor(), fw::clWindow);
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
    ini.SetPath(dir.filePath(QStringLiteral("frames.ini/inside.ini"))); // a file where a folder should be
    c.SetRegIniFile(&ini);
    EXPECT_FALSE(c.Save(QStringLiteral("Frames"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), before);
}
