#include "tools/driver/order_pick.h"

#include <cstdio>

#include "app/frame_stack.h"
#include "data/bushou.h"
#include "rules/record_ids.h"
#include "screens/commands/force_command_table.h"
#include "tools/driver/order_dialog_player.h"

namespace {

// The government office's commerce entry.
constexpr int kOrderPickCommerce = 178;
// The supplies menu's redistribution entry.
constexpr int kOrderPickRedistribution = 214;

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

bool RunScriptedRedistribution(std::string* report) {
    COrderDialogPlayer player("y");
    if (PushFrame(&player) != 0) return false;
    const EForceRun run = RunForceCommand(kOrderPickRedistribution);
    PopFrame(&player);
    const bool given = run == EForceRun::kRan && player.oks > 0;
    char line[96];
    if (given) std::snprintf(line, sizeof line, "redistribution decided on the map: %d cities changed", player.amount);
    else std::snprintf(line, sizeof line, "redistribution not decided (%s)", run == EForceRun::kRan ? "no change" : "cancelled");
    *report = line;
    return given;
}
