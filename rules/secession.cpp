/*
 * Plays out an officer's revolt against his ruler and sorts out who would join it.
 * ListSecessionPartners divides officers into willing and unwilling partners, while
 * RunBushouSecession takes a list of partners and carries out the revolt itself. It fixes the
 * territory at stake, splits its officers into followers and refusers, puts the question to the
 * player if he lives there, decides the outcome and then plays the speeches. Succeed moves cities,
 * corps and officers into the new force; a failed revolt releases the followers instead. The steps
 * change the shared game records, so lists that depend on the old ownership are drawn up before
 * the new force is founded.
 */
#include "rules/secession.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_recruit.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_owner.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/force_payments.h"
#include "rules/gundan_rules.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "stage/routes/city_distance.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kNone = -1;
constexpr int kFree = 2;
constexpr int kSecessionServing = 3;
// Close and StampSet turn away ids from this one on before they use them as an index.
constexpr int kRelationOfficers = 1000;
constexpr int kRenownLoss = -1000;
constexpr int kRulerFall = -300;
constexpr int kConditionFallen = 2;
constexpr int kPlayerStateLeft = 2;
constexpr int kSkillPersuasion = 8;

using List = std::vector<CBushou*>;

int Id(const CBushou* o) { return ReadOwnBushouId(o); }
bool Has(const List& list, const CBushou* o) { return o != nullptr && std::find(list.begin(), list.end(), o) != list.end(); }
// A code above 4 reads as -1, and the formulas use that as a number: 100 - Trait gives 96 to 100
// for the codes 4 to 0, and 101 for such a code.
int Trait(const CBushou& o) { return o.profileCodeA <= 4 ? o.profileCodeA : -1; }
int Loyalty(const CBushou& o) { return o.GetGauge(); }
int Post(const CBushou& o) { return o.GetPost(); }

// o's closeness toward t, clamped to -100..100; 0 toward an id of 1000 or more or none.
int Close(const CBushou& o, const CBushou* t) {
    const int id = Id(t);
    if (id < 0 || id >= kRelationOfficers) return 0;
    return std::clamp(o.GetIntimacyRaw(id), -100, 100);
}

// A kind outside the table becomes kNone, so callers may test the sign alone and then ask for the
// level.
int Bond(const CBushou* o, const CBushou* t) {
    const int k = GetBushouKizunaId(o, t);
    return k >= 0 && k < CKizuna::kCount ? k : kNone;
}

int Rel(const CBushou* o, const CBushou* t) { return GetBushouRelationLevel(o, t); }
int Dist(const CBushou* o, const CBushou* t) { return GetCompatibilityDistance(o, t); }

bool StampSet(bool d, const CBushou& o) {
    const int id = Id(&o);
    if (id < 0 || id >= kRelationOfficers) return false;
    const CPlayer& player = GetGameData().player;
    const unsigned uid = static_cast<unsigned>(id);
    return (d ? player.GetDayStampD(uid) : player.GetDayStampC(uid)) != 0;
}

CBushou* Ruler(const CBushou* o) { return FindBushou(GetBushouRulerId(o)); }

CCity* City(int id) { return id >= 0 && id < CCity::kCount ? &GetGameData().cities[static_cast<std::size_t>(id)] : nullptr; }

List OfficersOf(const CCity& city) {
    List out;
    const auto& list = city.officerLists[CCity::kServingOfficers];
    for (std::size_t n = 0; n < list.Size(); ++n)
        if (CBushou* o = FindBushou(ReadBushouId(list.At(n)))) out.push_back(o);
    return out;
}

