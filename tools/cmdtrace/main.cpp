// zorel_cmdtrace: runs one command order on a new game of the demo scenario, headless, and prints
// what it did: whether the command is available to the acting officer (with the reason when not),
// the conversation trace (messages with their speakers and argument slots, voices, sound effects,
// the main-screen layers hidden and shown, the dialogs run), the order's result and the record
// delta. A stratagem or the surrender advice given is given again from the same start on the
// computer's path, with the target and envoy the dialog chose, and the two letters and payments
// compared. Then it saves the game, resumes the save as the load flow does, saves again and
// prints the digests of both saves.
//
//   zorel_cmdtrace [--data <folder>] [--player <officer>] <order> <actor> <city> <officer> [answers]
//
// order    commerce, farming, culture, support (popular support), training (spear troops), sell
//          or buy (food, at the city; officer is not used), redistribute (the gold and food of
//          the actor's cities pooled and spread over them on the map; city and officer are not
//          used), retainers (the actor's three key retainers; city and officer are not used),
//          governor (a governor for the city picked on the map among the actor's corps' cities,
//          the first card of the strip; officer is not used), viceroy (a new leader for the corps
//          picked on the map through its seat, the first card of the strip; city and officer are
//          not used), ranks (promotion by merit, else the free ranks handed out), grant (the
//          first recipient's card and the first treasure's), confiscate (the first treasure's
//          card) or punish (the captives, else the own officers: the first card, released or
//          banished; city and officer are not used by these four), alliance, goodwill or truce (the envoy
//          command as the diplomacy menu starts it: city is one of the target force's, officer
//          the envoy the player picks, -1 the first card), reinforcement (the same, its city to
//          attack or defend the first the map offers), demand (the same, in the map's first kind
//          of demand), advice (the same, urging the force of the city to surrender), or breaking (an
//          agreement with the force of
//          the city picked on the map; officer is not used), rumour, scouting or recruiting (the
//          stratagem as its menu starts it: officer is the target the player picks, -1 the first
//          card, the envoy the first card; city is not used), proposal (a transfer proposed to the
//          actor's superior: the city the map offers first, the officer's card; city and officer
//          are not used), corps (a new corps founded from the personnel menu: officer leads it,
//          first given the merit a corps leader needs, which no officer of the demo has; his card,
//          then city on the map, OK), reorganise (the actor's cities re-organised among his
//          force's corps: the last corps' switch button, the first city it can take; city and
//          officer are not used), transfer (a transfer order: city clicked on the map, officer
//          ticked in its list, -1 the first it offers; then decide), sortie (the actor's own
//          sortie from the city as its gate menu starts it: the first target the map offers that
//          is no city of his own force, the auto plan, OK; officer is not used), investigation (of the
//          actor's first city as the stratagem menu starts it, the officers hiding elsewhere
//          first brought there, since the demo hides nobody in his cities: the first envoy's
//          card, OK; city and officer are not used) or towns (winning over a town as the menu
//          starts it: the town the map offers first, the first envoy his city can pay for, OK;
//          city and officer are not used)
// actor    the officer who gives or proposes the order; officer the worker or trainer (-1 none)
// answers  the player's answers to the order's dialogs in the order they come: y walks the
//          candidate's own choices and clicks OK, n right-clicks until the dialog has gone; a
//          dialog past the answers given is cancelled. The dialogs are the game's own, run on a
//          headless game window and worked through its headless input
//
// Texts are shown as UTF-8. Exit status: 0 when both saves are the same bytes, 1 when the data
// cannot be read or the saves differ, 2 for a command line that cannot be used.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "command/command_frame.h"
#include "command/appointment_commands.h"
#include "command/head_appointments.h"
#include "command/kanshaku_command.h"
#include "command/meihin_commands.h"
#include "command/shobatsu_command.h"
#include "command/command_trace.h"
#include "command/corps_commands.h"
#include "command/agreement_break.h"
#include "command/development_commands.h"
#include "command/diplomacy_candidates.h"
#include "command/envoy_commands.h"
#include "command/hyourou_commands.h"
#include "command/kaijuu_command.h"
#include "command/officer_actions.h"
#include "command/saibunpai_command.h"
#include "command/sortie_exec.h"
#include "command/training_commands.h"
#include "command/transfer_commands.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "events/duel/duel_manager.h"
#include "events/match/result_cut_ins.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "library/social/social_run.h"
#include "platform/backend.h"
#include "platform/codepage.h"
#include "lists/bushou_list.h"
#include "lists/info_horyo_list.h"
#include "screens/mapinfo/jishou_log.h"
#include "lists/info_list.h"
#include "lists/army_choice_lists.h"
#include "lists/hensei_choosers.h"
#include "lists/item_list.h"
#include "lists/kingdom_list.h"
#include "rules/candidate_lists.h"
#include "rules/game_start.h"
#include "rules/gunzei_rules.h"
#include "rules/ninmujou_posts.h"
#include "rules/transfer_rules.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/driver/order_dialog_player.h"
#include "tools/headless_input_window.h"
#include "tools/tool_startup.h"
#include "app/call_log.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/sprites/rsc_station.h"
#include "events/debate/debate_frame.h"
#include "battle/screen/result_ranking_win.h"

