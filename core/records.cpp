#include "core/records.h"

#include "platform/text.h"

#include <bit>
#include <cstring>

namespace core::recordcodec {

std::int32_t readInt(const std::uint8_t* p) {
    const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                            (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

void writeInt(std::uint8_t* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = u & 0xFF;
    p[1] = (u >> 8) & 0xFF;
    p[2] = (u >> 16) & 0xFF;
    p[3] = (u >> 24) & 0xFF;
}

double readDouble(const std::uint8_t* p) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) {
        u = (u << 8) | p[i];
    }
    return std::bit_cast<double>(u);
}

void writeDouble(std::uint8_t* p, double v) {
    auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        p[i] = u & 0xFF;
        u >>= 8;
    }
}

QString readString(const std::uint8_t* p, int capacity) {
    const int length = std::min<int>(p[0], capacity);
    return platform::cp1252::decode(
        QByteArrayView(reinterpret_cast<const char*>(p + 1), length));
}

void writeString(std::uint8_t* p, int capacity, const QString& value) {
    const QByteArray bytes = platform::cp1252::encodeOrThrow(QStringView(value).left(capacity));
    p[0] = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(p + 1, bytes.constData(), bytes.size());
}

}  // namespace core::recordcodec

namespace core {
using namespace recordcodec;

bool fitsStringField(const QString& value, int capacity) {
    return value.size() <= capacity && platform::cp1252::isRepresentable(value);
}

std::optional<QString> firstFieldThatDoesNotFit(const TElementRecord& r) {
    using R = TElementRecord;
    const std::pair<const QString*, const char*> fields[] = {
        {&r.Transition, "Transition"},     {&r.FileName, "FileName"},
        {&r.Effect, "Effect"},             {&r.Action, "Action"},
        {&r.ActionParam1, "ActionParam1"}, {&r.ActionParam2, "ActionParam2"},
        {&r.OnClick, "OnClick"},           {&r.AutoDisappear, "AutoDisappear"},
        {&r.ReverseNext, "ReverseNext"},   {&r.ToBackground, "ToBackground"},
        {&r.Text, "Text"},                 {&r.Extra, "Extra"}};
    const int caps[] = {R::kTransitionCap, R::kFileNameCap, R::kEffectCap, R::kActionCap,
                        R::kActionCap,     R::kActionCap,   R::kFlagCap,   R::kFlagCap,
                        R::kFlagCap,       R::kFlagCap,     R::kTextCap,   R::kExtraCap};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (!fitsStringField(*fields[i].first, caps[i])) {
            return QString::fromLatin1(fields[i].second);
        }
    }
    return std::nullopt;
}

// Offsets of TElementRecord.
namespace {
static_assert(TElementRecord::kWidthOffset == 400 && TElementRecord::kHeightOffset == 404);
constexpr int oKind = 0, oColumn = 4, oTransition = 8, oFileName = 109, oEffect = 359,
              oLeft = 392, oTop = 396, oWidth = 400, oHeight = 404, oAction = 408,
              oActionParam1 = 509, oActionParam2 = 610, oSpeed = 712, oPause = 720,
              oColour1 = 728, oOnClick = 732, oAutoDisappear = 737, oReverseNext = 742,
              oToBackground = 747, oColour2 = 752, oText = 756, oExtra = 907, oExtra2 = 948;
static_assert(oExtra2 + 4 == TElementRecord::kSize);
// The byte-level layout table agrees with the field offsets.
static_assert(TElementRecord::kStringFields[0].offset == oTransition &&
              TElementRecord::kStringFields[1].offset == oFileName &&
              TElementRecord::kStringFields[2].offset == oEffect &&
              TElementRecord::kStringFields[3].offset == oAction &&
              TElementRecord::kStringFields[4].offset == oActionParam1 &&
              TElementRecord::kStringFields[5].offset == oActionParam2 &&
              TElementRecord::kStringFields[6].offset == oOnClick &&
              TElementRecord::kStringFields[7].offset == oAutoDisappear &&
              TElementRecord::kStringFields[8].offset == oReverseNext &&
              TElementRecord::kStringFields[9].offset == oToBackground &&
              TElementRecord::kStringFields[10].offset == oText &&
              TElementRecord::kStringFields[11].offset == oExtra);
static_assert(TElementRecord::kStringFields[1].size == TElementRecord::kFileNameCap &&
              TElementRecord::kStringFields[10].size == TElementRecord::kTextCap);
}  // namespace

