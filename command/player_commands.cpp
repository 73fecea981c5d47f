/*
 * Turns a player command's type number into a run of its command object and a return code.
 * DispatchPlayerCommand looks up the type's row, hides the window layers if the row asks for it,
 * and lets RunPlayerCommandObject build and run the object. The row then decides whether the
 * object's result or a fixed code is returned. A new command needs both a table row and a case in
 * the switch.
 */
#include "command/player_commands.h"

#include <array>
#include <string>

#include "app/call_log.h"
#include "command/city_works.h"
#include "command/dokuritsu_command.h"
#include "command/enkai_command.h"
#include "command/hataage_command.h"
#include "command/item_shop.h"
#include "command/koushou_command.h"
#include "command/leave_audience.h"
#include "command/move_command.h"
#include "command/player_joumon_cmd.h"
#include "command/return_home.h"
#include "command/seichou_commands.h"
#include "command/town_commands.h"
#include "command/visit_command.h"
#include "rules/player.h"
#include "turn/ten_day_action.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Negative, so it cannot be mistaken for the fixed codes 0 and 1.
constexpr int kRunResult = -1;

// Each row holds the type, whether layers 7 and 8 are hidden, and the fixed return code or
// kRunResult.
constexpr std::array<SPlayerCommandType, 35> kTypes = {{
    {224, false, kRunResult}, {225, false, kRunResult}, {226, false, 1},          {227, false, kRunResult},
    {228, true, kRunResult},  {229, true, kRunResult},  {230, true, kRunResult},  {231, true, kRunResult},
    {235, false, 0},          {236, true, 0},           {237, true, kRunResult},  {238, true, 0},
    {239, false, kRunResult}, {240, true, kRunResult},  {241, false, 1},          {242, false, 1},
    {243, false, kRunResult}, {244, true, kRunResult},  {245, true, kRunResult},  {246, true, kRunResult},
    {247, false, kRunResult}, {248, true, kRunResult},  {249, true, kRunResult},  {250, true, kRunResult},
    {251, true, kRunResult},  {279, false, 1},          {280, false, 1},          {281, false, 1},
    {282, false, 1},          {283, false, 1},          {284, false, 1},          {285, false, 1},
    {286, false, 1},          {287, false, 1},          {288, false, 1},
}};

// Strictly rising types also rule out duplicates, so a lookup has one possible match. A misplaced
// row stops the build.
constexpr bool TypesSorted() {
    for (std::size_t i = 1; i < kTypes.size(); ++i)
        if (kTypes[i - 1].type >= kTypes[i].type) return false;
    return true;
}
static_assert(TypesSorted());

// Layers 7 and 8 off for the command and on again on every way out.
class CCommandLayers {
public:
    // With hide false both switches do nothing, so the caller can create the object for every
    // command.
    explicit CCommandLayers(bool hide) : hide_(hide) { Switch(false); }
    // A copy would switch the layers on again when destroyed, while the command is still running.
    CCommandLayers(const CCommandLayers&) = delete;
    CCommandLayers& operator=(const CCommandLayers&) = delete;
    ~CCommandLayers() { Switch(true); }

private:
    void Switch(bool on) const {
        if (!hide_) return;
        const std::array<SLayerSwitch, 2> layers = {{{7, on, false}, {8, on, false}}};
        GetWindowLayers().SetLayersActive(layers.data(), static_cast<int>(layers.size()), false, false);
    }
    bool hide_;
};

// Market, farmland and scholar: Reset, Init with the player, Run, Apply when the run goes ahead.
template <typename Work>
bool RunNaiseiWork() {
    Work work;
    work.Reset();
    work.Init(1300, -1, -1, -1);
    // Apply is not called when Run returns false, and the command counts as done if both succeed.
    return work.Run() && work.Apply();
}

// Barracks and patrol: Reset, InitDefault, Run, Apply when the run goes ahead.
template <typename Work>
bool RunBlockWork() {
    Work work;
    work.Reset();
    work.InitDefault();
    return work.Run() && work.Apply();
}

