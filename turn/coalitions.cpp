/*
 * Picks at most one target force, gathers the forces that would turn on it and forms a coalition
 * if a roll allows it; a second entry point counts an existing coalition down and settles it at
 * the end. ProcessCoalitions chooses the target first, takes the members from
 * ListCoalitionMembersAgainst, and opens dialogs only after the roll, so the player is not asked
 * about a coalition that fails it. The game state ties the two together: a recorded target blocks
 * a new coalition, and the counter drives ProcessCoalitionTerm until DissolveCoalition. Message
 * arguments are global, so they must be set before the text that uses them is fetched.
 */
#include "turn/coalitions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/game.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/address_forms.h"
#include "rules/attack_feasibility.h"
#include "rules/bonds.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/butai_values.h"
#include "rules/city_values.h"
#include "rules/coalition.h"
#include "rules/command_state.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/history.h"
#include "rules/history_course.h"
#include "rules/list_sort.h"
#include "rules/month_history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "setup/hero_story.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/history_figures.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kForces = CForce::kCount;
constexpr int kFieldBattle = 2;
constexpr int kFirstYearDays = 360;
constexpr int kMinMembers = 3;
constexpr int kRelationLimit = 7;
constexpr int kChanceBase = 30;
constexpr int kInfluencePerPoint = 1000;
constexpr int kMonthsMax = 60;
constexpr int kWarnMonths = 3;
constexpr int kDayMax = 65535;
constexpr int kLazyRenown = -100;
constexpr int kTargetIntimacy = -100;
constexpr int kIntimacyRaiseBy5 = 3;
constexpr int kIntimacyLowerBy3 = 6;
constexpr int kArmyLocation = 4;
constexpr int kUnits = 1000;
constexpr int kNarrator = 971;
constexpr int kOfficial = 970;
constexpr int kCoalitionStill = 37;
constexpr int kSeGood = 8;
constexpr int kSeBad = 10;
// Tuning of the end of a coalition: the days of infamy and the gauge per valuation point that a
// member who never fought pays. Both 0: only his renown and his allies' regard suffer.
constexpr int kLazyInfamyDays = 0;
constexpr int kLazyGaugePerValuation = 0;

constexpr std::uint32_t kMsgInvite = 10406;
constexpr std::uint32_t kMsgJoin = 10407;
constexpr std::uint32_t kMsgDecline = 10408;
constexpr std::uint32_t kMsgRulerJoin = 10409;
constexpr std::uint32_t kMsgRulerDecline = 10410;
constexpr std::uint32_t kEntryFormed = 10411;
constexpr std::uint32_t kMsgAgainstUs = 10412;
constexpr std::uint32_t kMsgAgainstUsReply = 10413;
constexpr std::uint32_t kMsgFormed = 10414;
constexpr std::uint32_t kEntryEndingSoon = 10451;
constexpr std::uint32_t kMsgEndingSoon = 10452;
constexpr std::uint32_t kEntryEnded = 10453;
constexpr std::uint32_t kMsgEnded = 10454;
constexpr std::uint32_t kMsgLazy = 10455;

CForce& ForceAt(int id) { return GetGameData().forces[static_cast<std::size_t>(id)]; }
// Null for an id outside 0 to kForces - 1, so a caller may pass -1 for no force. ForceAt has no
// such check and needs a valid id.
CBushou* RulerOf(int forceId) { return forceId >= 0 && forceId < kForces ? FindBushou(ForceAt(forceId).GetRulerId()) : nullptr; }
int Id(const CBushou* o) { return ReadOwnBushouId(o); }
bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The strength a coalition needs to fear a force, by difficulty.
int StrengthThreshold(int difficulty) {
    switch (difficulty) {
        case 1: return 375000;
        case 2: return 250000;
        default: return 500000;
    }
}

int ForceTroops(const CForce& f) {
    std::vector<CCity*> cities;
    (void)ListForceCities(&f, &cities);
    return SumCityListTotalTroops(cities, false);
}

// Slots follow the order of the list from 0. The old arguments are cleared first, so a shorter
// list leaves nothing behind from the previous text.
void Args(std::initializer_list<int> officers) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int slot = 0;
    for (const int o : officers) m.SetBushouArg(o, slot++);
}
// The text is fetched in this call, so Args has to run before it.
void Speak(int speaker, std::uint32_t message) { GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(message)); }
void Close() { GetMessageWin().CloseMessage(true); }
void ShowPlain(std::uint32_t message) {
    GetMessageWin().ShowMessage(GetMessage(message));
    Close();
}

