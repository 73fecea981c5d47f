// A small timeline that plays animators (animators.h) on one 2-D prim. The owning window keeps
// the sequence, the animators and the prim by value; to start it, it sets each animator's start
// time, duration and values, calls Reset with the prim, appends the animators, and sets running,
// time 0 and the loop length (0 plays once). Step is called once per update of the window.
//
// Times are ticks of 1/60 s and advance by 2 a step. The sequence owns only its list: removing
// an item never destroys the animator.
#pragma once

#include <cstdint>
#include <list>

class CAnimatorItem;
class CPrim;

class AnimSequence {
public:
    AnimSequence() = default;
    AnimSequence(const AnimSequence&) = delete;
    AnimSequence& operator=(const AnimSequence&) = delete;
    ~AnimSequence() { Destroy(); }

    // Empties the list.
    void Destroy() { items.clear(); }
    // Empties the list, time 0, stopped, plays once, with the prim every item is applied to.
    void Reset(CPrim* prim);
    void Clear() { Reset(nullptr); }
    // Appends an animator (null items are kept and skipped).
    void Append(CAnimatorItem* item) { items.push_back(item); }
    // One step of the timeline: the items due are applied and advanced, those played out are
    // dropped (unless the sequence loops); an empty list stops the sequence.
    void Step();

    std::int32_t time = 0;
    std::uint8_t running = 0;
    std::int32_t loopLength = 0;
    std::list<CAnimatorItem*> items;
    CPrim* owner = nullptr;
};
