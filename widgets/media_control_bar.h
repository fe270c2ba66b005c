#pragma once

#include "platform/media_player.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace widgets {

// The bar under or over a media display that the dialogs and the player
// show: play, pause, stop, a position slider and the elapsed and total
// time, over any MediaPlayer. Its parts carry the object names
// "PlayButton", "PauseButton", "StopButton", "PositionSlider" and
// "TimeLabel". Play resumes a paused play and starts a new one otherwise;
// a slider moved by the user seeks when it is let go (or at once for a key
// or a click on its groove). The player's bar shows only some buttons
// (Eject among them, "EjectButton"), enables them as its owner says and
// leaves the commands to its owner.
class MediaControlBar : public QWidget {
    Q_OBJECT
public:
    enum class Button { Play, Pause, Stop, Eject };

    explicit MediaControlBar(QWidget* parent = nullptr);

    // nullptr leaves every part disabled.
    void setPlayer(platform::MediaPlayer* player);
    platform::MediaPlayer* player() const { return player_.data(); }

    // The buttons shown: Play, Pause and Stop unless told otherwise.
    void setVisibleButtons(const QList<Button>& buttons);
    // The slider and the time label shown (the default) or hidden.
    void setPositionVisible(bool visible);
    // From now on the buttons are enabled as given, whatever the mode.
    void setEnabledButtons(const QList<Button>& buttons);
    // The bar only reports its buttons: the owner gives the commands.
    void setCommandsByOwner(bool byOwner) { commandsByOwner_ = byOwner; }

    // "m:ss", or "h:mm:ss" from one hour on.
    static QString TimeText(qint64 ms);

signals:
    // Sent before the button's command goes to the player, so the owner can
    // set the positions of the play it starts.
    void buttonClicked(widgets::MediaControlBar::Button button);

private:
    void click(Button button);
    void showMode();
    void showPosition(qint64 positionMs);
    void showLength(qint64 lengthMs);
    void seekToSlider();

    QPointer<platform::MediaPlayer> player_;
    QToolButton* play_;
    QToolButton* pause_;
    QToolButton* stop_;
    QToolButton* eject_;
    QSlider* slider_;
    QLabel* time_;
    qint64 lengthMs_ = 0;
    qint64 positionMs_ = 0;
    bool showing_ = false;
    bool autoEnable_ = true;
    bool commandsByOwner_ = false;
};

}  // namespace widgets
