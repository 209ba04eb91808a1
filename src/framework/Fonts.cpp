/*
 * Maps the framework's font descriptions onto Qt fonts and measures text with them. TFont holds
 * the name, height, colour, style, charset and orientation, and each setter that changes a value
 * calls Changed, which runs OnChange. ToQFont builds a QFont from the name, height and style. It
 * renames families through a fixed table and shares one QFont per combination. TextMetrics caches
 * the height, ascent and text widths per QFont, and a metrics object installed with SetTextMetrics
 * replaces the default one that CurrentTextMetrics returns.
 */
#include "framework/Fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <cmath>
#include <map>
#include <tuple>

namespace fw
{

namespace
{
// One family name and the family that replaces it; both SubstituteFamily and
// InstallFontSubstitutions read the same table.
struct Substitution {
    const char* from;
    const char* to;
};
// No Tahoma-metric face is packaged here, so Tahoma and its kin go to DejaVu Sans.
constexpr Substitution kSubstitutions[] = {
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"MS Shell Dlg", "DejaVu Sans"},
    {"MS Shell Dlg 2", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"SimSun", "WenQuanYi Micro Hei"},
    {"NSimSun", "WenQuanYi Micro Hei"},
    {"SimHei", "WenQuanYi Micro Hei"},
    {"Microsoft YaHei", "WenQuanYi Micro Hei"},
    {"PMingLiU", "WenQuanYi Micro Hei"},
    {"MingLiU", "WenQuanYi Micro Hei"},
    {"\u5b8b\u4f53", "WenQuanYi Micro Hei"},
    {"\u65b0\u5b8b\u4f53", "WenQuanYi Micro Hei"},
    {"\u9ed1\u4f53", "WenQuanYi Micro Hei"},
    {"\u5fae\u8f6f\u96c5\u9ed1", "WenQuanYi Micro Hei"},
};
// Placed after each replacement in Qt's substitution lists, so characters the replacement lacks
// are looked for in this family.
constexpr const char* kCjkFallback = "WenQuanYi Micro Hei";

// Set by SetTextMetrics and never deleted here, so the caller keeps that object alive while it is
// installed; nullptr means the defaults.
const TextMetrics* gMetrics = nullptr;

// Points to a negative (character) pixel height at 96 pixels per inch: 8 points gives 8*96/72 =
// 10.67, rounded to 11, so -11.
int PointsToHeight(int size)
{
    return -int(std::lround(size * 96.0 / 72.0));
}
} // namespace

