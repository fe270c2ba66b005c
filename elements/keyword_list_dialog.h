#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"

class QSpinBox;

namespace elements {

// The keyword list dialog, "Create keywords": the drop-down list of the
// project's keywords on the page (row 60), with its rectangle, font, text
// and background colours and number of visible words. The element has no
// file; the font goes into three fields (Text, Extra, Extra2).
class TFormmot final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "Formmot";
    static constexpr int kMaxVisibleWords = 100;

    explicit TFormmot(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);

    void LabfontClick();
    void PaintBox1Click();
    void PaintBox2Click();
    void SpinEdit1Change();
    void Edit4Change();
    void BitBtn2Click();
    void Button1Click();

    QComboBox* ComboBox1 = nullptr;  // the preview list
    QLabel* Labfont = nullptr;
    QLabel* Labstyle = nullptr;
    QLabel* Labtaill = nullptr;
    QWidget* PaintBox1 = nullptr;  // text colour
    QWidget* PaintBox2 = nullptr;  // background colour
    QSpinBox* SpinEdit1 = nullptr;
    QPushButton* BitBtn2 = nullptr;  // View/add keywords
    QLineEdit* Edit2 = nullptr;      // Left
    QLineEdit* Edit3 = nullptr;      // Top
    QLineEdit* Edit4 = nullptr;      // Width
    QLineEdit* Edit5 = nullptr;      // Height
    QPushButton* Button1 = nullptr;  // Visual positioning

protected:
    void fillLists() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    void afterActivation() override;
    bool checks() override { return true; }
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return false; }
    void fillRecord(core::TElementRecord& record) override;
    void refreshAfterPositioning() override { paintSwatches(); }
    HelpPage helpPage() const override { return {"motscles", "keywords"}; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintSwatches();
    // Height := the preview list's height for its font.
    void showPreviewHeight();

    bool writingJournal_ = false;
};

}  // namespace elements
