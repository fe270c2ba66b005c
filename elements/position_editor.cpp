#include "elements/position_editor.h"

#include "elements/position_palette.h"

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/media_player.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "widgets/message_boxes.h"
#include "workspace/context.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QtEndian>

namespace elements {

namespace {

Qt::CursorShape handleCursor(Handle h) {
    switch (h) {
    case Handle::PGH:
    case Handle::PDB:
        return Qt::SizeFDiagCursor;
    case Handle::PGB:
    case Handle::PDH:
        return Qt::SizeBDiagCursor;
    case Handle::PCG:
    case Handle::PCD:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeVerCursor;
    }
}

}  // namespace

TForm200::TForm200(workspace::WorkspaceContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog),
      ctx_(ctx),
      media_(ctx.state, ctx.fs, ctx.prompter, ctx.services.cursor) {
    setObjectName(QStringLiteral("TForm200"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    PositionEditorHost host;
    host.showMessage = [this](const QString& text) { widgets::ShowMessageOk(ctx_.prompter, text); };
    host.askOkCancel = [this](const QString& text) {
        return widgets::AskOkCancel(ctx_.prompter, text) == widgets::ResultOk;
    };
    host.paintKeywordList = [this](media::PictureTarget& c, const core::TElementRecord& r) {
        return paintKeywordList(c, r);
    };
    host.paintLongText = [this](media::PictureTarget& c, const core::TElementRecord& r) {
        return paintLongText(c, r);
    };
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    if (ctx.services.mediaPlayers) {
        MediaPlayer1 = ctx.services.mediaPlayers->create();
    }
    host.clock = ctx.services.clock;
    host.player = MediaPlayer1.get();
    host.videoDisplay = Panel1;
    host.changed = [this] { sync(); };
    if (auto* cursor = ctx.services.cursor) {
        host.busyCursor = [cursor](bool on) {
            cursor->setOverride(on ? platform::CursorShape::Busy : platform::CursorShape::Default);
        };
    }
    model_ = std::make_unique<PositionEditorModel>(ctx.state, ctx.page, media_.toolbox(),
                                                   std::move(host));

    Image2 = new ImageControl(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->installEventFilter(this);
    Image1 = new ImageControl(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Image1->installEventFilter(this);
    for (Handle h : kHandles) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(HandleName(h)));
        f->setAutoFillBackground(true);
        QPalette hp = f->palette();
        hp.setColor(QPalette::Window, Qt::black);
        f->setPalette(hp);
        f->setFrameShape(QFrame::Box);
        f->setCursor(handleCursor(h));
        f->hide();
        f->installEventFilter(this);
        handles_[std::size_t(h)] = f;
    }
    // Painted into pictures only, never shown.
    ComboBox1 = new QComboBox();
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItem(QStringLiteral("Mot-Clé"));
    RichEdit1 = new QTextEdit();
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);

    const auto& s = ctx.state;
    setFixedSize(std::max(1, s.ProjectWidth), std::max(1, s.ProjectHeight));
    Image2->setGeometry(0, 0, width(), height());
    loadHandCursor();
}

TForm200::~TForm200() {
    model_.reset();
    delete ComboBox1;
    delete RichEdit1;
}

void TForm200::loadHandCursor() {
    // The cursor file beside the program; its hot spot is in its first entry.
    try {
        const auto path = ctx_.state.appPath(QStringLiteral("handflat.cur"));
        if (!ctx_.fs.isFile(path)) {
            return;
        }
        const QByteArray bytes = ctx_.fs.readAll(path, 1 << 20);
        const QImage image = QImage::fromData(bytes, "cur");
        if (image.isNull() || bytes.size() < 22) {
            return;
        }
        const int hotX = qFromLittleEndian<quint16>(bytes.constData() + 10);
        const int hotY = qFromLittleEndian<quint16>(bytes.constData() + 12);
        Image1->setCursor(QCursor(QPixmap::fromImage(image), hotX, hotY));
    } catch (const platform::Error&) {
    }
}

bool TForm200::paintKeywordList(media::PictureTarget& c, const core::TElementRecord& r) {
    return PaintKeywordListControl(media_, ComboBox1, c, r);
}

bool TForm200::paintLongText(media::PictureTarget& c, const core::TElementRecord& r) {
    return PaintLongTextControl(media_, RichEdit1, c, r);
}

void TForm200::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!firstShow_) {
        return;
    }
    firstShow_ = false;
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TForm200::FormActivate() {
    model_->open();
    sync();
}

void TForm200::sync() {
    const PositionEditorModel& m = *model_;
    Image2->target().SetPicture(m.page());
    Image2->update();
    const QRect r = m.elementRect();
    Image1->setGeometry(r);
    media::PictureTarget& t = Image1->target();
    t = m.element();
    t.Width = r.width();
    t.Height = r.height();
    Image1->setVisible(m.elementVisible() || m.dragging());
    if (m.dragging()) {
        // The page shows the dragged element; Image1 only follows the pointer.
        t.Picture = QImage();
    }
    Image1->raise();
    Image1->update();
    for (Handle h : kHandles) {
        QFrame* f = handles_[std::size_t(h)];
        if (movedHandle_ != int(h)) {
            f->setGeometry(m.handleRect(h));
        }
        f->setVisible(m.handlesVisible());
        f->raise();
    }
    Panel1->setGeometry(r);
    Panel1->setVisible(m.videoShown());
    if (m.videoShown()) {
        Panel1->raise();
    }
    syncPalette();
    if (m.closeRequested() && !finishing_) {
        QTimer::singleShot(0, this, [this] { finish(); });
    }
}

TForm101* TForm200::positionPalette() const { return palette_.data(); }

void TForm200::syncPalette() {
    using State = PositionEditorModel::PaletteState;
    const State state = model_->paletteState();
    if (state == State::Released) {
        if (palette_) {
            palette_->hide();
            palette_->deleteLater();
            palette_ = nullptr;
        }
        return;
    }
    if (state == State::Parked) {
        if (palette_) {
            palette_->hide();
        }
        return;
    }
    if (!palette_) {
        TForm101::Actions a;
        auto run = [this](bool (PositionEditorModel::*button)(const PaletteSettings&)) {
            return [this, button](const PaletteSettings& s) {
                (model_.get()->*button)(s);
                sync();
            };
        };
        a.move = run(&PositionEditorModel::BApplicClick);
        a.effect = run(&PositionEditorModel::BeffetClick);
        a.seeArrival = run(&PositionEditorModel::BitBtn3Click);
        a.moveArrival = run(&PositionEditorModel::BBougPoint2Click);
        a.resized = run(&PositionEditorModel::ApplyResizedText);
        a.goTo = [this](int row, int column) {
            model_->BitBtn1Click(row, column);
            sync();
        };
        a.close = [this] {
            model_->BitBtn2Click();
            sync();
        };
        a.escape = [this] {
            model_->FormKeyDown(Qt::Key_Escape);
            sync();
        };
        palette_ = new TForm101(ctx_, std::move(a), this);
        paletteSetUpFor_ = -1;
    }
    if (paletteSetUpFor_ != model_->placements()) {
        paletteSetUpFor_ = model_->placements();
        palette_->setUp(ctx_.state.JouRecord, model_->PosiRow, model_->PosiColumn,
                        model_->arrivalMode());
        placePalette();
    }
    palette_->show();
}

void TForm200::placePalette() {
    const QRect r = model_->elementRect();
    const QRect window = geometry();
    int left = window.right() + 1 - palette_->width();
    if (left - window.left() < r.x() + r.width() && r.x() != 0) {
        left = window.left();
    }
    const int top = window.top() + (ctx_.state.ProjectHeight - palette_->height()) / 2;
    palette_->move(left, top);
}

void TForm200::finish() {
    if (finishing_) {
        return;
    }
    finishing_ = true;
    if (model_->FormClose()) {
        if (palette_) {
            palette_->hide();
            palette_->deleteLater();
        }
        ctx_.state.LastModalResult = result();
        done(QDialog::Accepted);
        return;
    }
    finishing_ = false;
}

void TForm200::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return) {
        key = Qt::Key_Return;
    }
    if (key != Qt::Key_Escape && !model_->busy() && palette_) {
        // Every key re-applies the palette as it stands.
        const auto settings = palette_->capture();
        if (!settings) {
            event->accept();
            return;
        }
        model_->palette() = *settings;
    }
    model_->FormKeyDown(key);
    sync();
    event->accept();
}

