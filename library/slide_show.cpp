#include "library/slide_show.h"

#include "library/thumbnails.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "widgets/gif_image.h"
#include "widgets/media_control_bar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <limits>

namespace library {

namespace {

// A size no picture reaches: a picture "fitted" to it keeps its own size.
constexpr QSize kUnbounded(std::numeric_limits<int>::max() / 4,
                           std::numeric_limits<int>::max() / 4);

// Room left under a full-size picture for the name label.
constexpr int kLabelRoom = 20;

}  // namespace

SlidePicture::SlidePicture(QWidget* parent) : QWidget(parent) {}

void SlidePicture::setPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void SlidePicture::paintEvent(QPaintEvent* event) {
    if (picture_.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    // Only the exposed part is drawn, from the matching part of the
    // picture: a picture zoomed far beyond the window costs what shows.
    const QRect target = event->rect().intersected(rect());
    const double sx = double(picture_.width()) / width();
    const double sy = double(picture_.height()) / height();
    const QRectF source(target.x() * sx, target.y() * sy, target.width() * sx,
                        target.height() * sy);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target), picture_, source);
}

void SlidePicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
}

TForm3::TForm3(const platform::Services& services, platform::VPath folder, QStringList files,
               SlideSettings settings, QWidget* parent)
    : QDialog(parent), services_(services), folder_(std::move(folder)), files_(std::move(files)),
      settings_(settings) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Canvas = new QWidget;
    Canvas->setObjectName(QStringLiteral("Canvas"));
    ScrollBox->setWidget(Canvas);
    ScrollBox->viewport()->setAutoFillBackground(false);
    Canvas->setAutoFillBackground(false);

    Image1 = new SlidePicture(Canvas);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    gifimage1 = new gif::TGIFImage(Canvas, services_.clock);
    gifimage1->setObjectName(QStringLiteral("gifimage1"));
    gifimage1->hide();
    Panel1 = new QWidget(Canvas);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    MediaPlayer1 = new widgets::MediaControlBar(Panel1);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    MediaPlayer1->hide();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAutoFillBackground(true);
    QPalette white = Label1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(white);
    Label1->hide();

    connect(Image1, &SlidePicture::clicked, this, &TForm3::Image1Click);
    if (services_.clock) {
        Timer1 = services_.clock->createTimer(this);
        Timer1->setSingleShot(true);
        connect(Timer1.get(), &platform::Timer::timeout, this, &TForm3::Image1Click);
    }
    if (services_.mediaPlayers) {
        player_ = services_.mediaPlayers->create();
        MediaPlayer1->setPlayer(player_.get());
        connect(player_.get(), &platform::MediaPlayer::notified, this,
                &TForm3::MediaPlayer1Notify);
    }
}

TForm3::~TForm3() {
    closeMedia();
}

bool TForm3::timerRunning() const {
    return Timer1 && Timer1->isActive();
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        // The show lays itself out once; coming back to its window later
        // must not start it again.
        activated_ = true;
        FormActivate();
    }
}

void TForm3::FormActivate() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, settings_.SlideColour);
    setPalette(colours);
    showWidth_ = services_.screen ? services_.screen->fullScreenClientWidth() : 640;
    showHeight_ = ShowHeightFor(showWidth_);
    if (settings_.SlideFullSize) {
        setWindowFlag(Qt::FramelessWindowHint, false);
        setWindowTitle(QStringLiteral("Slide Show"));
        Label1->hide();
    } else {
        setWindowFlag(Qt::FramelessWindowHint, true);
        Label1->setText(QString());
    }
    resize(showWidth_, showHeight_);
    ScrollBox->setGeometry(rect());
    if (!isVisible()) {
        show();
    }
    if (files_.isEmpty()) {
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
        return;
    }
    slideIndex_ = 0;
    ShowSlide(files_.first());
}

void TForm3::closeMedia() {
    currentPlay_ = 0;
    if (player_ && (player_->mode() != platform::MediaPlayer::Mode::NotOpen ||
                    !player_->fileName().isEmpty())) {
        player_->stop();
        player_->close();
    }
}

