// The battle units: the twenty unit objects the battle root owns (one per battle unit index
// 0-19, each tied to the battle unit record of the same index), the table of the units taking
// part in the battle, and the lookups and side tests over that table. Every lookup reads the
// battle root's table and finds nothing when there is no battle root. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "app/frustum_planes.h"
#include "battle/ai/war_path_search.h"
#include "battle/war_sub_units.h"

class CBattleButai;
class CButai;
class CWarUnit;

inline constexpr int kWarUnitCount = 20;

// A unit that struck this one in the current combat tick: the troops its strike took and whether
// it struck from close by.
struct SWarAttacker {
    CWarUnit* unit = nullptr;
    std::int32_t value = 0;
    std::uint8_t close = 0;
};

// A neighbour in one of a unit's contact rows.
struct SWarContact {
    CWarUnit* unit = nullptr;
    float distance = 0.0f;
    std::int32_t value = 0;
    std::uint8_t close = 0;
    std::uint8_t used = 0;
};

// A unit's pending pick of the order handling: a kind byte, two values and an object.
struct SWarPendingPick {
    std::uint8_t kind = 0;
    std::int32_t first = -1;
    std::int32_t second = -1;
    const void* object = nullptr;
};

// The plain fields of a battle unit, set back to these values together.
struct SWarUnitState {
    static constexpr int kContacts = 10;
    static constexpr int kSideNone = 3;
    static constexpr std::uint8_t kNoCamp = 0xFF;

