#include "media/rich_text.h"

#include "formats/rtf_reader.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/text.h"

#include <QFont>
#include <QTextDocument>

namespace media {

void LoadRichTextDocument(const platform::FileSystem& fs, const platform::VPath& path,
                          QTextDocument& document, const QFont& baseFont) {
    const QByteArray bytes = fs.readAll(path, kRichTextLimitBytes);  // raises FileError
    if (formats::LooksLikeRtf(bytes)) {
        const formats::RtfOutcome out = formats::ReadRtf(bytes, document, baseFont);
        if (!out.ok) {
            throw platform::FileError(path.text() + QStringLiteral(": ") + out.error);
        }
        return;
    }
    document.setPlainText(platform::cp1252::decode(bytes));
}

}  // namespace media
