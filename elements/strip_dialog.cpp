#include "elements/strip_dialog.h"

#include "elements/messages.h"
#include "platform/errors.h"
#include "platform/media_player.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "widgets/media_control_bar.h"
#include "widgets/message_boxes.h"
#include "workspace/context.h"
#include "workspace/external_programs.h"
#include "workspace/page_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace elements {
namespace {

constexpr auto kSoundFilter = "Music (*.wav)|*.WAV|Musique (*.mid)|*.MID";
constexpr int kMaxImages = 100;
constexpr int kFinalImageKeepsNothing = 3;  // message 190

}  // namespace

// StripDialog ---------------------------------------------------------------

StripDialog::StripDialog(workspace::WorkspaceContext& ctx, int kindOffset, const Texts& texts,
                         QWidget* parent)
    : ElementDialog(ctx, kindOffset, parent), nothingToHide_(texts.nothingToHide) {
    setWindowTitle(QString::fromUtf8(texts.caption));

    charBox_ = named(new QGroupBox(QStringLiteral("Character"), this), "GroupBox1");
    RadioButton1 =
        named(new QRadioButton(QStringLiteral("Global image:"), charBox_), "RadioButton1");
    RadioButton2 =
        named(new QRadioButton(QString::fromUtf8(texts.disappear), charBox_), "RadioButton2");
    modes_ = new QButtonGroup(this);
    modes_->addButton(RadioButton1);
    modes_->addButton(RadioButton2);
    Edit1 = named(new QLineEdit(charBox_), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(220);
    BitBtn1 = named(new QPushButton(QStringLiteral("..."), charBox_), "BitBtn1");
    BNew = named(new QPushButton(QStringLiteral("New"), charBox_), "BNew");
    charGrid_ = new QGridLayout(charBox_);
    charGrid_->addWidget(RadioButton1, 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(BitBtn1);
    fileRow->addWidget(BNew);
    charGrid_->addLayout(fileRow, 0, 1);
    charGrid_->addWidget(RadioButton2, 1, 0, 1, 2);

    Panel = named(new QFrame(this), "Panel");
    Panel->setFrameShape(QFrame::StyledPanel);
    Panel->setFixedSize(kPanelWidth, kPanelHeight);
    Image1 = named(new ImageControl(Panel), "Image1");
    Image1->setGeometry(2, 2, kPanelWidth - 5, kPanelHeight - 5);

    lookBox_ =
        named(new QGroupBox(QStringLiteral("Appearance - Disappearance"), this), "GroupBox2");
    SpinEdit1 = named(new QSpinBox(lookBox_), "SpinEdit1");
    SpinEdit1->setRange(1, kMaxImages);
    SpinEdit1->setValue(1);
    ComboBox5 = named(new QComboBox(lookBox_), "ComboBox5");
    ComboBox1 = named(new QComboBox(lookBox_), "ComboBox1");
    CheckBox1 = named(new QCheckBox(QString::fromUtf8(texts.autoDisappear), lookBox_), "CheckBox1");
    CheckBox2 = named(new QCheckBox(QString::fromUtf8(texts.toBackground), lookBox_), "CheckBox2");
    BPreview = named(new QPushButton(QStringLiteral("Preview"), lookBox_), "BPreview");
    lookGrid_ = new QGridLayout(lookBox_);
    lookGrid_->addWidget(new QLabel(QString::fromUtf8(texts.imagesLabel), lookBox_), 0, 0);
    lookGrid_->addWidget(SpinEdit1, 0, 1);
    lookGrid_->addWidget(new QLabel(QStringLiteral("Filter:"), lookBox_), 1, 0);
    lookGrid_->addWidget(ComboBox5, 1, 1, 1, 3);
    lookGrid_->addWidget(new QLabel(QStringLiteral("Speed:"), lookBox_), 2, 0);
    lookGrid_->addWidget(SpeedCombo, 2, 1);
    lookGrid_->addWidget(ComboBox1, 3, 0, 1, 4);
    lookGrid_->addWidget(CheckBox1, 5, 0, 1, 4);
    lookGrid_->addWidget(CheckBox2, 6, 0, 1, 4);
    lookGrid_->addWidget(BPreview, 7, 3);
    // The transition is fixed: none.
    for (QWidget* w : {static_cast<QWidget*>(TransitionCombo), static_cast<QWidget*>(StretchCheck),
                       static_cast<QWidget*>(LinesLabel), static_cast<QWidget*>(LinesEdit),
                       static_cast<QWidget*>(PauseEdit)}) {
        w->hide();
    }

    const PositionGroup position =
        positionGroup(false, "BVisualis", {Edit2, Edit3, Edit4, Edit5, BVisualis}, 3);
    posBox_ = position.box;
    posGrid_ = position.grid;

    auto* actionBox = actionGroup(QString::fromUtf8(texts.onClick), QString::fromUtf8(texts.direct),
                                  QStringLiteral("Reverse transition before next image"));

    BDessin = named(new QPushButton(QStringLiteral("Draw"), this), "BDessin");
    BScan = named(new QPushButton(QStringLiteral("Scan"), this), "BScan");
    BBiblio = named(new QPushButton(QStringLiteral("Library"), this), "BBiblio");
    buttons_ = buttonRow({BDessin, BScan, BBiblio});

    auto* top = new QHBoxLayout;
    top->addWidget(charBox_, 1);
    top->addWidget(Panel, 0, Qt::AlignTop);
    arrangePanels(top, lookBox_, posBox_, actionBox, buttons_);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { StripModeClick(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { DisappearModeClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ChooseStrip(); });
    connect(BNew, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] {
        if (!loading_) {
            ImagesChange();
        }
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FinalImageChange(); });
    connect(ComboBox5, &QComboBox::activated, this, [this] { FilterChange(); });
    connect(BVisualis, &QPushButton::clicked, this, [this] { VisualPositioning(false); });
    connect(BPreview, &QPushButton::clicked, this, [this] { VisualPositioning(true); });
    connect(BDessin, &QPushButton::clicked, this, [this] { DrawClick(); });
    connect(BScan, &QPushButton::clicked, this, [this] { ScanClick(); });
    connect(BBiblio, &QPushButton::clicked, this, [this] { LibraryClick(); });
}

void StripDialog::fillLists() {
    TransitionCombo->clear();
    TransitionCombo->addItem(msg(msg::kTransitionNone));
    TransitionCombo->setCurrentIndex(0);
    FillFilterCombo(*ComboBox5);
    FillActionCombo(*ActionCombo);
    FillAnimModeCombo(*ComboBox1);
    FillSpeedCombo(*SpeedCombo);
}

void StripDialog::clearPreview() {
    preview_.clear();
    Image1->target().Picture = QImage();
    Image1->update();
}

void StripDialog::setPosition(int left, int top, int width, int height) {
    Edit2->setText(QString::number(left));
    Edit3->setText(QString::number(top));
    Edit4->setText(QString::number(width));
    Edit5->setText(QString::number(height));
}

void StripDialog::loadNew() {
    loading_ = true;
    setSharedControlsNew();
    TransitionCombo->setCurrentIndex(0);
    ComboBox5->setCurrentIndex(0);
    ComboBox1->setCurrentIndex(0);
    SpinEdit1->setValue(1);
    StripWidth = 0;
    setPosition(0, 0, 0, 0);
    Edit1->clear();
    newOwn();
    loading_ = false;
    FinalImageChange();
    StripModeClick();
}

void StripDialog::loadRecord(const core::TElementRecord& rec) {
    loading_ = true;
    loadSharedControls(rec);
    TransitionCombo->setCurrentIndex(0);
    setPosition(rec.Left, rec.Top, rec.Width, rec.Height);
    SpinEdit1->setValue(std::clamp(rec.Colour1, 1, kMaxImages));
    ComboBox1->setCurrentIndex(std::clamp(rec.Extra2, 0, ComboBox1->count() - 1));
    SelectByText(*ComboBox5, rec.Effect);
    CheckBox1->setChecked(rec.AutoDisappear == QStringLiteral("oui"));
    CheckBox2->setChecked(rec.ToBackground == QStringLiteral("oui"));
    // Until the strip loads, the record says how wide it is.
    StripWidth = rec.Width * rec.Colour1;
    Edit1->clear();
    loadOwn(rec);
    loading_ = false;
    FinalImageChange();
    if (rec.FileName != msg(msg::kDisappear) && rec.FileName != msg(msg::kBackgroundDisappear)) {
        Edit1->setText(rec.FileName);
        StripModeClick();
    } else {
        DisappearModeClick();
    }
}

bool StripDialog::previewStrip() {
    if (!preview_.load(*media_, Panel, Edit1, Image1)) {
        return false;
    }
    StripWidth = media_->toolbox().PictureWidth;
    applyFilterToPicture();
    return true;
}

void StripDialog::applyFilterToPicture() {
    preview_.apply(*media_, Image1, ComboBox5->currentText(), msg(msg::kFirstFilter));
}

void StripDialog::StripModeClick() {
    mode_ = Mode::Strip;
    RadioButton1->setChecked(true);
    Edit2->setEnabled(true);
    Edit3->setEnabled(true);
    Edit4->setEnabled(false);
    Edit5->setEnabled(false);
    BVisualis->show();
    BPreview->show();
    showStripControls(true);
    previewOrChoose(
        Edit1, [this] { previewStrip(); },
        [this] { return mode_ == Mode::Strip && Edit1->text().isEmpty(); },
        [this] { ChooseStrip(); });
}

void StripDialog::DisappearModeClick() {
    showStripControls(false);
    Edit4->setEnabled(true);
    Edit5->setEnabled(true);
    const int keptIndex = state_.ActIndex;
    rowPositionBefore();
    const auto& rows = state_.Rows;
    const int r = state_.CurrentRow;
    const bool found =
        workspace::RowPositionTable::inRange(r) && rows.RowWidth[r] != 0 && rows.RowHeight[r] != 0;
    if (found) {
        mode_ = Mode::Disappear;
        RadioButton2->setChecked(true);
        setPosition(rows.RowLeft[r], rows.RowTop[r], rows.RowWidth[r], rows.RowHeight[r]);
        for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
            e->setEnabled(false);
        }
        clearPreview();
        BVisualis->hide();
        BPreview->hide();
    }
    page_.RecalcRowPositions();
    state_.ActIndex = keptIndex;
    if (!found) {
        warn(nothingToHide_);
        mode_ = Mode::Strip;
        RadioButton1->setChecked(true);
        showStripControls(true);
        Edit4->setEnabled(false);
        Edit5->setEnabled(false);
        if (!Edit1->text().isEmpty()) {
            previewStrip();
        }
    }
}

void StripDialog::ChooseStrip() {
    if (const auto chosen = chooseElementFile(QString::fromLatin1(kPictureFilter))) {
        AcceptChosenStrip(*chosen, false);
    }
}

void StripDialog::fileChosen(const QString& path) {
    AcceptChosenStrip(platform::VPath(path), true);
}

void StripDialog::AcceptChosenStrip(const platform::VPath& path, bool fromLibrary) {
    QString driveLess;
    if (!acceptPath(path, core::TElementRecord::kFileNameCap, driveLess)) {
        return;
    }
    clearPreview();
    Edit1->setText(driveLess);
    mode_ = Mode::Strip;
    RadioButton1->setChecked(true);
    if (!previewStrip()) {
        // Nothing of a strip that did not load is kept.
        Edit1->clear();
        clearPreview();
        StripWidth = 0;
        return;
    }
    const auto& box = media_->toolbox();
    const int frames = fromLibrary ? 1 : box.PictureFrameCount;
    if (frames > kMaxImages) {
        warnText(msg(msg::kTooManyFrames) + u' ' + QString::number(frames));
        Edit1->clear();
        clearPreview();
        StripWidth = 0;
        return;
    }
    setPosition((state_.ProjectWidth - box.PictureWidth) / 2,
                (state_.ProjectHeight - box.PictureHeight) / 2, box.PictureWidth,
                box.PictureHeight);
    loading_ = true;
    SpinEdit1->setValue(frames);
    loading_ = false;
    ImagesChange();
    stripPlaced();
}

void StripDialog::ImagesChange() {
    if (mode_ != Mode::Strip || Edit1->text().isEmpty()) {
        return;
    }
    const int images = SpinEdit1->value();
    const int width = StripWidth / std::max(images, 1);
    Edit4->setText(QString::number(width));
    const int left = platform::safeToInt(Edit2->text());
    const int top = platform::safeToInt(Edit3->text());
    if (left < 0 || top < 0) {
        const int height = platform::safeToInt(Edit5->text());
        Edit2->setText(QString::number((state_.ProjectWidth - width) / 2));
        Edit3->setText(QString::number((state_.ProjectHeight - height) / 2));
    }
}

void StripDialog::FinalImageChange() {
    const bool keepsNothing = ComboBox1->currentIndex() == kFinalImageKeepsNothing;
    if (keepsNothing) {
        CheckBox1->setChecked(false);
        CheckBox2->setChecked(false);
    }
    CheckBox1->setEnabled(!keepsNothing);
    CheckBox2->setEnabled(!keepsNothing);
}

void StripDialog::FilterChange() {
    if (mode_ != Mode::Strip || Edit1->text().isEmpty()) {
        return;
    }
    previewFilter(*ComboBox5, [this] {
        if (preview_.holds(Edit1->text())) {
            applyFilterToPicture();
            return true;
        }
        return previewStrip();
    });
}

void StripDialog::NewClick() {
    TForm17 builder(*media_, ctx_.fs, ctx_.prompter, this, this);
    builder.StripCallerForm = this;
    ctx_.prompter.runModal(builder);
}

void StripDialog::AcceptStrip(const StripHandOver& strip) {
    QString driveLess;
    if (!acceptPath(strip.path, core::TElementRecord::kFileNameCap, driveLess)) {
        return;
    }
    clearPreview();
    Edit1->setText(driveLess);
    StripModeClick();
    setPosition(strip.left, strip.top, strip.frameWidth, strip.frameHeight);
    loading_ = true;
    SpinEdit1->setValue(strip.frameCount);
    loading_ = false;
    ImagesChange();
}

void StripDialog::DrawClick() {
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::Draw),
                         mode_ == Mode::Strip ? Edit1->text() : QString());
}

