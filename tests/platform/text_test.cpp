#include "platform/errors.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    const auto back = cp1252::encode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Cp1252, HighBytesAreTheWindowsCharacters) {
    struct Case {
        unsigned char byte;
        char16_t code;
    };
    // Latin-1 would give C1 controls for these.
    for (const Case c : {Case{0x80, 0x20AC}, Case{0x92, 0x2019}, Case{0x9C, 0x0153},
                         Case{0x85, 0x2026}, Case{0x8C, 0x0152}, Case{0xE9, 0x00E9},
                         Case{0x81, 0x0081}}) {
        EXPECT_EQ(cp1252::decodeByte(c.byte).unicode(), c.code) << int(c.byte);
    }
}

TEST(Cp1252, TextWithoutAWindowsFormIsRefusedNotReplaced) {
    EXPECT_FALSE(cp1252::encode(u"caf\u00E9 \u4E2D").has_value());
    EXPECT_FALSE(cp1252::isRepresentable(u"\u0100"));
    EXPECT_THROW(cp1252::encodeOrThrow(u"\u4E2D"), EncodingError);
    EXPECT_EQ(*cp1252::encode(u"\u0153uvre \u20AC"), QByteArray("\x9C" "uvre \x80"));
}

TEST(Lines, AnyLineBreakIsReadAndCrlfIsWritten) {
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(splitLines(""), QStringList{});
    EXPECT_EQ(splitLines("\n"), QStringList{""});
    EXPECT_EQ(joinLinesCrlf({"x", "", "\u00E9"}), QByteArray("x\r\n\r\n\xE9\r\n"));
}

// The unreserved characters of URLs other than letters, digits, '-' and '_'
// ('.', '~') are escaped too; with keepDots only a leading dot is.
TEST(PercentEncodedName, OnlyLettersDigitsDashAndUnderscoreStay) {
    struct Case {
        const char* name;  // UTF-8
        const char* plain;
        const char* keepingDots;
    };
    for (const Case c : {Case{"Demo-2_b", "Demo-2_b", "Demo-2_b"},
                         Case{"../\xC3\x89t\xC3\xA9 2", "%2E%2E%2F%C3%89t%C3%A9%202", "%2E.%2F%C3%89t%C3%A9%202"},
                         Case{".hidden.lock", "%2Ehidden%2Elock", "%2Ehidden.lock"},
                         Case{"a~b%c", "a%7Eb%25c", "a%7Eb%25c"},
                         Case{"C:\\x*?|\"<>", "C%3A%5Cx%2A%3F%7C%22%3C%3E", "C%3A%5Cx%2A%3F%7C%22%3C%3E"},
                         Case{"\xE2\x82\xAC\xF0\x9F\x98\x80", "%E2%82%AC%F0%9F%98%80", "%E2%82%AC%F0%9F%98%80"},
                         Case{"", "", ""}}) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(percentEncodedName(name, false), QString::fromUtf8(c.plain)) << c.name;
        EXPECT_EQ(percentEncodedName(name, true), QString::fromUtf8(c.keepingDots)) << c.name;
    }
}
