/*
 * Keeps one coalition at a time in three state bytes (target, leader, month counter) and in a
 * member and a victory mark on each force. FormCoalition writes them, RewardCoalitionBattleVictory
 * pays a member's first win and marks it, ConcludeCoalitionVictory pays the marked members when
 * the target falls, and DissolveCoalition clears bytes and marks. The paying steps read all of
 * these live, so the clearing has to come last. Args must set a message's arguments before Speak,
 * Show or Entry fetches its text.
 */
#include "rules/coalition.h"

#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_renown.h"
#include "rules/diplomacy_records.h"
#include "rules/force_names.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kNarrator = 971;
constexpr int kDefaultMonths = 25;
constexpr int kMaxMonths = 60;
constexpr int kMaxTruce = 255;
constexpr int kServing = 3;
constexpr int kInUnit = 4;
constexpr int kCityCount = 60;
constexpr int kArmyCount = 1000;

constexpr int kBattleHonour = 500;
constexpr int kVictoryHonour = 1000;
constexpr int kLeaderVictoryHonour = 2000;
constexpr int kVictorHonour = 500;
constexpr int kVictorMerit = 1000;
constexpr int kIntimacyBattle = 2;
constexpr int kIntimacyVictory = 3;

CForce* Target() { return FindForce(ReadForceId(GetGameData().state.coalitionTargetForce)); }
CForce* Leader() { return FindForce(ReadForceId(GetGameData().state.coalitionLeaderForce)); }
CBushou* Ruler(const CForce* force) { return force != nullptr ? FindBushou(ReadBushouId(force->rulerId)) : nullptr; }
int Id(const CBushou* officer) { return ReadOwnBushouId(officer); }

void Title(char (&title)[4], int forceId) { GetForceNameById(title, sizeof title, forceId); }

void Entry(const CForce& force, std::uint32_t message, int x, int z) {
    char title[4] = {};
    Title(title, force.id);
    (void)AddJishouEntry(GetGameData().GetDayCount(), force.colorId, title, GetMessage(message), x, z);
}

// The message's arguments: officers from slot 0 (-1 an empty slot), forces, the place.
void Args(std::initializer_list<int> officers, std::initializer_list<int> forces = {}, int place = -1) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int slot = 0;
    // A -1 still uses up its slot: {ruler, -1, target} puts the target's ruler in slot 2, not 1.
    for (const int o : officers) m.SetBushouArg(o, slot++);
    slot = 0;
    for (const int f : forces) m.SetForceArg(f, slot++);
    if (place >= 0) m.SetPlaceArg(place);
}

void Speak(int speaker, std::uint32_t message) { GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(message)); }
void Show(std::uint32_t message) { GetMessageWin().ShowMessage(GetMessage(message)); }
void Close() { GetMessageWin().CloseMessage(true); }

bool IsMember(const CForce* force) { return force != nullptr && IsCoalitionMember(*force); }

// Every army of a force of the list, a force army in use, goes home.
void RecallArmies(const std::vector<int>& forces) {
    for (CGunzei& army : GetGameData().gunzeis) {
        const CGunzeiFunc* map = GetGunzeiFunc(army.id);
        // An army counts as in use through its leader's record or an active map object; one with
        // its journey flag set is left alone.
        const bool inUse = FindBushou(army.GetLeaderId()) != nullptr || (map != nullptr && map->IsActive());
        if (!inUse || GetGunzeiJourneyFlag(&army) != 0) continue;
        const int force = GetGunzeiForceIdById(army.id);
        for (const int f : forces) {
            if (f == force) {
                SendGunzeiToCity(army.id, GetGunzeiLeaderHomeCityId(&army), true, true);
                break;
            }
        }
    }
}

// P is with X: he is X, stands in the same army as X (both in their units), or is in X's city.
bool IsWith(const CBushou* p, const CBushou* x, bool onlySelf) {
    if (p == nullptr || x == nullptr) return false;
    if (p == x) return true;
    if (onlySelf) return false;
    const int army = GetBushouGunzeiId(p);
    // The range test keeps two equal but invalid army ids from passing as the same army; the city
    // test below does likewise.
    if (p->locationKind == kInUnit && x->locationKind == kInUnit && army >= 0 && army < kArmyCount &&
        army == GetBushouGunzeiId(x))
        return true;
    const int city = p->GetPresentCityId();
    return city >= 0 && city < kCityCount && city == x->GetPresentCityId();
}

