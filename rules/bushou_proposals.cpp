/*
 * Turns a bond of grade 2 into a marriage or a sworn brotherhood, keeps reputation values in range
 * and gathers the officers and cities that go with a post. ProposeBond tests the bond, asks the
 * player and passes on to ProposeMarriage or ProposeSwornGroup, which play their scene and form
 * the bond through TryFormBushouKizuna. The texts share the one message manager, so its arguments
 * are cleared and set before the text is fetched. The list functions empty the caller's list first
 * and leave unowned pointers to game records in it.
 */
#include "rules/bushou_proposals.h"

#include <algorithm>
#include <string>

#include "command/main_screen_layers.h"
#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/kizuna_rules.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kReputeLimit = 5000;
constexpr int kSwornGroupMax = 4;
constexpr int kProposalGrade = 2;
constexpr int kProposalState = 0;
constexpr int kMarriageStill = 15;
constexpr int kSeSworn = 8;

constexpr int kMsgMarriageOpen = 13287;
constexpr int kMsgMarriageAsk = 13288;
constexpr int kMsgMarriageScene = 13289;  // 13289-13294, A and B in turn
constexpr int kMsgMarriageDeclined = 13296;
constexpr int kMsgSwornOpen = 13297;
constexpr int kMsgSwornAsk = 13298;
constexpr int kMsgSwornScene = 13299;     // 13299-13301, A, B, A
constexpr int kMsgSwornGroupB = 13302;
constexpr int kMsgSwornCount = 13303;
constexpr int kMsgSwornFormed = 13304;
constexpr int kMsgSwornDeclined = 13305;

bool FreeOrServing(const CBushou* officer) {
    return officer->state == kBushouFree || officer->state == kBushouServing;
}

// A negative id marks an empty slot. This and HasFreeSpouseSlot are not opposites: with one slot
// filled and another empty both are true.
bool HasSpouse(const CBushou* officer) {
    return std::any_of(officer->spouseId.begin(), officer->spouseId.end(),
                       [](std::int16_t id) { return ReadBushouId(id) >= 0; });
}

bool HasFreeSpouseSlot(const CBushou* officer) {
    return std::any_of(officer->spouseId.begin(), officer->spouseId.end(),
                       [](std::int16_t id) { return ReadBushouId(id) < 0; });
}

// One side's link is enough. The checks for a non-negative id keep an empty link, which also reads
// as negative, from matching an officer who has no id.
bool AtOdds(const CBushou* x, const CBushou* y) {
    const int idX = ReadOwnBushouId(x);
    const int idY = ReadOwnBushouId(y);
    return (idY >= 0 && ReadBushouId(x->linkedId4) == idY) || (idX >= 0 && ReadBushouId(y->linkedId4) == idX);
}

// A message spoken by the officer, with the officer arguments given.
void Say(int speaker, int messageId, int o0, int o1, int o2, int o3 = -1, int number = -1) {
    CMessageManager& m = GetMessageManager();
    // Arguments of the previous message would otherwise stay in the slots this one leaves unset,
    // such as the number when it is negative.
    m.ClearArgs();
    m.SetBushouArgs(o0, o1, o2, o3, -1);
    if (number >= 0) m.SetNumberArg(number, 0);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)));
}

bool Ask(int messageId, int a, int b) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // B goes into the third slot, not the second, just as in the opening and declining messages;
    // the scene lines use the first two slots.
    m.SetBushouArgs(a, -1, b, -1, -1);
    return RunYesNoBox(GetMessage(static_cast<std::uint32_t>(messageId)), true);
}

// Up to two members of the lists other than the two officers, in order.
std::vector<int> FurtherMembers(std::initializer_list<const std::vector<CBushou*>*> groups, int a, int b) {
    std::vector<int> further;
    for (const std::vector<CBushou*>* group : groups)
        for (const CBushou* member : *group) {
            const int id = ReadOwnBushouId(member);
            // Groups {A, C} and {B, D} give C, D. Missing places are filled with -1, so callers
            // may read entries 0 and 1 without checking the size.
            if (id != a && id != b && further.size() < 2) further.push_back(id);
        }
    while (further.size() < 2) further.push_back(-1);
    return further;
}

