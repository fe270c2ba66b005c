#pragma once

#include "core/records.h"
#include "elements/page_replay.h"
#include "media/media_toolbox.h"
#include "media/pixels.h"
#include "workspace/storyboard_items.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

// The storyboard of a page: one item per journal record in play order, each
// with a thumbnail of the whole page as it looks once that element has
// appeared and a caption naming the element, and a separator item wherever
// the page skips columns. The page is replayed by the positioning editor's
// replay core with the storyboard's parameters; this part holds no widget
// (the keyword list and the long text come in as painters).
namespace elements {

// The thumbnail of a page: its longer side 100 pixels, the other in
// proportion (truncated, at least 1). Sizes below 1 count as 1.
QSize StoryboardThumbnailSize(int pageWidth, int pageHeight);

// The whole picture stretched (nearest neighbour) into a picture of size;
// null when that picture cannot be made.
QImage StoryboardThumbnail(const QImage& page, QSize size);

// The caption of an element item: the kind's message, the file, the effect
// and transition where the kind has them, then the action. pageTitle gives
// the title of a page number (PageTitleOfNumber); a page parameter that is
// not a number gives an empty title.
QString StoryboardCaption(const core::TElementRecord& record, const media::MessageLookup& message,
                          const std::function<QString(int page)>& pageTitle);

// The replay core's parameters of the storyboard: every record drawn, hot
// zones never, the video opaque, the storyboard's tags.
ReplayParameters StoryboardReplayParameters(int pageWidth, int pageHeight);

// What a build needs besides the journal and the toolbox.
struct StoryboardSource {
    int pageWidth = 640;
    int pageHeight = 480;
    std::function<QString(int page)> pageTitle;
    // Painters of the keyword list (kind 60) and the long text (kind 61),
    // as in ReplayParameters.
    std::function<bool(media::PictureTarget&, const core::TElementRecord&)> paintKeywordList;
    std::function<bool(media::PictureTarget&, const core::TElementRecord&)> paintLongText;
    // The OK box (message 31 when a thumbnail cannot be made) and the error
    // box (an error that ended the build); nothing is shown when empty.
    std::function<void(const QString&)> showMessage;
    std::function<void(const QString&)> errorBox;
};

// The items of a journal as read whole (record 0 first). An error raised
// while an item is built ends the build; the items built so far are
// returned and the error goes to the error box.
std::vector<workspace::StoryboardItem> BuildStoryboard(
    const std::vector<core::TElementRecord>& journal, const StoryboardSource& source,
    media::MediaToolbox& toolbox);

}  // namespace elements
