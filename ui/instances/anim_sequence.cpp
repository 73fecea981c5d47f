/*
 * Plays a list of animators on one prim, each from its start time, until the list is empty or,
 * when looping, without end.
 */
#include "ui/instances/anim_sequence.h"

#include "ui/instances/animators.h"

void AnimSequence::Reset(CPrim* prim) {
    items.clear();
    time = 0;
    running = 0;
    loopLength = 0;
    owner = prim;
}

void AnimSequence::Step() {
    if (running == 0) return;
    if (items.empty()) {
        running = 0;
        return;
    }
    for (auto it = items.begin(); it != items.end();) {
        CAnimatorItem* item = *it;
        if (item == nullptr || item->startTime > time) {
            ++it;
            continue;
        }
        item->ApplyToPrim(owner);
        item->elapsed += 2;
        // With duration 10 an item is applied five times, then dropped; in a loop it stays, so the
        // wrap can restart it.
        if (item->elapsed >= item->duration && loopLength == 0) {
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    if (loopLength > 0 && time >= loopLength) {
        time = 0;
        for (CAnimatorItem* item : items) {
            if (item != nullptr) item->elapsed = 0;
        }
    }
    time += 2;
}
