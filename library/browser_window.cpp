#include "library/browser_window.h"

#include "library/messages.h"
#include "library/slide_show.h"
#include "library/thumbnails.h"
#include "media/picture_decoder.h"
#include "platform/command_line.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "widgets/drive_combo_box.h"
#include "widgets/folder_tree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <exception>
#include <stdexcept>

namespace library {

namespace {

constexpr int kRectRole = Qt::UserRole + 1;
constexpr int kDefaultBoxSide = 64;

// The thumbnail of one file: the box filled white, the picture stretched
// into its fitted rectangle.
QImage makeThumbnail(const MediaPicture& picture, QSize box, QSize previousNatural, QRect* where) {
    QImage bitmap(box, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    const QSize natural =
        picture.status == MediaPicture::Status::Ok ? picture.natural : previousNatural;
    const QRect rect = ThumbnailRect(box, FitThumbnail(natural, box));
    *where = rect;
    if (picture.status == MediaPicture::Status::Ok && !picture.picture.isNull()) {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect, picture.picture);
    }
    return bitmap;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(msg::kLoadingCaption);
    setFixedSize(300, 90);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 16, 268, 20);
    ProgressBar1->hide();
    BitBtn3 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(112, 50, 76, 26);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm2::cancelled);
}

TFormgene::TFormgene(const platform::Services& services, const platform::VPath& programFolder,
                     QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TFormgene"));
    try {
        const media::DecodedImage decoded = media::DecodeJpeg(
            services.fs->readAll(programFolder.child(QStringLiteral("gene01.jpg"))));
        if (decoded.ok()) {
            picture_ = decoded.image;
            return;
        }
    } catch (const platform::FileError&) {
    }
    services.prompter->beep();
}

