/*
 * Answers three questions about a force command id from 178 to 214 for the player officer: whether
 * its entry shows, whether its driver can run now, and what came of running it. A run takes one of
 * three roads: the computed commands first gather the cities with room, the two trades gather the
 * cities that can trade, and the rest go straight to their drivers by id. Most drivers are run
 * through a shared pattern in which one record is filled and refreshed and a copy of it is run.
 * Nothing is remembered here between calls, so the city lists are gathered afresh for each run.
 */
#include <algorithm>
#include <vector>

#include "command/agreement_break.h"
#include "command/appointment_commands.h"
#include "command/corps_commands.h"
#include "command/council_order_commands.h"
#include "command/development_commands.h"
#include "command/envoy_commands.h"
#include "command/head_appointments.h"
#include "command/hyourou_commands.h"
#include "command/kaijuu_command.h"
#include "command/kanshaku_command.h"
#include "command/meihin_commands.h"
#include "command/ninmu_exec.h"
#include "command/ninmu_kaijo.h"
#include "command/officer_actions.h"
#include "command/saibunpai_command.h"
#include "command/shobatsu_command.h"
#include "command/sortie_exec.h"
#include "command/training_commands.h"
#include "command/transfer_commands.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_identity.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/diplomacy_targets.h"
#include "rules/ninmujou_goal.h"
#include "rules/player.h"
#include "rules/transfer_rules.h"
#include "screens/commands/force_command_table.h"
#include "screens/strategy_screen.h"

namespace {

// Applied to both sides of the tests for 178, 179 and 180, so a city already at 9999 has no room
// left, however high its computed limit is.
constexpr int kForceValueCap = 9999;
constexpr int kForceTrainingCap = 3000;
constexpr int kForceSupportCap = 5000;
constexpr int kForceSupportBase = 1000;
constexpr int kForceGoldNeeded = 99;  // a city needs more than this
constexpr int kForceNoHomeCity = 255;

// The office's family buttons 167-176 in order, then the mission form's 215-221.
constexpr std::array<EForceFamily, 10> kForceOfficeFamilies = {{
    EForceFamily::kHyoujou, EForceFamily::kNaisei, EForceFamily::kGunji, EForceFamily::kJinji,
    EForceFamily::kKeiryaku, EForceFamily::kGaikou, EForceFamily::kNinmu, EForceFamily::kNinmen,
    EForceFamily::kShoubatsu, EForceFamily::kBusshi,
}};
constexpr std::array<EForceFamily, 7> kForceMissionFamilies = {{
    EForceFamily::kHyoujou, EForceFamily::kNaisei, EForceFamily::kGunji, EForceFamily::kTokkenGunji,
    EForceFamily::kJinji, EForceFamily::kKeiryaku, EForceFamily::kGaikou,
}};

constexpr bool ForceCommandsInOrder() {
    for (std::size_t i = 0; i < kForceCommands.size(); ++i)
        if (kForceCommands[i].id != 178 + static_cast<int>(i)) return false;
    return true;
}
// FindForceCommand indexes the table by id without searching. A gap or a row out of order would
// make it return another command's entry, so the build stops here instead.
static_assert(ForceCommandsInOrder());

// Null while there is no player officer, so every caller tests the result before reading it.
const CBushou* ForcePlayer() { return HasPlayerBushou() ? GetPlayerBushou() : nullptr; }

// Codes 2, 6 and 10 are the gaps inside the range; they fail, as does any negative code or one
// above 11.
bool IsSortiePost(int post) {
    switch (post) {
    case 0: case 1: case 3: case 4: case 5: case 7: case 8: case 9: case 11: return true;
    default: return false;
    }
}

// The player officer's mission letter when it is achieved.
bool IsForceNinmuAchieved(bool kindBelow60) {
    const CBushou* p = ForcePlayer();
    // The range is tested before the lookup because the cast below would turn an id of -1 into a
    // huge index.
    if (p == nullptr || p->ninmujouId < 0 || p->ninmujouId >= CNinmujou::kCount) return false;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(p->ninmujouId)];
    // With the flag set, a letter of kind 60 or more counts as not achieved, whatever its real
    // progress; kind 59 still goes on to the goal test.
    if (kindBelow60 && letter.letterKind >= 60) return false;
    return IsNinmujouAchievedById(p->ninmujouId);
}