void StripDialog::ScanClick() {
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::Scan),
                         QString());
}

bool StripDialog::stripChecks() {
    if (mode_ != Mode::Strip) {
        return true;
    }
    if (Edit1->text().isEmpty()) {
        warn(msg::kNoFileChosen);
        BitBtn1->setFocus();
        return false;
    }
    if (platform::safeToInt(Edit4->text()) * SpinEdit1->value() != StripWidth) {
        warn(msg::kFramesDoNotFillStrip);
        BitBtn1->setFocus();
        return false;
    }
    return true;
}

bool StripDialog::checks() {
    return stripChecks();
}

QString StripDialog::cellTextOfMode() const {
    return mode_ == Mode::Strip ? Edit1->text() : msg(msg::kDisappear);
}

void StripDialog::fillRecord(core::TElementRecord& r) {
    r.Transition = msg(msg::kTransitionNone);
    r.Effect = ComboBox5->currentText();
    r.Pause = 0.0;
    r.Left = platform::toInt(Edit2->text().trimmed());
    r.Top = platform::toInt(Edit3->text().trimmed());
    r.Width = platform::toInt(Edit4->text().trimmed());
    r.Height = platform::toInt(Edit5->text().trimmed());
    r.Colour1 = SpinEdit1->value();
    r.Extra2 = std::max(ComboBox1->currentIndex(), 0);
    r.ToBackground = flag(CheckBox2->isChecked());
    r.AutoDisappear = flag(CheckBox1->isChecked());
}