// One officer of the territory: a follower (true) or a refuser (false).
bool Follows(const CBushou& o, const CBushou& a, const CBushou* r, bool y) {
    // The tests run in a fixed order and the first that applies decides: refusals, then the
    // grounds that suffice alone, then the score. Moving one changes who follows.
    if (Post(o) < Post(a)) return false;
    const int kR = Bond(&o, r);
    const int kA = Bond(&o, &a);
    const int lR = kR < 0 ? -1 : GetKizunaLevel(kR);
    const int lA = kA < 0 ? -1 : GetKizunaLevel(kA);
    // A bond with the ruler holds him back unless his bond with the rebel is of at least the same
    // level. Equal levels only let him go on to the later tests; to follow for the bond alone, the
    // rebel's must be strictly higher.
    if (kR >= 0 && !(kA >= 0 && lA >= lR)) return false;
    // With trait 3 he refuses from loyalty 97 on. Only a rebel who is the player gets past this,
    // through a bond no weaker than the ruler's.
    if (Loyalty(o) >= 100 - Trait(o) && !(y && kA >= 0 && lA >= lR)) return false;
    if (Rel(&o, r) >= 7 && Close(o, &a) < Close(o, r)) return false;
    if (Rel(&o, &a) <= 1) return false;
    if (kA >= 0 && (kR < 0 || lR < lA)) return true;
    if (Loyalty(o) <= 30) return true;
    if (Rel(&o, &a) >= 7 && Close(o, r) < Close(o, &a)) return true;
    if (Rel(&o, r) == 0) return true;
    if (y && StampSet(true, o)) return true;
    // Each part stops at 0, so high loyalty can't eat up points won by closeness. Example for a
    // rebel who is not the player: trait 2 and loyalty 50 give 60 - 50 = 10, distances of 60 to
    // the ruler and 20 to the rebel give 4, closeness 90 gives 40; the sum 54 reaches 51 and he
    // follows.
    int u = std::max(0, (5 - Trait(o)) * 20 - Loyalty(o)) + std::max(0, (Dist(&o, r) - Dist(&o, &a)) / 10) +
            std::max(0, Close(o, &a) - 50);
    if (y) u += (StampSet(true, o) ? 20 : 0) + (StampSet(false, o) ? 10 : 0);
    return std::min(u, 100) >= 51;
}

// The arguments belong to the one shared message manager, so they are set anew just before a text
// is fetched. A city argument has to be added after this call, which clears the old ones.
void Args(int s0, int s1, int s2, int s3) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(s0, s1, s2, s3, -1);
}

void Speak(int speaker, int message) {
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(message)));
}

void CloseWindow() { GetMessageWin().CloseMessage(true); }

int EffectiveAbility(const CBushou* o, int n) { return GetBushouEffectiveAbility(o, n, true); }

// The order in which followers and refusers speak: the rebel's own key is 0.
std::vector<int> SpeakingKeys(const List& list, const CBushou& a) {
    // The keys stand in the order of the list, one for each entry, as the sort pairs them by
    // position.
    std::vector<int> keys;
    for (const CBushou* f : list) {
        if (f == &a) {
            keys.push_back(0);
            continue;
        }
        const int bond = Bond(f, &a);
        const int v = bond < 0 ? 0 : 1 + GetKizunaLevel(bond);
        int c = std::max({EffectiveAbility(f, 3), EffectiveAbility(f, 2), EffectiveAbility(f, 1), EffectiveAbility(f, 0)}) + 4 * v;
        // Doubling puts an officer of the rebel's home city ahead of a stranger of equal worth: 80
        // becomes 161.
        if (f->GetCityId() == a.GetCityId()) c = 2 * c + 1;
        // Packs three criteria into one number. A point of c weighs 260000, the whole span of
        // closeness from -100 to 100; a point of closeness weighs 1300, more than any gap between
        // ids below 1000; the lower id gets the larger key. With c 80, closeness 50 and id 10 the
        // key is 20800000 + 65000 - 10 + 131300 = 20996290.
        keys.push_back(c * 260000 + Close(*f, &a) * 1300 - Id(f) + 131300);
    }
    return keys;
}

void AddHistory(int message, int force, const CBushou& a) {
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(&a, &x, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), force, GetMessage(static_cast<std::uint32_t>(message)), x, z);
}

