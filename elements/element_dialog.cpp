#include "elements/element_dialog.h"

#include "core/kinds.h"
#include "elements/dialog_parts.h"
#include "elements/media_preview.h"
#include "elements/messages.h"
#include "platform/command_line.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "widgets/message_boxes.h"
#include "workspace/command_hooks.h"
#include "workspace/context.h"
#include "workspace/grid_editor.h"
#include "workspace/page_model.h"
#include "workspace/transition_catalogue.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

namespace elements {
namespace {

constexpr int kHandOverPollMs = 50;
constexpr qint64 kHandOverMaxBytes = 64 * 1024;
const char* const kSpeeds[] = {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10",
                               "9",   "8",  "7",  "6",  "5",  "4",  "3",  "2",  "1"};

bool matches(const core::TElementRecord& r, int row, int col) {
    return !r.FileName.isEmpty() && r.Kind == row && r.Column == col;
}

}  // namespace

void ElementDialog::previewFilter(QComboBox& filterCombo, const std::function<bool()>& draw) {
    platform::BusyCursor busy(ctx_.services.cursor);
    bool ok = false;
    try {
        ok = draw();
    } catch (const platform::Error&) {
        ok = false;
    }
    if (!ok) {
        warn(msg::kFilterPreviewFailed);
        filterCombo.setCurrentIndex(0);
    }
}

void ElementDialog::arrangePanels(QLayout* top, QWidget* left, QWidget* posBox, QWidget* actionBox,
                                  QLayout* buttons) {
    auto* middle = new QHBoxLayout;
    middle->addWidget(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(posBox);
    right->addWidget(actionBox);
    middle->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);
}

std::optional<platform::VPath> ElementDialog::chooseElementFile(const QString& filter,
                                                                const QString& caption) {
    platform::Prompter::FileDialog options;
    options.caption = caption;
    options.filter = filter;
    return ctx_.prompter.chooseOpenFile(options);
}

QHBoxLayout* ElementDialog::buttonRow(std::initializer_list<QWidget*> programButtons) {
    auto* row = new QHBoxLayout;
    for (QWidget* button : programButtons) {
        row->addWidget(button);
    }
    row->addStretch(1);
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    row->addWidget(HelpBtn);
    return row;
}

QGroupBox* ElementDialog::actionGroup(const QString& onClickText, const QString& directText,
                                      const QString& reverseText) {
    auto* actionBox = named(new QGroupBox(QStringLiteral("Action"), this), "GroupBox4");
    OnClickRadio->setText(onClickText);
    DirectRadio->setText(directText);
    ReverseCheck->setText(reverseText);
    auto* actionGrid = new QGridLayout(actionBox);
    actionGrid->addWidget(OnClickRadio, 0, 0);
    actionGrid->addWidget(DirectRadio, 0, 1);
    actionGrid->addWidget(ActionCombo, 1, 0, 1, 2);
    auto* p1 = new QHBoxLayout;
    p1->addWidget(Param1Edit, 1);
    p1->addWidget(Param1Browse);
    actionGrid->addLayout(p1, 2, 0, 1, 2);
    auto* p2 = new QHBoxLayout;
    p2->addWidget(Param2Edit, 1);
    p2->addWidget(Param2Browse);
    actionGrid->addLayout(p2, 3, 0, 1, 2);
    actionGrid->addWidget(ReverseCheck, 4, 0, 1, 2);
    return actionBox;
}

int ElementDialog::addTransitionRows(QGridLayout& grid, QWidget* box, int firstRow) {
    TransitionCombo->setMinimumWidth(260);
    grid.addWidget(new QLabel(QStringLiteral("Transition effect:"), box), firstRow, 0);
    grid.addWidget(TransitionCombo, firstRow, 1, 1, 3);
    auto* paramRow = new QHBoxLayout;
    paramRow->addWidget(StretchCheck);
    paramRow->addWidget(LinesLabel);
    paramRow->addWidget(LinesEdit);
    LinesEdit->setMaximumWidth(60);
    paramRow->addStretch(1);
    grid.addLayout(paramRow, firstRow + 1, 1, 1, 3);
    grid.addWidget(new QLabel(QStringLiteral("Speed:"), box), firstRow + 2, 0);
    grid.addWidget(SpeedCombo, firstRow + 2, 1);
    return firstRow + 3;
}

void ElementDialog::addPauseRow(QGridLayout& grid, QWidget* box, int row,
                                QPushButton* previewButton) {
    grid.addWidget(new QLabel(QStringLiteral("Pause after display:"), box), row, 0);
    auto* pauseRow = new QHBoxLayout;
    PauseEdit->setMaximumWidth(80);
    pauseRow->addWidget(PauseEdit);
    pauseRow->addWidget(new QLabel(QStringLiteral("second(s)"), box));
    pauseRow->addStretch(1);
    pauseRow->addWidget(previewButton);
    grid.addLayout(pauseRow, row, 1, 1, 3);
}

ElementDialog::PositionGroup ElementDialog::positionGroup(bool withColons, const char* buttonName,
                                                          const PositionControls& controls,
                                                          int buttonRow, int buttonSpan) {
    PositionGroup g;
    g.box = named(new QGroupBox(QStringLiteral("Position"), this), "GroupBox3");
    controls.left = named(new QLineEdit(g.box), "Edit2");
    controls.top = named(new QLineEdit(g.box), "Edit3");
    controls.width = named(new QLineEdit(g.box), "Edit4");
    controls.height = named(new QLineEdit(g.box), "Edit5");
    const auto label = [&](const char* text) {
        QString shown = QString::fromLatin1(text);
        if (withColons) {
            shown += u':';
        }
        return new QLabel(shown, g.box);
    };
    g.leftLabel = label("Left");
    g.topLabel = label("Top");
    controls.button =
        named(new QPushButton(QStringLiteral("Visual positioning"), g.box), buttonName);
    g.grid = new QGridLayout(g.box);
    g.grid->addWidget(g.leftLabel, 0, 0);
    g.grid->addWidget(controls.left, 0, 1);
    g.grid->addWidget(g.topLabel, 0, 2);
    g.grid->addWidget(controls.top, 0, 3);
    g.grid->addWidget(label("Width"), 1, 0);
    g.grid->addWidget(controls.width, 1, 1);
    g.grid->addWidget(label("Height"), 1, 2);
    g.grid->addWidget(controls.height, 1, 3);
    g.grid->addWidget(controls.button, buttonRow, 0, 1, buttonSpan);
    return g;
}

QGroupBox* ElementDialog::mediaFileGroup(const QString& title, const QString& fileModeText,
                                         const QString& otherModeText, bool withDisplay,
                                         bool zeroLengthLimits, const MediaFileControls& controls) {
    auto* fileBox = named(new QGroupBox(title, this), "GroupBox1");
    controls.fileMode = named(new QRadioButton(fileModeText, fileBox), "RadioButton1");
    controls.otherMode = named(new QRadioButton(otherModeText, fileBox), "RadioButton4");
    controls.modes = new QButtonGroup(this);
    controls.modes->addButton(controls.fileMode);
    controls.modes->addButton(controls.otherMode);
    controls.file = named(new QLineEdit(fileBox), "Edit1");
    controls.file->setReadOnly(true);
    controls.file->setMinimumWidth(220);
    controls.browse = named(new QPushButton(QStringLiteral("..."), fileBox), "BitBtn1");
    controls.preview = new MediaPreview(ctx_, *media_, withDisplay, zeroLengthLimits, fileBox);
    auto* fileGrid = new QGridLayout(fileBox);
    fileGrid->addWidget(controls.fileMode, 0, 0);
    fileGrid->addWidget(controls.file, 0, 1);
    fileGrid->addWidget(controls.browse, 0, 2);
    fileGrid->addWidget(controls.otherMode, 1, 0, 1, 3);
    fileGrid->addWidget(controls.preview, 2, 0, 1, 3);
    return fileBox;
}

QGroupBox* ElementDialog::positionColumn(QLineEdit* left, QLineEdit* top, QLineEdit* width,
                                         QLineEdit* height, QPushButton* button) {
    auto* position = named(new QGroupBox(QStringLiteral("Position"), this), "GroupBox2");
    auto* positionGrid = new QGridLayout(position);
    const std::pair<const char*, QLineEdit*> edits[] = {
        {"Left:", left}, {"Top:", top}, {"Width:", width}, {"Height:", height}};
    int row = 0;
    for (const auto& [label, edit] : edits) {
        positionGrid->addWidget(new QLabel(QLatin1String(label), position), row, 0);
        positionGrid->addWidget(edit, row, 1);
        ++row;
    }
    positionGrid->addWidget(button, row, 0, 1, 2);
    return position;
}

void ElementDialog::parkActionAndTransitionControls() {
    auto* unused = new QWidget(this);
    unused->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{
             TransitionCombo, SpeedCombo, StretchCheck, LinesLabel, LinesEdit, PauseEdit,
             ActionCombo, Param1Edit, Param2Edit, Param1Browse, Param2Browse, ReverseCheck,
             OnClickRadio, DirectRadio}) {
        w->setParent(unused);
    }
}