// Evaluates one shown rule against the player officer's current post and rank; the family plays no
// part here, since IsForceCommandShown has settled it before.
bool IsShownFor(EForceShown rule) {
    const CBushou* p = ForcePlayer();
    // Without a player officer, just the entries open to everyone stay visible, and the role tests
    // below never receive a null officer.
    if (p == nullptr) return rule == EForceShown::kAlways;
    switch (rule) {
    case EForceShown::kAlways: return true;
    case EForceShown::kSortiePost: return IsSortiePost(p->GetPost());
    case EForceShown::kRuler: return IsBushouRuler(p);
    case EForceShown::kCorpsLeader: return IsBushouGundanLeader(p);
    case EForceShown::kRulerOrCorpsLeader: return IsBushouRuler(p) || IsBushouGundanLeader(p);
    case EForceShown::kHead: return IsBushouRuler(p) || IsBushouGundanLeader(p) || IsBushouTaishu(p);
    case EForceShown::kNotRuler: return !IsBushouRuler(p);
    case EForceShown::kSupplyHead:
        return IsBushouRuler(p) || IsBushouGundanLeader(p) || IsBushouTaishu(p) || IsBushouJuushin0(p) ||
               IsBushouJuushin1(p);
    case EForceShown::kPositionIndex: {
        const int index = GetBushouPositionIndex(p);
        // Index 3 is the one value left out between 0 and 6.
        return (index >= 0 && index <= 2) || (index >= 4 && index <= 6);
    }
    case EForceShown::kNinmuAchieved: return IsForceNinmuAchieved(true);
    }
    return false;
}

// Adds the bonus before clamping to 0-9999: 9990 with a bonus of 20 gives 9999, and 50 with a
// bonus of -80 gives 0.
int CappedSum(int value, int bonus) { return std::min(std::max(value + bonus, 0), kForceValueCap); }
int Capped(int value) { return std::min(value, kForceValueCap); }

// The room tests of the computed commands, in command order: a city is offered while its value
// stands below its ceiling.
struct SForceRoom {
    // The rows of this table also decide what IsComputedCommand accepts, so a new row sends its id
    // down the city-list road of RunForceCommand.
    int id;
    bool (*hasRoom)(const CCity& city);
};
constexpr std::array<SForceRoom, 5> kForceRooms = {{
    {178,
     [](const CCity& c) {
         // The town bonus counts as value already reached, while the tech bonus raises the
         // ceiling. With a value of 800, a town bonus of 100, a limit of 850 and a tech bonus of
         // 30, 900 is not below 880 and the city has no room.
         return CappedSum(c.shougyou, GetCityTownShougyouBonus(&c)) <
                Capped(GetCityNaiseiLimit(&c, 0, false) + GetCityTechBonus1(&c));
     }},
    {179,
     [](const CCity& c) {
         // Same test as for 178, but limit 1 goes with tech bonus 0 here, where 178 pairs limit 0
         // with tech bonus 1; the numbers do not run in step.
         return CappedSum(c.nougyou, GetCityTownNougyouBonus(&c)) <
                Capped(GetCityNaiseiLimit(&c, 1, false) + GetCityTechBonus0(&c));
     }},
    {180, [](const CCity& c) { return Capped(c.bunka) < Capped(GetCityNaiseiLimit(&c, 2, false)); }},
    {182,
     [](const CCity& c) {
         // One of the three values below its own limit is enough. Their limits are kinds 3, 4 and
         // 5, so values of 3000, 3000 and 2500 against limits of 3000 give room through the last
         // one.
         for (int k = 0; k < 3; ++k)
             if (std::min(GetCityJukuren(&c, k), kForceTrainingCap) < GetCityNaiseiLimit(&c, 3 + k, false)) return true;
         return false;
     }},
    {183,
     [](const CCity& c) {
         // The ceiling is 1000 plus the tech bonus: with a bonus of 300, a city at 1299 has room
         // and one at 1300 has none.
         return std::min(static_cast<int>(c.minshin), kForceSupportCap) <
                Capped(kForceSupportBase + GetCityTechBonus2(&c));
     }},
}};