    // The battle unit record; null while the object is not in use.
    CBattleButai* record = nullptr;
    // 0 or 1 while in use; 3 when not.
    int side = kSideNone;
    // The units in contact (null-terminated, at most ten), kept by the battle's unit behaviour.
    std::array<CWarUnit*, kContacts + 1> contacts{};
    // The unit's facing: radians, 0 faces +z and the angle grows towards +x.
    float facing = 0.0f;
    // The heading the unit turns toward, and the last heading its heading step set.
    float moveHeading = 0.0f;
    float heading = 0.0f;
    // The units struck this tick (null-terminated) and the camp (0-7) or gate part (8-11) struck;
    // -1 none.
    std::array<CWarUnit*, kContacts + 1> struckUnits{};
    int lastStruckPlace = -1;
    // Walking round a unit in the way, and the point walked toward.
    std::uint8_t detourActive = 0;
    std::array<float, 4> detourPoint{};
    // A siege weapon of the unit's own side stands on its cell.
    std::uint8_t onWeaponCell = 0;
    // The step of this frame (x, y, z, 0).
    std::array<float, 4> frameStep{};
    // The neighbour rows (0 friends near, 1 enemies near, 2 friends touching, 3 enemies touching)
    // and their lists, null-terminated; built once a frame (unit_contacts.h).
    std::array<std::array<SWarContact, kContacts>, 4> contactRows{};
    std::array<SWarContact*, kContacts + 1> friendsNear{};
    std::array<SWarContact*, kContacts + 1> enemiesNear{};
    std::array<SWarContact*, kContacts + 1> friendsTouching{};
    std::array<SWarContact*, kContacts + 1> enemiesTouching{};
    std::uint8_t contactListsBuilt = 0;
    CWarUnit* nearestEnemy = nullptr;
    // The movement passes' state (unit_movement.h): the running average of the position, where
    // the frame began, the length of this frame's step, the goal of the current order, the frames
    // moved in a row, and the pushes of enemy units (those of friends gather in pushVector).
    std::array<float, 4> positionAverage{};
    std::array<float, 4> frameStartPosition{};
    float stepDistance = 0.0f;
    std::array<float, 4> moveGoal{};
    std::uint32_t movingFrames = 0;
    std::array<float, 3> pullSum{};
    int pullCount = 0;
    // The footprint radius (world units) and the height of the pick cylinder.
    float radius = 450.0f;
    float pickHeight = 50.0f;
    std::uint8_t selected = 0;
    std::uint8_t inBox = 0;
    std::uint8_t hovered = 0;
    SWarPendingPick pendingPick;
    // The camp (0-7) or gate part (8-11) the unit heads for or holds; 255 none.
    std::uint8_t targetCamp = kNoCamp;
    std::uint8_t aiFlag = 0;
    // The officer whose bond with the player's officer the battle root tries once; -1 none.
    int bondCandidate = -1;
    // Set once the unit was ordered off the field; it then passes every height test.
    std::uint8_t leaving = 0;
    std::array<float, 4> leavePosition{};
    // The unit's figure on the battle screen, -1 none.
    int figure = -1;
    // The push-apart gathered by the spacing step this frame, and how many pushes it holds.
    std::array<float, 3> pushVector{};
    int pushCount = 0;
    // Where the unit stood when the frame began, and its move of the frame.
    std::array<float, 4> previousPosition{};
    std::array<float, 4> velocity{};
    // Set when the unit left the field; the root then takes it out of the table.
    std::uint8_t removal = 0;
    std::uint8_t onRamp = 0;
    // The unit on the field (unit_state.cpp): its detail level by the camera's distance (0-3; 4
    // with the free camera), its sub-units (none before it first appears), the ground height it
    // appeared on, its ship formation on a battle of ships (3-5; 0 otherwise), and whether its
    // circle lies in the camera's view, with the fade (0-1) that follows it.
    int detailLevel = 0;
    int subUnitCount = 0;
    float groundHeight = 0.0f;
    float groundHeight2 = 0.0f;
    int formationKind = 0;
    std::uint8_t inView = 0;
    float viewFade = 0.0f;
    // Frames in the current AI state, cleared at every change of state (unit_ai.cpp).
    int aiStateTime = 0;
    // The preview of a tactic's assist (battle/ai/tactic_assist.h): this unit would assist, with
    // the tactic's assist kind (1-3), the bond level (0-4) and the bonus percent; -1, -1 and 0
    // without a mark.
    std::uint8_t assistMarked = 0;
    int assistKind = -1;
    int assistBondLevel = -1;
    int assistBonus = 0;
    // The combat of the battle ticks (battle/ai/unit_combat.h). What the unit suffered this tick:
    // who struck it (the first strike of each attacker), the losses of ordinary and special
    // strikes not yet taken off its troops, the morale blows gathered, and the marks the cue pass
    // shows.
    std::array<SWarAttacker, kContacts> attackers{};
    int meleeLoss = 0;
    int strikeLoss = 0;
    int shownLoss = 0;
    int moraleHitSum = 0;
    std::uint8_t moraleHitFlags = 0;
    int closeMoraleHitSum = 0;
    int largestFarMoraleHit = 0;
    std::uint8_t wasStruck = 0;
    std::uint8_t moraleHeld = 0;
    std::uint8_t tookLoss = 0;
    std::uint8_t strikeBlocked = 0;
    std::uint8_t struckOnStage27 = 0;
    std::uint8_t strikeCuePending = 0;
    std::uint8_t placeCuePending = 0;
    std::uint8_t struckFollowTarget = 0;
    std::uint8_t encircled = 0;
    // The camps and gate parts (0-11) and siege weapons (0-24) the unit struck this tick.
    std::array<std::uint8_t, 12> struckPlaces{};
    std::array<std::uint8_t, 25> struckWeapons{};
    // Ticks in a row in which the unit stood to fight units.
    int engagedTicks = 0;
    // The unit whose strike took its last troops.
    CWarUnit* lastAttacker = nullptr;
    // Losses dealt by siege weapons, applied once a frame: the morale (the third count) goes
    // through the morale loss, so that a unit shaken to nothing breaks. The siege weapon (0-24)
    // that hit the unit last, -1 none.
    int pendingTroopLoss = 0;
    int pendingWounded = 0;
    int pendingMoraleLoss = 0;
    int lastHitWeapon = -1;
    // The unit's fighting timers, its marked target, its loss history, its recent tactics and its
    // rout timer are the record's (march/battle_record_fields.h), kept with a save.
    // The unit's condition this frame (battle/ai/unit_condition.cpp): it fought, its attacker's
    // troop type beats its own, and frames before the encirclement cues may play again.
    std::uint8_t inCombat = 0;
    std::uint8_t typeDisadvantage = 0;
    int encircleCueTimer = 0;
    // Breaking and defeat (battle/ai/unit_morale.cpp): broken once, beaten.
    std::uint8_t routedOnce = 0;
    std::uint8_t defeated = 0;
    // The soldiers on the field (battle/ai/unit_sub_units.cpp, unit_figures.cpp): the sub-units
    // that hold figures, and the leader's marker kind shown on the unit's figure (-1 none yet).
    int liveSubUnitCount = 0;
    int markerKind = -1;
    // The unit's looping sounds and the march sound's id and the frames it still plays after a
    // halt (battle/ai/unit_cues.cpp); 0 and -1 none.
    std::uint32_t lineSoundHandle = 0;
    int lineSoundId = -1;
    std::uint32_t combatSoundHandle = 0;
    std::uint32_t spareSoundHandle = 0;
    std::uint32_t marchSoundHandle = 0;
    int marchSoundId = -1;
    int marchSoundFade = 0;
    // The speech balloon over the unit: its text (at most 128 bytes, cut on a whole character),
    // the frames it has shown, how long it shows, its balloon kind, parameter and message.
    std::array<char, 129> speechText{};
    int speechShown = 0;
    int speechSecond = 0;
    int speechDuration = 0;
    int speechKind = 0;
    int speechParam = 0;
    int speechMessage = -1;
    // The point the player last commanded the unit to, and whether the screen is still to get it.
    std::array<float, 4> markPoint{};
    std::uint8_t markFlag = 0;
    int volleyCounter = 0;
    // The unit's plate on the screen (battle/screen/war_view_settings.h): where it stood last
    // frame, the world-to-pixel matrix of that frame, whether those are kept, and the blink
    // counter.
    std::array<float, 4> platePosition{};
    std::array<float, 16> plateMatrix{};
    std::uint8_t plateHasPrevious = 0;
    int plateBlink = 0;
};