// Lets the player hear one speech at most, from the first speaker that fits: the coalition
// leader's ruler, the victor's ruler, the victor, then the ruler of the player's own force. It has
// to run while the victory marks stand, since the first and last of these branches test them.
void Announce(CBushou* victor, CBushou* r, CForce& f, CBushou* tr) {
    CBushou* p = GetPlayerBushou();
    CForce* leader = Leader();
    CBushou* lr = Ruler(leader);
    const int tri = Id(tr);
    const int pi = Id(p);
    // When the player is the victor, the first two tests accept him only as that very ruler. A
    // victor who is neither falls through to the third branch and speaks the line himself, even
    // with his ruler in the same city.
    const bool pIsK = p != nullptr && p == victor;
    bool said = true;
    if (leader != nullptr && HasCoalitionVictory(*leader) && IsWith(p, lr, pIsK)) {
        // A player who leads the coalition, but whose force did not bring the target down, first
        // exchanges two lines with the narrator.
        if (p == lr && p != r && !pIsK) {
            PlayOfficerVoice(114, kNarrator, Id(lr), nullptr);
            Args({kNarrator, Id(lr), Id(r), tri});
            Speak(kNarrator, 13278);
            PlayOfficerVoice(97, Id(lr), kNarrator, nullptr);
            Args({Id(lr), kNarrator, Id(r), tri});
            Speak(Id(lr), 13279);
        }
        PlayOfficerVoice(91, Id(lr), kNarrator, nullptr);
        Args({Id(lr), -1, tri});
        Speak(Id(lr), 13280);
    } else if (IsWith(p, r, pIsK)) {
        PlayOfficerVoiceKind(91, Id(r), -1, nullptr);
        Args({Id(r), -1, tri});
        Speak(Id(r), 13281);
    } else if (IsWith(p, victor, false)) {
        PlayOfficerVoiceKind(91, Id(victor), -1, nullptr);
        Args({Id(victor), -1, tri});
        Speak(Id(victor), 13282);
    } else {
        CForce* pf = FindBushouForce(p);
        CBushou* pr = Ruler(pf);
        const bool near = p != nullptr && (p->post == kPostRuler || IsWith(p, pr, false));
        if (pf != nullptr && IsMember(pf) && HasCoalitionVictory(*pf) && near && pr != nullptr) {
            PlayOfficerVoiceKind(97, Id(pr), -1, nullptr);
            Args({Id(pr), -1, tri});
            Speak(Id(pr), 13283);
        } else {
            said = false;
        }
    }
    // In the last case nothing was shown, so there is no window to close.
    if (said) Close();
    (void)f;
    if (p == nullptr) return;
    CForce* pf = FindBushouForce(p);
    if (IsBushouRuler(p) && IsMember(pf)) {
        Args({pi, tri});
        Show(13284);
        Close();
    }
    if (pIsK && !IsBushouRuler(p)) {
        Args({Id(Ruler(pf)), tri});
        Show(13285);
        Close();
    }
}

}  // namespace

bool HasCoalitionVictory(const CForce& force) { return force.runtimeCode != 0; }
void SetCoalitionVictory(CForce& force, bool won) { force.runtimeCode = won ? 1 : 0; }

