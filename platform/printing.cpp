#include "platform/printing.h"

#include <QRect>
#include <algorithm>

namespace platform {

QPageLayout PrintSetup::pageLayout() const {
    return QPageLayout(pageSize, orientation, marginsMm, QPageLayout::Millimeter);
}

QSize PrintSetup::printableSizePixels() const {
    const QSize size = pageLayout().paintRectPixels(std::max(1, resolutionDpi)).size();
    return size.expandedTo(QSize(1, 1));
}

}  // namespace platform
