/*
 * Carries an officer's death through the game's records in one fixed order: the entry and notice
 * come first, then the coalition, the reactions of those bound to him, his force, his post, his
 * items, and last his bonds, marriages and sworn group. ProcessBushouDeath drives the sequence,
 * and the small helpers before it each undo one kind of tie or show one kind of message. The order
 * matters because the early steps still read his force, post and ties, which the later ones clear.
 * Messages take their names and numbers from arguments held in the shared message manager, so
 * these are set just before each text is fetched.
 */
#include "rules/bushou_death.h"

#include <algorithm>
#include <string>

#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_post.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_seniority.h"
#include "rules/bushou_values.h"
#include "rules/coalition.h"
#include "rules/force_end.h"
#include "rules/force_relations.h"
#include "rules/force_succession.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/column_orderings.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kBondSlots = 6;
// Marks an empty bond slot, both in an officer's own six slots and in the player record's list,
// which is indexed by officer id.
constexpr std::uint8_t kNoDeathBond = 0xFF;
constexpr int kBonds = CKizuna::kCount;
// IsGroupBond counts these two together with kKizunaSworn, but only these two are broken one by
// one when a killer is cast out of his group.
constexpr int kGroupBondA = 20;
constexpr int kGroupBondB = 26;
// Used only by the death notice: an officer whose rank level is above this, so 9 or more, gets the
// plain message instead of the spoken one.
constexpr int kCoalitionTitleRankGrade = 8;
// An heir of kYouthAge or younger does not receive items of this kind; they stay with the dead
// officer's id.
constexpr int kYouthItemKind = 22;
constexpr int kYouthAge = 19;
// Caps the stored year before the long-life bonuses are added, so the final year can still pass
// 350.
constexpr int kDeathYearCap = 350;
constexpr int kProfileLongLife = 1;
constexpr int kLongLifeYears = 20;
constexpr int kLongLifeItemType = 5;
constexpr int kAvengerIntimacy = -200;
// Only officers whose raw intimacy with the dead is at least this far from zero, in either
// direction, change their view of the killer.
constexpr int kFeltIntimacy = 50;
constexpr int kSeDeath = 10;

constexpr int kVoiceRulerExecuted = 82;
constexpr int kVoiceCaptiveExecuted = 131;
constexpr int kVoiceOfficerExecuted = 132;
constexpr int kVoiceRulerDiedOfAge = 79;
constexpr int kVoiceOfficerDiedOfAge = 130;
constexpr int kVoiceItemsInherited = 113;

constexpr int kMsgLeftForce = 12354;
constexpr int kEntryLeftForce = 12356;
constexpr int kEntryDeath = 13188;
constexpr int kMsgDeath = 13189;
constexpr int kEntryCoalitionLeaderDied = 13190;
constexpr int kMsgCoalitionLeaderDied = 13191;
constexpr int kEntryCoalitionTargetDied = 13192;
constexpr int kMsgCoalitionTargetDied = 13193;
constexpr int kMsgItemsInherited = 13194;
constexpr int kMsgAvengeAsk = 13207;
constexpr int kMsgAvengeYes = 13208;
constexpr int kEntryAvenger = 13209;
constexpr int kMsgAvenger = 13210;
constexpr int kEntryBrokenOff = 13211;
constexpr int kMsgBrokenOff = 13212;

int Id(const CBushou* officer) { return ReadOwnBushouId(officer); }

std::string DeathText(int messageId) { return GetMessage(static_cast<std::uint32_t>(messageId)); }

// Clears every argument, not just the officers, so number and force arguments must be set after
// this call or they are lost.
void SetOfficers(int a, int b = -1, int c = -1) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(a, b, c, -1, -1);
}

