/*
 * Gives force commands the way the player would, through their dialogs, and reports what came of
 * them in lines of text. A command run puts a COrderDialogPlayer on the frame stack, calls
 * RunForceCommand, pops the player again, then judges the outcome from the run's result, the
 * fields the player filled and, for many orders, the game's own records. Council meetings instead
 * gather the player's choices in one record kept here, which fills only once
 * PlayCouncilMeetingsThroughTheirDialogs has been called. The sortie, reward and transfer runs
 * also swap dialog doubles around their work. Orders change the live game data, so a later run
 * starts from what the earlier ones left.
 */
#include "tools/driver/order_pick.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/frame_stack.h"
#include "command/council_objective.h"
#include "command/mission_talk.h"
#include "command/seichou_commands.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "data/ninmujou.h"
#include "lists/bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/candidate_lists.h"
#include "rules/city_lists.h"
#include "rules/council_lists.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/gov_office_win.h"
#include "tools/driver/order_dialog_player.h"

namespace {

// The government office's commerce entry, the diplomacy family's alliance and truce, and the
// force council.
constexpr int kOrderPickCommerce = 178;
constexpr int kOrderPickAlliance = 191;
constexpr int kOrderPickTruce = 194;
constexpr int kOrderPickForceCouncil = 198;
// The player's officer in his office.
constexpr int kOrderPickInOffice = 1;
// An officer waiting in hiding in his home city.
// The force council's letter kind.
constexpr int kOrderPickCouncilLetter = 40;
// What the player chose in the councils' dialogs.
SCouncilDialogChoices g_councilPlay;
// The supplies menu's redistribution entry.
constexpr int kOrderPickRedistribution = 214;
// The rewards menu's ranks and treasure grant.
constexpr int kOrderPickRanks = 208;
constexpr int kOrderPickGrant = 209;
// The military menu's sortie.
constexpr int kOrderPickSortie = 181;
// The stratagem menu's investigation and recruiting.
constexpr int kOrderPickInvestigation = 184;
constexpr int kOrderPickRecruiting = 185;

// The personnel menu's new corps and transfer order.
constexpr int kOrderPickNewCorps = 201;
constexpr int kOrderPickTransferOrder = 206;
// The rank class whose merit a corps leader needs at least.
constexpr std::size_t kOrderPickLeaderClass = 1;

// The officer who would lead the new corps: of the ruler's force, leading nothing, in a city the
// founding offers other than the ruler's and no corps leader governs; the most merit, then the lower id. -1 for none.
int OrderPickFutureLeader(int rulerId) {
    const CBushou* ruler = FindBushou(rulerId);
    // An unknown officer or one who rules nothing gives -1, which the caller must test before
    // using the result as an officer.
    if (ruler == nullptr || !IsBushouRuler(ruler)) return -1;
    std::vector<CCity*> offered;
    ListGundanShinsetsuCities(offered, rulerId);
    int best = -1;
    for (const CBushou& o : GetGameData().bushous) {
        if (GetBushouForceId(&o) != GetBushouForceId(ruler) || IsBushouRuler(&o) || IsBushouGundanLeader(&o)) continue;
        // A negative rank class rules an officer out, as does standing in the ruler's present
        // city, even if the founding offers that city.
        if (GetBushouKaikyuu(&o) < 0 || o.GetPresentCityId() == ruler->GetPresentCityId()) continue;
        bool inOffered = false;
        for (const CCity* c : offered) {
            const CBushou* governor = FindBushou(ReadBushouId(c->taishuId));
            // A city without a governor is no seat, so its officers stay eligible; only a governor
            // who leads a corps closes the city.
            const bool seat = governor != nullptr && IsBushouGundanLeader(governor);
            inOffered = inOffered || (c->GetId() == o.GetPresentCityId() && !seat);
        }
        // Merit must be strictly greater to replace the best so far, so a tie keeps the officer
        // met first: with merits 400, 650 and 650 for ids 3, 7 and 9, officer 7 is chosen. The
        // best id doubles as an index into the officer table, so this relies on each record
        // standing at the position of its id.
        if (inOffered && (best < 0 || o.merit > GetGameData().bushous[static_cast<std::size_t>(best)].merit))
            best = static_cast<int>(o.id);
    }
    return best;
}

// The ranks and loyalty of every officer.
std::vector<int> OrderPickRanksAndLoyalty() {
    // Two entries an officer, in table order, so two snapshots taken at different times can be
    // compared whole with == and differ as soon as one rank or gauge does.
    std::vector<int> out;
    for (const CBushou& o : GetGameData().bushous) {
        out.push_back(o.rankId);
        out.push_back(o.gauge);
    }
    return out;
}

// The armies in use on the map.
std::size_t CountOnMapArmies() {
    std::size_t n = 0;
    for (const CGunzei& army : GetGameData().gunzeis)
        if (!IsGunzeiUnused(&army)) ++n;
    return n;
}

}  // namespace