// The followers' renown falls, they grow close to the rebel and their ruler turns against them.
void MarkFollowers(const List& followers, CBushou* a, CBushou* r) {
    // The rebel is himself among the followers, so he loses renown and his ruler's favour too;
    // only the step toward himself is left out.
    for (CBushou* f : followers) {
        AddBushouRenown(f, kRenownLoss);
        if (f != a) ChangeBushouIntimacy(a, f, kIntimacyRise10, true, false, 0, 0, false);
        if (r != nullptr) ChangeBushouIntimacy(r, f, kIntimacyFall10, false, false, 0, kRulerFall, false);
    }
}

// The cities that go with the rebel: his home city, and each other city whose governor follows
// him and where no force's ruler and no refusing corps leader is listed.
std::vector<CCity*> CitiesThatGo(const std::vector<CCity*>& territory, const CBushou& a, const List& followers) {
    std::vector<CCity*> going;
    for (CCity* c : territory) {
        if (c == nullptr) continue;
        // The home city goes without a look at its governor or its officers.
        if (c->id == a.GetCityId()) {
            going.push_back(c);
            continue;
        }
        const CBushou* governor = FindBushou(ReadBushouId(c->taishuId));
        const List officers = OfficersOf(*c);
        // The governor must also stand in the city's own list of serving officers; being named as
        // governor is not enough.
        if (governor == nullptr || !Has(followers, governor) || !Has(officers, governor)) continue;
        bool ok = true;
        for (const CBushou* o : officers)
            if (IsBushouRuler(o) || (IsBushouGundanLeader(o) && !Has(followers, o))) ok = false;
        if (ok) going.push_back(c);
    }
    return going;
}

int CorpsCityCount(int corps) {
    int n = 0;
    for (const CCity& c : GetGameData().cities)
        if (ReadRecordId(c.gundanId, CGundan::kCount) == corps) ++n;
    return n;
}