namespace {

struct Options {
    std::string folder;
    int player = -1;
    std::string order;
    int actor = -1;
    int city = -1;
    int officer = -1;
    std::string answers;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: zorel_cmdtrace [--data <folder>] [--player <officer>] "
                 "commerce|farming|culture|support|training|sell|buy|redistribute|retainers|governor|viceroy|ranks|grant|"
                 "confiscate|punish|alliance|goodwill|truce|reinforcement|demand|advice|breaking|rumour|scouting|"
                 "recruiting|proposal|corps|reorganise|transfer|sortie|investigation|towns "
                 "<actor> <city> "
                 "<officer> "
                 "[answers of y and n]\n");
    return 2;
}

bool ParseId(const char* text, int low, int limit, int* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < low || v >= limit) return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseOptions(int argc, char** argv, Options* o) {
    int i = 1;
    while (i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-') {
        if (std::strcmp(argv[i], "--data") == 0) {
            o->folder = argv[i + 1];
        } else if (std::strcmp(argv[i], "--player") == 0) {
            if (!ParseId(argv[i + 1], -1, CBushou::kCount, &o->player)) return false;
        } else {
            return false;
        }
        i += 2;
    }
    if (argc - i != 4 && argc - i != 5) return false;
    o->order = argv[i];
    if (!ParseId(argv[i + 1], 0, CBushou::kCount, &o->actor) || !ParseId(argv[i + 2], 0, CCity::kCount, &o->city) ||
        !ParseId(argv[i + 3], -1, CBushou::kCount, &o->officer))
        return false;
    if (argc - i == 5) o->answers = argv[i + 4];
    for (const char a : o->answers)
        if (a != 'y' && a != 'n') return false;
    return true;
}

bool FindOrder(const std::string& name, EDevelopmentOrder* order) {
    static constexpr struct {
        const char* name;
        EDevelopmentOrder order;
    } kOrders[] = {{"commerce", EDevelopmentOrder::kCommerce},
                   {"farming", EDevelopmentOrder::kFarming},
                   {"culture", EDevelopmentOrder::kCulture},
                   {"support", EDevelopmentOrder::kPopularSupport}};
    for (const auto& o : kOrders)
        if (name == o.name) {
            *order = o.order;
            return true;
        }
    return false;
}

// The sprite stations without their texture packs (there is no graphics device): the sprites'
// rectangles and lookups, which place the dialogs' controls, and no textures.
template <int... Slots>
struct BareStationTable {
    explicit BareStationTable(std::integer_sequence<int, Slots...> /*slots*/) {}
    std::tuple<RscStationStuff::CRscStation<Slots>...> stations;
    RscStationTable table{{&std::get<Slots>(stations)...}};
};

// The game window the order's dialogs run on: the headless input window with the bare sprite
// stations.
class DialogWindow {
public:
    bool Open() {
        if (!window_.Open("cmdtrace")) return false;
        savedStations_ = g_RscStationTable;
        g_RscStationTable = &stations_.table;
        return true;
    }
    void Close() {
        g_RscStationTable = savedStations_;
        window_.Close();
    }

private:
    tools::HeadlessInputWindow window_;
    BareStationTable<0, 1, 2, 3, 4, 5, 6, 7, 8, 9> stations_{std::make_integer_sequence<int, kRscStationCount>{}};
    RscStationTable* savedStations_ = nullptr;
};