TElementRecord TElementRecord::decode(const std::uint8_t* b) {
    TElementRecord r;
    r.Kind = readInt(b + oKind);
    r.Column = readInt(b + oColumn);
    r.Transition = readString(b + oTransition, kTransitionCap);
    r.FileName = readString(b + oFileName, kFileNameCap);
    r.Effect = readString(b + oEffect, kEffectCap);
    r.Left = readInt(b + oLeft);
    r.Top = readInt(b + oTop);
    r.Width = readInt(b + oWidth);
    r.Height = readInt(b + oHeight);
    r.Action = readString(b + oAction, kActionCap);
    r.ActionParam1 = readString(b + oActionParam1, kActionCap);
    r.ActionParam2 = readString(b + oActionParam2, kActionCap);
    r.Speed = readInt(b + oSpeed);
    r.Pause = readDouble(b + oPause);
    r.Colour1 = readInt(b + oColour1);
    r.OnClick = readString(b + oOnClick, kFlagCap);
    r.AutoDisappear = readString(b + oAutoDisappear, kFlagCap);
    r.ReverseNext = readString(b + oReverseNext, kFlagCap);
    r.ToBackground = readString(b + oToBackground, kFlagCap);
    r.Colour2 = readInt(b + oColour2);
    r.Text = readString(b + oText, kTextCap);
    r.Extra = readString(b + oExtra, kExtraCap);
    r.Extra2 = readInt(b + oExtra2);
    return r;
}

void TElementRecord::encodeInto(std::uint8_t* b) const {
    writeInt(b + oKind, Kind);
    writeInt(b + oColumn, Column);
    writeString(b + oTransition, kTransitionCap, Transition);
    writeString(b + oFileName, kFileNameCap, FileName);
    writeString(b + oEffect, kEffectCap, Effect);
    writeInt(b + oLeft, Left);
    writeInt(b + oTop, Top);
    writeInt(b + oWidth, Width);
    writeInt(b + oHeight, Height);
    writeString(b + oAction, kActionCap, Action);
    writeString(b + oActionParam1, kActionCap, ActionParam1);
    writeString(b + oActionParam2, kActionCap, ActionParam2);
    writeInt(b + oSpeed, Speed);
    writeDouble(b + oPause, Pause);
    writeInt(b + oColour1, Colour1);
    writeString(b + oOnClick, kFlagCap, OnClick);
    writeString(b + oAutoDisappear, kFlagCap, AutoDisappear);
    writeString(b + oReverseNext, kFlagCap, ReverseNext);
    writeString(b + oToBackground, kFlagCap, ToBackground);
    writeInt(b + oColour2, Colour2);
    writeString(b + oText, kTextCap, Text);
    writeString(b + oExtra, kExtraCap, Extra);
    writeInt(b + oExtra2, Extra2);
}

TElementRecord::Bytes TElementRecord::toBytes() const {
    Bytes bytes{};
    encodeInto(bytes.data());
    return bytes;
}

TPageRecord TPageRecord::decode(const std::uint8_t* b) {
    TPageRecord r;
    r.PageNumber = readInt(b);
    r.Title = readString(b + 4, kTitleCap);
    return r;
}

void TPageRecord::encodeInto(std::uint8_t* b) const {
    writeInt(b, PageNumber);
    writeString(b + 4, kTitleCap, Title);
}

TPageRecord::Bytes TPageRecord::toBytes() const {
    Bytes bytes{};
    encodeInto(bytes.data());
    return bytes;
}

TKeywordRecord TKeywordRecord::decode(const std::uint8_t* b) {
    TKeywordRecord r;
    r.Keyword = readString(b, kKeywordCap);
    r.Page = readString(b + 151, kPageCap);
    r.Column = readString(b + 252, kColumnCap);
    return r;
}

void TKeywordRecord::encodeInto(std::uint8_t* b) const {
    writeString(b, kKeywordCap, Keyword);
    writeString(b + 151, kPageCap, Page);
    writeString(b + 252, kColumnCap, Column);
}

TKeywordRecord::Bytes TKeywordRecord::toBytes() const {
    Bytes bytes{};
    encodeInto(bytes.data());
    return bytes;
}

TPackedElementRecord TPackedElementRecord::decode(const std::uint8_t* b) {
    TPackedElementRecord r;
    r.Element = TElementRecord::decode(b);
    r.PageNumber = readInt(b + TElementRecord::kSize);
    return r;
}

void TPackedElementRecord::encodeInto(std::uint8_t* b) const {
    Element.encodeInto(b);
    writeInt(b + TElementRecord::kSize, PageNumber);
    std::memset(b + TElementRecord::kSize + 4, 0, 4);
}

TPackedElementRecord::Bytes TPackedElementRecord::toBytes() const {
    Bytes bytes{};
    encodeInto(bytes.data());
    return bytes;
}

}  // namespace core
