// Provisional move command, recorded: an army is sent to the place, an officer on foot starts his
// journey there.
#include "command/provisional_move_command.h"

#include <cstddef>

#include "data/game.h"
#include "march/target_ref.h"
#include "rules/provisional_diplomacy_rules.h"

bool CCmdIdouExec::Run() {
    GetProvisionalMoveCommands().push_back(*this);
    CGame& game = GetGameData();
    if (armyId >= 0 && armyId < CGunzei::kCount) {
        CGunzei& army = game.gunzeis[static_cast<std::size_t>(armyId)];
        if (army.IsValid() && place >= 0 && place < CGunzei::kPlaceCount)
            army.SetTargetRef(STargetRef(TargetKind::Place, static_cast<std::uint16_t>(place)));
        return true;
    }
    if (officerId >= 0 && officerId < CBushou::kCount) (void)GetBushouMapPosition(officerId, place, true, -1);
    return true;
}

std::vector<CCmdIdouExec>& GetProvisionalMoveCommands() {
    static std::vector<CCmdIdouExec> runs;
    return runs;
}