// The candidate as the menu or a computer force fills it, copied, prepared and run.
bool RunDevelopment(EDevelopmentOrder order, const Options& o, char* reason) {
    std::printf("available: %s\n", CanExecuteDevelopment(order, o.actor, reason) ? "yes" : "no");
    CCmdDevelopmentParam param(order);
    param.actor = o.actor;
    param.city = o.city;
    param.workCode = GetDevelopmentOrder(order).workCode;
    param.cities.push_back(&GetGameData().cities[static_cast<std::size_t>(o.city)]);
    param.SetChosenOfficer(o.officer);
    param.level = 0;
    param.Refresh();
    CCmdDevelopmentParam copy(order);
    copy.CopyFrom(param);
    copy.Init();
    return copy.Run();
}

bool RunTraining(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdKunrenExec::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdKunrenParam param;
    param.actor = o.actor;
    param.city = o.city;
    param.cities.push_back(&GetGameData().cities[static_cast<std::size_t>(o.city)]);
    param.officer = o.officer;
    param.troopKind = 0;
    param.targetIndex = 1;
    param.Refresh();
    param.officer = o.officer;
    param.RefreshMode();
    std::printf("involvement kind %d, amount %d\n", param.mode, param.amount);
    CCmdKunrenExec copy;
    copy.CopyFrom(param);
    return copy.Run();
}

// A stratagem against an officer: the candidate refreshed for the actor (with the target and
// the envoy on the computer's path; -1 both as the menu fills it), copied and run.
template <class Exec>
bool RunOfficerAction(int actor, int target, int envoy, void (CCmdForceOfficerParam::*refresh)(), bool report) {
    CCmdForceOfficerParam param;
    param.actorId = actor;
    param.targetBushouId = target;
    param.envoyId = envoy;
    (param.*refresh)();
    if (report)
        std::printf("mode %d, targets %zu, envoys %zu\n", param.mode, param.targetList.size(), param.envoyList.size());
    Exec copy;
    copy.CopyFrom(param);
    return copy.Run();
}

template <class Exec>
bool RunStratagemOrder(const Options& o, char* reason, void (CCmdForceOfficerParam::*refresh)()) {
    std::printf("available: %s\n", Exec::CanExecute(o.actor, reason) ? "yes" : "no");
    return RunOfficerAction<Exec>(o.actor, -1, -1, refresh, true);
}

// The investigation in the same way, of the city.
bool RunChousa(int actor, int city, int envoy, bool report) {
    CCmdForceChousaExec param;
    param.actorId = actor;
    param.targetCityId = city;
    param.envoyId = envoy;
    param.Refresh();
    if (report)
        std::printf("mode %d, cities %zu, envoys %zu\n", param.mode, param.targetCityList.size(), param.envoyList.size());
    CCmdForceChousaExec copy;
    copy.CopyFrom(param);
    return copy.Run();
}

bool RunInvestigation(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdForceChousaExec::CanExecute(o.actor, reason) ? "yes" : "no");
    return RunChousa(o.actor, -1, -1, true);
}

// Winning over a town in the same way, copied, prepared and run; the letter is issued when it
// ran, as the menu does.
bool RunKaijuu(int actor, int town, int envoy, bool report) {
    CCmdKaijuuExec first;
    first.actorId = actor;
    first.targetTownId = town;
    first.envoyId = envoy;
    first.Refresh();
    CCmdKaijuuExec copy;
    copy.CopyFrom(first);
    copy.Init();
    if (report)
        std::printf("mode %d, towns %zu, envoys %zu\n", copy.mode, copy.targetTownList.size(), copy.envoyList.size());
    const bool ran = copy.Run();
    if (ran) copy.IssueLetter();
    if (report) std::printf("town %d, envoy %d, visits %d\n", copy.targetTownId, copy.envoyId, copy.visits);
    return ran;
}

bool RunTowns(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdKaijuuExec::CanExecute(o.actor, reason) ? "yes" : "no");
    return RunKaijuu(o.actor, -1, -1, true);
}