void ElementDialog::retireTransitionControls() {
    for (QWidget* w : {static_cast<QWidget*>(TransitionCombo), static_cast<QWidget*>(SpeedCombo),
                       static_cast<QWidget*>(StretchCheck), static_cast<QWidget*>(LinesLabel),
                       static_cast<QWidget*>(LinesEdit), static_cast<QWidget*>(PauseEdit)}) {
        RetireControl(w);
    }
}

bool ElementDialog::checkChosenMedia(const QLineEdit* fileEdit, QWidget* browse,
                                     MediaPreview& preview, int noFileMessage) {
    if (fileEdit->text().isEmpty()) {
        warn(noFileMessage);
        browse->setFocus();
        return false;
    }
    if (preview.startMs() == preview.endMs()) {
        warn(msg::kStartEqualsEnd);
        preview.SpinEdit2->setFocus();
        return false;
    }
    return true;
}

void ElementDialog::storePlayRange(core::TElementRecord& r, bool fileMode,
                                   const MediaPreview& preview) const {
    if (fileMode) {
        const PlayRange range = StoredPlayRange(preview.startMs(), preview.endMs());
        r.Colour1 = range.startMs;
        r.Colour2 = range.endMs;
    } else {
        r.Colour1 = 0;
        r.Colour2 = 0;
    }
    if (r.Action == msg(msg::kNoAction)) {
        r.ReverseNext = flag(false);
    }
}

