#pragma once

#include "library/slides.h"
#include "platform/media_player.h"
#include "platform/services.h"
#include "platform/vpath.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace platform {
class Timer;
}
namespace gif {
class TGIFImage;
}
namespace widgets {
class MediaControlBar;
}

namespace library {

// A picture painted scaled from its decoded image into the widget's area:
// a fitted or stretched picture is never stored at its shown size.
class SlidePicture : public QWidget {
    Q_OBJECT
public:
    explicit SlidePicture(QWidget* parent = nullptr);
    void setPicture(QImage picture);
    const QImage& picture() const { return picture_; }
signals:
    void clicked();
protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
private:
    QImage picture_;
};

// The slide show window: every file of a folder's list in turn, pictures
// fitted to the show's size (or at their natural size with scroll bars),
// GIFs animated, videos and sounds played; the next slide on a click or
// after the settings' seconds.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(const platform::Services& services, platform::VPath folder, QStringList files,
           SlideSettings settings, QWidget* parent = nullptr);
    ~TForm3() override;

    int SlideIndex() const { return slideIndex_; }
    int ShowWidth() const { return showWidth_; }
    int ShowHeight() const { return showHeight_; }
    bool timerRunning() const;
    platform::MediaPlayer* player() const { return player_.get(); }

    void Image1Click();  // the next slide

    QScrollArea* ScrollBox;
    QWidget* Canvas;
    SlidePicture* Image1;
    gif::TGIFImage* gifimage1;
    QLabel* Label1;
    QWidget* Panel1;
    widgets::MediaControlBar* MediaPlayer1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void FormActivate();
    void ShowSlide(const QString& name);
    // Loads the slide; its natural size, or nothing for a blank slide.
    std::optional<QSize> LoadSlide(const platform::VPath& file);
    std::optional<QSize> OpenSlideMedia(const platform::VPath& file, bool video);
    void MediaPlayer1Notify(const platform::MediaPlayer::Notice& notice);
    void layOut(QSize natural);
    void startTimer();
    void closeMedia();

    const platform::Services& services_;
    platform::VPath folder_;
    QStringList files_;
    SlideSettings settings_;
    std::unique_ptr<platform::Timer> Timer1;
    std::unique_ptr<platform::MediaPlayer> player_;
    platform::MediaPlayer::PlayId currentPlay_ = 0;
    int slideIndex_ = 0;
    int showWidth_ = 640;
    int showHeight_ = 480;
    bool activated_ = false;
    bool gifSlide_ = false;
    bool videoSlide_ = false;
    QSize natural_;
};

// The slide show settings: how slides advance, the background colour and
// what is shown. OK starts the show; Cancel closes without one.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(const platform::Services& services, platform::VPath folder, QStringList files,
           QWidget* parent = nullptr);

    const SlideSettings& settings() const { return settings_; }
    void PaintBox1Click();
    void BitBtn1Click();

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit1;
    QWidget* PaintBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void paintColour();

    const platform::Services& services_;
    platform::VPath folder_;
    QStringList files_;
    SlideSettings settings_;
};

}  // namespace library
