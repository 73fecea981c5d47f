// The fire zones of a battle: up to eight chains of 34 points each, started where a fire tactic
// lands. A chain lights its origin and inner ring, then its outer ring and three fans in the
// wind's direction as its time passes; every lit point raises the fire counter of the ground
// cells round it (the burning cells the units and the planner fear), carries an effect that grows
// when enough of its neighbours burn, and goes out once the zone's time is over. The lasting
// state is the battle record's eight zone records, so a saved battle keeps its fires; the
// effects, the light and the sound are rebuilt from them.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "app/frustum_planes.h"
#include "engine/system/math_types.h"

class CWarUnit;
struct BattlePlanRecord;

namespace effect_chain {

inline constexpr int kPoints = 34;
inline constexpr int kStages = 5;
// Stage 0 fires on this Advance call, the others by the elapsed battle steps.
inline constexpr int kFirstStageCalls = 60;
inline constexpr float kInnerRadius = 750.0f;
inline constexpr float kOuterRadius = 1500.0f;
// A lit point marks the cells whose corner lies within this distance.
inline constexpr float kMarkRadius = 875.0f;
inline constexpr int kBurnPeriod = 60;
inline constexpr int kStepsPerDuration = 1800;
inline constexpr int kBasicEffect = 134;
inline constexpr int kBigEffect = 135;
inline constexpr int kOriginEffectA = 133;
inline constexpr int kOriginEffectB = 136;
inline constexpr int kSmallSpark = 139;
inline constexpr int kBigSpark = 140;
inline constexpr int kSound = 821;
inline constexpr int kCrossOverTicks = 90;

struct SStage {
    int first;
    int last;
    // Advance calls for stage 0, elapsed steps for the others.
    int threshold;
    int requiredStrength;
    bool strict;
};
inline constexpr std::array<SStage, kStages> kStageTable{{
    {0, 6, 60, 0, false},
    {7, 18, 180, 0, false},
    {19, 23, 600, 1, true},
    {24, 28, 900, 2, true},
    {29, 33, 1200, 3, true},
}};
// The outer point each wind direction's fan links start from.
inline constexpr std::array<int, 16> kFanLinkStart{11, 11, 10, 9, 8, 8, 7, 18, 17, 17, 16, 15, 14, 14, 13, 12};

// The points linked to point p (0-33) for wind direction d (0-15): its parents (every one must
// burn before p may be lit) first, then its other neighbours. The parent count goes to
// *parents; the whole count is returned (at most 16 are written).
int GetPointLinks(int d, int p, std::array<int, 16>& out, int* parents);
// Where the 34 points lie round the origin for wind direction d.
void LayoutPoints(const vhgl::S_VECTOR4& origin, int d, std::array<vhgl::S_VECTOR4, kPoints>& out);

}  // namespace effect_chain

class CWarEffectChains {
public:
    static constexpr int kChains = 8;

    struct SChain {
        std::uint8_t active = 0;
        std::array<std::uint32_t, effect_chain::kPoints> sounds{};
        std::array<float, effect_chain::kPoints> fades{};
        std::array<vhgl::S_VECTOR4, effect_chain::kPoints> points{};
        std::int32_t advanceCount = 0;
        std::int32_t elapsed = 0;
        std::int32_t light = -1;
        float lightLevel = 0.0f;
        std::int32_t originA = -1;
        std::int32_t originB = -1;
        std::array<std::int32_t, effect_chain::kPoints> big{};
        std::array<std::int32_t, effect_chain::kPoints> basic{};
        std::array<std::int32_t, effect_chain::kPoints> bigCountdown{};
        std::array<std::int32_t, effect_chain::kPoints> basicCountdown{};
    };

    CWarEffectChains();

    // A chain at the origin for the owner (the side of the tactic's user) lasting duration x 1800
    // battle steps; nothing when all eight zone records are taken. The chain index, or -1.
    int Start(const vhgl::S_VECTOR4& origin, int owner, float duration);
    // Once per battle frame for an active chain, with the frame's battle steps.
    void Advance(int chain, std::uint32_t steps);
    void UpdateSounds(int chain);
    // Once per frame: the points outside the view fade out over 60 frames, those inside fade in.
    void FadeByView(const FrustumPlanes& planes);
    void UpdateSoundVolumes(float volume);
    // The chain's light, effects and sounds let go and its zone record freed.
    void ClearChain(int chain);
    // The chain's block emptied. Without restore the zone record is freed; with restore a zone
    // record in use brings the chain back (its origin cell checked: a bad one frees the record).
    void ResetChain(int chain, bool restore);

    [[nodiscard]] bool IsActive(int chain) const;
    [[nodiscard]] bool IsLit(int chain, int p) const;
    [[nodiscard]] const SChain* GetChain(int chain) const;
    // Point p of the chain may be lit now: its parents burn and its ground takes fire.
    [[nodiscard]] bool CanLight(int chain, int p, bool strict) const;

    std::array<SChain, kChains> chains{};
    float lightHeight = 0.0f;

private:
    void SetLit(int chain, int p, const vhgl::S_VECTOR4& at);
    void PutOut(int chain, int p);
    bool LightPoint(int chain, int p, bool strict);
    void LightStage(int chain, int stage);
    void Spark(int chain, int p, int kind);
    void SparkNearOrigin(int chain);
    void RandomSparks(int chain, int k);
    void Burn(int chain, std::uint32_t steps);
    void TickPointEffects(int chain);
    void UpdatePointEffect(int chain, int p);
    void UpdateLight(int chain);
    void StartPointEffect(int chain, int p, bool big);
    [[nodiscard]] int CountLitLinks(int chain, int p) const;
};

// The zone record of chain n (0-7) in the battle record; null for another index.
[[nodiscard]] BattlePlanRecord* GetWarZoneRecord(int chain);

// A fire tactic's chain at the aimed point for the side, lasting by the strength.
void StartEffectChain(float x, float z, int side, float strength);
// A zone of the side burns on the field.
[[nodiscard]] bool IsSideFireBurning(int side);
// The fire counters the lit points raise: the cell under the unit, the point, or a cell whose
// centre lies within the radius.
[[nodiscard]] bool IsOnBurningCell(const CWarUnit* unit);
[[nodiscard]] bool IsPointBurning(float x, float z);
[[nodiscard]] bool IsFireNear(float x, float z, float radius);
