#include "elements/form_text.h"

#include "elements/messages.h"
#include "media/colours.h"
#include "media/comma_list.h"
#include "media/text_drawing.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "workspace/context.h"
#include "workspace/page_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>
#include <climits>

namespace elements {
namespace {

// The text box's size as its limit counts it: a line break is 2.
int memoChars(const QString& text) {
    return int(text.size() + text.count(u'\n'));
}

QString itemOf(const QStringList& items, int i) {
    return i < items.size() ? items[i] : QString();
}

}  // namespace

TFormtext::TFormtext(workspace::WorkspaceContext& ctx, QWidget* parent)
    : ElementDialog(ctx, 3, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Create text"));
    StretchCheck->setObjectName(QStringLiteral("CheckBox1"));
    LinesEdit->setObjectName(QStringLiteral("Edit8"));
    LinesLabel->setObjectName(QStringLiteral("Label10"));
    Param1Browse->setObjectName(QStringLiteral("BtAct"));
    Param2Browse->setObjectName(QStringLiteral("BtAct2"));
    HelpBtn->setObjectName(QStringLiteral("BitBtn4"));

    // Text.
    auto* textBox = named(new QGroupBox(QStringLiteral("Text"), this), "GroupBox1");
    RadioButton1 = named(new QRadioButton(textBox), "RadioButton1");
    RadioButton2 = named(
        new QRadioButton(QStringLiteral("Make previous text disappear and restore background"),
                         textBox),
        "RadioButton2");
    modes_ = new QButtonGroup(this);
    modes_->addButton(RadioButton1);
    modes_->addButton(RadioButton2);
    Memo1 = named(new QPlainTextEdit(textBox), "Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMinimumSize(300, 110);
    Memo1->viewport()->installEventFilter(this);
    auto* textGrid = new QGridLayout(textBox);
    textGrid->addWidget(RadioButton1, 0, 0, Qt::AlignTop);
    textGrid->addWidget(Memo1, 0, 1);
    textGrid->addWidget(RadioButton2, 1, 0, 1, 2);

    // Font and layout.
    auto* fontBox = named(new QGroupBox(QStringLiteral("Font"), this), "GroupBox5");
    Labfont = named(new QLabel(fontBox), "Labfont");
    Labstyle = named(new QLabel(fontBox), "Labstyle");
    Labtaill = named(new QLabel(fontBox), "Labtaill");
    for (QLabel* l : {Labfont, Labstyle, Labtaill}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setFrameShape(QFrame::StyledPanel);
        l->installEventFilter(this);
    }
    PaintBox1 = ColourSwatch(fontBox, "PaintBox1");
    PaintBox2 = ColourSwatch(fontBox, "PaintBox2");
    PaintBox1->installEventFilter(this);
    PaintBox2->installEventFilter(this);
    ComboBox5 = named(new QComboBox(fontBox), "ComboBox5");
    Editinter = named(new QLineEdit(fontBox), "Editinter");
    Editinter->setMaximumWidth(60);
    SpinEdit1 = named(new QSpinBox(fontBox), "SpinEdit1");
    SpinEdit2 = named(new QSpinBox(fontBox), "SpinEdit2");
    for (QSpinBox* s : {SpinEdit1, SpinEdit2}) {
        s->setRange(INT_MIN, INT_MAX);  // no bounds
    }
    auto* fontGrid = new QGridLayout(fontBox);
    fontGrid->addWidget(new QLabel(QStringLiteral("Font:"), fontBox), 0, 0);
    fontGrid->addWidget(Labfont, 0, 1);
    fontGrid->addWidget(Labstyle, 0, 2);
    fontGrid->addWidget(Labtaill, 0, 3);
    fontGrid->addWidget(new QLabel(QStringLiteral("Colour:"), fontBox), 1, 0);
    fontGrid->addWidget(PaintBox1, 1, 1);
    fontGrid->addWidget(new QLabel(QStringLiteral("Alignment:"), fontBox), 2, 0);
    fontGrid->addWidget(ComboBox5, 2, 1, 1, 3);
    fontGrid->addWidget(new QLabel(QStringLiteral("Line spacing:"), fontBox), 3, 0);
    fontGrid->addWidget(Editinter, 3, 1);
    fontGrid->addWidget(new QLabel(QStringLiteral("Drop shadow:"), fontBox), 4, 0);
    fontGrid->addWidget(SpinEdit1, 4, 1);
    fontGrid->addWidget(SpinEdit2, 4, 2);
    fontGrid->addWidget(PaintBox2, 4, 3);

    // Appearance - Disappearance.
    auto* lookBox =
        named(new QGroupBox(QStringLiteral("Appearance - Disappearance"), this), "GroupBox2");
    CheckBox2 = named(
        new QCheckBox(QStringLiteral("Automatic disappearance when changing pages or columns"),
                      lookBox),
        "CheckBox2");
    CheckBox4 = named(new QCheckBox(QStringLiteral("Insert this text in the background"), lookBox),
                      "CheckBox4");
    BVisualis = named(new QPushButton(QStringLiteral("Preview"), lookBox), "BVisualis");
    auto* lookGrid = new QGridLayout(lookBox);
    addTransitionRows(*lookGrid, lookBox, 0);
    addPauseRow(*lookGrid, lookBox, 3, BVisualis);
    lookGrid->addWidget(CheckBox2, 4, 0, 1, 4);
    lookGrid->addWidget(CheckBox4, 5, 0, 1, 4);

    // Position.
    auto* posBox = positionGroup(false, "Button1", {Edit2, Edit3, Edit4, Edit5, Button1}).box;
    Edit4->setEnabled(false);
    Edit5->setEnabled(false);

    // Action.
    auto* actionBox = actionGroup(
        QStringLiteral("After clicking on the text"), QStringLiteral("After the text has appeared"),
        QStringLiteral("Reverse transition before next image (ex: up-down becomes down-up)."));

    auto* top = new QHBoxLayout;
    top->addWidget(textBox, 1);
    top->addWidget(fontBox);
    arrangePanels(top, lookBox, posBox, actionBox, buttonRow({}));

    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        keepMemoWithinLimit();
        Memo1Change();
    });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { Memo1Change(); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { Memo1Change(); });
    connect(Editinter, &QLineEdit::textChanged, this, [this] { Memo1Change(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on && mode_ != Mode::Disappear) {
            RadioButton2Click();
        }
    });
    connect(Button1, &QPushButton::clicked, this, [this] { VisualPositioning(false); });
    connect(BVisualis, &QPushButton::clicked, this, [this] { VisualPositioning(true); });
}

