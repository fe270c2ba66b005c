#include "elements/storyboard.h"

#include "core/kinds.h"
#include "elements/messages.h"
#include "media/text_drawing.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "raster/stretch_copy.h"

#include <algorithm>

namespace elements {

namespace kind = core::kind;

namespace {

constexpr int kThumbnailSide = 100;
constexpr int kMsgThumbnailRefused = 31;
constexpr int kMsgColumnAfter = 95;
constexpr int kMsgSeparator = 160;
constexpr int kMsgSound = 161;
constexpr int kMsgVideo = 162;
constexpr int kMsgPicture = 163;
constexpr int kMsgCharacter = 164;
constexpr int kMsgPanorama = 165;
constexpr int kMsgAnimation = 166;
constexpr int kMsgText = 167;
constexpr int kMsgLongText = 169;
constexpr int kMsgNoEffect = 200;
constexpr int kMsgOnClick = 417;
constexpr int kMsgByItself = 418;
constexpr int kCaptionOfFileCap = 250;

QString titleOf(const QString& parameter, const std::function<QString(int)>& pageTitle) {
    if (!pageTitle) {
        return {};
    }
    try {
        return pageTitle(platform::toInt(parameter));
    } catch (const platform::ConversionError&) {
        return {};
    }
}

QString actionText(const core::TElementRecord& r, const media::MessageLookup& m,
                   const std::function<QString(int)>& pageTitle) {
    if (r.Action.isEmpty() || r.Action == m(msg::kNoAction)) {
        return {};
    }
    QString text = m(r.OnClick == QStringLiteral("oui") ? kMsgOnClick : kMsgByItself) + u' ';
    const auto is = [&](int n) { return r.Action == m(n); };
    if (is(msg::kGoToPage)) {
        text += r.Action + u' ' + r.ActionParam1 + u' ' + titleOf(r.ActionParam1, pageTitle);
    } else if (is(msg::kGoToPageAndColumn)) {
        text += m(msg::kGoToPage) + u' ' + r.ActionParam1 + u' ' +
                titleOf(r.ActionParam1, pageTitle) + u' ' + m(kMsgColumnAfter) + r.ActionParam2;
    } else if (is(msg::kRunProgramWithFile)) {
        text += r.Action + u' ' + r.ActionParam1 + u' ' + r.ActionParam2;
    } else if (is(msg::kPrintScreen) || is(msg::kVideoPlayOrStop) || is(msg::kMusicPlayOrStop) ||
               is(msg::kQuit)) {
        text += r.Action;
    } else if (is(msg::kGoToColumn) || is(msg::kRunProgram) || is(msg::kOpenDocument) ||
               is(msg::kPrintTextFile)) {
        text += r.Action + u' ' + r.ActionParam1;
    }
    return text;
}

// Message 160 fitted on an empty page, as a thumbnail.
QImage separatorThumbnail(int pageWidth, int pageHeight, QSize thumbnail,
                          const media::MessageLookup& m) {
    media::PictureTarget work(pageWidth, pageHeight);
    work.NewPicture(media::kClWhite);
    media::DrawFittedCaption(work, m(kMsgSeparator), pageHeight, pageWidth, m);
    return StoryboardThumbnail(work.Picture, thumbnail);
}

}  // namespace

QSize StoryboardThumbnailSize(int pageWidth, int pageHeight) {
    const std::int64_t w = std::max(1, pageWidth);
    const std::int64_t h = std::max(1, pageHeight);
    if (w >= h) {
        return QSize(kThumbnailSide, int(std::max<std::int64_t>(1, kThumbnailSide * h / w)));
    }
    return QSize(int(std::max<std::int64_t>(1, kThumbnailSide * w / h)), kThumbnailSide);
}

QImage StoryboardThumbnail(const QImage& page, QSize size) {
    QImage thumbnail(size, QImage::Format_RGB32);
    if (thumbnail.isNull()) {
        return thumbnail;
    }
    thumbnail.fill(0xFF000000u);
    if (!page.isNull()) {
        raster::StretchCopy(thumbnail, raster::Rect{0, 0, size.width(), size.height()}, page,
                            raster::Rect{0, 0, page.width(), page.height()});
    }
    return thumbnail;
}

QString StoryboardCaption(const core::TElementRecord& r, const media::MessageLookup& m,
                          const std::function<QString(int)>& pageTitle) {
    const int k = r.Kind;
    const auto named = [&](int n) { return m(n) + QStringLiteral(": ") + r.FileName; };
    const auto effectAndTransition = [&] {
        QString text;
        if (r.Effect != m(kMsgNoEffect)) {
            text += r.Effect + u' ';
        }
        if (r.Transition != m(msg::kTransitionNone)) {
            text += r.Transition + u' ';
        }
        return text;
    };
    QString caption;
    if (k == kind::Sound) {
        caption = named(kMsgSound) + u' ';
    } else if (k == kind::Video) {
        caption = named(kMsgVideo) + u' ';
    } else if (k >= kind::FirstPicture && k <= kind::LastPicture) {
        caption = named(kMsgPicture) + u' ' + effectAndTransition();
    } else if (k == kind::Character) {
        caption = named(kMsgCharacter) + u' ' + effectAndTransition();
    } else if (k == kind::Panorama) {
        caption = named(kMsgPanorama) + u' ' + effectAndTransition();
    } else if (k >= kind::FirstAnimation && k <= kind::LastAnimation) {
        caption = named(kMsgAnimation) + u' ' + effectAndTransition();
    } else if (k >= kind::FirstText && k <= kind::LastText) {
        caption = named(kMsgText) + u' ';
    } else if (k >= kind::FirstZone && k <= kind::KeywordList) {
        caption = (r.FileName + u' ').left(kCaptionOfFileCap);
    } else if (k == kind::LongText) {
        caption = named(kMsgLongText);
    }
    return caption + actionText(r, m, pageTitle);
}

ReplayParameters StoryboardReplayParameters(int pageWidth, int pageHeight) {
    ReplayParameters p;
    p.pageWidth = std::max(1, pageWidth);
    p.pageHeight = std::max(1, pageHeight);
    p.stopIndex = 0;
    p.drawHotZones = false;
    p.hidePanoramaWithoutFinalImage = true;
    p.swapPictureColours = true;
    p.opaqueVideo = true;
    p.panoramaOwnSizeFallback = false;
    p.tags.picture = QStringLiteral("Listv 10");
    p.tags.character = QStringLiteral("Listv 1");
    p.tags.panorama = QStringLiteral("Listv 3");
    p.tags.animation = QStringLiteral("Listv 5");
    return p;
}

std::vector<workspace::StoryboardItem> BuildStoryboard(
    const std::vector<core::TElementRecord>& journal, const StoryboardSource& source,
    media::MediaToolbox& toolbox) {
    const media::MessageLookup m = [&toolbox](int n) { return toolbox.msg(n); };
    const int w = std::max(1, source.pageWidth);
    const int h = std::max(1, source.pageHeight);
    const QSize thumbnailSize = StoryboardThumbnailSize(w, h);
    std::vector<workspace::StoryboardItem> items;
    // The separators all look the same: drawn once per build.
    QImage separator;
    bool separatorDrawn = false;
    const auto checked = [&](QImage image) {
        if (image.isNull() && source.showMessage) {
            source.showMessage(m(kMsgThumbnailRefused));
        }
        return image;
    };

    ReplayParameters p = StoryboardReplayParameters(w, h);
    p.maxPictureBytes = std::min(p.maxPictureBytes, toolbox.host().options.PictureMemoryBudgetBytes);
    p.paintKeywordList = source.paintKeywordList;
    p.paintLongText = source.paintLongText;
    p.onColumnJump = [&](int previousColumn) {
        if (!separatorDrawn) {
            separator = separatorThumbnail(w, h, thumbnailSize, m);
            separatorDrawn = true;
        }
        items.push_back({m(kMsgSeparator), previousColumn + 1, checked(separator), true});
    };
    p.afterRecord = [&](int index, const core::TElementRecord& r, const QImage& page) {
        QString caption = StoryboardCaption(r, m, source.pageTitle);
        items.push_back(
            {std::move(caption), index, checked(StoryboardThumbnail(page, thumbnailSize)), false});
    };
    ReplayCanvas canvas;
    canvas.reset(w, h);
    try {
        ReplayPage(journal, p, toolbox, canvas);
    } catch (const platform::Error& e) {
        if (source.errorBox) {
            source.errorBox(e.message());
        }
    }
    return items;
}

}  // namespace elements
