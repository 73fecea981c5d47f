// The driver's player at the save and load windows: it runs the game's own save and load flows
// and works them through the headless input, as a player would with mouse and keyboard. In the
// slot window it scrolls with the wheel until the slot's line shows and clicks it; in the comment
// dialog it types the comment and presses Enter; the questions of the message window are answered
// by the driver's message double (yes). It acts only while no window animates, and gives up
// (requests quit) when a flow does not end within a few thousand frames.
//
// The play time stands still while it is in a flow, so that a save on the way leaves the same
// game as a run without it.
#pragma once

#include <string>

// Saves the running game to slot 0-49 with the comment; true when the flow wrote it.
[[nodiscard]] bool PlaySaveFlow(int slot, const std::string& comment);
// Loads slot 0-49; true when the flow left its body pending.
[[nodiscard]] bool PlayLoadFlow(int slot);

// The player at the setup screens until StopSetupPlayer: a click on the title, then the start
// menu's choice (0-6) once the menu has slid in.
void StartSetupPlayer(int choice);
void StopSetupPlayer();
// The player in play until StopOfficePlayer: he leaves the government office that a new game's
// opening sends his serving officer into, once it stands still.
void StartOfficePlayer();
void StopOfficePlayer();
// While on, the player in play also answers the house-gain dialog: he chooses its first facility
// that can be chosen, through its button.
void SetHouseChoicePlay(bool on);
// At the hero-story chart, once it takes input: a click on the card of the scenario (-1: none);
// with no card to click, what the chart showed goes to the watcher and the player asks to quit.
class CHeroChartWin;
using HeroChartSeen = void (*)(const CHeroChartWin& chart);
void SetHeroChartPlay(int scenario, HeroChartSeen seen);
// The choice did not start a game: the menu came back after it, and the player asked to quit.
[[nodiscard]] bool SetupPlayerGaveUp();
