/*
 * Carries a council letter from its record to its outcome in the game data. RunHyoujouMeeting
 * drives the order: Init reads the letter into a setting, Prepare splits the members into present
 * and absent and builds the tables the proposals use, Run walks the phases, and Finish applies the
 * outcome and takes the letters back. All steps share the one setting, whose adoptedKind is the
 * switch in Finish: -1 means the council failed for want of its host, anything else that the
 * adopted objective is to be applied. Once Stopped turns true, the remaining phases and Finish do
 * nothing.
 */
#include "command/council_meeting.h"

#include <algorithm>
#include <cstddef>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "command/command_frame.h"
#include "command/main_screen_layers.h"
#include "ui/system/help_once.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "march/target_ref.h"
#include "rules/attack_feasibility.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/council_orders.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/ninmujou_rules.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "sound/sound_entry.h"
#include "stage/routes/map_routes.h"
#include "text/message_manager.h"

namespace {

constexpr int kInCity = 1;
constexpr int kEndedByCouncil = 2;
constexpr int kRouteBound = 120;
// Unreachable pairs get a huge cost, so comparisons by cost put them last. kRouteUnknown marks a
// pair not yet searched; RouteCost turns negative search results into kNoRoute, so a stored result
// can't be mistaken for it.
constexpr int kNoRoute = 1 << 30;
constexpr int kRouteUnknown = -2;
constexpr int kMsgHostAbsentToHost = 10219;
constexpr int kMsgHostAbsentToOthers = 10220;
constexpr int kMsgHostAbsent = 10218;

void Lower3(CBushou* from, CBushou* toward) {
    ChangeBushouIntimacy(from, toward, kIntimacyFall3, false, false, 0, 0, false);
}

}  // namespace

void CHyoujouParam::Reset() {
    letter = -1;
    host = -1;
    members.clear();
    absent.clear();
    councilCity = force = corps = city = -1;
    noPlayer = true;
    playerAbsent = false;
    kind = hyoujou_council::kNone;
    adoptedKind = -1;
    cities.clear();
    hostileNeighbours.clear();
}

// Expects a Reset beforehand: host, councilCity, absent, playerAbsent and adoptedKind are not
// cleared on the normal path and would keep values from an earlier letter.
void CHyoujouParam::Init() {
    const int id = letter;
    if (id < 0 || id >= CNinmujou::kCount) {
        Reset();
        return;
    }
    CGame& game = GetGameData();
    const CNinmujou& n = game.ninmujous[static_cast<std::size_t>(id)];
    // Letter kinds 40, 41 and 42 map onto the council kinds by subtracting 40, so 41 gives 1, a
    // corps council.
    if (n.letterKind < 40 || n.letterKind > 42) {
        Reset();
        return;
    }
    kind = n.letterKind - 40;
    members.clear();
    noPlayer = true;
    for (int i = 0; i < CNinmujou::kSlotCount; ++i) {
        CBushou* officer = FindBushou(n.GetBushouId(i));
        // The slots are read as a list packed from the front: the first one that names no officer
        // ends it, and later slots are not looked at.
        if (officer == nullptr) break;
        members.push_back(officer);
        if (IsPlayerBushouRecord(officer)) noPlayer = false;
        // A city council is hosted by a corps leader, the other two by a ruler. The loop does not
        // stop at a match, so with several the last one is host, and the meeting place is his
        // city.
        const bool head = kind == hyoujou_council::kCity ? IsBushouGundanLeader(officer) : IsBushouRuler(officer);
        if (head) {
            host = officer->id;
            councilCity = officer->GetCityId();
        }
    }
    const CBushou* h = FindBushou(host);
    if (h == nullptr) {
        // Without a host nothing read so far is usable, so everything is cleared, but the letter
        // id is put back so that the setting still tells which letter it came from.
        Reset();
        letter = id;
        return;
    }
    const CForce* f = FindBushouForce(h);
    force = f == nullptr ? -1 : f->id;
    cities.clear();
    if (kind == hyoujou_council::kForce) {
        for (CCity& c : game.cities) {
            if (force >= 0 && GetCityForceIdById(c.id) == force) cities.push_back(&c);
        }
    } else if (kind == hyoujou_council::kCorps) {
        corps = n.GetTargetWord(1);
        for (CCity& c : game.cities) {
            if (corps >= 0 && c.gundanId == corps) cities.push_back(&c);
        }
    } else {
        city = n.GetTargetWord(1);
        const CCity* c = FindCity(city);
        corps = c == nullptr || c->gundanId >= CGundan::kCount ? -1 : c->gundanId;
        if (CCity* own = FindCity(city)) cities.push_back(own);
    }
    ListHostileNeighbourCities(hostileNeighbours, cities, force);
}

