#pragma once

#include "library/viewer_sizing.h"
#include "platform/media_player.h"
#include "platform/services.h"
#include "platform/vpath.h"

#include <QMainWindow>
#include <QStringList>

#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QScrollArea;

namespace gif {
class TGIFImage;
}
namespace widgets {
class MediaControlBar;
}

namespace library {

class SlidePicture;

// The zoom viewer ("magnifier"): one media file in a window sized to it,
// pictures at full size, at fixed zoom levels or fitted to the screen,
// videos and sounds played.
namespace viewer {

// The open dialog's filter, as the viewer has always offered it.
QString OpenFilter();

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the program's; the first, when present, is the file.
    TForm1(const platform::Services& services, QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    QSize naturalSize() const { return natural_; }
    QSize imageSize() const { return image_; }
    int ViewerScreenWidth() const { return screenWidth_; }
    platform::MediaPlayer* player() const { return player_.get(); }
    QAction* zoomItem(ZoomLevel level) const;

    void Mode1Click();  // "Open..."
    void zoomClick(ZoomLevel level);
    void Stretcher1Click();  // "Fit to Screen"

    QScrollArea* ScrollBox;
    QFrame* Panel1;
    SlidePicture* Image1;
    gif::TGIFImage* GIFImage1;
    widgets::MediaControlBar* MediaPlayer1;
    QMenu* Mode2;  // the "Zoom" menu
    QAction* Mode1;

signals:
    // The start-up's open dialog was refused: the program ends.
    void startCancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    bool LoadViewerFile(const platform::VPath& file);
    void OpenViewerMedia(const platform::VPath& file, bool sound);
    void sizeWindow();
    void followVideo();
    std::optional<platform::VPath> askForFile();
    void showCaption(const platform::VPath& file);

    const platform::Services& services_;
    QStringList arguments_;
    std::unique_ptr<platform::MediaPlayer> player_;
    std::map<ZoomLevel, QAction*> zoomItems_;
    QActionGroup* zoomGroup_ = nullptr;
    bool started_ = false;
    int screenWidth_ = 640;
    QSize natural_;
    QSize image_;
};

}  // namespace viewer
}  // namespace library
