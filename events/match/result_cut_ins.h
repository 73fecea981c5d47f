// The cut-ins at the end of a one-on-one match: the winner's (his portrait flaring in, a banner,
// glows and his line spoken in the message window), the loser's (his speaking portrait and a
// banner) and the even result's banner. Each is built on its caller's stack and run once; the
// run pumps frames itself until the player clicks (after tick 30; tick 60 for the even one) or
// the game quits. However the run ends, the line's message window is closed and its voice
// stopped. Ticks count 2 a frame. Main thread only.
#pragma once

#include <array>
#include <span>

#include "events/match/match_effects.h"
#include "ui/instances/anim_sequence.h"
#include "ui/instances/animators.h"
#include "ui/instances/prim_frame.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/toolkit/window.h"

namespace event_match {

inline constexpr int kResultClickTick = 30;
inline constexpr int kResultEvenClickTick = 60;
inline constexpr int kResultLineTick = 90;
inline constexpr int kResultCloseTick = 120;

// For the headless players and the tests: answers the click of a result cut-in's pass at the
// tick (null: the mouse's left click; the even cut-in also takes the right button).
using ResultCutInClickDouble = bool (*)(int tick);
void InstallResultCutInClickDouble(ResultCutInClickDouble answer);
[[nodiscard]] ResultCutInClickDouble GetResultCutInClickDouble();

using ResultSeq = AnimSequence;
using ResultFade = CAnimatorAlpha<CPrimSprt>;
using ResultGrow = CAnimatorScale<CPrimSprt>;
using ResultGrowWH = CAnimatorScaleWH<CPrimSprt>;

// What the three stills share: their sequences stepped each update, cleared at the finish.
class CResultStill : public CCmnControl {
public:
    // The sequences cleared and the still off its layer.
    void Finish();
    void Update() override;
    [[nodiscard]] virtual std::span<ResultSeq> Sequences() = 0;
};

class CResultEvenStill : public CResultStill {
public:
    struct SPrims {
        CPrimSprt sheet;
        CPrimSprt banner;
        CPrimSprt copy;
        CPrimSprt flash;
        CPrimEffectCutInAfterUI after;
    };
    void Setup();
    void Draw() override;

    SPrims prims;
    std::array<ResultSeq, 4> sequences;
    [[nodiscard]] std::span<ResultSeq> Sequences() override { return sequences; }
    ResultFade sheetIn;
    ResultFade bannerIn;
    ResultGrowWH bannerGrow;
    ResultFade copyIn;
    ResultFade flashOn;
    ResultFade flashOut;
    ResultGrow flashGrow;
};

class CResultLoseStill : public CResultStill {
public:
    struct SPrims {
        CPrimSprt sheet;
        std::array<CPrimSprt, 3> portrait;
        CPrimSprt banner;
        CPrimEffectCutInAfterUI after;
    };
    void Setup(int officer);
    void Draw() override;

    SPrims prims;
    int face = -1;
    std::array<ResultSeq, 5> sequences;
    [[nodiscard]] std::span<ResultSeq> Sequences() override { return sequences; }
    ResultFade sheetIn;
    std::array<ResultFade, 3> portraitIn;
    ResultFade bannerIn;
};

class CResultWinStill : public CResultStill {
public:
    using Portrait = CPrimFrame<CPrimSprt>;
    struct SPrims {
        CPrimSprt sheet;
        CPrimEffectCutInMiddleUI middle;
        Portrait portrait;
        Portrait flash;
        CPrimSprt banner;
        std::array<CPrimSprt, 3> glows;
        CPrimEffectCutInAfterUI after;
    };
    void Setup(int officer);
    void Draw() override;

    SPrims prims;
    int face = -1;
    std::array<ResultSeq, 7> sequences;
    [[nodiscard]] std::span<ResultSeq> Sequences() override { return sequences; }
    ResultFade sheetIn;
    CAnimatorAlpha<Portrait> portraitIn;
    CAnimatorScale<Portrait> portraitGrow;
    CAnimatorAlpha<Portrait> flashOut;
    CAnimatorScale<Portrait> flashGrow;
    ResultFade bannerIn;
    ResultGrowWH bannerGrow;
    std::array<ResultFade, 3> glowOut;
    std::array<ResultGrow, 2> glowGrow;
};

// The win and lose cut-ins: the officer's line for the situation at tick 90.
class CResultSpeakerCutIn : public CCmnControl {
public:
    // Line at tick 90; after tick 120 a click on the message window ends the run.
    void Update() override;
    // The line's window closed and its voice stopped (nothing when no line is up).
    void EndLine();

    int tick = 0;
    bool running = false;
    int officer = -1;
    int situation = -1;
    int voice = -1;
    bool lineOpen = false;

protected:
    // The loop until a click after tick 30 or a quit; the effects once after effectTick.
    void Loop(int effectTick, bool win);
    std::array<SEffectAttachment, 2> effects{};
};

class CResultWinCutIn : public CResultSpeakerCutIn {
public:
    void Run(int winner, int kind);

    CResultWinStill still;
};

class CResultLoseCutIn : public CResultSpeakerCutIn {
public:
    void Run(int loser, int kind);

    CResultLoseStill still;
};

class CResultEvenCutIn : public CCmnControl {
public:
    void Run();
    void Update() override { tick += 2; }
    // A left or right click after tick 60 ends the run.
    void Input() override;

    int tick = 0;
    bool running = false;
    CResultEvenStill still;
};

}  // namespace event_match
