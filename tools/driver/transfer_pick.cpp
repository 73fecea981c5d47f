#include "tools/driver/transfer_pick.h"

#include <cstdio>
#include <deque>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "command/transfer_commands.h"
#include "data/bushou.h"
#include "data/force.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/map_target_selection.h"
#include "screens/strategy_screen.h"

namespace {

// The frames of the selection run: each takes the next city, as a click on its plate in the pick
// mode does; with none left while the run still waits, the frame ends and so does the run.
class TransferPickFrames : public CPlainFrame {
public:
    explicit TransferPickFrames(std::vector<int> cities) : cities_(cities.begin(), cities.end()) {}
    void Update() override {
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        if (cities_.empty()) {
            if (screen.m_TargetPickActive) state = kFrameQuit;
            return;
        }
        const int city = cities_.front();
        cities_.pop_front();
        screen.AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))));
    }

private:
    std::deque<int> cities_;
};

}  // namespace

bool RunScriptedTransfer(std::string* report) {
    const int player = GetPlayerBushouId();
    const CForce* force = player >= 0 ? FindForce(GetBushouForceIdById(static_cast<std::uint32_t>(player))) : nullptr;
    if (force == nullptr) return false;
    CCmdIdouMeireiParam order;
    order.SetActor(force->GetRulerId());
    order.silent = 1;
    order.Refresh();

    // From the first city with an officer to move, to the next city of the plan.
    const CIdouMeireiPlan& plan = GetStrategyWinMgr().m_IdouPlan;
    int from = -1;
    int to = -1;
    for (const IdouCityEntry& city : plan.cities) {
        if (from < 0 && city.movableCount > 0) {
            from = city.city;
        } else if (to < 0 && city.city >= 0) {
            to = city.city;
        }
    }
    if (from < 0 || to < 0) return false;

    std::vector<int> picked;
    SMapSelectionCallbacks callbacks;
    callbacks.isValid = [&plan](const std::vector<STargetRef>& picks) {
        const CCity* city = picks.empty() ? nullptr : picks.front().GetCity();
        return city != nullptr && plan.FindCity(nullptr, city->GetId());
    };
    callbacks.onChosen = [&picked](const std::vector<STargetRef>& picks) {
        picked.push_back(picks.front().GetCity()->GetId());
        return picked.size() == 2;
    };
    TransferPickFrames frames({from, to});
    if (PushFrame(&frames) != 0) return false;
    std::vector<STargetRef> result;
    (void)RunMapTargetSelection(GetStrategyWinMgr(), &result, callbacks);
    PopFrame(&frames);
    if (picked.size() != 2) return false;

    // The first officer of the first city, the order's giver aside, goes to the second.
    std::vector<CBushou*> leaving;
    plan.CollectStaying(leaving, picked[0]);
    CBushou* officer = nullptr;
    for (CBushou* candidate : leaving)
        if (candidate->id != order.actorId) {
            officer = candidate;
            break;
        }
    if (officer == nullptr) return false;
    order.AssignToCity({officer}, picked[1]);
    order.Apply();
    char line[128];
    std::snprintf(line, sizeof line, "transfer picked cities %d and %d on the map: officer %d moved", picked[0], picked[1],
                  officer->id);
    *report = line;
    return true;
}
