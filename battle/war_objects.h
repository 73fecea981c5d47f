// The per-battle objects beside the controller and the battle root, each reached through its
// own accessor (null when the game heap had no room for it). They are created once in a fixed
// order with the controller and freed in the reverse order when the strategy frame is left; the
// effect slots alone live from a battle's start to its reset.
//
// Until the battle's effects, camp flags, timed statuses,
// speech triggers, input and advice are built, each object keeps only the state the battle
// mode's spine sets and reads, and its steps do nothing else.
#pragma once

#include <array>
#include <cstdint>

#include "battle/ai/war_ai_objects.h"
#include "battle/siege_queries.h"
#include "battle/war_advice.h"
#include "battle/war_block_areas.h"
#include "battle/war_effect_chains.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_projectiles.h"
#include "battle/war_effect_slots.h"
#include "ui/toolkit/view.h"

class CWindowLayerSet;
#include "battle/war_camp_flags.h"
#include "battle/war_figure_expiry.h"

class CWarUnit;

// The two unit speech triggers (war_speech_triggers.cpp): when a unit of the battle says a line
// of its own. Trigger 0 fires for a fighting unit of the computer's side whose third count ran
// low (with a rest of 600 frames after it fired while its speaker still has troops), trigger 1
// now and then at random for any fighting unit (at most five units talking at once, each unit
// considered one frame in five). The unit step asks for the firing trigger, shows its line and
// marks it fired.
class CWarUnitTimers {
public:
    static constexpr int kTriggers = 2;
    static constexpr int kRestFrames = 600;
    struct SWarSpeechTrigger {
        bool (CWarUnitTimers::*check)(const CWarUnit* unit) const = nullptr;
        std::int32_t messageId = 0;
        std::int32_t elapsed = 0;
        const CWarUnit* lastSpeaker = nullptr;
    };
    // Both triggers cleared (no check, message or elapsed frames).
    void Clear();
    // At the battle's begin: the two triggers installed, elapsed 0, no speakers, nobody talking.
    void Start();
    // Every frame: the rests of the triggers whose speaker still has troops grow; the talking
    // count and the latest elapsed frames.
    void Step(std::uint32_t frameElapsed);
    // The first trigger (0, 1) whose check answers yes for the unit; -1 none or no unit.
    [[nodiscard]] int FindFiringTrigger(const CWarUnit* unit) const;
    [[nodiscard]] int MessageOf(int trigger) const;
    // The trigger fired for the unit: its rest starts again with the unit as its speaker.
    void MarkFired(int trigger, const CWarUnit* unit);
    [[nodiscard]] bool CheckLowThirdCount(const CWarUnit* unit) const;
    [[nodiscard]] bool CheckRandomLine(const CWarUnit* unit) const;

    std::array<SWarSpeechTrigger, kTriggers> triggers{};
    std::int32_t talking = 0;
    std::int32_t lastElapsed = 0;
};

// The battle input control: one full-screen control on window layer 1 of the strategy frame,
// on the layer from the start of battle mode until it has finished. The mouse dispatch runs its
// input once a frame: the controller routes the mouse buttons, then the running battle takes its
// input step, the end state starts the result presentation and the wait state is acknowledged.
class CWarOperate : public CCmnControl {
public:
    static constexpr int kLayer = 1;
    CWarOperate();
    // Off the layers it joined.
    ~CWarOperate() override;
    CWarOperate(const CWarOperate&) = delete;
    CWarOperate& operator=(const CWarOperate&) = delete;

    void Input() override;
    // Appended to layer 1 of the current frame (the default frame's while none is current);
    // nothing while it is on a layer already.
    void AttachToLayer();
    // Off the layer it joined (its hover, press and capture dropped).
    void DetachFromLayer();
    [[nodiscard]] bool IsOnLayer() const { return joined_ != nullptr; }

private:
    CWindowLayerSet* joined_ = nullptr;
};