void Confirm(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

void ConfirmSpoken(int speaker, int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

// Goes by the city stored in his record, so it has to run before ProcessBushouDeath overwrites
// cityId. Without an officer the position is 0, 0.
void HomeCityPosition(const CBushou* officer, int* x, int* z) {
    *x = 0;
    *z = 0;
    if (officer != nullptr) GetCityMapPosition(ReadCityId(officer->cityId), x, z);
}

// A history entry in the force's colour and name at the officer's home city; the text is built
// first, since the force's name goes through the message manager.
void ForceEntry(int forceId, const CBushou* at, int messageId) {
    const std::string text = DeathText(messageId);
    int x = 0;
    int z = 0;
    HomeCityPosition(at, &x, &z);
    AddForceJishouEntry(GetGameData().GetDayCount(), forceId, text.c_str(), x, z);
}

// The text is fetched with the arguments set by the caller, so SetOfficers has to come directly
// before this call. atMapPlace chooses the position from GetBushouCityMapPosition over that of the
// home city.
void OfficerEntry(const CBushou* officer, int messageId, bool atMapPlace) {
    const std::string text = DeathText(messageId);
    int x = 0;
    int z = 0;
    if (atMapPlace) {
        GetBushouCityMapPosition(officer, &x, &z);
    } else {
        HomeCityPosition(officer, &x, &z);
    }
    AddBushouJishouEntry(GetGameData().GetDayCount(), Id(officer), text.c_str(), x, z);
}

// A negative force matches nobody, so two officers without a force do not count as serving
// together. Captives and free officers fail on the state test.
bool IsServingForce(const CBushou* officer, int forceId) {
    return officer != nullptr && forceId >= 0 && officer->state == kBushouServing && GetBushouForceId(officer) == forceId;
}

// Gives -1 for no bond as well as for a grade above 4, so both weigh the same when
// SettleBondsAfterDeath compares two bonds.
int BondGrade(int bond) {
    if (bond < 0 || bond >= kBonds) return -1;
    const int grade = GetGameData().kizunas[static_cast<std::size_t>(bond)].bondGrade;
    return grade <= 4 ? grade : -1;
}

bool IsGroupBond(int bond) { return bond == kKizunaSworn || bond == kGroupBondA || bond == kGroupBondB; }

// a's bond slots lose b.
void DropBondSlots(CBushou* a, int b) {
    // Empty slots hold -1, so a negative b is turned away rather than matched against them.
    if (a == nullptr || b < 0) return;
    for (int n = 0; n < kBondSlots; ++n) {
        // The loop goes on after a hit, so a partner entered in several slots disappears from all
        // of them.
        if (ReadBushouId(a->kizunaPartnerId[static_cast<std::size_t>(n)]) != b) continue;
        a->kizunaPartnerId[static_cast<std::size_t>(n)] = -1;
        a->kizunaId[static_cast<std::size_t>(n)] = kNoDeathBond;
    }
}

void ClearPlayerBondEntry(int officerId) {
    auto& list = GetGameData().player.kizunaWithPlayer;
    if (officerId >= 0 && static_cast<std::size_t>(officerId) < list.size()) list[static_cast<std::size_t>(officerId)] = kNoDeathBond;
}

// The bond between the two goes on both sides: the player's officer keeps his in the player
// record's bond list.
void BreakBond(CBushou* a, CBushou* b) {
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        if (IsPlayerBushouRecord(x)) {
            ClearPlayerBondEntry(Id(y));
        } else {
            DropBondSlots(x, Id(y));
        }
    }
}

// Clears one side only; to end a marriage the caller needs a second call with the officers
// swapped.
void DropSpouse(CBushou* a, int b) {
    if (a == nullptr || b < 0) return;
    for (std::int16_t& spouse : a->spouseId)
        if (ReadBushouId(spouse) == b) spouse = -1;
}

bool Contains(const std::vector<CBushou*>& list, const CBushou* officer) {
    return std::find(list.begin(), list.end(), officer) != list.end();
}

// The others of the sworn group: every officer but the given one with the group's id.
std::vector<CBushou*> OthersOfGroup(int groupId, const CBushou* except) {
    std::vector<CBushou*> members;
    // Officers without a group carry a negative id; without this test they would all be taken for
    // one large group.
    if (groupId < 0) return members;
    for (CBushou& other : GetGameData().bushous)
        if (&other != except && ReadBushouId(other.swornGroupId) == groupId) members.push_back(&other);
    return members;
}

// The killer leaves his sworn group; the members holding a group bond with him lose it. Returns
// the members.
std::vector<CBushou*> CastOutOfGroup(CBushou* killer) {
    // The group id and the member list are read before anything changes, since both are needed
    // after the killer's own id is cleared.
    const int group = ReadBushouId(killer->swornGroupId);
    std::vector<CBushou*> members = OthersOfGroup(group, killer);
    for (CBushou* member : members) {
        const int bond = GetBushouKizunaId(member, killer);
        if (bond == kGroupBondA || bond == kGroupBondB) BreakBond(member, killer);
    }
    // A group is named by the id of one of its members. If that was the killer, the rest take the
    // id of their senior: in group 12 with killer 12 and members 30 and 41, both get 30 when 30 is
    // the senior. If nobody is left, the loop does nothing.
    if (group == Id(killer)) {
        const int name = PickSeniorBushou(members);
        for (CBushou* member : members) member->swornGroupId = static_cast<std::int16_t>(name);
    }
    killer->swornGroupId = -1;
    return members;
}

void ShowDeathNotice(const CBushou* officer, int killerId, int cause, bool isRuler) {
    CGame& game = GetGameData();
    const int id = Id(officer);
    const int rulerId = GetBushouRulerId(officer);
    int voice = -1;
    int other = -1;
    // The voice depends on the cause and on who he was, and other is the second officer the line
    // is about. An executed ruler, captive or player's officer has his killer there, any other
    // executed officer his own ruler. Deaths in battle or by an event leave voice at -1 and skip
    // the spoken line.
    if (cause == kDeathByExecution) {
        if (isRuler) {
            voice = kVoiceRulerExecuted;
            other = killerId;
        } else if (officer->state == kBushouCaptive || IsPlayerBushouRecord(officer)) {
            voice = kVoiceCaptiveExecuted;
            other = killerId;
        } else {
            voice = kVoiceOfficerExecuted;
            other = rulerId;
        }
    } else if (cause == kDeathOfAge) {
        voice = isRuler ? kVoiceRulerDiedOfAge : kVoiceOfficerDiedOfAge;
        other = isRuler ? GetPlayerBushouId() : rulerId;
    }
    if (voice >= 0) {
        int line = -1;
        PlayOfficerVoiceKind(voice, id, other, &line);
        // line stays at -1 unless the voice call fills in a message id, and then no text is shown.
        if (line >= 0) {
            SetOfficers(id, other);
            ConfirmSpoken(id, line);
        }
    }
    PlaySe(kSeDeath);
    CMessageManager& m = GetMessageManager();
    SetOfficers(id, killerId);
    // The month is counted from 0, so a stored 0 is shown as 1. The cause goes along as the third
    // number for the text to use.
    m.SetNumberArgs(game.GetYear(), game.GetMonth() + 1, cause, 0, 0);
    const int rank = officer->GetRankId();
    // The test for a negative rank comes first because the rank is used as an index into the rank
    // table.
    const bool highRank = rank >= 0 && game.ranks[static_cast<std::size_t>(rank)].rankLevel > kCoalitionTitleRankGrade;
    if (isRuler || highRank) {
        Confirm(kMsgDeath);
    } else {
        ConfirmSpoken(id, kMsgDeath);
    }
}

void HandOnItems(CBushou* officer, int heirId, bool notice) {
    CBushou* heir = FindBushou(heirId);
    // Without an heir nothing is moved, and the items keep the dead officer's id as owner.
    if (heir == nullptr) return;
    const int id = Id(officer);
    const bool young = GetBushouAge(heir) <= kYouthAge;
    bool received = false;
    for (CItem& item : GetGameData().items) {
        if (ReadBushouId(item.ownerId) != id) continue;
        if (young && item.itemKind == kYouthItemKind) continue;
        ChangeItemOwner(&item, heirId, -1, -1, false, false);
        // The owner is read again after the change, so only a transfer that really took effect
        // leads to the notice.
        if (ReadBushouId(item.ownerId) == heirId) received = true;
    }
    if (notice && received && IsPlayerBushouRecord(heir)) {
        PlayOfficerVoice(kVoiceItemsInherited, kNarratorBushou, heirId, nullptr);
        SetOfficers(kNarratorBushou, heirId, id);
        ConfirmSpoken(kNarratorBushou, kMsgItemsInherited);
    }
}

bool OwnsItems(const CBushou* officer) {
    const int id = Id(officer);
    for (const CItem& item : GetGameData().items)
        if (ReadBushouId(item.ownerId) == id) return true;
    return false;
}

void ReleaseBonds(CBushou* officer) {
    CGame& game = GetGameData();
    const int id = Id(officer);
    // The player's bonds are kept in his record's list, where position n is the bond with officer
    // n. Each one found there is removed from the slots on both sides as well as from the list.
    if (IsPlayerBushouRecord(officer)) {
        auto& list = game.player.kizunaWithPlayer;
        for (std::size_t n = 0; n < list.size(); ++n) {
            if (list[n] >= kBonds) continue;
            DropBondSlots(&game.bushous[n], id);
            DropBondSlots(officer, static_cast<int>(n));
            list[n] = kNoDeathBond;
        }
        return;
    }
    for (int n = 0; n < kBondSlots; ++n) {
        CBushou* partner = FindBushou(ReadBushouId(officer->kizunaPartnerId[static_cast<std::size_t>(n)]));
        if (partner != nullptr) {
            DropBondSlots(partner, id);
            // A partner who is the player's officer holds the bond in the player record too, so
            // clearing his slots alone would leave it standing there.
            if (IsPlayerBushouRecord(partner)) ClearPlayerBondEntry(id);
        }
        officer->kizunaPartnerId[static_cast<std::size_t>(n)] = -1;
        officer->kizunaId[static_cast<std::size_t>(n)] = kNoDeathBond;
    }
}

// The other side is released first, because the spouse's id is lost once the slot is set to -1.
void ReleaseSpouses(CBushou* officer) {
    for (std::int16_t& spouse : officer->spouseId) {
        if (CBushou* other = FindBushou(ReadBushouId(spouse))) DropSpouse(other, Id(officer));
        spouse = -1;
    }
}

void ReleaseSwornGroup(CBushou* officer) {
    const std::vector<CBushou*> others = OthersOfGroup(ReadBushouId(officer->swornGroupId), officer);
    // Two or more survivors stay a group and take the id of their senior, even if the dead officer
    // had not given it its name. A single survivor is no group and loses his id: of three members
    // two remain sworn, of two none.
    if (others.size() >= 2) {
        const int name = PickSeniorBushou(others);
        for (CBushou* other : others) other->swornGroupId = static_cast<std::int16_t>(name);
    } else if (others.size() == 1) {
        others.front()->swornGroupId = -1;
    }
    officer->swornGroupId = -1;
}

}  // namespace

