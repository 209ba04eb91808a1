// The texts a value box can show, as the box takes them to size its face (fx::TRoundEdit::SetFitTexts).
// UI thread.
#pragma once

#include <QStringList>

namespace app
{

// A value's text for a control position.
using TextRule = QString (*)(int position);

// The texts the rule gives for the positions min..max of a control, one of each shape (its digits all
// read as 0, as the box reads them); made once for a rule and range.
const QStringList& RangeTexts(TextRule rule, int min, int max);

// The widest names a name box of a field of `bytes` bytes holds: the field full of one of the widest
// Latin letters. A double-byte code page's field holds half as many ideographs, each about as wide.
QStringList WidestNames(int bytes);

} // namespace app
