#pragma once

#include "core/records.h"
#include "transitions/transition_engine.h"

#include <QImage>

namespace player {

// The play state of the page sequencer, with the names the player's
// routines share. A value: an activation replaces it by a fresh one (its
// initial values below), and every routine of the sequencer sets it before
// it shows a box, so a timer tick during the box finds it whole.
struct PlayState {
    int PlayPage = 1;   // the page being played
    int PageIndex = 0;  // journal record held in ElementRec
    core::TElementRecord ElementRec;

    int RunFirstColumn = 0;
    int RunLastColumn = 0;

    bool RunStart = true;             // the next element starts from the journal's start
    bool PageReady = false;           // the run is prepared: zone clicks count
    bool PageFinished = false;        // every element of the run is shown: the page waits
    bool PageFileClosed = true;       // the journal is closed
    bool ActionPending = false;       // the element's action runs instead of the next element
    bool ActionRunning = false;       // a run or an action is starting: zone clicks wait
    bool ContinueRequest = false;     // the next tick ends the element's pause
    bool ReverseNextPending = false;  // the next element uses the counterpart transition

    // TransitionType, TransitionProgress, TransitionIncrement, TransitionDone.
    transitions::TransitionState transition{0, 0, 10, false};

    QImage WorkBitmap;  // the current element's picture (none between elements)
    int WorkWidth = 0;
    int WorkHeight = 0;
};

}  // namespace player
