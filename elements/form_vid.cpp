#include "elements/form_vid.h"

#include "elements/media_preview.h"
#include "elements/messages.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "workspace/context.h"
#include "workspace/external_programs.h"
#include "workspace/page_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

namespace elements {
namespace {

constexpr int kNoLengthLimitMs = 500000;

}  // namespace

TFormvid::TFormvid(workspace::WorkspaceContext& ctx, QWidget* parent)
    : ElementDialog(ctx, 2, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Place a video"));
    retireTransitionControls();
    Param1Browse->setObjectName(QStringLiteral("BtAct"));
    Param2Browse->setObjectName(QStringLiteral("BtAct2"));
    HelpBtn->setObjectName(QStringLiteral("BitBtn7"));

    auto* fileBox =
        mediaFileGroup(QStringLiteral("Video"), QStringLiteral("Video:"),
                       QStringLiteral("Make previous video disappear and restore background"), true,
                       false, {RadioButton1, RadioButton4, modes_, Edit1, BitBtn1, preview_});

    auto* playBox = named(new QGroupBox(QStringLiteral("Play - Stop"), this), "GroupBox2");
    ComboBox3 = named(new QComboBox(playBox), "ComboBox3");
    ComboBox4 = named(new QComboBox(playBox), "ComboBox4");
    CheckBox5 = named(new QCheckBox(QStringLiteral("Automatic disappearance at the end"), playBox),
                      "CheckBox5");
    CheckBox2 = named(
        new QCheckBox(QStringLiteral("Automatic disappearance when changing pages or columns"),
                      playBox),
        "CheckBox2");
    BVisualis = named(new QPushButton(QStringLiteral("Preview"), playBox), "BVisualis");
    auto* playGrid = new QGridLayout(playBox);
    playGrid->addWidget(new QLabel(QStringLiteral("Control bar:"), playBox), 0, 0);
    playGrid->addWidget(ComboBox3, 0, 1);
    playGrid->addWidget(new QLabel(QStringLiteral("Play mode:"), playBox), 1, 0);
    playGrid->addWidget(ComboBox4, 1, 1);
    playGrid->addWidget(CheckBox5, 2, 0, 1, 2);
    playGrid->addWidget(CheckBox2, 3, 0, 1, 2);
    playGrid->addWidget(BVisualis, 4, 1, Qt::AlignRight);

    auto* posBox = positionGroup(true, "Button1", {Edit2, Edit3, Edit4, Edit5, Button1}).box;

    auto* actionBox = actionGroup(
        QStringLiteral("After clicking on the video"), QStringLiteral("At the end of the video:"),
        QStringLiteral("Reverse transition before next image (ex: up-down becomes down-up)."));

    BRetouch = named(new QPushButton(QStringLiteral("Record"), this), "BRetouch");
    BitBtn4 = named(new QPushButton(QStringLiteral("View"), this), "BitBtn4");
    BitBtn6 = named(new QPushButton(QStringLiteral("Library"), this), "BitBtn6");
    auto* buttons = buttonRow({BRetouch, BitBtn4, BitBtn6});

    auto* top = new QHBoxLayout;
    top->addWidget(fileBox);
    arrangePanels(top, playBox, posBox, actionBox, buttons);

    showFileControls(false);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ComboBox4, &QComboBox::activated, this, [this] { ComboBox4Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { positioning(false); });
    connect(BVisualis, &QPushButton::clicked, this, [this] { positioning(true); });
    connect(BRetouch, &QPushButton::clicked, this, [this] { BRetouchClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { LibraryClick(); });
}

TFormvid::~TFormvid() = default;

void TFormvid::fillLists() {
    FillVideoBarCombo(*ComboBox3);
    FillVideoModeCombo(*ComboBox4);
    FillActionCombo(*ActionCombo);
    // Speed and pause are the video's own fields; the shared list only
    // keeps the record's reading valid.
    FillSpeedCombo(*SpeedCombo);
}

void TFormvid::showFileControls(bool on) {
    preview_->showLimits(on);
    Button1->setVisible(on);
    BVisualis->setVisible(on);
}

void TFormvid::enablePositionEdits(bool on) {
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        e->setEnabled(on);
    }
}

void TFormvid::loadNew() {
    setSharedControlsNew();
    ComboBox3->setCurrentIndex(0);
    ComboBox4->setCurrentIndex(0);
    DirectRadio->setChecked(true);
    Edit1->clear();
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        e->clear();
    }
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
    enablePositionEdits(true);
}

void TFormvid::loadRecord(const core::TElementRecord& r) {
    Edit2->setText(QString::number(r.Left));
    Edit3->setText(QString::number(r.Top));
    Edit4->setText(QString::number(r.Width));
    Edit5->setText(QString::number(r.Height));
    CheckBox5->setChecked(r.Speed == 1);
    loadSharedControls(r);
    SpeedCombo->setCurrentIndex(0);  // not this element's: any stored speed reads
    CheckBox2->setChecked(r.Pause == 1.0);
    SelectByText(*ComboBox4, r.Text);
    SelectByText(*ComboBox3, r.Effect);
    if (r.FileName != msg(msg::kDisappear)) {
        Edit1->setText(r.FileName);
        enterFileMode();
        preview_->setStoredRange(r.Colour1, r.Colour2);
    } else {
        Edit1->clear();
        RadioButton4->setChecked(true);
        RadioButton4Click();
    }
}

void TFormvid::afterActivation() {
    ComboBox4Change();
}