// The layers are hidden and the still pushed before the first line, and both are undone only after
// the bond is formed, so the scene stays up throughout.
void ProposeMarriage(CBushou* a, CBushou* b, int idA, int idB) {
    ShowMainScreenLayers(false, true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kMarriageStill, 0);
    for (int n = 0; n < 6; ++n) {
        // The speaker is also the first argument: n = 3 is message 13292, spoken by B with B first
        // and A second.
        const bool byA = n % 2 == 0;
        Say(byA ? idA : idB, kMsgMarriageScene + n, byA ? idA : idB, byA ? idB : idA, -1);
    }
    GetMessageWin().CloseMessage(true);
    (void)TryFormBushouKizuna(b, a, kKizunaSpouse, true, true, false);
    ShowMainScreenLayers(true, true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
}

void ProposeSwornGroup(CBushou* a, CBushou* b, int idA, int idB) {
    std::vector<CBushou*> groupA;
    std::vector<CBushou*> groupB;
    // Both lists are taken before the bond is formed. Read afterwards they could already hold the
    // merged group, and the sums below would count members twice.
    ListSwornGroupMembers(&groupA, a);
    ListSwornGroupMembers(&groupB, b);
    Say(idA, kMsgSwornScene, idA, idB, -1);
    Say(idB, kMsgSwornScene + 1, idB, idA, -1);
    Say(idA, kMsgSwornScene + 2, idA, idB, -1);
    const int sizeA = static_cast<int>(groupA.size());
    const int sizeB = static_cast<int>(groupB.size());
    // Only a B who already has sworn companions introduces them. The number passed is his group
    // plus A: with one companion sizeB is 2 and the message gets 3.
    if (sizeB > 1) {
        const std::vector<int> further = FurtherMembers({&groupB}, idA, idB);
        Say(idB, kMsgSwornGroupB, idB, idA, further[0], further[1], sizeB + 1);
    }
    Say(idA, kMsgSwornCount, idA, idB, -1, -1, sizeA + sizeB);
    (void)TryFormBushouKizuna(b, a, kKizunaSworn, true, true, false);
    PlaySe(kSeSworn);
    const int members = sizeA + sizeB;
    // A alone with a B who has one companion makes 1 + 2 = 3 and picks still 45; two lone officers
    // fall through to 44.
    const int still = members == 3 ? 45 : members == 4 ? 46 : 44;
    const std::vector<int> further = FurtherMembers({&groupA, &groupB}, idA, idB);
    CMessageManager& m = GetMessageManager();
    // Each Say above left its own arguments in the manager, so the closing text needs the pair and
    // up to two companions from either group set anew.
    m.ClearArgs();
    m.SetBushouArgs(idA, idB, further[0], further[1], -1);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(still, 0);
    GetMessageWin().ShowMessage(GetMessage(kMsgSwornFormed));
    GetMessageWin().CloseMessage(true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
}

}  // namespace

bool CanMarry(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr || a->sex == b->sex) return false;
    const int headA = ReadBushouId(a->familyHeadId);
    // The headA >= 0 test lets two officers without a recorded family head marry; without it their
    // empty values would count as the same family.
    if (headA >= 0 && headA == ReadBushouId(b->familyHeadId)) return false;
    // Sex 1 is the woman. Sorting the pair first makes the result independent of argument order,
    // which matters because the spouse rules differ: the man needs one empty slot, the woman must
    // have no spouse at all.
    const CBushou* woman = a->sex == 1 ? a : b;
    const CBushou* man = woman == a ? b : a;
    if (!HasFreeSpouseSlot(man) || HasSpouse(woman)) return false;
    return FreeOrServing(a) && FreeOrServing(b);
}

bool CanFormSwornGroup(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    std::vector<CBushou*> groupA;
    std::vector<CBushou*> groupB;
    // The casts are there because the lists hold non-const pointers; nothing is changed through
    // them here.
    ListSwornGroupMembers(&groupA, const_cast<CBushou*>(a));
    ListSwornGroupMembers(&groupB, const_cast<CBushou*>(b));
    // Groups of 2 and 2 pass, 3 and 2 do not. The limit ProposeSwornGroup relies on when it picks
    // a still is held here.
    if (groupA.size() + groupB.size() > kSwornGroupMax) return false;
    // Only pairs across the two groups are compared, so ties inside an existing group do not
    // matter, but one bad pair among the companions blocks A and B too.
    for (const CBushou* x : groupA)
        for (const CBushou* y : groupB)
            if (IsBushouKin(x, y) || AtOdds(x, y)) return false;
    return FreeOrServing(a) && FreeOrServing(b);
}

// Leaves silently unless the pair has a bond of the right grade and state and B's intimacy toward
// A reaches B's relation factor for A. A's own feeling is not tested, so swapping the arguments
// can change the outcome.
void ProposeBond(CBushou* a, CBushou* b) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0) return;
    const int bond = GetBushouKizunaId(a, b);
    // Must come before the lookup: a negative id cast to size_t would index far outside the bond
    // table.
    if (bond < 0) return;
    const CKizuna& record = GetGameData().kizunas[static_cast<std::size_t>(bond)];
    if (record.bondGrade != kProposalGrade || record.bondState != kProposalState) return;
    if (b->GetIntimacyRaw(idA) < GetRelationFactor(b, a)) return;

    if (CanMarry(a, b)) {
        Say(idA, kMsgMarriageOpen, idA, -1, idB);
        if (Ask(kMsgMarriageAsk, idA, idB)) {
            ProposeMarriage(a, b, idA, idB);
            return;
        }
        // Declining does not end the proposal. A pair that qualifies for both is asked a second
        // time, now about the sworn bond.
        Say(idA, kMsgMarriageDeclined, idA, -1, idB);
    }
    if (!CanFormSwornGroup(a, b)) return;
    Say(idA, kMsgSwornOpen, idA, -1, idB);
    if (Ask(kMsgSwornAsk, idA, idB)) {
        ProposeSwornGroup(a, b, idA, idB);
    } else {
        Say(idA, kMsgSwornDeclined, idA, -1, idB);
    }
}