// Tformperso ------------------------------------------------------------------

namespace {

const StripDialog::Texts kCharacterTexts{
    "Create a Character",
    "Number of images:",
    "Automatic disappearance when changing pages or columns",
    "Insert this image in the background",
    "After clicking on the character",
    "After the character has finished playing",
    "Make previous character disappear and restore background",
    msg::kNoCharacterToHide,
};

const StripDialog::Texts kAnimationTexts{
    "Create an animation",
    "Nber of images:",
    "Automatic disappearance when changing pages and columns",
    "Insert this animation in the background",
    "After clicking on the animation",
    "After the animation has finished playing",
    "Make animation disappear and restore background",
    msg::kNoAnimationToHide,
};

}  // namespace

Tformperso::Tformperso(workspace::WorkspaceContext& ctx, QWidget* parent)
    : StripDialog(ctx, 4, kCharacterTexts, parent) {
    setObjectName(QLatin1String(kObjectName));
    SoundEdit = named(new QLineEdit(charBox_), "EditSon");
    SoundEdit->setReadOnly(true);
    BitBtn2 = named(new QPushButton(QStringLiteral("..."), charBox_), "BitBtn2");
    MediaBar = named(new widgets::MediaControlBar(charBox_), "MediaBar");
    MediaBar->hide();
    charGrid_->addWidget(new QLabel(QStringLiteral("Sound/Voice:"), charBox_), 2, 0);
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(SoundEdit, 1);
    soundRow->addWidget(BitBtn2);
    charGrid_->addLayout(soundRow, 2, 1);
    charGrid_->addWidget(MediaBar, 3, 0, 1, 2);

    ComboBox7 = named(new QComboBox(lookBox_), "ComboBox7");
    SpinEdit2 = named(new QSpinBox(lookBox_), "SpinEdit2");
    SpinEdit2->setRange(1, 100);
    SpinEdit2->setValue(1);
    lookGrid_->addWidget(ComboBox7, 4, 0, 1, 3);
    lookGrid_->addWidget(SpinEdit2, 4, 3);

    BRecord = named(new QPushButton(QStringLiteral("Record"), this), "BRecord");
    buttons_->insertWidget(2, BRecord);

    if (ctx.services.mediaPlayers) {
        player_ = ctx.services.mediaPlayers->create();
    }

    connect(BitBtn2, &QPushButton::clicked, this, [this] { ChooseSound(); });
    connect(ComboBox7, &QComboBox::currentIndexChanged, this, [this] { DurationChange(); });
    disconnect(BVisualis, nullptr, this, nullptr);
    disconnect(BPreview, nullptr, this, nullptr);
    connect(BVisualis, &QPushButton::clicked, this, [this] { positioning(false); });
    connect(BPreview, &QPushButton::clicked, this, [this] { positioning(true); });
    connect(BRecord, &QPushButton::clicked, this, [this] {
        StartExternalProgram(
            workspace::ExternalProgramLine(workspace::ExternalProgram::RecordSound), QString());
    });
}