// The struck status that a rolling siege weapon leaves on the units it hits (war_status_timers.cpp):
// a struck unit loses troops and third count at a fixed rhythm while the struck countdown of its
// record runs, shows a lasting effect and plays a looping sound. The status spreads to the
// members of its formation down their column and to the units touching it, each 30 frames later
// than the one it spread from. Also the list of rolling weapons in motion.
class CWarStatusTimers {
public:
    static constexpr int kRolling = 25;
    static constexpr int kEntries = 20;
    struct Entry {
        // Battle unit index 0-19; -1 free.
        std::int32_t unit = -1;
        // Frames until the effect and sound start; -1 when cleared.
        std::int32_t delay = -1;
        std::int32_t troopCounter = -1;
        std::int32_t thirdCounter = -1;
        // The strike is still to be applied.
        std::uint8_t pending = 0;
        // The looping sound; 0 none.
        std::uint32_t sound = 0;
    };

    CWarStatusTimers() { Reset(); }
    // Both tables emptied (the battle begin runs the first, the battle mode's reset the second).
    void Reset();
    void Clear();
    // Entries for the units whose struck countdown a resumed battle's records still hold.
    void RestoreFromRecords();
    // Battle start: the battle base's rolling weapon b (0-24) placed by the siege-weapon manager
    // and listed as in motion.
    void PlaceRollingWeapon(int b);
    // A tactic's rolling weapon: the caster's carried equipment takes a free siege slot of its
    // side and rolls from before the caster at the target unit (0-19). False without the
    // manager, a battle base, a caster's army or a free slot.
    bool LaunchRollingWeapon(CWarUnit* caster, int target);
    void Step(std::uint32_t elapsed);
    // Each entry's sound kept at its unit (started again when it stopped).
    void UpdateSounds();
    // The hit of rolling weapon b (0-24) on unit u at the first contact: the weapon stops, and u,
    // the units of its formation and those touching are struck; from behind the third-count drop
    // is 4000, else 3000.
    void ApplyRollingHit(CWarUnit* u, int b, const float unitAt[3], const float weaponAt[3]);
    // Unit c (0-19) struck: its entry, its effect and the spread; false for another index.
    bool StrikeUnit(int c);
    // Unit c (0-19) pending with delay d: its entry made pending again, or a free entry taken;
    // false for another index or a full table.
    bool AddStruckUnit(int c, int d);
    // Every pending entry's strike applied: 900 frames more of the status and s off the unit's
    // third count. An entry whose unit is gone is passed over.
    void StrikePending(int s);
    [[nodiscard]] bool IsNotPending(int c) const;
    void SpreadToTouching(int c);
    void SpreadAlongGroup(int c);
    void SpreadFromPending();

    std::array<std::int32_t, kRolling> rolling{};
    std::array<Entry, kEntries> entries{};
};

// A rolling weapon at weaponAt touches a unit of the radius at unitAt: closer in the ground plane
// than radius + 300 and at most 2 height levels apart.
[[nodiscard]] bool IsInRollingReach(float radius, const float unitAt[3], const float weaponAt[3]);

[[nodiscard]] CWarFigureExpiry* GetWarFigureExpiry();
[[nodiscard]] CWarEffectChains* GetWarEffectChains();
[[nodiscard]] CWarUnitTimers* GetWarUnitTimers();
[[nodiscard]] CWarOperate* GetWarOperate();
[[nodiscard]] CWarProjectileManager* GetWarProjectileManager();
[[nodiscard]] CWarHeikiManager* GetWarHeikiManager();
[[nodiscard]] CWarStatusTimers* GetWarStatusTimers();
[[nodiscard]] CWarBlockAreas* GetWarBlockAreas();
[[nodiscard]] CWarGateManager* GetWarGateManager();
[[nodiscard]] CWarCampFlags* GetWarCampFlags();
[[nodiscard]] CWarAdvice* GetWarAdvice();
[[nodiscard]] CWarEffectSlots* GetWarEffectSlots();

// The objects of the table after the battle root, in their order, and their freeing in the
// reverse order (the mission state initialised and the advice reset right after creation).
void CreateWarObjects();
void DestroyWarObjects();
void CreateWarEffectSlots();
void DestroyWarEffectSlots();
