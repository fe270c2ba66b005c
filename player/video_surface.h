#pragma once

#include "player/media_elements.h"
#include "widgets/media_control_bar.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace player {

// The video's display: a borderless panel with no background of its own,
// hidden when made; a click on it goes to onClick, the pointer's moves
// over it (in screen coordinates) to onMove.
class TInvPanel : public QWidget {
    Q_OBJECT
public:
    explicit TInvPanel(QWidget* parent);
    std::function<void()> onClick;
    std::function<void(QPoint globalPos)> onMove;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The video panel and its control bar on the player's window: the bar is
// the shared control bar with Play, Stop and Eject only, enabled as the
// media routines say, its clicks going to barClicked (which gives the
// command after its handler). The panel is made per video and released
// with it.
class VideoSurface : public MediaSurface {
public:
    explicit VideoSurface(QWidget& window);
    ~VideoSurface() override;

    // Where the panel's clicks and the bar's buttons go.
    std::function<void()> onPanelClick;
    // Where the pointer's moves over the panel go, in screen coordinates.
    std::function<void(QPoint globalPos)> onPanelMove;
    std::function<void(MediaButton)> onBarClick;
    // The player whose position the bar follows.
    void setBarPlayer(platform::MediaPlayer* player);

    void createPanel() override;
    void releasePanel() override;
    QWidget* panelWidget() const override { return panel_.data(); }
    void setPanelGeometry(const QRect& rect) override;
    QRect panelGeometry() const override;
    void setPanelVisible(bool visible) override;
    bool panelVisible() const override;
    QSize barSize() const override;
    void setBarPosition(const QPoint& topLeft) override;
    QRect barGeometry() const override;
    void setBarVisible(bool visible) override;
    bool barVisible() const override;
    void setEnabledButtons(const MediaButtons& enabled) override;
    MediaButtons enabledButtons() const override { return enabled_; }

    widgets::MediaControlBar& bar() { return *bar_; }

private:
    QWidget& window_;
    QPointer<TInvPanel> panel_;
    QRect panelRect_;
    QPointer<widgets::MediaControlBar> bar_;
    MediaButtons enabled_;
};

}  // namespace player
