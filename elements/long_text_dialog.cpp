#include "elements/long_text_dialog.h"

#include "media/colours.h"
#include "media/rich_text.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "workspace/context.h"
#include "workspace/external_programs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace elements {
namespace {

// The caption of an edited long text: message 437.
constexpr int kEditCaptionOffset = 7;
constexpr int kNoFileMessage = 86;
constexpr int kEditorWithoutFileMessage = 422;

}  // namespace

TFormLgT::TFormLgT(workspace::WorkspaceContext& ctx, QWidget* parent)
    : ElementDialog(ctx, kEditCaptionOffset, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Place a text file"));
    // No actions or transitions: their shared controls stay out of sight.
    parkActionAndTransitionControls();

    auto* fileBox =
        named(new QGroupBox(QStringLiteral("Text from file (.rtf, .txt):"), this), "GroupBox1");
    Edit1 = named(new QLineEdit(fileBox), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(240);
    BitBtn2 = named(new QPushButton(QStringLiteral("..."), fileBox), "BitBtn2");
    auto* fileRow = new QHBoxLayout(fileBox);
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(BitBtn2);

    RichEdit1 = named(new QTextEdit(this), "RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFixedSize(240, 160);
    Labfont = FontLabel(this, "Labfont");
    Labstyle = FontLabel(this, "Labstyle");
    Labtaill = FontLabel(this, "Labtaill");
    PaintBox1 = ColourSwatch(this, "PaintBox1");
    Label16 = named(
        new QLabel(QStringLiteral("To change text attributes, click font name or colors."), this),
        "Label16");
    PaintBox2 = ColourSwatch(this, "PaintBox2");
    CheckBox1 = named(new QCheckBox(QStringLiteral("with border"), this), "CheckBox1");
    CheckBox1->setChecked(true);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    Edit4 = named(new QLineEdit(this), "Edit4");
    Edit5 = named(new QLineEdit(this), "Edit5");
    Button1 = named(new QPushButton(QStringLiteral("Visual positioning"), this), "Button1");
    BRetouch = named(new QPushButton(QStringLiteral("Text editing"), this), "BRetouch");
    HelpBtn->setObjectName(QStringLiteral("BitBtn4"));
    WatchFontAndSwatchClicks(*this);

    auto* look = new QGridLayout;
    look->addWidget(Labfont, 0, 0);
    look->addWidget(Labstyle, 0, 1);
    look->addWidget(Labtaill, 0, 2);
    look->addWidget(PaintBox1, 0, 3);
    look->addWidget(Label16, 1, 0, 1, 4);
    look->addWidget(new QLabel(QStringLiteral("Background color:"), this), 2, 0);
    look->addWidget(PaintBox2, 2, 1);
    look->addWidget(CheckBox1, 3, 0, 1, 2);

    auto* position = positionColumn(Edit2, Edit3, Edit4, Edit5, Button1);

    auto* notes = new QLabel(
        QStringLiteral("Note: clicking on long text in a presentation makes the text scroll "
                       "down.\nLong text disappears automatically when changing pages and/or "
                       "columns."),
        this);
    notes->setWordWrap(true);
    auto* left = new QVBoxLayout;
    left->addWidget(fileBox);
    left->addWidget(RichEdit1);
    left->addLayout(look);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(position);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(notes);
    layout->addLayout(buttonRow({BRetouch}));

    connect(BitBtn2, &QPushButton::clicked, this, &TFormLgT::BitBtn2Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFormLgT::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TFormLgT::Button1Click);
    connect(BRetouch, &QPushButton::clicked, this, &TFormLgT::BRetouchClick);
}

void TFormLgT::fillLists() {
    ctx_.FillTransitionNames(*TransitionCombo);
    FillActionCombo(*ActionCombo);
    FillSpeedCombo(*SpeedCombo);
}

QString TFormLgT::extensionUpper() const {
    return platform::VPath(Edit1->text()).extensionUpper();
}

void TFormLgT::applyExtensionRule() {
    const bool plain = extensionUpper() != QStringLiteral(".RTF");
    for (QWidget* w :
         {static_cast<QWidget*>(Labfont), static_cast<QWidget*>(Labstyle),
          static_cast<QWidget*>(Labtaill), PaintBox1, static_cast<QWidget*>(Label16)}) {
        w->setVisible(plain);
    }
    if (plain) {
        previewTakesSharedFont();
    }
}

void TFormLgT::previewTakesSharedFont() {
    const QFont font = state_.SharedFont;
    RichEdit1->setFont(font);
    RichEdit1->document()->setDefaultFont(font);
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Text, media::ToQColor(media::FromStored(state_.DialogColour1)));
    RichEdit1->setPalette(pal);
}

void TFormLgT::loadPreview(const platform::VPath& path) {
    try {
        media::LoadRichTextDocument(ctx_.fs, path, *RichEdit1->document(), RichEdit1->font());
    } catch (const platform::FileError& e) {
        warnText(e.message());
    }
}

void TFormLgT::loadNew() {
    setSharedControlsNew();
    Edit1->clear();
    Edit2->setText(QStringLiteral("2"));
    Edit3->setText(QStringLiteral("2"));
    media().ShowFontInLabels(Labfont, Labtaill, Labstyle);
    Edit4->setText(QString::number(RichEdit1->width()));
    Edit5->setText(QString::number(RichEdit1->height()));
    previewTakesSharedFont();
}

void TFormLgT::loadRecord(const core::TElementRecord& r) {
    setSharedControlsNew();
    CheckBox1->setChecked(r.Speed == 1);
    LoadFontElement(*this, r, state_.DialogColour1, state_.DialogColour2);
    media().ApplyFontToRichEdit(RichEdit1, r.Text, QString::number(r.Extra2),
                                media::FromStored(r.Colour2), media::FromStored(r.Colour1),
                                r.Extra);
    media().ShowFontInLabels(Labfont, Labtaill, Labstyle);
    Edit1->setText(r.FileName);
    // Located first: a file not found shows nothing, the preview keeps
    // what it holds.
    if (media().FindMediaFile(r.FileName)) {
        loadPreview(platform::VPath(state_.Drives.MediaDrive + r.FileName));
    }
    applyExtensionRule();
    RichEdit1->setEnabled(true);
}

void TFormLgT::afterActivation() {
    CheckBox1Click();
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Base, media::ToQColor(media::FromStored(state_.DialogColour2)));
    RichEdit1->setPalette(pal);
    applyExtensionRule();
    paintSwatches();
}

