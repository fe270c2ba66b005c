#pragma once

#include "core/lang_table.h"
#include "transitions/random_source.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The transition engine: an element's appearance drawn one step per tick of
// its caller's timer, from the element's work picture onto the page picture.
//
// Every caller (the player, the positioning preview) keeps its own protocol
// state and its own TransitionEngine, which holds what the caller supplies:
// its language table, its warning box, its cursor, its random source and its
// frame-strip animations. The engine keeps no state between steps beyond the
// guard that stops a tick from re-entering while message 40 is on screen.
namespace transitions {

// The caller's protocol state. Before an element's first step the caller sets
// TransitionDone = false, TransitionProgress = 0, TransitionIncrement (Speed
// div 10, at least 1; 10 to erase an element) and TransitionType (from
// TransitionNumber); every step then reads and updates it.
struct TransitionState {
    int TransitionType = 0;
    int TransitionProgress = 0;
    int TransitionIncrement = 1;
    bool TransitionDone = false;
};

// The element's rectangle on the page and its transition parameter (Extra2:
// the stretch flag of the wipes, the strip count, or the end frame of the
// frame-strip animations). The picture's size comes from the work bitmap.
struct TransitionInputs {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t W = 0;
    std::int32_t H = 0;
    std::int32_t Param = 0;
};

// Transition numbers with a name in the code.
enum TransitionId : int {
    kUnknownTransition = 0,
    kNoTransition = 1,
    kFirstPictureTransition = 2,
    kLastPictureTransition = 39,
    kStepFramesWhileSound = 40,
    kStepFramesCounted = 41,
    kStepFramesMoving = 42,
    kLastTransition = 42,
};

// The language line of each keyword and its number, in the order
// TransitionNumber tests them (the first match wins).
struct KeywordLine {
    int line;
    int number;
};
const std::array<KeywordLine, 43>& TransitionKeywordLines();

// The catalogue the authoring tool offers: lines 220 to 258, thumbnail i for
// line 220 + i. Returns the transition number of line 220 + index (0..38).
int CatalogueTransitionNumber(int index);
constexpr int kCatalogueSize = 39;

// How each picture transition ends (see TransitionStep).
enum class EndingRule {
    TestFirst,        // A: p0 >= 100 makes the final copy
    TestFirstAt99,    // B: p0 >= 99 makes the final copy
    AddFirst,         // C: p >= 100 after the addition makes the final copy
    AddFirstPast100,  // D: p > 100 after the addition ends (number 38 copies)
    TestFirstNoCopy,  // E: p0 >= 100 ends without a final copy
    Hourglass,        // its own rule: to 200, no final copy
    None,             // number 1: the final copy in the first step
    FrameStrip,       // numbers 40-42: the caller's animation
    Unknown,          // number 0 and anything out of range
};
EndingRule EndingRuleOf(int number);

// The number of keyword in lang without any side effect, or nothing when it
// is no transition keyword. Texts compare exactly and case-sensitively.
std::optional<int> MatchTransitionKeyword(const QString& keyword, const core::LangTable& lang,
                                          bool preview = false);

// The keyword of the reverse effect (for a ReverseNext request): the text of
// the paired line, the text of line 225 (random blocks) for anything
// without a pair.
QString CounterpartTransition(const QString& keyword, const core::LangTable& lang);

enum class TransitionCursor { Busy, Default };

// What a caller supplies to its engine.
struct TransitionHooks {
    // The positioning preview's rules instead of the player's: the keyword
    // of line 125 is unknown (message 40); the hourglass (37) raises its
    // increment to at least 15 for its second phase, for the rest of the
    // effect; the opposed triangles (38) end without their final copy.
    bool preview = false;

    // Shows a text in the caller's warning box (message 40, an unknown
    // keyword). It may run a modal loop: ticks that arrive meanwhile are
    // ignored by TransitionStep.
    std::function<void(const QString& text)> showWarning;

    // Sets the mouse cursor. Leave empty when the caller hides the cursor.
    std::function<void(TransitionCursor)> setCursor;

    // The random effects' numbers; null for a per-run default source owned
    // by the engine.
    std::shared_ptr<RandomSource> random;

    // Frame-strip animations of characters and animations (numbers 40-42),
    // drawn by the player's layers: called with the number, the protocol
    // state (the routine updates TransitionProgress and TransitionDone like
    // any step) and the inputs (X, Y, W, H and Param as the end frame: 1
    // first, 2 last, 3 none, any other value the last shown). The work and
    // page pictures are not passed: the caller's layers own the frames.
    // Left empty, numbers 40-42 end in their first step without drawing.
    std::function<void(int number, TransitionState& state, const TransitionInputs& inputs)>
        frameStrips;
};

// One caller's engine: the player keeps one, the positioning preview another,
// each with its own hooks and its own TransitionState.
class TransitionEngine {
public:
    // lang must outlive the engine (the caller's language table).
    TransitionEngine(const core::LangTable& lang, TransitionHooks hooks);

    // The number (0..42) of the keyword stored in an element record. Sets the
    // busy cursor; an unknown keyword shows message 40, restores the default
    // cursor and gives 0.
    int TransitionNumber(const QString& keyword);

    // One step of the transition state.TransitionType: draws the part of work
    // for the new progress onto page at the element's rectangle and sets
    // state.TransitionDone when the effect is complete. Sets the busy cursor.
    //
    // Number 0 shows message 40 again, ends the element and restores the
    // default cursor; 1 makes the final copy (the whole of work onto
    // (X, Y, X+W, Y+H)) and ends; 2..39 follow their ending rule:
    //   A  p0 >= 100: final copy, done; else p := p0 + s, draw p (at most 100)
    //   B  p0 >= 99:  final copy, done; else p := p0 + s, draw p
    //   C  p := p0 + s; p >= 100: final copy, done; else draw p
    //   D  p := p0 + s; p > 100: done (38 makes the final copy); else draw p
    //   E  p0 >= 100: done; else p := p0 + s, draw p (at most 100)
    //   hourglass: p := p0 + s; p > 200: done; p <= 100 mask, else side bands
    // An increment below 1 counts as 1. 40..42 go to hooks.frameStrips.
    //
    // page and work should be 32-bit images of the same format (the player's
    // are Format_RGB32); others are converted, page in place. Nothing is read
    // or written outside either image, whatever the inputs hold.
    void TransitionStep(TransitionState& state, const TransitionInputs& inputs, const QImage& work,
                        QImage& page);

    // Whether message 40 is on screen (from either entry point).
    bool warningOpen() const { return warningOpen_; }

private:
    void setCursor(TransitionCursor cursor) const;
    void warnUnknown();

    const core::LangTable& lang_;
    TransitionHooks hooks_;  // hooks_.random is never null
    bool warningOpen_ = false;
};

}  // namespace transitions