// The command class of the authority list and of the eligibility: 0 domestic, 1 military.
int ForceCommandClass(int id) { return id == 182 || id == 183 ? 1 : 0; }

// Membership is read from the room table, so the two cannot drift apart.
bool IsComputedCommand(int id) {
    for (const SForceRoom& row : kForceRooms)
        if (row.id == id) return true;
    return false;
}

// Copies the first record into the second.
template <class P>
void CopyRecord(P& to, const P& from) {
    // Chosen at compile time for each record type. The test depends on the template parameter, so
    // a type without CopyFrom drops that branch instead of failing to build.
    if constexpr (requires { to.CopyFrom(from); }) to.CopyFrom(from);
    else to = from;
}

// The driver prepares the copy where it has a preparation. The copy keeps the mode its record's
// refresh gave it: for the player officer acting as a head that is the dialog's mode 0, for
// another post the proposal to his superior, which the menu must not skip.
template <class P>
void PrepareCopy(P& copy) {
    // A type without an Init that can be called with no arguments is left exactly as copied.
    if constexpr (requires { copy.Init(); }) copy.Init();
}

// The common road: the first record built for the player officer and refreshed by `fill`, a
// second one reset, copied from it, prepared and run.
template <class Exec, class Fill>
bool RunOnCopy(Fill fill) {
    Exec first;
    // A driver without a Reset starts from what its constructor leaves.
    if constexpr (requires { first.Reset(); }) first.Reset();
    fill(first);
    Exec copy;
    if constexpr (requires { copy.Reset(); }) copy.Reset();
    // The copy has to follow the second reset, which could otherwise wipe the copied fields, and
    // precede the preparation, which works on the filled record.
    CopyRecord(copy, first);
    PrepareCopy(copy);
    return copy.Run();
}

// Reduces the screen's privilege mode to 0 or 1 for the record's flag; any nonzero mode gives 1.
std::uint8_t MissionTaskFlag() { return GetStrategyWinMgr().privilegeMode != 0 ? 1 : 0; }

// The city list must not be empty, because its first city becomes the preset one; RunForceCommand
// returns kNoCity before it gets here with none.
template <class Exec>
bool RunDevelopment(int code, const std::vector<CCity*>& cities) {
    return RunOnCopy<Exec>([&](Exec& r) {
        r.actor = GetPlayerBushouId();
        r.city = cities.front()->id;
        // A negative code leaves the record's own work code in place, as 183 does. The test
        // happens at run time, so the record type needs a workCode member even then.
        if (code >= 0) r.workCode = code;
        r.cities.AssignFrom(cities);
        r.Refresh();
    });
}

// Written out instead of using RunOnCopy because the fields to fill and copy sit in the driver's
// param member, while Init and Run belong to the driver itself.
template <class Exec>
bool RunCouncil(bool withHomeCity) {
    Exec first;
    first.param.Reset();
    first.param.actorId = GetPlayerBushouId();
    if (withHomeCity) {
        const CBushou* p = ForcePlayer();
        // A city id at or beyond the city count, or no player officer, becomes 255, so the
        // parameter never receives such an id as a real city.
        const int home = p != nullptr && p->cityId < CCity::kCount ? p->cityId : kForceNoHomeCity;
        // A parameter type without a cityId skips this silently, so asking for the home city has
        // no effect on it.
        if constexpr (requires { first.param.cityId; }) first.param.cityId = home;
    }
    first.param.Refresh();
    Exec copy;
    copy.param.Reset();
    CopyRecord(copy.param, first.param);
    copy.Init();
    return copy.Run();
}

