#pragma once

#include "platform/vpath.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class FileSystem;
class Prompter;
}  // namespace platform

namespace widgets {
class ImageControl;
}  // namespace widgets

namespace elements {

class ElementMedia;

// What the frame strip builder gives the dialog that opened it.
struct StripHandOver {
    platform::VPath path;  // the strip file as saved
    int frameWidth = 0;
    int frameHeight = 0;
    // Centred on the presentation by the size of one frame.
    int left = 0;
    int top = 0;
    int frameCount = 0;
};

// The dialog that opens the builder and takes its strip: its strip edit,
// its strip mode with the preview, the size, the position (and an
// animation's arrival point) and the number of images.
class StripCaller {
public:
    virtual ~StripCaller() = default;
    virtual void AcceptStrip(const StripHandOver& strip) = 0;
};

// "Create an animated character": separate frame pictures of one size
// joined, in list order, into one strip saved as a 24-bit BMP and handed to
// the caller. Created for one use. Modal results: 6 when the strip was
// made and handed over, 0 otherwise.
class TForm17 final : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "Form17";
    // The spin edit of the number of images goes no further.
    static constexpr int kMaxFrames = 100;

    TForm17(ElementMedia& media, const platform::FileSystem& fs, platform::Prompter& prompter,
            StripCaller* caller, QWidget* parent = nullptr);

    // −1 while no frame is listed.
    int StripFrameWidth = -1;
    int StripFrameHeight = -1;
    StripCaller* StripCallerForm = nullptr;

    void FormActivate();
    void NewClick();
    void DeleteClick();
    // True when the strip was written and handed over.
    bool CreateImageClick();

    QListWidget* ListBox1 = nullptr;
    QPushButton* BNew = nullptr;
    QPushButton* BDelete = nullptr;
    QPushButton* BCreate = nullptr;
    QPushButton* BCancel = nullptr;
    widgets::ImageControl* Image2 = nullptr;  // the finished strip

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString msg(int n) const;
    void warn(const QString& text);

    ElementMedia& media_;
    const platform::FileSystem& fs_;
    platform::Prompter& prompter_;
};

}  // namespace elements