TForm1::TForm1(const platform::Services& services, platform::VPath programFolder,
               QStringList arguments, QWidget* parent)
    : QWidget(parent), services_(services), programFolder_(std::move(programFolder)),
      arguments_(std::move(arguments)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(msg::kCaption);
    resize(640, 460);

    DriveComboBox1 = new widgets::DriveComboBox(services_.drives, this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(8, 8, 180, 24);
    DirectoryListBox1 = new widgets::FolderTree(*services_.fs, this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(8, 40, 180, 342);
    DriveComboBox1->bindTo(*DirectoryListBox1);

    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setMovement(QListView::Static);
    // Thousands of thumbnails of one size: laid out in batches, without
    // measuring every item again at each one added.
    ListView1->setUniformItemSizes(true);
    ListView1->setLayoutMode(QListView::Batched);
    ListView1->setBatchSize(200);
    ListView1->setMouseTracking(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setGeometry(196, 40, 424, 335);

    Label1 = new QLabel(QStringLiteral("Max. Size:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(196, 10, 70, 20);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(0, 200);
    SpinEdit1->setGeometry(266, 8, 56, 24);
    Label2 = new QLabel(QStringLiteral("by"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(328, 10, 20, 20);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setRange(0, 200);
    SpinEdit2->setGeometry(350, 8, 56, 24);
    Button1 = new QPushButton(QStringLiteral("Refresh"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(416, 8, 76, 24);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(196, 400, 90, 28);
    OK->hide();
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BitBtn2->setGeometry(296, 400, 40, 28);
    BitBtn3 = new QPushButton(QStringLiteral("Slide Show"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(346, 400, 100, 28);
    BitBtn1 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(530, 400, 90, 28);

    Form2 = new TForm2(this);
    Formgene = new TFormgene(services_, programFolder_, this);
    connect(Form2, &TForm2::cancelled, this, [this] { cancelThumbnails_ = true; });

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(OK, &QPushButton::clicked, this, &TForm1::OKClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
    connect(DirectoryListBox1, &widgets::FolderTree::folderChanged, this, &TForm1::folderChanged);
    connect(DriveComboBox1, &widgets::DriveComboBox::driveNotReady, this, &TForm1::driveNotReady);

    FormCreate();
}

TForm1::~TForm1() {
    cancelThumbnails_ = true;
}

const platform::VPath& TForm1::folder() const {
    return DirectoryListBox1->folder();
}

void TForm1::FormCreate() {
    creating_ = true;
    SpinEdit1->setValue(kDefaultBoxSide);
    SpinEdit2->setValue(kDefaultBoxSide);
    selectionMode_ = !arguments_.isEmpty();
    std::optional<platform::VPath> start;
    if (selectionMode_) {
        const platform::VPath wanted = platform::argumentPath(*services_.fs, arguments_.first());
        if (services_.fs->isDir(wanted)) {
            start = wanted;
        }
        OK->show();
        BitBtn3->hide();
    } else {
        const platform::VPath biblio(QStringLiteral("d:\\biblio"));
        if (services_.fs->isDir(biblio)) {
            start = biblio;
        }
        BitBtn2->setGeometry(OK->geometry());
        BitBtn2->setText(QStringLiteral("Zoom"));
    }
    if (!start || !DirectoryListBox1->setFolder(*start)) {
        DirectoryListBox1->setFolder(programFolder_);
    }
    services_.fs->setCurrentFolder(DirectoryListBox1->folder());
    creating_ = false;
    if (screen()) {
        move(screen()->availableGeometry().center() - rect().center());
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        QMetaObject::invokeMethod(this, [this] { requestRebuild(); }, Qt::QueuedConnection);
    }
}

void TForm1::folderChanged(const platform::VPath& folder) {
    if (creating_) {
        return;
    }
    services_.fs->setCurrentFolder(folder);
    if (shownOnce_) {
        requestRebuild();
    }
}

void TForm1::driveNotReady(QChar letter) {
    if (creating_) {
        return;
    }
    try {
        services_.prompter->plainMessage(msg::kInsertDisk + letter);
        ListView1->clear();
        DirectoryListBox1->setFolder(programFolder_);
        DriveComboBox1->setDrive(u'C');
        services_.fs->setCurrentFolder(DirectoryListBox1->folder());
        requestRebuild();
    } catch (const std::exception&) {
        services_.prompter->plainMessage(msg::kCannotRead);
    }
}

void TForm1::Button1Click() {
    requestRebuild();
}

void TForm1::FileListBox1Change() {
    requestRebuild();
}

void TForm1::requestRebuild() {
    if (closing_) {
        return;
    }
    if (rebuilding_) {
        // The running rebuild ends before its next file; one new rebuild
        // follows it, however many requests came meanwhile.
        cancelThumbnails_ = true;
        rebuildAgain_ = true;
        return;
    }
    do {
        rebuildAgain_ = false;
        rebuildOnce();
    } while (rebuildAgain_ && !closing_);
    emit thumbnailsRebuilt();
    if (okAfterRebuild_) {
        okAfterRebuild_ = false;
        OKClick();
    }
    if (showAfterRebuild_) {
        showAfterRebuild_ = false;
        BitBtn3Click();
    }
}

void TForm1::rebuildOnce() {
    rebuilding_ = true;
    const platform::VPath shown = DirectoryListBox1->folder();
    try {
        if (!DriveReady(services_.fs->drives(), shown.text().isEmpty() ? QChar(u'?') : shown.text().at(0))) {
            services_.prompter->plainMessage(msg::kInsertCdRom);
        }
    } catch (const std::invalid_argument& e) {
        services_.prompter->errorBox(QString::fromStdString(e.what()));
    }
    const QSize box = ThumbnailBox(SpinEdit1->value(), SpinEdit2->value());
    ListView1->clear();
    ListView1->setIconSize(box);
    files_ = services_.fs->listFiles(shown, MediaMasks());
    BitBtn3->setEnabled(!files_.isEmpty());
    Form2->ProgressBar1->setRange(0, int(files_.size()));
    Form2->ProgressBar1->setValue(0);
    Form2->ProgressBar1->show();
    Form2->show();
    cancelThumbnails_ = false;
    bool failed = false;
    QSize natural;
    for (int i = 0; i < files_.size(); ++i) {
        emit thumbnailStarting(i);
        QCoreApplication::processEvents();
        if (cancelThumbnails_ || closing_) {
            Form2->hide();
            rebuilding_ = false;
            return;
        }
        try {
            Form2->ProgressBar1->setValue(i + 1);
            const MediaPicture picture =
                DrawMediaFile(*services_.fs, shown.child(files_[i]), programFolder_, box);
            if (picture.status == MediaPicture::Status::Failed ||
                picture.status == MediaPicture::Status::Missing) {
                services_.prompter->beep();
            }
            if (picture.status == MediaPicture::Status::Missing) {
                // Without its stand-in picture the rebuild stops as Cancel
                // stops it, before the next file.
                cancelThumbnails_ = true;
            }
            if (picture.status == MediaPicture::Status::Ok) {
                natural = picture.natural;
            }
            QRect where;
            const QImage thumbnail = makeThumbnail(picture, box, natural, &where);
            auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)), files_[i]);
            item->setData(kRectRole, where);
            ListView1->addItem(item);
        } catch (const std::exception&) {
            failed = true;
            break;
        }
    }
    Form2->hide();
    if (failed) {
        services_.prompter->plainMessage(msg::kNoSpace);
    }
    Form2->ProgressBar1->hide();
    if (ListView1->count() > 0) {
        ListView1->setCurrentItem(ListView1->item(0), QItemSelectionModel::NoUpdate);
    }
    rebuilding_ = false;
}

QStringList TForm1::captions() const {
    QStringList out;
    for (int i = 0; i < ListView1->count(); ++i) {
        out << ListView1->item(i)->text();
    }
    return out;
}

QRect TForm1::thumbnailRect(int index) const {
    const QListWidgetItem* item = ListView1->item(index);
    return item ? item->data(kRectRole).toRect() : QRect();
}

void TForm1::writeHandOver(const QString& line) {
    const auto bytes = HandOverBytes(line);
    if (!bytes) {
        services_.prompter->plainMessage(msg::kNoHandOver);
        return;
    }
    services_.fs->writeAllAtomic(programFolder_.child(QStringLiteral("repbiblio.txt")), *bytes);
}

void TForm1::OKClick() {
    if (rebuilding_) {
        okAfterRebuild_ = true;
        return;
    }
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    if (!selectionMode_ || selected.isEmpty()) {
        return;
    }
    const QString line = HandOverPath(DirectoryListBox1->folder(), selected.first()->text());
    if (!HandOverBytes(line)) {
        services_.prompter->plainMessage(msg::kNoHandOver);
        return;
    }
    writeHandOver(line);
    close();
}

void TForm1::BitBtn1Click() {
    close();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    closing_ = true;
    cancelThumbnails_ = true;
    Form2->hide();
    if (selectionMode_) {
        const platform::VPath handOver = programFolder_.child(QStringLiteral("repbiblio.txt"));
        if (!services_.fs->exists(handOver)) {
            try {
                writeHandOver(QStringLiteral("$"));
            } catch (const platform::Error& e) {
                services_.prompter->errorBox(e.message());
            }
        }
    }
    event->accept();
}

void TForm1::startViewer(const QListWidgetItem* item) {
    if (!item || !services_.processes) {
        return;
    }
    const platform::VPath viewer =
        platform::programPath(*services_.fs, programFolder_, QStringLiteral("magnifier.exe"));
    services_.processes->startDetached(viewer, {item->text()}, DirectoryListBox1->folder());
}

void TForm1::ListView1DblClick() {
    startViewer(ListView1->currentItem());
}

void TForm1::BitBtn2Click() {
    if (!files_.isEmpty()) {
        startViewer(ListView1->currentItem());
    }
}

void TForm1::BitBtn3Click() {
    if (rebuilding_) {
        showAfterRebuild_ = true;
        return;
    }
    TForm4 settings(services_, DirectoryListBox1->folder(), files_, this);
    services_.prompter->runModal(settings);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TForm1::layoutButtons() {
    const int w = width();
    const int h = height();
    ListView1->resize(std::max(w - ListView1->x() - 20, 1), std::max(h - 125, 1));
    DirectoryListBox1->resize(DirectoryListBox1->width(), std::max(h - 118, 1));
    OK->move(OK->x(), h - 60);
    BitBtn1->move(w - BitBtn1->width() - 20, h - 60);
    if (!selectionMode_) {
        BitBtn2->move(BitBtn2->x(), h - 60);
        BitBtn3->move(BitBtn3->x(), h - 60);
    }
}

}  // namespace library
