#pragma once

#include "platform/services.h"
#include "platform/vpath.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace widgets {
class DriveComboBox;
class FolderTree;
}  // namespace widgets

namespace library {

// The Loading window of a thumbnail rebuild, shown without a modal loop.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn3;
signals:
    void cancelled();
};

// The credits window: made at start with its picture, never shown.
class TFormgene : public QWidget {
    Q_OBJECT
public:
    // A picture that cannot be loaded only beeps.
    TFormgene(const platform::Services& services, const platform::VPath& programFolder,
              QWidget* parent = nullptr);
    const QImage& picture() const { return picture_; }
private:
    QImage picture_;
};

// The media library browser "Content Browser": the files of one folder as
// thumbnails. Started with a folder it lets the authoring tool's user pick
// one file, handed back in the program folder's repbiblio.txt; without one
// it browses, with the zoom viewer and the slide show.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // programFolder holds repbiblio.txt, "video.bmp" and "son.bmp";
    // arguments are the program's (the first, when present, is the folder).
    TForm1(const platform::Services& services, platform::VPath programFolder,
           QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    bool selectionMode() const { return selectionMode_; }
    bool rebuilding() const { return rebuilding_; }
    const platform::VPath& folder() const;
    // The thumbnail list's captions, in order.
    QStringList captions() const;
    // Where the picture of a thumbnail lies in its box.
    QRect thumbnailRect(int index) const;

    void FileListBox1Change();  // the thumbnail rebuild
    void Button1Click();        // Refresh
    void OKClick();
    void BitBtn1Click();        // Close
    void BitBtn2Click();        // the zoom viewer
    void BitBtn3Click();        // the slide show
    void ListView1DblClick();

    widgets::DriveComboBox* DriveComboBox1;
    widgets::FolderTree* DirectoryListBox1;
    QListWidget* ListView1;
    QLabel* Label1;
    QLabel* Label2;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QPushButton* Button1;
    QPushButton* BitBtn2;
    QPushButton* OK;
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;
    TForm2* Form2;
    TFormgene* Formgene;

signals:
    // A rebuild starts the thumbnail of file index.
    void thumbnailStarting(int index);
    // A rebuild has ended, done or cancelled.
    void thumbnailsRebuilt();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void folderChanged(const platform::VPath& folder);
    void driveNotReady(QChar letter);
    // Runs a rebuild now, or, during one, cancels it and runs one after.
    void requestRebuild();
    void rebuildOnce();
    void startViewer(const QListWidgetItem* item);
    void writeHandOver(const QString& line);
    void layoutButtons();

    const platform::Services& services_;
    platform::VPath programFolder_;
    QStringList arguments_;
    QStringList files_;
    bool selectionMode_ = false;
    bool creating_ = false;
    bool shownOnce_ = false;
    bool rebuilding_ = false;
    bool cancelThumbnails_ = false;
    bool rebuildAgain_ = false;
    bool okAfterRebuild_ = false;
    bool showAfterRebuild_ = false;
    bool closing_ = false;
};

}  // namespace library