// A stratagem or the surrender advice on the computer's path, with nobody as the player's officer.
bool RunStratagemForComputer(const std::string& order, int actor, int target, int envoy) {
    if (order == "rumour")
        return RunOfficerAction<CCmdForceRyuugenExec>(actor, target, envoy, &CCmdForceOfficerParam::RefreshRyuugen, false);
    if (order == "scouting")
        return RunOfficerAction<CCmdForceSakutekiExec>(actor, target, envoy, &CCmdForceOfficerParam::RefreshSakuteki, false);
    if (order == "recruiting")
        return RunOfficerAction<CCmdForceTouyouExec>(actor, target, envoy, &CCmdForceOfficerParam::RefreshTouyou, false);
    if (order == "investigation") return RunChousa(actor, target, envoy, false);
    if (order == "towns") return RunKaijuu(actor, target, envoy, false);
    CCmdKankokuExec exec;
    exec.actorId = actor;
    SetDiplomacyTarget(exec, target);
    exec.envoyId = envoy;
    exec.Refresh();
    // No computer force urges surrender by itself: its caller gives the envoy with his draw.
    if (CBushou* sent = FindBushou(envoy)) exec.envoyList.AssignFrom({sent});
    exec.PredictEnvoys();
    exec.SelectEnvoy(envoy);
    CCmdKankokuExec copy;
    copy.CopyFrom(exec);
    copy.Init();
    return copy.Run();
}

// The letter's and the cities' gold lines of a record delta.
std::vector<std::string> LetterAndGold(const std::vector<std::string>& delta) {
    std::vector<std::string> kept;
    for (const std::string& line : delta)
        if (line.rfind("letter ", 0) == 0 || (line.rfind("city ", 0) == 0 && line.find(" kin ") != std::string::npos))
            kept.push_back(line);
    return kept;
}

// The same order from the same start on the computer's path, with the target and the envoy the
// dialog's letter names (l, the actor's letter before the order): the records put back, nobody the player's officer. Prints whether it
// writes the same letter and takes the same gold.
void CompareWithComputersPath(const Options& o, const CRecordSnapshot& start, int l) {
    if (l < 0 || l >= CNinmujou::kCount) return;
    const CNinmujou letter = GetGameData().ninmujous[static_cast<std::size_t>(l)];
    const std::vector<std::string> dialog = LetterAndGold(start.Delta());
    const std::uint16_t player = GetGameData().player.bushouId;
    start.Restore();
    GetGameData().player.bushouId = kNoId16;
    const bool ran = RunStratagemForComputer(o.order, o.actor, letter.targetWord[0], letter.bushouId[0]);
    GetGameData().player.bushouId = player;
    const std::vector<std::string> computer = LetterAndGold(start.Delta());
    if (ran && computer == dialog) {
        std::printf("computer's path: the same letter and gold\n");
        return;
    }
    std::printf("computer's path (%s) differs:\n", ran ? "ran" : "did not run");
    for (const std::string& line : computer) std::printf("  %s\n", line.c_str());
}

// The transfer proposal as the personnel menu fills it: the actor's command cities, the first
// preselected; copied, prepared and run.
bool RunProposal(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdIdouTeianExec::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdIdouTeianParam param;
    std::vector<CCity*> cities;
    ListBushouCommandCities(cities, o.actor);
    param.cityList.AssignFrom(cities);
    param.targetCityId = cities.empty() || cities.front() == nullptr ? -1 : cities.front()->id;
    param.actorId = o.actor;
    param.Refresh();
    CCmdIdouTeianExec copy;
    copy.CopyFrom(param);
    copy.Init();
    std::printf("mode %d, cities %d, officers %zu, approver %d\n", copy.mode, copy.cityCount, copy.bushouList.size(),
                copy.approverId);
    return copy.Run();
}

// The personnel family's questions are answered yes and noted in the trace.
void AnswerQuestionsYes() {
    InstallYesNoBoxDouble([](const char* text) {
        RecordCall(std::string("Question ") + (text != nullptr ? text : ""));
        return true;
    });
}