void TForm200::reject() {
    // Esc reaches keyPressEvent; a reject from elsewhere is a close request.
    model_->FormKeyDown(Qt::Key_Escape);
    sync();
}

void TForm200::closeEvent(QCloseEvent* event) {
    event->ignore();
    // A preview is asked to stop (the close is refused); any other busy
    // operation finishes first.
    if (!model_->busy() || model_->previewing()) {
        finish();
    }
}

bool TForm200::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return QDialog::eventFilter(watched, event);
    }
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = me->position().toPoint();
    if (watched == Image2) {
        if (type == QEvent::MouseButtonPress) {
            model_->Image2MouseDown(p.x(), p.y());
            sync();
        }
        return true;
    }
    if (watched == Image1) {
        if (type == QEvent::MouseButtonPress) {
            model_->Image1MouseDown();
        } else if (type == QEvent::MouseMove) {
            model_->Image1MouseMove(p.x(), p.y());
        } else {
            model_->Image1MouseUp();
        }
        sync();
        return true;
    }
    for (Handle h : kHandles) {
        QFrame* f = handles_[std::size_t(h)];
        if (watched != f) {
            continue;
        }
        const QPoint global = me->globalPosition().toPoint();
        if (type == QEvent::MouseButtonPress) {
            if (model_->PGHMouseDown(h)) {
                movedHandle_ = int(h);
                handlePressGlobal_ = global;
                handleStart_ = f->pos();
            }
            sync();
        } else if (type == QEvent::MouseMove && movedHandle_ == int(h)) {
            f->move(handleStart_ + global - handlePressGlobal_);
        } else if (type == QEvent::MouseButtonRelease && movedHandle_ == int(h)) {
            movedHandle_ = -1;
            const QPoint place = handleStart_ + global - handlePressGlobal_;
            model_->HandleReleased(h, place.x(), place.y());
            sync();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RunPositionEditor(workspace::WorkspaceContext& ctx) {
    TForm200 editor(ctx, ctx.dialogParent());
    ctx.prompter.runModal(editor);
}

}  // namespace elements