// Runs a driver that needs no more than the acting officer before its refresh. The pointer names a
// special refresh for record types that have one.
template <class Exec>
bool RunActor(void (Exec::*refresh)() = nullptr, bool missionTask = false) {
    return RunOnCopy<Exec>([&](Exec& r) {
        r.actorId = GetPlayerBushouId();
        // The flag is written only when the caller asks for it and the record has the field;
        // otherwise the record keeps its reset value.
        if constexpr (requires { r.missionCommand; })
            if (missionTask) r.missionCommand = MissionTaskFlag();
        // The named refresh replaces the plain one: 185 runs RefreshTouyou alone, while 184 passes
        // no pointer and gets Refresh if its type has one.
        if (refresh != nullptr) (r.*refresh)();
        else if constexpr (requires { r.Refresh(); }) r.Refresh();
    });
}

// The cities of the player officer's authority that can trade (with a market for selling, a
// granary for buying).
std::vector<CCity*> ListTradeCities(bool selling) {
    std::vector<CCity*> authority;
    // Class 0 is the domestic authority, the same class that ForceCommandClass gives to 178-180.
    ListBushouScopeCities(authority, GetPlayerBushouId(), 0, false);
    std::vector<CCity*> kept;
    if (selling) ListHyourouBaikyakuCities(kept, authority);
    else ListHyourouKounyuuCities(kept, authority);
    return kept;
}

// Like RunDevelopment, this relies on the caller having refused an empty list, since the first
// city is preset.
template <class Exec>
bool RunTrade(bool selling, const std::vector<CCity*>& kept) {
    return RunOnCopy<Exec>([&](Exec& r) {
        r.actorId = GetPlayerBushouId();
        r.cityId = kept.front()->id;
        r.cityList.AssignFrom(kept);
        // This is an ordinary run-time branch, so both trade record types must offer both
        // refreshes although a run calls just one.
        if (selling) r.RefreshBaikyaku();
        else r.RefreshKounyuu();
    });
}

bool RunRedistribution() {
    const CBushou* p = ForcePlayer();
    if (p == nullptr) return false;
    std::vector<CCity*> cities;
    const int post = p->GetPost();
    // Posts 0-2 share out among the cities of the whole force and any other post among those of
    // the corps: post 1 takes the first list, post 4 the second.
    if (post >= 0 && post <= 2) ListForceCitiesOfBushou(cities, p->id);
    else ListGundanCitiesOfBushou(cities, p->id);
    return RunOnCopy<CCmdSaibunpaiExec>([&](CCmdSaibunpaiExec& r) {
        r.actorId = p->id;
        r.SetCities(cities);
        r.Refresh();
    });
}

bool RunTransferProposal() {
    std::vector<CCity*> cities;
    ListBushouCommandCities(cities, GetPlayerBushouId());
    return RunOnCopy<CCmdIdouTeianExec>([&](CCmdIdouTeianExec& r) {
        r.actorId = GetPlayerBushouId();
        // An empty list gives a target of -1 instead of ending the run, and front() is not touched
        // then.
        r.targetCityId = cities.empty() ? -1 : cities.front()->id;
        r.cityList.AssignFrom(cities);
        r.Refresh();
    });
}

bool RunNinmuReport() {
    const CBushou* p = ForcePlayer();
    // The driver takes a letter id and no officer, so a missing officer or an id outside the
    // letter table ends as a cancelled run.
    if (p == nullptr || p->ninmujouId < 0 || p->ninmujouId >= CNinmujou::kCount) return false;
    CCmdNinmuExec evaluation;
    evaluation.Reset();
    // The letter is set after the reset and before the refresh, which works from it; this record
    // is run directly, without a copy.
    evaluation.letter = p->ninmujouId;
    evaluation.Refresh();
    return evaluation.Run();
}

bool RunSortie() {
    CCmdShutsujinExec sortie;
    sortie.Init(GetPlayerBushouId(), -1);
    return sortie.Run();
}