void Succeed(CBushou* a, CBushou* r, int force, int newForce, const std::vector<CCity*>& territory, List& followers,
             List& refusers, List& speakers) {
    const int aId = Id(a);
    const int rId = Id(r);
    CBushou* player = GetPlayerBushou();
    Args(aId, -1, -1, -1);
    AddHistory(13063, force, *a);
    PlaySe(131);
    Args(aId, rId, -1, -1);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(21, 0);
    GetMessageWin().ShowMessage(GetMessage(13064));
    CloseWindow();
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();

    // Settled before refusers are swept along below, so officers who join that way never bring a
    // further city with them.
    const std::vector<CCity*> going = CitiesThatGo(territory, *a, followers);
    const auto goes = [&going](int city) {
        return std::any_of(going.begin(), going.end(), [city](const CCity* c) { return c->id == city; });
    };
    // Governors who stay speak.
    const int playerCity = player == nullptr ? kNone : player->GetPresentCityId();
    for (CCity* c : territory) {
        // When the revolt is in another force than the player's, only the governor of the city
        // where the player is present speaks.
        if (GetPlayerForceId() != force && c->id != playerCity) continue;
        CBushou* g = FindBushou(ReadBushouId(c->taishuId));
        if (g == nullptr || g == player || g == a || Has(followers, g) || Has(speakers, g)) continue;
        PlayOfficerVoice(95, Id(g), aId, nullptr);
        Args(Id(g), -1, aId, rId);
        GetMessageManager().SetCityArg(c->id, 0);
        Speak(Id(g), 13066);
        CloseWindow();
        // Having spoken against the rebel, he can no longer be swept along in the next step.
        speakers.push_back(g);
    }
    // Refusers swept along by their governor.
    for (CBushou* o : List(refusers)) {
        // The walk goes over a copy, since refusers are erased from the list itself on the way.
        const CCity* home = City(o->GetCityId());
        const CBushou* governor = home == nullptr ? nullptr : FindBushou(ReadBushouId(home->taishuId));
        // He is swept along only if he serves in a city that goes, has not spoken, has a governor
        // with a lower post number and has no bond with the ruler. Below trait 4 his loyalty does
        // not matter; at trait 4 it must be under 96.
        if (o->GetState() != kSecessionServing || home == nullptr || !goes(home->id) || Has(speakers, o) || governor == nullptr ||
            Post(*governor) >= Post(*o) || Bond(o, r) >= 0 || !(Loyalty(*o) < 100 - Trait(*o) || Trait(*o) < 4))
            continue;
        refusers.erase(std::find(refusers.begin(), refusers.end(), o));
        followers.push_back(o);
    }
    // Refusers leave the cities that go, for the nearest city that stays or out of the force.
    std::vector<int> fallback;
    // Collected while the cities still belong to the old force; once the new one is founded,
    // ownership no longer tells which cities stayed.
    for (int c = 0; c < CCity::kCount; ++c)
        if (GetCityForceIdById(c) == force && !goes(c)) fallback.push_back(c);
    for (const CCity* c : going) {
        std::vector<int> order = fallback;
        // Sorted anew for each city that goes, as both the corps and the distances are measured
        // from that city.
        std::stable_sort(order.begin(), order.end(), [c](int c1, int c2) { return CompareCityForRelocation(c->id, c1, c2); });
        // OfficersOf hands back a list of its own, so moving or releasing officers does not
        // disturb the walk.
        for (CBushou* o : OfficersOf(*c)) {
            if (!Has(refusers, o)) continue;
            if (order.empty()) {
                ReleaseBushou(o, aId, false, false);
            } else {
                TransferBushouToCity(Id(o), order.front(), false, false, true);
            }
        }
    }
    (void)FoundForce(a->GetCityId(), aId, newForce, true, false, false);
    // Read only after the founding, because this is the corps that the other cities and the
    // followers are to join.
    const int h = a->GetGundanId();
    for (const CCity* c : going) {
        if (c->id == a->GetCityId()) continue;
        // The old corps is noted before the city is given its new one, as the change of force
        // below is told both.
        const int k = ReadRecordId(c->gundanId, CGundan::kCount);
        if (k < 0) continue;
        const CBushou* leader = FindBushou(GetGameData().gundans[static_cast<std::size_t>(k)].GetLeaderId());
        // The city still counts toward its old corps here, so a count below 2 means it is the last
        // one and the corps goes with it. A corps led by a ruler is spared.
        if (CorpsCityCount(k) < 2 && (leader == nullptr || !IsBushouRuler(leader))) DissolveGundanById(k, CGundan::kCount);
        CCity* city = FindCity(c->id);
        SetCityGundan(city, h);
        HandleCityForceChange(city, k, h, kNone, 0, 0, false);
    }
    // Partners from outside the territory come over here as well; whoever already belongs to the
    // new force is left alone.
    for (CBushou* f : followers)
        if (GetBushouForceId(f) != newForce) MoveBushouToGundan(Id(f), h, a->GetCityId(), kSecessionServing, false, true, false, false);
    MarkFollowers(followers, a, r);
}

}  // namespace

void ListSecessionTerritory(std::vector<CCity*>* out, const CBushou* a) {
    // The reach depends on the rebel's standing: the whole force, the cities of his corps, or just
    // his home city. The list stays empty for an officer without a force, and also when the corps
    // or home city it would come from is lacking.
    out->clear();
    const int force = GetBushouForceId(a);
    if (force < 0) return;
    if (IsBushouForceJuushin(a)) {
        (void)ListForceCitiesById(force, out);
    } else if (IsBushouGundanLeader(a) || IsBushouGundanJuushin(a)) {
        const int corps = a->GetGundanId();
        for (CCity& c : GetGameData().cities)
            if (corps >= 0 && ReadRecordId(c.gundanId, CGundan::kCount) == corps) out->push_back(&c);
    } else if (CCity* home = City(a->GetCityId())) {
        out->push_back(home);
    }
}

