// Stand-in until the battle screen's floating plates, the battle's one-shot
// effects, its 3-D sounds and officer voices and the fire attack on a river are built.
// What a tactic use shows: until they land the least, each call recorded (the
// counts and the last arguments) and nothing drawn, played or lit. Nothing here waits.
#pragma once

struct SWarTacticShow {
    int effects = 0;
    int lastEffect = -1;
    int voices = 0;
    int lastVoiceKind = -1;
    int sounds = 0;
    int lastSound = -1;
    int namePlates = 0;
    int namePlateUnit = -1;
    int troopPlates = 0;
    int lastTroopPlate = 0;
    int moralePlates = 0;
    int lastMoralePlate = 0;
    int stage27Fires = 0;
    int stage27FireTarget = -1;
};
[[nodiscard]] const SWarTacticShow& GetWarTacticShow();
void ResetWarTacticShow();

// The play option that turns tactic cut-ins off: never set yet.
[[nodiscard]] bool AreTacticCutInsOff();
// A one-shot effect at a point (its direction the user's heading where it has one).
void PlayTacticEffect(int effect, float x, float y, float z);
// The officer's voice of kind 0-5, beside the voices already playing.
void PlayTacticVoice(int officer, int voiceKind);
// A 3-D sound at a point.
void PlayTacticSound(int sound, float x, float y, float z);
// The tactic's name over the unit; a unit's troop (signed) and morale (hundredths) changes.
void ShowTacticNamePlate(int unitIndex, int tactic);
void ShowTacticTroopPlate(int unitIndex, int amount);
void ShowTacticMoralePlate(int unitIndex, int amount);
// The stage-27 fire attack of the user on the target battle unit.
void StartStage27Fire(int userIndex, int targetIndex);
