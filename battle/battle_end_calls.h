// Stand-in until the battle screen, the game's sound and the battle talk are built.
// What the battle's end, camps and arrivals ask of them: the cut-ins, damage numbers, sounds and
// the game-over sequence are counted, not shown or played.
#pragma once

struct SWarEndCalls {
    // A battle screen exists (cut-ins and the command review need it).
    bool screenPresent = true;
    // The screen is showing a cut-in; the sound manager still plays the alarm's voice.
    bool cutInRunning = false;
    bool alarmVoicePlaying = true;

    int gameOvers = 0;
    int resultCutIns = 0;
    int resultCutInKind = 0;
    int resultCutInOfficer = -1;
    int musicHolds = 0;
    int adviceWin = -1;
    int captureCutIns = 0;
    int damageNumbers = 0;
    int campFalls = 0;
    int arrivals = 0;
    int arrivalsDropped = 0;
    int arrivalSounds = 0;
    int reviews = 0;
    int commanderChanges = 0;
    // The command review's messages shown, battle talks asked for, and the battle base's morale
    // set up for the player's force (which the battle base's own records do not do yet).
    int reviewMessages = 0;
    int talkRequests = 0;
    int moraleInits = 0;
    int alarms = 0;
};
[[nodiscard]] SWarEndCalls& GetWarEndCalls();
void ResetWarEndCalls();