void ListHostileNeighbourCities(std::vector<CCity*>& out, const std::vector<CCity*>& cities, int force) {
    out.clear();
    const CForce* own = FindForce(force);
    const bool ownRuler = own != nullptr && FindBushou(own->GetRulerId()) != nullptr;
    for (CCity& c : GetGameData().cities) {
        const int owner = GetCityForceIdById(c.id);
        // The check on force matters when the council has none: a force of -1 must not count as
        // the owner of cities whose owner id is also negative.
        if (owner == force && force >= 0) continue;
        const bool near = std::any_of(cities.begin(), cities.end(), [&c](const CCity* x) { return IsInCityList(x, &c); });
        if (!near) continue;
        const CForce* other = FindForce(owner);
        if (other == nullptr) {
            out.push_back(&c);
            continue;
        }
        // ownRuler implies that own is not null, so this test has to come before own is
        // dereferenced below.
        if (FindBushou(other->GetRulerId()) == nullptr || !ownRuler) continue;
        if (own->GetDiploValue1(static_cast<unsigned>(owner)) == 0 && own->GetDiploValue2(static_cast<unsigned>(owner)) == 0) {
            out.push_back(&c);
        }
    }
}

bool CHyoujouExec::Stopped() const { return frame_services::IsQuitRequested() || StrategyLoopMode >= kLoopLeave; }

// The player's officer must also have the location kind kInCity; for the others the present city
// alone decides. With no council city nobody attends.
bool CHyoujouExec::IsAttending(const CBushou* officer) const {
    if (officer == nullptr || setting.councilCity < 0 || officer->GetPresentCityId() != setting.councilCity) return false;
    return !IsPlayerBushouRecord(officer) || officer->GetLocationKind() == kInCity;
}

// Returns false in two cases: the host can't be found, or he is not attending. Only the second
// calls Finish from here, because the caller skips Run and Finish on false.
bool CHyoujouExec::Prepare() {
    CHyoujouParam& s = setting;
    s.absent.clear();
    std::vector<CBushou*> present;
    for (CBushou* m : s.members) {
        if (IsAttending(m)) {
            present.push_back(m);
            continue;
        }
        s.absent.push_back(m);
        // Setting noPlayer as well makes PlayerAttends false, so a council the player stays away
        // from runs without his dialogs.
        if (IsPlayerBushouRecord(m)) s.noPlayer = s.playerAbsent = true;
    }
    // From here on members holds only those present; the others stay in absent for the intimacy
    // losses and the return of the letters.
    s.members = present;
    if (FindBushou(s.host) == nullptr) {
        s.adoptedKind = -1;
        return false;
    }
    if (!IsAttending(FindBushou(s.host))) {
        // The -1 must be set before Finish, which reads it to choose ApplyHostAbsent over
        // ApplyDecision.
        s.adoptedKind = -1;
        Finish();
        return false;
    }
    placeId = s.kind == hyoujou_council::kForce ? s.force : s.kind == hyoujou_council::kCorps ? s.corps : s.city;
    debateWinner = -1;
    councilCities.clear();
    if (s.kind == hyoujou_council::kCorps) {
        if (const CGundan* corps = FindGundan(s.corps)) {
            for (const std::uint16_t id : corps->cityList) {
                if (CCity* c = FindCity(id)) councilCities.push_back(c);
            }
        }
    } else if (s.kind == hyoujou_council::kCity) {
        if (CCity* c = FindCity(s.city)) councilCities.push_back(c);
    } else {
        (void)ListForceCitiesById(s.force, &councilCities);
    }
    std::vector<std::uint8_t> reach;
    const std::vector<const CCity*> starts(councilCities.begin(), councilCities.end());
    SpreadFriendlyCityReach(&reach, starts, s.force);
    // Cities beyond the end of the returned table count as not reachable.
    for (std::size_t i = 0; i < reachable.size(); ++i) reachable[i] = i < reach.size() ? reach[i] : 0;
    troops.fill(0);
    for (const CCity& c : GetGameData().cities) {
        const int f = GetCityForceIdById(c.id);
        if (f >= 0 && f < CForce::kCount && troops[static_cast<std::size_t>(f)] == 0) {
            // The added 1 keeps 0 free to mean "not counted yet". A force with no troops is stored
            // as 1, so its further cities don't trigger another count.
            troops[static_cast<std::size_t>(f)] = GetForceTotalTroopsById(f) + 1;
        }
    }
    // The moderator: the most senior member by service and rank besides the host.
    moderator = -1;
    int best = 0;
    for (const CBushou* m : s.members) {
        if (m->id == s.host) continue;
        const int year = std::clamp<int>(m->serviceStartYear, -400, 300);
        // One step of rank weighs 700, the full width of the clamped year term (0 to 700), so the
        // year can at most level a one-step difference in rank. For example, rank value 2 with
        // year 200 gives 600 + 6 * 700 = 4800, and rank value 3 with year 300 gives 700 + 5 * 700
        // = 4200. On equal keys the earlier member stays.
        const int key = year + 400 + (8 - GetBushouKaikyuu(m)) * 700;
        if (key > best) {
            best = key;
            moderator = m->id;
        }
    }
    // Drops costs from an earlier meeting; the table itself is refilled only when RouteCost is
    // first called.
    routeCacheReady_ = false;
    return true;
}