QStringList TFormtext::memoLines() const {
    const QString text = Memo1->toPlainText();
    if (text.isEmpty()) {
        return {};
    }
    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

void TFormtext::setMemoLines(const QStringList& lines) {
    QString text = lines.join(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        text += u'\n';  // an empty last line stays a line
    }
    Memo1->setPlainText(text);
}

QString TFormtext::encodedText() const {
    return media::EncodeCommaList(memoLines());
}

QString TFormtext::fontBlock() const {
    const QFont& f = state_.SharedFont;
    return media::EncodeCommaList(
        {f.family(), media::FontStyleText(platform::StyleOf(f), messages()),
         QString::number(platform::FontPoints(f))});
}

QString TFormtext::layoutBlock() const {
    return media::EncodeCommaList(
        {ComboBox5->currentText(), Editinter->text(), SpinEdit1->text(), SpinEdit2->text()});
}

void TFormtext::keepMemoWithinLimit() {
    const QString text = Memo1->toPlainText();
    if (memoChars(text) <= kMemoMaxChars) {
        acceptedMemo_ = text;
        return;
    }
    // Refuse the keystroke or paste that went beyond the limit.
    const int position = Memo1->textCursor().position() - int(text.size() - acceptedMemo_.size());
    const QSignalBlocker block(Memo1);
    Memo1->setPlainText(acceptedMemo_);
    QTextCursor cursor = Memo1->textCursor();
    cursor.setPosition(std::clamp(position, 0, int(acceptedMemo_.size())));
    Memo1->setTextCursor(cursor);
}

void TFormtext::fillLists() {
    ctx_.FillTransitionCombo(*TransitionCombo);
    FitTransitionList(*TransitionCombo);
    FillActionCombo(*ActionCombo);
    FillAlignCombo(*ComboBox5);
    FillSpeedCombo(*SpeedCombo);
}

void TFormtext::showFont() {
    media_->ShowFontInMemo(Memo1, Labfont, Labtaill, media::FromStored(state_.DialogColour1),
                           Labstyle);
}

void TFormtext::paintSwatches() {
    PaintColourSwatch(PaintBox1, media::FromStored(state_.DialogColour1));
    PaintColourSwatch(PaintBox2, media::FromStored(state_.DialogColour2));
}

void TFormtext::refreshDependent() {
    paintSwatches();
}

void TFormtext::loadNew() {
    setSharedControlsNew();
    ComboBox5->setCurrentIndex(0);
    const QSignalBlocker block(Editinter);
    Editinter->setText(QString::number(platform::FontPoints(state_.SharedFont)));
    Edit2->setText(QStringLiteral("2"));
    Edit3->setText(QStringLiteral("2"));
    Edit4->setText(QStringLiteral("0"));
    Edit5->setText(QStringLiteral("0"));
    enterTextMode();
    showFont();
    Memo1Change();
    Memo1->setFocus();
}

void TFormtext::loadRecord(const core::TElementRecord& r) {
    loadSharedControls(r);
    CheckBox2->setChecked(r.AutoDisappear == QStringLiteral("oui"));
    CheckBox4->setChecked(r.ToBackground == QStringLiteral("oui"));
    LinesEdit->setText(QString::number(r.Extra2));
    Edit2->setText(QString::number(r.Left));
    Edit3->setText(QString::number(r.Top));
    Edit4->setText(QString::number(r.Width));
    Edit5->setText(QString::number(r.Height));
    {
        // The stored blocks first, then one measure of the whole.
        const QSignalBlocker b1(Editinter), b2(SpinEdit1), b3(SpinEdit2), b4(Memo1);
        const QStringList font = media::DecodeCommaList(r.Text);
        const auto style = media::FontStyleOfText(itemOf(font, 1), messages());
        state_.SharedFont = platform::MakeFont(itemOf(font, 0), platform::safeToInt(itemOf(font, 2)),
                                               style.value_or(platform::FontStyle{}));
        const QStringList layout = media::DecodeCommaList(r.Effect);
        SelectByText(*ComboBox5, itemOf(layout, 0));
        Editinter->setText(itemOf(layout, 1));
        SpinEdit1->setValue(platform::safeToInt(itemOf(layout, 2)));
        SpinEdit2->setValue(platform::safeToInt(itemOf(layout, 3)));
        state_.DialogColour1 = r.Colour1;
        state_.DialogColour2 = r.Colour2;
        Memo1->clear();
        acceptedMemo_.clear();
        if (r.FileName != msg(msg::kDisappear)) {
            setMemoLines(media::DecodeCommaList(r.FileName));
            acceptedMemo_ = Memo1->toPlainText();
        }
    }
    showFont();
    const QStringList font = media::DecodeCommaList(r.Text);
    Labfont->setText(itemOf(font, 0));
    Labstyle->setText(itemOf(font, 1));
    Labtaill->setText(itemOf(font, 2));
    if (r.FileName != msg(msg::kDisappear)) {
        enterTextMode();
        Memo1Change();
        Memo1->setFocus();
    } else {
        RadioButton2->setChecked(true);
    }
}

void TFormtext::Memo1Change() {
    if (measuring_) {
        return;
    }
    measuring_ = true;
    const auto reset = qScopeGuard([this] { measuring_ = false; });
    platform::BusyCursor busy(ctx_.services.cursor);
    enterTextMode();
    media_->MeasureTextBlock(Memo1, SpinEdit1->text(), SpinEdit2->text(), Edit4, Edit5, Editinter);
}

void TFormtext::enterTextMode() {
    mode_ = Mode::Text;
    if (!RadioButton1->isChecked()) {
        const QSignalBlocker block(RadioButton2);
        RadioButton1->setChecked(true);
    }
    Edit2->setEnabled(true);
    Edit3->setEnabled(true);
    Edit4->setEnabled(false);
    Edit5->setEnabled(false);
    Button1->show();
    BVisualis->show();
}

void TFormtext::RadioButton1Click() {
    enterTextMode();
}

void TFormtext::Memo1Click() {
    enterTextMode();
    Memo1->viewport()->update();
    Memo1->setFocus();
}

void TFormtext::RadioButton2Click() {
    Edit4->setEnabled(true);
    Edit5->setEnabled(true);
    const bool editing = state_.CellHasElement && recordFound();
    const int saved = state_.ActIndex;
    const int row = state_.CurrentRow;
    page_.RowPositionBeforeColumn(state_.CurrentCol, row);
    const auto& rows = state_.Rows;
    if (rows.RowWidth[row] == 0 || rows.RowHeight[row] == 0) {
        warn(msg::kNoTextToHide);
        enterTextMode();
    } else {
        mode_ = Mode::Disappear;
        Edit2->setText(QString::number(rows.RowLeft[row]));
        Edit3->setText(QString::number(rows.RowTop[row]));
        Edit4->setText(QString::number(rows.RowWidth[row]));
        Edit5->setText(QString::number(rows.RowHeight[row]));
        for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
            e->setEnabled(false);
        }
        Button1->hide();
        BVisualis->hide();
    }
    page_.RecalcRowPositions();
    if (editing) {
        state_.ActIndex = saved;
    }
}

