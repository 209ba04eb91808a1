/*
 * Turns published properties into "key = value" lines and back, and sets single properties by
 * dotted path. Saving walks the object's property table in order and recurses into object
 * properties with the dotted key as the prefix. Loading takes lines from the top of a list while
 * their key carries the wanted prefix and hands each one to PropertyFromText, which follows the
 * dots down the table and converts the value with the text helpers at the top. The Check variants
 * run the same conversion and range tests with storing turned off, so they raise or answer exactly
 * where the setters would.
 */
#include "chart/core/PropertyText.h"

#include "chart/core/ChartError.h"

#include <charconv>
#include <cmath>

namespace chart
{

QString EncodeLineText(const QString& text)
{
    // A line holds one property, so the breaks in a text value are spelled out: "a\r\nb" becomes
    // "a#13#10b".
    QString s = text;
    s.replace(QLatin1Char('\r'), QLatin1String("#13"));
    s.replace(QLatin1Char('\n'), QLatin1String("#10"));
    return s;
}

QString DecodeLineText(const QString& text)
{
    QString s = text;
    // Undoes EncodeLineText, "#13" first and then "#10", so "a#13#10b" reads back as "a\r\nb".
    s.replace(QLatin1String("#13"), QLatin1String("\r"), Qt::CaseInsensitive);
    s.replace(QLatin1String("#10"), QLatin1String("\n"), Qt::CaseInsensitive);
    return s;
}

QString FloatToText(double value, QChar decimalMark)
{
    // to_chars ignores the C locale, which a comma-decimal process sets for printf.
    char buf[64];
    // The general format with precision 15 keeps up to 15 significant digits: 1.0/3 gives
    // "0.333333333333333", and 1e20 gives "1e+20", which is upper-cased below to "1E+20".
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
    QString s = QString::fromLatin1(buf, end - buf).toUpper();
    // Only the point is swapped, so with a comma as the mark 2.5 reads "2,5".
    if (decimalMark != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), decimalMark);
    return s;
}

