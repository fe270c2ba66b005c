#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"

#include <QStringList>

class QButtonGroup;
class QPlainTextEdit;
class QSpinBox;

namespace elements {

// The text dialog, "Create text": a text element of rows 30 to 49, a few
// lines in one font, colour, alignment, spacing and drop shadow, or the
// marker that makes the row's previous text disappear. Its text, font
// block (Text) and layout block (Effect) are stored as comma lists.
class TFormtext final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "Formtext";
    // The text box holds at most this many characters, a line break
    // counting as 2.
    static constexpr int kMemoMaxChars = 249;
    enum class Mode { Text, Disappear };

    explicit TFormtext(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The lines of the text box: one per line, a trailing empty line not
    // counted.
    QStringList memoLines() const;
    // The three comma lists as they would be stored.
    QString encodedText() const;
    QString fontBlock() const;
    QString layoutBlock() const;

    // The handlers of the form.
    void Memo1Change();
    void Memo1Click();
    void LabfontClick();
    void PaintBox1Click();
    void PaintBox2Click();
    void RadioButton1Click();
    void RadioButton2Click();

    QPlainTextEdit* Memo1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // text
    QRadioButton* RadioButton2 = nullptr;  // disappear
    QLabel* Labfont = nullptr;
    QLabel* Labstyle = nullptr;
    QLabel* Labtaill = nullptr;
    QWidget* PaintBox1 = nullptr;  // text colour
    QWidget* PaintBox2 = nullptr;  // shadow colour
    QComboBox* ComboBox5 = nullptr;  // alignment
    QLineEdit* Editinter = nullptr;
    QSpinBox* SpinEdit1 = nullptr;  // shadow x
    QSpinBox* SpinEdit2 = nullptr;  // shadow y
    QCheckBox* CheckBox2 = nullptr;  // disappears when changing pages
    QCheckBox* CheckBox4 = nullptr;  // into the background
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BVisualis = nullptr;

protected:
    void fillLists() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    void refreshDependent() override;
    bool checks() override;
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return false; }
    void fillRecord(core::TElementRecord& record) override;
    bool carriesPosition() const override { return true; }
    void refreshAfterPositioning() override;
    HelpPage helpPage() const override { return kTextHelp; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterTextMode();
    void showFont();
    void paintSwatches();
    void keepMemoWithinLimit();
    void setMemoLines(const QStringList& lines);

    Mode mode_ = Mode::Text;
    QButtonGroup* modes_ = nullptr;
    // Set while a measure runs: the changes it makes measure nothing.
    bool measuring_ = false;
    // The text box's last text within its limit.
    QString acceptedMemo_;
};

}  // namespace elements
