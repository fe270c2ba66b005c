#include "elements/page_replay.h"

#include "core/kinds.h"
#include "core/messages.h"
#include "media/masked_image_list.h"
#include "media/picture_decoder.h"
#include "media/pixels.h"
#include "media/text_drawing.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "raster/stretch_copy.h"

#include <algorithm>

namespace elements {

namespace kind = core::kind;
using media::WinColour;

namespace {

constexpr int kVideoCaption = 162;

bool isOui(const QString& flag) { return flag == QStringLiteral("oui"); }

raster::Rect rectOf(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    return raster::Rect{x, y, x + w, y + h};
}

// The part (x, y, w, h) of from copied onto the same place of to.
void copyPart(QImage& to, const QImage& from, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || to.isNull() || from.isNull()) {
        return;
    }
    const auto r = rectOf(x, y, w, h);
    raster::StretchCopy(to, r, from, r);
}

class Replayer {
public:
    Replayer(const std::vector<core::TElementRecord>& journal, const ReplayParameters& p,
             media::MediaToolbox& toolbox, ReplayCanvas& canvas)
        : journal_(journal), p_(p), toolbox_(toolbox), c_(canvas) {}

    ReplayResult run();

private:
    QString msg(int n) const { return toolbox_.msg(n); }
    bool isMarker(const QString& name) const {
        return name == msg(core::msg::kDisappear) || name == msg(core::msg::kBackgroundDisappear);
    }
    // A picture of w x h may be held.
    bool sizeAllowed(std::int64_t w, std::int64_t h) const {
        return w >= 1 && h >= 1 && media::PixelBytes(w, h) <= p_.maxPictureBytes;
    }
    // Prepares the element picture of the record at index; true when it
    // could be prepared. For an earlier record it is drawn on the page.
    bool draw(int index, const core::TElementRecord& r);
    bool drawDisappearance(const core::TElementRecord& r);
    bool drawVideo(const core::TElementRecord& r);
    bool drawPicture(const core::TElementRecord& r);
    bool drawStrip(const core::TElementRecord& r, const QString& tag, bool animation);
    bool drawPanorama(const core::TElementRecord& r);
    bool drawText(const core::TElementRecord& r);
    bool drawZone(int index, const core::TElementRecord& r);
    bool drawPainted(const core::TElementRecord& r, bool keywordList);
    // Element picture onto the page at (x, y, w, h), transparently when the
    // element picture is.
    void putOnPage(int x, int y, int w, int h);

