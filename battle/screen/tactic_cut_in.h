// The tactic cut-in: when a unit the player controls uses a tactic, the camera swings to it, and a
// dimmed screen shows the acting officer's large portrait, the tactic's name plate and, with an
// assisting officer, that officer's portrait sliding across; then everything folds away and the
// camera goes back. Built on the stack of the tactic use, run modally, destroyed. Main thread.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/battle_scene_win.h"
#include "ui/system/fade_filter.h"

class CEffectSlot;

class CBattleTacticsName : public CCmnControl {
public:
    CBattleTacticsName();
    void Update() override;
    void Draw() override;
    void Setup(int tactic);
    void SetName(const char* source);
    // The plate's alpha at its clock.
    [[nodiscard]] int Alpha() const;

    CPrimStretch3 plate;
    CPrimFont text;
    CPrimSprt mark;
    std::int32_t clock = 0;
    std::uint8_t fading = 0;
    char name[32] = {};
};

class CBattleTacticsBushouStill : public CCmnControl {
public:
    CBattleTacticsBushouStill();
    void Update() override;
    void Draw() override;
    void Setup(int officer, const SPrimPoint& position);
    void Close();

    CPrimEffectCutInBeforeUI before;
    CPrimFrame<CPrimSprt> portrait;
    CPrimFrame<CPrimSprt> flash;
    CPrimEffectCutInMiddleUI middle;
    std::int32_t face = -1;
    SSpriteTrack portraitTrack;
    CAnimatorWiggle<CPrimFrame<CPrimSprt>> wiggle;
    SSpriteTrack flashTrack;
};

class CBattleTacticsBushouAssistStill : public CCmnControl {
public:
    CBattleTacticsBushouAssistStill();
    void Update() override;
    void Draw() override;
    void Setup(int officer);

    CPrimFrame<CPrimSprt> portrait;
    CPrimEffectCutInAfterUI after;
    std::int32_t face = -1;
    AnimSequence sequence;
    std::array<CAnimatorAlpha<CPrimSprt>, 2> alpha{};
    std::array<CAnimatorPos<CPrimSprt>, 2> slide{};
};

class CBattleTacticsCutIn : public CCmnControl {
public:
    CBattleTacticsCutIn();
    ~CBattleTacticsCutIn() override;
    CBattleTacticsCutIn(const CBattleTacticsCutIn&) = delete;
    CBattleTacticsCutIn& operator=(const CBattleTacticsCutIn&) = delete;

    void Update() override;
    void Input() override;
    // The whole cut-in of the acting unit (battle unit index, -1 none), its leader, the tactic and
    // the assisting unit's leader (-1 none).
    void Run(int unitIndex, int officer, int tactic, int assistOfficer);
    // A left or right click.
    void TakeClick();

    std::int32_t clock = 0;
    std::int32_t tactic = -1;
    CBattleTacticsName namePlate;
    CBattleTacticsBushouStill still;
    CBattleTacticsBushouAssistStill assist;
    CFilter filter;
    CCmnSetVSTrans2D transform;
    CCmnResetVSTrans2D transformEnd{&transform};
    std::uint8_t skipAllowed = 0;
    std::uint8_t skipRequested = 0;
    std::uint8_t hasAssist = 0;
    std::uint8_t playing = 0;
    std::array<CEffectSlot*, 4> effects{};
    // What the run did, in order: the cut-in effects started ("effect 99") and the sounds played.
    std::array<int, 4> startedEffects{-1, -1, -1, -1};
    std::int32_t approachFrames = 0;
    std::int32_t playFrames = 0;
};

// The cut-in effect n (0-3) of the tactic: 99, 100, 117, and 118-120 by the tactic's effect class
// 1-3; -1 for a tactic above 299 or another class.
[[nodiscard]] int GetTacticCutInEffect(int n, int tactic);
// The tactic-cut-in flag (set while one plays, with the presentation flag).
[[nodiscard]] bool IsTacticCutInActive();
// The play option that turns tactic cut-ins off.
[[nodiscard]] bool AreTacticCutInsOff();
// The cut-in as the tactic use runs it.
void RunTacticCutIn(int userIndex, int leader, int tactic, int allyLeader);
