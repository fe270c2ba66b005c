#include "media/comma_list.h"

namespace media {
namespace {

bool needsQuotes(const QString& item) {
    for (QChar c : item) {
        const char16_t u = c.unicode();
        if ((u >= 1 && u <= 32) || u == u'"' || u == u',') {
            return true;
        }
    }
    return false;
}

bool isBlank(char16_t u) { return u >= 1 && u <= 32; }

}  // namespace

QString EncodeCommaList(const QStringList& items) {
    if (items.size() == 1 && items.front().isEmpty()) {
        return QStringLiteral("\"\"");
    }
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += u',';
        }
        const QString& item = items[i];
        if (needsQuotes(item)) {
            out += u'"';
            for (QChar c : item) {
                out += c;
                if (c == u'"') {
                    out += u'"';
                }
            }
            out += u'"';
        } else {
            out += item;
        }
    }
    return out;
}

QStringList DecodeCommaList(const QString& text) {
    // A NUL ends the text, as it ends a C string.
    const qsizetype end = [&] {
        const qsizetype nul = text.indexOf(QChar(u'\0'));
        return nul < 0 ? text.size() : nul;
    }();
    auto at = [&](qsizetype i) -> char16_t { return i < end ? text[i].unicode() : u'\0'; };

    QStringList items;
    qsizetype p = 0;
    while (isBlank(at(p))) {
        ++p;
    }
    while (p < end) {
        QString item;
        if (at(p) == u'"') {
            ++p;
            bool closed = false;
            while (p < end) {
                if (at(p) == u'"') {
                    if (at(p + 1) == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                item += text[p];
                ++p;
            }
            if (!closed) {
                item.chop(1);
            }
        } else {
            const qsizetype from = p;
            while (at(p) > 32 && at(p) != u',') {
                ++p;
            }
            item = text.mid(from, p - from);
        }
        items << item;
        while (isBlank(at(p))) {
            ++p;
        }
        if (at(p) == u',') {
            do {
                ++p;
            } while (isBlank(at(p)));
        }
    }
    return items;
}

}  // namespace media
