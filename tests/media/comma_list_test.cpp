#include "media/comma_list.h"

#include <gtest/gtest.h>

using media::DecodeCommaList;
using media::EncodeCommaList;

namespace {

struct RoundTrip {
    const char* name;
    QStringList items;
    QString encoded;
};

}  // namespace

TEST(CommaList, EncodesAndDecodesBack) {
    const RoundTrip cases[] = {
        {"plain items", {"Arial", "Bold", "12"}, "Arial,Bold,12"},
        {"a blank is quoted", {"Times New Roman", "Regular", "10"}, "\"Times New Roman\",Regular,10"},
        {"a comma is quoted", {"a,b", "c"}, "\"a,b\",c"},
        {"quotes are doubled", {"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x"},
        {"a control character is quoted", {QString("tab\there"), "y"}, "\"tab\there\",y"},
        {"one empty item", {""}, "\"\""},
        {"an empty item among others", {"a", "", "b"}, "a,,b"},
        {"an empty list", {}, ""},
        {"signed numbers", {"Left", "0", "-2", "3"}, "Left,0,-2,3"},
        {"accented letters stay as they are", {"Lumière", "été"}, "Lumière,été"},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(EncodeCommaList(c.items), c.encoded) << c.name;
        EXPECT_EQ(DecodeCommaList(c.encoded), c.items) << c.name;
    }
}

TEST(CommaList, DecodingRules) {
    const std::pair<QString, QStringList> cases[] = {
        // Blanks around items and after commas are skipped.
        {"  a ,  b  ,c", {"a", "b", "c"}},
        // An unquoted item stops at a blank: the rest is the next item.
        {"two words", {"two", "words"}},
        // A comma at the very end adds no item; two adjacent commas add one.
        {"a,", {"a"}},
        {"a,,", {"a", ""}},
        {",a", {"", "a"}},
        // A missing closing quote: the rest less its last character.
        {"\"abc", {"ab"}},
        {"\"a\"\"bc", {"a\"b"}},
        {"\"", {""}},
        // Text right after a closing quote starts another item.
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        // A NUL ends the text.
        {QString("a,b") + QChar(0) + ",c", {"a", "b"}},
        // Only blanks.
        {" \t\r\n", {}},
    };
    for (const auto& [text, items] : cases) {
        EXPECT_EQ(DecodeCommaList(text), items) << qPrintable(text);
    }
}

TEST(CommaList, EveryControlCharacterIsQuotedAndSurvives) {
    for (char16_t u = 1; u <= 32; ++u) {
        const QStringList items{QStringLiteral("x") + QChar(u) + QStringLiteral("y"), "z"};
        const QString encoded = EncodeCommaList(items);
        EXPECT_TRUE(encoded.startsWith(u'"')) << int(u);
        EXPECT_EQ(DecodeCommaList(encoded), items) << int(u);
    }
}
