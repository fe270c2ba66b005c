#pragma once

#include "platform/vpath.h"

#include <QtGlobal>

class QFont;
class QTextDocument;

namespace platform {
class FileSystem;
}

// Long texts (the long-text element, the element dialogs' previews): an RTF
// or plain-text file read into a document, with no widget involved.
namespace media {

// The most a long text file may hold. A text past it is refused unread,
// whatever it holds: no long text of a presentation comes near.
inline constexpr qint64 kRichTextLimitBytes = qint64(16) << 20;

// The file into the document: RTF (data that begin with "{\rtf") through
// our RTF reader, with baseFont for text that names no font; anything else
// as Windows-1252 plain text. The document is replaced. Raises
// platform::FileError when the file is missing or cannot be read, holds more
// than kRichTextLimitBytes (the text says so), or its RTF breaks off (the
// document then keeps the text before the break).
void LoadRichTextDocument(const platform::FileSystem& fs, const platform::VPath& path,
                          QTextDocument& document, const QFont& baseFont);

}  // namespace media
