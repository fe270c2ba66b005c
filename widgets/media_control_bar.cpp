#include "widgets/media_control_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace widgets {
namespace {

QToolButton* makeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                        const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

int sliderValue(qint64 ms) {
    return int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
}

}  // namespace

MediaControlBar::MediaControlBar(QWidget* parent)
    : QWidget(parent),
      play_(makeButton(this, "PlayButton", QStyle::SP_MediaPlay, QStringLiteral("Play"))),
      pause_(makeButton(this, "PauseButton", QStyle::SP_MediaPause, QStringLiteral("Pause"))),
      stop_(makeButton(this, "StopButton", QStyle::SP_MediaStop, QStringLiteral("Stop"))),
      eject_(makeButton(this, "EjectButton", QStyle::SP_TitleBarCloseButton, QStringLiteral("Eject"))),
      slider_(new QSlider(Qt::Horizontal, this)), time_(new QLabel(this)) {
    slider_->setObjectName(QStringLiteral("PositionSlider"));
    time_->setObjectName(QStringLiteral("TimeLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    row->addWidget(play_);
    row->addWidget(pause_);
    row->addWidget(stop_);
    row->addWidget(eject_);
    eject_->hide();
    row->addWidget(slider_, 1);
    row->addWidget(time_);

    connect(play_, &QToolButton::clicked, this, [this] { click(Button::Play); });
    connect(pause_, &QToolButton::clicked, this, [this] { click(Button::Pause); });
    connect(stop_, &QToolButton::clicked, this, [this] { click(Button::Stop); });
    connect(eject_, &QToolButton::clicked, this, [this] { click(Button::Eject); });
    connect(slider_, &QSlider::sliderReleased, this, &MediaControlBar::seekToSlider);
    connect(slider_, &QSlider::valueChanged, this, [this] {
        if (!showing_ && !slider_->isSliderDown()) {
            seekToSlider();
        }
    });
    setPlayer(nullptr);
}

void MediaControlBar::setPlayer(platform::MediaPlayer* player) {
    if (player_) {
        player_->disconnect(this);
    }
    player_ = player;
    if (player) {
        connect(player, &platform::MediaPlayer::modeChanged, this, &MediaControlBar::showMode);
        connect(player, &platform::MediaPlayer::positionChanged, this,
                &MediaControlBar::showPosition);
        connect(player, &platform::MediaPlayer::lengthChanged, this,
                &MediaControlBar::showLength);
        connect(player, &QObject::destroyed, this, [this] { setPlayer(nullptr); });
    }
    showLength(player ? player->length() : 0);
    showPosition(player ? player->position() : 0);
    showMode();
}

QString MediaControlBar::TimeText(qint64 ms) {
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    if (h > 0) {
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

void MediaControlBar::setVisibleButtons(const QList<Button>& buttons) {
    play_->setVisible(buttons.contains(Button::Play));
    pause_->setVisible(buttons.contains(Button::Pause));
    stop_->setVisible(buttons.contains(Button::Stop));
    eject_->setVisible(buttons.contains(Button::Eject));
}

void MediaControlBar::setPositionVisible(bool visible) {
    slider_->setVisible(visible);
    time_->setVisible(visible);
}

void MediaControlBar::setEnabledButtons(const QList<Button>& buttons) {
    autoEnable_ = false;
    play_->setEnabled(buttons.contains(Button::Play));
    pause_->setEnabled(buttons.contains(Button::Pause));
    stop_->setEnabled(buttons.contains(Button::Stop));
    eject_->setEnabled(buttons.contains(Button::Eject));
}

void MediaControlBar::click(Button button) {
    emit buttonClicked(button);
    if (!player_ || commandsByOwner_) {
        return;
    }
    switch (button) {
        case Button::Play:
            if (player_->mode() == platform::MediaPlayer::Mode::Paused) {
                player_->resume();
            } else {
                player_->play();
            }
            break;
        case Button::Pause: player_->pause(); break;
        case Button::Stop: player_->stop(); break;
        case Button::Eject: break;
    }
}

void MediaControlBar::showMode() {
    using Mode = platform::MediaPlayer::Mode;
    const Mode mode = player_ ? player_->mode() : Mode::NotReady;
    slider_->setEnabled(mode != Mode::NotReady && mode != Mode::NotOpen && lengthMs_ > 0);
    if (!autoEnable_) {
        return;
    }
    play_->setEnabled(mode == Mode::Stopped || mode == Mode::Paused);
    pause_->setEnabled(mode == Mode::Playing);
    stop_->setEnabled(mode == Mode::Playing || mode == Mode::Paused);
}

void MediaControlBar::showPosition(qint64 positionMs) {
    positionMs_ = positionMs;
    if (!slider_->isSliderDown()) {
        showing_ = true;
        slider_->setValue(sliderValue(positionMs));
        showing_ = false;
    }
    time_->setText(TimeText(positionMs_) + QStringLiteral(" / ") + TimeText(lengthMs_));
}

void MediaControlBar::showLength(qint64 lengthMs) {
    lengthMs_ = std::max<qint64>(lengthMs, 0);
    showing_ = true;
    slider_->setRange(0, sliderValue(lengthMs_));
    slider_->setPageStep(std::max(1, sliderValue(lengthMs_ / 10)));
    slider_->setSingleStep(std::max(1, sliderValue(lengthMs_ / 100)));
    showing_ = false;
    showPosition(positionMs_);
    showMode();
}

void MediaControlBar::seekToSlider() {
    if (player_) {
        player_->seek(slider_->value());
    }
}

}  // namespace widgets