void TFormvid::ComboBox4Change() {
    const bool waitsForEnd = ComboBox4->currentText() == msg(msg::kFirstVideoMode);
    DirectRadio->setEnabled(waitsForEnd);
    OnClickRadio->setEnabled(!waitsForEnd);
    (waitsForEnd ? DirectRadio : OnClickRadio)->setChecked(true);
}

bool TFormvid::openPreview() {
    if (!preview_->open(Edit1->text(), QStringLiteral("Vvideo"))) {
        return false;
    }
    const qint64 length = preview_->lengthMs();
    preview_->setStartEndMaximum(length);
    preview_->setPositionMaximum(length);
    showFileControls(true);
    return true;
}

void TFormvid::enterFileMode() {
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
    enablePositionEdits(true);
    if (!Edit1->text().isEmpty()) {
        openPreview();
    }
}

void TFormvid::RadioButton1Click() {
    enterFileMode();
    if (Edit1->text().isEmpty()) {
        BitBtn1Click();
    }
}

void TFormvid::RadioButton4Click() {
    const bool editing = state_.CellHasElement && recordFound();
    const int saved = state_.ActIndex;
    const int row = state_.CurrentRow;
    page_.RowPositionBeforeColumn(state_.CurrentCol, row);
    const auto& rows = state_.Rows;
    if (rows.RowWidth[row] != 0 && rows.RowHeight[row] != 0) {
        mode_ = Mode::Disappear;
        RadioButton4->setChecked(true);
        Edit2->setText(QString::number(rows.RowLeft[row]));
        Edit3->setText(QString::number(rows.RowTop[row]));
        Edit4->setText(QString::number(rows.RowWidth[row]));
        Edit5->setText(QString::number(rows.RowHeight[row]));
        enablePositionEdits(false);
        preview_->close();
        showFileControls(false);
    } else {
        warn(msg::kNoVideoToHide);
        if (!Edit1->text().isEmpty()) {
            enterFileMode();
        } else {
            mode_ = Mode::Disappear;
            RadioButton4->setChecked(true);
        }
    }
    page_.RecalcRowPositions();
    if (editing) {
        state_.ActIndex = saved;
    }
}

void TFormvid::BitBtn1Click() {
    if (const auto chosen = chooseElementFile(QString::fromLatin1(kFilter),
                                              QStringLiteral("Choose video file"))) {
        AcceptChosenFile(*chosen, false);
    }
}

void TFormvid::fileChosen(const QString& path) {
    AcceptChosenFile(platform::VPath(path), true);
}

QStringList TFormvid::libraryExtraArguments() const {
    return {state_.AppDir};
}

void TFormvid::AcceptChosenFile(const platform::VPath& path, bool fromLibrary) {
    QString driveLess;
    if (!acceptPath(path, core::TElementRecord::kFileNameCap, driveLess)) {
        return;
    }
    if (!fromLibrary) {
        mode_ = Mode::File;
        RadioButton1->setChecked(true);
        enablePositionEdits(true);
    }
    Edit1->setText(driveLess);
    if (!preview_->open(driveLess, QStringLiteral("Vvideo"))) {
        return;
    }
    const QSize size = preview_->naturalSize();
    Edit4->setText(QString::number(size.width()));
    Edit5->setText(QString::number(size.height()));
    Edit2->setText(QString::number((state_.ProjectWidth - size.width()) / 2));
    Edit3->setText(QString::number((state_.ProjectHeight - size.height()) / 2));
    const qint64 length = preview_->lengthMs();
    preview_->setStartEndMaximum(fromLibrary || length != 0 ? length : kNoLengthLimitMs);
    preview_->setStartMs(0);
    preview_->setPositionMaximum(length);
    preview_->setPositionMs(0);
    preview_->setEndMs(int(std::min<qint64>(length, INT_MAX)));
    preview_->showLimits(true);
    if (!fromLibrary) {
        Button1->show();
        BVisualis->show();
    }
}

void TFormvid::positioning(bool preview) {
    journalChecks_ = true;
    // The positioning window plays the page itself.
    preview_->close();
    VisualPositioning(preview);
    journalChecks_ = false;
    if (mode_ == Mode::File && !preview_->isOpen() && !Edit1->text().isEmpty() && isVisible()) {
        openPreview();
    }
}

void TFormvid::refreshAfterPositioning() {
    if (mode_ == Mode::File) {
        enterFileMode();
    }
}

void TFormvid::BRetouchClick() {
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::EditVideo),
                         QString());
}

void TFormvid::BitBtn4Click() {
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::ViewVideo),
                         Edit1->text());
}

bool TFormvid::checks() {
    if (mode_ != Mode::File) {
        return true;
    }
    return checkChosenMedia(Edit1, BitBtn1, *preview_,
                            journalChecks_ ? msg::kNothingToShow : msg::kNoVideoChosen);
}

QString TFormvid::cellTextOfMode() const {
    return mode_ == Mode::File ? Edit1->text() : msg(msg::kDisappear);
}

void TFormvid::fillRecord(core::TElementRecord& r) {
    r.Left = platform::toInt(Edit2->text());
    r.Top = platform::toInt(Edit3->text());
    r.Width = platform::toInt(Edit4->text());
    r.Height = platform::toInt(Edit5->text());
    r.Effect = ComboBox3->currentText();
    r.Text = ComboBox4->currentText();
    r.Speed = CheckBox5->isChecked() ? 1 : 0;
    r.Pause = CheckBox2->isChecked() ? 1.0 : 0.0;
    storePlayRange(r, mode_ == Mode::File, *preview_);
    // The player reads these as empty.
    r.AutoDisappear.clear();
    r.ToBackground.clear();
    r.Transition.clear();
    r.Extra.clear();
    r.Extra2 = 0;
}

}  // namespace elements