void SplitSecessionFollowers(List* followers, List* refusers, CBushou* a, const std::vector<CCity*>& territory,
                             const List& listed) {
    // Both lists are emptied before listed is read, so listed must be a different list from
    // either.
    followers->clear();
    refusers->clear();
    const int force = GetBushouForceId(a);
    if (Id(a) < 0 || force < 0) return;
    const CBushou* r = Ruler(a);
    const bool y = IsPlayerBushouRecord(a);
    // The rebel goes in first and the listed partners follow without being judged; the check on
    // the followers below then keeps them from being entered again.
    followers->push_back(a);
    for (CBushou* q : listed)
        if (q != nullptr) followers->push_back(q);
    for (const CCity* c : territory) {
        if (c == nullptr) continue;
        for (CBushou* o : OfficersOf(*c)) {
            // The player is put in neither list, since RunBushouSecession asks him and enters him
            // by his answer.
            if (Has(*followers, o) || IsPlayerBushouRecord(o)) continue;
            (Follows(*o, *a, r, y) ? followers : refusers)->push_back(o);
        }
    }
}

bool IsSecessionSuccessful(const CBushou* a, const List& followers, const List& refusers, int bonus, int newForce) {
    if (Id(a) < 0) return false;
    // An id out of range asks for a free force. With none left the revolt fails whatever the
    // strengths, as there is no force to found.
    if (newForce < 0 || newForce >= CForce::kCount) newForce = FindFreeForceId();
    if (newForce < 0 || newForce >= CForce::kCount) return false;
    const CBushou* r = Ruler(a);
    // The ruler's home in the same city is tested before the rebel's rank, so it defeats even a
    // corps leader or governor, who would otherwise succeed without a count.
    if (r != nullptr && r->GetCityId() == a->GetCityId()) return false;
    if (IsBushouGundanLeader(a) || IsBushouTaishu(a)) return true;
    // Only officers whose home is the rebel's city count; followers elsewhere add nothing.
    const auto sum = [a](const List& list) {
        int s = 0;
        for (const CBushou* o : list)
            if (o != nullptr && o->GetCityId() == a->GetCityId()) s += EffectiveAbility(o, 1);
        return s;
    };
    // The followers need more than 120 percent of the refusers, in whole numbers. With bonus 10
    // and followers worth 150, refusers worth 130 give 156 and 160 wins; at 134 the limit is 160
    // and the tie fails.
    return bonus + sum(followers) > sum(refusers) * 120 / 100;
}