    const std::vector<core::TElementRecord>& journal_;
    const ReplayParameters& p_;
    media::MediaToolbox& toolbox_;
    ReplayCanvas& c_;
    bool atElement_ = false;
    media::PictureTarget element_;
    WinColour transparent_ = media::kClNone;
    QImage strip_;

};

void Replayer::putOnPage(int x, int y, int w, int h) {
    std::optional<WinColour> key;
    if (element_.Transparent) {
        key = element_.EffectiveTransparentColour();
    }
    if (element_.Stretch || element_.Picture.size() == QSize(w, h)) {
        DrawPictureOnPage(c_.page, element_.Picture, x, y, w, h, key);
    } else {
        // Shown at its natural size from the corner, cut to the control.
        const QImage part = media::CopyRectOf(element_.Picture, 0, 0, w, h);
        DrawPictureOnPage(c_.page, part, x, y, w, h, key);
    }
}

bool Replayer::drawDisappearance(const core::TElementRecord& r) {
    const auto& rows = c_.rows;
    const int k = r.Kind;
    const int x = rows.RowLeft[k], y = rows.RowTop[k], w = rows.RowWidth[k], h = rows.RowHeight[k];
    if (!sizeAllowed(w, h)) {
        return false;
    }
    element_ = media::PictureTarget(w, h);
    element_.SetPicture(media::CopyRectOf(c_.background, x, y, w, h));
    transparent_ = media::kClNone;
    if (!atElement_) {
        copyPart(c_.page, c_.background, x, y, w, h);
    }
    return true;
}

bool Replayer::drawVideo(const core::TElementRecord& r) {
    if (!sizeAllowed(r.Width, r.Height)) {
        return false;
    }
    element_ = media::PictureTarget(r.Width, r.Height);
    element_.NewPicture(media::kClWhite);
    media::DrawFittedCaption(element_, msg(kVideoCaption), r.Height, r.Width,
                             [this](int n) { return msg(n); });
    if (!p_.opaqueVideo) {
        element_.Transparent = true;
        element_.TransparentColour = media::kClWhite;
        transparent_ = media::kClWhite;
    }
    if (!atElement_ && r.Speed != 1) {
        putOnPage(r.Left, r.Top, r.Width, r.Height);
    }
    return true;
}

bool Replayer::drawPicture(const core::TElementRecord& r) {
    const auto& rows = c_.rows;
    const int k = r.Kind;
    const int x = rows.RowLeft[k], y = rows.RowTop[k], w = rows.RowWidth[k], h = rows.RowHeight[k];
    if (!sizeAllowed(w, h)) {
        return false;
    }
    element_ = media::PictureTarget(w, h);
    element_.Stretch = true;
    const WinColour c1 = media::FromStored(p_.swapPictureColours ? r.Colour2 : r.Colour1);
    const WinColour c2 = media::FromStored(p_.swapPictureColours ? r.Colour1 : r.Colour2);
    media::LoadResult loaded = media::LoadResult::NotFound;
    toolbox_.ShowElementPicture(element_, r.FileName, p_.tags.picture, c1, c2, r.Text, r.Effect,
                                &loaded);
    if (loaded != media::LoadResult::Loaded || element_.Picture.isNull()) {
        return false;
    }
    element_.Stretch = true;
    transparent_ = media::kClNone;
    if (!atElement_) {
        toolbox_.ApplyTransparencyFilter(element_, r.Effect);
        transparent_ = toolbox_.CurrentTransparentColour;
        putOnPage(x, y, w, h);
    }
    return true;
}

bool Replayer::drawStrip(const core::TElementRecord& r, const QString& tag, bool animation) {
    auto& rows = c_.rows;
    const int k = r.Kind;
    const int w = rows.RowWidth[k], h = rows.RowHeight[k];
    const std::int64_t frames = std::max<std::int64_t>(1, r.Colour1);
    if (!sizeAllowed(w, h) || !sizeAllowed(frames * w, h)) {
        return false;
    }
    media::PictureTarget strip(int(frames * w), h);
    media::LoadResult loaded = media::LoadResult::NotFound;
    toolbox_.ShowElementPicture(strip, r.FileName, tag, media::kClWhite, media::kClWhite,
                                QString(), r.Effect, &loaded);
    if (loaded != media::LoadResult::Loaded || strip.Picture.isNull()) {
        return false;
    }
    element_ = media::PictureTarget(w, h);
    element_.SetPicture(media::CopyRectOf(strip.Picture, 0, 0, w, h));
    transparent_ = media::kClNone;
    if (atElement_) {
        strip_ = media::CopyRectOf(strip.Picture, 0, 0, int(frames * w), h);
    }
    if (!atElement_ && r.Extra2 != 3) {
        toolbox_.ApplyTransparencyFilter(element_, r.Effect);
        transparent_ = toolbox_.CurrentTransparentColour;
        if (animation) {
            rows.RowLeft[k] = FieldNumber(r.Text, r.Left);
            rows.RowTop[k] = FieldNumber(r.Extra, r.Top);
        }
        putOnPage(rows.RowLeft[k], rows.RowTop[k], w, h);
    }
    return true;
}

bool Replayer::drawPanorama(const core::TElementRecord& r) {
    const auto& rows = c_.rows;
    const int k = r.Kind;
    const int w = rows.RowWidth[k], h = rows.RowHeight[k];
    int pw = platform::safeToInt(r.Extra);
    int ph = platform::safeToInt(r.ActionParam2);
    // A size that is no number: the picture's own, read as it loads.
    const bool ownSize = pw <= 0 || ph <= 0;
    if (ownSize && !p_.panoramaOwnSizeFallback) {
        return false;
    }
    if (!sizeAllowed(w, h) || (!ownSize && !sizeAllowed(pw, ph))) {
        return false;
    }
    media::PictureTarget picture(ownSize ? w : pw, ownSize ? h : ph);
    media::LoadResult loaded = media::LoadResult::NotFound;
    toolbox_.ShowElementPicture(picture, r.FileName, p_.tags.panorama, media::kClWhite,
                                media::kClWhite, QString(), r.Effect, &loaded);
    if (loaded != media::LoadResult::Loaded || picture.Picture.isNull()) {
        return false;
    }
    if (ownSize) {
        pw = picture.Picture.width();
        ph = picture.Picture.height();
    }
    element_ = media::PictureTarget(w, h);
    element_.SetPicture(media::CopyRectOf(picture.Picture, (pw - w) / 2, (ph - h) / 2, w, h));
    transparent_ = media::kClNone;
    if (!atElement_ && !(p_.hidePanoramaWithoutFinalImage && r.Extra2 == 3)) {
        putOnPage(r.Left, r.Top, w, h);
    }
    return true;
}

bool Replayer::drawText(const core::TElementRecord& r) {
    if (!sizeAllowed(r.Width, r.Height)) {
        return false;
    }
    element_ = media::PictureTarget(r.Width, r.Height);
    const WinColour text = media::FromStored(r.Colour1);
    const WinColour shadow = media::FromStored(r.Colour2);
    try {
        media::RenderTextElement(element_, r.FileName, r.Text, r.Effect, text, shadow,
                                 [this](int n) { return msg(n); });
    } catch (const platform::ConversionError&) {
        return false;
    }
    const WinColour key = media::TextKeyColour(text, shadow);
    element_.Transparent = true;
    element_.TransparentColour = key;
    transparent_ = key;
    if (!atElement_) {
        putOnPage(r.Left, r.Top, r.Width, r.Height);
    }
    return true;
}

bool Replayer::drawZone(int index, const core::TElementRecord& r) {
    if (!sizeAllowed(r.Width, r.Height)) {
        return false;
    }
    element_ = media::PictureTarget(r.Width, r.Height);
    element_.NewPicture(media::kClWhite);
    media::DrawFittedCaption(element_, r.FileName, r.Height, r.Width,
                             [this](int n) { return msg(n); });
    element_.Transparent = true;
    element_.TransparentColour = media::kClWhite;
    transparent_ = media::kClWhite;
    if (!atElement_ && p_.drawHotZones && ZoneStillShown(journal_, index, p_)) {
        putOnPage(r.Left, r.Top, r.Width, r.Height);
    }
    return true;
}

bool Replayer::drawPainted(const core::TElementRecord& r, bool keywordList) {
    if (!sizeAllowed(r.Width, r.Height)) {
        return false;
    }
    element_ = media::PictureTarget(r.Width, r.Height);
    element_.NewPicture(media::kClWhite);
    const auto& painter = keywordList ? p_.paintKeywordList : p_.paintLongText;
    if (!painter || !painter(element_, r) || element_.Picture.isNull()) {
        return false;
    }
    if (keywordList) {
        media::ReplaceColour(element_.Picture, media::kClWhite, media::FromStored(r.Colour2));
    }
    transparent_ = media::kClNone;
    if (!atElement_) {
        putOnPage(r.Left, r.Top, r.Width, r.Height);
        (keywordList ? c_.keywordListShown : c_.longTextShown) = true;
    }
    return true;
}

bool Replayer::draw(int index, const core::TElementRecord& r) {
    element_ = media::PictureTarget();
    transparent_ = media::kClNone;
    const int k = r.Kind;
    if (isMarker(r.FileName)) {
        return drawDisappearance(r);
    }
    if (k == kind::Video) {
        return drawVideo(r);
    }
    if (k >= kind::FirstPicture && k <= kind::LastPicture) {
        return drawPicture(r);
    }
    if (k == kind::Character) {
        return drawStrip(r, p_.tags.character, false);
    }
    if (k == kind::Panorama) {
        return drawPanorama(r);
    }
    if (k >= kind::FirstAnimation && k <= kind::LastAnimation) {
        return drawStrip(r, p_.tags.animation, true);
    }
    if (k >= kind::FirstText && k <= kind::LastText) {
        return drawText(r);
    }
    if (k >= kind::FirstZone && k <= kind::LastZone) {
        return drawZone(index, r);
    }
    if (k == kind::KeywordList || k == kind::LongText) {
        return drawPainted(r, k == kind::KeywordList);
    }
    return false;
}

ReplayResult Replayer::run() {
    ReplayResult result;
    auto& rows = c_.rows;
    int previous = 1;
    const int size = int(journal_.size());
    for (int i = 1; i < size; ++i) {
        const core::TElementRecord& r = journal_[std::size_t(i)];
        atElement_ = p_.stopIndex > 0 && i == p_.stopIndex;
        if (!ReplayDraws(r, p_)) {
            if (atElement_) {
                // The element itself lies outside what is drawn.
                result.reached = true;
                ReplayedElement e;
                e.index = i;
                e.record = r;
                e.left = r.Left;
                e.top = r.Top;
                e.width = r.Width;
                e.height = r.Height;
                result.element = std::move(e);
                return result;
            }
            continue;
        }
        const int k = r.Kind;
        const bool marker = isMarker(r.FileName);
        if (r.Column > previous + 1) {
            if (p_.onColumnJump) {
                p_.onColumnJump(previous);
            }
            for (int row = workspace::RowPositionTable::kFirst;
                 row <= workspace::RowPositionTable::kLast; ++row) {
                if (rows.RowAutoDisappear[row] == 1) {
                    copyPart(c_.page, c_.background, rows.RowLeft[row], rows.RowTop[row],
                             rows.RowWidth[row], rows.RowHeight[row]);
                }
            }
            rows.RowAutoDisappear.fill(0);
        } else if ((k == kind::KeywordList && c_.keywordListShown) ||
                   (k == kind::LongText && c_.longTextShown)) {
            copyPart(c_.page, c_.background, rows.RowLeft[k], rows.RowTop[k], rows.RowWidth[k],
                     rows.RowHeight[k]);
            (k == kind::KeywordList ? c_.keywordListShown : c_.longTextShown) = false;
        }
        previous = r.Column;
        if (k != kind::Sound) {
            rows.set(k, r.Left, r.Top, r.Width, r.Height);
            if (!marker) {
                rows.RowShownRecord[k] = i;
                if (k == kind::Video) {
                    rows.RowAutoDisappear[k] = r.Pause == 1.0 ? 1 : 0;
                } else {
                    rows.RowAutoDisappear[k] = isOui(r.AutoDisappear) ? 1 : 0;
                }
            }
        }
        const bool drawn = k != kind::Sound && draw(i, r);
        if (atElement_) {
            result.reached = true;
            ReplayedElement e;
            e.index = i;
            e.record = r;
            const bool rowPlaced = k >= kind::FirstPicture && k <= kind::LastAnimation;
            e.left = rowPlaced ? rows.RowLeft[k] : r.Left;
            e.top = rowPlaced ? rows.RowTop[k] : r.Top;
            e.width = rowPlaced ? rows.RowWidth[k] : r.Width;
            e.height = rowPlaced ? rows.RowHeight[k] : r.Height;
            e.drawn = drawn;
            if (drawn) {
                e.picture = std::move(element_);
                e.transparentColour = transparent_;
                e.strip = std::move(strip_);
            }
            result.element = std::move(e);
            return result;
        }
        if (k != kind::Sound && (isOui(r.ToBackground) || k == kind::Background)) {
            copyPart(c_.background, c_.page, rows.RowLeft[k], rows.RowTop[k], rows.RowWidth[k],
                     rows.RowHeight[k]);
        }
        if (p_.afterRecord) {
            p_.afterRecord(i, r, c_.page);
        }
    }
    result.reached = p_.stopIndex == 0;
    return result;
}

}  // namespace