class CWarUnit : public SWarUnitState {
public:
    CWarUnit() = default;
    CWarUnit(const CWarUnit&) = delete;
    CWarUnit& operator=(const CWarUnit&) = delete;

    // Every field back to its start; the path's nodes go back to the pool.
    void Reset();
    // Bound to its record and side afresh: facing 0 for side 0 and pi for side 1, no neighbours,
    // strike marks or path, and an idle order when the current one is no order.
    bool Setup(CBattleButai* battleRecord, int battleSide);
    // Let go: no neighbours, no path, facing 0, side 3, no record.
    void Release();
    // The unit record of the battle unit, null without one.
    [[nodiscard]] CButai* GetButai() const;
    // Turns the unit toward the path node after its waypoint (or its look-ahead).
    void FaceNextWaypoint();
    // After a unit command: the strike marks go (unless the command aims at a unit struck this
    // tick), the path is planned again, and the heading steps once.
    void StopAndReplan(int command, int targetKind, int targetIndex);
    // The unit's heading for this frame (see unit_heading.cpp).
    void StepHeading(unsigned elapsed);
    // Puts the unit on its start place from its record's plan order: the order's cell, unit, siege
    // weapon, gate part or camp (the first set, in that order), then the nearest free place there,
    // and plans its path. A gate part puts the unit 1000 in front of the gate (side 1) or 2000
    // behind it (side 0) and plans no path.
    void PlaceAtStart();
    // The detail level, and on the first frame with troops the unit's appearance: its height on
    // the ground and its sub-units. Always true.
    bool UpdateDetailAndSpawn();
    // In view unless the unit's circle lies wholly outside the left, right, near or far plane
    // (none given: in view); the fade moves 1/60 toward it.
    void UpdateViewFade(const FrustumPlanes* planes);
    // The morale withheld in the record's ten recovery slots comes back (unit_morale.cpp): kinds
    // 0-4 a little each frame at their rate, every kind the rest when its timer ends. Nothing for
    // a unit without troops.
    void UpdateMoraleRecovery(unsigned elapsed);
    // The unit's assist mark: true with the bond level, assist kind and bonus; false with -1, -1
    // and 0.
    bool GetAssistMark(int* outBondLevel, int* outKind, int* outBonus) const;
    // On a battle of ships the formation of the unit's ship kind (22-24 give 3-5, 25 gives 5);
    // 0 elsewhere.
    void UpdateFormationKind();
    // The tactic statuses run down by the elapsed frames; a status that runs out ends (a provoke
    // or rout status with the unit's orders, back to standing by).
    void RunDownTacticStatuses(int elapsed);