int PickSeniorBushou(const std::vector<CBushou*>& list) { return GetFirstBushouBySeniority(list); }

// Collects all eligible relatives, sorts them by their family tie to the dead officer and takes
// the first. It must run while his marriages still stand, or a spouse could not be found.
int FindBushouHeir(const CBushou* officer, int forceId, const std::vector<CBushou*>& excluded) {
    if (officer == nullptr) return -1;
    std::vector<CBushou*> candidates;
    for (CBushou& other : GetGameData().bushous) {
        if (&other == officer || Contains(excluded, &other) || ReadOwnBushouId(&other) < 0) continue;
        // States beyond serving are left out, so a captive does not inherit.
        if (other.state > kBushouServing) continue;
        // Hostility is tested only for an officer in service and only when a force was given; with
        // forceId -1 no relative is ruled out for the side he serves.
        if (other.state == kBushouServing && forceId >= 0 &&
            AreForcesHostile(GetBushouForceId(&other), forceId, false, false))
            continue;
        if (GetBushouRelationLevel(&other, officer) <= 1) continue;
        if (IsChildOf(&other, officer) || IsSpouseOf(officer, &other) || IsSibling(&other, officer))
            candidates.push_back(&other);
    }
    if (candidates.empty()) return -1;
    // The comparison reads its reference officer from a global, so the old value is put back
    // afterwards for any other code that relies on it.
    const int saved = g_BushouSortReference;
    g_BushouSortReference = Id(officer);
    SortRecordList(candidates, CompareBushouByFamilyOfReference);
    g_BushouSortReference = saved;
    return Id(candidates.front());
}

