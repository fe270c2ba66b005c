#pragma once

#include "platform/media_player.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

namespace widgets {
class MediaControlBar;
}
namespace workspace {
class WorkspaceContext;
}

namespace elements {

class ElementMedia;

// The media preview of the video and sound dialogs: the display panel (video
// only), the shared control bar with Prev, the position, and start and end
// with their take-position buttons, over one platform::MediaPlayer of the
// program's factory. The medium's length and natural size are the probe's
// answer, known when open() returns.
//
// Start, end and position follow the spin edits' rule that a maximum of 0
// means no limit: a medium whose length reads 0, or no medium, lets any
// value stand.
class MediaPreview : public QWidget {
    Q_OBJECT
public:
    // The display panel's size.
    static constexpr int kPanelWidth = 121;
    static constexpr int kPanelHeight = 113;

    // withDisplay: the video's panel; zeroLengthLimits: a start or end
    // beyond a length of 0 is set back to 0 (the sound), instead of kept
    // (the video).
    MediaPreview(workspace::WorkspaceContext& ctx, ElementMedia& media, bool withDisplay,
                 bool zeroLengthLimits, QWidget* parent);
    ~MediaPreview() override;

    // Locates the drive-less path and opens it, held at its start. False
    // when it is on no drive (its message shown) or the player refuses it
    // (the player's error in the error box); the preview is then closed.
    bool open(const QString& driveLessPath, const QString& tag);
    void close();
    bool isOpen() const { return open_; }
    qint64 lengthMs() const { return lengthMs_; }
    QSize naturalSize() const { return naturalSize_; }
    platform::MediaPlayer* player() const { return player_.get(); }

    // The maximum of start and end, and of the position; 0 is no limit.
    void setStartEndMaximum(qint64 maximumMs);
    void setPositionMaximum(qint64 maximumMs);
    // Start, end and position shown or hidden, with their labels and buttons.
    void showLimits(bool on);

    int startMs() const;
    int endMs() const;
    void setStartMs(int ms);
    void setEndMs(int ms);
    void setPositionMs(int ms);
    // Start and end as a record stored them: kept as they are, not set back
    // to the length of a medium that reads 0.
    void setStoredRange(int startMs, int endMs);

    // The handlers of the preview.
    void PrevClick();
    void StopClicked();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void BitBtn2Click();
    void BitBtn3Click();

    QFrame* Panel = nullptr;
    widgets::MediaControlBar* MediaPlayer1 = nullptr;
    QPushButton* PrevBtn = nullptr;
    QSpinBox* SpinEdit1 = nullptr;  // start
    QSpinBox* SpinEdit2 = nullptr;  // end
    QSpinBox* SpinEdit3 = nullptr;  // position
    QLabel* StartLabel = nullptr;
    QLabel* EndLabel = nullptr;
    QPushButton* BitBtn2 = nullptr;  // start := position
    QPushButton* BitBtn3 = nullptr;  // end := position

private:
    void showPlayer(bool on);
    static void setMaximum(QSpinBox* spin, qint64 maximumMs);
    void clampLimit(QSpinBox* spin);

    workspace::WorkspaceContext& ctx_;
    ElementMedia& media_;
    bool zeroLengthLimits_;
    std::unique_ptr<platform::MediaPlayer> player_;
    bool open_ = false;
    qint64 lengthMs_ = 0;
    QSize naturalSize_{0, 0};
};

}  // namespace elements
