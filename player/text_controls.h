#pragma once

#include "media/media_toolbox.h"
#include "player/element_routines.h"

#include <QFont>
#include <functional>
#include <memory>

class QComboBox;
class QTextEdit;
class QWidget;

namespace player {

class LayerCompositor;
class PageSequencer;

// The font of a keyword list or a ".TXT" long text: the element's font
// name (Text), size in points (Extra2, held to 1..500) and style text
// (Extra, messages 130 to 140; another text leaves no style).
QFont ElementControlFont(const core::TElementRecord& element, const media::MessageLookup& message);

// The keyword list (kind 60) and the long text (kind 61): the window's
// drop-down list ComboBox1 and read-only rich edit RichEdit1, placed at the
// element's rectangle. Both stay on the page until a jump hides them.
class TextControls {
public:
    TextControls(QComboBox& combo, QTextEdit& richEdit, media::MediaToolbox& toolbox,
                 std::shared_ptr<LayerCompositor> layers);
    void attach(PageSequencer& sequencer) { seq_ = &sequencer; }

    void ShowKeywordList();
    void ShowLongText();
    // When shown: hidden, and the page under it restored from the
    // background (black without one).
    void HideKeywordList();
    void HideLongText();

    static void install(const std::shared_ptr<TextControls>& self, ElementRoutines& routines);

private:
    void hide(QWidget& control);
    void next();

    QComboBox& combo_;
    QTextEdit& richEdit_;
    media::MediaToolbox& toolbox_;
    std::shared_ptr<LayerCompositor> layers_;
    PageSequencer* seq_ = nullptr;
};

}  // namespace player
