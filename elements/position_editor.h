#pragma once

#include "elements/media_routines.h"
#include "elements/position_editor_model.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QTextEdit;

namespace workspace {
class WorkspaceContext;
}

namespace elements {

class TForm101;

// The visual positioning editor: a frameless black window of the
// presentation's size that shows the model's page (Image2), the positioned
// element (Image1) and its eight handles, and hands the mouse and the keys
// to the model. The page is built once, on the first show.
class TForm200 final : public QDialog {
    Q_OBJECT
public:
    TForm200(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);
    ~TForm200() override;

    PositionEditorModel& model() { return *model_; }
    // The palette while it exists.
    TForm101* positionPalette() const;
    // The window follows the model: pictures, places, what is shown.
    void sync();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void FormActivate();
    // FormClose through the model; the window ends when it agrees.
    void finish();
    bool paintKeywordList(media::PictureTarget& c, const core::TElementRecord& r);
    bool paintLongText(media::PictureTarget& c, const core::TElementRecord& r);
    void loadHandCursor();
    // The palette follows the model: made, set up and placed at each handle
    // placement, hidden while parked, released otherwise.
    void syncPalette();
    void placePalette();

    workspace::WorkspaceContext& ctx_;
    ElementMedia media_;
    std::unique_ptr<platform::MediaPlayer> MediaPlayer1;
    std::unique_ptr<PositionEditorModel> model_;
    ImageControl* Image2 = nullptr;
    ImageControl* Image1 = nullptr;
    std::array<QFrame*, 8> handles_{};
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QPointer<TForm101> palette_;
    int paletteSetUpFor_ = -1;
    bool firstShow_ = true;
    bool finishing_ = false;
    // A handle being moved: which, and where the press began.
    int movedHandle_ = -1;
    QPoint handlePressGlobal_;
    QPoint handleStart_;
};

// The hook of the positioning command and of the element dialogs: the
// editor shown modally over the dialog parent.
void RunPositionEditor(workspace::WorkspaceContext& ctx);

}  // namespace elements
