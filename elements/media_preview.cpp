#include "elements/media_preview.h"

#include "elements/dialog_parts.h"
#include "elements/dialog_rules.h"
#include "elements/media_routines.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "widgets/media_control_bar.h"
#include "workspace/context.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

namespace elements {

MediaPreview::MediaPreview(workspace::WorkspaceContext& ctx, ElementMedia& media,
                           bool withDisplay, bool zeroLengthLimits, QWidget* parent)
    : QWidget(parent), ctx_(ctx), media_(media), zeroLengthLimits_(zeroLengthLimits) {
    if (ctx.services.mediaPlayers) {
        player_ = ctx.services.mediaPlayers->create();
    }
    Panel = named(new QFrame(this), "Panel");
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Sunken);
    Panel->setFixedSize(kPanelWidth, kPanelHeight);
    Panel->setVisible(withDisplay);
    MediaPlayer1 = named(new widgets::MediaControlBar(this), "MediaPlayer1");
    PrevBtn = named(new QPushButton(QStringLiteral("Prev"), this), "PrevBtn");
    SpinEdit1 = named(new QSpinBox(this), "SpinEdit1");
    SpinEdit2 = named(new QSpinBox(this), "SpinEdit2");
    SpinEdit3 = named(new QSpinBox(this), "SpinEdit3");
    for (QSpinBox* spin : {SpinEdit1, SpinEdit2, SpinEdit3}) {
        setMaximum(spin, 0);
        spin->setMinimumWidth(90);
    }
    StartLabel = new QLabel(QStringLiteral("Start:"), this);
    EndLabel = new QLabel(QStringLiteral("End:"), this);
    BitBtn2 = named(new QPushButton(QStringLiteral("<"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("<"), this), "BitBtn3");
    BitBtn2->setToolTip(QStringLiteral("Take the current position as the start"));
    BitBtn3->setToolTip(QStringLiteral("Take the current position as the end"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(MediaPlayer1, 1);
    bar->addWidget(PrevBtn);
    bar->addWidget(SpinEdit3);
    auto* limits = new QGridLayout;
    limits->addWidget(StartLabel, 0, 0);
    limits->addWidget(SpinEdit1, 0, 1);
    limits->addWidget(BitBtn2, 0, 2);
    limits->addWidget(EndLabel, 1, 0);
    limits->addWidget(SpinEdit2, 1, 1);
    limits->addWidget(BitBtn3, 1, 2);
    auto* right = new QVBoxLayout;
    right->addLayout(bar);
    right->addLayout(limits);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    showPlayer(false);
    showLimits(false);

    connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevClick(); });
    connect(MediaPlayer1, &widgets::MediaControlBar::buttonClicked, this,
            [this](widgets::MediaControlBar::Button b) {
                if (b == widgets::MediaControlBar::Button::Stop) {
                    // The bar stops the player after this signal.
                    QTimer::singleShot(0, this, [this] { StopClicked(); });
                }
            });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { SpinEdit3Change(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

MediaPreview::~MediaPreview() {
    MediaPlayer1->setPlayer(nullptr);
}

void MediaPreview::setMaximum(QSpinBox* spin, qint64 maximumMs) {
    // A maximum of 0 is no limit.
    const int top = maximumMs <= 0 ? INT_MAX : int(std::min<qint64>(maximumMs, INT_MAX));
    spin->setRange(0, top);
}

void MediaPreview::showPlayer(bool on) {
    MediaPlayer1->setVisible(on);
    PrevBtn->setVisible(on);
}

void MediaPreview::showLimits(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(SpinEdit1), static_cast<QWidget*>(SpinEdit2),
                       static_cast<QWidget*>(SpinEdit3), static_cast<QWidget*>(StartLabel),
                       static_cast<QWidget*>(EndLabel), static_cast<QWidget*>(BitBtn2),
                       static_cast<QWidget*>(BitBtn3)}) {
        w->setVisible(on);
    }
}

bool MediaPreview::open(const QString& driveLessPath, const QString& tag) {
    if (!player_) {
        return false;
    }
    // The player's own open ends what it held: no close before it.
    MediaPlayer1->setPlayer(nullptr);
    open_ = false;
    lengthMs_ = 0;
    naturalSize_ = QSize(0, 0);
    media::MediaOpened opened;
    bool ok = false;
    try {
        ok = media_.OpenElementMedia(driveLessPath, *player_, tag,
                                     Panel->isVisibleTo(this) ? Panel : nullptr,
                                     platform::MediaPlayer::OpenMode::Hold, &opened);
    } catch (const platform::Error& e) {
        ctx_.prompter.errorBox(e.message());
        ok = false;
    }
    if (!ok || !opened.play) {
        close();
        return false;
    }
    open_ = true;
    lengthMs_ = opened.probe ? opened.probe->lengthMs : player_->length();
    naturalSize_ = opened.probe ? opened.probe->videoSize : player_->naturalSize();
    player_->setDisplayRect(QRect(2, 2, Panel->width() - 4, Panel->height() - 4));
    MediaPlayer1->setPlayer(player_.get());
    showPlayer(true);
    return true;
}

void MediaPreview::close() {
    MediaPlayer1->setPlayer(nullptr);
    showPlayer(false);
    if (player_) {
        player_->close();
    }
    open_ = false;
    lengthMs_ = 0;
    naturalSize_ = QSize(0, 0);
}

void MediaPreview::setStartEndMaximum(qint64 maximumMs) {
    setMaximum(SpinEdit1, maximumMs);
    setMaximum(SpinEdit2, maximumMs);
}

void MediaPreview::setPositionMaximum(qint64 maximumMs) {
    setMaximum(SpinEdit3, maximumMs);
}

int MediaPreview::startMs() const {
    return SpinEdit1->value();
}
int MediaPreview::endMs() const {
    return SpinEdit2->value();
}
void MediaPreview::setStartMs(int ms) {
    SpinEdit1->setValue(ms);
}
void MediaPreview::setEndMs(int ms) {
    SpinEdit2->setValue(ms);
}
void MediaPreview::setPositionMs(int ms) {
    SpinEdit3->setValue(ms);
}

void MediaPreview::setStoredRange(int startMs, int endMs) {
    const QSignalBlocker blockStart(SpinEdit1);
    const QSignalBlocker blockEnd(SpinEdit2);
    SpinEdit1->setValue(startMs);
    SpinEdit2->setValue(endMs);
}

void MediaPreview::PrevClick() {
    if (!open_) {
        return;
    }
    player_->stop();
    player_->seek(0);
    // The rewind's end, as the player notifies it.
    SpinEdit3->setEnabled(true);
    const QSignalBlocker block(SpinEdit3);
    SpinEdit3->setValue(0);
}

void MediaPreview::StopClicked() {
    if (!open_) {
        return;
    }
    SpinEdit3->setEnabled(true);
    const QSignalBlocker block(SpinEdit3);
    SpinEdit3->setValue(int(std::min<qint64>(player_->position(), INT_MAX)));
}

void MediaPreview::clampLimit(QSpinBox* spin) {
    if (!open_) {
        return;
    }
    const int kept = ClampPlayLimit(spin->value(), lengthMs_, zeroLengthLimits_);
    if (kept != spin->value()) {
        spin->setValue(kept);
    }
}

void MediaPreview::SpinEdit1Change() {
    clampLimit(SpinEdit1);
}

void MediaPreview::SpinEdit2Change() {
    clampLimit(SpinEdit2);
}

void MediaPreview::SpinEdit3Change() {
    if (!open_ || player_->mode() == platform::MediaPlayer::Mode::Playing) {
        return;
    }
    const qint64 moved = ClampPreviewPosition(SpinEdit3->value(), lengthMs_);
    if (moved != SpinEdit3->value()) {
        const QSignalBlocker block(SpinEdit3);
        SpinEdit3->setValue(int(moved));
    }
    player_->seek(moved);
}

void MediaPreview::BitBtn2Click() {
    if (open_) {
        SpinEdit1->setValue(int(std::min<qint64>(player_->position(), INT_MAX)));
    }
}

void MediaPreview::BitBtn3Click() {
    if (open_) {
        SpinEdit2->setValue(int(std::min<qint64>(player_->position(), INT_MAX)));
    }
}

}  // namespace elements