    // ---- the combat of a battle tick (battle/ai/unit_combat.cpp), in the order the root runs
    // them over the table ----
    // The cooldowns run one tick down; a unit free to strike again starts its strike lists afresh.
    void BeginCombatTick();
    // The unit's strikes of the tick on units and places; place damage goes into the tables.
    void ResolveAttacks(std::array<int, 8>& campDamage, std::array<int, 4>& gateDamage, std::array<int, 25>& weaponDamage);
    // The losses and morale blows of the tick taken off; keepOne leaves the last soldier.
    void ApplyTickLosses(bool drain, bool keepOne);
    // Every attacker of the tick entered against the unit in the battle root's engagement table.
    void RecordEngagements() const;
    // ---- its parts ----
    void ClearStrikeLists();
    void StrikeUnit(CWarUnit* target, int shares, int kind);
    int AddAttacker(CWarUnit* attacker, bool close, int loss);
    [[nodiscard]] int ChooseStrike(CWarUnit** outTarget, int testValue) const;
    void UpdateStrikeReadiness(int kind);
    [[nodiscard]] int GetAttackPower(const CWarUnit* target, bool close, int kind) const;
    [[nodiscard]] int GetDefence() const;
    [[nodiscard]] int GetSiegePower() const;
    // Losses from siege weapons gathered in the pending fields, once a frame.
    void ApplyPendingLosses();
    // ---- time, morale and defeat (battle/ai/unit_morale.cpp) ----
    // The record's timers and statuses, the burning ground once a second, and the planner's
    // pairing wait one down when the clock moved; gives the wait left (0 when it did not).
    int UpdateRecordTimers(int clock, int elapsed);
    // The troops and morale a second on burning ground cost.
    void BurnOnce(int clock);
    // The unit's joint formation kept up: left when it has no other member, led by this unit when
    // its leader has fallen or gone over, and a new place at the line's end when the member it
    // followed is gone.
    void KeepJointFormation(int leaderIndex);
    // The unit is beaten: status 2, its leader perhaps captured, its figures released.
    void Defeat(bool cues);
    // Before a beaten unit leaves the table: when one of its attackers carries the player's
    // officer, the attacker bonded to that one whose leader stands best with the player's officer
    // becomes the player's unit's bond candidate.
    void FollowUpDefeat();
    // The frame's combat flags, an encirclement and its morale loss, the morale drain of a battle
    // of ships, rest, the rout's end and the wounded healing in a main camp.
    void UpdateCondition(unsigned elapsed);

    // ---- the soldiers (battle/ai/unit_sub_units.cpp) ----
    // The sub-units in their formation slots, built when the unit first appears on the field.
    void BuildSubUnits(bool mode, const float position[3]);
    void BuildSubUnitsStage27(bool mode, const float position[3]);
    // Every frame with steps: the charge push, the fighting motion and each sub-unit's slot.
    void StepSubUnits();
    // The formation grid for the live sub-units (all when countAll): the rows, or rows x cols
    // when countAll.
    int CountFormationRows(int* cols, int* rows, bool countAll) const;
    void LayoutFormation(int slot, vhgl::S_VECTOR4* point, float* heading, int kind) const;
    void LayoutFormationRows(int slot, vhgl::S_VECTOR4* point, float* heading, bool countAll) const;
    void LayoutFormationShips(int slot, vhgl::S_VECTOR4* point, float* heading, int kind) const;
    // A local offset turned with the unit into a world slot on the ground.
    void SetSubUnitSlot(const vhgl::S_VECTOR4& offset, vhgl::S_VECTOR4* point, float* heading, bool ownHeading) const;
    // The troop kind the figures show: the first kind byte (the third on a battle of ships).
    [[nodiscard]] int GetFigureTroopKind() const;
    // ---- the figures (battle/ai/unit_figures.cpp) ----
    // Every frame: the figures stepped, the animation states chosen, lost soldiers' figures
    // handed to the expiry.
    void UpdateFigures(unsigned elapsedSteps);
    [[nodiscard]] int GetFigureBudget() const;
    [[nodiscard]] int GetFigureBudgetStage27() const;
    int RemoveLostFigures();
    int RemoveLostFiguresStage27();
    [[nodiscard]] SWarSubUnit* PickSubUnitForLoss(int lossSide, int cols, int rows, int key);
    // Every figure and looping sound of the unit let go.
    void ReleaseFigures();
    [[nodiscard]] int CountSubUnitFiguresOfUnit() const;
    // ---- what the player sees and hears of the unit (battle/ai/unit_cues.cpp) ----
    // After the tick's strikes: the sparks and the fighting sound, the damage number, the hit.
    void PlayCombatCues();
    // Every frame: the lasting effects of the unit's state and statuses.
    void UpdateStatusEffects();
    // Every frame: the march sound (and the dust or the wake) and the tactic status's sound.
    void UpdateStateSounds(bool dust);
    // Every frame: the arrows of a shooting unit fly at what it struck (a volley now and then).
    void UpdateVolleyVisuals();
    // A battle speech message over the unit, and the balloon's text (dropped while one shows).
    void SayMessage(int messageId, int parameter);
    // False when the text was dropped.
    bool SetSpeechText(const char* text, int kind, int parameter);
    // The balloon's time runs on by the frames; a text that has shown its time makes room.
    void StepSpeech(unsigned elapsed);
    // The leader's marker on the unit's figure when its kind changed.
    void UpdateLeaderMarker();
    // After a change of allegiance: the figures take the colours of the leader's force.
    int RefreshFigureColours();
    // Every frame with the battle's sound level: sounds that ended let go, the rest at the
    // level by the unit's fade.
    void UpdateLoopSounds(float level);
    // The point the player commanded the unit to, for the screen.
    void MarkCommandPosition();
    // The scripted encounters of officers who meet on the field, and the unit that follows an
    // officer it met keeping its follow order in front.
    void CheckEncounterSpeech();
    void CheckFollowTarget();