int CHyoujouExec::RouteCost(int fromCity, int toCity) {
    const CCity* a = FindCity(fromCity);
    const CCity* b = FindCity(toCity);
    if (a == nullptr || b == nullptr) return kNoRoute;
    if (!routeCacheReady_) {
        routeCache_.fill(kRouteUnknown);
        routeCacheReady_ = true;
    }
    // The two directions are separate entries: 3 to 7 is index 187, 7 to 3 is index 427. With
    // cacheRoutes off the entry is still written but not read back, so each call searches again.
    int& cached = routeCache_[static_cast<std::size_t>(fromCity * 60 + toCity)];
    if (cacheRoutes && cached != kRouteUnknown) return cached;
    STargetRef from;
    STargetRef to;
    from.SetCity(a);
    to.SetCity(b);
    ++routeSearches;
    const int cost = FindRouteCost(from, to, kRouteBound, 0, nullptr, nullptr);
    cached = cost < 0 ? kNoRoute : cost;
    return cached;
}

void CHyoujouExec::Run() {
    // Read once, so that the layers hidden here are shown again at the end under the same
    // condition, even when the meeting is stopped halfway.
    const bool attends = PlayerAttends();
    if (attends) {
        ShowMainScreenLayers(false, false);
        ShowHelpOnce(1);
    }
    if (!Stopped()) RunOpening();
    if (!Stopped()) CollectProposals();
    if (!Stopped()) PresentProposals();
    if (!Stopped()) RunPlayerProposal();
    if (!Stopped()) RunVote();
    if (!Stopped()) RunDecision();
    if (attends) ShowMainScreenLayers(true, false);
}

void CHyoujouExec::Finish() {
    if (Stopped()) return;
    if (FindBushou(setting.host) != nullptr) {
        if (setting.adoptedKind == -1) ApplyHostAbsent();
        else ApplyDecision();
    }
    ReturnLetters();
}