double TextToFloat(const QString& text)
{
    QString s = text.trimmed();
    // A comma is taken as the decimal mark only when the text has no point: "2,5" reads 2.5, while
    // "1,234.5" keeps its comma.
    const int comma = s.indexOf(QLatin1Char(','));
    if (comma >= 0 && s.indexOf(QLatin1Char('.')) < 0)
        s[comma] = QLatin1Char('.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        throw EChartError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

long long TextToInteger(const QString& text)
{
    const QString s = text.trimmed();
    bool ok = false;
    // "$1F" reads 31 in base 16 and "  42 " reads 42; any other text, an empty one included,
    // raises with the untrimmed text in the message.
    long long v = s.startsWith(QLatin1Char('$')) ? s.mid(1).toLongLong(&ok, 16) : s.toLongLong(&ok, 10);
    if (!ok)
        throw EChartError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

void SplitAtSeparator(const QString& text, QChar separator, QString& first, QString& rest)
{
    const int i = text.indexOf(separator);
    // With no separator both parts come back empty, so a line without "=" gives an empty key. Only
    // the first separator splits, so "a = b = c" gives "a" and "b = c".
    if (i < 0) {
        first.clear();
        rest.clear();
        return;
    }
    first = text.left(i).trimmed();
    rest = text.mid(i + 1).trimmed();
}

QString StripKeyPrefix(const QString& Name, QString& Key)
{
    // The size test runs before Key[Name.size()] is read, so a Key no longer than Name is refused
    // without indexing past its end.
    if (Name.isEmpty() || Key.size() <= Name.size() || Key[Name.size()] != QLatin1Char('.') ||
        !Key.startsWith(Name, Qt::CaseInsensitive))
        return QString();
    // The returned prefix is spelled as in Key: Name "Axis" with Key "axis.Title" returns "axis"
    // and leaves Key as "Title".
    const QString prefix = Key.left(Name.size());
    Key = Key.mid(Name.size() + 1);
    return prefix;
}

TPersistent* GetObjectProperty(TPersistent& Instance, const QString& PropName)
{
    const TPropertyInfo* p = Instance.PropertyTable().Find(PropName);
    return p && p->Kind == TPropertyKind::Object ? p->GetObject(Instance) : nullptr;
}

TcTypeKind GetPropertyTypeKind(const TPersistent& Instance, const QString& PropertyName)
{
    // An object entry matches only a path that goes on past its name with a point, so an object
    // property's own name gives tkUnknown.
    for (const TPropertyInfo* p : Instance.PropertyTable().All()) {
        if (p->Kind == TPropertyKind::Object) {
            const QString head = p->Name + QLatin1Char('.');
            if (!PropertyName.startsWith(head, Qt::CaseInsensitive))
                continue;
            if (const TPersistent* child = p->GetObject(const_cast<TPersistent&>(Instance))) {
                // "Title.Font.Size" goes to the Title object with "Font.Size", and then to Font
                // with "Size". A tkUnknown from below lets the walk go on to later entries.
                const TcTypeKind k = GetPropertyTypeKind(*child, PropertyName.mid(head.size()));
                if (k != tkUnknown)
                    return k;
            }
        } else if (p->Name.compare(PropertyName, Qt::CaseInsensitive) == 0) {
            switch (p->Kind) {
            case TPropertyKind::Ordinal:
                return p->EnumNames.isEmpty() ? tkInteger : tkEnumeration;
            case TPropertyKind::Float:
                return tkFloat;
            case TPropertyKind::String:
                return tkString;
            case TPropertyKind::Object:
                break;
            }
        }
    }
    return tkUnknown;
}

bool FindAndRemoveKey(const QString& Key, QString& Value, QStringList& Lines)
{
    for (int i = 0; i < Lines.size(); ++i) {
        QString k, v;
        SplitAtSeparator(Lines[i], QLatin1Char('='), k, v);
        if (k.compare(Key.trimmed(), Qt::CaseInsensitive) == 0) {
            Value = v;
            Lines.removeAt(i);
            return true;
        }
    }
    return false;
}

void SavePropertiesToList(const TPersistent& Instance, const QString& Prefix, QStringList& Lines,
                          bool SkipDefaults, const QStringList* Exclude)
{
    for (const TPropertyInfo* p : Instance.PropertyTable().All()) {
        // An entry whose IsStored says no, a read-only entry and a string list write nothing.
        if ((p->IsStored && !p->IsStored(Instance)) || p->ReadOnly() || IsStringList(*p))
            continue;
        // Prefix "Chart" and property "Width" give "Chart.Width". An object property's key becomes
        // the prefix of its own properties.
        const QString key = (Prefix.trimmed().isEmpty() ? p->Name : Prefix + QLatin1Char('.') + p->Name)
                                .left(MaxPropertyLineLength);
        // The test runs before the recursion, so excluding an object property's key drops its
        // whole subtree.
        if (Exclude && Exclude->contains(key, Qt::CaseInsensitive))
            continue;
        QString value;
        switch (p->Kind) {
        case TPropertyKind::Ordinal: {
            value = QString::number(p->GetOrdinal(Instance));
            // Only ordinals are compared with the entry's Default, and as text: a 400 written as
            // "400" is left out when Default is "400".
            if (SkipDefaults && value == p->Default)
                continue;
            break;
        }
        case TPropertyKind::Float:
            value = FloatToText(p->GetFloat(Instance));
            break;
        case TPropertyKind::String:
            // The value is cut before encoding and the whole line is cut again below, so each
            // encoded break, two characters longer, can push the end of a long value off the line.
            value = EncodeLineText(p->GetString(Instance).left(MaxPropertyLineLength));
            break;
        case TPropertyKind::Object:
            if (TPersistent* o = p->GetObject(const_cast<TPersistent&>(Instance)))
                SavePropertiesToList(*o, key, Lines, SkipDefaults, Exclude);
            // An object property adds no line of its own.
            continue;
        }
        Lines << (key + QLatin1String(" = ") + value).left(MaxPropertyLineLength);
    }
}

namespace
{
EChartError OutOfRange(const QString& Value, const TPropertyInfo& p)
{
    return EChartError(QStringLiteral("'%1' is out of range for %2").arg(Value, p.Name));
}

// Converts Value for the property Key names and, when Apply is set, stores it. A property file's
// line (InFile) leaves a string list alone.
void PropertyFromText(TPersistent& Instance, const QString& Key, const QString& Value, bool Apply,
                      bool InFile)
{
    // A dotted key is followed one segment at a time. A first segment that is unknown, is not an
    // object property or holds no object is passed over without error.
    const int dot = Key.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const TPropertyInfo* p = Instance.PropertyTable().Find(Key.left(dot).trimmed());
        if (p && p->Kind == TPropertyKind::Object)
            if (TPersistent* o = p->GetObject(Instance))
                PropertyFromText(*o, Key.mid(dot + 1).trimmed(), Value, Apply, InFile);
        return;
    }
    const TPropertyInfo* p = Instance.PropertyTable().Find(Key);
    // Unknown and read-only names are passed over quietly, and so is a string list when the line
    // comes from a property file.
    if (!p || p->ReadOnly() || (InFile && IsStringList(*p)))
        return;
    switch (p->Kind) {
    case TPropertyKind::Ordinal: {
        // Conversion and the range test run even when Apply is false, so a check raises at the
        // same line a load would, and a bad value raises before anything is stored.
        const long long v = TextToInteger(Value);
        if (!p->AcceptsOrdinal(v))
            throw OutOfRange(Value, *p);
        if (Apply)
            p->SetOrdinal(Instance, v);
        break;
    }
    case TPropertyKind::Float: {
        const double v = TextToFloat(Value);
        if (!p->AcceptsFloat(v))
            throw OutOfRange(Value, *p);
        if (Apply)
            p->SetFloat(Instance, v);
        break;
    }
    case TPropertyKind::String:
        // Decoding undoes the "#13"/"#10" that SavePropertiesToList wrote.
        if (Apply)
            p->SetString(Instance, DecodeLineText(Value));
        break;
    case TPropertyKind::Object:
        break;
    }
}
} // namespace

void SetPropertyFromText(TPersistent& Instance, const QString& Key, const QString& Value)
{
    PropertyFromText(Instance, Key, Value, true, false);
}

namespace
{
// The entry at Path below Instance (full names built from Prefix), and the object holding it.
const TPropertyInfo* FindByPath(TPersistent& Instance, const QString& Prefix, const QString& Path,
                                TPersistent*& Holder)
{
    // The walk is depth first in table order, and the first match wins. Object entries are only
    // descended into and never matched themselves.
    for (const TPropertyInfo* p : Instance.PropertyTable().All()) {
        const QString full = Prefix.trimmed().isEmpty() ? p->Name : Prefix + QLatin1Char('.') + p->Name;
        if (p->Kind == TPropertyKind::Object) {
            if (TPersistent* child = p->GetObject(Instance))
                if (const TPropertyInfo* found = FindByPath(*child, full, Path, Holder))
                    return found;
        } else if (!p->ReadOnly() && full.compare(Path, Qt::CaseInsensitive) == 0) {
            // The setter has to run on the object that owns the entry, not on the root, so that
            // owner is handed back as well.
            Holder = &Instance;
            return p;
        }
    }
    return nullptr;
}
} // namespace

namespace
{
// Converts Value for the property at Path and, when Apply is set, stores it.
bool ByPath(TPersistent& Instance, const QString& Prefix, const QString& Value, const QString& Path,
            QString* Error, bool Apply)
{
    TPersistent* holder = nullptr;
    const TPropertyInfo* p = FindByPath(Instance, Prefix, Path, holder);
    // A path that names no writable property is no error: the answer is true and nothing changes.
    if (!p)
        return true;
    // Every raise comes before a setter runs, so a refused value changes nothing. CatchChartError
    // turns it into the false answer and the reason.
    return CatchChartError(
        [&] {
            switch (p->Kind) {
            case TPropertyKind::Ordinal: {
                QString text = Value.trimmed();
                // "True" and "False" in any case become 1 and 0. For a 0..1 range any other text
                // but "0" becomes 1, so "yes" sets a boolean. Other text still goes through
                // TextToInteger and the range test.
                if (!p->EnumNames.isEmpty()) {
                    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                        text = QStringLiteral("1");
                    else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                        text = QStringLiteral("0");
                    else if (p->Min == 0 && p->Max == 1 && text != QLatin1String("0"))
                        text = QStringLiteral("1");
                }
                const long long v = TextToInteger(text);
                if (!p->AcceptsOrdinal(v))
                    throw OutOfRange(Value, *p);
                if (Apply)
                    p->SetOrdinal(*holder, v);
                break;
            }
            case TPropertyKind::Float: {
                const double v = TextToFloat(Value);
                if (!p->AcceptsFloat(v))
                    throw OutOfRange(Value, *p);
                if (Apply)
                    p->SetFloat(*holder, v);
                break;
            }
            case TPropertyKind::String:
                // Unlike a file line, the text is stored as given, without DecodeLineText, and a
                // check never refuses a string.
                if (Apply)
                    p->SetString(*holder, Value);
                break;
            case TPropertyKind::Object:
                break;
            }
        },
        Error);
}
} // namespace

bool SetPropertyByPath(TPersistent& Instance, const QString& Prefix, const QString& Value,
                       const QString& Path, QString* Error)
{
    return ByPath(Instance, Prefix, Value, Path, Error, true);
}

bool CheckPropertyByPath(TPersistent& Instance, const QString& Prefix, const QString& Value,
                         const QString& Path, QString* Error)
{
    return ByPath(Instance, Prefix, Value, Path, Error, false);
}

void LoadPropertiesFromList(TPersistent& Instance, const QString& Prefix, QStringList& Lines)
{
    // A line is removed only after PropertyFromText has returned, so a line that raises stays at
    // the top of Lines.
    while (!Lines.isEmpty()) {
        QString key, value;
        SplitAtSeparator(Lines.first(), QLatin1Char('='), key, value);
        // The first line whose key lacks the prefix ends the load and stays in Lines. With an
        // empty prefix every line is taken, with its key as written.
        if (!Prefix.isEmpty() && StripKeyPrefix(Prefix, key).isEmpty())
            return;
        PropertyFromText(Instance, key, value, true, true);
        Lines.removeFirst();
    }
}

void CheckPropertiesFromList(TPersistent& Instance, const QString& Prefix, const QStringList& Lines)
{
    for (const QString& line : Lines) {
        QString key, value;
        SplitAtSeparator(line, QLatin1Char('='), key, value);
        if (!Prefix.isEmpty() && StripKeyPrefix(Prefix, key).isEmpty())
            return;
        PropertyFromText(Instance, key, value, false, true);
    }
}

QStringList TakeSection(const QString& Prefix, QStringList& Lines)
{
    QStringList section;
    while (!Lines.isEmpty()) {
        QString key, value;
        SplitAtSeparator(Lines.first(), QLatin1Char('='), key, value);
        // An empty Prefix matches no line and gives an empty section. The line is kept whole,
        // prefix included; only the local copy of the key lost it.
        if (StripKeyPrefix(Prefix, key).isEmpty())
            break;
        section << Lines.takeFirst();
    }
    return section;
}

} // namespace chart