// The pattern the other command runs follow: the player is a local whose address goes to the frame
// stack, so it must be popped before the function returns. When the push fails the result is false
// and the report keeps its old text.
bool RunScriptedCommerceOrder(std::string* report) {
    COrderDialogPlayer player("y");
    if (PushFrame(&player) != 0) return false;
    const EForceRun run = RunForceCommand(kOrderPickCommerce);
    PopFrame(&player);
    const CBushou* worker = FindBushou(player.officer);
    const int letter = worker != nullptr ? worker->ninmujouId : -1;
    // The order counts only when the command ran, OK was clicked and the officer named in the
    // dialog holds a letter afterwards. Letter ids start at 0, so 0 counts as a letter and -1
    // stands for none.
    const bool given = run == EForceRun::kRan && player.oks > 0 && letter >= 0;
    char line[160];
    if (given) {
        std::snprintf(line, sizeof line, "commerce order given in its dialog: city %d, officer %d, amount %d, %d steps, letter %d",
                      player.city, player.officer, player.amount, player.steps, letter);
    } else {
        // Every result other than no city and a finished run is reported as cancelled; a finished
        // run that lands here left no letter or had no OK.
        std::snprintf(line, sizeof line, "commerce order not given (%s)",
                      run == EForceRun::kNoCity ? "no city" : run == EForceRun::kRan ? "no letter" : "cancelled");
    }
    *report = line;
    return given;
}

bool RunScriptedCouncilOrder(std::string* report) {
    COrderDialogPlayer player("y");
    if (PushFrame(&player) != 0) return false;
    const EForceRun run = RunForceCommand(kOrderPickForceCouncil);
    PopFrame(&player);
    // The proof of the call is a letter held by the player's own officer, not by someone picked in
    // the dialog. Its kind is checked too, because he may be holding a letter of another sort.
    const CNinmujou* letter = FindBushouLetter(GetPlayerBushouId());
    const bool given = run == EForceRun::kRan && player.oks > 0 && letter != nullptr && letter->letterKind == kOrderPickCouncilLetter;
    char line[160];
    if (given) {
        // For this dialog the player's officer field is printed as the number summoned, not as an
        // officer's id.
        std::snprintf(line, sizeof line, "force council called in its dialog: %d summoned, letter %d", player.officer,
                      static_cast<int>(letter->id));
    } else {
        std::snprintf(line, sizeof line, "force council not called (%s)", run == EForceRun::kRan ? "no letter" : "cancelled");
    }
    *report = line;
    return given;
}

bool RunScriptedCouncilMeeting(std::string* report) {
    // This first call decides whether there is a meeting to hold. On false the function leaves
    // before the player is moved, with the report untouched.
    if (!RunDueCouncil(false, true, false)) return false;
    // The record keeps growing from meeting to meeting, so the sizes are noted first and the
    // report gives the difference: 2 proposals before and 3 after print as 1. Entries are counted
    // whatever they hold, so a turn where he made no proposal counts when it was recorded as kind
    // -1.
    const std::size_t proposals = g_councilPlay.proposals.size();
    const std::size_t votes = g_councilPlay.votes.size();
    // He holds it in his office, as its entry does, and leaves it again.
    CBushou* player = GetPlayerBushou();
    // Read before EnterSeichou, since this is the city he is put back in once the meeting is over.
    const int city = player != nullptr ? player->GetPresentCityId() : -1;
    EnterSeichou(GetPlayerBushouId(), city);
    (void)RunDueCouncil(true, false, false);
    // He is taken out of the office only if he is still in it; if the meeting left him in another
    // kind of place, that place stands.
    if (player != nullptr && player->GetLocationKind() == kOrderPickInOffice) {
        player->SetLocationKind(0);
        player->SetPresentCityId(city);
    }
    char line[120];
    std::snprintf(line, sizeof line, "council held with the player: %zu proposals, %zu votes of his",
                  g_councilPlay.proposals.size() - proposals, g_councilPlay.votes.size() - votes);
    *report = line;
    return true;
}

