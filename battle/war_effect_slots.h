// The battle's register of the effects that outlive the call that starts them: effects that follow
// a battle unit or a battle group, effects placed once on the ground, the markers over camps, the
// level markers of waypoints, target markers, the range circles, the unit, overhead and direction
// markers and the wind over the army window. The effects run in the render manager's slot rings; each kept effect has
// a handle cell here that the manager's slot names as its owner, so a slot the manager has since
// reused for another effect is recognised and never touched. Only kinds the render manager's kind
// table marks continuous are kept; every other kind is played once and not recorded.
//
// One object per battle: the begin state makes it, the battle frame steps it, the reset frees
// it. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"

// The render manager's effect layer of the cursor effect (the wind over the army window).
inline constexpr int kWarCursorEffectLayer = 6;

class CEffectSlot;
class CWarUnit;

// The render manager's kind table marks the kind continuous (false without a manager).
[[nodiscard]] bool IsContinuousEffectKind(int kind);

class CWarEffectSlots {
public:
    static constexpr int kUnitEffects = 128;
    static constexpr int kLevelMarkers = 16;
    static constexpr int kTargetMarkers = 40;
    static constexpr int kPlacedEffects = 128;
    static constexpr int kAreaEffects = 32;
    static constexpr int kCampMarkers = 32;
    static constexpr int kCampPointMarkers = 32;
    static constexpr int kGroupEffects = 128;
    static constexpr int kDirectionMarkers = 24;

    struct SUnitEffect {
        CEffectSlot* handle = nullptr;
        int kind = -1;
        CWarUnit* unit = nullptr;
        float height = 0.0f;
        float scale = 1.0f;
        int countdown = -1;
    };
    struct SLevelMarker {
        CEffectSlot* handle = nullptr;
        const void* owner = nullptr;
        int key = -1;
        std::uint8_t variant = 0;
    };
    struct SOwnedMarker {
        CEffectSlot* handle = nullptr;
        const void* owner = nullptr;
    };
    // A camp 0-7 or gate part 8-11.
    struct SCampMarker {
        CEffectSlot* handle = nullptr;
        int kind = -1;
        int camp = -1;
        float height = 0.0f;
        float scale = 1.0f;
    };
    struct SCampPointMarker {
        CEffectSlot* handle = nullptr;
        int kind = -1;
        int camp = -1;
        int point = -1;
    };
    // A battle group 0-24.
    struct SGroupEffect {
        CEffectSlot* handle = nullptr;
        int kind = -1;
        int group = -1;
        float height = 0.0f;
        float scale = 1.0f;
    };
    struct SDirectionMarker {
        CEffectSlot* handle = nullptr;
        const CWarUnit* unit = nullptr;
        vhgl::S_VECTOR4 direction{};
        std::uint8_t variant = 0;
    };

    // Played once, never recorded: upright at the position raised by the height, at the scale on
    // both axes; or along the direction at the scale on all three.
    static void PlayEffectOnce(int kind, const vhgl::S_VECTOR4& position, float height, float scale);
    static void PlayEffectOnceOriented(int kind, const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction, float height,
                                       float scale);

    // Unit effects: a continuous kind is kept (with checkDuplicate, not twice for one unit and
    // kind; lifetimeSeconds 0 never ends); any other kind plays once at the unit along its facing.
    void StartUnitEffect(float height, int kind, CWarUnit* unit, float scale, bool checkDuplicate, float lifetimeSeconds = 0.0f);
    // The same along a direction: a continuous kind is kept once per unit and kind, with no end.
    void StartUnitEffectDir(int kind, CWarUnit* unit, float scale, const vhgl::S_VECTOR4& direction, float height);
    void StopUnitEffect(int kind, const CWarUnit* unit, bool soft);
    void StopUnitEffects(const CWarUnit* unit);
    // The index of the unit's entry of the kind; -1 none.
    [[nodiscard]] int FindUnitEffect(int kind, const CWarUnit* unit) const;

