#include "player/element_routines.h"

#include "core/kinds.h"
#include "player/messages.h"
#include "player/page_sequencer.h"

namespace player {

ElementRoutineId ElementRoutineFor(const core::TElementRecord& element,
                                   const core::LangTable& lang) {
    const int k = element.Kind;
    const QString& file = element.FileName;
    if (k >= core::kind::FirstPicture && k <= core::kind::LastAnimation) {
        return file == lang.text(core::msg::kDisappear) ||
                       file == lang.text(core::msg::kBackgroundDisappear)
                   ? ElementRoutineId::ClearPictureElement
                   : ElementRoutineId::ShowPictureLayer;
    }
    if (k == core::kind::Video) {
        return file == lang.text(core::msg::kDisappear) ? ElementRoutineId::StopVideo
                                                        : ElementRoutineId::ShowVideoElement;
    }
    if (k == core::kind::Sound) {
        return file == lang.text(core::msg::kStopSound) ? ElementRoutineId::StopSound
                                                        : ElementRoutineId::ShowSoundElement;
    }
    if (k >= core::kind::FirstText && k <= core::kind::LastText) {
        return file == lang.text(core::msg::kDisappear) ? ElementRoutineId::ClearPictureElement
                                                        : ElementRoutineId::ShowTextElement;
    }
    if (k == core::kind::KeywordList) {
        return ElementRoutineId::ShowKeywordList;
    }
    if (k == core::kind::LongText) {
        return ElementRoutineId::ShowLongText;
    }
    return ElementRoutineId::ShowHotZone;
}

void EndAtOnceRoutine::show(PageSequencer& sequencer) {
    PlayState& s = sequencer.state();
    const core::LangTable& lang = sequencer.lang();
    if (s.ElementRec.Action != lang.text(msg::kNoAction) && s.ElementRec.OnClick != u"oui") {
        s.ActionPending = true;
    }
    s.ElementRec.Transition = lang.text(msg::kImmediateDisplay);
    sequencer.StartTransition();
}

ElementRoutines StandInRoutines() {
    ElementRoutines routines;
    const auto standIn = std::make_shared<EndAtOnceRoutine>();
    routines.fill(standIn);
    return routines;
}

}  // namespace player
