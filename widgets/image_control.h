#pragma once

#include "media/picture.h"

#include <QWidget>

namespace widgets {

// The image control of the element dialogs: shows its picture target's
// bitmap at the top-left corner, or stretched over the control, and without
// the pixels of its transparent colour when it is transparent (exact match,
// the same rule as the masked image lists).
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    // The target with the control's current client size.
    media::PictureTarget& target();
    const media::PictureTarget& target() const { return target_; }

    bool stretch() const { return target_.Stretch; }
    void setStretch(bool on);
    bool transparent() const { return target_.Transparent; }
    void setTransparent(bool on);

    // What a paint shows, composed over the colour given (for tests and for
    // callers that copy the control's look).
    QImage shownImage(const QColor& background = Qt::white) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the control shows over its size: the bitmap's pixels, opaque,
    // except those of the transparent colour when it is transparent; clear
    // elsewhere, so whatever lies under the control shows through.
    QImage shownLayer() const;

    media::PictureTarget target_;
};

}  // namespace widgets
