#include "elements/keyword_list_dialog.h"

#include "core/kinds.h"
#include "media/colours.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "workspace/command_hooks.h"
#include "workspace/context.h"
#include "workspace/keyword_table.h"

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
#include <QSpinBox>
#include <QVBoxLayout>
#include <optional>

namespace elements {
namespace {

constexpr int kDefaultVisibleWords = 10;
// The caption of an edited list: message 436.
constexpr int kEditCaptionOffset = 6;
constexpr int kPreviewWidthPx = 145;
// The widest preview list the width edit sets.
constexpr int kMaxPreviewWidthPx = 16384;

// The project's keywords, message 460 alone when there is none.
void FillKeywordCombo(workspace::WorkspaceContext& ctx, QComboBox& combo) {
    combo.setEnabled(false);
    combo.clear();
    combo.addItems(workspace::KeywordComboItems(ctx.state, ctx.fs));
    combo.setEnabled(true);
    combo.setCurrentIndex(0);
}

}  // namespace

TFormmot::TFormmot(workspace::WorkspaceContext& ctx, QWidget* parent)
    : ElementDialog(ctx, kEditCaptionOffset, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Create keywords"));
    // The list has no actions or transitions: their shared controls stay
    // out of sight.
    parkActionAndTransitionControls();

    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItem(QStringLiteral("No keywords"));
    ComboBox1->setFixedWidth(kPreviewWidthPx);
    Labfont = FontLabel(this, "Labfont");
    Labstyle = FontLabel(this, "Labstyle");
    Labtaill = FontLabel(this, "Labtaill");
    PaintBox1 = ColourSwatch(this, "PaintBox1");
    PaintBox2 = ColourSwatch(this, "PaintBox2");
    SpinEdit1 = named(new QSpinBox(this), "SpinEdit1");
    SpinEdit1->setRange(1, kMaxVisibleWords);
    SpinEdit1->setValue(kDefaultVisibleWords);
    BitBtn2 = named(new QPushButton(QStringLiteral("View/add keywords"), this), "BitBtn2");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    Edit4 = named(new QLineEdit(this), "Edit4");
    Edit5 = named(new QLineEdit(this), "Edit5");
    Edit5->setEnabled(false);
    Button1 = named(new QPushButton(QStringLiteral("Visual positioning"), this), "Button1");
    HelpBtn->setObjectName(QStringLiteral("BitBtn4"));
    WatchFontAndSwatchClicks(*this);

    auto* look = named(new QGroupBox(QStringLiteral("Keywords"), this), "GroupBox1");
    auto* lookGrid = new QGridLayout(look);
    lookGrid->addWidget(ComboBox1, 0, 0, 1, 4);
    lookGrid->addWidget(new QLabel(QStringLiteral("Font:"), look), 1, 0);
    lookGrid->addWidget(Labfont, 1, 1);
    lookGrid->addWidget(Labstyle, 1, 2);
    lookGrid->addWidget(Labtaill, 1, 3);
    lookGrid->addWidget(new QLabel(QStringLiteral("Text color:"), look), 2, 0);
    lookGrid->addWidget(PaintBox1, 2, 1);
    lookGrid->addWidget(new QLabel(QStringLiteral("Background color:"), look), 3, 0);
    lookGrid->addWidget(PaintBox2, 3, 1);
    lookGrid->addWidget(new QLabel(QStringLiteral("Number of visible words:"), look), 4, 0);
    lookGrid->addWidget(SpinEdit1, 4, 1);
    lookGrid->addWidget(BitBtn2, 5, 0, 1, 4);

    auto* position = positionColumn(Edit2, Edit3, Edit4, Edit5, Button1);

    auto* notes = new QLabel(
        QStringLiteral("Note: clicking on a keyword while in a presentation sends the user to the "
                       "corresponding page/column.\nKeywords disappear automatically when "
                       "changing pages and/or columns."),
        this);
    notes->setWordWrap(true);
    auto* columns = new QHBoxLayout;
    columns->addWidget(look, 1);
    columns->addWidget(position);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(notes);
    layout->addLayout(buttonRow({}));

    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TFormmot::SpinEdit1Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TFormmot::Edit4Change);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormmot::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormmot::Button1Click);
}

