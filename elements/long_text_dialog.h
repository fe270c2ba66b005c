#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"

class QTextEdit;

namespace elements {

// The long text dialog, "Place a text file": a whole .RTF or .TXT file in a
// scrolling box on the page (row 61), with or without a border, on a
// background colour; a plain text file is drawn in the chosen font and text
// colour, an RTF file keeps its own formatting.
class TFormLgT final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "FormLgT";
    inline static const QString kFilter = QStringLiteral("Text (RTF,TXT)|*.RTF;*.TXT");

    explicit TFormLgT(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);

    void BitBtn2Click();
    // A file chosen in the open dialog, as a virtual path.
    void AcceptChosenFile(const platform::VPath& path);
    void LabfontClick();
    void PaintBox1Click();
    void PaintBox2Click();
    void CheckBox1Click();
    void Button1Click();
    void BRetouchClick();

    QLineEdit* Edit1 = nullptr;      // the file, drive-less
    QPushButton* BitBtn2 = nullptr;  // the open dialog
    QTextEdit* RichEdit1 = nullptr;  // the preview
    QLabel* Labfont = nullptr;
    QLabel* Labstyle = nullptr;
    QLabel* Labtaill = nullptr;
    QWidget* PaintBox1 = nullptr;     // text colour
    QLabel* Label16 = nullptr;        // the note on the font controls
    QWidget* PaintBox2 = nullptr;     // background colour
    QCheckBox* CheckBox1 = nullptr;   // with border
    QLineEdit* Edit2 = nullptr;       // Left
    QLineEdit* Edit3 = nullptr;       // Top
    QLineEdit* Edit4 = nullptr;       // Width
    QLineEdit* Edit5 = nullptr;       // Height
    QPushButton* Button1 = nullptr;   // Visual positioning
    QPushButton* BRetouch = nullptr;  // Text editing

protected:
    void fillLists() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    void afterActivation() override;
    bool checks() override;
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return true; }
    void fillRecord(core::TElementRecord& record) override;
    void refreshAfterPositioning() override { paintSwatches(); }
    HelpPage helpPage() const override { return {"longtexte", "long_text"}; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString extensionUpper() const;
    // The extension rule: the font controls for anything but .RTF.
    void applyExtensionRule();
    // The preview's font and text colour from SharedFont and DialogColour1.
    void previewTakesSharedFont();
    void paintSwatches();
    // The file into the preview; a file the loader refuses is told.
    void loadPreview(const platform::VPath& path);
};

}  // namespace elements
