/*
 * Answers the game's request for a title by running the real list with one scripted click, and
 * stages the ruler's rise that can lead to such a request. The chooser leaves its run count, the
 * rows shown and the last title in file-wide variables, which the rise reads for its report. The
 * row has to be set before the list opens.
 */
#include "tools/driver/title_choice.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "data/bushou.h"
#include "data/game.h"
#include "lists/kingdom_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "tests/support/record_list_player.h"
#include "turn/officer_upkeep.h"
#include "turn/ruler_ranks.h"

namespace {

constexpr int kSupremeRank = 0;
// The rank below the top from which the rank step climbs to it.
constexpr int kRankBelowTop = 1;
// Each of the three reputations as far as it goes.
constexpr int kFullRenown = 5000;

int g_titleRow = -1;
int g_listsRun = 0;
int g_lastTitle = -1;
std::string g_lastShown;

}  // namespace

void SetTitleRow(int row) { g_titleRow = row; }

int ChooseTitleThroughList(const std::vector<int>& titles) {
    // The player takes the standing answer off while he sits at the list, so the real one opens.
    zorel::test::ScopedKingdomListPlayer player;
    player.Choose({g_titleRow});
    const int chosen = RunKingdomList(titles);
    ++g_listsRun;
    // Holds the rows of the latest list only, in shown order: ids 3 and 5 become "3 5".
    g_lastShown.clear();
    if (!player.runs.empty())
        for (const int id : player.runs.back().shown) g_lastShown += (g_lastShown.empty() ? "" : " ") + std::to_string(id);
    // A negative result means no title was taken, and the previous one stays on record.
    if (chosen >= 0) g_lastTitle = chosen;
    return chosen;
}

int TitleListsRun() { return g_listsRun; }
int LastTitleChosen() { return g_lastTitle; }

std::string RaisePlayersRulerToSupremeRank() {
    CBushou* ruler = FindBushou(GetPlayerBushouId());
    if (ruler == nullptr || !IsBushouRuler(ruler)) return "supreme rank: the player's officer rules no force";
    const int force = GetBushouForceId(ruler);
    const CForce& own = GetGameData().forces[static_cast<std::size_t>(force)];
    // own refers to the live record, so the old title is copied before the rank step can change
    // it.
    const int titleBefore = own.titleCode;
    const int listsBefore = g_listsRun;
    SnapshotBushouRanks();
    ruler->rankId = kRankBelowTop;
    ruler->lastRankId = kRankBelowTop;
    for (int n = 0; n < 3; ++n) (void)ruler->AddRepute(n, kFullRenown);
    RecalcBushouIntimacySums(ruler);
    ProcessRulerRanks();
    char line[320];
    // The run count is the difference across the rank step; when it is 0 the rows stay blank, so
    // an earlier list's rows are not reported as this one's.
    std::snprintf(line, sizeof line,
                  "supreme rank: ruler %d of force %d now rank %d (influence %d); title lists run %d, rows [%s]; title %d "
                  "before, %d now",
                  ruler->id, force, ruler->rankId == kNoId8 ? -1 : static_cast<int>(ruler->rankId),
                  static_cast<int>(ruler->intimacyTotal), g_listsRun - listsBefore,
                  g_listsRun > listsBefore ? g_lastShown.c_str() : "", titleBefore, static_cast<int>(own.titleCode));
    return line;
}
