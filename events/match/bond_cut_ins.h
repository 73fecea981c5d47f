// The bond cut-ins: the short full-screen pictures that greet a new bond of the player's officer
// (both large portraits sweeping towards each other over a dimmed band) and a deepened one (the
// partner's portrait alone), each with two effects and two captions, the fixed one and the bond's
// name. Each is built on its caller's stack and run once; the run pumps frames until the cut-in
// has played for its fixed time (360 ticks for a new bond, 300 for a deepened one, 2 a frame) and
// cannot be skipped. A running field battle is held and its command windows closed meanwhile;
// music that plays is paused and resumed. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/instances/anim_sequence.h"
#include "ui/instances/animators.h"
#include "ui/instances/prim_frame.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/sprites/match_painters.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/window.h"

class CEffectSlot;

inline constexpr int kBondCutInTicks = 360;
inline constexpr int kBondDeepenedCutInTicks = 300;

// The alpha (0-255) of a caption that fades in over the 20 ticks from in, holds, and fades out
// over the 20 ticks from out.
[[nodiscard]] int BondCaptionAlpha(int tick, int in, int out);

// The picture part of the new-bond cut-in: both portraits (blurred as they come in), the two
// captions.
class CKizunaStill : public CCmnControl {
public:
    struct SPrims {
        CPrimEffectCutInBeforeUI before;
        CPrimFrame<CPrimSprtGaussBlur> portraitA;
        CPrimFrame<CPrimSprtGaussBlur> portraitB;
        CPrimEffectCutInAfterUI after;
        SCaptionTitlePrims caption1;
        SCaptionTitlePrims caption2;
    };
    using Portrait = CPrimFrame<CPrimSprtGaussBlur>;
    struct SPortraitAnimators {
        CAnimatorPos<Portrait> sweep;
        CAnimatorPos<Portrait> drift;
        CAnimatorAlpha<Portrait> in;
        CAnimatorAlpha<Portrait> out;
        CAnimatorGaussBlur<Portrait> blur;
    };

    CKizunaStill() = default;
    CKizunaStill(const CKizunaStill&) = delete;
    CKizunaStill& operator=(const CKizunaStill&) = delete;

    void Setup(int officerA, int officerB, int bondKind);
    void Finish();
    void Update() override;
    // The portraits in face slots 3 and 4 and the captions; queued only when both faces are ready.
    void Draw() override;

    SPrims prims;
    AnimSequence sequenceA;
    AnimSequence sequenceB;
    SPortraitAnimators animatorsA;
    SPortraitAnimators animatorsB;
    int faceA = -1;
    int faceB = -1;
    int kind = -1;
    int tick = 0;
    // The frame of the last draw queued the still (both faces were ready).
    bool queued = false;
};

class CKizunaCutIn : public CCmnControl {
public:
    CKizunaCutIn() = default;
    CKizunaCutIn(const CKizunaCutIn&) = delete;
    CKizunaCutIn& operator=(const CKizunaCutIn&) = delete;
    // Any effect that still runs fades out.
    ~CKizunaCutIn() override;

    // Plays the cut-in for the two officers and the bond kind; nothing for an officer id of 1300
    // or more or a kind of 100 or more.
    void Run(int officerA, int officerB, int bondKind);
    // Ticks 40 the effects and the sound, 60 the band opens, 180 it closes, 280 the effects fade.
    void Update() override;

    int tick = 0;
    CKizunaStill still;
    CFilter filter;
    CCmnSetVSTrans2D open;
    CCmnResetVSTrans2D reset{&open};
    std::array<CEffectSlot*, 2> effects{};
    int kind = -1;
};

// The picture part of the deepened-bond cut-in: the partner's portrait and the two captions.
class CKizunaKyoukaStill : public CCmnControl {
public:
    struct SPrims {
        CPrimEffectCutInBeforeUI before;
        CPrimFrame<CPrimSprt> portrait;
        CPrimEffectCutInAfterUI after;
        SCaptionTitlePrims caption1;
        SCaptionTitlePrims caption2;
    };
    using Portrait = CPrimFrame<CPrimSprt>;

    CKizunaKyoukaStill() = default;
    CKizunaKyoukaStill(const CKizunaKyoukaStill&) = delete;
    CKizunaKyoukaStill& operator=(const CKizunaKyoukaStill&) = delete;

    void Setup(int officer, int bondKind);
    void Finish();
    void Update() override;
    void Draw() override;

    SPrims prims;
    AnimSequence sequence;
    CAnimatorScale<Portrait> grow;
    CAnimatorAlpha<Portrait> in;
    CAnimatorAlpha<Portrait> out;
    int face = -1;
    int kind = -1;
    int tick = 0;
    bool queued = false;
};

class CKizunaKyoukaCutIn : public CCmnControl {
public:
    CKizunaKyoukaCutIn() = default;
    CKizunaKyoukaCutIn(const CKizunaKyoukaCutIn&) = delete;
    CKizunaKyoukaCutIn& operator=(const CKizunaKyoukaCutIn&) = delete;
    ~CKizunaKyoukaCutIn() override;

    // Plays the cut-in for the partner and the bond kind; nothing for an officer id of 1300 or
    // more or a kind of 100 or more.
    void Run(int officer, int bondKind);
    // Ticks 40 the effects and the sound, 60 the band opens, 210 it closes, 240 the effects fade.
    void Update() override;

    int tick = 0;
    CKizunaKyoukaStill still;
    CFilter filter;
    CCmnSetVSTrans2D open;
    CCmnResetVSTrans2D reset{&open};
    std::array<CEffectSlot*, 2> effects{};
};
