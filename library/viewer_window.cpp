#include "library/viewer_window.h"

#include "formats/metafile.h"
#include "library/slide_show.h"
#include "library/slides.h"
#include "media/picture_decoder.h"
#include "platform/command_line.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "widgets/gif_image.h"
#include "widgets/media_control_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

namespace library::viewer {

namespace {

constexpr qint64 kMaxFileBytes = qint64(512) << 20;
constexpr QSize kPlayerBarSize(85, 20);

struct ZoomItem {
    ZoomLevel level;
    const char* objectName;
    const char* text;
};

constexpr ZoomItem kZoomItems[] = {
    {ZoomLevel::FullSize, "Taillrelle1", "Full-size"},
    {ZoomLevel::FitToScreen, "Stretcher1", "Fit to Screen"},
    {ZoomLevel::Zoom75, "Zoom751", "Zoom 75%"},
    {ZoomLevel::Zoom50, "Zoom501", "Zoom 50%"},
    {ZoomLevel::Zoom25, "Zoom251", "Zoom 25%"},
    {ZoomLevel::Zoom125, "Zoom1251", "Zoom 125%"},
    {ZoomLevel::Zoom150, "Zoom1501", "Zoom 150%"},
    {ZoomLevel::Zoom200, "Zoom2001", "Zoom 200%"},
    {ZoomLevel::Zoom300, "Zoom3001", "Zoom 300%"},
};

bool isVideoCaption(const QString& caption) {
    const QString ext = platform::VPath(caption).extensionUpper();
    return IsSlideVideo(ext);
}

}  // namespace

QString OpenFilter() {
    return QStringLiteral(
        "Tout (*.bmp;*.ico;*.jpg;*.jpeg;*.gif;*.emf;*.wmf;*.wav;*mid;*.mp3)|*.bmp;*.jpg;*.jpeg;"
        "*.gif;*.ico;*.emf;*.wmf;*.avi;*.mov;*.mpeg;*.mpg;*.wav;*.mid;*.mp3|Bitmaps (*.bmp)|"
        "*.bmp|Ic\u00f4nes (*.ico)|*.ico|M\u00e9taFichiers am\u00e9lior\u00e9s (*.emf)|*.emf|"
        "MetaFichiers (*.wmf)|*.wmf|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|"
        "Films (*.avi;*.mov;*.mpeg)|*.avi;*.mov;*.mpeg;*.mpg|Sons(*.wav;*.mid)|*.wav;*.mid;*.mp3");
}

TForm1::TForm1(const platform::Services& services, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), services_(services), arguments_(std::move(arguments)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tessaly Viewer"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    Mode1 = file->addAction(QStringLiteral("Open..."));
    Mode1->setObjectName(QStringLiteral("Mode1"));
    connect(Mode1, &QAction::triggered, this, &TForm1::Mode1Click);
    Mode2 = menuBar()->addMenu(QStringLiteral("Zoom"));
    Mode2->setObjectName(QStringLiteral("Mode2"));
    zoomGroup_ = new QActionGroup(this);
    zoomGroup_->setExclusive(true);
    for (const ZoomItem& item : kZoomItems) {
        QAction* action = Mode2->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::fromLatin1(item.objectName));
        action->setCheckable(true);
        zoomGroup_->addAction(action);
        zoomItems_[item.level] = action;
        const ZoomLevel level = item.level;
        connect(action, &QAction::triggered, this, [this, level] {
            if (level == ZoomLevel::FitToScreen) {
                Stretcher1Click();
            } else {
                zoomClick(level);
            }
        });
    }
    zoomItems_[ZoomLevel::FullSize]->setChecked(true);
    Mode2->setDefaultAction(zoomItems_[ZoomLevel::FullSize]);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(ScrollBox);
    Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    ScrollBox->setWidget(Panel1);
    Image1 = new SlidePicture(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(1, 1);
    GIFImage1 = new gif::TGIFImage(Panel1, services_.clock);
    GIFImage1->setObjectName(QStringLiteral("GIFImage1"));
    GIFImage1->setAutoSize(true);
    GIFImage1->setCenter(true);
    GIFImage1->hide();
    MediaPlayer1 = new widgets::MediaControlBar(Panel1);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    MediaPlayer1->resize(kPlayerBarSize);
    MediaPlayer1->hide();
    if (services_.mediaPlayers) {
        player_ = services_.mediaPlayers->create();
        MediaPlayer1->setPlayer(player_.get());
    }
}

TForm1::~TForm1() = default;

QAction* TForm1::zoomItem(ZoomLevel level) const {
    return zoomItems_.at(level);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started_) {
        // The start-up runs once: later activations keep the file, its
        // zoom and its media as they are.
        started_ = true;
        FormActivate();
    }
}

std::optional<platform::VPath> TForm1::askForFile() {
    platform::Prompter::FileDialog options;
    options.filter = OpenFilter();
    options.initialFolder = services_.fs->currentFolder();
    return services_.prompter->chooseOpenFile(options);
}

void TForm1::showCaption(const platform::VPath& file) {
    setWindowTitle(file.fileName());
}