void TFormtext::LabfontClick() {
    const auto chosen = ctx_.prompter.chooseFont(state_.SharedFont);
    if (!chosen) {
        return;
    }
    // The name as asked, even when the desktop has no such font.
    state_.SharedFont =
        platform::MakeFont(chosen->family(), platform::FontPoints(*chosen), platform::StyleOf(*chosen));
    {
        const QSignalBlocker block(Editinter);
        Editinter->setText(QStringLiteral("0"));
    }
    showFont();
    Memo1Change();
}

void TFormtext::PaintBox1Click() {
    if (const auto chosen =
            ctx_.prompter.chooseColour(media::ToQColor(media::FromStored(state_.DialogColour1)))) {
        state_.DialogColour1 = media::ToStored(media::FromQColor(*chosen));
        showFont();
        enterTextMode();
    }
    paintSwatches();
}

void TFormtext::PaintBox2Click() {
    if (const auto chosen =
            ctx_.prompter.chooseColour(media::ToQColor(media::FromStored(state_.DialogColour2)))) {
        state_.DialogColour2 = media::ToStored(media::FromQColor(*chosen));
        enterTextMode();
    }
    paintSwatches();
}

bool TFormtext::checks() {
    if (mode_ != Mode::Text) {
        return true;
    }
    const QStringList lines = memoLines();
    if (lines.isEmpty()) {
        warn(msg::kNothingToShow);
        Memo1->setFocus();
        return false;
    }
    const QString text = encodedText();
    if (!platform::cp1252::isRepresentable(text)) {
        warnText(msg(msg::kTextNotStorable) + u' ' + text);
        Memo1->setFocus();
        return false;
    }
    if (text.size() > core::TElementRecord::kFileNameCap) {
        warn(msg::kTextTooLong);
        Memo1->setFocus();
        return false;
    }
    const QString font = fontBlock();
    if (!platform::cp1252::isRepresentable(font)) {
        warnText(msg(msg::kTextNotStorable) + u' ' + state_.SharedFont.family());
        return false;
    }
    if (font.size() > core::TElementRecord::kTextCap ||
        layoutBlock().size() > core::TElementRecord::kEffectCap) {
        warn(msg::kTextBlocksTooLong);
        return false;
    }
    return true;
}

QString TFormtext::cellTextOfMode() const {
    return mode_ == Mode::Text ? encodedText() : msg(msg::kDisappear);
}

void TFormtext::fillRecord(core::TElementRecord& r) {
    r.Left = platform::toInt(Edit2->text());
    r.Top = platform::toInt(Edit3->text());
    r.Width = platform::toInt(Edit4->text());
    r.Height = platform::toInt(Edit5->text());
    r.ToBackground = flag(CheckBox4->isChecked());
    r.AutoDisappear = flag(CheckBox2->isChecked());
    r.Colour1 = media::ToStored(media::ColourToRgb(media::FromStored(state_.DialogColour1)));
    r.Colour2 = media::ToStored(media::ColourToRgb(media::FromStored(state_.DialogColour2)));
    r.Text = fontBlock();
    r.Effect = layoutBlock();
    r.Extra.clear();
}

void TFormtext::refreshAfterPositioning() {
    paintSwatches();
}

bool TFormtext::eventFilter(QObject* watched, QEvent* event) {
    if (RouteFontAndSwatchClicks(*this, watched, event)) {
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == Memo1->viewport()) {
        Memo1Click();
    }
    return ElementDialog::eventFilter(watched, event);
}

}  // namespace elements
