// The language tables and their lookup.
#include "app/main/LanguageTables.h"
#include "base/CodePage.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace app;

namespace
{

// Covers the lookup rules: the first copy of a repeated key wins, keys match in any case, and
// leading blanks stay. A key missing in Chinese falls back to English, a key missing everywhere
// comes back as itself, and a comment line is never a key.
TEST(Language, LookupRules)
{
    struct Case {
        const char* name;
        const char* language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"first of a repeated key", "English", "SID_EXIT", "Exit"},
        {"first SID_NUMBER", "English", "SID_NUMBER", "Number :"},
        {"lower-case key", "English", "sid_file", "File"},
        {"leading blanks kept", "English", "SID_INPUT_ID", " Input ID Number"},
        {"language names the other", "English", "SID_LANGUAGE", "语言"},
        {"chinese file", "ChineseGB", "SID_FILE", "文件"},
        {"chinese exit item reads cancel", "ChineseGB", "SID_EXIT", "取消"},
        {"chinese number", "ChineseGB", "SID_NUMBER", "ID 位址:"},
        {"chinese phase", "ChineseGB", "SID_PHASE_ON", "反相"},
        {"chinese no device", "ChineseGB", "SID_NO_DEVICE", "未发现USB硬件，确认进入演示模式。"},
        {"chinese quit", "ChineseGB", "SID_EXIT_QUIT", "您确定要退出吗 ?"},
        {"chinese connect first", "ChineseGB", "SID_INFO_CON_FIRST", "请先连接机台 !!"},
        {"chinese language", "ChineseGB", "SID_LANGUAGE", "Language"},
        {"key missing in chinese takes english", "ChineseGB", "SID_DOWNLOAD_PARAMETER",
         "Downloading parameters, please wait..."},
        {"key missing everywhere shows the key", "English", "SID_NOPE", "SID_NOPE"},
        {"a comment line is not a key", "English", "//------ File ------", "//------ File ------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LookupText(c.language, c.key), c.text);
    }
}

// The window's look-up finds, for every line of either table asked as a key (in either case), what a
// walk through the table finds: the text after its first place, English where Chinese lacks it.
TEST(Language, LookupAgreesWithTheTableWalkForEveryLine)
{
    // The reference the lookup must agree with: the Chinese table first, then English, then the
    // key itself.
    const auto walk = [](std::string_view language, const std::string& key) {
        if (language == "ChineseGB")
            if (auto text = FindText(SimplifiedTable(), key))
                return *text;
        return FindText(EnglishTable(), key).value_or(key);
    };
    // Flips the case of ASCII letters only, so every key is also asked in the opposite case.
    const auto swapCase = [](std::string s) {
        for (char& c : s)
            c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        return s;
    };
    // Every line of both tables is asked in both languages, texts and comment lines included.
    // ASSERT stops at the first mismatch rather than reporting thousands.
    for (const char* language : {"English", "ChineseGB"})
        for (const auto* table : {&EnglishTable(), &SimplifiedTable()})
            for (const std::string& line : *table)
                for (const std::string& key : {line, swapCase(line)}) {
                    SCOPED_TRACE(language + (": " + key));
                    ASSERT_EQ(LookupText(language, key), walk(language, key));
                }
}

TEST(Language, TablesHoldTheSameKeys)
{
    auto keys = [](const std::vector<std::string>& t) {
        std::set<std::string> k;
        // The tables alternate key and text. After a SID_ key, ++i skips its text, so a text that
        // begins with SID_ is never taken for a key. The i + 1 bound takes a key only when a text
        // follows it.
        for (std::size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i].starts_with("SID_")) {
                k.insert(t[i]);
                ++i;
            }
        return k;
    };
    std::set<std::string> english = keys(EnglishTable());
    // The one key the Chinese table lacks.
    english.erase("SID_DOWNLOAD_PARAMETER");
    EXPECT_EQ(keys(SimplifiedTable()), english);
    EXPECT_EQ(EnglishTable().front(), "//---------------------- Menu ------------------------");
    EXPECT_EQ(SimplifiedTable().back(), "");
}

// Every key written in the sources exists in both tables.
TEST(Language, EveryKeyTheCodeUsesExists)
{
    // Catches only quoted literals of SID_ followed by upper-case letters, digits and underscores.
    const QRegularExpression re(QStringLiteral("\"(SID_[A-Z0-9_]+)\""));
    std::set<std::string> used;
    QDirIterator it(QStringLiteral(MORVEX_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The tables' own file is skipped, otherwise every key in them would count as used.
        if (path.endsWith(u"LanguageTables.cpp"))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();)
            used.insert(m.next().captured(1).toStdString());
    }
    // Guards against a wrong source folder, which would let the loop below pass with nothing
    // checked.
    ASSERT_FALSE(used.empty());
    for (const std::string& key : used) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(FindText(EnglishTable(), key).has_value());
        // The one key the Chinese table lacks: English stands in.
        if (key != "SID_DOWNLOAD_PARAMETER") {
            EXPECT_TRUE(FindText(SimplifiedTable(), key).has_value());
        }
    }
}

TEST(CodePageTest, FollowsTheLanguage)
{
    // In Windows-1252, é and the euro sign map to single bytes, and characters the page lacks
    // become '?'.
    EXPECT_EQ(Utf8ToCodePage("Caf\xC3\xA9 \xE2\x82\xAC", CodePage::Windows1252), "Caf\xE9 \x80");
    EXPECT_EQ(Utf8ToCodePage("中文", CodePage::Windows1252), "??");
    EXPECT_EQ(Utf8ToCodePage("中文", CodePage::Gbk), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(CodePageToUtf8("\xD6\xD0\xCE\xC4", CodePage::Gbk), "中文");
    // A cut never splits a double-byte character.
    EXPECT_EQ(FitCodePageField("A\xD6\xD0\xCE\xC4", 4, '\0', CodePage::Gbk), std::string("A\xD6\xD0\0", 4));
    // A shorter text is padded with the pad character up to the width.
    EXPECT_EQ(FitCodePageField("AB", 4, ' ', CodePage::Windows1252), "AB  ");
}

} // namespace