void ElementDialog::previewOrChoose(const QLineEdit* fileEdit, const std::function<void()>& preview,
                                    const std::function<bool()>& stillWanted,
                                    const std::function<void()>& choose) {
    if (!fileEdit->text().isEmpty()) {
        preview();
    } else if (showing()) {
        QTimer::singleShot(0, this, [stillWanted, choose] {
            if (stillWanted()) {
                choose();
            }
        });
    } else {
        choose();
    }
}

QImage ThumbnailWithRedTransparent(const QImage& thumbnail) {
    QImage out = thumbnail.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFF0000) {
                line[x] = 0;
            }
        }
    }
    return out;
}

void FitTransitionList(QComboBox& combo) {
    const QFontMetrics metrics(combo.view()->font());
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i) {
        const QImage thumb = combo.itemData(i, workspace::kTransitionThumbnailRole).value<QImage>();
        widest = std::max(widest, thumb.width() + 8 + metrics.horizontalAdvance(combo.itemText(i)));
    }
    combo.view()->setMinimumWidth(widest + 2 * metrics.averageCharWidth() +
                                  combo.view()->verticalScrollBar()->sizeHint().width());
}

QSize TransitionItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kItemHeight);
    return size;
}

void TransitionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    const QImage thumb = index.data(workspace::kTransitionThumbnailRole).value<QImage>();
    int textLeft = option.rect.left() + 2;
    if (!thumb.isNull()) {
        // The thumbnails are drawn once per list item; keying them is cheap.
        const QImage keyed = ThumbnailWithRedTransparent(thumb);
        const int top = option.rect.top() + (option.rect.height() - keyed.height()) / 2;
        painter->drawImage(QPoint(option.rect.left() + 2, top), keyed);
        textLeft = option.rect.left() + keyed.width() + 8;
    }
    painter->setPen(selected ? option.palette.highlightedText().color()
                             : option.palette.text().color());
    const QRect textRect(textLeft, option.rect.top(), option.rect.right() - textLeft,
                         option.rect.height());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

