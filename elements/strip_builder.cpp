#include "elements/strip_builder.h"

#include "elements/dialog_parts.h"
#include "elements/media_routines.h"
#include "elements/messages.h"
#include "media/masked_image_list.h"
#include "media/picture.h"
#include "media/picture_decoder.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace elements {
namespace {

// A file name whose last part has no dot gets ".BMP".
platform::VPath withBmpExtension(const platform::VPath& path) {
    const QString text = path.text();
    const qsizetype slash = std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
    if (text.indexOf(u'.', slash + 1) < 0) {
        return platform::VPath(text + QStringLiteral(".BMP"));
    }
    return path;
}

}  // namespace

TForm17::TForm17(ElementMedia& media, const platform::FileSystem& fs, platform::Prompter& prompter,
                 StripCaller* caller, QWidget* parent)
    : QDialog(parent), StripCallerForm(caller), media_(media), fs_(fs), prompter_(prompter) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Create an animated character"));

    auto* label1 =
        named(new QLabel(QStringLiteral("Click on 'New' to insert the individual frames making the "
                                        "animated character."),
                         this),
              "Label1");
    auto* label2 =
        named(new QLabel(
                  QStringLiteral("Make sure that each image is the same size (height and width). "),
                  this),
              "Label2");
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setMinimumSize(420, 200);
    BNew = named(new QPushButton(QStringLiteral("New"), this), "BNew");
    BDelete = named(new QPushButton(QStringLiteral("Delete"), this), "BDelete");
    BCreate = named(new QPushButton(QStringLiteral("Create Image"), this), "BCreate");
    BCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "BCancel");
    Image2 = named(new ImageControl(this), "Image2");
    Image2->hide();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BNew, BDelete, BCreate, BCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(label2);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);

    connect(BNew, &QPushButton::clicked, this, &TForm17::NewClick);
    connect(BDelete, &QPushButton::clicked, this, &TForm17::DeleteClick);
    connect(BCreate, &QPushButton::clicked, this, [this] {
        if (CreateImageClick()) {
            done(widgets::ResultYes);
        }
    });
    connect(BCancel, &QPushButton::clicked, this, [this] { done(0); });
}

QString TForm17::msg(int n) const {
    return media_.state().GetLangText(n);
}

void TForm17::warn(const QString& text) {
    widgets::ShowMessageOk(prompter_, text);
}

void TForm17::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TForm17::FormActivate() {
    setResult(0);
    ListBox1->setFocus();
}

void TForm17::NewClick() {
    const QList<platform::VPath> files = prompter_.chooseOpenFiles(
        {QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp;"), platform::VPath(), QString(), {}});
    for (const platform::VPath& file : files) {
        // The hidden auto-sizing picture: the size is the picture's own.
        media::PictureTarget probe;
        if (media_.toolbox().LoadPictureFile(probe, file) != media::LoadResult::Loaded) {
            continue;
        }
        const int w = media_.toolbox().PictureWidth;
        const int h = media_.toolbox().PictureHeight;
        if (StripFrameWidth == -1) {
            StripFrameWidth = w;
            StripFrameHeight = h;
        } else if (w != StripFrameWidth || h != StripFrameHeight) {
            warn(msg(msg::kFrameSizeDiffers) + u' ' + file.text() + u' ' + msg(msg::kFrameSizeIs) +
                 u' ' + QString::number(w) + msg(msg::kTimes) + QString::number(h) +
                 msg(msg::kFrameSizeInstead) + QString::number(StripFrameWidth) + msg(msg::kTimes) +
                 QString::number(StripFrameHeight) + msg(msg::kFrameSizeEnd));
            continue;
        }
        ListBox1->addItem(file.text());
    }
}

void TForm17::DeleteClick() {
    const int row = ListBox1->currentRow();
    if (row >= 0 && row < ListBox1->count()) {
        delete ListBox1->takeItem(row);
    }
    if (ListBox1->count() == 0) {
        StripFrameWidth = -1;
        StripFrameHeight = -1;
    }
}

bool TForm17::CreateImageClick() {
    setResult(0);
    const int count = ListBox1->count();
    if (count == 0) {
        warn(msg(msg::kNoFrames));
        return false;
    }
    if (count > kMaxFrames) {
        warn(msg(msg::kTooManyFrames) + u' ' + QString::number(count));
        return false;
    }
    const qint64 stripWidth = qint64(count) * StripFrameWidth;
    if (StripFrameWidth <= 0 || StripFrameHeight <= 0 || stripWidth > INT_MAX ||
        media::PixelBytes(stripWidth, StripFrameHeight) >
            media_.toolbox().host().options.PictureMemoryBudgetBytes) {
        warn(msg(msg::kStripTooLarge) + u' ' + QString::number(stripWidth) + msg(msg::kTimes) +
             QString::number(StripFrameHeight));
        return false;
    }
    const auto chosen = prompter_.chooseSaveFile(
        {QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp"), platform::VPath(), QString(), {}});
    if (!chosen) {
        return false;
    }
    const platform::VPath target = withBmpExtension(*chosen);
    if (fs_.exists(target) &&
        widgets::AskYesNoCancel(prompter_, msg(msg::kPictureFileExists)) != widgets::ResultYes) {
        return false;
    }

    // Every frame loaded into a picture of frame size; one that fails stops
    // the strip after its own error box, before anything is written.
    QImage strip(int(stripWidth), StripFrameHeight, QImage::Format_RGB32);
    if (strip.isNull()) {
        warn(msg(msg::kStripTooLarge) + u' ' + QString::number(stripWidth) + msg(msg::kTimes) +
             QString::number(StripFrameHeight));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        media::PictureTarget frame(StripFrameWidth, StripFrameHeight);
        const platform::VPath file(ListBox1->item(i)->text());
        if (media_.toolbox().LoadPictureFile(frame, file) != media::LoadResult::Loaded) {
            return false;
        }
        QImage picture = frame.Picture;
        if (picture.width() != StripFrameWidth || picture.height() != StripFrameHeight) {
            // A frame that changed size since it was listed is refused as
            // when it was listed.
            warn(msg(msg::kFrameSizeDiffers) + u' ' + file.text() + u' ' + msg(msg::kFrameSizeIs) +
                 u' ' + QString::number(picture.width()) + msg(msg::kTimes) +
                 QString::number(picture.height()) + msg(msg::kFrameSizeInstead) +
                 QString::number(StripFrameWidth) + msg(msg::kTimes) +
                 QString::number(StripFrameHeight) + msg(msg::kFrameSizeEnd));
            return false;
        }
        media::SetStripFrame(strip, i, media::ToRgb32(picture));
    }

    try {
        const auto writer = fs_.openAtomicWriter(target);
        if (!media::WriteBmp24(strip, [&](QByteArrayView bytes) { writer->write(bytes); })) {
            throw platform::FileError(target.text());
        }
        writer->commit();
    } catch (const platform::FileError& e) {
        prompter_.errorBox(e.message());
        return false;
    }
    Image2->target().SetPicture(strip);
    Image2->update();

    const workspace::WorkspaceState& state = media_.state();
    StripHandOver handOver;
    handOver.path = target;
    handOver.frameWidth = StripFrameWidth;
    handOver.frameHeight = StripFrameHeight;
    handOver.left = (state.ProjectWidth - StripFrameWidth) / 2;
    handOver.top = (state.ProjectHeight - StripFrameHeight) / 2;
    handOver.frameCount = count;
    if (StripCallerForm) {
        StripCallerForm->AcceptStrip(handOver);
    }
    setResult(widgets::ResultYes);
    return true;
}

}  // namespace elements