// The move of the player's officer, with the army he is in; he picks the destination.
bool RunMove() {
    CCmdIdouExec move;
    move.Init();
    // Set before the army, which is looked up from this officer.
    move.officerId = GetPlayerBushouId();
    move.armyId = FindBushouGunzei(move.officerId);
    return move.Run();
}

bool RunHalt() {
    CCmdTeishiExec halt;
    halt.officerId = GetPlayerBushouId();
    // If the player declines, nothing is applied and the dispatcher returns 1; once he agrees, the
    // halt counts as done whatever Apply reports.
    if (!ConfirmDropPendingVisit(halt.officerId)) return false;
    (void)halt.Apply();
    return true;
}

bool RunReturnHome() {
    CPlayerJoumonCmdA home;
    home.Prepare();
    return home.Run();
}

// The shop: Reset, BuildList, Run.
template <typename Shop>
bool RunShop() {
    Shop shop;
    shop.Reset();
    shop.BuildList();
    return shop.Run();
}

}  // namespace

// Builds the object for the type, prepares it in the order its class needs and runs it. True means
// the command was carried out; the dispatcher may still replace that with a fixed code.
bool RunPlayerCommandObject(int type) {
    switch (type) {
    case 228: return RunNaiseiWork<CCmdShijouExec>();
    case 229: return RunNaiseiWork<CCmdNouchiExec>();
    case 230: return RunNaiseiWork<CCmdGakushaExec>();
    case 231: return RunBlockWork<CCmdHeishaExec>();
    case 246: return RunBlockWork<CCmdJunsatsuExec>();
    // Both types run the same move, and their rows both return a fixed 1.
    case 226:
    case 242: return RunMove();
    case 227: return RunHalt();
    case 241: return RunReturnHome();
    case 247: return RunHoumonStreetsCommand();
    case 239: return RunHataageCommand();
    case 248: return RunShop<CCmdItemKounyuuExec>();
    case 249: return RunShop<CCmdItemBaikyakuExec>();
    case 250: return RunEnkaiCommand();
    case 251: return RunDokuritsuCommand();
    case 224:
    // One command serves both types and is told which by the number passed in.
    case 225: return personal_cmd::RunKaijuuCommand(type, -1);
    case 235:
        // Gives no result of its own, so it is reported as done.
        RunSeichouAudience();
        return true;
    case 236:
    case 238: {
        CCmdKoushouExec negotiation;
        // The player negotiates in person, so he is set as the envoy before the run.
        negotiation.envoy = GetPlayerBushouId();
        return negotiation.Run();
    }
    case 237: {
        CCmdGaikouStayExec stay;
        stay.Init();
        return stay.Run();
    }
    case 240: {
        CCmdEkkenExec audience;
        audience.Init();
        return audience.Run();
    }
    case 244: {
        CCmdShupponExec leave(-1);
        // Declining the confirmation skips the run and counts as not done.
        return leave.Confirm() && leave.Run();
    }
    case 245: {
        TenDayAction search;
        search.Init(-1);
        return search.ConfirmAndAnnounce() && search.Start();
    }
    default:
        // The commands of the other personal orders are built with their own subsystems; until
        // then the dispatcher records the type and nothing is carried out.
        RecordCall("PlayerCommand " + std::to_string(type));
        return false;
    }
}

const SPlayerCommandType* FindPlayerCommandType(int type) {
    for (const SPlayerCommandType& row : kTypes)
        if (row.type == type) return &row;
    return nullptr;
}

// Returns 0 for a command that was done and 1 for one that was not, unless the row fixes the code:
// 226 gives 1 even after a completed move, 236 gives 0 even if the negotiation fails. An unknown
// type gives 1 and runs nothing.
int DispatchPlayerCommand(int type) {
    const SPlayerCommandType* row = FindPlayerCommandType(type);
    if (row == nullptr) return 1;
    bool done = false;
    {
        // The inner scope switches the layers back on before the return code is worked out.
        const CCommandLayers layers(row->hidesLayers);
        done = RunPlayerCommandObject(type);
    }
    if (row->fixedReturn >= 0) return row->fixedReturn;
    return done ? 0 : 1;
}