// At the map position of the force's ruler's home city.
void RulerHomeEntry(int titled, int placedBy, std::uint32_t message) {
    int x = 0;
    int z = 0;
    if (const CBushou* r = RulerOf(placedBy)) GetCityMapPosition(r->GetCityId(), &x, &z);
    const std::string text = GetMessage(message);
    (void)AddForceMonthEntry(titled, text.c_str(), x, z);
}

CoalitionReachFn& ReachForTests() {
    // Handed out by reference: the setter writes through it and CanAttack reads it, with null as
    // the normal state.
    static CoalitionReachFn reach = nullptr;
    return reach;
}

// The force can send an army from one of its cities against one of the target's cities.
bool CanAttack(const CForce& k, const CForce& t) {
    if (ReachForTests() != nullptr) return ReachForTests()(k.id, t.id);
    std::vector<CCity*> own;
    std::vector<CCity*> theirs;
    (void)ListForceCities(&k, &own);
    (void)ListForceCities(&t, &theirs);
    // Stops at the first pair that works, so the cost is highest when no attack is possible: 10
    // own cities against 12 of the target take 120 checks.
    for (const CCity* c : own) {
        for (const CCity* d : theirs) {
            const STargetRef target = STargetRef::Place(GetPlaceFunc(d->id));
            // Passed by address, so it starts again from the ruler for each pair and nothing
            // written by an earlier check carries over.
            int orderer = k.GetRulerId();
            if (CanForceAttackFromCity(&k, target, c, nullptr, &orderer)) return true;
        }
    }
    return false;
}

// Whether the officer stands with the other: the same present city, or the other in his army.
bool StandsWith(const CBushou& p, const CBushou* other) {
    if (other == nullptr) return false;
    const int city = p.GetPresentCityId();
    // Without the test for 0 or more, two officers who are both in no city would match on equal
    // negative ids.
    if (city >= 0 && city == other->GetPresentCityId()) return true;
    const int unit = p.gunzeiOrButaiId;
    return p.locationKind == kArmyLocation && unit >= 0 && unit < kUnits && IsBushouInGunzeiOfButaiById(unit, Id(other));
}

// The player's force is invited: he is asked when he rules it or is its first key retainer.
bool AskPlayer(CBushou& p, const CForce& pf, int target, const CBushou* tr, const std::vector<int>& finalList) {
    const int post = ReadBushouPost(&p);
    // With any other post the player has no say, and his force joins without a dialog.
    if (post != 0 && post != 1) return true;
    const CBushou* r = RulerOf(pf.id);
    const CBushou* k1 = FindBushou(ReadBushouId(pf.juushinId[0]));
    // The narrator speaks unless someone is at hand: the ruler for a player of post 1, the first
    // key retainer for post 0, and failing him the official when the player's locationKind is 0 or
    // 1.
    int speaker = kNarrator;
    if (post == 1 && StandsWith(p, r)) speaker = Id(r);
    if (post == 0) {
        if (k1 != nullptr && StandsWith(p, k1)) {
            speaker = Id(k1);
        } else if (p.locationKind == 0 || p.locationKind == 1) {
            speaker = kOfficial;
        }
    }
    const bool byRuler = r != nullptr && speaker == Id(r);
    const bool byRetainer = k1 != nullptr && speaker == Id(k1);
    const int situation = byRuler ? 49 : byRetainer ? 120 : speaker == kOfficial ? 98 : 113;
    const int pid = Id(&p);
    (void)PlayOfficerVoice(situation, speaker, pid, nullptr);
    Args({speaker, pid, Id(r), Id(tr)});
    Speak(speaker, kMsgInvite);
    Close();
    SRengouConfirmParam param;
    param.Init();
    param.targetForce = target;
    // The player's force is not in finalList yet. The dialog gets a copy with it added at the end;
    // the caller adds it to the real list only when this method returns true.
    param.members = finalList;
    param.members.push_back(pf.id);
    param.mode = 0;
    param.SetTargetRuler();
    // Both conditions are needed, so a dialog that ends without a positive result counts as
    // declining whatever param.joined holds.
    const bool join = RunRengouConfirmDlg(param) && param.joined == 1;
    (void)PlayOfficerVoice(join ? (byRuler ? 96 : 120) : (byRuler ? 59 : 123), pid, speaker, nullptr);
    Args({pid, speaker, Id(r), Id(tr)});
    Speak(pid, join ? kMsgJoin : kMsgDecline);
    Close();
    // The ruler has the last word only when he brought the invitation himself; he then confirms
    // the player's choice, which he can't change here.
    if (byRuler) {
        (void)PlayOfficerVoice(join ? 96 : 97, Id(r), pid, nullptr);
        Args({Id(r), pid, Id(r), Id(tr)});
        Speak(Id(r), join ? kMsgRulerJoin : kMsgRulerDecline);
        Close();
    }
    return join;
}

}  // namespace