Tformperso::~Tformperso() {
    MediaBar->setPlayer(nullptr);
    if (player_) {
        player_->close();
    }
}

void Tformperso::fillLists() {
    StripDialog::fillLists();
    FillCharSoundCombo(*ComboBox7);
}

void Tformperso::newOwn() {
    CloseSound();
    SoundEdit->clear();
    ComboBox7->setCurrentIndex(1);
    SpinEdit2->setValue(1);
}

void Tformperso::loadOwn(const core::TElementRecord& rec) {
    CloseSound();
    SoundEdit->setText(rec.Text);
    SelectByText(*ComboBox7, rec.Extra);
    SpinEdit2->setValue(std::clamp(rec.Colour2, 1, 100));
}

void Tformperso::afterActivation() {
    DurationChange();
    // The sound last, once every other field is loaded: a sound the player
    // refuses then takes nothing else with it.
    if (!SoundEdit->text().isEmpty()) {
        OpenSound();
    }
}

void Tformperso::DurationChange() {
    SpinEdit2->setVisible(ComboBox7->currentIndex() == 1);
}

bool Tformperso::OpenSound() {
    if (!player_ || SoundEdit->text().isEmpty()) {
        MediaBar->hide();
        return false;
    }
    bool opened = false;
    try {
        opened = media_->OpenElementMedia(SoundEdit->text(), *player_, QStringLiteral("Vperso1"),
                                          Panel, platform::MediaPlayer::OpenMode::Hold);
    } catch (const platform::Error& e) {
        ctx_.prompter.errorBox(e.message());
        opened = false;
    }
    if (!opened) {
        MediaBar->setPlayer(nullptr);
        MediaBar->hide();
        return false;
    }
    MediaBar->setPlayer(player_.get());
    MediaBar->show();
    return true;
}

