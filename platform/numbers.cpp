#include "platform/numbers.h"

#include "platform/errors.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace platform {
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The text without the blanks around it.
QStringView core(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return QStringView(text).mid(begin, end - begin);
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

[[noreturn]] void notInteger(const QString& text) {
    throw ConversionError(QStringLiteral("'%1' is not a valid integer value.").arg(text));
}

[[noreturn]] void notFloat(const QString& text) {
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value.").arg(text));
}

}  // namespace

QChar SystemLocaleInfo::decimalSeparator() const {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

int toInt(const QString& text) {
    const QStringView s = core(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size()) {
        notInteger(text);
    }
    qint64 value = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i])) {
            notInteger(text);
        }
        value = value * 10 + (s[i].unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1) {
            notInteger(text);
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        notInteger(text);
    }
    return static_cast<int>(value);
}

int safeToInt(const QString& text) {
    try {
        return toInt(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

std::optional<int> toIntIfValid(const QString& text) {
    try {
        return toInt(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

double toFloat(const QString& text, const LocaleInfo& locale) {
    const QChar separator = locale.decimalSeparator();
    const QStringView s = core(text);
    // Checked by hand so that only this grammar passes; the C-locale
    // conversion then reads the same digits with a point.
    QString plain;
    plain.reserve(s.size());
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        plain += s[i++];
    }
    int digits = 0;
    bool seenSeparator = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            plain += s[i];
            ++digits;
        } else if (s[i] == separator && !seenSeparator) {
            plain += u'.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        notFloat(text);
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
            plain += s[i++];
        }
        int exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            plain += s[i];
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            notFloat(text);
        }
    }
    if (i != s.size()) {
        notFloat(text);
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value)) {
        notFloat(text);
    }
    return value;
}

QString pointToComma(const QString& text) {
    QString out = text;
    const qsizetype n = std::min<qsizetype>(out.size(), 250);
    for (qsizetype i = 0; i < n; ++i) {
        if (out[i] == u'.') {
            out[i] = u',';
        }
    }
    return out;
}

}  // namespace platform