void SetCoalitionReachForTests(CoalitionReachFn reach) { ReachForTests() = reach; }

std::vector<int> ListCoalitionMembersAgainst(int t) {
    std::vector<int> members;
    const CBushou* tr = RulerOf(t);
    if (tr == nullptr) return members;
    const CGame& game = GetGameData();
    const CForce& target = ForceAt(t);
    const int pf = GetPlayerForceId();
    const int pid = Id(GetPlayerBushou());
    for (const CForce& k : game.forces) {
        // A partner of 0xFF means none, so a force that has one drops out here, as do the target
        // itself and forces without a ruler.
        if (k.id >= kForces || k.id == t || !k.HasRuler() || GetYouseiPartner(k) != 0xFF) continue;
        const CBushou* kr = RulerOf(k.id);
        if (kr == nullptr || GetBushouKizunaIdById(static_cast<std::uint32_t>(Id(kr)), static_cast<std::uint32_t>(Id(tr))) != -1)
            continue;
        // A level of 7 or more keeps a ruler out, except the player: when he rules, his regard for
        // the target does not decide for him and he is asked instead.
        if (Id(kr) != pid && GetBushouRelationLevelById(static_cast<std::uint32_t>(Id(kr)), static_cast<std::uint32_t>(Id(tr))) >= kRelationLimit)
            continue;
        if (!AreForcesHostile(k.id, t, false, true)) continue;
        if (k.id == pf && pid != Id(kr) && pid != ReadBushouId(k.juushinId[0])) continue;
        // Last on purpose of cost: it may walk all pairs of cities, while the tests above read a
        // few values for each force.
        if (CanAttack(k, target)) members.push_back(k.id);
    }
    return members;
}

