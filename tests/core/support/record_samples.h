#pragma once

#include "core/records.h"

#include <QString>

namespace coretest {

// An element of a kind at a step, with its file name (or text) and its
// rectangle, and the four flags "non".
inline core::TElementRecord element(int kind, int column, const QString& fileName, int left = 0,
                                    int top = 0, int width = 10, int height = 10) {
    core::TElementRecord r;
    r.Kind = kind;
    r.Column = column;
    r.FileName = fileName;
    r.Left = left;
    r.Top = top;
    r.Width = width;
    r.Height = height;
    r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
    return r;
}

}  // namespace coretest