void TForm3::ShowSlide(const QString& name) {
    platform::BusyCursor busy(services_.cursor);
    if (Timer1) {
        Timer1->stop();
    }
    closeMedia();
    Label1->hide();
    Image1->hide();
    Image1->setPicture({});
    gifimage1->setAnimate(false);
    gifimage1->setStretch(false);
    gifimage1->hide();
    Panel1->hide();
    MediaPlayer1->hide();
    gifSlide_ = false;
    videoSlide_ = false;

    const platform::VPath file = folder_.child(name);
    if (const auto natural = LoadSlide(file)) {
        natural_ = *natural;
    }
    layOut(natural_);
    Label1->setText(name);
    if (settings_.SlideShowNames) {
        setWindowTitle(name);
        Label1->adjustSize();
        Label1->move(0, height() - kLabelRoom);
        Label1->show();
        Label1->raise();
    }
    const QString ext = file.extensionUpper();
    if (!IsSlideMedia(ext)) {
        startTimer();
    } else if (videoSlide_) {
        Panel1->show();
    }
}

std::optional<QSize> TForm3::LoadSlide(const platform::VPath& file) {
    const QString ext = file.extensionUpper();
    if (IsSlideMedia(ext)) {
        return OpenSlideMedia(file, IsSlideVideo(ext));
    }
    if (ext == u".GIF") {
        if (!gifimage1->LoadFromFile(*services_.fs, file)) {
            services_.prompter->beep();
            return std::nullopt;
        }
        gifSlide_ = true;
        gifimage1->setAnimate(gifimage1->FrameCount() > 1);
        gifimage1->setLoop(gifimage1->FrameCount() > 1);
        return QSize(gifimage1->Compositor().LogicalWidth(),
                     gifimage1->Compositor().LogicalHeight());
    }
    const bool picture = ext == u".JPG" || ext == u".JPEG" || ext == u".BMP" || ext == u".ICO" ||
                         ext == u".WMF";
    if (!picture) {
        return std::nullopt;  // ".MP3": a blank slide
    }
    // A fitted slide decodes straight at the smallest scale not below its
    // shown size; a full-size one whole.
    const QSize bound = settings_.SlideFullSize ? kUnbounded : QSize(showWidth_, showHeight_);
    const MediaPicture loaded = DrawMediaFile(*services_.fs, file, folder_, bound);
    if (loaded.status != MediaPicture::Status::Ok) {
        services_.prompter->beep();
        return std::nullopt;
    }
    Image1->setPicture(loaded.picture);
    return loaded.natural;
}

std::optional<QSize> TForm3::OpenSlideMedia(const platform::VPath& file, bool video) {
    if (!player_) {
        return std::nullopt;
    }
    videoSlide_ = video;
    currentPlay_ = player_->open(file, video ? Panel1 : nullptr, platform::MediaPlayer::OpenMode::Play);
    if (video) {
        const QSize own = player_->naturalSize();
        player_->setDisplayRect(QRect(QPoint(0, 0), own));
        return own;
    }
    const QSize bar = MediaPlayer1->sizeHint();
    MediaPlayer1->setGeometry(QRect(QPoint(1, 1), bar));
    MediaPlayer1->show();
    Panel1->show();
    return bar;
}

void TForm3::layOut(QSize natural) {
    QRect place;
    if (settings_.SlideFullSize) {
        resize(showWidth_, showHeight_);
        const bool wide = width() < natural.width();
        const bool tall = height() - kLabelRoom < natural.height();
        ScrollBox->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
        ScrollBox->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
        const int left = wide ? 0 : (width() - natural.width()) / 2;
        const int top = tall ? 0 : (height() - kLabelRoom - natural.height()) / 2;
        place = QRect(QPoint(left, top), natural);
        Canvas->resize(std::max(width(), left + natural.width()),
                       std::max(height() - kLabelRoom, top + natural.height()));
        ScrollBox->horizontalScrollBar()->setValue(0);
        ScrollBox->verticalScrollBar()->setValue(0);
    } else {
        ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QSize fitted = FitThumbnail(natural, QSize(showWidth_, showHeight_));
        place = QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                      fitted);
        Canvas->resize(size());
    }
    ScrollBox->setGeometry(rect());
    Image1->setGeometry(place);
    Panel1->setGeometry(place);
    gifimage1->setGeometry(place);
    if (gifSlide_) {
        gifimage1->setStretch(true);
        gifimage1->show();
    } else if (!videoSlide_ && !Panel1->isVisible()) {
        Image1->show();
        Image1->raise();
    }
    if (videoSlide_ && player_) {
        player_->setDisplayRect(QRect(QPoint(0, 0), place.size()));
    }
}

void TForm3::startTimer() {
    if (!Timer1) {
        return;
    }
    if (const auto ms = SlideTimerMs(settings_.SlideInterval)) {
        Timer1->start(*ms);
    }
}

