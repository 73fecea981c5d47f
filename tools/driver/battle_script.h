// The driver's battle script: armies launched as in the march script (the player's officer may
// lead one, written "player", and an officer of his force in his city who stands in no army,
// written "companion"), which meet on the map; the player takes the battle (the driver
// answers yes), and the battle mode runs its frames until the controller closes or the script's
// frame limit. Every 600 battle frames a line per unit (position, troops, command); each mission
// handed to the player's officer and its end, each unit that breaks and routs, and each advice
// line of a guided battle, as it comes.
//
// Lines: "launch DAY HOUR ARMY OFFICER|player|companion NODE node|place ID [TROOPS [WEAPON [TYPE]]]"
// (WEAPON the siege weapon the army's unit carries, -1 none; TYPE its troop type, 0 spear by
// default, 2 bow), "unit ARMY UNIT OFFICER|player|companion TROOPS [WEAPON [TYPE]]" (a further
// unit of the army of the launch line above it, in unit record UNIT, as a sortie forms an army of
// several units), "switch DAY HOUR BIT...",
// "frames N" (the limit, 3000 by default), "deploy FRAME" (the player ends his deployment at that
// battle frame), "run FRAME" (he starts the battle clock with the battle's speed button, and again
// as a battle resumes from a save) and "order FRAME UNIT CX CZ" (at that battle frame battle unit
// UNIT is sent to cell (CX, CZ): the order takes the head of its queue and the unit plans its
// path; the run reports where the unit stops), "attack FRAME UNIT TARGET" (at that battle frame
// battle unit UNIT is given the attack command on battle unit TARGET, as the planner gives it; the
// run reports every unit beaten), "target FRAME UNIT TARGET" (the same as the player's own pick of
// the target gives it: the unit's queued orders, but for a following order, are dropped first, so
// the attack takes the head of its queue), "build FRAME UNIT CX CZ" (the same with the build command at
// the cell: the unit walks there and sets up the siege weapon it carries), "hand FRAME UNIT" (at
// that battle frame battle unit UNIT, of either side, is handed to the player as a unit that comes
// over to him is: the computer's planner no longer commands it, so the script's orders hold).
// The player's own hand: "mouse FRAME X Y BUTTONS" (at that battle frame the mouse stands at
// screen point (X, Y) with the buttons held: 0 none, 1 left, 2 right), "point FRAME UNIT BUTTONS"
// (the same at the screen point where battle unit UNIT stands, as the player sees it), "row FRAME
// KIND BUTTONS" (the same at the middle of the open command menu's row of command KIND), "tactic
// FRAME N BUTTONS" (the same at the open menu's N-th tactic row), "box FRAME UNIT UNIT CORNER
// BUTTONS" (the same at a corner of the box round the two units' screen points, 24 pixels out:
// 0 the upper left, 1 the lower right) and "key FRAME CODE [HOLD]" (the key of the keyboard's code
// set goes down at that frame and up HOLD frames later, 1 by default). "teach DAY HOUR
// OFFICER|player|companion TACTIC" gives the officer that tactic at that hour, before its launches.
// The run reports the selection and the pending command once each has been read (two frames on).
// "guidance DAY HOUR FLAGS" sets the game data's battle guidance byte at that hour, as the story of a
// guided battle would (bit 0x2 asks for the guided battle of hero-story scenario 53, 0x4 turns it off).
// "defences DAY HOUR CITY KIND..." fixes weapons of those kinds (26-28) on the city's walls at that
// hour, one on each weapon cell of its battle stage, as the city's works would raise them.
// '#' starts a comment.
#pragma once

#include <string>
#include <vector>

#include "tools/driver/march_script.h"

struct BattleScriptOrder {
    int frame = 0;
    int unit = 0;
    int cellX = 0;
    int cellZ = 0;
};

struct BattleScriptAttack {
    int frame = 0;
    int unit = 0;
    int target = 0;
    // "target": the unit's queued orders are dropped first, as the player's own pick drops them.
    bool dropsOrders = false;
};

// The player's input at a battle frame: the mouse at a point (unit -1) or at a unit's screen point,
// with buttons held; or a key (code above 0).
struct BattleScriptInput {
    int frame = 0;
    int x = 0;
    int y = 0;
    int unit = -1;
    // The command menu's row of this command kind (-1 none).
    int rowKind = -1;
    // The open menu's tactic row of this place (-1 none).
    int tacticRow = -1;
    // The box round two units (-1 none) and its corner.
    int boxUnit = -1;
    int boxCorner = 0;
    int buttons = 0;
    int key = 0;
    int hold = 1;
};

// An officer given a tactic at an hour of the march: "teach DAY HOUR OFFICER|player|companion TACTIC".
struct BattleScriptTeaching {
    int day = 0;
    int hour = 0;
    int officer = 0;
    int tactic = 0;
};

// The battle guidance byte set at an hour of the march: "guidance DAY HOUR FLAGS".
struct BattleScriptGuidance {
    int day = 0;
    int hour = 0;
    int flags = 0;
};

// The weapons fixed on a city's walls, set at an hour of the march as the city's works would raise
// them: "defences DAY HOUR CITY KIND..." (up to five kinds of weapons 26-28, one for each of the
// weapon cells of the city's battle stage).
struct BattleScriptDefences {
    int day = 0;
    int hour = 0;
    int city = 0;
    std::vector<int> kinds;
};

struct BattleScript {
    std::vector<MarchLaunch> launches;
    std::vector<BattleScriptDefences> defences;
    std::vector<BattleScriptTeaching> teachings;
    std::vector<BattleScriptGuidance> guidance;
    std::vector<BattleScriptOrder> orders;
    std::vector<BattleScriptAttack> attacks;
    // "build FRAME UNIT CX CZ": the unit is given the build command at the cell, as the player
    // gives it, and sets up the siege weapon it carries there.
    std::vector<BattleScriptOrder> builds;
    // "hand FRAME UNIT": the units handed to the player (frame, unit; the cell is unused).
    std::vector<BattleScriptOrder> hands;
    std::vector<BattleScriptInput> inputs;
    // The battle frame at which the player ends his deployment (-1 never).
    int deployEndFrame = -1;
    // The battle frame at which the player starts the battle clock (-1 never).
    int clockRunFrame = -1;
    int frameLimit = 3000;
    // The battle frame at which the game is saved from the battle and resumed (-1 never).
    int saveAtFrame = -1;
    // At every planning cycle of the army-level planner: each side's two objectives and each
    // group's members, role and plan kind.
    bool plannerTrace = false;
};

enum class BattleScriptStep { Go, Save, End };

bool ReadBattleScript(const std::string& path, BattleScript* script, std::string* error);
// After the work of an hour: the script's launches of that hour.
void RunBattleScriptHour(BattleScript& script, int day, int hour);
// After every pass of the strategy loop: counts and reports the battle's frames; End once the run
// is to end (the limit reached, or the battle closed and finished), Save at the save frame.
BattleScriptStep StepBattleScript(const BattleScript& script);