ElementDialog::ElementDialog(workspace::WorkspaceContext& ctx, int kindOffset, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      state_(ctx.state),
      page_(ctx.page),
      media_(std::make_unique<ElementMedia>(ctx.state, ctx.fs, ctx.prompter, ctx.services.cursor)),
      kindOffset_(kindOffset) {
    TransitionCombo = named(new QComboBox(this), "ComboBox3");
    TransitionCombo->setItemDelegate(new TransitionItemDelegate(TransitionCombo));
    SpeedCombo = named(new QComboBox(this), "ComboBox4");
    StretchCheck = named(new QCheckBox(QStringLiteral("Stretch"), this), "CheckBox4");
    LinesLabel = named(new QLabel(QStringLiteral("Lines:"), this), "Label9");
    LinesEdit = named(new QLineEdit(this), "Edit9");
    PauseEdit = named(new QLineEdit(QStringLiteral("0"), this), "Edit7");
    ActionCombo = named(new QComboBox(this), "ComboBox2");
    Param1Edit = named(new QLineEdit(this), "Edit6");
    Param2Edit = named(new QLineEdit(this), "Editd");
    Param1Browse = named(new QPushButton(QStringLiteral("..."), this), "BitBtn4");
    Param2Browse = named(new QPushButton(QStringLiteral("..."), this), "BitBtnd");
    ReverseCheck = named(new QCheckBox(this), "CheckBox3");
    OnClickRadio = named(new QRadioButton(this), "RadioButton5");
    DirectRadio = named(new QRadioButton(this), "RadioButton6");
    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    HelpBtn = named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");
    OKBtn->setDefault(true);
    LinesLabel->hide();
    LinesEdit->hide();
    StretchCheck->hide();

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(widgets::ResultCancel); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(ActionCombo, &QComboBox::currentTextChanged, this,
            [this] { ShowActionParamControls(); });
    connect(TransitionCombo, &QComboBox::currentTextChanged, this,
            [this] { ShowTransitionParamControls(); });
    connect(Param1Browse, &QPushButton::clicked, this, [this] { BrowseActionParam1(); });
    connect(Param2Browse, &QPushButton::clicked, this, [this] { BrowseActionParam2(); });
}

ElementDialog::~ElementDialog() = default;

QString ElementDialog::msg(int n) const {
    return state_.GetLangText(n);
}

MessageText ElementDialog::messages() const {
    return [this](int n) { return msg(n); };
}

void ElementDialog::warn(int n) {
    widgets::ShowMessageOk(ctx_.prompter, msg(n));
}

void ElementDialog::warnText(const QString& text) {
    widgets::ShowMessageOk(ctx_.prompter, text);
}

void ElementDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        storedCellText_ = page_.cell(state_.CurrentCol, state_.CurrentRow);
        showing_ = true;
        FormActivate();
        showing_ = false;
    }
}

void ElementDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        HelpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ElementDialog::done(int result) {
    if (result != widgets::ResultYes) {
        restoreStoredCell();
        result = widgets::ResultCancel;
    }
    QDialog::done(result);
}

void ElementDialog::restoreStoredCell() {
    if (activated_ && !closingAfterFailure_) {
        page_.setCell(state_.CurrentCol, state_.CurrentRow, storedCellText_);
    }
}

void ElementDialog::FormActivate() {
    if (state_.CellHasElement) {
        setWindowTitle(msg(msg::kFirstEditCaption + kindOffset_));
    }
    fillLists();
    page_.RecalcRowPositions();
    SavedActIndex = 0;
    clearPreview();
    recordFound_ = false;
    if (state_.CellHasElement) {
        auto& file = state_.ActFile;
        for (int i = 1; file.isOpen() && i < file.size(); ++i) {
            const core::TElementRecord r = file.read(i);
            if (matches(r, state_.CurrentRow, state_.CurrentCol)) {
                state_.ActIndex = i;
                state_.ActRecord = r;
                recordFound_ = true;
                break;
            }
        }
        if (recordFound_) {
            loadRecord(state_.ActRecord);
        } else {
            warn(msg::kNotInPageFile);
        }
    } else {
        loadNew();
    }
    ShowActionParamControls();
    ShowTransitionParamControls();
    refreshDependent();
    afterActivation();
}