void Tformperso::CloseSound() {
    MediaBar->setPlayer(nullptr);
    MediaBar->hide();
    if (player_) {
        player_->close();
    }
}

void Tformperso::ChooseSound() {
    const auto chosen =
        chooseElementFile(QString::fromLatin1(kSoundFilter), QStringLiteral("Choix du film vidéo"));
    if (!chosen) {
        CloseSound();
        SoundEdit->clear();
        return;
    }
    QString driveLess;
    if (!acceptPath(*chosen, core::TElementRecord::kTextCap, driveLess)) {
        return;
    }
    CloseSound();
    SoundEdit->setText(driveLess);
    if (!OpenSound()) {
        return;
    }
    ComboBox7->setCurrentIndex(0);
    DurationChange();
}

void Tformperso::positioning(bool preview) {
    CloseSound();
    VisualPositioning(preview);
}

void Tformperso::refreshAfterPositioning() {
    if (mode() == Mode::Strip && !Edit1->text().isEmpty()) {
        previewStrip();
    }
    if (!SoundEdit->text().isEmpty()) {
        OpenSound();
    }
}

void Tformperso::rowPositionBefore() {
    page_.RowPositionBeforeColumn(state_.CurrentCol, state_.CurrentRow);
}

bool Tformperso::checks() {
    if (!stripChecks()) {
        return false;
    }
    if (SoundEdit->text().isEmpty() && ComboBox7->currentIndex() == 0) {
        warn(msg::kNoSoundChosen);
        BitBtn1->setFocus();
        return false;
    }
    return true;
}