// The new corps as the personnel menu fills the candidate, copied, prepared and run. The officer
// who is to lead it is given the merit of the second rank class first.
bool RunFounding(const Options& o, char* reason) {
    CGame& game = GetGameData();
    if (o.officer >= 0) {
        CBushou& leader = game.bushous[static_cast<std::size_t>(o.officer)];
        leader.merit = std::max(leader.merit, game.kaikyuus[1].meritThreshold);
    }
    std::printf("available: %s\n", CCmdGundanShinsetsuParam::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdGundanShinsetsuParam param;
    param.actorId = o.actor;
    param.Refresh();
    CCmdGundanShinsetsuExec copy;
    copy.CopyFrom(param);
    copy.Init();
    copy.Refresh();
    std::printf("mode %d, leaders %zu, cities %zu\n", copy.mode, copy.leaderList.size(), copy.forceCityList.size());
    AnswerQuestionsYes();
    const bool done = copy.Run();
    InstallYesNoBoxDouble(nullptr);
    return done;
}

// The re-organisation as the personnel menu fills the candidate, copied, prepared and run.
bool RunReorganisation(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdGundanHenseiParam::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdGundanHenseiParam param;
    param.actorId = o.actor;
    param.Refresh();
    CCmdGundanHenseiExec copy;
    copy.CopyFrom(param);
    copy.Init();
    std::printf("cities %zu\n", copy.cityList.size());
    AnswerQuestionsYes();
    const bool done = copy.Run();
    InstallYesNoBoxDouble(nullptr);
    std::printf("moves %zu\n", copy.moveList.size());
    return done;
}

// The transfer order as the personnel menu fills the candidate, copied and run.
bool RunTransferOrder(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdIdouMeireiParam::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdIdouMeireiParam param;
    param.SetActor(o.actor);
    param.Refresh();
    CCmdIdouMeireiExec copy;
    copy.CopyFrom(param);
    std::printf("mode %d, cities %zu, officers %zu\n", copy.mode, copy.cityList.size(), copy.bushouList.size());
    SetOfficerToTick(o.officer);
    InstallBushouListDouble(&AnswerBushouListTickingOneMore);
    AnswerQuestionsYes();
    const bool done = copy.Run();
    InstallYesNoBoxDouble(nullptr);
    InstallBushouListDouble(&AnswerBushouListAsOpened);
    return done;
}

// The key retainers as the personnel menu fills the candidate, copied and run.
bool RunRetainers(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdJuushinNinmeiExec::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdJuushinNinmeiParam param;
    param.actorId = o.actor;
    param.Refresh();
    std::printf("mode %d, candidates %zu\n", param.mode, param.bushouList.size());
    CCmdJuushinNinmeiExec copy;
    copy.CopyFrom(param);
    return copy.Run();
}

// The governor appointment as the personnel menu fills the candidate, copied and run.
bool RunGovernor(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdTaishuNinmeiExec::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdTaishuNinmeiParam param;
    param.actorId = o.actor;
    param.Refresh();
    CCmdTaishuNinmeiExec copy;
    copy.CopyFrom(param);
    copy.Init();
    copy.Refresh();
    std::printf("mode %d, cities %d, candidates %zu\n", copy.mode, copy.cityCount, copy.bushouList.size());
    return copy.Run();
}

// The reward family's orders as the menu fills their candidates, copied, Init and run.
template <class Param>
bool RunReward(const Options& o, char* reason, const char* what) {
    std::printf("available: %s\n", Param::CanExecute(o.actor, reason) ? "yes" : "no");
    Param param;
    param.actorId = o.actor;
    param.Refresh();
    Param copy;
    copy.CopyFrom(param);
    if constexpr (requires { copy.Init(); }) copy.Init();
    std::printf("%s: mode %d\n", what, copy.mode);
    return copy.Run();
}

// The viceroy appointment as the personnel menu fills the candidate, copied and run.
bool RunViceroy(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdTotokuNinmeiExec::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdTotokuNinmeiParam param;
    param.actorId = o.actor;
    param.Refresh();
    CCmdTotokuNinmeiExec copy;
    copy.CopyFrom(param);
    copy.Init();
    std::printf("mode %d, step %d, corps %zu\n", copy.mode, copy.step, copy.seatCityList.size());
    return copy.Run();
}

// The trade as the supplies menu fills it, over the one city, copied and run.
template <class Exec>
bool RunTradeOrder(const Options& o, bool selling, char* reason) {
    std::printf("available: %s\n", Exec::CanExecute(o.actor, reason) ? "yes" : "no");
    Exec param;
    param.actorId = o.actor;
    param.cityId = o.city;
    (void)param.cityList.push_back(&GetGameData().cities[static_cast<std::size_t>(o.city)]);
    if (selling) param.RefreshBaikyaku();
    else param.RefreshKounyuu();
    std::printf("mode %d, presets %d %d %d, maximum %d\n", param.mode, param.amounts[0], param.amounts[1],
                param.amounts[2], param.maximum);
    Exec copy;
    copy.CopyFrom(param);
    return copy.Run();
}

// The envoy command as the diplomacy menu starts it for the acting officer, copied and run.
template <class Exec>
bool RunEnvoyOrder(const Options& o, char* reason) {
    std::printf("available: %s\n", Exec::CanExecute(o.actor, reason) ? "yes" : "no");
    Exec param;
    param.actorId = o.actor;
    Exec copy;
    copy.CopyFrom(param);
    copy.Init();
    std::printf("mode %d, step %d, targets %d, envoys %d\n", copy.mode, copy.step, copy.forceCount,
                static_cast<int>(copy.envoyList.size()));
    return copy.Run();
}

// The breaking of an agreement as the diplomacy menu starts it, copied and run.
bool RunBreaking(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdHakiExec::CanExecute(o.actor, reason) ? "yes" : "no");
    CCmdHakiParam param;
    param.actorId = o.actor;
    param.Refresh();
    CCmdHakiExec copy;
    copy.CopyFrom(param);
    copy.Init();
    std::printf("mode %d, forces %d\n", copy.mode, static_cast<int>(copy.forceList.size()));
    // The player confirms the breaking he asked for.
    InstallYesNoBoxDouble([](const char* text) {
        RecordCall(std::string("Question ") + (text != nullptr ? text : ""));
        return true;
    });
    const bool done = copy.Run();
    InstallYesNoBoxDouble(nullptr);
    return done;
}

