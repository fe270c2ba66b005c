#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace platform {

// The decimal separator of the user's locale: a French desktop writes "2,5".
class LocaleInfo {
public:
    virtual ~LocaleInfo() = default;
    virtual QChar decimalSeparator() const = 0;
};

// QLocale::system()'s decimal separator.
class SystemLocaleInfo final : public LocaleInfo {
public:
    QChar decimalSeparator() const override;
};

// A decimal integer of 32 bits: an optional sign and digits, blanks around
// them allowed. Anything else, or a value out of range, raises
// ConversionError("'<text>' is not a valid integer value."), a sentence
// with its full stop, so a caller may put another sentence after it.
int toInt(const QString& text);

// Like toInt(), but a text that is not a valid integer reads as 0 and never
// raises (a Text or Extra field of a record that holds no number).
int safeToInt(const QString& text);

// Like toInt(), but a text that is not a valid integer is no value, for a
// caller that decides itself what to do then.
std::optional<int> toIntIfValid(const QString& text);

// A decimal number written with the locale's decimal separator: optional
// sign, digits with at most one separator, an optional exponent ("1,5E3"),
// blanks around allowed. A point where the locale expects a comma is not
// accepted (pointToComma() is the caller's retry). Anything else, or a value
// out of range, raises ConversionError("'<text>' is not a valid floating
// point value.").
double toFloat(const QString& text, const LocaleInfo& locale);

// The text with every "." among its first 250 characters replaced by ",",
// the rest unchanged: the retry for a number typed with a decimal point on a
// desktop that expects a comma.
QString pointToComma(const QString& text);

}  // namespace platform