void TFormLgT::CheckBox1Click() {
    RichEdit1->setFrameShape(CheckBox1->isChecked() ? QFrame::Box : QFrame::NoFrame);
    RichEdit1->setLineWidth(1);
}

void TFormLgT::BitBtn2Click() {
    if (const auto chosen = chooseElementFile(kFilter, QStringLiteral("Choose text file"))) {
        AcceptChosenFile(*chosen);
    }
}

void TFormLgT::AcceptChosenFile(const platform::VPath& path) {
    QString driveLess;
    if (!acceptPath(path, core::TElementRecord::kFileNameCap, driveLess)) {
        return;
    }
    RichEdit1->setEnabled(true);
    Edit1->setText(driveLess);
    if (extensionUpper() != QStringLiteral(".RTF")) {
        previewTakesSharedFont();
    }
    loadPreview(ctx_.fs.absolute(path));
    applyExtensionRule();
}

bool TFormLgT::checks() {
    if (Edit1->text().isEmpty()) {
        warn(kNoFileMessage);
        setResult(0);
        BitBtn2->setFocus();
        return false;
    }
    return true;
}

QString TFormLgT::cellTextOfMode() const {
    return Edit1->text();
}

void TFormLgT::fillRecord(core::TElementRecord& r) {
    r.Speed = CheckBox1->isChecked() ? 1 : 0;
    StoreFontElement(*this, state_.DialogColour1, state_.DialogColour2, true, r);
}

void TFormLgT::LabfontClick() {
    if (const auto font = ctx_.prompter.chooseFont(state_.SharedFont)) {
        state_.SharedFont = *font;
        media().ShowFontInLabels(Labfont, Labtaill, Labstyle);
        // Only a .TXT file shows a font change at once.
        if (extensionUpper() == QStringLiteral(".TXT")) {
            previewTakesSharedFont();
        }
    }
    paintSwatches();
}

void TFormLgT::PaintBox1Click() {
    if (const auto chosen =
            ctx_.prompter.chooseColour(media::ToQColor(media::FromStored(state_.DialogColour1)))) {
        state_.DialogColour1 = media::ToStored(media::FromQColor(*chosen));
        QPalette pal = RichEdit1->palette();
        pal.setColor(QPalette::Text, *chosen);
        RichEdit1->setPalette(pal);
    }
    paintSwatches();
}

void TFormLgT::PaintBox2Click() {
    if (const auto chosen =
            ctx_.prompter.chooseColour(media::ToQColor(media::FromStored(state_.DialogColour2)))) {
        state_.DialogColour2 = media::ToStored(media::FromQColor(*chosen));
        QPalette pal = RichEdit1->palette();
        pal.setColor(QPalette::Base, *chosen);
        RichEdit1->setPalette(pal);
    }
    paintSwatches();
}

void TFormLgT::Button1Click() {
    VisualPositioning(false);
    paintSwatches();
}

void TFormLgT::BRetouchClick() {
    if (Edit1->text().isEmpty()) {
        warn(kEditorWithoutFileMessage);
    }
    StartExternalProgram(workspace::ExternalProgramLine(workspace::ExternalProgram::EditText),
                         Edit1->text());
}

void TFormLgT::paintSwatches() {
    PaintColourSwatch(PaintBox2, media::FromStored(state_.DialogColour2));
    if (PaintBox1->isVisible()) {
        PaintColourSwatch(PaintBox1, media::FromStored(state_.DialogColour1));
    }
}

bool TFormLgT::eventFilter(QObject* watched, QEvent* event) {
    if (RouteFontAndSwatchClicks(*this, watched, event)) {
        return true;
    }
    return ElementDialog::eventFilter(watched, event);
}

}  // namespace elements