void CHyoujouExec::ApplyHostAbsent() {
    CBushou* host = FindBushou(setting.host);
    if (host == nullptr) return;
    const int player = GetPlayerBushouId();
    CMessageManager& args = GetMessageManager();
    // Both tests are needed: a player who is the absent host has noPlayer set, so PlayerAttends
    // alone would leave him without the message.
    if (IsPlayerBushouRecord(host) || PlayerAttends()) {
        PlayOfficerVoiceKind(command_voice::kEnvoy971, kMessengerBushou, -1, nullptr);
        args.ClearArgs();
        args.SetCityArg(setting.councilCity, 0);
        if (IsPlayerBushouRecord(host)) {
            args.SetBushouArgs(kMessengerBushou, host->id, -1, -1, -1);
            SayCommandMessage(kMessengerBushou, kMsgHostAbsentToHost);
            if (setting.members.size() >= 2) SayCommandMessage(kMessengerBushou, kMsgHostAbsentToOthers);
        } else {
            args.SetBushouArgs(kMessengerBushou, player, host->id, -1, -1);
            SayCommandMessage(kMessengerBushou, kMsgHostAbsent);
        }
        CloseCommandMessages();
    }
    // The absent host loses standing with each member who came, whether or not the player was
    // told.
    for (CBushou* m : setting.members) Lower3(m, host);
}

void CHyoujouExec::ApplyDecision() {
    const int today = GetGameData().GetDayCount();
    const CHyoujouMokuhyouParam& a = adopted;
    std::array<std::int32_t, 5> goals{};
    for (std::size_t i = 0; i < goals.size(); ++i) goals[i] = a.targets[i];
    switch (setting.kind) {
    case hyoujou_council::kForce:
        if (CForce* f = FindForce(setting.force)) {
            // The running order is closed before SetPolicy writes the new one; the other way round
            // FinishForceOrder would be handed a record already holding the new objective. Corps
            // and city follow the same order.
            FinishForceOrder(f, kEndedByCouncil, false);
            f->SetPolicy(a.kind, goals, a.duration, a.difficulty, today);
        }
        break;
    case hyoujou_council::kCorps:
        if (CGundan* g = FindGundan(setting.corps)) {
            FinishGundanOrder(g, kEndedByCouncil, false);
            g->SetPolicy(a.kind, goals, a.duration, a.difficulty, today);
        }
        break;
    case hyoujou_council::kCity:
        if (CCity* c = FindCity(setting.city)) {
            FinishCityOrder(c, kEndedByCouncil, false);
            c->SetPolicy(a.kind, goals, a.duration, a.difficulty, today);
        }
        break;
    default: break;
    }
    // Each present member thinks less of each absent one: three present and two absent make six
    // changes.
    for (CBushou* away : setting.absent) {
        for (CBushou* m : setting.members) Lower3(m, away);
    }
    CBushou* winner = FindBushou(a.proposer);
    CBushou* host = FindBushou(setting.host);
    for (const CHyoujouMokuhyouParam& p : proposals) {
        for (CBushou* s : p.supporters) ChangeBushouIntimacy(winner, s, kIntimacyRise5, false, false, 0, 0, false);
        if (p.proposer == setting.host) continue;
        // Toward the host, the adopted proposer and his supporters rise. The losing sides fall by
        // the small step when mostVotes is set and by the large one otherwise. The host's own
        // proposal is skipped above, supporters included.
        const int kind = p.proposer == a.proposer ? kIntimacyRise5 : mostVotes ? kIntimacyFall1 : kIntimacyFall5;
        ChangeBushouIntimacy(FindBushou(p.proposer), host, kind, false, false, 0, 0, false);
        for (CBushou* s : p.supporters) ChangeBushouIntimacy(s, host, kind, false, false, 0, 0, false);
    }
}

// Covers present and absent alike, since both were given the letter. The navigation is refreshed
// once, after all letters are gone, and only if the player's officer was among them.
void CHyoujouExec::ReturnLetters() {
    bool player = false;
    for (const std::vector<CBushou*>* list : {&setting.members, &setting.absent}) {
        for (CBushou* m : *list) {
            SetBushouNinmujou(m, -1, false, false, false);
            player = player || IsPlayerBushouRecord(m);
        }
    }
    if (player) UpdateMainLineNavi();
}

bool RunHyoujouMeeting(int letterId) {
    CHyoujouExec exec;
    CHyoujouParam setting;
    setting.Reset();
    // Has to follow Reset, which sets letter to -1, and precede Init, which reads it.
    setting.letter = letterId;
    setting.Init();
    exec.setting.CopyFrom(setting);
    // False does not mean that nothing changed: with an absent host, Prepare has already applied
    // the intimacy losses and returned the letters.
    if (!exec.Prepare()) return false;
    exec.Run();
    exec.Finish();
    return true;
}
