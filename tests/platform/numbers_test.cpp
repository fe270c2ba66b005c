#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/testing/fixed_locale.h"

#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using platform::testing::FixedLocaleInfo;

TEST(Numbers, ToIntReadsDecimalIntegers) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case c : {Case{"0", 0}, Case{"42", 42}, Case{"-17", -17}, Case{"+5", 5},
                         Case{" 12 ", 12}, Case{"007", 7}, Case{"2147483647", 2147483647},
                         Case{"-2147483648", std::numeric_limits<int>::min()}}) {
        EXPECT_EQ(toInt(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(Numbers, ToIntRefusesEverythingElseWithTheConversionError) {
    for (const char* text : {"", " ", "$", "12a", "1.5", "1,5", "2147483648", "-2147483649",
                             "99999999999999999999", "0x10", "--1", "+", "1 2", "١٢"}) {
        try {
            toInt(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError& e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("'%1' is not a valid integer value.").arg(QString::fromUtf8(text)));
        }
    }
}

TEST(Numbers, SafeToIntReadsAnythingElseAsZero) {
    EXPECT_EQ(safeToInt(QStringLiteral("7")), 7);
    EXPECT_EQ(safeToInt(QStringLiteral("-3")), -3);
    for (const char* text : {"", "abc", "$", "1.5", "99999999999"}) {
        EXPECT_EQ(safeToInt(QString::fromUtf8(text)), 0) << text;
    }
}

TEST(Numbers, ToIntIfValidHasNoValueForAnythingElse) {
    EXPECT_EQ(toIntIfValid(QStringLiteral(" -3 ")), -3);
    EXPECT_EQ(toIntIfValid(QStringLiteral("0")), 0);
    for (const char* text : {"", "abc", "$", "1.5", "99999999999"}) {
        EXPECT_FALSE(toIntIfValid(QString::fromUtf8(text)).has_value()) << text;
    }
}

TEST(Numbers, ToFloatFollowsTheLocalesSeparator) {
    const FixedLocaleInfo point(u'.');
    const FixedLocaleInfo comma(u',');
    struct Case {
        const char* text;
        double value;
    };
    for (const Case c :
         {Case{"2.5", 2.5}, Case{"-0.25", -0.25}, Case{"1e3", 1000}, Case{"1.5E-2", 0.015},
          Case{" 3 ", 3}, Case{"5.", 5}, Case{".5", 0.5}, Case{"+4", 4}}) {
        EXPECT_DOUBLE_EQ(toFloat(QString::fromUtf8(c.text), point), c.value) << c.text;
        QString french = QString::fromUtf8(c.text);
        french.replace(u'.', u',');
        EXPECT_DOUBLE_EQ(toFloat(french, comma), c.value) << c.text;
    }
}

TEST(Numbers, ToFloatRefusesEverythingElseWithTheConversionError) {
    const FixedLocaleInfo point(u'.');
    for (const char* text : {"", " ", ".", "2,5", "1e", "1e+", "abc", "1.2.3", "1e999", "inf",
                             "nan", "1 000", "--1"}) {
        try {
            toFloat(QString::fromUtf8(text), point);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value.")
                                       .arg(QString::fromUtf8(text)));
        }
    }
}

TEST(Numbers, ADecimalPointIsAcceptedOnACommaDesktopThroughPointToComma) {
    const FixedLocaleInfo comma(u',');
    EXPECT_THROW(toFloat(QStringLiteral("2.5"), comma), ConversionError);
    EXPECT_DOUBLE_EQ(toFloat(pointToComma(QStringLiteral("2.5")), comma), 2.5);
    // On a point desktop the retry cannot mend a comma.
    const FixedLocaleInfo point(u'.');
    EXPECT_THROW(toFloat(pointToComma(QStringLiteral("2,5")), point), ConversionError);
}

TEST(Numbers, PointToCommaLooksAtTheFirst250CharactersOnly) {
    const QString text = QString(249, u'x') + QStringLiteral("..");
    const QString expected = QString(249, u'x') + QStringLiteral(",.");
    EXPECT_EQ(pointToComma(text), expected);
    EXPECT_EQ(pointToComma(QStringLiteral("1.2.3")), QStringLiteral("1,2,3"));
}

TEST(Numbers, TheSystemLocaleGivesTheDesktopsSeparator) {
    // Read once per process, before the first use of the system locale.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(SystemLocaleInfo().decimalSeparator(), QChar(u','));
}
