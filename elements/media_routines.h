#pragma once

#include "media/masked_image_list.h"
#include "core/records.h"
#include "media/media_toolbox.h"
#include "widgets/image_control.h"
#include "workspace/state.h"

#include <QString>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace platform {
class CursorControl;
class FileSystem;
class Prompter;
}  // namespace platform

namespace elements {

// The element dialogs show their pictures in the shared image control.
using widgets::ImageControl;

// The authoring tool's configuration of the media toolbox: its file system,
// the main window's drive state, its language table and the OK box
// (widgets::ShowMessageOk through the prompter), with the authoring tool's options.
media::MediaHost WorkspaceMediaHost(workspace::WorkspaceState& state,
                                    const platform::FileSystem& fs, platform::Prompter& prompter);

// The media and preview routines of the element dialogs over their widgets:
// thin wrappers that hand the widgets' state to the toolbox and the pixel
// routines and put the result back into the widgets.
class ElementMedia {
public:
    ElementMedia(workspace::WorkspaceState& state, const platform::FileSystem& fs,
                 platform::Prompter& prompter, platform::CursorControl* cursor = nullptr);

    media::MediaToolbox& toolbox() { return toolbox_; }
    workspace::WorkspaceState& state() { return state_; }

    bool FindMediaFile(const QString& path) { return toolbox_.FindMediaFile(path); }
    bool SearchAllDrives(const QString& path) { return toolbox_.SearchAllDrives(path); }
    media::LoadResult LoadPictureFile(ImageControl* c, const platform::VPath& path);
    void FillGradient(ImageControl* c, media::WinColour colour1, media::WinColour colour2,
                      const QString& kind);
    void FillColour(ImageControl* c, media::WinColour colour);
    void ApplyPictureEffect(const QString& filter, ImageControl* c);
    void ApplyTransparencyFilter(ImageControl* c, const QString& keyword);
    void ReplaceColour(ImageControl* c, media::WinColour oldColour, media::WinColour newColour);
    // The element's picture (MediaToolbox::ShowElementPicture): Loaded, or
    // NotFound when the file is on no drive, or how its load failed; after
    // a failure PictureWidth and PictureHeight do not describe it.
    media::LoadResult ShowElementPicture(const QString& text, ImageControl* c, const QString& tag,
                                         media::WinColour colour1, media::WinColour colour2,
                                         const QString& gradientKind, const QString& filter);

    // The picture named in the file edit, fitted and centred in the panel
    // (natural size when it fits, else shrunk to the panel's width or
    // height less 4, then by 1 %, 2 %, ... compounded until it fits), with
    // the transparency filter of the combo box when there is one. How the
    // picture loaded; after a failure the control is left as it was.
    media::LoadResult PreviewPictureInPanel(QWidget* panel, QLineEdit* fileEdit, ImageControl* c,
                               QComboBox* filter);

    media::MediaOpened OpenMediaPlayerFile(platform::MediaPlayer& player,
                                           const platform::VPath& path, QWidget* display,
                                           platform::MediaPlayer::OpenMode mode) {
        return toolbox_.OpenMediaPlayerFile(player, path, display, mode);
    }
    bool OpenElementMedia(const QString& text, platform::MediaPlayer& player, const QString& tag,
                          QWidget* display, platform::MediaPlayer::OpenMode mode,
                          media::MediaOpened* opened = nullptr) {
        return toolbox_.OpenElementMedia(text, player, tag, display, mode, opened);
    }

    // The frames of the strip image into the list, each with no mask or
    // with the mask colour; a frame that cannot be cut shows message 2 +
    // the journal record's FileName + message 48.
    void SplitStripToImageList(ImageControl* strip, media::MaskedImageList& list, int frameCount,
                               int frameHeight, int frameWidth);
    void SplitStripToImageListMasked(ImageControl* strip, media::MaskedImageList& list,
                                     int frameCount, int frameHeight, int frameWidth,
                                     media::WinColour mask);
    // Message 47 on any failure.
    void ComposeFramesOnBackground(media::MaskedImageList& list, ImageControl* strip,
                                   ImageControl* background, int frameCount,
                                   media::WinColour mask, int frameHeight, int frameWidth, int top,
                                   int left);