int FindBushouHeirById(std::uint32_t id, int forceId, const std::vector<CBushou*>& excluded) {
    // The id is unsigned, so a -1 passed in becomes a huge number and fails the range test like
    // any other id that is too large.
    return id < CBushou::kCount ? FindBushouHeir(FindBushou(static_cast<int>(id)), forceId, excluded) : -1;
}

// Adds the best long-life item and the profile bonus to the capped stored year. With a stored year
// of 230, items worth 5 and 8 and the profile flag set, the result is 230 + 8 + 20 = 258.
int GetBushouDeathYear(const CBushou* officer) {
    if (officer == nullptr) return 0;
    const int year = std::min<int>(officer->thirdYear, kDeathYearCap);
    // For an officer already dead the capped year stands alone, without bonuses.
    if (officer->state == kBushouDead) return year;
    int best = 0;
    bool found = false;
    const int id = Id(officer);
    for (const CItem& item : GetGameData().items) {
        if (id < 0 || ReadBushouId(item.ownerId) != id || item.holdState != 1 || item.itemType != kLongLifeItemType) continue;
        const int value = std::clamp<int>(item.itemValue, -1, 9999);
        // Items do not add up; the highest value counts. The found flag lets the first item set
        // best even when its value is -1, which a plain maximum with 0 would hide.
        best = found ? std::max(best, value) : value;
        found = true;
    }
    return year + best + (officer->profileFlag == kProfileLongLife ? kLongLifeYears : 0);
}

