#include "elements/dialog_parts.h"

#include <QLineEdit>

namespace elements {

void FilteredPreview::clear() {
    picture_ = QImage();
    path_.clear();
}

bool FilteredPreview::load(ElementMedia& media, QWidget* panel, QLineEdit* fileEdit,
                           ImageControl* image) {
    clear();
    if (media.PreviewPictureInPanel(panel, fileEdit, image, nullptr) != media::LoadResult::Loaded) {
        return false;
    }
    picture_ = image->target().Picture;
    path_ = fileEdit->text();
    return true;
}

void FilteredPreview::apply(ElementMedia& media, ImageControl* image, const QString& filter,
                            const QString& noEffect) const {
    image->target().Picture = picture_;
    media.ApplyTransparencyFilter(image, filter);
    if (!image->transparent() && filter != noEffect) {
        media.ApplyPictureEffect(filter, image);
    }
    image->update();
}

}  // namespace elements
