#include "elements/form_son.h"

#include "elements/media_preview.h"
#include "elements/messages.h"
#include "platform/prompter.h"
#include "workspace/context.h"
#include "workspace/external_programs.h"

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

TFormSon::TFormSon(workspace::WorkspaceContext& ctx, QWidget* parent)
    : ElementDialog(ctx, 1, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Place a sound file"));
    for (QWidget* w : {static_cast<QWidget*>(TransitionCombo), static_cast<QWidget*>(SpeedCombo),
                       static_cast<QWidget*>(StretchCheck), static_cast<QWidget*>(LinesLabel),
                       static_cast<QWidget*>(LinesEdit), static_cast<QWidget*>(PauseEdit),
                       static_cast<QWidget*>(OnClickRadio)}) {
        RetireControl(w);
    }
    Param1Browse->setObjectName(QStringLiteral("BtAct"));
    Param2Browse->setObjectName(QStringLiteral("BtAct2"));
    HelpBtn->setObjectName(QStringLiteral("BitBtn4"));

    auto* fileBox = mediaFileGroup(QStringLiteral("Sound"), QStringLiteral("File:"),
                                   QStringLiteral("Stop previous sound"), false, true,
                                   {RadioButton1, RadioButton4, modes_, Edit1, BitBtn1, preview_});

    auto* playBox = named(new QGroupBox(QStringLiteral("Play/Stop File"), this), "GroupBox2");
    CheckBox5 = named(new QCheckBox(QStringLiteral("Background music"), playBox), "CheckBox5");
    CheckBox4 = named(new QCheckBox(QStringLiteral("Repeat indefinitely"), playBox), "CheckBox4");
    ComboBox4 = named(new QComboBox(playBox), "ComboBox4");
    CheckBox2 = named(
        new QCheckBox(QStringLiteral("Stop automatically when changing pages or columns"), playBox),
        "CheckBox2");
    auto* playGrid = new QVBoxLayout(playBox);
    playGrid->addWidget(CheckBox5);
    playGrid->addWidget(CheckBox4);
    playGrid->addWidget(ComboBox4);
    playGrid->addWidget(CheckBox2);

    auto* actionBox = named(new QGroupBox(QStringLiteral("Action"), this), "GroupBox4");
    DirectRadio->setText(QStringLiteral("At the end of the sound"));
    ReverseCheck->setText(
        QStringLiteral("Reverse transition before next image (ex: up-down becomes down-up)."));
    auto* actionGrid = new QGridLayout(actionBox);
    actionGrid->addWidget(DirectRadio, 0, 0);
    actionGrid->addWidget(ActionCombo, 1, 0);
    auto* p1 = new QHBoxLayout;
    p1->addWidget(Param1Edit, 1);
    p1->addWidget(Param1Browse);
    actionGrid->addLayout(p1, 2, 0);
    auto* p2 = new QHBoxLayout;
    p2->addWidget(Param2Edit, 1);
    p2->addWidget(Param2Browse);
    actionGrid->addLayout(p2, 3, 0);
    actionGrid->addWidget(ReverseCheck, 4, 0);

    BRetouch = named(new QPushButton(QStringLiteral("Record"), this), "BRetouch");
    auto* buttons = buttonRow({BRetouch});

    auto* middle = new QHBoxLayout;
    middle->addWidget(playBox, 1);
    middle->addWidget(actionBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileBox);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BRetouch, &QPushButton::clicked, this, [this] { BRetouchClick(); });
}

TFormSon::~TFormSon() = default;

void TFormSon::fillLists() {
    FillActionCombo(*ActionCombo);
    FillSoundModeCombo(*ComboBox4);
    // The sound has no speed; the shared list keeps the record's reading valid.
    FillSpeedCombo(*SpeedCombo);
}

void TFormSon::loadNew() {
    setSharedControlsNew();
    ComboBox4->setCurrentIndex(0);
    DirectRadio->setChecked(true);
    Edit1->clear();
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
}

void TFormSon::loadRecord(const core::TElementRecord& r) {
    loadSharedControls(r);
    SpeedCombo->setCurrentIndex(0);  // not this element's: any stored speed reads
    CheckBox5->setChecked(r.Extra2 == 1);
    CheckBox4->setChecked(r.Speed == 1);
    CheckBox2->setChecked(r.Pause == 1.0);
    SelectByText(*ComboBox4, r.Text);
    DirectRadio->setChecked(true);
    if (r.FileName != msg(msg::kStopSound)) {
        Edit1->setText(r.FileName);
        enterFileMode();
        preview_->setStoredRange(r.Colour1, r.Colour2);
    } else {
        Edit1->clear();
        RadioButton4->setChecked(true);
        RadioButton4Click();
    }
}

bool TFormSon::openPreview() {
    if (!preview_->open(Edit1->text(), QStringLiteral("Vson"))) {
        return false;
    }
    const qint64 length = preview_->lengthMs();
    preview_->setStartEndMaximum(length);
    preview_->setPositionMaximum(length);
    preview_->showLimits(true);
    return true;
}

void TFormSon::enterFileMode() {
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
    if (!Edit1->text().isEmpty()) {
        openPreview();
    }
}

void TFormSon::RadioButton1Click() {
    enterFileMode();
    if (Edit1->text().isEmpty()) {
        BitBtn1Click();
    }
}

void TFormSon::RadioButton4Click() {
    mode_ = Mode::Stop;
    RadioButton4->setChecked(true);
    preview_->close();
    preview_->showLimits(false);
}

void TFormSon::BitBtn1Click() {
    if (const auto chosen = chooseElementFile(QString::fromLatin1(kFilter),
                                              QStringLiteral("Choix d'un son"))) {
        AcceptChosenFile(*chosen);
    }
}

void TFormSon::AcceptChosenFile(const platform::VPath& path) {
    QString driveLess;
    if (!acceptPath(path, core::TElementRecord::kFileNameCap, driveLess)) {
        return;
    }
    Edit1->setText(driveLess);
    if (!preview_->open(driveLess, QStringLiteral("Vson"))) {
        return;
    }
    const qint64 length = preview_->lengthMs();
    preview_->setStartEndMaximum(length);
    preview_->setStartMs(0);
    preview_->setPositionMaximum(length);
    preview_->setPositionMs(0);
    preview_->setEndMs(int(std::min<qint64>(length, INT_MAX)));
    preview_->showLimits(true);
}

void TFormSon::BRetouchClick() {
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::RecordSound),
                         QString());
}

bool TFormSon::checks() {
    if (mode_ != Mode::File) {
        return true;
    }
    return checkChosenMedia(Edit1, BitBtn1, *preview_, msg::kNoSoundChosen);
}

QString TFormSon::cellTextOfMode() const {
    return mode_ == Mode::File ? Edit1->text() : msg(msg::kStopSound);
}

void TFormSon::fillRecord(core::TElementRecord& r) {
    r.Text = ComboBox4->currentText();
    r.Speed = CheckBox4->isChecked() ? 1 : 0;
    r.Extra2 = CheckBox5->isChecked() ? 1 : 0;
    r.Pause = CheckBox2->isChecked() ? 1.0 : 0.0;
    storePlayRange(r, mode_ == Mode::File, *preview_);
    r.OnClick = flag(false);
    r.Left = 0;
    r.Top = 0;
    r.Width = 0;
    r.Height = 0;
    r.AutoDisappear.clear();
    r.ToBackground.clear();
    r.Transition.clear();
    r.Effect.clear();
    r.Extra.clear();
}

}  // namespace elements