void FormCoalition(const std::vector<CForce*>& members, int leaderId, int targetId, int duration, bool recall) {
    CForce* leader = FindForce(leaderId);
    CForce* target = FindForce(targetId);
    // The refusals come before the first write, so a rejected call leaves a running coalition as
    // it was.
    if (members.empty() || leader == nullptr || target == nullptr || leaderId == targetId) return;
    const int months = duration < 0 ? kDefaultMonths : duration;
    GameStateBlock& state = GetGameData().state;
    // For 72 months the counter keeps its former value and only the truces below take 72; above
    // 255 the truces are skipped as well, since they are stored in bytes.
    if (months <= kMaxMonths) state.coalitionCounter = static_cast<std::uint8_t>(months);
    state.coalitionTargetForce = static_cast<std::uint8_t>(targetId);
    state.coalitionLeaderForce = static_cast<std::uint8_t>(leaderId);
    for (CForce* m : members) {
        if (m == nullptr) continue;
        SetCoalitionMember(*m, true);
        // A mark left standing from before would bar the member from the battle reward.
        SetCoalitionVictory(*m, false);
        for (const CForce* other : members) {
            if (other == nullptr || other->id == m->id || months > kMaxTruce) continue;
            // Only m's side is written here; the other side follows when the outer loop reaches
            // that member.
            m->diploValue2[other->id] = static_cast<std::uint8_t>(months);
        }
        m->diploValue3[static_cast<std::size_t>(targetId)] = 0;
        target->diploValue3[m->id] = 0;
    }
    if (!recall) return;
    std::vector<int> forces;
    for (const CForce* m : members)
        if (m != nullptr) forces.push_back(m->id);
    forces.push_back(targetId);
    RecallArmies(forces);
}

// Pays a member force once per coalition; a force already marked gets nothing for further battles.
// The caller has to know that the battle was against the target, as only the winner is checked
// here. The player's messages come first, then repute, the mark, the notices and the intimacy
// changes.
void RewardCoalitionBattleVictory(int armyId) {
    CForce* t = Target();
    if (t == nullptr || armyId < 0 || armyId >= kArmyCount) return;
    CForce* f = FindForce(GetGunzeiForceIdById(armyId));
    if (f == nullptr) return;
    // Stays true while no member carries the victory mark. It has to be worked out before the
    // winner is marked below, or it would never be true.
    bool first = true;
    for (const CForce& g : GetGameData().forces)
        if (IsCoalitionMember(g) && HasCoalitionVictory(g)) first = false;
    if (!IsCoalitionMember(*f) || HasCoalitionVictory(*f)) return;

    CBushou* p = GetPlayerBushou();
    CBushou* fr = Ruler(f);
    CBushou* tr = Ruler(t);
    const int pi = Id(p);
    const int tri = Id(tr);
    const CForce* pf = FindBushouForce(p);
    const bool pMember = IsMember(pf);
    const bool pRulesF = p != nullptr && p == fr;
    const bool pRuler0 = p != nullptr && p->post == kPostRuler;
    const int place = ReadRecordId(static_cast<std::int16_t>(GetGameData().gunzeis[static_cast<std::size_t>(armyId)].placeIndex), 2500);
    if (pMember && (pRulesF || pRuler0)) {
        std::int32_t x = 0;
        std::int32_t z = 0;
        // Without a map object the history entry is placed at 0, 0.
        if (const CGunzeiFunc* map = GetGunzeiFunc(static_cast<std::uint32_t>(armyId))) map->GetPosition(&x, &z);
        Args({Id(fr)}, {f->id});
        Entry(*f, 13265, x, z);
    }
    if (first && pMember && pRuler0) {
        if (pRulesF) {
            Args({pi, -1, tri}, {t->id});
            Speak(pi, 13267);
        } else {
            Args({kNarrator, pi, tri}, {f->id, t->id}, place);
            Speak(kNarrator, 13268);
            Args({pi, kNarrator, tri}, {f->id, t->id}, place);
            Speak(pi, 13269);
        }
        Close();
    }
    if (pf == f && IsBushouRuler(p)) {
        Args({pi, tri}, {f->id, t->id}, place);
        Speak(pi, 13270);
        Close();
    }
    if (pRulesF) {
        Args({pi, tri});
        Show(13271);
        Close();
    }
    if (fr != nullptr) {
        (void)fr->AddRepute(0, kBattleHonour);
        // The first victor's ruler thus gets 500 + 500 = 1000, a later one 500.
        if (first) (void)fr->AddRepute(0, kBattleHonour);
    }
    SetCoalitionVictory(*f, true);
    if (pRulesF) {
        // The officers of the member forces hear of the player's deed.
        NoticeGroup told;
        for (CBushou& o : GetGameData().bushous)
            if (o.state == kServing && &o != p && IsMember(FindBushouForce(&o))) told.members.push_back(&o);
        PickNoticeBushou(told, 1, 1);
    }
    for (CForce& g : GetGameData().forces) {
        if (&g == f || !IsCoalitionMember(g)) continue;
        if (CBushou* gr = Ruler(&g); gr != nullptr && fr != nullptr)
            ChangeBushouIntimacy(gr, fr, kIntimacyBattle, false, false, 0, 0, false);
    }
    if (pRulesF) {
        for (CBushou& o : GetGameData().bushous) {
            if (&o == p || !o.IsValid()) continue;
            if (o.post <= 14 || o.post == 18) UpdateBushouRelationEvents(&o, p, false, 0, 0, false);
        }
    }
}