// The record has static storage, so the pointer handed over stays valid for the rest of the
// program.
void PlayCouncilMeetingsThroughTheirDialogs() { PlayCouncilDialogs(&g_councilPlay); }

std::string CouncilMeetingReport() {
    char line[120];
    // A kind of -1 has two meanings in the report: nothing was recorded at all, or the last
    // recorded turn made no proposal. The proposal count beside it tells them apart.
    const int kind = g_councilPlay.proposals.empty() ? -1 : g_councilPlay.proposals.back().kind;
    std::snprintf(line, sizeof line, "council meetings: %zu proposals of the player (last of kind %d), %zu votes",
                  g_councilPlay.proposals.size(), kind, g_councilPlay.votes.size());
    return line;
}

std::vector<std::string> RunScriptedEnvoyCommands(bool himself) {
    std::vector<std::string> lines;
    const struct {
        int entry;
        const char* name;
    } commands[] = {{kOrderPickAlliance, "alliance"}, {kOrderPickTruce, "truce"}};
    for (const auto& c : commands) {
        COrderDialogPlayer player("y");
        // Exactly one of the two wishes is set: either the player's own officer is wanted by id,
        // or the wanted id stays -1 and the first card of somebody else is taken.
        player.sendAnother = !himself;
        if (himself) player.wantedOfficer = GetPlayerBushouId();
        // A failed push ends the loop, so the caller gets the lines gathered so far and may see
        // fewer than one for each command.
        if (PushFrame(&player) != 0) break;
        const EForceRun run = RunForceCommand(c.entry);
        PopFrame(&player);
        const CBushou* envoy = FindBushou(player.officer);
        const int letter = envoy != nullptr ? envoy->ninmujouId : -1;
        char line[160];
        // Unlike the commerce order, the letter does not decide success here; it is only printed,
        // and -1 shows that the envoy holds none.
        if (run == EForceRun::kRan && player.oks > 0) {
            std::snprintf(line, sizeof line, "%s asked in its dialog: force %d, envoy %d, favours %d, letter %d", c.name,
                          player.target, player.officer, player.favours, letter);
        } else {
            std::snprintf(line, sizeof line, "%s not asked (%s)", c.name,
                          run == EForceRun::kRan ? "no dialog's OK" : "unavailable or cancelled");
        }
        lines.emplace_back(line);
        // Judged by who was really sent, not by the himself argument, so the extra line also
        // appears if the player's officer went without being asked for.
        if (run == EForceRun::kRan && player.oks > 0 && player.officer == GetPlayerBushouId())
            lines.push_back(std::string(c.name) + " envoy: the player's own officer");
    }
    return lines;
}
std::vector<std::string> RunScriptedStratagemCommands() {
    std::vector<std::string> lines;
    int hideout = -1;
    // Done before either command is checked or run, so both already find the officers in hiding.
    // The city prints as -1 when the player has none.
    const int hidden = HideWaitingOfficersInThePlayersCity(&hideout);
    lines.push_back("officers hiding in the player's city " + std::to_string(hideout) + ": " + std::to_string(hidden) +
                    " came");
    const struct {
        int entry;
        const char* name;
    } commands[] = {{kOrderPickInvestigation, "investigation"}, {kOrderPickRecruiting, "recruiting"}};
    for (const auto& c : commands) {
        char reason[64] = {};
        // An unavailable command is reported with its reason and skipped, and the loop goes on to
        // the next one. The buffer starts empty, so the line is well formed even if no reason is
        // written.
        if (!CanExecuteForceCommand(c.entry, reason)) {
            lines.push_back(std::string(c.name) + " not ordered (unavailable: " + reason + ")");
            continue;
        }
        COrderDialogPlayer player("y");
        if (PushFrame(&player) != 0) break;
        const EForceRun run = RunForceCommand(c.entry);
        PopFrame(&player);
        const CBushou* envoy = FindBushou(player.officer);
        const int letter = envoy != nullptr ? envoy->ninmujouId : -1;
        char line[160];
        if (run == EForceRun::kRan && player.oks > 0) {
            std::snprintf(line, sizeof line, "%s ordered in its dialog: target %d, city %d, envoy %d, letter %d", c.name,
                          player.target, player.city, player.officer, letter);
        } else {
            std::snprintf(line, sizeof line, "%s not ordered (%s)", c.name,
                          run == EForceRun::kRan ? "no dialog's OK" : "cancelled");
        }
        lines.emplace_back(line);
    }
    return lines;
}

