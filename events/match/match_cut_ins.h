// The cut-ins of the one-on-one scenes: the big attack of a winning special blow (the winner's
// large portrait over an effect, ended by a click from its second frame on or after 180 ticks)
// and a supporter's stepping in (his portrait sliding across, 180 ticks, never skipped). Each is
// built on its caller's stack and run once; the run pumps frames itself. Main thread only.
#pragma once

#include <array>

#include "events/match/match_effects.h"
#include "ui/instances/anim_sequence.h"
#include "ui/instances/animators.h"
#include "ui/instances/prim_frame.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/toolkit/window.h"

namespace event_match {

inline constexpr int kMatchCutInTicks = 180;

// A portrait that fades in and out (and, for the supporter, slides) on its sequence.
class CPortraitStill : public CCmnControl {
public:
    using Portrait = CPrimFrame<CPrimSprt>;
    struct SPrims {
        CPrimEffectCutInMiddleUI marker;
        Portrait portrait;
    };

    CPortraitStill() = default;
    CPortraitStill(const CPortraitStill&) = delete;
    CPortraitStill& operator=(const CPortraitStill&) = delete;

    void Finish();
    void Update() override { sequence.Step(); }
    // The portrait in face slot 4, shown and queued once the face is ready.
    void Draw() override;

    SPrims prims;
    int face = -1;
    AnimSequence sequence;
    CAnimatorAlpha<Portrait> in;
    CAnimatorAlpha<Portrait> out;
    CAnimatorPos<Portrait> slide;
    CAnimatorPos<Portrait> drift;
    bool ready = false;

protected:
    void Start(int officer, float x, float y, float size);
};

class CExStill : public CPortraitStill {
public:
    void Setup(int officer);
};

class CKizunaStill : public CPortraitStill {
public:
    void Setup(int officer);
};

class CExCutIn : public CCmnControl {
public:
    // The winner's cut-in; effect 226 in a duel, 229 in a debate.
    void Run(int officer, bool duel);
    // Its sound on the first frame, then the counter.
    void Update() override;

    int tick = 0;
    CExStill still;
};

class CKizunaCutIn : public CCmnControl {
public:
    void Run(int officer);
    // Its sound at tick 24, then the counter.
    void Update() override;

    int tick = 0;
    CKizunaStill still;
};

}  // namespace event_match
