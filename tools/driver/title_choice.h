// The driver's player at the state-title list, and its scripted rise of the player's ruler to the
// supreme rank. The list is the real one: whenever the game asks the player for a title, the list
// opens on the screen and the player clicks the line of the scripted row (counted in the order
// the list shows its rows) or, with no such row, the close button.
#pragma once

#include <string>
#include <vector>

// The row the player clicks (-1: he closes the list without a title).
void SetTitleRow(int row);
// Installed as the title list's answer: runs the real list with the player at it.
int ChooseTitleThroughList(const std::vector<int>& titles);
// Lists answered so far, and the title chosen last (-1 none).
[[nodiscard]] int TitleListsRun();
[[nodiscard]] int LastTitleChosen();

// The rise: the player's ruler is given the rank just below the top and the renown the top rank
// asks for, and the month's rank step runs (its snapshot first, as the month does), which raises
// him and, through the list, gives his force its title. The line the driver prints is returned.
std::string RaisePlayersRulerToSupremeRank();