bool RunScriptedRedistribution(std::string* report) {
    COrderDialogPlayer player("y");
    if (PushFrame(&player) != 0) return false;
    const EForceRun run = RunForceCommand(kOrderPickRedistribution);
    PopFrame(&player);
    // No game record is consulted here: a finished run with an OK is enough, and the number of
    // cities changed comes from the player's amount field.
    const bool given = run == EForceRun::kRan && player.oks > 0;
    char line[96];
    if (given) std::snprintf(line, sizeof line, "redistribution decided on the map: %d cities changed", player.amount);
    else std::snprintf(line, sizeof line, "redistribution not decided (%s)", run == EForceRun::kRan ? "no change" : "cancelled");
    *report = line;
    return given;
}

bool RunScriptedSortie(std::string* report) {
    char reason[64] = {};
    // Checked before the dialog double is touched, so this early return leaves the installed
    // double as it was.
    if (!CanExecuteForceCommand(kOrderPickSortie, reason)) {
        *report = std::string("no sortie sent (unavailable: ") + reason + ")";
        return false;
    }
    // Takes the double away so that the real dialog opens for the player to work.
    InstallShutsujinDialogDouble(nullptr);
    COrderDialogPlayer player("y");
    // These starting values cover a failed push: the run reads as cancelled and both counts are 0,
    // so nothing is reported as sent.
    EForceRun run = EForceRun::kCancelled;
    std::size_t before = 0;
    std::size_t after = 0;
    if (PushFrame(&player) == 0) {
        before = CountOnMapArmies();
        run = RunForceCommand(kOrderPickSortie);
        after = CountOnMapArmies();
        PopFrame(&player);
    }
    // Reached whether or not the push worked, so past the availability check the sortie dialog
    // always ends up with a double that answers false.
    InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
    // The map has the last word: the armies in use must have grown. With 4 before and 6 after, 2
    // marched, whatever number was planned. Requiring growth also keeps the unsigned subtraction
    // in the report from wrapping.
    const bool sent = run == EForceRun::kRan && player.oks > 0 && after > before;
    char line[128];
    if (sent)
        std::snprintf(line, sizeof line, "sortie sent from its dialog against place %d: armies planned %d, marched %zu",
                      player.target, player.armies, after - before);
    else
        std::snprintf(line, sizeof line, "no sortie sent (%s)", run == EForceRun::kRan ? "no army marched" : player.oks > 0 ? "not applied" : "cancelled");
    *report = line;
    return sent;
}

std::vector<std::string> RunScriptedRewards() {
    std::vector<std::string> lines;
    char line[128];
    // Both reward dialogs are opened for real during the three runs below and get doubles
    // answering false at the end. No path returns in between, so that last step cannot be missed.
    InstallKanshakuDialogDouble(nullptr);
    InstallMeihinJuyoDialogDouble(nullptr);
    {
        // The game quits while the proposal stands: the player's frame ends after his first move.
        const std::vector<int> before = OrderPickRanksAndLoyalty();
        // Each run has a player of its own in its own block, so no count or choice from one dialog
        // reaches the next, and a failed push drops only that run's line.
        COrderDialogPlayer player("y");
        player.quitAfterMoves = 1;
        if (PushFrame(&player) == 0) {
            const EForceRun run = RunForceCommand(kOrderPickRanks);
            PopFrame(&player);
            // The snapshot from before the command is compared with a fresh one, so a change made
            // to any officer's rank or gauge before the quit shows up as changed.
            std::snprintf(line, sizeof line, "rank dialog quit inside (%s): the records %s", run == EForceRun::kRan ? "ran" : "left",
                          OrderPickRanksAndLoyalty() == before ? "as they were" : "changed");
            lines.emplace_back(line);
        }
    }
    {
        COrderDialogPlayer player("y");
        if (PushFrame(&player) == 0) {
            const EForceRun run = RunForceCommand(kOrderPickRanks);
            PopFrame(&player);
            // For the rank dialog the player's steps field is printed as the number of officers
            // changed.
            if (run == EForceRun::kRan && player.oks > 0)
                std::snprintf(line, sizeof line, "ranks decided in the dialog: %d officers changed", player.steps);
            else
                std::snprintf(line, sizeof line, "ranks not decided (%s)", run == EForceRun::kRan ? "no change" : "cancelled");
            lines.emplace_back(line);
        }
    }
    {
        COrderDialogPlayer player("y");
        if (PushFrame(&player) == 0) {
            const EForceRun run = RunForceCommand(kOrderPickGrant);
            PopFrame(&player);
            // In the treasure dialog the target field holds the treasure and the officer field its
            // receiver; what target means depends on the dialog, so read it by the command that
            // ran.
            if (run == EForceRun::kRan && player.oks > 0)
                std::snprintf(line, sizeof line, "treasure %d granted in the dialog to officer %d", player.target, player.officer);
            else
                std::snprintf(line, sizeof line, "no treasure granted (%s)", run == EForceRun::kRan ? "none chosen" : "cancelled");
            lines.emplace_back(line);
        }
    }
    InstallKanshakuDialogDouble([](CCmdKanshakuParam&) { return false; });
    InstallMeihinJuyoDialogDouble([](CCmdMeihinJuyoParam&) { return false; });
    return lines;
}