// Follows the steps of RunOnCopy by hand, because that helper returns only a bool and the letter
// has to be issued from the very record that ran.
bool RunKaijuu() {
    CCmdKaijuuExec first;
    first.actorId = GetPlayerBushouId();
    first.Refresh();
    CCmdKaijuuExec copy;
    copy.CopyFrom(first);
    PrepareCopy(copy);
    const bool ran = copy.Run();
    // A cancelled or refused run issues no letter.
    if (ran) copy.IssueLetter();
    return ran;
}

// Maps each id without a city list of its own to its driver. The computed commands and the trades
// 212 and 213 are absent because RunForceCommand handles them first; passed here, they would come
// back as false.
bool RunSimpleForceCommand(int id) {
    switch (id) {
    case 184: return RunActor<CCmdForceChousaExec>();
    case 185: return RunActor<CCmdForceTouyouExec>(&CCmdForceTouyouExec::RefreshTouyou);
    case 186: return RunActor<CCmdForceSakutekiExec>(&CCmdForceSakutekiExec::RefreshSakuteki);
    case 187: return RunActor<CCmdForceRyuugenExec>(&CCmdForceRyuugenExec::RefreshRyuugen);
    case 188: return RunKaijuu();
    // The true asks for the mission flag, as 190, 192, 193 and 195 also do; 191 and 194 leave it
    // alone.
    case 189: return RunActor<CCmdShinzenExec>(&CCmdShinzenExec::RefreshShinzen, true);
    case 190: return RunActor<CCmdYoukyuuExec>(nullptr, true);
    case 191: return RunActor<CCmdDoumeiExec>(&CCmdDoumeiExec::RefreshDoumei);
    case 192: return RunActor<CCmdHakiExec>(nullptr, true);
    case 193: return RunActor<CCmdYouseiExec>(nullptr, true);
    case 194: return RunActor<CCmdTeisenExec>(&CCmdTeisenExec::RefreshTeisen);
    case 195: return RunActor<CCmdKankokuExec>(nullptr, true);
    case 196: return RunNinmuReport();
    case 197: return RunActor<CCmdNinmuKaijoExec>();
    case 198: return RunCouncil<CCmdHyoujouSeiryokuExec>(true);
    case 199: return RunCouncil<CCmdHyoujouGundanExec>(false);
    case 200: return RunCouncil<CCmdHyoujouToshiExec>(false);
    case 201: return RunActor<CCmdGundanShinsetsuParam>();
    case 202: return RunActor<CCmdGundanHenseiParam>();
    case 203: return RunActor<CCmdTotokuNinmeiParam>();
    case 204: return RunActor<CCmdTaishuNinmeiParam>();
    case 205: return RunActor<CCmdJuushinNinmeiParam>();
    case 206: return RunActor<CCmdIdouMeireiParam>();
    case 207: return RunTransferProposal();
    case 208: return RunActor<CCmdKanshakuParam>();
    case 209: return RunActor<CCmdMeihinJuyoParam>();
    case 210: return RunActor<CCmdMeihinBosshuuParam>();
    case 211: return RunActor<CCmdShobatsuParam>();
    case 181: return RunSortie();
    case 214: return RunRedistribution();
    default: return false;
    }
}

}  // namespace

// Leaves the output untouched when it returns false, and accepts a null output from a caller that
// just wants the test. Button 218 gives index 3, the special-authority form, while 177, which
// leaves the office, has no family.
bool FindForceFamilyOfButton(int buttonId, EForceFamily* family) {
    EForceFamily found{};
    if (buttonId >= 167 && buttonId <= 176) found = kForceOfficeFamilies[static_cast<std::size_t>(buttonId - 167)];
    else if (buttonId >= 215 && buttonId <= 221)
        found = kForceMissionFamilies[static_cast<std::size_t>(buttonId - 215)];
    else return false;
    if (family != nullptr) *family = found;
    return true;
}

