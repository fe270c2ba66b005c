#include "elements/panorama_dialog.h"

#include "elements/dialog_parts.h"
#include "elements/messages.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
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

constexpr int kDefaultStepPercent = 20;

QSpinBox* percentSpin(QWidget* parent, const char* name) {
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(1, 100);
    spin->setValue(kDefaultStepPercent);
    return spin;
}

}  // namespace

Tvpan::Tvpan(workspace::WorkspaceContext& ctx, QWidget* parent) : ElementDialog(ctx, 8, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Place a panorama"));

    auto* typeBox = named(new QGroupBox(QStringLiteral("Panorama"), this), "GroupBox1");
    RadioButton1 = named(new QRadioButton(QStringLiteral("Image:"), typeBox), "RadioButton1");
    RadioButton4 = named(
        new QRadioButton(QStringLiteral("Make panorama disappear and restore background"), typeBox),
        "RadioButton4");
    modes_ = new QButtonGroup(this);
    modes_->addButton(RadioButton1);
    modes_->addButton(RadioButton4);
    Edit1 = named(new QLineEdit(typeBox), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);
    Edit1->setMinimumWidth(220);
    BitBtn1 = named(new QPushButton(QStringLiteral("..."), typeBox), "BitBtn1");
    CheckBox3 =
        named(new QCheckBox(QString::fromUtf8("360° (complete circle)"), typeBox), "CheckBox3");
    auto* typeGrid = new QGridLayout(typeBox);
    typeGrid->addWidget(RadioButton1, 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(BitBtn1);
    typeGrid->addLayout(fileRow, 0, 1);
    typeGrid->addWidget(CheckBox3, 1, 1);
    typeGrid->addWidget(RadioButton4, 2, 0, 1, 2);

    Panel = named(new QFrame(this), "Panel");
    Panel->setFrameShape(QFrame::StyledPanel);
    Panel->setFixedSize(kPanelWidth, kPanelHeight);
    Image1 = named(new ImageControl(Panel), "Image1");
    Image1->setGeometry(2, 2, kPanelWidth - 5, kPanelHeight - 5);

    auto* lookBox =
        named(new QGroupBox(QStringLiteral("Appearance - Disappearance"), this), "GroupBox2");
    SpinEdit2 = percentSpin(lookBox, "SpinEdit2");
    SpinEdit1 = percentSpin(lookBox, "SpinEdit1");
    CheckBox2 = named(
        new QCheckBox(QStringLiteral("Automatic disappearance when changing pages and columns"),
                      lookBox),
        "CheckBox2");
    CheckBox4 = named(new QCheckBox(QStringLiteral("Insert this image in the background"), lookBox),
                      "CheckBox4");
    auto* lookGrid = new QGridLayout(lookBox);
    addTransitionRows(*lookGrid, lookBox, 0);
    lookGrid->addWidget(new QLabel(QStringLiteral("% of change in width:"), lookBox), 3, 0);
    lookGrid->addWidget(SpinEdit2, 3, 1);
    lookGrid->addWidget(new QLabel(QStringLiteral("% of change in height:"), lookBox), 4, 0);
    lookGrid->addWidget(SpinEdit1, 4, 1);
    lookGrid->addWidget(CheckBox2, 5, 0, 1, 4);
    lookGrid->addWidget(CheckBox4, 6, 0, 1, 4);
    // A panorama has no pause and no action of its own.
    for (QWidget* w : {static_cast<QWidget*>(PauseEdit), static_cast<QWidget*>(ActionCombo),
                       static_cast<QWidget*>(Param1Edit), static_cast<QWidget*>(Param2Edit),
                       static_cast<QWidget*>(Param1Browse), static_cast<QWidget*>(Param2Browse),
                       static_cast<QWidget*>(ReverseCheck), static_cast<QWidget*>(OnClickRadio),
                       static_cast<QWidget*>(DirectRadio)}) {
        w->setParent(this);
        w->hide();
    }

    const PositionGroup position =
        positionGroup(false, "Button1", {Edit2, Edit3, Edit4, Edit5, Button1}, 2, 2);
    auto* posBox = position.box;
    BVisualis = named(new QPushButton(QStringLiteral("Preview"), posBox), "BVisualis");
    position.grid->addWidget(BVisualis, 2, 2, 1, 2);

    BRetouch = named(new QPushButton(QStringLiteral("Draw"), this), "BRetouch");
    BitBtn5 = named(new QPushButton(QStringLiteral("Scan"), this), "BitBtn5");
    BitBtn6 = named(new QPushButton(QStringLiteral("Library"), this), "BitBtn6");
    HelpBtn->setObjectName(QStringLiteral("BitBtn3"));
    auto* buttons = buttonRow({BRetouch, BitBtn5, BitBtn6});

    auto* top = new QHBoxLayout;
    top->addWidget(typeBox, 1);
    top->addWidget(Panel, 0, Qt::AlignTop);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lookBox, 1);
    middle->addWidget(posBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { VisualPositioning(false); });
    connect(BVisualis, &QPushButton::clicked, this, [this] { VisualPositioning(true); });
    connect(BRetouch, &QPushButton::clicked, this, [this] {
        StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::Draw),
                             mode_ == Mode::File ? Edit1->text() : QString());
    });
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::Scan),
                             QString());
    });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { LibraryClick(); });
}

