#include "player/video_surface.h"

#include <QMouseEvent>

namespace player {

TInvPanel::TInvPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoPanel"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
    hide();
}

void TInvPanel::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (onClick)
        onClick();
}

void TInvPanel::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (onMove)
        onMove(event->globalPosition().toPoint());
}

VideoSurface::VideoSurface(QWidget& window) : window_(window) {
    using B = widgets::MediaControlBar::Button;
    bar_ = new widgets::MediaControlBar(&window);
    bar_->setObjectName(QStringLiteral("VideoPlayer"));
    bar_->setVisibleButtons({B::Play, B::Stop, B::Eject});
    bar_->setPositionVisible(false);
    bar_->setCommandsByOwner(true);
    setEnabledButtons({.play = false, .stop = true, .eject = true});
    bar_->resize(bar_->sizeHint());
    bar_->hide();
    QObject::connect(bar_.data(), &widgets::MediaControlBar::buttonClicked, bar_.data(),
                     [this](B b) {
                         if (!onBarClick)
                             return;
                         if (b == B::Play)
                             onBarClick(MediaButton::Play);
                         else if (b == B::Stop)
                             onBarClick(MediaButton::Stop);
                         else if (b == B::Eject)
                             onBarClick(MediaButton::Eject);
                     });
}

VideoSurface::~VideoSurface() {
    releasePanel();
    delete bar_.data();
}

void VideoSurface::setBarPlayer(platform::MediaPlayer* player) { bar_->setPlayer(player); }

void VideoSurface::createPanel() {
    releasePanel();
    panel_ = new TInvPanel(&window_);
    panel_->onClick = [this] {
        if (onPanelClick)
            onPanelClick();
    };
    panel_->onMove = [this](QPoint globalPos) {
        if (onPanelMove)
            onPanelMove(globalPos);
    };
    panel_->setGeometry(panelRect_);
}

void VideoSurface::releasePanel() {
    delete panel_.data();
    panel_ = nullptr;
}

void VideoSurface::setPanelGeometry(const QRect& rect) {
    panelRect_ = rect;
    if (panel_)
        panel_->setGeometry(rect);
}

QRect VideoSurface::panelGeometry() const { return panelRect_; }

void VideoSurface::setPanelVisible(bool visible) {
    if (panel_) {
        panel_->setVisible(visible);
        if (visible)
            panel_->raise();
    }
}

bool VideoSurface::panelVisible() const { return panel_ && panel_->isVisible(); }

QSize VideoSurface::barSize() const { return bar_->size(); }

void VideoSurface::setBarPosition(const QPoint& topLeft) { bar_->move(topLeft); }

QRect VideoSurface::barGeometry() const { return bar_->geometry(); }

void VideoSurface::setBarVisible(bool visible) {
    bar_->setVisible(visible);
    if (visible)
        bar_->raise();
}

bool VideoSurface::barVisible() const { return bar_->isVisible(); }

void VideoSurface::setEnabledButtons(const MediaButtons& enabled) {
    using B = widgets::MediaControlBar::Button;
    enabled_ = enabled;
    QList<B> on;
    if (enabled.play)
        on << B::Play;
    if (enabled.stop)
        on << B::Stop;
    if (enabled.eject)
        on << B::Eject;
    bar_->setEnabledButtons(on);
}

}  // namespace player
