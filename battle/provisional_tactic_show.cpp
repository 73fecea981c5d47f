/*
 * Each show call raises its own counter and keeps one argument in a shared static record, which
 * the reset puts back to its defaults. Positions are dropped.
 */
#include "battle/provisional_tactic_show.h"

namespace {

SWarTacticShow& TacticShowState() {
    static SWarTacticShow show;
    return show;
}

}  // namespace

// The reference follows later calls, so copy the record to compare before and after.
const SWarTacticShow& GetWarTacticShow() { return TacticShowState(); }
void ResetWarTacticShow() { TacticShowState() = SWarTacticShow{}; }
bool AreTacticCutInsOff() { return false; }

void PlayTacticEffect(int effect, float /*x*/, float /*y*/, float /*z*/) {
    ++TacticShowState().effects;
    TacticShowState().lastEffect = effect;
}

void PlayTacticVoice(int /*officer*/, int voiceKind) {
    ++TacticShowState().voices;
    TacticShowState().lastVoiceKind = voiceKind;
}

void PlayTacticSound(int sound, float /*x*/, float /*y*/, float /*z*/) {
    ++TacticShowState().sounds;
    TacticShowState().lastSound = sound;
}

// Keeps the unit and drops the tactic, whereas the troop and morale plates keep the amount and
// drop the unit.
void ShowTacticNamePlate(int unitIndex, int /*tactic*/) {
    ++TacticShowState().namePlates;
    TacticShowState().namePlateUnit = unitIndex;
}

void ShowTacticTroopPlate(int /*unitIndex*/, int amount) {
    ++TacticShowState().troopPlates;
    TacticShowState().lastTroopPlate = amount;
}

void ShowTacticMoralePlate(int /*unitIndex*/, int amount) {
    ++TacticShowState().moralePlates;
    TacticShowState().lastMoralePlate = amount;
}

// Only the target is recorded, not the user.
void StartStage27Fire(int /*userIndex*/, int targetIndex) {
    ++TacticShowState().stage27Fires;
    TacticShowState().stage27FireTarget = targetIndex;
}