// The redistribution as the supplies menu fills it: the actor's force's cities for a ruler's,
// viceroy's or governor's post, his corps' cities otherwise.
bool RunRedistributionOrder(const Options& o, char* reason) {
    std::printf("available: %s\n", CCmdSaibunpaiExec::CanExecute(o.actor, reason) ? "yes" : "no");
    const CBushou& actor = GetGameData().bushous[static_cast<std::size_t>(o.actor)];
    std::vector<CCity*> cities;
    const int post = actor.GetPost();
    if (post >= 0 && post <= 2) ListForceCitiesOfBushou(cities, o.actor);
    else ListGundanCitiesOfBushou(cities, o.actor);
    CCmdSaibunpaiExec copy;
    copy.actorId = o.actor;
    copy.SetCities(cities);
    copy.Refresh();
    std::printf("mode %d, cities %zu\n", copy.mode, cities.size());
    return copy.Run();
}

// The sortie as the city's gate menu starts it for the actor from the city, run through its dialog
// on the map; the armies it sent are counted on the map.
bool RunSortieOrder(const Options& o, const COrderDialogPlayer& player, char* reason) {
    std::printf("available: %s\n", CCmdShutsujinExec::CanExecute(o.actor, reason, false) ? "yes" : "no");
    const auto marching = [] {
        int n = 0;
        for (const CGunzei& army : GetGameData().gunzeis) n += IsGunzeiUnused(&army) ? 0 : 1;
        return n;
    };
    const int before = marching();
    InstallShutsujinDialogDouble(nullptr);
    CCmdShutsujinExec sortie;
    sortie.Init(o.actor, o.city);
    std::vector<CCity*> bases;
    std::printf("decider %d, base cities %d\n", sortie.decider, sortie.ListBaseCityCandidates(&bases));
    AnswerQuestionsYes();
    const bool done = sortie.Run();
    InstallYesNoBoxDouble(nullptr);
    std::printf("target %d, armies planned %d, marched %d\n", player.target, player.armies, marching() - before);
    return done;
}

// A trace line in UTF-8, with the escape character of the texts' colour codes shown as "\e".
std::string Printable(const std::string& line) {
    std::string out;
    for (const char c : platform::Cp950ToUtf8(line)) {
        if (c == '\x1b') out += "\\e";
        else out += c;
    }
    return out;
}