ReplayResult ReplayPage(const std::vector<core::TElementRecord>& journal,
                        const ReplayParameters& parameters, media::MediaToolbox& toolbox,
                        ReplayCanvas& canvas) {
    return Replayer(journal, parameters, toolbox, canvas).run();
}

void ReplayCanvas::reset(int width, int height) {
    const int w = std::max(1, width);
    const int h = std::max(1, height);
    page = QImage(w, h, QImage::Format_RGB32);
    page.fill(0xFF000000u);
    background = page.copy();
    rows.clear();
    rows.RowAutoDisappear.fill(0);
    keywordListShown = false;
    longTextShown = false;
}

bool ReplayDraws(const core::TElementRecord& r, const ReplayParameters& p) {
    if (r.FileName.isEmpty() || r.Kind < kind::Sound || r.Kind > kind::Last) {
        return false;
    }
    if (p.stopIndex <= 0 || p.limitColumn <= 0) {
        return true;
    }
    return r.Column < p.limitColumn || (r.Column == p.limitColumn && r.Kind <= p.limitRow);
}

bool ZoneStillShown(const std::vector<core::TElementRecord>& journal, int zoneIndex,
                    const ReplayParameters& p) {
    if (zoneIndex < 1 || zoneIndex >= int(journal.size())) {
        return false;
    }
    int column = journal[std::size_t(zoneIndex)].Column;
    for (int i = zoneIndex + 1; i < int(journal.size()); ++i) {
        const auto& r = journal[std::size_t(i)];
        if (ReplayDraws(r, p)) {
            if (r.Column > column + 1) {
                return false;
            }
            column = r.Column;
        }
        if (p.stopIndex > 0 && i == p.stopIndex) {
            return true;
        }
    }
    // Without a stop index the zone stays until the journal ends.
    return p.stopIndex <= 0;
}