void Tvpan::fillLists() {
    ctx_.FillTransitionCombo(*TransitionCombo);
    FitTransitionList(*TransitionCombo);
    FillActionCombo(*ActionCombo);
    FillSpeedCombo(*SpeedCombo);
}

void Tvpan::clearPreview() {
    Image1->target().Picture = QImage();
    Image1->update();
}

void Tvpan::enablePositionEdits(bool on) {
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        e->setEnabled(on);
    }
}

void Tvpan::loadNew() {
    setSharedControlsNew();
    TransitionCombo->setCurrentIndex(0);
    SpeedCombo->setCurrentIndex(0);
    SpinEdit1->setValue(kDefaultStepPercent);
    SpinEdit2->setValue(kDefaultStepPercent);
    CheckBox3->setChecked(false);
    PanoWidth = 0;
    PanoHeight = 0;
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        e->setText(QStringLiteral("0"));
    }
    Edit1->clear();
    RadioButton1Click();
}

void Tvpan::loadRecord(const core::TElementRecord& rec) {
    loadSharedControls(rec);
    Edit2->setText(QString::number(rec.Left));
    Edit3->setText(QString::number(rec.Top));
    Edit4->setText(QString::number(rec.Width));
    Edit5->setText(QString::number(rec.Height));
    SpinEdit2->setValue(std::clamp(rec.Colour1, 1, 100));
    SpinEdit1->setValue(std::clamp(rec.Colour2, 1, 100));
    CheckBox3->setChecked(rec.Text == QStringLiteral("oui"));
    CheckBox4->setChecked(rec.ToBackground == QStringLiteral("oui"));
    CheckBox2->setChecked(rec.AutoDisappear == QStringLiteral("oui"));
    Edit1->clear();
    if (rec.FileName != msg(msg::kDisappear)) {
        Edit1->setText(rec.FileName);
        // A size that is empty or no number reads as 0 until the preview
        // gives the picture's own.
        PanoWidth = platform::safeToInt(rec.Extra);
        PanoHeight = platform::safeToInt(rec.ActionParam2);
        RadioButton1Click();
    } else {
        PanoWidth = 0;
        PanoHeight = 0;
        RadioButton4->setChecked(true);
        RadioButton4Click();
    }
}

bool Tvpan::preview() {
    if (media_->PreviewPictureInPanel(Panel, Edit1, Image1, nullptr) != media::LoadResult::Loaded) {
        return false;
    }
    PanoWidth = media_->toolbox().PictureWidth;
    PanoHeight = media_->toolbox().PictureHeight;
    return true;
}

void Tvpan::RadioButton1Click() {
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
    enablePositionEdits(true);
    clearPreview();
    Button1->show();
    BVisualis->show();
    previewOrChoose(
        Edit1, [this] { preview(); },
        [this] { return mode_ == Mode::File && Edit1->text().isEmpty(); },
        [this] { BitBtn1Click(); });
}

