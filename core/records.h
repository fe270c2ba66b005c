#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The four record layouts shared by the authoring tool, the player and the
// installer. Each is a plain value with explicit encoding at fixed offsets;
// nothing relies on the compiler's struct layout.
//
// Encoding: integers are 32-bit signed little-endian; a string of capacity N
// takes N+1 bytes, a length byte then N bytes of Windows-1252. Bytes past the
// length and the padding gaps carry no meaning: decoding ignores them,
// encodeInto() leaves them as they are in the buffer, toBytes() writes zeros.
namespace core {

struct TElementRecord {
    static constexpr int kSize = 952;
    using Bytes = std::array<std::uint8_t, kSize>;
    // Where Kind, Width and Height lie in the encoded record, for a pass
    // that changes them in place.
    static constexpr int kKindOffset = 0;
    static constexpr int kWidthOffset = 400;
    static constexpr int kHeightOffset = 404;

    std::int32_t Kind = 0;
    std::int32_t Column = 0;
    QString Transition;    // 100
    QString FileName;      // 249
    QString Effect;        // 30
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    QString Action;        // 100
    QString ActionParam1;  // 100
    QString ActionParam2;  // 100
    std::int32_t Speed = 0;
    double Pause = 0.0;
    std::int32_t Colour1 = 0;
    QString OnClick;        // 4, "oui" / "non"
    QString AutoDisappear;  // 4
    QString ReverseNext;    // 4
    QString ToBackground;   // 4
    std::int32_t Colour2 = 0;
    QString Text;   // 150
    QString Extra;  // 40
    std::int32_t Extra2 = 0;

    // Capacities of the string fields.
    static constexpr int kTransitionCap = 100;
    static constexpr int kFileNameCap = 249;
    static constexpr int kEffectCap = 30;
    static constexpr int kActionCap = 100;
    static constexpr int kFlagCap = 4;
    static constexpr int kTextCap = 150;
    static constexpr int kExtraCap = 40;

    static TElementRecord decode(const std::uint8_t* bytes);
    void encodeInto(std::uint8_t* bytes) const;
    Bytes toBytes() const;

    // The layout for code that works on the bytes directly (the element
    // pack): each string field's length-byte offset and capacity, and the
    // padding gaps (offset, width).
    struct Span {
        int offset;
        int size;
    };
    static constexpr Span kStringFields[] = {{8, 100},  {109, 249}, {359, 30}, {408, 100},
                                             {509, 100}, {610, 100}, {732, 4},  {737, 4},
                                             {742, 4},  {747, 4},   {756, 150}, {907, 40}};
    static constexpr Span kPadding[] = {{390, 2}, {711, 1}, {716, 4}};

    // A free record: kind 0 or an empty file name (dropped at compaction).
    bool isFree() const { return Kind == 0 || FileName.isEmpty(); }
    // Frees the record in place: kind 0 and an empty file name, the other
    // fields as they were.
    void blank() {
        Kind = 0;
        FileName.clear();
    }

    bool operator==(const TElementRecord&) const = default;
};

struct TPageRecord {
    static constexpr int kSize = 208;
    using Bytes = std::array<std::uint8_t, kSize>;
    static constexpr int kTitleCap = 200;

    std::int32_t PageNumber = 0;
    QString Title;

    static TPageRecord decode(const std::uint8_t* bytes);
    void encodeInto(std::uint8_t* bytes) const;
    Bytes toBytes() const;

    // Exactly one blank marks a deleted page (two blanks are a live title).
    bool isDeleted() const { return Title == QStringLiteral(" "); }
    void blank() { Title = QStringLiteral(" "); }
    bool isFree() const { return isDeleted(); }

    bool operator==(const TPageRecord&) const = default;
};

struct TKeywordRecord {
    static constexpr int kSize = 353;
    using Bytes = std::array<std::uint8_t, kSize>;
    static constexpr int kKeywordCap = 150;
    static constexpr int kPageCap = 100;
    static constexpr int kColumnCap = 100;

    QString Keyword;
    QString Page;    // destination page, decimal text
    QString Column;  // destination step, decimal text; empty = start of page

    static TKeywordRecord decode(const std::uint8_t* bytes);
    void encodeInto(std::uint8_t* bytes) const;
    Bytes toBytes() const;

    bool isFree() const { return Keyword.isEmpty(); }
    void blank() { Keyword.clear(); }

    bool operator==(const TKeywordRecord&) const = default;
};

struct TPackedElementRecord {
    static constexpr int kSize = 960;
    using Bytes = std::array<std::uint8_t, kSize>;

    TElementRecord Element;
    std::int32_t PageNumber = 0;

    static TPackedElementRecord decode(const std::uint8_t* bytes);
    // Writes the element, the page number and the four reserved bytes as
    // zero.
    void encodeInto(std::uint8_t* bytes) const;
    Bytes toBytes() const;

    bool isFree() const { return Element.isFree(); }

    bool operator==(const TPackedElementRecord&) const = default;
};

// Whether a text fits a string field of that capacity as it is stored: at
// most capacity characters, each with a Windows-1252 form (one byte each).
// Writers check every field with it before they change any file, since the
// codec below cuts a longer text and refuses one without that form only
// while it writes.
bool fitsStringField(const QString& value, int capacity);
// The first string field of the record that does not fit (its name, as
// "FileName"), or nothing when all fit.
std::optional<QString> firstFieldThatDoesNotFit(const TElementRecord& record);

// Field codecs, exposed for the record tests and the pack.
namespace recordcodec {
std::int32_t readInt(const std::uint8_t* p);
void writeInt(std::uint8_t* p, std::int32_t v);
double readDouble(const std::uint8_t* p);
void writeDouble(std::uint8_t* p, double v);
// A length byte larger than the capacity is clamped to it.
QString readString(const std::uint8_t* p, int capacity);
// Cuts the value to the capacity; characters without a Windows-1252 form
// raise EncodingError. Bytes past the length are left untouched.
void writeString(std::uint8_t* p, int capacity, const QString& value);
}  // namespace recordcodec

}  // namespace core