int FieldNumber(const QString& text, int fallback) {
    try {
        return platform::toInt(text);
    } catch (const platform::ConversionError&) {
        return fallback;
    }
}

void DrawPictureOnPage(QImage& page, const QImage& picture, int x, int y, int w, int h,
                       std::optional<WinColour> key) {
    if (page.isNull() || picture.isNull() || w <= 0 || h <= 0) {
        return;
    }
    const std::optional<QRgb> keyRgb = key ? media::KeyRgb(*key) : std::nullopt;
    const raster::Rect whole{0, 0, picture.width(), picture.height()};
    if (!keyRgb) {
        raster::StretchCopy(page, rectOf(x, y, w, h), picture, whole);
        return;
    }
    // Only the part that lies on the page is stretched and keyed.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = int(std::min<std::int64_t>(page.width(), std::int64_t(x) + w));
    const int y1 = int(std::min<std::int64_t>(page.height(), std::int64_t(y) + h));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    QImage stretched;
    const QImage* src = &picture;
    if (picture.width() != w || picture.height() != h) {
        stretched = QImage(x1 - x0, y1 - y0, QImage::Format_RGB32);
        stretched.fill(0xFF000000u);
        // The same mapping as the whole rectangle, shifted to the visible part.
        raster::StretchCopy(stretched, rectOf(x - x0, y - y0, w, h), picture, whole);
        src = &stretched;
    }
    const int sx = src == &picture ? x0 - x : 0;
    const int sy = src == &picture ? y0 - y : 0;
    for (int row = y0; row < y1; ++row) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src->constScanLine(row - y0 + sy)) + sx;
        QRgb* d = reinterpret_cast<QRgb*>(page.scanLine(row));
        for (int col = x0; col < x1; ++col, ++s) {
            if (!media::MatchesKey(*s, *keyRgb)) {
                d[col] = *s | 0xFF000000u;
            }
        }
    }
}

}  // namespace elements