const SForceCommand* FindForceCommand(int id) {
    if (id < kForceCommands.front().id || id > kForceCommands.back().id) return nullptr;
    // Works by offset: id 181 gives index 3 and id 214 gives index 36, the last row.
    return &kForceCommands[static_cast<std::size_t>(id - kForceCommands.front().id)];
}

int FindCitySubCommand(int page, int buttonId) {
    for (const SCitySubCommand& row : kCitySubCommands)
        if (row.page == page && row.buttonId == buttonId) return row.command;
    return -1;
}

bool IsForceCommandOfFamily(const SForceCommand& entry, EForceFamily family) {
    // No table row carries the special-authority family, so it borrows the military rows 181-183.
    if (family == EForceFamily::kTokkenGunji) return entry.family == EForceFamily::kGunji;
    return entry.family == family;
}

bool IsForceCommandShown(int id, EForceFamily family) {
    const SForceCommand* entry = FindForceCommand(id);
    if (entry == nullptr || !IsForceCommandOfFamily(*entry, family)) return false;
    // This returns before the entry's own rule is read, so on this form the sortie shows whatever
    // post the player officer holds.
    if (family == EForceFamily::kTokkenGunji) return id == 181;
    return IsShownFor(entry->shown);
}

// Has one case for each id in the table; a new command needs its case here as well as on the
// running side, or it will always be reported as unable to run.
bool CanExecuteForceCommand(int id, char* reason) {
    const int p = GetPlayerBushouId();
    switch (id) {
    case 178: return CCmdShougyouExec::CanExecute(p, reason);
    case 179: return CCmdNougyouExec::CanExecute(p, reason);
    case 180: return CCmdBunkaExec::CanExecute(p, reason);
    // The sortie check is also told whether the privilege mode is on, which no other case passes.
    case 181: return CCmdShutsujinExec::CanExecute(p, reason, GetStrategyWinMgr().privilegeMode != 0);
    case 182: return CCmdKunrenExec::CanExecute(p, reason);
    case 183: return CCmdMinshinExec::CanExecute(p, reason);
    case 184: return CCmdForceChousaExec::CanExecute(p, reason);
    case 185: return CCmdForceTouyouExec::CanExecute(p, reason);
    case 186: return CCmdForceSakutekiExec::CanExecute(p, reason);
    case 187: return CCmdForceRyuugenExec::CanExecute(p, reason);
    case 188: return CCmdKaijuuExec::CanExecute(p, reason);
    case 189: return CCmdShinzenExec::CanExecute(p, reason);
    case 190: return CCmdYoukyuuExec::CanExecute(p, reason);
    case 191: return CCmdDoumeiExec::CanExecute(p, reason);
    case 192: return CCmdHakiExec::CanExecute(p, reason);
    case 193: return CCmdYouseiExec::CanExecute(p, reason);
    case 194: return CCmdTeisenExec::CanExecute(p, reason);
    case 195: return CCmdKankokuExec::CanExecute(p, reason);
    case 196: return CCmdNinmuExec::CanExecute(reason);
    case 197: return CCmdNinmuKaijoExec::CanExecute(p, reason);
    case 198: return CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kForce, p, reason);
    case 199: return CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, p, reason);
    case 200: return CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCity, p, reason);
    case 201: return CCmdGundanShinsetsuParam::CanExecute(p, reason);
    case 202: return CCmdGundanHenseiParam::CanExecute(p, reason);
    case 203: return CCmdTotokuNinmeiParam::CanExecute(p, reason);
    case 204: return CCmdTaishuNinmeiParam::CanExecute(p, reason);
    case 205: return CCmdJuushinNinmeiParam::CanExecute(p, reason);
    case 206: return CCmdIdouMeireiParam::CanExecute(p, reason);
    case 207: return CCmdIdouTeianParam::CanExecute(p, reason);
    case 208: return CCmdKanshakuParam::CanExecute(p, reason);
    case 209: return CCmdMeihinJuyoParam::CanExecute(p, reason);
    case 210: return CCmdMeihinBosshuuParam::CanExecute(p, reason);
    case 211: return CCmdShobatsuParam::CanExecute(p, reason);
    case 212: return CCmdHyourouKounyuuExec::CanExecute(p, reason);
    case 213: return CCmdHyourouBaikyakuExec::CanExecute(p, reason);
    case 214: return CCmdSaibunpaiExec::CanExecute(p, reason);
    default:
        // Clears the buffer so that a caller does not show the reason left by an earlier check.
        if (reason != nullptr) reason[0] = '\0';
        return false;
    }
}

