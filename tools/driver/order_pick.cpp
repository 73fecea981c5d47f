#include "tools/driver/order_pick.h"

#include <cstdio>

#include "app/frame_stack.h"
#include "data/bushou.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/force_command_table.h"
#include "tools/driver/order_dialog_player.h"

namespace {

// The government office's commerce entry, and the diplomacy family's alliance and truce.
constexpr int kOrderPickCommerce = 178;
constexpr int kOrderPickAlliance = 191;
constexpr int kOrderPickTruce = 194;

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

std::vector<std::string> RunScriptedEnvoyCommands(bool himself) {
    std::vector<std::string> lines;
    const struct {
        int entry;
        const char* name;
    } commands[] = {{kOrderPickAlliance, "alliance"}, {kOrderPickTruce, "truce"}};
    for (const auto& c : commands) {
        COrderDialogPlayer player("y");
        player.sendAnother = !himself;
        if (himself) player.wantedOfficer = GetPlayerBushouId();
        if (PushFrame(&player) != 0) break;
        const EForceRun run = RunForceCommand(c.entry);
        PopFrame(&player);
        const CBushou* envoy = FindBushou(player.officer);
        const int letter = envoy != nullptr ? envoy->ninmujouId : -1;
        char line[160];
        if (run == EForceRun::kRan && player.oks > 0) {
            std::snprintf(line, sizeof line, "%s asked in its dialog: force %d, envoy %d, favours %d, letter %d", c.name,
                          player.target, player.officer, player.favours, letter);
        } else {
            std::snprintf(line, sizeof line, "%s not asked (%s)", c.name,
                          run == EForceRun::kRan ? "no dialog's OK" : "unavailable or cancelled");
        }
        lines.emplace_back(line);
        if (run == EForceRun::kRan && player.oks > 0 && player.officer == GetPlayerBushouId())
            lines.push_back(std::string(c.name) + " envoy: the player's own officer");
    }
    return lines;
}
