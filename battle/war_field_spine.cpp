// The battle root's share of the battle's start, its units' passes of every frame and its end:
// each step takes the root's state into the step's own record and back.
#include <array>
#include <cstddef>

#include "battle/battle_end.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_setup.h"
#include "battle/unit_passes.h"
#include "battle/war_field.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

// Copies the root's start fields into a record held by value, so a step's changes stay off the
// root until SpineStoreStart writes them back.
[[nodiscard]] SWarStartState SpineStartOf(const CWarField& f) {
    SWarStartState s;
    s.stageIndex = f.stageIndex;
    s.resumed = f.resumed;
    s.joined = f.startJoined;
    s.reentered = f.startReentered;
    s.joinedAnnounce = f.startJoinedAnnouncement;
    s.startCutIn = f.startCutInRequested;
    s.startShown = f.startShown;
    s.showLayers = f.showLayers;
    s.deployPhase = f.deployPhase;
    s.counting = f.startCounting;
    s.counter = f.startCounter;
    s.encounterTalksPending = f.encounterTalksPending;
    s.announcing = f.announcing;
    s.helpShowing = f.helpShowing;
    s.strengthRef = f.strengthRef;
    for (std::size_t k = 0; k < 2; ++k) {
        const CWarUnit* u = f.commanderUnit[k];
        // A unit crosses into the record as its index, not as a pointer; -1 stands for no
        // commander or for a unit whose record is gone.
        s.commanderUnit[k] = u != nullptr && u->record != nullptr ? battle_butai_field::GetIndex(*u->record) : -1;
    }
    return s;
}

// Writes a start step's results into the root. The cut-in, marker and talk fields are pure
// outputs: SpineStartOf doesn't load them, so a step that leaves them alone stores the record's
// defaults.
void SpineStoreStart(CWarField& f, const SWarStartState& s) {
    f.stageIndex = s.stageIndex;
    f.resumed = s.resumed;
    f.startJoined = s.joined;
    f.startReentered = s.reentered;
    f.startJoinedAnnouncement = s.joinedAnnounce;
    f.startCutInRequested = s.startCutIn;
    f.startShown = s.startShown;
    f.showLayers = s.showLayers;
    f.startCounting = s.counting;
    f.startCounter = s.counter;
    f.encounterTalksPending = s.encounterTalksPending;
    f.announcing = s.announcing;
    f.helpShowing = s.helpShowing;
    f.cutInShowing = s.cutIn;
    // Each marker is narrowed to one byte, so only values 0 to 255 survive unchanged.
    f.markerValues = {static_cast<std::uint8_t>(s.markers[0]), static_cast<std::uint8_t>(s.markers[1])};
    f.strengthRef = s.strengthRef;
    f.talk.kind = s.talkKind;
    f.talk.officers = s.talkOfficers;
    f.talk.pending = s.talkPending;
    for (std::size_t k = 0; k < 2; ++k) f.commanderUnit[k] = GetWarUnitObject(s.commanderUnit[k]);
    // The deploy phase moves one way here. Any nonzero request starts phase 1, pauses and opens
    // the window, but only from phase 0; a store during deployment neither reopens the window nor
    // ends the phase.
    if (s.deployPhase != 0 && f.deployPhase == 0) {
        f.deployPhase = 1;
        f.pauseByte = 1;
        f.butaiSetWin.Open();
    }
}

[[nodiscard]] SWarEndState SpineEndOf(const CWarField& f) {
    SWarEndState e;
    e.over = f.overFlag;
    e.announcing = f.announcing;
    e.resultAnnounced = f.resultAnnounced;
    e.gameOverRun = f.gameEndDone;
    // ApplyPendingDamage sets the breaching unit at the end of a frame, so the end steps first see
    // it in a later frame.
    e.pendingCaptureUnit = f.breachUnit != nullptr && f.breachUnit->record != nullptr ? battle_butai_field::GetIndex(*f.breachUnit->record) : -1;
    e.ambienceHandle = f.battleSounds[0];
    e.alarmHandle = f.battleSounds[1];
    e.alarmPlaying = f.battleSounds[1] != 0 ? 1 : 0;
    // Input only: SpineStoreEnd does not write this flag back.
    e.cutInShowing = f.cutInShowing;
    return e;
}

void SpineStoreEnd(CWarField& f, const SWarEndState& e) {
    f.overFlag = e.over;
    f.announcing = e.announcing;
    f.resultAnnounced = e.resultAnnounced;
    f.gameEndDone = e.gameOverRun;
    // The flag is only raised here; a later store with gameOverRun at 0 leaves it set.
    if (e.gameOverRun != 0) f.gameEndFlag = 1;
    f.breachUnit = GetWarUnitObject(e.pendingCaptureUnit);
    // The alarm's handle is kept only while it plays. A stored 0 makes SpineEndOf report the alarm
    // as silent next time, and UpdateBattleVolume skips it.
    f.battleSounds = {e.ambienceHandle, e.alarmPlaying != 0 ? e.alarmHandle : 0};
    f.ambience = e.ambienceHandle != 0 ? 1 : 0;
}

