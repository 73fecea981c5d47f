// Stand-in until the development and military dialogs are built.
// The merit-ranking dialog and its ceremony, before the development and military
// dialogs are built. The runner records what it would show (the force or city, the ranked list
// and the speaker) and gives the player's own award, on every path, as the dialog's runner does
// after its ceremony; it shows nothing.
#pragma once

#include <string>
#include <vector>

class CBushou;
class CCity;
class CForce;

void RunKousekiRankingDialog(CForce* force, CCity* city, const std::vector<CBushou*>& list);

// The calls in order, as "Ranking <force> <city> speaker <id> list <ids...>" (-1 for none; the
// speaker is -1 when the runner stopped early).
[[nodiscard]] std::vector<std::string>& GetProvisionalKousekiDialogLog();