void ElementDialog::SelectByText(QComboBox& combo, const QString& text) {
    combo.setCurrentIndex(combo.findText(text, Qt::MatchFixedString));
}

void ElementDialog::loadSharedControls(const core::TElementRecord& r) {
    SelectByText(*TransitionCombo, r.Transition);
    SelectByText(*SpeedCombo, QString::number(r.Speed));
    // Written with the desktop's decimal separator, as it is read back.
    QString pause = QString::number(r.Pause, 'g', 15);
    pause.replace(u'.', ctx_.services.locale->decimalSeparator());
    PauseEdit->setText(pause);
    SelectByText(*ActionCombo, r.Action);
    Param1Edit->setText(r.ActionParam1);
    Param2Edit->setText(r.ActionParam2);
    ReverseCheck->setChecked(r.ReverseNext == QStringLiteral("oui"));
    if (r.OnClick == QStringLiteral("oui")) {
        OnClickRadio->setChecked(true);
    } else {
        DirectRadio->setChecked(true);
    }
}

void ElementDialog::setSharedControlsNew() {
    for (QComboBox* c : {TransitionCombo, SpeedCombo, ActionCombo}) {
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    PauseEdit->setText(QStringLiteral("0"));
    OnClickRadio->setChecked(true);
}

void ElementDialog::fillMessages(QComboBox& combo, int first, int last) {
    combo.clear();
    for (int n = first; n <= last; ++n) {
        combo.addItem(msg(n));
    }
}

void ElementDialog::FillFilterCombo(QComboBox& combo) {
    fillMessages(combo, 200, 216);
}
void ElementDialog::FillActionCombo(QComboBox& combo) {
    fillMessages(combo, 280, 291);
}
void ElementDialog::FillGradientCombo(QComboBox& combo) {
    fillMessages(combo, 180, 182);
}
void ElementDialog::FillAnimModeCombo(QComboBox& combo) {
    fillMessages(combo, 187, 190);
}
void ElementDialog::FillCharSoundCombo(QComboBox& combo) {
    fillMessages(combo, 194, 195);
}
void ElementDialog::FillSoundModeCombo(QComboBox& combo) {
    fillMessages(combo, 380, 382);
}
void ElementDialog::FillAlignCombo(QComboBox& combo) {
    fillMessages(combo, 145, 147);
}
void ElementDialog::FillVideoBarCombo(QComboBox& combo) {
    fillMessages(combo, 390, 392);
}
void ElementDialog::FillVideoModeCombo(QComboBox& combo) {
    fillMessages(combo, 395, 397);
}
void ElementDialog::FillRowNameCombo(QComboBox& combo) {
    fillMessages(combo, 300, 360);
}

void ElementDialog::FillSpeedCombo(QComboBox& combo) {
    if (combo.count() == int(std::size(kSpeeds))) {
        return;
    }
    combo.clear();
    for (const char* s : kSpeeds) {
        combo.addItem(QString::fromLatin1(s));
    }
}

void ElementDialog::ShowActionParamControls() {
    const ActionParamControls c = ActionParamControlsFor(ActionCombo->currentText(), messages());
    Param1Edit->setVisible(c.param1);
    Param1Browse->setVisible(c.browse1);
    Param2Edit->setVisible(c.param2);
    Param2Browse->setVisible(c.browse2);
}

void ElementDialog::BrowseActionParam1() {
    const QString a = ActionCombo->currentText();
    switch (ActionParam1Browse(a, messages())) {
        case ActionBrowse::AnyFile: {
            const auto chosen = ctx_.prompter.chooseOpenFile(
                {QString(), QStringLiteral("*.*|*.*"), platform::VPath(), QString(), {}});
            QString driveLess;
            if (chosen && acceptPath(*chosen, core::TElementRecord::kActionCap, driveLess)) {
                Param1Edit->setText(driveLess);
            }
            break;
        }
        case ActionBrowse::Page:
            if (ctx_.choosePage() != 0) {
                Param1Edit->setText(QString::number(state_.ChosenPage));
            }
            break;
        case ActionBrowse::Nothing:
            break;
    }
}

void ElementDialog::BrowseActionParam2() {
    if (ActionParam2Browse(ActionCombo->currentText(), messages()) != ActionBrowse::AnyFile) {
        return;
    }
    const auto chosen = ctx_.prompter.chooseOpenFile(
        {QString(), QStringLiteral("*.*|*.*"), platform::VPath(), QString(), {}});
    QString driveLess;
    if (chosen && acceptPath(*chosen, core::TElementRecord::kActionCap, driveLess)) {
        Param2Edit->setText(driveLess);
    }
}

void ElementDialog::ShowTransitionParamControls() {
    const bool stored = state_.CellHasElement && recordFound_ && state_.ActRecord.Extra2 != 0;
    switch (TransitionParamFor(TransitionCombo->currentText(), messages())) {
        case TransitionParam::Lines:
            StretchCheck->hide();
            LinesLabel->show();
            LinesEdit->show();
            LinesEdit->setText(stored ? QString::number(state_.ActRecord.Extra2)
                                      : QStringLiteral("2"));
            break;
        case TransitionParam::Stretch:
            LinesLabel->hide();
            LinesEdit->hide();
            StretchCheck->show();
            StretchCheck->setChecked(stored);
            break;
        case TransitionParam::None:
            LinesLabel->hide();
            LinesEdit->hide();
            StretchCheck->hide();
            break;
    }
}

bool ElementDialog::ReadTransitionParam(int extent, int& extra2) {
    extra2 = 0;
    switch (TransitionParamFor(TransitionCombo->currentText(), messages())) {
        case TransitionParam::Lines: {
            const int lines = platform::toInt(LinesEdit->text());
            if (lines < 1 || (extent > 0 && lines > extent)) {
                warnText(msg(msg::kLinesOutOfRange) + u' ' + QString::number(std::max(extent, 1)));
                LinesEdit->setFocus();
                return false;
            }
            extra2 = lines;
            return true;
        }
        case TransitionParam::Stretch:
            extra2 = StretchCheck->isChecked() ? 1 : 0;
            return true;
        case TransitionParam::None:
            return true;
    }
    return true;
}

double ElementDialog::ReadPause() const {
    const platform::LocaleInfo& locale = *ctx_.services.locale;
    try {
        return platform::toFloat(PauseEdit->text(), locale);
    } catch (const platform::ConversionError&) {
        const QString retried = platform::pointToComma(PauseEdit->text());
        PauseEdit->setText(retried);
        return platform::toFloat(retried, locale);
    }
}

bool ElementDialog::acceptPath(const platform::VPath& path, int capacity, QString& driveLess) {
    driveLess = DriveLessPath(path);
    const auto native = ctx_.fs.resolve(path);
    const QString nativeName = native ? native->fileName() : QString();
    if (const auto refusal = RefuseChosenPath(driveLess, nativeName, capacity)) {
        warnText(msg(*refusal == PathRefusal::TooLong ? msg::kPathTooLong : msg::kPathNotStorable) +
                 u' ' + path.text());
        return false;
    }
    return true;
}

bool ElementDialog::buildRecord(core::TElementRecord& r) {
    const bool modify = state_.CellHasElement && recordFound_;
    r = modify ? state_.ActFile.read(state_.ActIndex) : NewElementRecord();
    r.Kind = state_.CurrentRow;
    r.Column = state_.CurrentCol;
    r.FileName = cellTextOfMode();
    r.Transition = TransitionCombo->currentText();
    r.Speed = platform::toInt(SpeedCombo->currentText());
    r.Pause = ReadPause();
    r.Action = ActionCombo->currentText();
    r.ActionParam1 = Param1Edit->text();
    r.ActionParam2 = Param2Edit->text();
    if (r.Action != msg(msg::kNoAction)) {
        r.ReverseNext = flag(ReverseCheck->isChecked());
    }
    r.OnClick = flag(OnClickRadio->isChecked());
    int extra2 = 0;
    if (!ReadTransitionParam(stripExtent(IsVerticalStrip(r.Transition, messages())), extra2)) {
        return false;
    }
    r.Extra2 = extra2;
    // The dialog's own fields last: some keep another value in Extra2.
    fillRecord(r);
    if (const auto field = core::firstFieldThatDoesNotFit(r)) {
        if (*field == QStringLiteral("FileName")) {
            warnText(msg(msg::kPathTooLong) + u' ' + r.FileName);
        } else {
            warnText(msg(msg::kPathNotStorable) + u' ' + *field);
        }
        return false;
    }
    return true;
}

bool ElementDialog::writeFailed(int message) {
    closingAfterFailure_ = true;
    ctx_.closeAfterWriteFailure(msg(message));
    return false;
}

bool ElementDialog::OKBtnClick() {
    core::TElementRecord r;
    try {
        if (!checks() || !buildRecord(r)) {
            return false;
        }
    } catch (const platform::Error& e) {
        ctx_.prompter.errorBox(e.message());
        return false;
    }
    const bool modify = state_.CellHasElement && recordFound_;
    if (!modify) {
        state_.ActIndex = 0;
    }
    try {
        if (!workspace::BackupPageForUndo(page_)) {
            return false;
        }
        if (!modify) {
            state_.ActIndex = state_.ActFile.appendIndex();
        }
        state_.ActFile.write(state_.ActIndex, r);
        state_.ActRecord = r;
    } catch (const platform::Error&) {
        writeFailed(msg::kPageFileNotWritten);
        QDialog::done(widgets::ResultCancel);
        return false;
    }
    if (carriesPosition() && r.FileName != msg(msg::kDisappear)) {
        const QRect carried = carriedRect(r);
        page_.CarryPositionToMarkerAct(r.Kind, r.Column, carried.left(), carried.top(),
                                       carried.width(), carried.height());
    }
    afterSave(r);
    state_.CellText = modeIsFile() ? platform::VPath(r.FileName).fileName() : r.FileName;
    state_.CellHasElement = 0;
    QDialog::done(widgets::ResultYes);
    return true;
}

bool ElementDialog::searchJournal() {
    auto& jou = state_.JouFile;
    for (int i = 1; i < jou.size(); ++i) {
        if (matches(jou.read(i), state_.CurrentRow, state_.CurrentCol)) {
            state_.JouIndex = i;
            return true;
        }
    }
    return false;
}

bool ElementDialog::EnregJou() {
    core::TElementRecord r;
    try {
        if (!checks() || !buildRecord(r)) {
            return false;
        }
    } catch (const platform::Error& e) {
        ctx_.prompter.errorBox(e.message());
        return false;
    }
    const bool modify = state_.CellHasElement && recordFound_;
    const QString cellText = modeIsFile() ? platform::VPath(r.FileName).fileName() : r.FileName;
    try {
        const auto jouPath = page_.jouPath(state_.CurrentPage);
        state_.JouFile.close();
        state_.JouFile.open(ctx_.fs, jouPath);
        state_.JouIndex = 0;
        if (modify) {
            if (!searchJournal()) {
                state_.JouFile.close();
                warn(msg::kNotInJournal);
                return false;
            }
        } else {
            state_.JouIndex = state_.JouFile.appendIndex();
        }
        state_.JouFile.write(state_.JouIndex, r);
        state_.JouRecord = r;
        state_.PosiRecordIndex = state_.JouIndex;
        if (carriesPosition() && r.FileName != msg(msg::kDisappear)) {
            const QRect carried = carriedRect(r);
            page_.CarryPositionToMarkerJou(r.Kind, r.Column, carried.left(), carried.top(),
                                           carried.width(), carried.height());
        }
        state_.JouFile.close();
        afterSave(r);
    } catch (const platform::Error&) {
        state_.JouFile.close();
        writeFailed(msg::kJournalNotWritten);
        QDialog::done(widgets::ResultCancel);
        return false;
    }
    state_.CellText = cellText;
    page_.setCell(state_.CurrentCol, state_.CurrentRow, cellText);
    if (modify) {
        SavedActIndex = state_.ActIndex;
    }
    page_.PrepareJouForPositioning();
    if (modify) {
        state_.ActIndex = SavedActIndex;
    }
    if (page_.OpenJouFile()) {
        if (searchJournal()) {
            state_.PosiRecordIndex = state_.JouIndex;
        } else {
            warn(msg::kNotFoundAfterSort);
        }
        state_.JouFile.close();
    }
    if (!modify) {
        page_.setCell(state_.CurrentCol, state_.CurrentRow, QString());
    }
    return true;
}

void ElementDialog::VisualPositioning(bool preview) {
    const bool modify = state_.CellHasElement && recordFound_;
    if (modify) {
        SavedActIndex = state_.ActIndex;
    }
    state_.PosiPreview = preview;
    if (!EnregJou()) {
        state_.PosiPreview = false;
        return;
    }
    state_.PosiChanged = false;
    if (auto& editor = ctx_.hooks().PositionEditor) {
        editor(ctx_);
    }
    state_.PosiPreview = false;
    if (state_.PosiChanged) {
        state_.PosiChanged = false;
        if (!modify) {
            page_.FillGridFromPage();
            page_.WritePageJournal(state_.CurrentPage);
        }
        state_.CellHasElement = 1;
        storedCellText_ = page_.cell(state_.CurrentCol, state_.CurrentRow);
        FormActivate();
        return;
    }
    if (modify) {
        state_.ActIndex = SavedActIndex;
    }
    restoreStoredCell();
    refreshAfterPositioning();
}

void ElementDialog::LibraryClick() {
    platform::BusyCursor busy(ctx_.services.cursor);
    const auto& fs = ctx_.fs;
    const platform::VPath handOver = state_.appPath(QStringLiteral("repbiblio.txt"));
    if (fs.exists(handOver) && !fs.deleteFile(handOver)) {
        warnText(msg(msg::kHandOverNotDeleted) + u' ' + handOver.text());
        return;
    }
    QString root = state_.AppDir;
    for (char d = 'A'; d <= 'Z'; ++d) {
        const platform::VPath candidate(QStringLiteral("%1:\\biblio").arg(QChar::fromLatin1(d)));
        if (fs.isDir(candidate)) {
            root = candidate.text();
            break;
        }
    }
    const platform::VPath browser =
        platform::programPath(fs, platform::VPath(state_.AppDir), msg(msg::kLibraryProgram));
    QStringList arguments{root};
    arguments << libraryExtraArguments();
    QString choice = QStringLiteral("$");
    const platform::StartedProcess started =
        ctx_.services.processes->startDetached(browser, arguments, platform::VPath(state_.AppDir));
    if (started.started) {
        ctx_.services.processes->waitForFile(handOver, kHandOverPollMs, started.pid);
        if (fs.isFile(handOver)) {
            try {
                choice = LibraryChoice(fs.readAll(handOver, kHandOverMaxBytes));
            } catch (const platform::FileError&) {
                choice = QStringLiteral("$");
            }
        }
    }
    fs.deleteFile(handOver);
    if (choice == QStringLiteral("$")) {
        return;
    }
    fileChosen(choice);
}

void ElementDialog::StartExternalProgram(int line, const QString& driveLessFile) {
    QString program = state_.GeneralSettings.line(line);
    if (program == core::SettingsLines::kUnset) {
        if (auto& properties = ctx_.hooks().GeneralProperties) {
            properties(ctx_, workspace::ExternalProgramOfLine(line));
        }
        program = state_.GeneralSettings.line(line);
        if (program == core::SettingsLines::kUnset) {
            return;
        }
    }
    QString mediaPath;
    if (!driveLessFile.isEmpty() && media_->FindMediaFile(driveLessFile)) {
        mediaPath = state_.Drives.MediaDrive + driveLessFile;
    }
    const platform::ProgramLineStart start =
        platform::startProgramLine(ctx_.fs, *ctx_.services.processes, program, mediaPath);
    if (start.attempted && !start.process.started) {
        warnText(msg(msg::kProgramNotStarted) + u' ' + start.program);
    }
}

void ElementDialog::HelpClick() {
    const HelpPage page = helpPage();
    ctx_.openHelp(QString::fromLatin1(page.french) + QStringLiteral(".htm"),
                  QString::fromLatin1(page.english) + QStringLiteral(".htm"));
}

}  // namespace elements
