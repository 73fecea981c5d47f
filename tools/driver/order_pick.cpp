#include "tools/driver/order_pick.h"

#include <cstdio>

#include "app/frame_stack.h"
#include "command/council_meeting.h"
#include "command/mission_talk.h"
#include "command/seichou_commands.h"
#include "data/bushou.h"
#include "data/ninmujou.h"
#include "dialogs/council_proposal_dlg.h"
#include "dialogs/council_vote_dlg.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/gov_office_win.h"
#include "tools/driver/order_dialog_player.h"

namespace {

// The government office's commerce entry and the force council's.
constexpr int kOrderPickCommerce = 178;
constexpr int kOrderPickForceCouncil = 198;
// The player's officer in his office.
constexpr int kOrderPickInOffice = 1;
// The force council's letter kind.
constexpr int kOrderPickCouncilLetter = 40;
// Answers enough for a proposal refused and made again.
constexpr const char* kOrderPickCouncilAnswers = "yyyyyyyy";

struct SCouncilPlay {
    int proposals = 0;
    int proposedKind = -1;
    int votes = 0;
};
SCouncilPlay g_councilPlay;

// The player's dialog of the meeting, run for real with the headless player on top.
template <class Run>
void RunWithCouncilPlayer(Run run, COrderDialogPlayer* player) {
    if (PushFrame(player) != 0) return;
    run();
    PopFrame(player);
}

}  // namespace

bool RunScriptedCommerceOrder(std::string* report) {
    COrderDialogPlayer player("y");
    if (PushFrame(&player) != 0) return false;
    const EForceRun run = RunForceCommand(kOrderPickCommerce);
    PopFrame(&player);
    const CBushou* worker = FindBushou(player.officer);
    const int letter = worker != nullptr ? worker->ninmujouId : -1;
    const bool given = run == EForceRun::kRan && player.oks > 0 && letter >= 0;
    char line[160];
    if (given) {
        std::snprintf(line, sizeof line, "commerce order given in its dialog: city %d, officer %d, amount %d, %d steps, letter %d",
                      player.city, player.officer, player.amount, player.steps, letter);
    } else {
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
    const CNinmujou* letter = FindBushouLetter(GetPlayerBushouId());
    const bool given = run == EForceRun::kRan && player.oks > 0 && letter != nullptr && letter->letterKind == kOrderPickCouncilLetter;
    char line[160];
    if (given) {
        std::snprintf(line, sizeof line, "force council called in its dialog: %d summoned, letter %d", player.officer,
                      static_cast<int>(letter->id));
    } else {
        std::snprintf(line, sizeof line, "force council not called (%s)", run == EForceRun::kRan ? "no letter" : "cancelled");
    }
    *report = line;
    return given;
}

bool RunScriptedCouncilMeeting(std::string* report) {
    if (!RunDueCouncil(false, true, false)) return false;
    const int proposals = g_councilPlay.proposals;
    const int votes = g_councilPlay.votes;
    // He holds it in his office, as its entry does, and leaves it again.
    CBushou* player = GetPlayerBushou();
    const int city = player != nullptr ? player->GetPresentCityId() : -1;
    EnterSeichou(GetPlayerBushouId(), city);
    (void)RunDueCouncil(true, false, false);
    if (player != nullptr && player->GetLocationKind() == kOrderPickInOffice) {
        player->SetLocationKind(0);
        player->SetPresentCityId(city);
    }
    char line[120];
    std::snprintf(line, sizeof line, "council held with the player: %d proposals, %d votes of his",
                  g_councilPlay.proposals - proposals, g_councilPlay.votes - votes);
    *report = line;
    return true;
}

// Each stand-in takes itself off while the real dialog runs (a captureless lambda, so nothing of
// it is touched after that) and is put back afterwards.
void PlayCouncilMeetingsThroughTheirDialogs() {
    InstallHyoujouTeianDialogDouble([](SHyoujouDialogSetting& choice) {
        COrderDialogPlayer player(kOrderPickCouncilAnswers);
        bool filled = false;
        InstallHyoujouTeianDialogDouble(nullptr);
        RunWithCouncilPlayer([&] { filled = RunHyoujouTeianDialog(choice); }, &player);
        PlayCouncilMeetingsThroughTheirDialogs();
        if (filled) {
            ++g_councilPlay.proposals;
            g_councilPlay.proposedKind = choice.result.kind;
        }
        return filled;
    });
    InstallHyoujouHyouketsuDialogDouble([](SHyoujouDialogSetting& vote) {
        COrderDialogPlayer player(kOrderPickCouncilAnswers);
        InstallHyoujouHyouketsuDialogDouble(nullptr);
        RunWithCouncilPlayer([&] { RunHyoujouHyouketsuDialog(vote); }, &player);
        PlayCouncilMeetingsThroughTheirDialogs();
        ++g_councilPlay.votes;
    });
}

std::string CouncilMeetingReport() {
    char line[120];
    std::snprintf(line, sizeof line, "council meetings: %d proposals of the player (last of kind %d), %d votes",
                  g_councilPlay.proposals, g_councilPlay.proposedKind, g_councilPlay.votes);
    return line;
}