void ProcessCoalitions() {
    CGame& game = GetGameData();
    if (IsHeroScenario(game.state.scenarioNo) || !HasHistoryDiverged(0) || game.state.sceneMode == kFieldBattle) return;
    const int pf = GetPlayerForceId();
    const int difficulty = GetGameLevel();
    const int today = game.GetDayCount();
    std::vector<int> troops(kForces, 0);
    std::vector<int> infamous;
    for (const CForce& f : game.forces) {
        // Only at difficulty 0 can another force become the target. At the others the player's
        // force is the sole one examined, and skipped forces keep 0 in troops.
        if (f.id >= kForces || !f.HasRuler() || (difficulty != 0 && f.id != pf)) continue;
        troops[f.id] = ForceTroops(f);
        if (GetForceBrokeFaithUntilDay(f) > today) infamous.push_back(f.id);
    }
    // One force must lead in both cities and troops to be a candidate by strength. At difficulty
    // 0, A with 12 cities and 600000 troops and B with 9 cities and 700000 give mostCities A and
    // mostTroops B, so neither qualifies. On a tie the force met first stays.
    int mostCities = -1;
    int mostCityCount = -1;
    int mostTroops = -1;
    for (const CForce& f : game.forces) {
        if (f.id >= kForces || !f.HasRuler() || (difficulty != 0 && f.id != pf) || Contains(infamous, f.id)) continue;
        if (troops[f.id] < StrengthThreshold(difficulty)) continue;
        const int cities = ListForceCities(&f, nullptr);
        if (cities > mostCityCount) {
            mostCityCount = cities;
            mostCities = f.id;
        }
        if (mostTroops < 0 || troops[f.id] > troops[mostTroops]) mostTroops = f.id;
    }
    // Forces that broke faith are candidates whatever their strength; the threshold was applied
    // only to the others.
    std::vector<int> candidates = infamous;
    if (mostCities >= 0 && mostCities == mostTroops) candidates.push_back(mostCities);
    if (candidates.empty()) return;
    // The id breaks ties, so the order is fully determined. Only the front candidate is tried: if
    // its coalition fails below, the next one gets no attempt in this call.
    std::sort(candidates.begin(), candidates.end(), [&troops](int a, int b) {
        if (troops[a] != troops[b]) return troops[a] > troops[b];
        return a < b;
    });
    const int t = candidates.front();
    CBushou* tr = RulerOf(t);
    if (tr == nullptr) return;
    CBushou* p = GetPlayerBushou();
    const int pid = Id(p);

    std::vector<int> members = ListCoalitionMembersAgainst(t);
    auto influence = [](int f) {
        const CBushou* r = RulerOf(f);
        return r != nullptr ? static_cast<int>(r->intimacyTotal) : 0;
    };
    // The most influential ruler comes first. This order later decides the leader, so it must be
    // kept until he is picked.
    SortRecordList(members, [&influence](int a, int b) {
        if (influence(a) != influence(b)) return influence(a) > influence(b);
        return a < b;
    });
    // An intimacyTotal of 25000 gives 25 + 30 = 55, so rolls 0 to 54 succeed. From 70000 on the
    // chance is capped at 100.
    const int chance = std::min(static_cast<int>(tr->intimacyTotal) / kInfluencePerPoint + kChanceBase, 100);
    const int r = SeededRandom(100, 1, t, 0, 0, 0, 0);
    // This figure is protected only while he rules a force other than the player's.
    const bool spared = Id(tr) == GetHistoryFigures().coalitionSpared && t != pf;
    // A target id below kForces means that a coalition already exists. The minimum of three counts
    // the player's force too, since he has not answered yet.
    if (today < kFirstYearDays || game.state.coalitionTargetForce < kForces || spared ||
        static_cast<int>(members.size()) < kMinMembers || r >= chance)
        return;

    std::vector<int> finalList;
    for (const int m : members) {
        const CForce& f = ForceAt(m);
        // The player's force is held back here and returns only through AskPlayer.
        if (m == pf || (pid >= 0 && (f.GetRulerId() == pid || ReadBushouId(f.juushinId[0]) == pid))) continue;
        finalList.push_back(m);
    }
    const int post = ReadBushouPost(p);
    if (pf >= 0 && p != nullptr && Contains(members, pf)) {
        if (AskPlayer(*p, ForceAt(pf), t, tr, finalList)) finalList.push_back(pf);
    }
    int leader = -1;
    // The leader is the first in influence order who really takes part. If the player's ruler
    // stands first but the invitation is declined, the next member leads.
    for (const int m : members) {
        if (Contains(finalList, m)) {
            leader = m;
            break;
        }
    }
    const CBushou* lr = RulerOf(leader);
    if (leader >= 0) {
        Args({Id(lr), Id(tr)});
        int x = 0;
        int z = 0;
        GetCityMapPosition(tr->GetCityId(), &x, &z);
        const std::string text = GetMessage(kEntryFormed);
        (void)AddForceMonthEntry(leader, text.c_str(), x, z);
    }
    if (t == pf) {
        // The scene and the dialog in mode 1 depend on the player's post, but the sound after them
        // plays whenever his force is the target.
        if (post == 0 || post == 1 || post == 3) {
            (void)PlayOfficerVoice(114, kNarrator, pid, nullptr);
            Args({kNarrator, pid, Id(tr), Id(lr)});
            Speak(kNarrator, kMsgAgainstUs);
            Close();
            SRengouConfirmParam param;
            param.Init();
            param.targetForce = t;
            param.members = finalList;
            param.mode = 1;
            param.SetTargetRuler();
            (void)RunRengouConfirmDlg(param);
            (void)PlayOfficerVoice(91, pid, kNarrator, nullptr);
            Args({pid, kNarrator, Id(lr)});
            Speak(pid, kMsgAgainstUsReply);
            Close();
        }
        (void)PlaySe(kSeBad);
    } else if (pf >= 0 && Contains(finalList, pf)) {
        (void)PlaySe(kSeGood);
    }
    // Shown to the player even when his force is neither target nor member.
    Args({Id(tr), Id(lr)});
    GetMessageWin().ShowStillMessage(kCoalitionStill, GetMessage(kMsgFormed));
    Close();
    std::vector<CForce*> records;
    // FormCoalition takes pointers to the live force records in the game data, not copies.
    for (const int m : finalList) records.push_back(&ForceAt(m));
    FormCoalition(records, leader, t, -1, false);
    for (const int m : finalList)
        if (CBushou* mr = RulerOf(m)) ChangeBushouIntimacy(tr, mr, 0, true, true, 0, kTargetIntimacy, false);
    // Runs over ordered pairs, so two rulers get one call in each direction: four members make 12
    // calls.
    for (const int a : finalList) {
        for (const int b : finalList) {
            CBushou* ar = RulerOf(a);
            CBushou* br = RulerOf(b);
            if (a != b && ar != nullptr && br != nullptr) ChangeBushouIntimacy(ar, br, kIntimacyRaiseBy5, false, true, 0, 0, false);
        }
    }
}