void TForm1::FormActivate() {
    screenWidth_ = services_.screen ? services_.screen->fullScreenClientWidth() : 640;
    std::optional<platform::VPath> file;
    if (!arguments_.isEmpty()) {
        file = platform::argumentPath(*services_.fs, arguments_.first());
    } else {
        file = askForFile();
    }
    if (!file) {
        emit startCancelled();
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    LoadViewerFile(*file);
    sizeWindow();
    showCaption(*file);
}

bool TForm1::LoadViewerFile(const platform::VPath& file) {
    const QString ext = file.extensionUpper();
    auto showPicture = [this](const media::DecodedImage& decoded, const platform::VPath& path) {
        if (!decoded.ok()) {
            services_.prompter->errorBox(
                QStringLiteral("%1: %2").arg(path.text(), decoded.detail));
            return false;
        }
        GIFImage1->hide();
        Image1->setPicture(decoded.image);
        Image1->show();
        natural_ = decoded.image.size();
        image_ = natural_;
        return true;
    };
    try {
        if (ext == u".JPG" || ext == u".JPEG") {
            return showPicture(media::DecodeJpeg(services_.fs->readAll(file, kMaxFileBytes)), file);
        }
        if (ext == u".BMP" || ext == u".ICO") {
            return showPicture(media::DecodeWithQt(services_.fs->readAll(file, kMaxFileBytes),
                                                   ext == u".BMP" ? "bmp" : "ico"),
                               file);
        }
        if (ext == u".WMF" || ext == u".EMF") {
            QString why;
            const auto metafile =
                formats::Metafile::parse(services_.fs->readAll(file, kMaxFileBytes), &why);
            media::DecodedImage decoded;
            if (metafile && !metafile->size().isEmpty()) {
                decoded.image = metafile->toImage(metafile->size(), Qt::white, &why);
                decoded.status = decoded.image.isNull() ? media::DecodeStatus::Unreadable
                                                        : media::DecodeStatus::Ok;
            }
            decoded.detail = why;
            return showPicture(decoded, file);
        }
        if (IsSlideMedia(ext) || ext == u".MP3") {
            Image1->hide();
            OpenViewerMedia(file, ext == u".WAV" || ext == u".MID");
            return true;
        }
        if (ext == u".GIF" || ext == u".GIFF") {
            Image1->hide();
            GIFImage1->show();
            GIFImage1->LoadFromFile(*services_.fs, file);
            const bool animated = GIFImage1->FrameCount() > 1;
            GIFImage1->setAnimate(animated);
            GIFImage1->setLoop(animated);
            natural_ = QSize(GIFImage1->Compositor().LogicalWidth(),
                             GIFImage1->Compositor().LogicalHeight());
            image_ = natural_;
            return true;
        }
        const media::DecodedImage decoded =
            media::DecodeWithQt(services_.fs->readAll(file, kMaxFileBytes), nullptr);
        if (!decoded.ok()) {
            services_.prompter->beep();
            return false;
        }
        return showPicture(decoded, file);
    } catch (const platform::Error& e) {
        services_.prompter->errorBox(e.message());
        return false;
    }
}

void TForm1::OpenViewerMedia(const platform::VPath& file, bool sound) {
    if (!player_) {
        return;
    }
    player_->open(file, sound ? nullptr : Panel1, platform::MediaPlayer::OpenMode::Play);
    if (!sound) {
        image_ = player_->naturalSize();
        natural_ = image_;
        Panel1->resize(image_ + QSize(6, 6));
        player_->setDisplayRect(QRect(1, 1, Panel1->width() - 1, Panel1->height() - 1));
        return;
    }
    image_ = MediaPlayer1->size();
    natural_ = image_;
    Panel1->resize(image_ + QSize(4, 4));
    MediaPlayer1->move(1, 1);
    MediaPlayer1->show();
    Mode2->setEnabled(false);
}

void TForm1::sizeWindow() {
    const ViewerWindow layout = SizeViewerWindow(image_, screenWidth_);
    Panel1->setGeometry(QRect(QPoint(0, 0), layout.panel));
    Image1->setGeometry(QRect(QPoint(1, 1), image_));
    GIFImage1->setGeometry(QRect(QPoint(1, 1), image_));
    ScrollBox->setHorizontalScrollBarPolicy(layout.horizontalBar ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(layout.verticalBar ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    resize(layout.window);
    move(layout.topLeft);
}

void TForm1::followVideo() {
    if (!player_ || !isVideoCaption(windowTitle())) {
        return;
    }
    Panel1->resize(image_ + QSize(6, 6));
    player_->setDisplayRect(QRect(1, 1, Panel1->width() - 1, Panel1->height() - 1));
}

void TForm1::zoomClick(ZoomLevel level) {
    zoomItems_[level]->setChecked(true);
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    image_ = ZoomSize(natural_, level);
    GIFImage1->setStretch(level != ZoomLevel::FullSize);
    sizeWindow();
    followVideo();
}

void TForm1::Stretcher1Click() {
    zoomItems_[ZoomLevel::FitToScreen]->setChecked(true);
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    image_ = natural_;
    GIFImage1->setStretch(false);
    QSize got = WindowForNatural(natural_);
    if (services_.screen) {
        got = got.boundedTo(services_.screen->largestWindowSize());
    }
    resize(got);
    image_ = FitToScreen(natural_, got);
    if (image_ != natural_) {
        GIFImage1->setStretch(true);
    }
    sizeWindow();
    followVideo();
}

void TForm1::Mode1Click() {
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    MediaPlayer1->hide();
    Mode2->setEnabled(true);
    const auto file = askForFile();
    if (!file) {
        return;
    }
    if (player_ && player_->mode() == platform::MediaPlayer::Mode::Playing) {
        player_->stop();
    }
    zoomItems_[ZoomLevel::FullSize]->setChecked(true);
    Image1->setPicture({});
    LoadViewerFile(*file);
    sizeWindow();
    showCaption(*file);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (player_) {
        player_->stop();
        player_->close();
    }
    QMainWindow::closeEvent(event);
}

}  // namespace library::viewer