bool RunBushouSecession(CBushou* a, const List& listed, int bonus) {
    const int aId = Id(a);
    const int force = GetBushouForceId(a);
    // False is returned here with nothing done, and also after a failed revolt that has changed
    // the records, so the result alone does not tell the two apart.
    if (aId < 0 || force < 0) return false;
    CBushou* r = Ruler(a);
    const int rId = Id(r);
    // Chosen once and handed to both the test and Succeed, so that both work with the same force.
    const int newForce = FindFreeForceId();
    std::vector<CCity*> territory;
    ListSecessionTerritory(&territory, a);

    PlayOfficerVoice(96, aId, -1, nullptr);
    Args(aId, -1, rId, -1);
    Speak(aId, 13057);
    CloseWindow();

    List followers;
    List refusers;
    SplitSecessionFollowers(&followers, &refusers, a, territory, listed);

    CBushou* player = GetPlayerBushou();
    const int pId = Id(player);
    // The player who rules the force is not asked to rise against himself.
    const bool ask = player != nullptr && player != a && player != r && player->GetState() == kSecessionServing &&
                     !Has(listed, player) &&
                     std::any_of(territory.begin(), territory.end(),
                                 [player](const CCity* c) { return c != nullptr && c->id == player->GetCityId(); });
    if (ask) {
        PlayOfficerVoice(114, kMessengerBushou, pId, nullptr);
        Args(kMessengerBushou, -1, aId, -1);
        Speak(kMessengerBushou, 13058);
        CloseWindow();
        Args(aId, -1, -1, -1);
        if (RunYesNoBox(GetMessage(13059), true)) {
            PlayOfficerVoice(127, pId, aId, nullptr);
            Args(pId, -1, aId, -1);
            Speak(pId, 13060);
            CloseWindow();
            followers.push_back(player);
        } else {
            refusers.push_back(player);
        }
    }
    // Decided after the player's answer, since he adds to one side if he lives in the rebel's
    // city, and before the speeches, which have no effect on it.
    const bool success = IsSecessionSuccessful(a, followers, refusers, bonus, newForce);

    List speakers;
    if (player == a || ask) {
        List order = followers;
        SortBushouListByValue(order, SpeakingKeys(order, *a), false);
        // Counted apart from the position in the list, because the player and the rebel are passed
        // over without using up one of the three turns.
        int spoken = 0;
        for (CBushou* f : order) {
            if (spoken == 3) break;
            if (f == player || f == a) continue;
            PlayOfficerVoice(127, Id(f), aId, nullptr);
            Args(Id(f), -1, aId, rId);
            Speak(Id(f), 13061);
            ++spoken;
        }
        order = refusers;
        SortBushouListByValue(order, SpeakingKeys(order, *a), false);
        for (CBushou* o : order) {
            if (speakers.size() == 3) break;
            // Only refusers with a bond to the rebel or a relation of at least 6 speak to him, and
            // a ruler does not.
            if ((Bond(o, a) < 0 && Rel(o, a) < 6) || IsBushouRuler(o)) continue;
            PlayOfficerVoice(129, Id(o), aId, nullptr);
            Args(Id(o), aId, rId, -1);
            Speak(Id(o), 13062);
            // Remembered for Succeed, which neither lets him speak again as governor nor sweeps
            // him along.
            speakers.push_back(o);
        }
        CloseWindow();
    }

    if (!success) {
        Args(aId, -1, rId, -1);
        AddHistory(13067, force, *a);
        if (GetPlayerForceId() == force) {
            GetMessageWin().ShowMessage(GetMessage(13068));
            CloseWindow();
        }
        MarkFollowers(followers, a, r);
        for (CBushou* f : followers) {
            ReleaseBushou(f, rId, false, false);
            f->condition = kConditionFallen;
        }
        // Covers the player both as a follower and as the rebel, who heads the list; without a
        // player record Has gives false.
        if (Has(followers, player)) SetPlayerForceState(force, kPlayerStateLeft);
        return false;
    }
    Succeed(a, r, force, newForce, territory, followers, refusers, speakers);
    return true;
}

void ListSecessionPartners(List* agreeing, List* refusing, const CBushou* x, const List& known, const List& chosen) {
    // The outputs are emptied before chosen and known are read, so neither may be the same list as
    // an output.
    agreeing->clear();
    refusing->clear();
    const int xId = Id(x);
    if (xId < 0) return;
    *agreeing = chosen;
    for (CBushou& q : GetGameData().bushous) {
        const int qId = Id(&q);
        if (qId < 0 || qId == xId || Has(chosen, &q) || IsPlayerBushouRecord(&q)) continue;
        if (q.GetState() != kFree && q.GetState() != kSecessionServing) continue;
        int reason = -1;
        if (IsBushouRuler(&q) || !CanVisitBushou(&reason, xId, qId) || IsBushouNotRecruitable(q)) continue;
        // A stranger is left out of both lists unless he has a bond with x.
        if (!Has(known, &q) && Bond(&q, x) < 0) continue;
        // A rejection outweighs any ground to accept. Without one, either the bond or the score is
        // enough.
        const bool refuses = RejectsSecessionPartner(x, &q) ||
                             (!AcceptsSecessionPartnerByBond(x, &q) && !AcceptsSecessionPartnerByScore(x, &q));
        (refuses ? refusing : agreeing)->push_back(&q);
    }
}