void ProposeBondById(std::uint32_t a, std::uint32_t b) {
    // The ids are unsigned, so a negative id passed in becomes a huge number and fails this test
    // as well.
    if (a < CBushou::kCount && b < CBushou::kCount)
        ProposeBond(FindBushou(static_cast<int>(a)), FindBushou(static_cast<int>(b)));
}

void AddBushouRepute(CBushou* officer, int delta) {
    if (officer == nullptr) return;
    officer->AddRepute(0, delta);
    // Starts at 1 because value 0 has gone through AddRepute. The others are not changed by delta,
    // only pulled back into range: 5200 becomes 5000.
    for (std::size_t n = 1; n < officer->repute.size(); ++n)
        officer->repute[n] = static_cast<std::int16_t>(std::clamp<int>(officer->repute[n], -kReputeLimit, kReputeLimit));
    if (!IsPlayerBushouRecord(officer)) return;
    for (CBushou& other : GetGameData().bushous) {
        // The player's officer has no relation to himself to update.
        if (&other == officer) continue;
        const int post = ReadBushouPost(&other);
        if ((post >= kPostRuler && post <= kPostFree) || post == kPostState6)
            UpdateBushouRelationEvents(&other, officer, false, 0, 0, false);
    }
}

void AddBushouReputeById(std::uint32_t id, int delta) {
    if (id < CBushou::kCount) AddBushouRepute(FindBushou(static_cast<int>(id)), delta);
}

void OnBushouReputeChanged(const CBushou* officer, int amount, int index) {
    // The index check also guards the three-entry message table below.
    if (!IsPlayerBushouRecord(officer) || amount == 0 || index < 0 || index > 2) return;
    constexpr int kGainMessage[3] = {12992, 12990, 12988};
    // Zero was turned away above, so below 1 means a loss, whose text follows the gain's: index 1
    // with -5 gives 12991.
    const int messageId = kGainMessage[index] + (amount < 1 ? 1 : 0);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(ReadOwnBushouId(officer), 0);
    m.SetNumberArgs(amount, 0, 0, 0, 0);
    // The force's name is built through the message manager: keep the text first.
    const std::string text = GetMessage(static_cast<std::uint32_t>(messageId));
    // These stay 0, 0 if the position call leaves them untouched.
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(officer, &x, &z);
    AddForceJishouEntry(GetGameData().GetDayCount(), GetBushouForceId(officer), text.c_str(), x, z);
}

void ListBushouKeyRetainers(std::vector<CBushou*>* list, CBushou* officer, bool includeSelf) {
    list->clear();
    if (officer == nullptr) return;
    // Added before the force check, so an officer without a force still yields a list with
    // himself.
    if (includeSelf) list->push_back(officer);
    if (FindBushouForce(officer) == nullptr) return;
    const auto add = [&](int id) {
        // Slots that lead to no officer are skipped, so the list can be shorter than the slot
        // array.
        if (CBushou* retainer = FindBushou(id)) list->push_back(retainer);
    };
    // The first match wins: a ruler who also governs a city gets the force's retainers, not the
    // city's.
    if (IsBushouRuler(officer)) {
        for (std::uint16_t id : FindBushouForce(officer)->juushinId) add(ReadBushouId(id));
    } else if (IsBushouGundanLeader(officer)) {
        for (std::uint16_t id : FindBushouGundan(officer)->juushinId) add(ReadBushouId(id));
    } else if (IsBushouTaishu(officer)) {
        for (std::int16_t id : FindBushouHomeCity(officer)->juushinId) add(ReadBushouId(id));
    }
}

void ListBushouKeyRetainersById(std::vector<CBushou*>* list, std::uint32_t id) {
    // Cleared here too, so an id out of range gives an empty list and not the caller's old
    // entries.
    list->clear();
    if (id < CBushou::kCount) ListBushouKeyRetainers(list, FindBushou(static_cast<int>(id)), true);
}

int ListBushouPostCities(const CBushou* officer, std::vector<CCity*>* list) {
    list->clear();
    if (officer == nullptr) return 0;
    const int post = ReadBushouPost(officer);
    CGame& game = GetGameData();
    if (post >= kPostRuler && post <= kPostForceJuushin2) {
        const int force = GetBushouForceId(officer);
        for (CCity& city : game.cities) {
            // A city is tied to a force only through its corps. The force >= 0 test stops an
            // officer without a force from collecting cities whose corps has none.
            const CGundan* corps = FindGundan(ReadGundanId(city.gundanId));
            if (force >= 0 && corps != nullptr && ReadForceId(corps->forceId) == force) list->push_back(&city);
        }
    } else if (post >= kPostGundanLeader && post <= kPostGundanJuushin2) {
        // Same guard as above: without it, an officer with no corps would match every city with no
        // corps.
        const int corps = ReadGundanId(officer->gundanId);
        for (CCity& city : game.cities)
            if (corps >= 0 && ReadGundanId(city.gundanId) == corps) list->push_back(&city);
    } else if (CCity* home = FindCity(ReadCityId(officer->cityId))) {
        list->push_back(home);
    }
    return static_cast<int>(list->size());
}