void Tformperso::fillRecord(core::TElementRecord& r) {
    StripDialog::fillRecord(r);
    r.Colour2 = SpinEdit2->value();
    r.Text = SoundEdit->text();
    r.Extra = ComboBox7->currentText();
}

// TFormanim -------------------------------------------------------------------

TFormanim::TFormanim(workspace::WorkspaceContext& ctx, QWidget* parent)
    : StripDialog(ctx, 5, kAnimationTexts, parent) {
    setObjectName(QLatin1String(kObjectName));
    charBox_->setTitle(QStringLiteral("Animation"));
    SpinEdit2 = named(new QSpinBox(lookBox_), "SpinEdit2");
    SpinEdit2->setRange(1, 500);
    SpinEdit2->setValue(10);
    lookGrid_->addWidget(new QLabel(QStringLiteral("Segments:"), lookBox_), 0, 2);
    lookGrid_->addWidget(SpinEdit2, 0, 3);
    posBox_->setTitle(QStringLiteral("Positions"));
    Left2Label = new QLabel(QStringLiteral("Left 2"), posBox_);
    Top2Label = new QLabel(QStringLiteral("Top 2"), posBox_);
    Left2Edit = named(new QLineEdit(posBox_), "Edit10");
    Top2Edit = named(new QLineEdit(posBox_), "Edit11");
    posGrid_->addWidget(Left2Label, 2, 0);
    posGrid_->addWidget(Left2Edit, 2, 1);
    posGrid_->addWidget(Top2Label, 2, 2);
    posGrid_->addWidget(Top2Edit, 2, 3);
}

void TFormanim::newOwn() {
    SpinEdit2->setValue(10);
    Left2Edit->clear();
    Top2Edit->clear();
}

void TFormanim::loadOwn(const core::TElementRecord& rec) {
    Left2Edit->setText(rec.Text);
    Top2Edit->setText(rec.Extra);
    SpinEdit2->setValue(std::clamp(rec.Colour2, 1, 500));
}

void TFormanim::rowPositionBefore() {
    page_.RowPositionBeforeColumnFromText(state_.CurrentCol, state_.CurrentRow);
}

void TFormanim::showStripControls(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(Left2Label), static_cast<QWidget*>(Top2Label),
                       static_cast<QWidget*>(Left2Edit), static_cast<QWidget*>(Top2Edit)}) {
        w->setVisible(on);
    }
}

void TFormanim::stripPlaced() {
    Left2Edit->setText(Edit2->text());
    Top2Edit->setText(Edit3->text());
}

void TFormanim::AcceptStrip(const StripHandOver& strip) {
    StripDialog::AcceptStrip(strip);
    Left2Edit->setText(QString::number(strip.left));
    Top2Edit->setText(QString::number(strip.top));
}

bool TFormanim::checks() {
    if (mode() != Mode::Strip) {
        return true;
    }
    if (Left2Edit->text().trimmed().isEmpty() || Top2Edit->text().trimmed().isEmpty()) {
        warn(msg::kArrivalMissing);
        Left2Edit->setFocus();
        return false;
    }
    // Raises the conversion error before anything is written.
    platform::toInt(Left2Edit->text().trimmed());
    platform::toInt(Top2Edit->text().trimmed());
    return stripChecks();
}

void TFormanim::fillRecord(core::TElementRecord& r) {
    StripDialog::fillRecord(r);
    r.Colour2 = SpinEdit2->value();
    if (mode() == Mode::Strip) {
        r.Text = Left2Edit->text().trimmed();
        r.Extra = Top2Edit->text().trimmed();
    }
}

QRect TFormanim::carriedRect(const core::TElementRecord& r) const {
    return {platform::safeToInt(r.Text), platform::safeToInt(r.Extra), r.Width, r.Height};
}

}  // namespace elements
