#include "core/kinds.h"
#include "core/records.h"
#include "platform/errors.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace core;

namespace {
// Puts a length-prefixed string at an offset of a hand-built buffer.
template <size_t N>
void put(std::array<std::uint8_t, N>& b, int offset, const char* s) {
    const auto n = std::strlen(s);
    b[offset] = static_cast<std::uint8_t>(n);
    std::memcpy(b.data() + offset + 1, s, n);
}
template <size_t N>
void putInt(std::array<std::uint8_t, N>& b, int offset, std::int32_t v) {
    std::memcpy(b.data() + offset, &v, 4);  // the test machine is little-endian
}
}  // namespace

TEST(ElementRecord, DecodesHandBuiltBytesIgnoringPaddingAndSlack) {
    std::array<std::uint8_t, 952> b;
    b.fill(0xCC);  // padding and bytes past each length hold garbage
    putInt(b, 0, 5);
    putInt(b, 4, 3);
    put(b, 8, "Fondu");
    put(b, 109, "\\images\\a.jpg");
    put(b, 359, "Aucun");
    putInt(b, 392, 10);
    putInt(b, 396, -20);
    putInt(b, 400, 300);
    putInt(b, 404, 200);
    put(b, 408, "Aller");
    put(b, 509, "2");
    put(b, 610, "");
    putInt(b, 712, 50);
    const double pause = 0.5;
    std::memcpy(b.data() + 720, &pause, 8);
    putInt(b, 728, 0x0000FF);
    put(b, 732, "oui");
    put(b, 737, "non");
    put(b, 742, "non");
    put(b, 747, "oui");
    putInt(b, 752, 0x00FF00);
    put(b, 756, "Arial");
    put(b, 907, "x");
    putInt(b, 948, 7);

    const auto r = TElementRecord::decode(b.data());
    EXPECT_EQ(r.Kind, 5);
    EXPECT_EQ(r.Column, 3);
    EXPECT_EQ(r.Transition, "Fondu");
    EXPECT_EQ(r.FileName, "\\images\\a.jpg");
    EXPECT_EQ(r.Top, -20);
    EXPECT_EQ(r.Height, 200);
    EXPECT_EQ(r.ActionParam1, "2");
    EXPECT_EQ(r.ActionParam2, "");
    EXPECT_EQ(r.Speed, 50);
    EXPECT_EQ(r.Pause, 0.5);
    EXPECT_EQ(r.Colour1, 0xFF);
    EXPECT_EQ(r.OnClick, "oui");
    EXPECT_EQ(r.ToBackground, "oui");
    EXPECT_EQ(r.Colour2, 0xFF00);
    EXPECT_EQ(r.Text, "Arial");
    EXPECT_EQ(r.Extra, "x");
    EXPECT_EQ(r.Extra2, 7);

    // Encoding into the same buffer writes the fields and leaves the rest.
    std::array<std::uint8_t, 952> again = b;
    r.encodeInto(again.data());
    EXPECT_EQ(again, b);
}

TEST(ElementRecord, PauseGoesAtOffset720AndLeavesTheReservedBytes) {
    std::array<std::uint8_t, 952> b;
    b.fill(0xAB);
    TElementRecord r;
    r.Pause = 0.5;
    r.encodeInto(b.data());
    const std::uint8_t half[8] = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    EXPECT_EQ(std::memcmp(b.data() + 720, half, 8), 0);
    for (int i = 716; i < 720; ++i) EXPECT_EQ(b[i], 0xAB);
    EXPECT_EQ(b[390], 0xAB);  // padding after Effect
    EXPECT_EQ(b[711], 0xAB);  // padding after ActionParam2
    EXPECT_EQ(r.toBytes()[716], 0);
}

TEST(ElementRecord, LongValuesAreCutAndOversizedLengthsClamped) {
    TElementRecord r;
    r.Transition = QString(101, u'x');
    r.FileName = QString(300, u'f');
    const auto b = r.toBytes();
    EXPECT_EQ(b[8], 100);
    EXPECT_EQ(b[109], 249);
    EXPECT_EQ(TElementRecord::decode(b.data()).Transition, QString(100, u'x'));

    auto bad = b;
    bad[359] = 255;  // Effect has room for 30
    EXPECT_EQ(TElementRecord::decode(bad.data()).Effect.size(), 30);
}

TEST(ElementRecord, TextWithoutAWindowsFormRaises) {
    TElementRecord r;
    r.FileName = QStringLiteral("\\images\\\u4E2D.jpg");
    EXPECT_THROW(r.toBytes(), platform::EncodingError);
}

TEST(PageRecord, LayoutAndDeletedMarker) {
    TPageRecord p{12, QStringLiteral("Caf\u00E9")};
    const auto b = p.toBytes();
    EXPECT_EQ(b[0], 12);
    EXPECT_EQ(b[4], 4);
    EXPECT_EQ(b[8], 0xE9);
    EXPECT_EQ(TPageRecord::decode(b.data()), p);
    EXPECT_TRUE((TPageRecord{1, " "}).isDeleted());
    EXPECT_FALSE((TPageRecord{1, "  "}).isDeleted());
    EXPECT_FALSE((TPageRecord{1, ""}).isDeleted());
}

TEST(KeywordAndPackedRecords, Layouts) {
    TKeywordRecord k{"chat", "3", ""};
    const auto kb = k.toBytes();
    EXPECT_EQ(kb[0], 4);
    EXPECT_EQ(kb[151], 1);
    EXPECT_EQ(kb[152], '3');
    EXPECT_EQ(kb[252], 0);
    EXPECT_EQ(TKeywordRecord::decode(kb.data()), k);

    std::array<std::uint8_t, 960> pb;
    pb.fill(0x77);
    TPackedElementRecord p;
    p.Element.Kind = 4;
    p.PageNumber = 0x01020304;
    p.encodeInto(pb.data());
    EXPECT_EQ(pb[952], 4);
    EXPECT_EQ(pb[955], 1);
    for (int i = 956; i < 960; ++i) EXPECT_EQ(pb[i], 0);
    EXPECT_EQ(TPackedElementRecord::decode(pb.data()).PageNumber, 0x01020304);
}

TEST(Kinds, PasteGroups) {
    struct Case {
        int kind, group;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{23, 2}, Case{24, 3},
                         Case{25, 4}, Case{26, 5}, Case{29, 5}, Case{30, 6}, Case{49, 6},
                         Case{50, 7}, Case{59, 7}, Case{60, 8}, Case{61, 9}, Case{0, kNoGroup},
                         Case{62, kNoGroup}, Case{-3, kNoGroup}}) {
        EXPECT_EQ(KindCategory(c.kind), c.group) << c.kind;
    }
}