void ProcessCoalitionTerm() {
    CGame& game = GetGameData();
    GameStateBlock& s = game.state;
    // Zero means that no term is running. Leaving here also keeps the subtraction below from going
    // under zero.
    if (s.coalitionCounter == 0) return;
    // A larger value is first cut to 60, so 200 becomes 59, while 25 becomes 24.
    s.coalitionCounter = static_cast<std::uint8_t>(std::min<int>(s.coalitionCounter, kMonthsMax) - 1);
    const int target = ReadForceId(s.coalitionTargetForce);
    const int pf = GetPlayerForceId();
    const CBushou* p = GetPlayerBushou();
    const int post = ReadBushouPost(p);
    const bool pfMember = pf >= 0 && IsCoalitionMember(ForceAt(pf));
    // Tested for equality after the decrement, so the warning comes in the one month when 4 turns
    // into 3, and only to a ruling player whose force has no victory yet.
    if (s.coalitionCounter == kWarnMonths && pf >= 0 && post == 0 && pfMember && !HasCoalitionVictory(ForceAt(pf))) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetForceArg(pf, 0);
        m.SetNumberArg(kWarnMonths, 0);
        RulerHomeEntry(pf, pf, kEntryEndingSoon);
        // The history entry named the player's force, while the message names the target, so the
        // arguments are set anew.
        m.ClearArgs();
        m.SetForceArg(target, 0);
        m.SetNumberArg(kWarnMonths, 0);
        ShowPlain(kMsgEndingSoon);
    }
    if (s.coalitionCounter != 0) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(target, 0);
    // Without a valid target there is no entry, but the settlement below still runs.
    if (target >= 0) RulerHomeEntry(target, target, kEntryEnded);
    if (p != nullptr && p->state == kBushouServing && pf >= 0 && (pfMember || pf == target)) {
        m.ClearArgs();
        m.SetForceArg(target, 0);
        ShowPlain(kMsgEnded);
    }
    // The members with a victory are collected before the others are charged, since each of them
    // lowers his regard for every member without one.
    std::vector<int> active;
    for (const CForce& f : game.forces)
        if (f.id < kForces && f.HasRuler() && IsCoalitionMember(f) && HasCoalitionVictory(f)) active.push_back(f.id);
    const int today = game.GetDayCount();
    for (CForce& e : game.forces) {
        if (e.id >= kForces || !e.HasRuler() || !IsCoalitionMember(e) || HasCoalitionVictory(e)) continue;
        if (post == 0 && e.id == pf) {
            m.ClearArgs();
            m.SetForceArgs(e.id, target);
            ShowPlain(kMsgLazy);
        }
        // With kLazyInfamyDays at 0 the date written is today, which ProcessCoalitions does not
        // count as infamy because it asks for a later day. The clamp keeps the date within 0 to
        // 65535.
        SetForceBrokeFaithUntilDay(e, std::clamp(today + kLazyInfamyDays, 0, kDayMax));
        CBushou* er = RulerOf(e.id);
        if (er != nullptr) (void)er->AddRepute(0, kLazyRenown);
        for (const int a : active)
            if (CBushou* ar = RulerOf(a); ar != nullptr && er != nullptr)
                ChangeBushouIntimacy(ar, er, kIntimacyLowerBy3, false, true, 0, 0, false);
        std::vector<CCity*> cities;
        (void)ListForceCities(&e, &cities);
        for (const CCity* city : cities) {
            for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
                CBushou* o = FindBushou(ReadBushouId(id));
                if (o == nullptr) continue;
                // Codes above 4 count as 0, so such an officer would lose nothing at any tuning.
                // With the factor at 0 the gauge is only clamped to 0 to 255.
                const int valuation = o->reputeCode[0] <= 4 ? o->reputeCode[0] : 0;
                o->SetGauge(std::clamp(o->GetGauge() - valuation * kLazyGaugePerValuation, 0, 255));
            }
        }
    }
    // Has to stay last: the loops above still ask who is a member and who has a victory.
    DissolveCoalition(false);
}
