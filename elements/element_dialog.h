#pragma once

#include "core/records.h"
#include "elements/dialog_rules.h"
#include "elements/media_routines.h"

#include <QDialog>
#include <QStyledItemDelegate>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace workspace {
class WorkspaceContext;
class PageModel;
}  // namespace workspace

namespace elements {

class MediaPreview;

// The transition list's items: 18 pixels high, the thumbnail at the left
// + 2 with red as its transparent colour, the name after it + 8.
class TransitionItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kItemHeight = 18;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The transition list's popup wide enough for its longest name after its
// thumbnails.
void FitTransitionList(QComboBox& combo);

// The thumbnail as the list draws it: red pixels transparent.
QImage ThumbnailWithRedTransparent(const QImage& thumbnail);

// The life cycle every element dialog shares, over the tool's context:
// activation (caption, lists, the search and load of the cell's record),
// OK (checks, the whole record built, then the undo copy, the write and
// the carry), the journal write before positioning and its hand-over, and
// the shared controls: action and transition parameters, pause, speed, the
// media library, the external programs and help. A dialog gives its own
// fields through the hooks below.
//
// Modal results: 6 saved, 2 Cancel (also Esc and the close box); a failed
// check keeps the dialog open.
class ElementDialog : public QDialog {
    Q_OBJECT
public:
    ~ElementDialog() override;

    workspace::WorkspaceContext& context() { return ctx_; }
    ElementMedia& media() { return *media_; }
    // The index of the edited record while the journal is rewritten.
    int SavedActIndex = 0;

    // Activation; runs once when the dialog is first shown, and again
    // where the life cycle asks for it.
    void FormActivate();
    // OK: true when the record was written (result 6).
    bool OKBtnClick();
    // The journal write before positioning: true when the positioning
    // window may open.
    bool EnregJou();
    // "Visual positioning" and "Preview".
    void VisualPositioning(bool preview);
    // "Library": the media library browser and its hand-over.
    void LibraryClick();
    // An external program of the general settings, given the media file of
    // the file edit when it has one.
    void StartExternalProgram(int settingsLine, const QString& driveLessFile);
    void HelpClick();

    void ShowActionParamControls();
    void BrowseActionParam1();
    void BrowseActionParam2();
    void ShowTransitionParamControls();
    // Extra2 for the transition chosen; raises ConversionError for lines
    // that are no number, and refuses (false, after message 507) a number
    // outside 1 to the element's extent.
    bool ReadTransitionParam(int extent, int& extra2);
    // Pause: the edit as a number, retried with its points as commas.
    double ReadPause() const;

    // The fixed lists: what the combo box held is replaced by the messages
    // of the list's range, in ascending order.
    void FillFilterCombo(QComboBox& combo);     // 200-216
    void FillActionCombo(QComboBox& combo);     // 280-291
    void FillGradientCombo(QComboBox& combo);   // 180-182
    void FillAnimModeCombo(QComboBox& combo);   // 187-190
    void FillCharSoundCombo(QComboBox& combo);  // 194-195
    void FillSoundModeCombo(QComboBox& combo);  // 380-382
    void FillAlignCombo(QComboBox& combo);      // 145-147
    void FillVideoBarCombo(QComboBox& combo);   // 390-392
    void FillVideoModeCombo(QComboBox& combo);  // 395-397
    void FillRowNameCombo(QComboBox& combo);    // 300-360, row r is 299 + r
    // The speeds "100" ... "10", "9" ... "1".
    void FillSpeedCombo(QComboBox& combo);

    // The shared controls, made by the base class; each dialog lays them out.
    QComboBox* TransitionCombo = nullptr;  // ComboBox3
    QComboBox* SpeedCombo = nullptr;       // ComboBox4
    QCheckBox* StretchCheck = nullptr;     // CheckBox4
    QLabel* LinesLabel = nullptr;          // Label9
    QLineEdit* LinesEdit = nullptr;        // Edit9
    QLineEdit* PauseEdit = nullptr;        // Edit7
    QComboBox* ActionCombo = nullptr;      // ComboBox2
    QLineEdit* Param1Edit = nullptr;       // Edit6
    QLineEdit* Param2Edit = nullptr;       // Editd
    QPushButton* Param1Browse = nullptr;   // BitBtn4
    QPushButton* Param2Browse = nullptr;   // BitBtnd
    QCheckBox* ReverseCheck = nullptr;     // CheckBox3
    QRadioButton* OnClickRadio = nullptr;  // RadioButton5
    QRadioButton* DirectRadio = nullptr;   // RadioButton6
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    // kindOffset: 0 picture, 1 sound ... (caption 430 + kindOffset).
    ElementDialog(workspace::WorkspaceContext& ctx, int kindOffset, QWidget* parent);