void TForm3::MediaPlayer1Notify(const platform::MediaPlayer::Notice& notice) {
    // Only the end of the current slide's own play counts; a play stopped
    // when its slide was left starts nothing.
    if (notice.play == 0 || notice.play != currentPlay_) {
        return;
    }
    using Result = platform::MediaPlayer::NotifyResult;
    if (notice.result != Result::Successful && notice.result != Result::Failure) {
        return;
    }
    if (notice.result == Result::Failure) {
        services_.prompter->beep();
    }
    currentPlay_ = 0;
    startTimer();
}

void TForm3::Image1Click() {
    if (Timer1) {
        Timer1->stop();
    }
    if (slideIndex_ >= files_.size() - 1) {
        if (!settings_.SlideLoop || files_.isEmpty()) {
            done(QDialog::Accepted);
            return;
        }
        slideIndex_ = 0;
    } else {
        ++slideIndex_;
    }
    ShowSlide(files_[slideIndex_]);
}

void TForm3::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Image1Click();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm3::closeEvent(QCloseEvent* event) {
    closeMedia();
    QDialog::closeEvent(event);
}

void TForm3::done(int result) {
    if (Timer1) {
        Timer1->stop();
    }
    closeMedia();
    gifimage1->setAnimate(false);
    QDialog::done(result);
}

TForm4::TForm4(const platform::Services& services, platform::VPath folder, QStringList files,
               QWidget* parent)
    : QDialog(parent), services_(services), folder_(std::move(folder)), files_(std::move(files)) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Slide Show Settings"));
    setFixedSize(330, 290);
    auto* group = new QGroupBox(QStringLiteral("Go to next Slide..."), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(10, 8, 310, 80);
    RadioButton1 = new QRadioButton(QStringLiteral("When clicking"), group);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(10, 22, 150, 22);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Every"), group);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(10, 48, 70, 22);
    Edit1 = new QLineEdit(QStringLiteral("5"), group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(84, 47, 50, 24);
    auto* seconds = new QLabel(QStringLiteral("Seconds"), group);
    seconds->setObjectName(QStringLiteral("Label2"));
    seconds->setGeometry(140, 50, 80, 20);
    auto* colourLabel = new QLabel(QStringLiteral("Background Color:"), this);
    colourLabel->setObjectName(QStringLiteral("Label3"));
    colourLabel->setGeometry(12, 100, 130, 20);
    PaintBox1 = new QWidget(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(150, 96, 60, 26);
    PaintBox1->setAutoFillBackground(true);
    PaintBox1->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Loop"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(12, 130, 250, 22);
    CheckBox2 = new QCheckBox(QStringLiteral("Show full-size Images"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(12, 154, 250, 22);
    CheckBox3 = new QCheckBox(QStringLiteral("Show File Names"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setGeometry(12, 178, 250, 22);
    auto* hint = new QLabel(QStringLiteral("Press Esc to interrupt Slide Show."), this);
    hint->setObjectName(QStringLiteral("Label4"));
    hint->setGeometry(12, 206, 300, 20);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(70, 244, 90, 28);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(170, 244, 90, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TForm4::FormActivate() {
    settings_.SlideColour = Qt::black;
    paintColour();
}

void TForm4::paintColour() {
    QPalette colours = PaintBox1->palette();
    colours.setColor(QPalette::Window, settings_.SlideColour);
    PaintBox1->setPalette(colours);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PaintBox1 && event->type() == QEvent::MouseButtonPress) {
        PaintBox1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm4::PaintBox1Click() {
    if (const auto colour = services_.prompter->chooseColour(settings_.SlideColour)) {
        settings_.SlideColour = *colour;
        paintColour();
    }
}

void TForm4::BitBtn1Click() {
    settings_.SlideLoop = CheckBox1->isChecked();
    settings_.SlideFullSize = CheckBox2->isChecked();
    settings_.SlideShowNames = CheckBox3->isChecked();
    if (RadioButton1->isChecked()) {
        settings_.SlideInterval = -1;
    } else {
        try {
            settings_.SlideInterval = platform::toInt(Edit1->text());
        } catch (const platform::ConversionError& e) {
            services_.prompter->errorBox(e.message());
            return;
        }
    }
    TForm3 show(services_, folder_, files_, settings_);
    services_.prompter->runModal(show);
    accept();
}

}  // namespace library