// Works in four passes: it collects everyone bound to the dead, breaks their ties with the killer,
// carries out the avengers' enmity, and finally shifts the intimacy of the others. The dead
// officer must still have his force and bonds, so it runs before his post is changed.
void SettleBondsAfterDeath(CBushou* dead, int killerId, bool notice) {
    CBushou* killer = FindBushou(killerId);
    if (dead == nullptr || killer == nullptr || killer == dead) return;
    CGame& game = GetGameData();
    const int deadId = Id(dead);
    const int deadForce = GetBushouForceId(dead);
    const int killerForce = GetBushouForceId(killer);

    struct Bound {
        CBushou* officer;
        int bondToDead;
    };
    // The bonds to the dead are gathered before any tie is cut, so that breaking bonds with the
    // killer cannot change who counts as bound.
    std::vector<Bound> bound;
    for (CBushou& j : game.bushous) {
        if (&j == dead || &j == killer || j.state == kBushouDead || Id(&j) < 0) continue;
        const int bond = GetBushouKizunaId(&j, dead);
        if (bond >= 0 && bond < kBonds) bound.push_back({&j, bond});
    }

    std::vector<CBushou*> avengers;
    std::vector<CBushou*> brokenOff;
    for (const Bound& b : bound) {
        CBushou* j = b.officer;
        const int force = GetBushouForceId(j);
        // True for an officer of the dead man's force or of any force but the killer's. With the
        // dead in force 3 and the killer in 5, officers of 3 and 7 turn, while one of 5 or without
        // a force does not.
        const bool turned = IsServingForce(j, deadForce) || (force >= 0 && force != killerForce);
        const int bondToKiller = GetBushouKizunaId(j, killer);
        if (turned && IsGroupBond(bondToKiller)) {
            // One turned member is enough to have the whole group drop the killer. Several bound
            // officers may share that group, so each member is entered only once.
            for (CBushou* member : CastOutOfGroup(killer))
                if (!Contains(brokenOff, member)) brokenOff.push_back(member);
        }
        if (turned && bondToKiller == kKizunaSpouse) {
            DropSpouse(j, killerId);
            DropSpouse(killer, Id(j));
            if (!Contains(brokenOff, j)) brokenOff.push_back(j);
        }
        // Uses the bond as read before the group was dealt with. Marriages and sworn ties are
        // excluded because they are kept in the spouse and group ids, handled above.
        if (turned && bondToKiller >= 0 && bondToKiller < kBonds && bondToKiller != kKizunaSpouse &&
            bondToKiller != kKizunaSworn) {
            BreakBond(j, killer);
            if (!Contains(brokenOff, j)) brokenOff.push_back(j);
        }
        // He avenges the dead only if his bond with the killer has no higher grade: 2 to the
        // killer against 3 to the dead lets him, 4 against 3 does not.
        const bool lesserBond = bondToKiller < 0 || BondGrade(bondToKiller) <= BondGrade(b.bondToDead);
        // Wider than turned: when the dead officer had no force, everyone bound to him may take
        // his side, even those serving the killer's force.
        const bool sides = deadForce < 0 || IsServingForce(j, deadForce) || (force >= 0 && force != killerForce);
        if (lesserBond && sides) avengers.push_back(j);
    }

    // The loop walks this copy because a player who says no is erased from avengers on the way.
    // The copy also keeps everyone handled here out of the last pass.
    const std::vector<CBushou*> allAvengers = avengers;
    const int playerForce = GetPlayerForceId();
    for (CBushou* j : allAvengers) {
        if (IsPlayerBushouRecord(j)) {
            SetOfficers(deadId, killerId);
            if (RunYesNoBox(GetMessage(kMsgAvengeAsk), true)) {
                SetOfficers(killerId);
                Confirm(kMsgAvengeYes);
            } else {
                // Once erased, he is no longer skipped by the notices of broken bonds below and
                // can still get one of those.
                avengers.erase(std::find(avengers.begin(), avengers.end(), j));
            }
        } else if (j->state >= kBushouFree && j->state <= kBushouCaptive &&
                   (IsPlayerBushouRecord(killer) ||
                    (playerForce >= 0 && IsServingForce(j, playerForce) && IsServingForce(killer, playerForce)))) {
            // Recorded and announced only when the player is concerned: his officer is the killer,
            // or avenger and killer both serve his force.
            SetOfficers(Id(j), killerId);
            OfficerEntry(j, kEntryAvenger, true);
            if (notice) {
                PlaySe(kSeDeath);
                SetOfficers(Id(j), deadId, killerId);
                Confirm(kMsgAvenger);
            }
        }
        ChangeBushouIntimacy(j, killer, kIntimacyFall1, false, false, 0, kAvengerIntimacy, false);
        // Replaces whatever id stood here, so only the latest killer is kept.
        j->linkedId4 = static_cast<std::int16_t>(killerId);
        if (killerForce >= 0 && IsServingForce(j, killerForce) && !IsBushouRuler(j)) {
            // Read before ReleaseBushou ends his service, since both the message and the release
            // need the ruler he is leaving. A ruler himself never gets here, as he cannot leave
            // his own force.
            const int rulerId = GetBushouRulerId(j);
            // Every such avenger leaves, but the entry and the message are kept for those in the
            // player's force, prominent officers and those with a relation level above 6 to the
            // player.
            if (IsServingForce(j, playerForce) || IsBushouProminent(j) ||
                GetBushouRelationLevel(j, GetPlayerBushou()) > 6) {
                SetOfficers(Id(j));
                OfficerEntry(j, kEntryLeftForce, false);
                if (notice) {
                    SetOfficers(Id(j), rulerId);
                    Confirm(kMsgLeftForce);
                }
            }
            ReleaseBushou(j, rulerId, notice, false);
        }
    }

    for (CBushou* j : brokenOff) {
        // Avengers are passed over because their enmity already covers the break. Of the rest,
        // only breaks that involve the player's officer are recorded.
        if (Contains(avengers, j)) continue;
        if (!IsPlayerBushouRecord(j) && !IsPlayerBushouRecord(killer)) continue;
        SetOfficers(Id(j), killerId);
        OfficerEntry(j, kEntryBrokenOff, false);
        if (notice) {
            SetOfficers(Id(j), killerId);
            Confirm(kMsgBrokenOff);
        }
    }

    for (CBushou& j : game.bushous) {
        if (&j == dead || &j == killer || Id(&j) < 0 || !j.IsActive() || j.state == kBushouDead) continue;
        if (Contains(allAvengers, &j)) continue;
        const int raw = j.GetIntimacyRaw(deadId);
        // The open range -49 to 49 counts as indifference; exactly 50 or -50 already takes part.
        if (raw > -kFeltIntimacy && raw < kFeltIntimacy) continue;
        const int force = GetBushouForceId(&j);
        if (!(deadForce < 0 || IsServingForce(&j, deadForce) || (force >= 0 && force != killerForce))) continue;
        // Half the intimacy with the dead is turned against the killer: 80 gives -40, while -60
        // gives +30, so those who disliked the dead warm to his killer. The division can yield 0,
        // and then no change is made.
        const int amount = -(j.GetIntimacy(deadId) / 2);
        if (amount != 0) ChangeBushouIntimacy(&j, killer, kIntimacyPlain, false, false, 0, amount, false);
    }
}

