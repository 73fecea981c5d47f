// The action component of a unit figure: what the figure is doing (its action kind) turned into
// a motion of the figure resource set by the figure's troop kind, model, weapon and motion set,
// the play time of that motion, and the figure's tint. Field figures: 0 waiting, 1 running, 2
// attacking, 3 dead (played once and held), 4 flag waving, 5 a second moving kind; duel figures
// 6-10 the horse, 11-27 the duel moves, 28-49 the debate gestures.
#pragma once

#include <cstdint>

#include "battle/figures/figure_components.h"
#include "engine/system/math_types.h"

namespace vhgl {
class CMotionData2;
}

class CUnitMdModelBase;
class CUnitMdBillboardBase;

inline constexpr int kFigureMotionSlots = 345;
inline constexpr int kFigureActionDead = 3;
inline constexpr int kFigureActionFlag = 4;
inline constexpr std::uint16_t kFigureActionEnded = 1;

class CUnitMdActionBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::None;
    virtual ~CUnitMdActionBase() = default;
    virtual void Reset();
    // The frame's motion choice.
    virtual void SelectMotion();
    virtual void RunMotionHook() { MotionHook(); }
    // The per-frame step: the motion plays on by the rate times the speed, the billboard by the
    // rate.
    virtual void Advance(CUnitMdMotionBase& motion, CUnitMdBillboardBase& billboard, float speed);
    // A new kind chooses the motion by the class's rules; the kind the figure has changes nothing.
    virtual void SetActionKind(int kind);
    [[nodiscard]] int GetActionKind() const { return actionKind; }
    void SetMotionIndex(int index) { motionIndex = index; }
    virtual void SetStartTime(float /*time*/) {}
    // Hands the motion and its time to the motion component, unless skipped.
    void StartMotion(CUnitMdMotionBase& motion, bool skip);
    [[nodiscard]] float GetTime() const { return time; }
    [[nodiscard]] float GetBillboardTime() const { return billboardTime; }
    [[nodiscard]] vhgl::S_VECTOR4* GetTint() { return &tint; }
    void SetAlpha(float alpha) { tint.w = alpha; }
    virtual void MotionHook() {}
    // Switches to the motion of the motion index (the start time as the class decides).
    virtual void SwitchMotion();
    // An officer's motion for an action kind, by his weapon group and motion set.
    [[nodiscard]] int OfficerMotionIndex(int kind) const;

    CUnitMdStatusBase* status = nullptr;
    CUnitMdModelBase* model = nullptr;
    CUnitMdBillboardBase* billboard = nullptr;
    std::uint16_t flags = 0;
    vhgl::S_VECTOR4 tint{1.0f, 1.0f, 1.0f, 1.0f};
    int actionKind = -1;
    float time = -1.0f;
    float billboardTime = -1.0f;
    float motionRate = 1.0f;
    vhgl::CMotionData2* motion = nullptr;
    int motionIndex = -1;

protected:
    // The motion index a kind gives (the class's table); the motion index as it is for a kind
    // the class leaves alone.
    [[nodiscard]] virtual int ChooseMotion(int kind) const;
    // The shared switch with the start time for a new motion (-1: the figure's own offset).
    void SwitchMotionFrom(float startTime);
    [[nodiscard]] int TroopType() const;
    // The resource set's motion of the motion index, null for none.
    [[nodiscard]] vhgl::CMotionData2* IndexedMotion() const;
    // Clears the ended bit (the time back to 0); whether it was set.
    bool TakeEnded();
};

class CUnitMdAction : public CUnitMdActionBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::Action;
};

class CUnitMdBushouAction final : public CUnitMdAction {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::BushouAction;

protected:
    [[nodiscard]] int ChooseMotion(int kind) const override;
};

class CUnitMdHorseAction final : public CUnitMdAction {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::HorseAction;

protected:
    [[nodiscard]] int ChooseMotion(int kind) const override;
};

class CUnitMdShipAction final : public CUnitMdAction {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::ShipAction;

protected:
    [[nodiscard]] int ChooseMotion(int kind) const override;
};

// A siege weapon plays by the battle's ticks and returns to waiting when a motion ends.
class CUnitMdHeikiAction final : public CUnitMdAction {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::HeikiAction;
    void Advance(CUnitMdMotionBase& motion, CUnitMdBillboardBase& billboard, float speed) override;
    void SwitchMotion() override;

protected:
    [[nodiscard]] int ChooseMotion(int kind) const override;
};

class CUnitMdMapUnitAction final : public CUnitMdAction {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::MapUnitAction;

protected:
    [[nodiscard]] int ChooseMotion(int kind) const override;
};

// A map piece fades in while the piece view shows and out otherwise.
class CUnitMdKomaAction final : public CUnitMdAction {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::KomaAction;
    void SelectMotion() override;
};

class CUnitMdIkkiuchiAction final : public CUnitMdAction {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::IkkiuchiAction;
    void SelectMotion() override;
    void SetStartTime(float t) override { startTime = t; }
    float startTime = 0.0f;

protected:
    [[nodiscard]] int ChooseMotion(int kind) const override;
};

// The battle ticks a siege weapon's figure plays by in this frame (0 while the battle is
// paused); 1 outside a battle.
[[nodiscard]] float HeikiFigureSpeed();