    // The dialog's own part of the life cycle.
    virtual void fillLists() = 0;
    virtual void clearPreview() {}
    virtual void loadRecord(const core::TElementRecord& record) = 0;
    virtual void loadNew() = 0;
    virtual void refreshDependent() {}
    virtual void afterActivation() {}
    // The dialog's checks; false (after its message) keeps it open.
    virtual bool checks() = 0;
    // The text of the cell: the stored path or the marker of the mode.
    virtual QString cellTextOfMode() const = 0;
    // True when cellTextOfMode() names a chosen file.
    virtual bool modeIsFile() const = 0;
    // The dialog's own fields into the record; may raise ConversionError.
    virtual void fillRecord(core::TElementRecord& record) = 0;
    // After a save: the dialog's own bookkeeping (the row table).
    virtual void afterSave(const core::TElementRecord&) {}
    // Whether a saved element carries its position to the row's next
    // disappearance marker.
    virtual bool carriesPosition() const { return false; }
    // The rectangle carried to that marker: the element's own by default.
    virtual QRect carriedRect(const core::TElementRecord& r) const {
        return {r.Left, r.Top, r.Width, r.Height};
    }
    // After a positioning that changed nothing.
    virtual void refreshAfterPositioning() {}
    // The size of the element along a transition's lines, 0 when unknown.
    virtual int stripExtent(bool vertical) const {
        (void)vertical;
        return 0;
    }
    // A file chosen in the library (drive-less path).
    virtual void fileChosen(const QString&) {}
    virtual HelpPage helpPage() const = 0;
    // The library browser's arguments after the library folder.
    virtual QStringList libraryExtraArguments() const { return {}; }

