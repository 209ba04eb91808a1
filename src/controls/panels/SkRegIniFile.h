// TSkRegIniFile: settings kept in an INI file. Path, folder and encoding are resolved lazily before the
// first read or write after a change; every write saves the whole file at once through the atomic
// writer. The registry storage has no Linux counterpart: choosing it makes every access fail with a
// clear error. UI thread only.
#pragma once

#include "framework/IniFile.h"

#include <QDateTime>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace sk
{

enum TSkPathType { ptIniFile, ptRegistry };
enum TSkSpecialFolder { sfNone, sfUserAppDataRoaming, sfUserAppDataLocal, sfUserDocuments, sfProgramData };
enum TSkIniFileEncoding { feDefault, feUTF8, feUnicode };

// Where an INI file of `path` lives: in the special folder (made with its parents) when one is given
// and found, else beside the executable; an empty path is the executable's name with ".ini". When the
// executable's folder cannot be written (an installed program), the user's configuration folder is
// used instead. `writable` and `folderOf` are seams for the tests.
struct TIniPathContext {
    QString executable;                                // full path of the program
    QString configFolder;                              // the user's configuration folder
    std::function<bool(const QString&)> writable;      // can files be made in this folder?
    std::function<QString(TSkSpecialFolder)> folderOf; // "" when there is no such folder
};
QString ResolveIniPath(const QString& path, TSkSpecialFolder folder, const TIniPathContext& ctx);
// The running program's context.
TIniPathContext ProgramIniPathContext();

class TSkRegIniFile : public QObject
{
  public:
    explicit TSkRegIniFile(QObject* owner = nullptr);

    // After the first access, the resolved full path.
    const QString& Path() const { return FPath; }
    void SetPath(const QString& v) { Change(FPath, v); }
    TSkPathType PathType() const { return FPathType; }
    void SetPathType(TSkPathType v) { Change(FPathType, v); }
    TSkSpecialFolder SpecialFolder() const { return FSpecialFolder; }
    void SetSpecialFolder(TSkSpecialFolder v) { Change(FSpecialFolder, v); }
    TSkIniFileEncoding FileEncoding() const { return FFileEncoding; }
    void SetFileEncoding(TSkIniFileEncoding v) { Change(FFileEncoding, v); }
    void SetPathContext(TIniPathContext ctx)
    {
        FContext = std::move(ctx);
        FRefresh = true;
    }

    // Reads give the default when the storage cannot be read; writes return false. LastError says why.
    bool SectionExists(const QString& section);
    bool ValueExists(const QString& section, const QString& name);
    QString ReadString(const QString& section, const QString& name, const QString& def);
    int ReadInteger(const QString& section, const QString& name, int def);
    bool ReadBool(const QString& section, const QString& name, bool def);
    double ReadFloat(const QString& section, const QString& name, double def);
    QStringList ReadSection(const QString& section);
    QStringList ReadSections();
    QStringList ReadSectionValues(const QString& section);
    bool WriteString(const QString& section, const QString& name, const QString& value);
    bool WriteInteger(const QString& section, const QString& name, int value);
    bool WriteBool(const QString& section, const QString& name, bool value);
    bool WriteFloat(const QString& section, const QString& name, double value);
    // Dates and times as Qt's ISO texts: "2026-12-12", "13:05:09" (with ".zzz" when the milliseconds are
    // not 0) and the two joined by "T". A missing or unreadable text reads as the default; ReadDate reads
    // the date of what ReadDateTime reads (a date alone is midnight).
    QDate ReadDate(const QString& section, const QString& name, const QDate& def);
    QDateTime ReadDateTime(const QString& section, const QString& name, const QDateTime& def);
    QTime ReadTime(const QString& section, const QString& name, const QTime& def);
    bool WriteDate(const QString& section, const QString& name, const QDate& value);
    bool WriteDateTime(const QString& section, const QString& name, const QDateTime& value);
    bool WriteTime(const QString& section, const QString& name, const QTime& value);
    // The bytes from the stream's position to its end, two upper-case hex digits each.
    bool WriteBinaryStream(const QString& section, const QString& name, QIODevice& value);
    // Writes the value's bytes into the stream at its position and returns their count; 0, writing
    // nothing, when there is no value or it is not hex (LastError says which).
    int ReadBinaryStream(const QString& section, const QString& name, QIODevice& value);
    // Writes many values of one section in one save: the file holds all of them or none.
    bool WriteSection(const QString& section, const QList<std::pair<QString, QString>>& values);
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& name);
    const QString& LastError() const { return FError; }
    // Resolves and reads the storage now; false with LastError when it cannot be used.
    bool Open() { return RefreshStorage(); }

  private:
    template <class T> void Change(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        FRefresh = true;
    }
    // Resolves the path and reads the file once after a change.
    bool RefreshStorage();
    // Applies one change to the INI and writes the file.
    bool Write(const std::function<void(fw::TIniFile&)>& change);

    QString FPath;
    TSkPathType FPathType = ptIniFile;
    TSkSpecialFolder FSpecialFolder = sfNone;
    TSkIniFileEncoding FFileEncoding = feDefault;
    TIniPathContext FContext;
    fw::TIniFile FIni;
    bool FRefresh = true, FReady = false;
    QString FError;
};

} // namespace sk