QString SubstituteFamily(const QString& family)
{
    // Linear scan without regard to case, where the first match wins: a name differing only in
    // case maps the same way, and an unknown name comes back unchanged.
    for (const auto& s : kSubstitutions)
        if (family.compare(QString::fromUtf8(s.from), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(s.to);
    return family;
}

void InstallFontSubstitutions()
{
    // Qt's substitution list is process-wide, so it is filled once and later calls return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const auto& s : kSubstitutions)
        QFont::insertSubstitutions(QString::fromUtf8(s.from),
                                   {QString::fromUtf8(s.to), QString::fromUtf8(kCjkFallback)});
    // The replacement families get the same fallback, so a font named directly by its replacement
    // also finds the characters it lacks.
    for (const char* f : {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Liberation Mono"})
        QFont::insertSubstitution(QString::fromUtf8(f), QString::fromUtf8(kCjkFallback));
}

TFont::TFont()
    : FName(QStringLiteral("Tahoma")), FHeight(-11), FColor(clWindowText), FStyle(0), FCharset(1),
      FOrientation(0)
{
}

const TPropertyTable& TFont::PropertyTable() const
{
    // Built on first use and shared by every TFont; its defaults are the values the constructor
    // sets.
    static const TPropertyTable table = [] {
        TPropertyTable t;
        t.Ordinal("Charset", "TFontCharset", &TFont::Charset, &TFont::SetCharset, 1, 0, 255);
        t.Ordinal("Color", "TColor", &TFont::Color, &TFont::SetColor, clWindowText);
        t.Ordinal("Height", "Integer", &TFont::Height, &TFont::SetHeight, -11).Range(-1000, 1000);
        t.String("Name", &TFont::Name, &TFont::SetName, QStringLiteral("Tahoma"));
        t.Ordinal("Orientation", "Integer", &TFont::Orientation, &TFont::SetOrientation, 0)
            .Range(-3600, 3600);
        t.Ordinal("Style", "TFontStyles", &TFont::Style, &TFont::SetStyle, 0, 0, 15);
        return t;
    }();
    return table;
}

void TFont::Assign(const TFont& source)
{
    // Copying itself or an equal font fires no OnChange; otherwise all six fields are copied
    // before a single Changed, so a handler sees the whole new font.
    if (&source == this || *this == source)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FColor = source.FColor;
    FStyle = source.FStyle;
    FCharset = source.FCharset;
    FOrientation = source.FOrientation;
    Changed();
}

bool TFont::operator==(const TFont& o) const
{
    return FName == o.FName && FHeight == o.FHeight && FColor == o.FColor && FStyle == o.FStyle &&
           FCharset == o.FCharset && FOrientation == o.FOrientation;
}

void TFont::SetName(const QString& value)
{
    // An empty name is ignored, so a font always keeps a family to substitute.
    if (value.isEmpty() || value == FName)
        return;
    FName = value;
    Changed();
}

int TFont::Size() const
{
    // Inverse of PointsToHeight: -11 gives -11*72/96 = -8.25, rounded to -8 and negated to 8; a
    // positive (cell) height yields a negative size.
    return -int(std::lround(FHeight * 72.0 / 96.0));
}

void TFont::SetSize(int value)
{
    SetHeight(PointsToHeight(value));
}

void TFont::SetHeight(int value)
{
    if (value == FHeight)
        return;
    FHeight = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TFont::SetCharset(int value)
{
    if (value == FCharset)
        return;
    FCharset = value;
    Changed();
}

void TFont::SetOrientation(int value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    Changed();
}

void TFont::Changed()
{
    // Reached only when a stored value really changed, since every setter and Assign return early
    // on equal values.
    if (OnChange)
        OnChange(this);
}

QFont TFont::ToQFont() const
{
    // Hands back the QFont made last time for the same name, height and style without a map
    // look-up; colour, charset and orientation are not part of this QFont, so changing them keeps
    // it.
    if (FQFontValid && FQFontHeight == FHeight && FQFontStyle == FStyle && FQFontName == FName)
        return FQFont;
    // Fonts alike share one QFont, and with it Qt's look-ups of its faces and the metrics kept for it.
    thread_local std::map<std::tuple<QString, int, TFontStyles>, QFont> made;
    // One map per thread, keyed by name, height and style; a newly added key holds a default QFont
    // that is filled in below.
    auto [it, added] = made.try_emplace({FName, FHeight, FStyle});
    if (added) {
        InstallFontSubstitutions();
        QFont& f = it->second;
        f = QFont(SubstituteFamily(FName));
        // Negative height is the character height, positive the cell height; both near enough as pixels.
        f.setPixelSize(std::max(1, std::abs(FHeight)));
        f.setBold(FStyle & fsBold);
        f.setItalic(FStyle & fsItalic);
        f.setUnderline(FStyle & fsUnderline);
        f.setStrikeOut(FStyle & fsStrikeOut);
        f.setHintingPreference(QFont::PreferFullHinting);
    }
    // Copied out before the map may be cleared, so the copy stays valid; at 256 entries the whole
    // map is dropped and rebuilt on demand.
    const QFont f = it->second;
    if (made.size() >= 256)
        made.clear();
    FQFont = f;
    FQFontName = FName;
    FQFontHeight = FHeight;
    FQFontStyle = FStyle;
    FQFontValid = true;
    return f;
}

namespace
{
// Measured metrics per font, so that a repaint does not lay out the same text again.
struct FontMetricsCache {
    int height = 0;
    int ascent = 0;
    QHash<QString, int> widths;
};

FontMetricsCache& MetricsFor(const QFont& font)
{
    thread_local QHash<QFont, FontMetricsCache> cache;
    // The font asked for last, asked again (a TFont hands out one shared QFont): found without hashing.
    thread_local QFont last;
    thread_local FontMetricsCache* lastMetrics = nullptr;
    // isCopyOf compares the shared font data, so the QFont that a TFont hands out again takes this
    // path with no hashing.
    if (lastMetrics && font.isCopyOf(last))
        return *lastMetrics;
    auto it = cache.find(font);
    if (it == cache.end()) {
        // Bounded at 256 fonts by dropping all of them; height and ascent are measured once when a
        // font is first seen, widths only when asked.
        if (cache.size() >= 256)
            cache.clear();
        const QFontMetrics m(font);
        it = cache.insert(font, FontMetricsCache{m.height(), m.ascent(), {}});
    }
    last = font;
    lastMetrics = &*it;
    return *it;
}
} // namespace

int TextMetrics::Width(const QFont& font, const QString& text) const
{
    FontMetricsCache& c = MetricsFor(font);
    auto it = c.widths.constFind(text);
    if (it != c.widths.constEnd())
        return *it;
    // Widths are cached per exact text; at 4096 texts this font's width cache is emptied rather
    // than trimmed.
    if (c.widths.size() >= 4096)
        c.widths.clear();
    const int w = QFontMetrics(font).horizontalAdvance(text);
    c.widths.insert(text, w);
    return w;
}
int TextMetrics::Height(const QFont& font) const
{
    return MetricsFor(font).height;
}
int TextMetrics::Ascent(const QFont& font) const
{
    return MetricsFor(font).ascent;
}

const TextMetrics& CurrentTextMetrics()
{
    static const TextMetrics defaults;
    // After SetTextMetrics(nullptr) this returns the static defaults again.
    return gMetrics ? *gMetrics : defaults;
}

bool DefaultTextMetrics()
{
    return gMetrics == nullptr;
}

void SetTextMetrics(const TextMetrics* metrics)
{
    gMetrics = metrics;
}

} // namespace fw
