// Build-time converter: a UTF-8 text file in the source tree becomes a
// Windows-1252 file with CRLF line ends in the program folder (language
// tables, settings templates). Fails on a character with no Windows-1252
// form, so a typo cannot ship as "?".
#include "platform/errors.h"
#include "platform/text.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: textconv <utf8-in> <cp1252-out>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "textconv: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    QByteArray bytes;
    try {
        bytes = platform::joinLinesCrlf(lines);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "textconv: %s: %s\n", argv[1], e.what());
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "textconv: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
