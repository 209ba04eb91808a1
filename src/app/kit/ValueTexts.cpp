/*
 * Gives value boxes the distinct text shapes a control's range can produce, and the widest names a
 * name field can hold.
 */
#include "app/kit/ValueTexts.h"

#include <QSet>

#include <map>
#include <tuple>

namespace app
{

namespace
{

// For example, "12.5dB" and "47.9dB" both become "00.0dB" and count as one shape.
QString Shape(QString text)
{
    for (QChar& c : text)
        if (c.isDigit())
            c = u'0';
    return text;
}

} // namespace

const QStringList& RangeTexts(TextRule rule, int min, int max)
{
    // Lists are kept per rule and range; std::map entries never move, so the returned reference
    // stays valid.
    static std::map<std::tuple<TextRule, int, int>, QStringList> made;
    auto [at, fresh] = made.try_emplace({rule, min, max});
    if (fresh) {
        QSet<QString> seen;
        for (int p = min; p <= max; ++p)
            if (QString s = Shape(rule(p)); !seen.contains(s)) {
                seen.insert(s);
                at->second.append(s);
            }
    }
    return at->second;
}

QStringList WidestNames(int bytes)
{
    QStringList names;
    for (char16_t c : {u'W', u'M', u'@', u'%'})
        names.append(QString(bytes, QChar(c)));
    return names;
}

} // namespace app