void TFormmot::fillLists() {
    ctx_.FillTransitionNames(*TransitionCombo);
    FillActionCombo(*ActionCombo);
    FillSpeedCombo(*SpeedCombo);
    FillKeywordCombo(ctx_, *ComboBox1);
}

void TFormmot::showPreviewHeight() {
    ComboBox1->adjustSize();
    Edit5->setText(QString::number(ComboBox1->sizeHint().height()));
}

void TFormmot::loadNew() {
    setSharedControlsNew();
    Edit2->setText(QStringLiteral("2"));
    Edit3->setText(QStringLiteral("2"));
    ComboBox1->setCurrentIndex(0);
    media().ShowFontInComboBox(ComboBox1, Labfont, Labtaill, Labstyle);
    Edit4->setText(QString::number(ComboBox1->width()));
    showPreviewHeight();
}

void TFormmot::loadRecord(const core::TElementRecord& r) {
    setSharedControlsNew();
    SpinEdit1->setValue(std::clamp(r.Speed, 1, kMaxVisibleWords));
    LoadFontElement(*this, r, state_.DialogColour1, state_.DialogColour2);
    media().ApplyFontToComboBox(ComboBox1, r.Text, QString::number(r.Extra2),
                                media::FromStored(r.Colour2), media::FromStored(r.Colour1),
                                r.Extra);
    media().ShowFontInComboBox(ComboBox1, Labfont, Labtaill, Labstyle);
    showPreviewHeight();
}

void TFormmot::afterActivation() {
    ComboBox1->setMaxVisibleItems(SpinEdit1->value());
    paintSwatches();
}

QString TFormmot::cellTextOfMode() const {
    return msg(170);
}

void TFormmot::fillRecord(core::TElementRecord& r) {
    r.Speed = SpinEdit1->value();
    StoreFontElement(*this, state_.DialogColour1, state_.DialogColour2, !writingJournal_, r);
}

void TFormmot::LabfontClick() {
    if (const auto font = ctx_.prompter.chooseFont(state_.SharedFont)) {
        state_.SharedFont = *font;
        media().ShowFontInComboBox(ComboBox1, Labfont, Labtaill, Labstyle);
        showPreviewHeight();
    }
    paintSwatches();
}

void TFormmot::PaintBox1Click() {
    if (const auto chosen =
            ctx_.prompter.chooseColour(media::ToQColor(media::FromStored(state_.DialogColour1)))) {
        state_.DialogColour1 = media::ToStored(media::FromQColor(*chosen));
        media().ShowFontInComboBox(ComboBox1, Labfont, Labtaill, Labstyle);
    }
    paintSwatches();
}

void TFormmot::PaintBox2Click() {
    if (const auto chosen =
            ctx_.prompter.chooseColour(media::ToQColor(media::FromStored(state_.DialogColour2)))) {
        state_.DialogColour2 = media::ToStored(media::FromQColor(*chosen));
        media().ShowFontInComboBox(ComboBox1, Labfont, Labtaill, Labstyle);
    }
    paintSwatches();
}

void TFormmot::SpinEdit1Change() {
    ComboBox1->setMaxVisibleItems(SpinEdit1->value());
}

void TFormmot::Edit4Change() {
    // While the width is typed, a text that is no whole number changes
    // nothing; OK checks it.
    const auto width = platform::toIntIfValid(Edit4->text());
    if (width && *width > 0 && *width <= kMaxPreviewWidthPx) {
        ComboBox1->setFixedWidth(*width);
    }
}

void TFormmot::BitBtn2Click() {
    if (auto& keywords = ctx_.hooks().KeywordList) {
        keywords(ctx_);
    }
    state_.KeywordFile.close();
    FillKeywordCombo(ctx_, *ComboBox1);
    paintSwatches();
}

void TFormmot::Button1Click() {
    writingJournal_ = true;
    VisualPositioning(false);
    writingJournal_ = false;
    paintSwatches();
}

void TFormmot::paintSwatches() {
    PaintColourSwatch(PaintBox1, media::FromStored(state_.DialogColour1));
    PaintColourSwatch(PaintBox2, media::FromStored(state_.DialogColour2));
}

bool TFormmot::eventFilter(QObject* watched, QEvent* event) {
    if (RouteFontAndSwatchClicks(*this, watched, event)) {
        return true;
    }
    return ElementDialog::eventFilter(watched, event);
}

}  // namespace elements