void Tvpan::RadioButton4Click() {
    const int keptIndex = state_.ActIndex;
    page_.RowPositionBeforeColumn(state_.CurrentCol, state_.CurrentRow);
    const auto& rows = state_.Rows;
    const int r = state_.CurrentRow;
    const bool found =
        workspace::RowPositionTable::inRange(r) && rows.RowWidth[r] != 0 && rows.RowHeight[r] != 0;
    if (found) {
        mode_ = Mode::Disappear;
        RadioButton4->setChecked(true);
        Edit2->setText(QString::number(rows.RowLeft[r]));
        Edit3->setText(QString::number(rows.RowTop[r]));
        Edit4->setText(QString::number(rows.RowWidth[r]));
        Edit5->setText(QString::number(rows.RowHeight[r]));
        enablePositionEdits(false);
        clearPreview();
        Button1->hide();
        BVisualis->hide();
    }
    page_.RecalcRowPositions();
    state_.ActIndex = keptIndex;
    if (!found) {
        warn(msg::kNoPanoramaToHide);
        mode_ = Mode::File;
        RadioButton1->setChecked(true);
        if (!Edit1->text().isEmpty()) {
            preview();
        }
    }
}

void Tvpan::BitBtn1Click() {
    if (const auto chosen = chooseElementFile(QString::fromLatin1(kPictureFilter))) {
        AcceptChosenFile(*chosen);
    }
}

void Tvpan::fileChosen(const QString& path) {
    AcceptChosenFile(platform::VPath(path));
}

QStringList Tvpan::libraryExtraArguments() const {
    return {state_.AppDir};
}

void Tvpan::AcceptChosenFile(const platform::VPath& path) {
    QString driveLess;
    if (!acceptPath(path, core::TElementRecord::kFileNameCap, driveLess)) {
        return;
    }
    clearPreview();
    Edit1->setText(driveLess);
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
    enablePositionEdits(true);
    Button1->show();
    BVisualis->show();
    if (!preview()) {
        // Nothing of a picture that did not load is kept.
        Edit1->clear();
        PanoWidth = 0;
        PanoHeight = 0;
        return;
    }
    Edit4->setText(QString::number(PanoWidth));
    Edit5->setText(QString::number(PanoHeight));
    Edit2->setText(QString::number((state_.ProjectWidth - PanoWidth) / 2));
    Edit3->setText(QString::number((state_.ProjectHeight - PanoHeight) / 2));
}

bool Tvpan::checks() {
    if (mode_ == Mode::File && Edit1->text().isEmpty()) {
        warn(msg::kNoFileChosen);
        BitBtn1->setFocus();
        return false;
    }
    return true;
}

QString Tvpan::cellTextOfMode() const {
    return mode_ == Mode::File ? Edit1->text() : msg(msg::kDisappear);
}

int Tvpan::stripExtent(bool vertical) const {
    return platform::safeToInt(vertical ? Edit4->text() : Edit5->text());
}

void Tvpan::fillRecord(core::TElementRecord& r) {
    r.Left = platform::toInt(Edit2->text().trimmed());
    r.Top = platform::toInt(Edit3->text().trimmed());
    r.Width = platform::toInt(Edit4->text().trimmed());
    r.Height = platform::toInt(Edit5->text().trimmed());
    r.ToBackground = flag(CheckBox4->isChecked());
    r.AutoDisappear = flag(CheckBox2->isChecked());
    r.Colour1 = SpinEdit2->value();
    r.Colour2 = SpinEdit1->value();
    r.Text = flag(CheckBox3->isChecked());
    if (mode_ == Mode::File) {
        r.Extra = QString::number(PanoWidth);
        r.ActionParam2 = QString::number(PanoHeight);
    } else {
        r.Extra.clear();
        r.ActionParam2.clear();
    }
    r.Effect = msg(msg::kFirstFilter);
    r.Pause = 0.0;
    r.Action = msg(msg::kNoAction);
    r.ActionParam1.clear();
    r.ReverseNext = QStringLiteral("non");
    r.OnClick = QStringLiteral("non");
}

}  // namespace elements