std::vector<std::string> RunScriptedCorpsAndTransfer() {
    std::vector<std::string> lines;
    char line[160];
    const int ruler = GetPlayerBushouId();
    const int leader = OrderPickFutureLeader(ruler);
    // The chosen officer's merit is lifted in the live record, and stays lifted, before the
    // availability check and the dialog look at it. It is never lowered: with a threshold of 500,
    // a merit of 320 becomes 500 and one of 700 stays. With no suitable officer the lookup yields
    // nothing and the founding is still attempted.
    if (CBushou* o = FindBushou(leader)) {
        const std::uint16_t needed = GetGameData().kaikyuus[kOrderPickLeaderClass].meritThreshold;
        if (o->merit < needed) o->merit = needed;
    }
    char reason[64] = {};
    if (!CanExecuteForceCommand(kOrderPickNewCorps, reason)) {
        lines.push_back(std::string("no corps founded (unavailable: ") + reason + ")");
    } else {
        COrderDialogPlayer player("y");
        // Lists the ruler's corps afresh at each call, so the same lambda gives the count before
        // and after the command.
        const auto corpsCount = [ruler] {
            std::vector<CGundan*> corps;
            ListForceGundans(corps, ruler, false);
            return corps.size();
        };
        const std::size_t before = corpsCount();
        if (PushFrame(&player) == 0) {
            const EForceRun run = RunForceCommand(kOrderPickNewCorps);
            PopFrame(&player);
            // An OK alone does not prove a founding; the force must have more corps than before,
            // for example 3 after 2.
            if (run == EForceRun::kRan && player.oks > 0 && corpsCount() > before)
                std::snprintf(line, sizeof line, "new corps founded in its dialog: leader %d, seat %d, %d cities", player.officer,
                              player.city, player.amount);
            else
                std::snprintf(line, sizeof line, "no corps founded (%s)", run == EForceRun::kRan ? "refused" : "cancelled");
            lines.emplace_back(line);
        }
    }
    InstallIdouMeireiDialogDouble(nullptr);
    // The list double in place is kept so that it can be put back exactly, because this run needs
    // its own answer to the officer list that the transfer dialog opens.
    const BushouListDouble lists = GetBushouListDouble();
    SetOfficerToTick(-1);
    InstallBushouListDouble(&AnswerBushouListTickingOneMore);
    // The buffer is shared with the founding check above; clearing it keeps that check's reason
    // out of this one's report.
    reason[0] = '\0';
    if (!CanExecuteForceCommand(kOrderPickTransferOrder, reason)) {
        lines.push_back(std::string("no transfer ordered (unavailable: ") + reason + ")");
    } else {
        COrderDialogPlayer player("y");
        if (PushFrame(&player) == 0) {
            const EForceRun run = RunForceCommand(kOrderPickTransferOrder);
            PopFrame(&player);
            const CBushou* moved = FindBushou(player.officer);
            // The transfer is confirmed in the officer's own record: his city must now be the one
            // picked in the dialog. Otherwise a finished run is reported as not moved.
            if (run == EForceRun::kRan && player.oks > 0 && moved != nullptr && moved->GetCityId() == player.city)
                std::snprintf(line, sizeof line, "transfer ordered in its dialog: officer %d to city %d, %d moved", player.officer,
                              player.city, player.amount);
            else
                std::snprintf(line, sizeof line, "no transfer ordered (%s)", run == EForceRun::kRan ? "not moved" : "cancelled");
            lines.emplace_back(line);
        }
    }
    // Runs on every path, including an unavailable command or a failed push, so the ticking answer
    // does not linger for later officer lists.
    InstallBushouListDouble(lists);
    InstallIdouMeireiDialogDouble([](CCmdIdouMeireiParam&) { return false; });
    return lines;
}
