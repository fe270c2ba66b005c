#pragma once

#include "core/lang_table.h"
#include "media/pixels.h"

#include <QStringList>

namespace mediatest {

// A language table with the English texts of the lines the media routines
// use, and "m<n>" on every other line up to 300.
inline core::LangTable EnglishTable() {
    QStringList lines;
    for (int n = 0; n <= 300; ++n) {
        lines << QString::number(n) + QStringLiteral(",m") + QString::number(n);
    }
    const std::pair<int, const char*> texts[] = {
        {2, "The file"}, {30, "The caption cannot be drawn into the picture."},
        {41, "The file cannot be found on any drive of this computer."},
        {42, "This picture format is not supported."}, {43, "File"}, {44, "not found."},
        {45, "could not be loaded."}, {47, "The frames of the strip cannot be laid over the background."},
        {48, "cannot be cut into frames."}, {49, "Text file"},
        {120, "solid colour"}, {121, "gradient"}, {122, "disappearance"},
        {123, "background disappearance"}, {124, "stop sound"},
        {130, "Regular"}, {131, "Bold"}, {132, "Italic"}, {133, "Underline"}, {134, "Strikeout"},
        {135, "Bold Italic"}, {136, "Bold Underline"}, {137, "Italic Underline"},
        {138, "Bold Strikeout"}, {139, "Italic Strikeout"}, {140, "Underline Strikeout"},
        {142, "Arial"}, {145, "Left"}, {146, "Right"}, {147, "Centred"},
        {180, "Left to right"}, {181, "Top to bottom"}, {182, "Circular"},
        {200, "No filter"}, {201, "Transparent white"}, {202, "Transparent black"},
        {203, "Transparent corner colour"}, {204, "Red tint"}, {205, "Lime tint"},
        {206, "Green tint"}, {207, "Aqua tint"}, {208, "Blue tint"}, {209, "Maroon tint"},
        {210, "Yellow tint"}, {211, "Purple tint"}, {212, "Lighten 50%"}, {213, "Lighten 25%"},
        {214, "Darken 50%"}, {215, "Darken 25%"}, {216, "Negative"},
    };
    for (const auto& [n, text] : texts) {
        lines[n] = QString::number(n) + u',' + QString::fromUtf8(text);
    }
    return core::LangTable(lines);
}

inline media::MessageLookup LookupOf(const core::LangTable& table) {
    return [&table](int n) { return table.text(n); };
}

}  // namespace mediatest