std::uint64_t Digest(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Saves, resumes the save as the load flow does and saves again; true when both are the same.
bool SaveReloadSave() {
    std::vector<unsigned char> first(kSaveBodySize);
    std::vector<unsigned char> second(kSaveBodySize);
    if (!SaveGameToBuffer(first.data(), kSaveBodySize)) return false;
    void* pending = GameHeapAlloc(64, kSaveBodySize);
    if (pending == nullptr) return false;
    std::memcpy(pending, first.data(), kSaveBodySize);
    ReleasePendingLoad();
    PendingLoadBuffer = pending;
    PendingLoadSize = kSaveBodySize;
    PendingLoadScenario = 0;
    const bool resumed = ResumeGame();
    ReleasePendingLoad();
    if (!resumed || !SaveGameToBuffer(second.data(), kSaveBodySize)) return false;
    const bool same = first == second;
    std::printf("save %016llx, resumed and saved again %016llx: %s\n", static_cast<unsigned long long>(Digest(first)),
                static_cast<unsigned long long>(Digest(second)), same ? "same" : "different");
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.folder = DefaultDataFolder();
    EDevelopmentOrder order = EDevelopmentOrder::kFarming;
    if (!ParseOptions(argc, argv, &o)) return Usage();
    const bool trade = o.order == "sell" || o.order == "buy" || o.order == "redistribute";
    const bool retainers = o.order == "retainers";
    const bool governor = o.order == "governor";
    const bool viceroy = o.order == "viceroy";
    const bool reward = o.order == "ranks" || o.order == "grant" || o.order == "confiscate" || o.order == "punish";
    const bool envoy =
        o.order == "alliance" || o.order == "goodwill" || o.order == "truce" || o.order == "breaking" ||
        o.order == "reinforcement" || o.order == "demand" || o.order == "advice";
    const bool stratagem = o.order == "rumour" || o.order == "scouting" || o.order == "recruiting" ||
                           o.order == "proposal";
    const bool corps = o.order == "corps" || o.order == "reorganise" || o.order == "transfer" ||
                       o.order == "investigation" || o.order == "towns";
    if (o.order != "training" && o.order != "sortie" && !trade && !retainers && !governor && !viceroy && !reward && !envoy && !stratagem && !corps &&
        !FindOrder(o.order, &order))
        return Usage();

    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_cmdtrace: no memory\n");
        return 1;
    }
    SetDataArchiveFolder(o.folder);
    // Messages go to the trace and are read through at once; their questions are answered yes.
    static const SMessageWinDouble readsOn{};
    InstallMessageWinDouble(&readsOn);
    // The one-time help is noted in the trace and closed at once.
    InstallHelpOnceDouble([](int topic) { RecordCall("ShowHelpOnce " + std::to_string(topic)); });
    // An officer list is taken as it opens.
    InstallBushouListDouble(&AnswerBushouListAsOpened);
    InstallItemListDouble(&AnswerItemListAsOpened);
    InstallArmyChoiceListDouble(ArmyChoiceListsClosed());
    InstallHenseiChooserAnswer(&AnswerHenseiChooserClosed);
    InstallInfoBrowseDouble(&AnswerInfoBrowseAsOpened);
    InstallCaptiveTreatmentDouble(&AnswerCaptiveWithRelease);
    InstallJishouHistoryDouble(&CloseJishouHistoryAtOnce);
    InstallKingdomListDouble(&AnswerKingdomListAsOpened);
    // The relationship screen is left as it opens.
    InstallSocialWndDouble(&LeaveSocialWndAtOnce);
    zessen::InstallDebateSceneRunner(&zessen::FightDebateOutWithoutScene);
    // A duel is watched, the player's side choosing as the computer would.
    ikkiuchi::GetDuelManager().computerChoices = true;
    // Its result's cut-in is clicked away as soon as it takes a click.
    event_match::InstallResultCutInClickDouble([](int) { return true; });
    // A field battle's merit ranking is closed once its buttons show.
    SetBattleRankingClosedAtOnce(true);
    if (!InitDataArchive() || !LoadTextTables() || !LoadMessageSet() || !StartNewGame(0)) {
        std::fprintf(stderr, "zorel_cmdtrace: cannot start the demo scenario from %s\n", o.folder.c_str());
        return 1;
    }
    GetGameData().player.bushouId = o.player < 0 ? kNoId16 : static_cast<std::uint16_t>(o.player);
    // Any dialog still run through the dialog template is answered yes.
    DialogWindow window;
    if (!platform::StartUp() || !window.Open()) {
        std::fprintf(stderr, "zorel_cmdtrace: the headless game window cannot be opened\n");
        return 1;
    }
    COrderDialogPlayer player(o.answers);
    player.wantedCity = o.city;
    player.wantedOfficer = o.officer;
    if (PushFrame(&player) != 0) {
        std::fprintf(stderr, "zorel_cmdtrace: the player's frame cannot be pushed\n");
        return 1;
    }
    std::printf("order %s: actor %d, city %d, officer %d, player's officer %d\n", o.order.c_str(), o.actor, o.city,
                o.officer, o.player);

    if (o.order == "investigation") {
        // The demo hides nobody in the player's cities: those hiding elsewhere come first.
        int city = -1;
        const int hidden = HideWaitingOfficersInThePlayersCity(&city);
        std::printf("hiding in city %d: %d came\n", city, hidden);
    }
    const int actorsLetter = FindBushouNinmujou(o.actor);
    CRecordSnapshot before;
    before.Take();
    StartCommandTrace();
    char reason[kCommandReasonSize] = {};
    const bool done = retainers               ? RunRetainers(o, reason)
                      : governor              ? RunGovernor(o, reason)
                      : viceroy               ? RunViceroy(o, reason)
                      : o.order == "ranks"    ? RunReward<CCmdKanshakuParam>(o, reason, "ranks")
                      : o.order == "grant"    ? RunReward<CCmdMeihinJuyoParam>(o, reason, "grant")
                      : o.order == "confiscate" ? RunReward<CCmdMeihinBosshuuParam>(o, reason, "confiscate")
                      : o.order == "punish"   ? RunReward<CCmdShobatsuParam>(o, reason, "punish")
                      : o.order == "training" ? RunTraining(o, reason)
                      : o.order == "sell"   ? RunTradeOrder<CCmdHyourouBaikyakuExec>(o, true, reason)
                      : o.order == "buy"    ? RunTradeOrder<CCmdHyourouKounyuuExec>(o, false, reason)
                      : o.order == "alliance" ? RunEnvoyOrder<CCmdDoumeiExec>(o, reason)
                      : o.order == "goodwill" ? RunEnvoyOrder<CCmdShinzenExec>(o, reason)
                      : o.order == "truce"    ? RunEnvoyOrder<CCmdTeisenExec>(o, reason)
                      : o.order == "breaking" ? RunBreaking(o, reason)
                      : o.order == "reinforcement" ? RunEnvoyOrder<CCmdYouseiExec>(o, reason)
                      : o.order == "demand" ? RunEnvoyOrder<CCmdYoukyuuExec>(o, reason)
                      : o.order == "advice" ? RunEnvoyOrder<CCmdKankokuExec>(o, reason)
                      : o.order == "proposal" ? RunProposal(o, reason)
                      : o.order == "corps"    ? RunFounding(o, reason)
                      : o.order == "reorganise" ? RunReorganisation(o, reason)
                      : o.order == "transfer" ? RunTransferOrder(o, reason)
                      : o.order == "investigation" ? RunInvestigation(o, reason)
                      : o.order == "towns" ? RunTowns(o, reason)
                      : o.order == "redistribute" ? RunRedistributionOrder(o, reason)
                      : o.order == "sortie" ? RunSortieOrder(o, player, reason)
                      : o.order == "rumour"
                          ? RunStratagemOrder<CCmdForceRyuugenExec>(o, reason, &CCmdForceOfficerParam::RefreshRyuugen)
                      : o.order == "scouting"
                          ? RunStratagemOrder<CCmdForceSakutekiExec>(o, reason, &CCmdForceOfficerParam::RefreshSakuteki)
                      : o.order == "recruiting"
                          ? RunStratagemOrder<CCmdForceTouyouExec>(o, reason, &CCmdForceOfficerParam::RefreshTouyou)
                                            : RunDevelopment(order, o, reason);
    if (reason[0] != '\0') std::printf("reason: %s\n", platform::Cp950ToUtf8(reason).c_str());
    std::printf("trace:\n");
    for (const std::string& line : TakeCommandTrace()) std::printf("  %s\n", Printable(line).c_str());
    StopCommandTrace();
    std::printf("result: %s\n", done ? "true" : "false");
    std::printf("delta:\n");
    for (const std::string& line : before.Delta()) std::printf("  %s\n", line.c_str());
    const bool comparable = o.order == "rumour" || o.order == "scouting" || o.order == "recruiting" ||
                            o.order == "investigation" || o.order == "towns" || o.order == "advice";
    if (done && comparable) CompareWithComputersPath(o, before, actorsLetter);
    PopFrame(&player);
    window.Close();
    platform::ShutDown();

    const bool same = SaveReloadSave();
    ReleaseMessageSet();
    ReleaseTextTables();
    ShutdownDataArchive();
    GetGameHeap().Detach();
    memory.Release();
    return same ? 0 : 1;
}