// Marks the victor's force, announces the fall, pays the ruler of each marked member, gives the
// victor his own share and ends the coalition. The order matters: the announcement and the payment
// read the marks that DissolveCoalition wipes.
void ConcludeCoalitionVictory(int officerId) {
    CBushou* k = FindBushou(officerId);
    CForce* f = FindBushouForce(k);
    CBushou* r = Ruler(f);
    CForce* leader = Leader();
    CForce* t = Target();
    CBushou* tr = Ruler(t);
    // A ruler found for f implies that f itself exists, which the dereferences below rely on.
    if (k == nullptr || r == nullptr || Ruler(leader) == nullptr || tr == nullptr) return;
    // Set before the announcement and the payment so that both count this force as victorious even
    // if it had won no battle earlier.
    SetCoalitionVictory(*f, true);
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(k, &x, &z);
    Args({Id(tr)});
    Entry(*f, 13277, x, z);
    Announce(k, r, *f, tr);

    CGame& game = GetGameData();
    for (CForce& g : game.forces) {
        CBushou* gr = Ruler(&g);
        if (gr == nullptr || !IsCoalitionMember(g) || !HasCoalitionVictory(g)) continue;
        (void)gr->AddRepute(1, &g == leader ? kLeaderVictoryHonour : kVictoryHonour);
        // The other members' rulers are paired with each marked one: with members A, B and C, of
        // which A and B are marked, the pairs are B-A, C-A, A-B and C-B.
        for (CForce& h : game.forces) {
            CBushou* hr = Ruler(&h);
            if (&h == &g || hr == nullptr || !IsCoalitionMember(h)) continue;
            ChangeBushouIntimacy(hr, gr, kIntimacyVictory, false, false, 0, 0, false);
        }
    }
    (void)k->AddRepute(1, kVictorHonour);
    // The victor's share comes on top of his force's pay: one who rules the leading member gets
    // 2000 + 500 = 2500 repute.
    AddBushouKouseki(k, kVictorMerit, false, false, false, false, false);
    CBushou* p = GetPlayerBushou();
    if (p != nullptr && (p == k || p == r)) {
        NoticeGroup told;
        for (CBushou& o : game.bushous)
            if (&o != p && o.state == kServing && IsMember(FindBushouForce(&o))) told.members.push_back(&o);
        PickNoticeBushou(told, 2, 1);
    }
    DissolveCoalition(false);
}

void DissolveCoalition(bool recall) {
    CGame& game = GetGameData();
    if (recall) {
        // The list has to be gathered before the clearing below, which wipes both the member flags
        // and the target id it is built from.
        std::vector<int> forces;
        for (const CForce& g : game.forces)
            if (IsCoalitionMember(g) && Ruler(&g) != nullptr) forces.push_back(g.id);
        if (const CForce* t = Target(); t != nullptr && Ruler(t) != nullptr) forces.push_back(t->id);
        RecallArmies(forces);
    }
    game.state.coalitionTargetForce = kNoId8;
    game.state.coalitionLeaderForce = kNoId8;
    game.state.coalitionCounter = 0;
    // Runs over every force, not just the members, so no mark is carried into the next coalition.
    // The truces set by FormCoalition are not touched.
    for (CForce& g : game.forces) {
        SetCoalitionMember(g, false);
        SetCoalitionVictory(g, false);
    }
}