void ProcessBushouDeath(CBushou* officer, int killerId, int corpsId, bool notice, bool history, int successorId,
                        int cause, bool flag) {
    if (officer == nullptr) return;
    CGame& game = GetGameData();
    const int id = Id(officer);
    // Force and post are read at the start because later steps take both away, while the
    // succession and the heir search still need them.
    const int forceId = GetBushouForceId(officer);
    const bool isRuler = ReadBushouPost(officer) == kPostRuler;
    const CBushou* killer = FindBushou(killerId);
    // An id that names no officer is turned into -1, so messages and later steps treat it as no
    // killer.
    if (killer == nullptr) killerId = -1;

    if (history) {
        SetOfficers(id, killerId);
        GetMessageManager().SetNumberArg(cause, 0);
        OfficerEntry(officer, kEntryDeath, false);
    }
    const int playerForce = GetPlayerForceId();
    // Decides only whether the death is shown on screen; the history entry above is written for
    // any officer when asked for.
    const bool matters = isRuler || (playerForce >= 0 && IsServingForce(officer, playerForce)) ||
                         IsPlayerBushouRecord(officer) || IsBushouKin(officer, GetPlayerBushou()) ||
                         IsBushouProminent(officer);
    if (notice && matters) ShowDeathNotice(officer, killerId, cause, isRuler);

    EndBushouNinmujou(officer, notice, false, false);

    const int leaderForce = ReadForceId(game.state.coalitionLeaderForce);
    if (leaderForce >= 0 && forceId == leaderForce && IsBushouRuler(officer)) {
        const CForce* target = FindForce(ReadForceId(game.state.coalitionTargetForce));
        const int targetRuler = target == nullptr ? -1 : ReadBushouId(target->rulerId);
        SetOfficers(targetRuler);
        ForceEntry(leaderForce, officer, kEntryCoalitionLeaderDied);
        if (notice) {
            SetOfficers(targetRuler, id);
            Confirm(kMsgCoalitionLeaderDied);
        }
        DissolveCoalition(false);
    }
    // Read only now, so the test sees the coalition as the branch above left it, possibly already
    // dissolved.
    const int targetForce = ReadForceId(game.state.coalitionTargetForce);
    if (targetForce >= 0 && forceId == targetForce && IsBushouRuler(officer)) {
        const CForce* killerForce = FindForce(GetBushouForceId(killer));
        // A killer whose force has a non-zero miscCodeC brings the coalition its victory. Any
        // other end of the target's ruler, of age for example, merely dissolves it with a notice.
        if (killer != nullptr && killerForce != nullptr && killerForce->miscCodeC != 0) {
            ConcludeCoalitionVictory(killerId);
        } else {
            SetOfficers(id);
            ForceEntry(targetForce, officer, kEntryCoalitionTargetDied);
            if (notice) {
                GetMessageManager().ClearArgs();
                GetMessageManager().SetForceArg(targetForce, 0);
                Confirm(kMsgCoalitionTargetDied);
            }
            DissolveCoalition(false);
        }
    }

    // Has to come before the force is ended and the post changed, because it compares the forces
    // of the dead and the killer.
    if (killer != nullptr) SettleBondsAfterDeath(officer, killerId, notice);

    if (forceId >= 0) {
        // Only officers in the serving state count, so captives of the force do not keep it alive.
        bool othersServe = false;
        for (const CBushou& other : game.bushous)
            if (&other != officer && IsServingForce(&other, forceId)) othersServe = true;
        if (!othersServe) DestroyForceById(forceId, corpsId);
    }
    if (isRuler) (void)SucceedForceRulerById(forceId, id, successorId, nullptr, notice);

    // From here on he no longer counts as an officer of his force, which is why the steps that
    // look at his service stand above. The city count lies one past the last city id and so names
    // no real city.
    SetBushouPost(officer, kPostDead, CCity::kCount, false, flag);
    officer->cityId = kNoId8;

    if (IsPlayerBushouRecord(officer)) {
        SucceedPlayerBushou(flag);
    } else if (OwnsItems(officer)) {
        int heir = FindBushou(successorId) != nullptr ? successorId : -1;
        // The killer is excluded, so a relative does not inherit from the man he killed. Without a
        // killer the list holds a null pointer, which matches nobody.
        if (heir < 0) heir = FindBushouHeirById(static_cast<std::uint32_t>(id), forceId, {FindBushou(killerId)});
        HandOnItems(officer, heir, notice);
    }

    UpdateBushouGundan(id, -1, false);
    // The ties go last: the avengers are found through his bonds and a spouse heir through his
    // marriages, so clearing them earlier would lose both.
    ReleaseBonds(officer);
    ReleaseSpouses(officer);
    ReleaseSwornGroup(officer);
}

void ProcessBushouDeathById(std::uint32_t id, int killerId, int corpsId, bool notice, bool history, int successorId) {
    if (id < CBushou::kCount)
        ProcessBushouDeath(FindBushou(static_cast<int>(id)), killerId, corpsId, notice, history, successorId,
                           kDeathByEvent, false);
}