    // Level marker key (clamped 0-5) of the owner: kind 75 + key in its set variant, else 16.
    void ShowLevelMarker(const void* owner, int key, bool variant, const vhgl::S_VECTOR4& position);
    void HideLevelMarker(const void* owner, int key);
    void ReleaseLevelMarkers();
    void ShowTargetMarker(const void* owner, const vhgl::S_VECTOR4& position);
    void HideTargetMarker(const void* owner);
    void ReleaseTargetMarkers();
    // The range circles (kind 12, size / 1000 across): started once, then moved.
    void ShowRangeCircle(const void* owner, const vhgl::S_VECTOR4& position, float size);
    void HideRangeCircle();
    void ShowInputRangeCircle(const void* owner, const vhgl::S_VECTOR4& position, float size);
    void HideInputRangeCircle();
    // The tactic's reach (kind 13, its reach) or else its area (kind 12, its radius) around the
    // unit, size / 1000 across (size at most 50000); none for a tactic with neither, or one usable
    // on a stage of kind 27 while the battle is on one. Started once; Step keeps it on the unit.
    void ShowTacticRange(CWarUnit* unit, const vhgl::S_VECTOR4& position, int tactic);
    void HideTacticRange();
    // The overhead marker (kind 84) over the unit along the direction.
    void ShowOverheadMarker(CWarUnit* unit, const vhgl::S_VECTOR4& direction);
    void HideOverheadMarker();
    // The wind over the army window (kind 142 for variant 1, else 143) along the direction; the
    // point is kept. Nothing while one runs; Hide lets it fade (soft) or stops it.
    void ShowCursorEffect(const vhgl::S_VECTOR4& point, const vhgl::S_VECTOR4& direction, int variant);
    void HideCursorEffect(bool soft);
    [[nodiscard]] bool IsCursorEffectRunning() const { return cursorEffect.owner != nullptr; }

    // Placed effects (a position given once, never moved): a continuous kind takes the first free
    // entry and plays along the direction at 0.25 across and 0.75 high (kind 135: 0.19444445 and
    // 0.375), giving the entry; any other kind plays once upright at the same scales, and a full
    // table plays nothing: both give -1.
    int StartPlacedEffect(int kind, const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction);
    // Entry 0-127 faded out and freed when it has finished; nothing for another index.
    void StopPlacedEffect(int index);
    // Area effects: as placed ones, upright at scale 1, over their own 32 entries; only Reset ends
    // them.
    int StartAreaEffect(int kind, const vhgl::S_VECTOR4& position);

    // Group effects follow their battle group (0-24): a continuous kind once per group and kind;
    // any other kind plays once at the group. Stop lets the group's rolling-weapon trail fade.
    void StartGroupEffect(float height, int kind, int group, float scale);
    void StopGroupEffect(int group);

    // A marker over camp 0-7 or on the first corner of gate part 8-11, once per kind and camp.
    void ShowCampMarker(float height, int kind, int camp, float scale);
    void HideCampMarker(int kind, int camp);
    // The fallen-camp marker (kind 267) on point 0-2 of camp 0-7, once per camp and point.
    void ShowCampPointMarker(int camp, int point);

    // The unit marker (kind 123 at 1.5 in its set variant, else 83 at 1.2) 150 above the unit along
    // the direction: started once, then laid out again on each call.
    void ShowUnitMarker(CWarUnit* unit, bool variant, const vhgl::S_VECTOR4& direction);
    void HideUnitMarker();
    // The facing arrow under a unit (kind 122 in its set variant, else 121), once per unit.
    void ShowDirectionMarker(const CWarUnit* unit, bool variant, const vhgl::S_VECTOR4& direction);
    void HideDirectionMarker(const CWarUnit* unit);

    // Once per battle frame: kept unit effects count down, follow their units and end with them;
    // the tactic's reach follows its unit, the cursor effect its screen point, group effects
    // their groups.
    void Step(std::uint32_t elapsed);
    // Every table released and emptied.
    void Reset();
    void ReleaseAll() { Reset(); }

    std::array<CEffectSlot*, kPlacedEffects> placedEffects{};
    std::array<CEffectSlot*, kAreaEffects> areaEffects{};
    std::array<SUnitEffect, kUnitEffects> unitEffects{};
    std::array<SCampMarker, kCampMarkers> campMarkers{};
    std::array<SCampPointMarker, kCampPointMarkers> campPointMarkers{};
    std::array<SGroupEffect, kGroupEffects> groupEffects{};
    std::array<SLevelMarker, kLevelMarkers> levelMarkers{};
    SOwnedMarker tacticRange;
    SOwnedMarker rangeCircle;
    SOwnedMarker inputRangeCircle;
    std::array<SOwnedMarker, kTargetMarkers> targetMarkers{};
    SOwnedMarker unitMarker;
    SOwnedMarker overheadMarker;
    std::array<SDirectionMarker, kDirectionMarkers> directionMarkers{};
    SOwnedMarker cursorEffect;
    vhgl::S_VECTOR4 cursorPoint{0.0f, 0.0f, 0.0f, 1.0f};
};

// A kept effect's slot let go: soft fades it out, hard stops it; a slot that never got its effect
// goes back to the free state at once. The handle is cleared; nothing for a null handle.
void ReleaseEffectSlot(CEffectSlot*& handle, bool soft);