bool RejectsSecessionPartner(const CBushou* x, const CBushou* q) {
    if (x == nullptr || q == nullptr) return false;
    const CBushou* rq = Ruler(q);
    if (Rel(q, x) <= 1) return true;
    // A free officer has neither loyalty nor a ruler to hold him, so only the bad relation above
    // can make him reject.
    if (q->GetState() != kSecessionServing) return false;
    if (Loyalty(*q) >= GetTouyouLoyaltyLimit(Id(q))) return true;
    const int kR = Bond(q, rq);
    if (kR < 0) return false;
    const int kX = Bond(q, x);
    // The bonds are weighed by the number of their kind. If the ruler's is higher, he still
    // rejects only when his relation with the ruler is at least 7 and above that with x.
    if (kX >= 0 && kR <= kX) return false;
    return Rel(q, rq) >= 7 && Rel(q, x) < Rel(q, rq);
}

bool AcceptsSecessionPartnerByBond(const CBushou* x, const CBushou* q) {
    if (x == nullptr || q == nullptr) return false;
    const CBushou* rq = Ruler(q);
    const int kX = Bond(q, x);
    // Once there is a bond it alone decides here, and the test for the player below is not
    // reached.
    if (kX >= 0) {
        const int kR = Bond(q, rq);
        return q->GetState() == kFree || kR < 0 || kX > kR;
    }
    if (IsPlayerBushouRecord(x)) return Rel(q, x) >= 6 && IsPlayerTimerActiveD(q);
    return false;
}

bool AcceptsSecessionPartnerByScore(const CBushou* x, const CBushou* q) {
    if (x == nullptr || q == nullptr) return false;
    const CBushou* rq = Ruler(q);
    const bool serves = q->GetState() == kSecessionServing;
    const int toRuler = Dist(q, rq);
    // For a serving officer the ruler's distance is the yardstick, up to 50; for a free one it is
    // 50. If x is no nearer than that, the part is 0.
    const int f = serves && toRuler < 50 ? toRuler : 50;
    int e = std::max(0, (f - Dist(q, x)) * 60 / 100);
    // Loyalty raises the closeness x must exceed: loyalty 60 and trait 2 give 60 + 10 - 30 = 40. A
    // free officer has a flat 50.
    const int l = serves ? Loyalty(*q) + 5 * Trait(*q) - 30 : 50;
    e += std::max(0, Close(*q, x) - l);
    if (IsPlayerBushouRecord(x)) e += (IsPlayerTimerActiveC(q) ? 10 : 0) + (IsPlayerTimerActiveD(q) ? 20 : 0);
    const int s = GetBushouSkillValue(x, kSkillPersuasion);
    // Example with the ruler at distance 45 and x at 5: 40 * 60 / 100 = 24, and closeness 75 over
    // a limit of 40 adds 35, making 59. A skill value of 3 adds 12, and 71 passes the limit of 70,
    // which 59 would not.
    if (s != 0) e += 3 * s + 3;
    return std::min(e, 100) > 70;
}

bool CompareCityForRelocation(int reference, int c1, int c2) {
    const CCity* r = City(reference);
    const int corps = r == nullptr ? kNone : ReadRecordId(r->gundanId, CGundan::kCount);
    const auto inCorps = [corps](int c) {
        const CCity* city = City(c);
        return corps >= 0 && city != nullptr && ReadRecordId(city->gundanId, CGundan::kCount) == corps;
    };
    // Cities of the reference's corps come first however far they lie. If the reference has no
    // corps, neither city counts as inside and distance decides.
    if (inCorps(c1) != inCorps(c2)) return inCorps(c1);
    const double d1 = GetCityMapDistance(reference, c1);
    const double d2 = GetCityMapDistance(reference, c2);
    if (d1 != d2) return d1 < d2;
    // The id settles equal distances, so different cities never tie and the sort always gives the
    // same order.
    return c1 < c2;
}
