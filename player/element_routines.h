#pragma once

#include "core/lang_table.h"
#include "core/records.h"
#include "transitions/transition_engine.h"

#include <QString>
#include <array>
#include <memory>

namespace player {

class PageSequencer;

// The routines an element of the run is dispatched to, one per element
// kind and marker.
enum class ElementRoutineId {
    ClearPictureElement,  // kinds 3-29 and 30-49 with a disappearance marker
    ShowPictureLayer,     // kinds 3-29
    StopVideo,            // kind 2 with the disappearance marker
    ShowVideoElement,     // kind 2
    StopSound,            // kind 1 with the stop-sound marker
    ShowSoundElement,     // kind 1
    ShowTextElement,      // kinds 30-49
    ShowKeywordList,      // kind 60
    ShowLongText,         // kind 61
    ShowHotZone,          // kinds 50-59 and any other
};
inline constexpr int kElementRoutineCount = 10;

// The dispatch table: the routine of an element by its kind and, for
// pictures, videos, sounds and texts, its FileName marker (messages 122,
// 123, 124 of lang).
ElementRoutineId ElementRoutineFor(const core::TElementRecord& element,
                                   const core::LangTable& lang);

// One routine of an element kind. show() starts the element held in the
// sequencer's ElementRec (record PageIndex of the journal) and returns at
// once; it ends the element later through the transition protocol
// (PageSequencer::StartTransition, then Timer1) or by calling
// PlayNextElement or ContinueAfterMedia itself. An element whose Action is
// not "no action" and whose OnClick is not "oui" sets ActionPending, so its
// action runs by itself once it and its pause are over.
class ElementRoutine {
public:
    virtual ~ElementRoutine() = default;
    virtual void show(PageSequencer& sequencer) = 0;
};

// The stand-in for the routines still to come: it draws nothing, sets
// ActionPending by the rule above, marks the element as drawn at once
// (message 125) and starts it by the transition protocol, so the next tick
// of Timer1 ends it and its pause follows.
class EndAtOnceRoutine : public ElementRoutine {
public:
    void show(PageSequencer& sequencer) override;
};

// One routine for every slot of the dispatch table.
using ElementRoutines = std::array<std::shared_ptr<ElementRoutine>, kElementRoutineCount>;
// Every slot holding the stand-in.
ElementRoutines StandInRoutines();

// What the page routines of the layers, texts, media and the actions that
// reach outside the page do around a run. Every call has an empty default,
// the stand-in until those routines exist.
class PageRoutines {
public:
    virtual ~PageRoutines() = default;
    // Before a run: the picture layers 4 to 29 release what they hold.
    virtual void releaseLayers() {}
    // Before a run, at the tray's closing time and at close: the video, the
    // zones' pending actions, the music (unless it is background music),
    // the texts, the character, animation and panorama state stop.
    virtual void stopElements() {}
    // The background music state is cleared: a sound of the run replaces it.
    virtual void clearBackgroundMusic() {}
    // Around the pre-loading of a run (the page archive is open between).
    virtual void preloadStarting() {}
    virtual void preloadDone() {}
    // Pre-loading of the run: a picture (kinds 3-29, not a disappearance
    // marker) or a text (kinds 30-49), record index of the journal.
    virtual void preload(int index, const core::TElementRecord& element) {
        (void)index;
        (void)element;
    }
    // One tick of a character's or animation's frames (numbers 40 to 42 of
    // the transition engine). Without frame routines the element ends at
    // once.
    virtual void frameStrips(int number, transitions::TransitionState& state,
                             const transitions::TransitionInputs& inputs) {
        (void)number;
        (void)inputs;
        state.TransitionDone = true;
    }
    // The slot of a kind's layer (0: none), for the debug trace.
    virtual int slotOf(int kind) const {
        (void)kind;
        return 0;
    }
    // Before a jump to a page or a column: auto-disappearing layers erased.
    virtual void ClearAllLayers() {}
    // The actions that reach outside the page (284-288): the keyword's
    // message number and the two parameters.
    virtual void runOtherAction(int message, const QString& p1, const QString& p2) {
        (void)message;
        (void)p1;
        (void)p2;
    }
    // Actions 289 and 290: the video's or the music's player plays again
    // from its stored start and end when it is stopped; otherwise its end
    // notice is dropped and it stops. Nothing happens without that element.
    virtual void toggleVideo() {}
    virtual void toggleMusic() {}
};

}  // namespace player