    QString msg(int n) const;
    MessageText messages() const;
    void fillMessages(QComboBox& combo, int first, int last);
    void warn(int n);
    void warnText(const QString& text);
    // The record of the cell as it would be saved: the stored record (or a
    // zero one for a new element) with every field of the dialog in it.
    // Raises ConversionError; false (after its message) when a text does
    // not fit its field.
    bool buildRecord(core::TElementRecord& record);
    // Common load of the shared controls.
    void loadSharedControls(const core::TElementRecord& record);
    void setSharedControlsNew();
    // Sets a combo by the whole text of an item, case ignored; no match
    // leaves no item selected.
    static void SelectByText(QComboBox& combo, const QString& text);
    // Checks a chosen path for its field; false after the refusal message.
    bool acceptPath(const platform::VPath& path, int capacity, QString& driveLess);
    // The record was found at activation (modify).
    bool recordFound() const { return recordFound_; }
    bool activated() const { return activated_; }
    // True while the activation of the dialog's first show runs: a window
    // it would open waits until the dialog is on the screen.
    bool showing() const { return showing_; }
    // The dialog's bottom row: its program buttons (draw, scan, library ...)
    // on the left, OK, Cancel and Help on the right.
    QHBoxLayout* buttonRow(std::initializer_list<QWidget*> programButtons);
    // The dialog's arrangement: its own top row, then its appearance (or
    // play) box beside the position and action boxes, then the bottom row.
    void arrangePanels(QLayout* top, QWidget* left, QWidget* posBox, QWidget* actionBox,
                       QLayout* buttons);
    // The open-file dialog for the element's file, through the prompter.
    std::optional<platform::VPath> chooseElementFile(const QString& filter,
                                                     const QString& caption = {});
    // The "Action" group (GroupBox4) over the shared action controls: the
    // two moments in a row, the action, its two parameters with their
    // browse buttons, the reverse check; the texts are the dialog's own.
    QGroupBox* actionGroup(const QString& onClickText, const QString& directText,
                           const QString& reverseText);
    // The transition rows of an appearance grid from firstRow on: the
    // effect, its stretch and lines row, the speed. Returns the next row.
    int addTransitionRows(QGridLayout& grid, QWidget* box, int firstRow);
    // The pause row: its edit, "second(s)", and the dialog's preview button
    // at the right.
    void addPauseRow(QGridLayout& grid, QWidget* box, int row, QPushButton* previewButton);
    // The "Position" group (GroupBox3): Edit2 to Edit5 under their labels
    // ("Left" ... or, withColons, "Left:" ...), and the "Visual positioning"
    // button named buttonName in buttonRow over buttonSpan columns; the
    // edits and the button go to the dialog's own members.
    struct PositionControls {
        QLineEdit*& left;    // Edit2
        QLineEdit*& top;     // Edit3
        QLineEdit*& width;   // Edit4
        QLineEdit*& height;  // Edit5
        QPushButton*& button;
    };
    struct PositionGroup {
        QGroupBox* box = nullptr;
        QGridLayout* grid = nullptr;
        QLabel* leftLabel = nullptr;
        QLabel* topLabel = nullptr;
    };
    PositionGroup positionGroup(bool withColons, const char* buttonName,
                                const PositionControls& controls, int buttonRow = 2,
                                int buttonSpan = 4);
    // The file group of a sound or video (GroupBox1): the file mode's radio
    // button (RadioButton1) with the read-only file edit (Edit1) and its
    // browse button (BitBtn1), the other mode's radio button (RadioButton4)
    // below, both in one button group, and the preview (withDisplay and
    // zeroLengthLimits as MediaPreview takes them) under them all.
    struct MediaFileControls {
        QRadioButton*& fileMode;   // RadioButton1
        QRadioButton*& otherMode;  // RadioButton4
        QButtonGroup*& modes;
        QLineEdit*& file;      // Edit1
        QPushButton*& browse;  // BitBtn1
        MediaPreview*& preview;
    };
    QGroupBox* mediaFileGroup(const QString& title, const QString& fileModeText,
                              const QString& otherModeText, bool withDisplay, bool zeroLengthLimits,
                              const MediaFileControls& controls);
    // A "Position" group (GroupBox2) of one column: the four edits, made by
    // the dialog, under "Left:" ... "Height:", and its positioning button
    // below them.
    QGroupBox* positionColumn(QLineEdit* left, QLineEdit* top, QLineEdit* width, QLineEdit* height,
                              QPushButton* button);
    // The shared controls of actions and transitions, for a dialog with
    // neither: kept out of sight under a hidden widget.
    void parkActionAndTransitionControls();
    // The transition, speed and pause controls, for a dialog without them:
    // hidden and without their names.
    void retireTransitionControls();
    // The checks of a sound or video in the file mode: a file chosen (else
    // noFileMessage, the focus on the browse button) and a play range that
    // is not empty (else message 440, the focus on its end).
    bool checkChosenMedia(const QLineEdit* fileEdit, QWidget* browse, MediaPreview& preview,
                          int noFileMessage);
    // The play range of a sound or video into the record: the preview's
    // range in the file mode, else none; and no reverse transition without
    // an action.
    void storePlayRange(core::TElementRecord& record, bool fileMode,
                        const MediaPreview& preview) const;
    // The file mode's start: the preview of the file edit's file when it
    // names one, else the open dialog: at once while the dialog is being
    // set up, or once it is on the screen with its size (when stillWanted()
    // then holds: the mode has not changed and no file was chosen).
    // A filter change: the preview drawn again under the hourglass; when it
    // cannot be drawn, the filter-preview warning and the filter list back on
    // "no filter".
    void previewFilter(QComboBox& filterCombo, const std::function<bool()>& draw);
    void previewOrChoose(const QLineEdit* fileEdit, const std::function<void()>& preview,
                         const std::function<bool()>& stillWanted,
                         const std::function<void()>& choose);
    // The cell's stored text, shown again on Cancel and after a positioning
    // without change.
    void restoreStoredCell();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

    workspace::WorkspaceContext& ctx_;
    workspace::WorkspaceState& state_;
    workspace::PageModel& page_;
    std::unique_ptr<ElementMedia> media_;

private:
    bool searchJournal();
    bool writeFailed(int message);

    int kindOffset_;
    bool activated_ = false;
    bool showing_ = false;
    bool recordFound_ = false;
    bool closingAfterFailure_ = false;
    QString storedCellText_;
};

}  // namespace elements
