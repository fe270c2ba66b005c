#include "elements/form_vis.h"

#include "core/kinds.h"
#include "elements/messages.h"
#include "elements/stretch_forms.h"
#include "media/colours.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "widgets/message_boxes.h"
#include "workspace/context.h"
#include "workspace/external_programs.h"
#include "workspace/page_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace elements {
namespace {}  // namespace

TFormVis::TFormVis(workspace::WorkspaceContext& ctx, QWidget* parent)
    : ElementDialog(ctx, 0, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Place an image"));

    // Image Type.
    auto* typeBox = named(new QGroupBox(QStringLiteral("Image Type"), this), "GroupBox1");
    RadioButton1 =
        named(new QRadioButton(QStringLiteral("Choose an image"), typeBox), "RadioButton1");
    RadioButton2 =
        named(new QRadioButton(QStringLiteral("Create a gradient image"), typeBox), "RadioButton2");
    RadioButton3 =
        named(new QRadioButton(QStringLiteral("Create a solid image"), typeBox), "RadioButton3");
    RadioButton4 =
        named(new QRadioButton(
                  QStringLiteral("Make previous image disappear and restore background"), typeBox),
              "RadioButton4");
    modes_ = new QButtonGroup(this);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        modes_->addButton(b);
    }
    Edit1 = named(new QLineEdit(typeBox), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(220);
    BitBtn3 = named(new QPushButton(QStringLiteral("..."), typeBox), "BitBtn3");
    ComboBox6 = named(new QComboBox(typeBox), "ComboBox6");
    PaintBox1 = ColourSwatch(typeBox, "PaintBox1");
    PaintBox2 = ColourSwatch(typeBox, "PaintBox2");
    PaintBox3 = ColourSwatch(typeBox, "PaintBox3");
    auto* typeGrid = new QGridLayout(typeBox);
    typeGrid->addWidget(RadioButton1, 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(BitBtn3);
    typeGrid->addLayout(fileRow, 0, 1);
    typeGrid->addWidget(RadioButton2, 1, 0);
    auto* gradientRow = new QHBoxLayout;
    gradientRow->addWidget(ComboBox6, 1);
    gradientRow->addWidget(PaintBox2);
    gradientRow->addWidget(PaintBox3);
    typeGrid->addLayout(gradientRow, 1, 1);
    typeGrid->addWidget(RadioButton3, 2, 0);
    auto* solidRow = new QHBoxLayout;
    solidRow->addWidget(PaintBox1);
    solidRow->addStretch(1);
    typeGrid->addLayout(solidRow, 2, 1);
    typeGrid->addWidget(RadioButton4, 3, 0, 1, 2);

    // Preview.
    Panel = named(new QFrame(this), "Panel");
    Panel->setFrameShape(QFrame::StyledPanel);
    Panel->setFixedSize(kPanelWidth, kPanelHeight);
    Image1 = named(new ImageControl(Panel), "Image1");
    Image1->setGeometry(2, 2, kPanelWidth - 5, kPanelHeight - 5);
    Panel->installEventFilter(this);
    Image1->installEventFilter(this);
    for (QWidget* box : {PaintBox1, PaintBox2, PaintBox3}) {
        box->installEventFilter(this);
    }

    // Appearance - Disappearance.
    auto* lookBox =
        named(new QGroupBox(QStringLiteral("Appearance - Disappearance"), this), "GroupBox2");
    ComboBox5 = named(new QComboBox(lookBox), "ComboBox5");
    CheckBox1 = named(
        new QCheckBox(QStringLiteral("Automatic disappearance when changing pages or columns"),
                      lookBox),
        "CheckBox1");
    CheckBox2 =
        named(new QCheckBox(QStringLiteral("Insert this image in the background."), lookBox),
              "CheckBox2");
    BPreview = named(new QPushButton(QStringLiteral("Preview"), lookBox), "BPreview");
    auto* lookGrid = new QGridLayout(lookBox);
    lookGrid->addWidget(new QLabel(QStringLiteral("Filter:"), lookBox), 0, 0);
    lookGrid->addWidget(ComboBox5, 0, 1, 1, 3);
    addTransitionRows(*lookGrid, lookBox, 1);
    addPauseRow(*lookGrid, lookBox, 4, BPreview);
    lookGrid->addWidget(CheckBox1, 5, 0, 1, 4);
    lookGrid->addWidget(CheckBox2, 6, 0, 1, 4);

    // Position.
    const PositionGroup position =
        positionGroup(false, "BVisualis", {Edit2, Edit3, Edit4, Edit5, BVisualis});
    auto* posBox = position.box;
    LeftLabel = position.leftLabel;
    TopLabel = position.topLabel;

    // Action.
    auto* actionBox = actionGroup(
        QStringLiteral("After clicking on the image"),
        QStringLiteral("Directly after the image appearance"),
        QStringLiteral("Reverse transition before next image (ex : up-down becomes down-up)."));

    // Buttons.
    BDessin = named(new QPushButton(QStringLiteral("Draw"), this), "BDessin");
    BScan = named(new QPushButton(QStringLiteral("Scan"), this), "BScan");
    BBiblio = named(new QPushButton(QStringLiteral("Library"), this), "BBiblio");
    auto* buttons = buttonRow({BDessin, BScan, BBiblio});

    auto* top = new QHBoxLayout;
    top->addWidget(typeBox, 1);
    top->addWidget(Panel, 0, Qt::AlignTop);
    arrangePanels(top, lookBox, posBox, actionBox, buttons);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { FileModeClick(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { GradientModeClick(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { SolidModeClick(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { DisappearModeClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(ComboBox6, &QComboBox::activated, this, [this] { GradientModeClick(); });
    connect(ComboBox5, &QComboBox::activated, this, [this] { FilterChange(); });
    connect(BVisualis, &QPushButton::clicked, this, [this] { VisualPositioning(false); });
    connect(BPreview, &QPushButton::clicked, this, [this] { VisualPositioning(true); });
    connect(BDessin, &QPushButton::clicked, this, [this] { DrawClick(); });
    connect(BScan, &QPushButton::clicked, this, [this] { ScanClick(); });
    connect(BBiblio, &QPushButton::clicked, this, [this] { LibraryClick(); });
}

bool TFormVis::isBackground() const {
    return state_.CurrentRow == core::kind::Background;
}

void TFormVis::fillLists() {
    ctx_.FillTransitionCombo(*TransitionCombo);
    FitTransitionList(*TransitionCombo);
    FillFilterCombo(*ComboBox5);
    FillActionCombo(*ActionCombo);
    FillGradientCombo(*ComboBox6);
    FillSpeedCombo(*SpeedCombo);
}

void TFormVis::clearPreview() {
    preview_.clear();
    Image1->target().Picture = QImage();
    Image1->update();
}

void TFormVis::showVis() {
    Edit2->setText(QString::number(VisLeft));
    Edit3->setText(QString::number(VisTop));
    Edit4->setText(QString::number(VisWidth));
    Edit5->setText(QString::number(VisHeight));
}

void TFormVis::enablePositionEdits(bool on) {
    Edit2->setEnabled(on);
    Edit3->setEnabled(on);
    Edit4->setEnabled(on && !isBackground());
    Edit5->setEnabled(on && !isBackground());
}

void TFormVis::showPositionButtons() {
    BPreview->show();
    BVisualis->setVisible(!isBackground());
}

void TFormVis::setMode(Mode mode) {
    mode_ = mode;
    QRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    buttons[int(mode)]->setChecked(true);
}

void TFormVis::loadNew() {
    const auto& rows = state_.Rows;
    const int r = state_.CurrentRow;
    VisLeft = rows.RowLeft[r];
    VisTop = rows.RowTop[r];
    VisWidth = rows.RowWidth[r];
    VisHeight = rows.RowHeight[r];
    showVis();
    setSharedControlsNew();
    ComboBox5->setCurrentIndex(0);
    ComboBox6->setCurrentIndex(0);
    Edit1->clear();
    setMode(Mode::File);
    FileModeClick();
}

void TFormVis::loadRecord(const core::TElementRecord& rec) {
    const auto& rows = state_.Rows;
    const int r = state_.CurrentRow;
    VisLeft = rows.RowLeft[r];
    VisTop = rows.RowTop[r];
    VisWidth = rows.RowWidth[r];
    VisHeight = rows.RowHeight[r];
    showVis();
    loadSharedControls(rec);
    SelectByText(*ComboBox5, rec.Effect);
    ComboBox6->setCurrentIndex(0);
    LinesEdit->setText(QString::number(rec.Extra2));
    CheckBox1->setChecked(rec.AutoDisappear == QStringLiteral("oui"));
    CheckBox2->setChecked(rec.ToBackground == QStringLiteral("oui"));
    Edit1->clear();
    if (rec.FileName == msg(msg::kSolidColour)) {
        state_.DialogColour1 = rec.Colour1;
        setMode(Mode::Solid);
        SolidModeClick();
    } else if (rec.FileName == msg(msg::kGradient)) {
        state_.DialogColour2 = rec.Colour1;
        state_.DialogColour3 = rec.Colour2;
        SelectByText(*ComboBox6, rec.Text);
        setMode(Mode::Gradient);
        GradientModeClick();
    } else if (rec.FileName == msg(msg::kDisappear) ||
               rec.FileName == msg(msg::kBackgroundDisappear)) {
        setMode(Mode::Disappear);
        DisappearModeClick();
    } else {
        Edit1->setText(rec.FileName);
        setMode(Mode::File);
        FileModeClick();
    }
}

void TFormVis::refreshDependent() {
    paintSwatches();
}

void TFormVis::afterActivation() {
    if (!isBackground()) {
        return;
    }
    setWindowTitle(
        msg(state_.CellHasElement ? msg::kEditBackgroundCaption : msg::kNewBackgroundCaption));
    CheckBox1->setEnabled(false);
    CheckBox2->setEnabled(false);
    RadioButton4->setText(msg(msg::kBackgroundDisappearCaption));
    VisLeft = 0;
    VisTop = 0;
    VisWidth = state_.ProjectWidth;
    VisHeight = state_.ProjectHeight;
    showVis();
    for (QWidget* w : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(LeftLabel), static_cast<QWidget*>(TopLabel)}) {
        w->hide();
    }
    Edit4->setEnabled(false);
    Edit5->setEnabled(false);
    BVisualis->hide();
    BPreview->show();
}

void TFormVis::FileModeClick() {
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
    enablePositionEdits(true);
    showPositionButtons();
    previewOrChoose(
        Edit1, [this] { previewFile(); },
        [this] { return mode_ == Mode::File && Edit1->text().isEmpty(); },
        [this] { ChooseFile(); });
}

bool TFormVis::previewFile() {
    if (!preview_.load(*media_, Panel, Edit1, Image1)) {
        return false;
    }
    applyFilterToPicture();
    return true;
}

void TFormVis::applyFilterToPicture() {
    preview_.apply(*media_, Image1, ComboBox5->currentText(), msg(msg::kFirstFilter));
}

bool TFormVis::drawColourPreview() {
    Image1->setStretch(false);
    Image1->setGeometry(2, 2, Panel->width() - 5, Panel->height() - 5);
    if (VisWidth == 0) {
        // TailleDefaut: a row without a size takes the preview's bounds.
        VisLeft = 2;
        VisTop = 2;
        VisWidth = Panel->width() - 5;
        VisHeight = Panel->height() - 5;
        showVis();
    }
    media::LoadResult result;
    if (mode_ == Mode::Solid) {
        result = media_->ShowElementPicture(
            msg(msg::kSolidColour), Image1, QStringLiteral("Vdial uni 1"),
            media::FromStored(state_.DialogColour1), 0, QString(), ComboBox5->currentText());
    } else {
        result = media_->ShowElementPicture(
            msg(msg::kGradient), Image1, QStringLiteral("Vdial D\u00e9grad\u00e9 1"),
            media::FromStored(state_.DialogColour2), media::FromStored(state_.DialogColour3),
            ComboBox6->currentText(), ComboBox5->currentText());
    }
    paintSwatches();
    return result == media::LoadResult::Loaded;
}

void TFormVis::GradientModeClick() {
    mode_ = Mode::Gradient;
    RadioButton2->setChecked(true);
    enablePositionEdits(true);
    showPositionButtons();
    drawColourPreview();
}

void TFormVis::SolidModeClick() {
    mode_ = Mode::Solid;
    RadioButton3->setChecked(true);
    enablePositionEdits(true);
    showPositionButtons();
    drawColourPreview();
}

void TFormVis::DisappearModeClick() {
    if (PictureMayDisappear(page_, state_.CurrentCol, state_.CurrentRow)) {
        mode_ = Mode::Disappear;
        RadioButton4->setChecked(true);
        clearPreview();
        BVisualis->hide();
        BPreview->hide();
        enablePositionEdits(false);
        return;
    }
    warn(msg::kNothingToMakeDisappear);
    if (!Edit1->text().isEmpty()) {
        FileModeClick();
    } else {
        SolidModeClick();
    }
}

void TFormVis::ChooseFile() {
    if (const auto chosen = chooseElementFile(QString::fromLatin1(kPictureFilter))) {
        AcceptChosenFile(*chosen);
    }
}

void TFormVis::fileChosen(const QString& path) {
    AcceptChosenFile(platform::VPath(path));
}

void TFormVis::applyNaturalSize() {
    const auto& box = media_->toolbox();
    const Rect r = NaturalSizeCentred(box.PictureWidth, box.PictureHeight, state_.ProjectWidth,
                                      state_.ProjectHeight);
    VisLeft = r.left;
    VisTop = r.top;
    VisWidth = r.width;
    VisHeight = r.height;
    showVis();
}

void TFormVis::AcceptChosenFile(const platform::VPath& path) {
    QString driveLess;
    if (!acceptPath(path, core::TElementRecord::kFileNameCap, driveLess)) {
        return;
    }
    clearPreview();
    Edit1->setText(driveLess);
    mode_ = Mode::File;
    RadioButton1->setChecked(true);
    enablePositionEdits(true);
    showPositionButtons();
    if (!previewFile()) {
        // No size to take from a picture that did not load.
        Edit1->clear();
        clearPreview();
        return;
    }
    if (isBackground()) {
        return;
    }
    const auto& box = media_->toolbox();
    if (VisWidth == 0) {
        applyNaturalSize();
    } else if (box.PictureWidth != VisWidth || box.PictureHeight != VisHeight) {
        StretchQuestion = StretchQuestionText(messages(), box.PictureWidth, box.PictureHeight,
                                              VisWidth, VisHeight);
        if (AskStretchImage(ctx_.prompter, StretchQuestion, this) == widgets::ResultNo) {
            applyNaturalSize();
        }
    }
}

void TFormVis::SwatchClick(int swatch) {
    int* colours[] = {&state_.DialogColour1, &state_.DialogColour2, &state_.DialogColour3};
    int& colour = *colours[std::clamp(swatch, 1, 3) - 1];
    if (const auto chosen =
            ctx_.prompter.chooseColour(media::ToQColor(media::FromStored(colour)))) {
        colour = media::ToStored(media::FromQColor(*chosen));
    }
    if (swatch == 1) {
        SolidModeClick();
    } else {
        GradientModeClick();
    }
}

bool TFormVis::drawPreview() {
    switch (mode_) {
        case Mode::File:
            if (Edit1->text().isEmpty()) {
                return true;
            }
            if (preview_.holds(Edit1->text())) {
                applyFilterToPicture();
                return true;
            }
            return previewFile();
        case Mode::Gradient:
        case Mode::Solid:
            return drawColourPreview();
        case Mode::Disappear:
            return true;
    }
    return true;
}

void TFormVis::FilterChange() {
    previewFilter(*ComboBox5, [this] { return drawPreview(); });
}

void TFormVis::DrawClick() {
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::Draw),
                         mode_ == Mode::File ? Edit1->text() : QString());
}

void TFormVis::ScanClick() {
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::Scan),
                         QString());
}

bool TFormVis::checks() {
    if (mode_ == Mode::File && Edit1->text().isEmpty()) {
        warn(msg::kNoFileChosen);
        BitBtn3->setFocus();
        return false;
    }
    if (VisWidth == 0 || VisHeight == 0) {
        warn(msg::kRowHasNoSize);
        Edit3->setFocus();
        return false;
    }
    if (!isBackground()) {
        const int left = platform::toInt(Edit2->text());
        const int top = platform::toInt(Edit3->text());
        const int width = platform::toInt(Edit4->text());
        const int height = platform::toInt(Edit5->text());
        if (left != VisLeft || top != VisTop || width != VisWidth || height != VisHeight) {
            StretchQuestion =
                ChangePositionsQuestionText(messages(), Edit2->text(), Edit3->text(), Edit4->text(),
                                            Edit5->text(), VisLeft, VisTop, VisWidth, VisHeight);
            if (AskChangePositions(ctx_.prompter, StretchQuestion, this) == widgets::ResultNo) {
                showVis();
            }
        }
    }
    return true;
}

QString TFormVis::cellTextOfMode() const {
    switch (mode_) {
        case Mode::File:
            return Edit1->text();
        case Mode::Solid:
            return msg(msg::kSolidColour);
        case Mode::Gradient:
            return msg(msg::kGradient);
        case Mode::Disappear:
            return msg(isBackground() ? msg::kBackgroundDisappear : msg::kDisappear);
    }
    return QString();
}

void TFormVis::fillRecord(core::TElementRecord& r) {
    r.Effect = ComboBox5->currentText();
    r.Left = platform::toInt(Edit2->text());
    r.Top = platform::toInt(Edit3->text());
    r.Width = platform::toInt(Edit4->text());
    r.Height = platform::toInt(Edit5->text());
    const int colour1 = mode_ == Mode::Gradient ? state_.DialogColour2 : state_.DialogColour1;
    r.Colour1 = media::ToStored(media::ColourToRgb(media::FromStored(colour1)));
    r.Colour2 = media::ToStored(media::ColourToRgb(media::FromStored(state_.DialogColour3)));
    if (mode_ == Mode::Gradient) {
        r.Text = ComboBox6->currentText();
    }
    r.Extra.clear();
    r.ToBackground = flag(CheckBox2->isChecked());
    r.AutoDisappear = flag(CheckBox1->isChecked());
}

void TFormVis::afterSave(const core::TElementRecord& r) {
    state_.Rows.set(r.Kind, r.Left, r.Top, r.Width, r.Height);
}

void TFormVis::refreshAfterPositioning() {
    if (!state_.CellHasElement || !recordFound()) {
        return;
    }
    FormActivate();
    state_.CellText =
        mode_ == Mode::File ? platform::VPath(Edit1->text()).fileName() : cellTextOfMode();
    page_.setCell(state_.CurrentCol, state_.CurrentRow, state_.CellText);
}

int TFormVis::stripExtent(bool vertical) const {
    return platform::safeToInt(vertical ? Edit4->text() : Edit5->text());
}

HelpPage TFormVis::helpPage() const {
    return isBackground() ? kBackgroundHelp : kPictureHelp;
}

bool TFormVis::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Panel || watched == Image1) {
            ChooseFile();
            return true;
        }
        if (watched == PaintBox1) {
            SwatchClick(1);
            return true;
        }
        if (watched == PaintBox2) {
            SwatchClick(2);
            return true;
        }
        if (watched == PaintBox3) {
            SwatchClick(3);
            return true;
        }
    }
    return ElementDialog::eventFilter(watched, event);
}

void TFormVis::paintSwatches() {
    PaintColourSwatch(PaintBox1, media::FromStored(state_.DialogColour1));
    PaintColourSwatch(PaintBox2, media::FromStored(state_.DialogColour2));
    PaintColourSwatch(PaintBox3, media::FromStored(state_.DialogColour3));
}

}  // namespace elements