bool HasForceCommandRoom(int id, const CCity& city) {
    for (const SForceRoom& row : kForceRooms)
        if (row.id == id) return row.hasRoom(city);
    // An id without a row counts as having no room.
    return false;
}

bool IsForceCommandCity(int id, const CCity& city) {
    // The cheap tests come first, so the officer list is built only for a city that passed them.
    // Exactly 99 gold fails and 100 passes.
    if (!IsComputedCommand(id) || city.kin <= kForceGoldNeeded || !HasForceCommandRoom(id, city)) return false;
    std::vector<CBushou*> officers;
    const int cls = ForceCommandClass(id);
    ListEligibleBushouInCity(GetPlayerBushouId(), officers, city.id, cls, true);
    return !officers.empty();
}

std::vector<CCity*> ListForceCommandCities(int id) {
    std::vector<CCity*> authority;
    std::vector<CCity*> out;
    // An id that is not computed gives an empty list, the same answer as a computed one with no
    // fitting city, so callers need to know which kind they asked about.
    if (!IsComputedCommand(id)) return out;
    // The authority is asked by command class: 182 and 183 use the military list, 178-180 the
    // domestic one.
    ListBushouScopeCities(authority, GetPlayerBushouId(), ForceCommandClass(id), false);
    for (CCity* city : authority)
        if (city != nullptr && IsForceCommandCity(id, *city)) out.push_back(city);
    return out;
}

EForceRun RunForceCommand(int id) {
    // Keeps the drivers from being started without a player officer or for an id outside the
    // table.
    if (FindForceCommand(id) == nullptr || !HasPlayerBushou()) return EForceRun::kCancelled;
    bool ran = false;
    if (IsComputedCommand(id)) {
        const std::vector<CCity*> cities = ListForceCommandCities(id);
        // Kept apart from a cancelled run so that the caller can tell that no driver was started.
        if (cities.empty()) return EForceRun::kNoCity;
        switch (id) {
        case 178: ran = RunDevelopment<CCmdShougyouExec>(0, cities); break;
        case 179: ran = RunDevelopment<CCmdNougyouExec>(7, cities); break;
        case 180: ran = RunDevelopment<CCmdBunkaExec>(14, cities); break;
        case 183: ran = RunDevelopment<CCmdMinshinExec>(-1, cities); break;
        // Only 182 reaches this branch now. A new row in the room table without its own case above
        // would run the training driver.
        default:
            ran = RunOnCopy<CCmdKunrenExec>([&](CCmdKunrenExec& r) {
                r.actor = GetPlayerBushouId();
                r.city = cities.front()->id;
                r.cities.AssignFrom(cities);
                r.Refresh();
            });
            break;
        }
    } else if (id == 212 || id == 213) {
        const bool selling = id == 213;
        const std::vector<CCity*> kept = ListTradeCities(selling);
        // The trades have the same early exit, but their list comes from the trade filter, with no
        // test of gold or of eligible officers here.
        if (kept.empty()) return EForceRun::kNoCity;
        ran = selling ? RunTrade<CCmdHyourouBaikyakuExec>(true, kept) : RunTrade<CCmdHyourouKounyuuExec>(false, kept);
    } else {
        ran = RunSimpleForceCommand(id);
    }
    // The drivers return a plain bool, so a refusal and a cancelled dialog cannot be told apart
    // from here on.
    return ran ? EForceRun::kRan : EForceRun::kCancelled;
}