    // The text element drawn into the control, which takes the rectangle.
    void RenderTextElement(const QString& text, const QString& fontBlock, const QString& layoutBlock,
                           media::WinColour textColour, media::WinColour shadowColour,
                           ImageControl* c, int left, int top, int width, int height);
    // The memo's lines measured with SharedFont: width and height written
    // into the two edits, which are disabled; the memo's scroll bars both
    // when it is narrower than the block, else vertical only.
    void MeasureTextBlock(QPlainTextEdit* memo, const QString& shadowX, const QString& shadowY,
                          QLineEdit* widthEdit, QLineEdit* heightEdit, QLineEdit* spacingEdit);
    // Message 30 when the caption cannot be drawn.
    void DrawFittedCaption(const QString& text, ImageControl* c, int maxHeight, int maxWidth);

    void ShowFontInMemo(QPlainTextEdit* memo, QLabel* nameLabel, QLabel* sizeLabel,
                        media::WinColour colour, QLabel* styleLabel);
    void ShowFontInComboBox(QComboBox* combo, QLabel* nameLabel, QLabel* sizeLabel,
                            QLabel* styleLabel);
    void ShowFontInLabels(QLabel* nameLabel, QLabel* sizeLabel, QLabel* styleLabel);
    // SharedFont takes the name, the size (raises ConversionError when it is
    // no number) and the style; the control takes it with the colours.
    void ApplyFontToComboBox(QComboBox* combo, const QString& name, const QString& sizeText,
                             media::WinColour background, media::WinColour textColour,
                             const QString& styleText);
    void ApplyFontToRichEdit(QTextEdit* edit, const QString& name, const QString& sizeText,
                             media::WinColour background, media::WinColour textColour,
                             const QString& styleText);

    // The file found on the drives and loaded into the edit's document
    // (media::LoadRichTextDocument, the edit's font as the base): RTF
    // through our reader, anything else as Windows-1252 text. Not found:
    // message 49 + path + 44. A file that cannot be read, holds more than
    // 16 MiB, or RTF that breaks off, raises platform::FileError.
    bool LoadRichTextFile(QTextEdit* edit, const QString& path);

private:
    void show(const QString& text);
    void setSharedFont(const QString& name, const QString& sizeText, const QString& styleText);
    void busy(bool on);
    // The strip cut into the list, each frame masked with key when there is
    // one; message 2 + FileName + 48 for each frame that cannot be cut.
    void splitStrip(ImageControl* strip, media::MaskedImageList& list, int frameCount,
                    int frameHeight, int frameWidth, std::optional<media::WinColour> key);

    workspace::WorkspaceState& state_;
    const platform::FileSystem& fs_;
    platform::Prompter& prompter_;
    platform::CursorControl* cursor_;
    media::MediaToolbox toolbox_;
};

// The keyword list (kind 60) and the long text (kind 61) of a page replay,
// painted through a control that is never shown into a picture of the
// record's size: the combo box styled with the record's font, size, style
// and colours, its first item selected; the rich edit with a single border
// when Speed is 1, loaded with LoadRichTextFile and, for a ".TXT" file,
// styled the same way. False when nothing could be painted.
bool PaintKeywordListControl(ElementMedia& media, QComboBox* combo, media::PictureTarget& c,
                             const core::TElementRecord& r);
bool PaintLongTextControl(ElementMedia& media, QTextEdit* edit, media::PictureTarget& c,
                          const core::TElementRecord& r);

// The colour button's swatch: the box filled with one colour.
void PaintColourSwatch(QWidget* box, media::WinColour colour);

// The size and place of a picture of W × H in a panel (see
// PreviewPictureInPanel).
QRect FitPictureInPanel(int pictureWidth, int pictureHeight, int panelWidth, int panelHeight);

}  // namespace elements