    static constexpr int kSubUnits = 50;
    static constexpr int kExtraFigures = 4;
    std::array<SWarSubUnit, kSubUnits> subUnits{};
    SWarSubUnit leaderFigure{};
    std::array<SWarSubUnit, kExtraFigures> extraFigures{};

    // The cells the unit walks, the way points it passes first, the node it heads for and the
    // furthest node it sees in a straight line (both nodes of the path's cells, or null).
    CWarPath path;
    CWarPathList wayPoints;
    SWarGridNode* waypoint = nullptr;
    SWarGridNode* lookaheadWaypoint = nullptr;
};

// A unit list of the battle root: up to twenty units, ending at the first null.
using WarUnitList = std::array<CWarUnit*, kWarUnitCount + 1>;

// The battle root's table of the units taking part, in the order they joined; null without a
// battle root.
[[nodiscard]] const WarUnitList* GetWarUnitTable();
// The unit object of battle unit index 0-19, null for another index or without a battle root.
[[nodiscard]] CWarUnit* GetWarUnitObject(int index);
// Adds the unit at the table's first empty slot; false when it is there already, the table is
// full or there is no battle root.
bool AddWarUnitToTable(CWarUnit* unit);

// ---- lookups ----
[[nodiscard]] CWarUnit* FindPlayerWarUnit();
[[nodiscard]] CWarUnit* FindWarUnitByOfficer(int side);
[[nodiscard]] CWarUnit* FindWarUnitByIndex(int index);
[[nodiscard]] CWarUnit* FindWarUnitByButaiId(int butaiId);
[[nodiscard]] int GetWarUnitIndexOfOfficer(int officer);
[[nodiscard]] CWarUnit* FindNearestWarUnitOfSide(int side, float x, float z);

// ---- side and player tests ----
[[nodiscard]] bool IsPlayerSideCommander();
[[nodiscard]] int GetPlayerWarUnitSide();
[[nodiscard]] bool IsPlayerOnSide0();
[[nodiscard]] bool IsPlayerOnSide(int side);
[[nodiscard]] bool IsPlayerSideUnit(const CWarUnit* unit);
// which 1: the player has a unit on side 0; which 2: he has none or it is not on side 0.
[[nodiscard]] bool IsPlayerSideOrEnemy(int which);
[[nodiscard]] bool IsPlayerForceUnit(const CWarUnit* unit);
[[nodiscard]] int GetWarUnitCorpsForce(const CWarUnit* unit);
[[nodiscard]] bool IsSideCommanderUnit(const CWarUnit* unit);
[[nodiscard]] bool IsWarUnitOnSide1(const CWarUnit* unit);

// ---- who may give the unit orders ----
[[nodiscard]] bool IsPlayerControlledUnit(const CWarUnit* unit);
[[nodiscard]] bool IsPlayerCommandable(const CBattleButai* record);
[[nodiscard]] bool IsComputerCommandable(const CWarUnit* unit);
bool CollectPlayerCommandableUnits(WarUnitList& list);
// Every unit of the other side carrying an officer of this unit's leader's force, once per such
// officer.
bool CollectUnitsHoldingOurOfficers(const CWarUnit* unit, WarUnitList& list);
[[nodiscard]] bool HoldsOurOfficer(const CWarUnit* unit, const CWarUnit* other);
[[nodiscard]] bool HasUnitCountdown(const CWarUnit* unit);
[[nodiscard]] bool IsFreeNonType2WarUnit(const CWarUnit* unit);
void MarkBondCandidate(int indexA, int indexB);

// The record position (x, y, z) of the unit; the origin without record.
void GetWarUnitRecordPosition(const CWarUnit* unit, float out[3]);
