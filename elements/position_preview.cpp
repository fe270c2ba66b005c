// The positioning editor's preview: the element's appearance drawn by the
// editor's own transition engine from its page timer, the frames of
// characters and animations, and the video on the media player.
#include "elements/position_editor_model.h"

#include "core/kinds.h"
#include "media/pixels.h"
#include "media/text_drawing.h"
#include "platform/errors.h"
#include "raster/stretch_copy.h"

#include <algorithm>

namespace elements {

namespace kind = core::kind;

namespace {

constexpr int kFramesWhileSound = 259;
constexpr int kFramesCounted = 260;
constexpr int kFramesMoving = 261;
constexpr int kWithItsSound = 194;

bool isAnimation(int k) { return k >= kind::FirstAnimation && k <= kind::LastAnimation; }

// Round to the nearest integer, halves to even.
int roundHalfEven(double v) { return int(std::nearbyint(v)); }

}  // namespace

std::optional<media::WinColour> PositionEditorModel::filterColour(const QString& effect,
                                                                  const QImage& picture) const {
    if (effect == msg(201)) {
        return media::kClWhite;
    }
    if (effect == msg(202)) {
        return media::kClBlack;
    }
    if (effect == msg(203) && !picture.isNull()) {
        return media::BottomLeftColour(picture);
    }
    return std::nullopt;
}

bool PositionEditorModel::startPreview(const ReplayedElement& e) {
    if (!timer_) {
        return false;
    }
    const core::TElementRecord& r = e.record;
    const int k = r.Kind;
    const int speed = std::clamp(r.Speed, 1, 100);
    const int x = elementRect_.x(), y = elementRect_.y();
    const int w = elementRect_.width(), h = elementRect_.height();
    pageCopy_ = canvas_.page.copy();
    elementVisible_ = false;
    handlesVisible_ = false;
    if (paletteState_ == PaletteState::Shown) {
        paletteState_ = PaletteState::Parked;
    }
    previewing_ = true;
    if (k == kind::Video) {
        startVideoPreview(e);
        return true;
    }
    QString transition = r.Transition;
    int intervalMs = 2;
    int step = std::max(1, speed / 10);
    tin_ = transitions::TransitionInputs{x, y, w, h, r.Extra2};
    if (k == kind::Character || isAnimation(k)) {
        const int count = std::max(1, r.Colour1);
        const auto key = filterColour(r.Effect, e.strip);
        frames_ = media::MaskedImageList(w, h);
        media::SplitStripToImageList(e.strip, frames_, count, h, w, key, {});
        framesTransparent_ = key.has_value();
        PosiFrame = 0;
        finalImage_ = r.Extra2;
        intervalMs = 3000 / speed;
        step = speed / 10;
        if (k == kind::Character) {
            if (r.Extra == msg(kWithItsSound)) {
                transition = msg(kFramesWhileSound);
                if (host_.player) {
                    try {
                        if (toolbox_.OpenElementMedia(r.Text, *host_.player,
                                                      QStringLiteral("Perso posi2"), nullptr,
                                                      platform::MediaPlayer::OpenMode::Play)) {
                            host_.player->play();
                        }
                    } catch (const platform::Error& error) {
                        show(QString::fromUtf8(error.what()));
                    }
                }
            } else {
                transition = msg(kFramesCounted);
                loopsDone_ = 0;
                loops_ = std::max(0, r.Colour2);
            }
        } else {
            transition = msg(kFramesMoving);
            startX_ = x;
            startY_ = y;
            arrivalX_ = FieldNumber(r.Text, x);
            arrivalY_ = FieldNumber(r.Extra, y);
            PosiSegments = std::max(1, r.Colour2);
            PosiSegment = 0;
        }
        work_ = QImage();
    } else {
        // The picture as the page shows it at the end of the appearance.
        std::optional<media::WinColour> key;
        if (k >= kind::FirstText) {
            key = transparent_;
        } else if (k != kind::Panorama) {
            key = filterColour(r.Effect, element_.Picture);
        }
        if (k == kind::Panorama) {
            intervalMs = 100 / speed;
            work_ = media::CopyRectOf(element_.Picture, 0, 0, w, h);
        } else {
            work_ = media::CopyRectOf(canvas_.page, x, y, w, h);
            QImage picture(w, h, QImage::Format_RGB32);
            if (element_.Stretch) {
                raster::StretchCopy(picture, raster::Rect{0, 0, w, h}, element_.Picture,
                                    raster::Rect{0, 0, element_.Picture.width(),
                                                 element_.Picture.height()});
            } else {
                picture = media::CopyRectOf(element_.Picture, 0, 0, w, h);
            }
            DrawPictureOnPage(work_, picture, 0, 0, w, h, key);
        }
    }
    const int number = engine_->TransitionNumber(transition);
    if (number == transitions::kUnknownTransition) {
        // Message 40 has been shown: no preview, the page as it was.
        previewing_ = false;
        state_.PosiPreview = false;
        replayNeeded_ = false;
        endOperation();
        return true;
    }
    tstate_ = transitions::TransitionState{number, 0, step, false};
    timer_->start(intervalMs);
    return true;
}

void PositionEditorModel::startVideoPreview(const ReplayedElement& e) {
    const core::TElementRecord& r = e.record;
    videoPlaying_ = false;
    bool opened = false;
    if (host_.player) {
        try {
            media::MediaOpened result;
            opened = toolbox_.OpenElementMedia(r.FileName, *host_.player,
                                               QStringLiteral("video1 posi"), host_.videoDisplay,
                                               platform::MediaPlayer::OpenMode::Hold, &result);
            if (opened) {
                host_.player->setDisplayRect(QRect(0, 0, elementRect_.width(),
                                                   elementRect_.height()));
                host_.player->setPositions(r.Colour1, r.Colour2);
                host_.player->seek(r.Colour1);
                videoPlay_ = host_.player->play();
                if (videoWait_) {
                    videoWait_->start(kVideoStartWaitMs);
                }
                if (host_.player->mode() == platform::MediaPlayer::Mode::Playing) {
                    videoPlaying_ = true;
                    videoWait_->stop();
                }
            }
        } catch (const platform::Error& error) {
            show(QString::fromUtf8(error.what()));
            opened = false;
        }
    }
    if (!opened) {
        previewing_ = false;
        state_.PosiPreview = false;
        replayNeeded_ = false;
        endOperation();
    }
}

bool PositionEditorModel::videoShown() const {
    return previewing_ && PosiRow == kind::Video && videoPlaying_;
}

void PositionEditorModel::MediaPlayer1Notify(const platform::MediaPlayer::Notice& notice) {
    // Only the play this preview started ends it; a late notice of an
    // earlier element is ignored.
    if (!previewing_ || PosiRow != kind::Video || notice.play != videoPlay_) {
        return;
    }
    endPreview();
    if (host_.changed) {
        host_.changed();
    }
}

void PositionEditorModel::stopPreview() {
    if (!previewing_) {
        return;
    }
    if (host_.player && host_.player->mode() == platform::MediaPlayer::Mode::Playing &&
        (PosiRow == kind::Video || PosiRow == kind::Character)) {
        host_.player->stop();
        return;
    }
    if (isAnimation(PosiRow)) {
        PosiSegments = PosiSegment;
    } else {
        tstate_.TransitionDone = true;
    }
}

void PositionEditorModel::Timer1Timer() {
    if (!previewing_) {
        return;
    }
    if (!tstate_.TransitionDone) {
        engine_->TransitionStep(tstate_, tin_, work_, canvas_.page);
    } else {
        endPreview();
    }
    if (host_.changed) {
        host_.changed();
    }
}

void PositionEditorModel::endPreview() {
    if (timer_) {
        timer_->stop();
    }
    if (videoWait_) {
        videoWait_->stop();
    }
    if (host_.player && (PosiRow == kind::Video || PosiRow == kind::Character)) {
        host_.player->close();
    }
    previewing_ = false;
    videoPlaying_ = false;
    state_.PosiPreview = false;
    replayNeeded_ = false;
    frames_.Clear();
    endOperation();
}

void PositionEditorModel::drawFrame(int index, int x, int y) {
    const int w = frames_.Width(), h = frames_.Height();
    if (framesTransparent_ && pageCopy_) {
        // The frame over the page as it is under the element.
        raster::StretchCopy(canvas_.page, raster::Rect{x, y, x + w, y + h}, *pageCopy_,
                            raster::Rect{x, y, x + w, y + h});
    }
    frames_.Draw(canvas_.page, x, y, index,
                 framesTransparent_ ? media::MaskedImageList::DrawingStyle::Transparent
                                    : media::MaskedImageList::DrawingStyle::Normal);
}

void PositionEditorModel::drawEndFrame() {
    const int last = std::max(0, frames_.Count() - 1);
    if (finalImage_ == 1) {
        PosiFrame = 0;
    } else if (finalImage_ == 2) {
        PosiFrame = last;
    }
    if ((finalImage_ == 1 || finalImage_ == 2) && frames_.HasPicture(PosiFrame)) {
        drawFrame(PosiFrame, tin_.X, tin_.Y);
        element_.SetPicture(frames_.Image(PosiFrame));
    }
}

void PositionEditorModel::previewFrames(int number, transitions::TransitionState& state,
                                        const transitions::TransitionInputs& in) {
    const int count = std::max(1, frames_.Count());
    auto advance = [&] {
        ++PosiFrame;
        if (PosiFrame >= count) {
            PosiFrame = 0;
            return true;
        }
        return false;
    };
    if (number == transitions::kStepFramesWhileSound) {
        if (host_.player && host_.player->mode() == platform::MediaPlayer::Mode::Playing) {
            advance();
            drawFrame(PosiFrame, in.X, in.Y);
            return;
        }
        drawEndFrame();
        if (host_.player) {
            host_.player->close();
        }
        state.TransitionDone = true;
        return;
    }
    if (number == transitions::kStepFramesCounted) {
        if (advance()) {
            ++loopsDone_;
        }
        if (loopsDone_ < loops_) {
            drawFrame(PosiFrame, in.X, in.Y);
            return;
        }
        drawEndFrame();
        state.TransitionDone = true;
        return;
    }
    // Moving: segment j at (X + j dx, Y + j dy); the end falls short of the
    // arrival point by the remainders of the divisions.
    const int n = std::max(1, PosiSegments);
    const double dx = (arrivalX_ - startX_) / n;
    const double dy = (arrivalY_ - startY_) / n;
    auto at = [&](int j) {
        return QPoint(roundHalfEven(startX_ + j * dx), roundHalfEven(startY_ + j * dy));
    };
    const int k = PosiSegment;
    const int w = frames_.Width(), h = frames_.Height();
    auto restore = [&](QPoint p) {
        if (pageCopy_) {
            raster::StretchCopy(canvas_.page, raster::Rect{p.x(), p.y(), p.x() + w, p.y() + h},
                                *pageCopy_, raster::Rect{p.x(), p.y(), p.x() + w, p.y() + h});
        }
    };
    if (k < PosiSegments) {
        if (k > 0) {
            restore(at(k - 1));
        }
        const QPoint p = at(k);
        frames_.Draw(canvas_.page, p.x(), p.y(), PosiFrame,
                     framesTransparent_ ? media::MaskedImageList::DrawingStyle::Transparent
                                        : media::MaskedImageList::DrawingStyle::Normal);
        advance();
        PosiSegment = k + 1;
        lastMovingPoint_ = p;
        return;
    }
    if (k > 0) {
        restore(at(k - 1));
    }
    const int last = std::max(0, frames_.Count() - 1);
    if (finalImage_ == 1) {
        PosiFrame = 0;
    } else if (finalImage_ == 2) {
        PosiFrame = last;
    }
    const QPoint end = at(k);
    lastMovingPoint_ = end;
    if (finalImage_ != 3 && frames_.HasPicture(PosiFrame)) {
        frames_.Draw(canvas_.page, end.x(), end.y(), PosiFrame,
                     framesTransparent_ ? media::MaskedImageList::DrawingStyle::Transparent
                                        : media::MaskedImageList::DrawingStyle::Normal);
    }
    state.TransitionDone = true;
}

}  // namespace elements
