// Lookup in the language tables.
#include "app/main/LanguageTables.h"

#include <algorithm>
#include <unordered_map>

namespace app
{

namespace
{

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// A table's lines by their lower-case text, each to its first place FindText would take: the window
// looks up hundreds of keys when it is made, each a walk through a thousand lines.
class TIndexedTable
{
  public:
    explicit TIndexedTable(const std::vector<std::string>& table) : FTable(table)
    {
        for (std::size_t p = 0; p + 1 < table.size(); ++p)
            if (!table[p].starts_with("//"))
                FFirst.try_emplace(Lower(table[p]), p);
    }
    std::optional<std::string> Find(std::string_view key) const
    {
        const auto it = FFirst.find(Lower(key));
        if (it == FFirst.end() || FTable[it->second + 1].starts_with("//"))
            return std::nullopt;
        return FTable[it->second + 1];
    }

  private:
    const std::vector<std::string>& FTable;
    std::unordered_map<std::string, std::size_t> FFirst;
};

} // namespace

std::optional<std::string> FindText(const std::vector<std::string>& table, std::string_view key)
{
    for (std::size_t p = 0; p + 1 < table.size(); ++p)
        if (!table[p].starts_with("//") && EqualNoCase(table[p], key)) {
            const std::string& text = table[p + 1];
            if (text.starts_with("//"))
                return std::nullopt;
            return text;
        }
    return std::nullopt;
}

std::string LookupText(std::string_view language, std::string_view key)
{
    static const TIndexedTable english(EnglishTable()), simplified(SimplifiedTable());
    if (language == "ChineseGB")
        if (auto text = simplified.Find(key))
            return *text;
    if (auto text = english.Find(key))
        return *text;
    return std::string(key);
}

} // namespace app