// Loads the damage gathered so far, so a later pass in the same frame continues from the earlier
// one's totals until ApplyPendingDamage spends and clears them.
[[nodiscard]] SWarUnitPasses SpinePassesOf(const CWarField& f) {
    SWarUnitPasses p;
    p.campDamage = f.pendingDamage.camps;
    p.gateDamage = f.pendingDamage.gates;
    p.weaponDamage = f.pendingDamage.weapons;
    // The root marks "no goal unit" with a negative index, the passes with kWarUnitCount;
    // SpineStorePasses turns it back.
    p.goalUnit = f.goalUnit < 0 ? kWarUnitCount : f.goalUnit;
    return p;
}

void SpineStorePasses(CWarField& f, const SWarUnitPasses& p) {
    f.pendingDamage.camps = p.campDamage;
    f.pendingDamage.gates = p.gateDamage;
    f.pendingDamage.weapons = p.weaponDamage;
    // Index 7 is stored as 7, while 20 or more becomes -1.
    f.goalUnit = p.goalUnit > 19 ? -1 : p.goalUnit;
}

}  // namespace

void CWarField::SetupStage(int stage, bool resume) {
    SWarStartState s = SpineStartOf(*this);
    ::SetupStage(s, stage, resume);
    SpineStoreStart(*this, s);
}
// The leading :: is needed: without it the name would find this member and call itself without
// end.
void CWarField::PlanInitialPaths() { ::PlanInitialPaths(); }
// The record is a temporary, so nothing the call works out in it reaches the root.
void CWarField::PlaceEnemyAtCamp() { (void)::PlaceEnemyAtCamp(SpineStartOf(*this)); }
void CWarField::MarkWallRampUnits() { ::MarkWallRampUnits(); }
bool CWarField::HasMarkedBattlefieldMember() const { return ::HasMarkedBattlefieldMember(); }

void BuildWarField(bool resume) {
    CWarField* f = GetWarField();
    if (f == nullptr) return;
    SWarStartState s = SpineStartOf(*f);
    s.resumed = resume ? 1 : 0;
    // Picks the overload taking the start record, not this function again, since a record does not
    // convert to bool.
    BuildWarField(s);
    DeploySiegeStart(s);
    DeployResumedBattle(s);
}

void CWarField::StepCamps() {
    SWarEndState e = SpineEndOf(*this);
    ::StepCamps(e, static_cast<unsigned>(frameElapsed));
    SpineStoreEnd(*this, e);
}
void CWarField::CheckBattleEnd() {
    SWarEndState e = SpineEndOf(*this);
    ::CheckBattleEnd(e);
    SpineStoreEnd(*this, e);
}
// Builds a fresh record on every call, so the answer follows the root's state at that moment.
bool CWarField::IsBattleOver() const { return ::IsBattleOver(SpineEndOf(*this)); }
bool CWarField::IsBattleDecided() const { return ::IsBattleDecided(); }
void CWarField::AnnounceBattleEnd() {
    SWarEndState e = SpineEndOf(*this);
    ::AnnounceBattleEnd(e);
    SpineStoreEnd(*this, e);
}
// Turns the null-terminated record list into indexes. An empty list, as RequestStartCutIn passes,
// gives a count of 0.
void CWarField::ReviewCommand(int side, const std::array<const CBattleButai*, kWarUnitCount + 1>& records) {
    std::array<int, kWarUnitCount> arrivals{};
    int count = 0;
    for (const CBattleButai* r : records) {
        // The list has one slot more than arrivals, so the count test keeps the write in bounds
        // even without a closing null.
        if (r == nullptr || count >= kWarUnitCount) break;
        arrivals[static_cast<std::size_t>(count++)] = battle_butai_field::GetIndex(*r);
    }
    if (::ReviewCommand(side, arrivals.data(), count)) reviewFollowUp = 1;
}
void CWarField::StepBattleSounds() {
    SWarEndState e = SpineEndOf(*this);
    ::StepBattleSounds(e);
    SpineStoreEnd(*this, e);
}
void CWarField::RegenerateMorale(std::uint32_t elapsed) { ::RegenerateMorale(elapsed); }

void CWarField::UpdateUnitRadii() { ::UpdateUnitRadii(); }
void CWarField::StepCombatCycle(std::uint32_t elapsed) {
    SWarUnitPasses p = SpinePassesOf(*this);
    ::StepCombatCycle(p, elapsed);
    SpineStorePasses(*this, p);
}
void CWarField::StepUnitMotion(std::uint32_t elapsed) { ::StepUnitMotion(elapsed); }
void CWarField::StepUnitLosses(std::uint32_t elapsed) {
    SWarUnitPasses p = SpinePassesOf(*this);
    ::StepUnitLosses(p, elapsed);
    // Must follow the pass: skipping it would lose the damage and goal unit that the pass left in
    // the record.
    SpineStorePasses(*this, p);
}
void CWarField::RemoveLeftUnits() { ::RemoveLeftUnits(); }
void CWarField::StepUnitUpkeep() {
    SWarUnitPasses p = SpinePassesOf(*this);
    ::StepUnitUpkeep(p);
    SpineStorePasses(*this, p);
}
