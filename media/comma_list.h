#pragma once

#include <QString>
#include <QStringList>

// The comma list: how a text element keeps a list of items (its lines, its
// font block, its layout block) in one string.
namespace media {

// Each item unchanged, unless it holds a character of code 1 to 32, a double
// quote or a comma: such an item is put in double quotes with each quote
// doubled. Items are joined by single commas. One empty item alone encodes as
// two double quotes; an empty list as the empty string.
QString EncodeCommaList(const QStringList& items);

// The reverse: blanks and control characters (codes 1 to 32) before and
// after an item are skipped; a quoted item runs to its closing quote (a
// doubled quote is one quote; without a closing quote the item is the rest of
// the text less its last character); any other item runs to the first
// character of code 32 or less or the first comma. Two adjacent commas give
// an empty item; a comma at the very end adds none. A character of code 0
// ends the text.
QStringList DecodeCommaList(const QString& text);

}  // namespace media
