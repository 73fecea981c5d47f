/*
 * Executes, discharges or frees the officers a ruler has chosen, with the words and history that
 * belong to it. A punishKind of 0 is execution and 1 is letting go; a listKind of 0 means captives
 * and 1 retainers, and the pair decides each later branch. Refresh sets the mode and, for the
 * player, the lists to choose from; a computer ruler's chosenList must be filled before it. Run
 * then goes through Announce, which calls Apply itself. The words come before Apply because they
 * read forces and posts that Apply changes.
 */
#include "command/shobatsu_command.h"

#include <algorithm>
#include <vector>

#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/shobatsu_dlg.h"
#include "rules/bonds.h"
#include "rules/bushou_death.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/council_lists.h"
#include "rules/force_members.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kNoShobatsuOfficer = -1;
constexpr int kLocked = 2;
// Announce names only an officer whose key is below this. Posts 0 to 19 of the player's force keep
// their number, and those of other forces move up to 20 to 39.
constexpr int kFirstKey = 40;
constexpr int kOtherForce = 20;
constexpr int kGoodwillMax = 10;

constexpr int kMsgNobody = 11500;
constexpr int kMsgExecutedHistory = 11510;
constexpr int kMsgDischargedHistory = 11511;
constexpr int kMsgFreed = 11512;
constexpr int kMsgFreedHistory = 11513;
constexpr int kMsgTreasuresTaken = 11517;

constexpr int kVoiceExecutedOwn = 132;
constexpr int kVoiceExecutedOther = 131;
constexpr int kVoiceDischarged = 93;
constexpr int kVoiceFreed = 119;
constexpr int kSeExecution = 132;
constexpr int kSeFreed = 7;

constexpr int kIntimacyFreed = 2;
constexpr int kColumnLoyalty = 114;
constexpr int kColumnPost = 112;

bool IsShobatsuOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
int ForceOf(const CBushou* o) { return o != nullptr ? GetBushouForceId(o) : kNoShobatsuOfficer; }
int ForceOfId(int id) { return IsShobatsuOfficer(id) ? GetBushouForceIdById(static_cast<std::uint32_t>(id)) : kNoShobatsuOfficer; }
bool Bonded(const CBushou* a, const CBushou* b) {
    const int bond = GetBushouKizunaId(a, b);
    // Only bond ids 0 to 99 count; a negative id or one of 100 or more is no bond here.
    return bond >= 0 && bond < 100;
}

void AcquaintBoth(int a, CBushou* target) {
    CBushou* pair[] = {FindBushou(a), target};
    // The pair is marked only when both officers exist, since the list is handed over whole.
    if (pair[0] != nullptr && target != nullptr) MarkBushouListAcquainted(pair);
}

void SortByLoyaltyThenPost(CCmdShobatsuParam::BushouList& list) {
    SortBushouByColumns(list, {{kColumnLoyalty, false}, {kColumnPost, false}});
}

}  // namespace

void ListShobatsuRetainers(CCmdShobatsuParam::BushouList& list, int rulerId) {
    std::vector<CBushou*> officers;
    ListKanshakuCandidatesByCity(officers, rulerId, true);
    list.AssignFrom(officers);
}

void ListShobatsuCaptives(CCmdShobatsuParam::BushouList& list, int rulerId) {
    std::vector<CBushou*> captives;
    const int force = ForceOfId(rulerId);
    // A ruler without a force skips the search, and the list is then emptied instead of keeping
    // its old captives.
    if (force >= 0) (void)ListHoryoBushou(&captives, force, kNoShobatsuOfficer);
    list.AssignFrom(captives);
}

void CCmdShobatsuParam::Reset() {
    actorId = kNoShobatsuOfficer;
    retainerList.clear();
    captiveList.clear();
    chosenList.clear();
    // The value 2 lies outside the kinds in use, so Announce does nothing until a punishment is
    // set.
    punishKind = 2;
    listKind = 2;
    step = 0;
    chosenGiven = 0;
    mode = 3;
}

void CCmdShobatsuParam::SortRetainers() { SortByLoyaltyThenPost(retainerList); }
void CCmdShobatsuParam::SortCaptives() { SortByLoyaltyThenPost(captiveList); }

void CCmdShobatsuParam::Refresh() {
    if (!IsShobatsuOfficer(actorId)) {
        Reset();
        return;
    }
    step = 0;
    const int player = GetPlayerBushouId();
    if (actorId == player) {
        mode = 0;
        ListShobatsuRetainers(retainerList, actorId);
        ListShobatsuCaptives(captiveList, actorId);
    } else {
        // A computer ruler has no dialog to choose in, so without chosen officers the whole
        // command is reset.
        if (chosenList.empty()) {
            Reset();
            return;
        }
        // Mode 1 means the player's officer is among the chosen, 2 that he is not. Entries are
        // read without a null test, so chosenList must hold none.
        mode = std::any_of(chosenList.begin(), chosenList.end(), [player](const CBushou* o) { return o->id == player; }) ? 1 : 2;
        step = 2;
    }
    SortRetainers();
    SortCaptives();
}

void CCmdShobatsuParam::CopyFrom(const CCmdShobatsuParam& other) {
    actorId = other.actorId;
    retainerList.CopyFrom(other.retainerList);
    captiveList.CopyFrom(other.captiveList);
    chosenList.CopyFrom(other.chosenList);
    punishKind = other.punishKind;
    listKind = other.listKind;
    step = other.step;
    chosenGiven = other.chosenGiven;
    mode = other.mode;
}

bool CCmdShobatsuParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kPunishment, officerId, kTestNone)) return false;
    BushouList retainers;
    BushouList captives;
    ListShobatsuRetainers(retainers, officerId);
    ListShobatsuCaptives(captives, officerId);
    // Either list is enough: a ruler with captives but no punishable retainers may still give the
    // command.
    if (!retainers.empty() || !captives.empty()) return true;
    SetCommandReason(reason, kMsgNobody);
    return false;
}

bool CCmdShobatsuParam::Run() {
    CCommandRun run;
    if (mode == 0) {
        run.HideLayers();
        // A cancelled dialog leaves before Announce, so nobody is punished.
        if (!RunShobatsuDialog(*this)) {
            run.Finish();
            return false;
        }
        Announce(true);
    } else {
        Announce(false);
    }
    run.Finish();
    return true;
}

bool CCmdShobatsuParam::IsPlayerConcerned() const {
    if (mode == 0) return true;
    const int playerForce = ForceOfId(GetPlayerBushouId());
    // Without a force of his own the player's officer is not concerned; otherwise -1 would match
    // every chosen officer who has no force.
    if (playerForce < 0) return false;
    if (ForceOfId(actorId) == playerForce) return true;
    return std::any_of(chosenList.begin(), chosenList.end(), [playerForce](const CBushou* o) { return ForceOf(o) == playerForce; });
}

void CCmdShobatsuParam::Announce(bool dialogRan) {
    if ((punishKind != 0 && punishKind != 1) || chosenList.empty()) return;
    // Punishments between other forces are still carried out, but without words or an entry from
    // this method.
    if (!IsPlayerConcerned()) {
        Apply();
        return;
    }
    const int a = actorId;
    const int n = static_cast<int>(chosenList.size());
    const int playerForce = ForceOfId(GetPlayerBushouId());
    // The officer named: the lowest post of the player's force first, then those of other forces;
    // a post of none read unsigned comes after every other.
    const CBushou* x = nullptr;
    unsigned best = kFirstKey;
    for (const CBushou* t : chosenList) {
        // The lowest key wins. Post 3 of the player's force gives 3 and post 0 of another force
        // gives 0 + 20 = 20, so the first is named; among equal keys the earlier in the list
        // stays.
        const unsigned key = static_cast<unsigned>(t->GetPost() + (ForceOf(t) != playerForce ? kOtherForce : 0));
        if (key < best) {
            best = key;
            x = t;
        }
    }
    // No key came below the limit, so there is nobody to name and the punishment goes on in
    // silence.
    if (x == nullptr) {
        Apply();
        return;
    }
    const int xid = x->id;
    // Left at -1, this makes the scene show the line that comes with the voice; only the freeing
    // of a captive has a text of its own.
    int message = kNoShobatsuOfficer;
    int history = kNoShobatsuOfficer;
    int voice = kNoShobatsuOfficer;
    if (punishKind == 0) {
        voice = ForceOf(x) == ForceOfId(a) ? kVoiceExecutedOwn : kVoiceExecutedOther;
        // An execution is entered here only when the player gives the order; a discharge or a
        // freeing is entered for a computer ruler as well.
        if (IsCommandPlayer(a)) history = kMsgExecutedHistory;
    } else if (listKind == 1) {
        voice = kVoiceDischarged;
        history = kMsgDischargedHistory;
    } else {
        voice = kVoiceFreed;
        message = kMsgFreed;
        history = kMsgFreedHistory;
    }
    if (dialogRan) {
        if (punishKind == 1) PlayCommandSe(listKind == 1 ? kSeRefusal : kSeFreed);
        // The voice must be played first, because the call fills in the line that is shown next.
        int line = 0;
        (void)PlayOfficerVoice(voice, xid, a, &line);
        SayPersonnel(xid, {xid, a}, kNoShobatsuOfficer, message >= 0 ? message : line);
        CloseCommandMessages();
        // The sound of the execution waits until the condemned officer's words are closed.
        if (punishKind == 0) PlayCommandSe(kSeExecution);
    }
    if (history >= 0) {
        SetPersonnelArgs({a, xid}, kNoShobatsuOfficer);
        // The entry names one officer and gives the number of all who were punished; its place on
        // the map is that of the ruler, not of the punished.
        GetMessageManager().SetNumberArgs(n, 0, 0, 0, 0);
        int px = 0;
        int pz = 0;
        GetBushouCityMapPosition(FindBushou(a), &px, &pz);
        (void)AddForceJishouEntry(GetGameData().GetDayCount(), ForceOfId(a),
                                  GetMessage(static_cast<std::uint32_t>(history)), px, pz);
    }
    Apply();
}

void CCmdShobatsuParam::Apply() {
    CBushou* actor = FindBushou(actorId);
    if (chosenList.empty() || actor == nullptr) return;
    const int n = static_cast<int>(chosenList.size());
    const int force = ForceOf(actor);
    // Only two of the four cases touch renown: each retainer executed costs 100 and each captive
    // freed brings 20, so three freed captives give 60. The intimacy sums are recalculated in the
    // same two cases.
    if (punishKind == 0 && listKind == 1) AddBushouRenown(actor, -100 * n);
    if (punishKind == 1 && listKind == 0) AddBushouRenown(actor, 20 * n);
    if ((punishKind == 0 && listKind == 1) || (punishKind == 1 && listKind == 0)) RecalcBushouIntimacySums(actor);

    // The treasures of the dead that can change hands, taken before they are inherited.
    std::vector<CItem*> items;
    if (punishKind == 0)
        for (CItem& item : GetGameData().items) {
            if (!item.IsValid() || item.holdState == kLocked) continue;
            const int owner = item.GetOwnerId();
            if (std::any_of(chosenList.begin(), chosenList.end(), [owner](const CBushou* t) { return t->id == owner; }))
                items.push_back(&item);
        }

    CForce* own = FindForce(force);
    if (listKind == 0) {
        // This loop must come before the punishments: it needs the force each captive still
        // belongs to, and the ruler of that force.
        for (CBushou* t : chosenList) {
            const int theirs = ForceOf(t);
            const CForce* their = FindForce(theirs);
            CBushou* ruler = their != nullptr ? FindBushou(their->GetRulerId()) : nullptr;
            if (ruler == nullptr) continue;
            // The captive's bond with his own ruler is what counts; a captured ruler is not taken
            // as bonded to himself.
            const bool bonded = ruler != t && Bonded(ruler, t);
            const auto slot = static_cast<unsigned>(theirs);
            if (punishKind == 0) {
                if (bonded && own != nullptr) (void)own->SetDiploValue3(slot, 0);
            } else if (punishKind == 1) {
                ChangeBushouIntimacy(ruler, actor, kIntimacyFreed, false, false, 0, 0, false);
                // One step up, held at 10: a value of 4 becomes 5, and 10 stays 10.
                if (bonded && own != nullptr)
                    (void)own->SetDiploValue3(slot, std::min(std::min(own->GetDiploValue3(slot), kGoodwillMax) + 1, kGoodwillMax));
            }
        }
    }

    // The loop walks a copy, so a change to the chosen list while officers die or leave cannot
    // upset it.
    const std::vector<CBushou*> targets = chosenList.ToVector();
    for (CBushou* t : targets) {
        if (punishKind == 0) {
            ProcessBushouDeath(t, actorId, static_cast<int>(actor->gundanId), !IsCommandPlayer(actorId), true, kNoShobatsuOfficer,
                               kDeathByExecution, false);
            continue;
        }
        if (punishKind != 1) continue;
        // The two become acquainted only when they are in the same city. This is read before the
        // officer is let go, as his place may change then; the first test keeps two officers
        // without a city from matching.
        if (t->GetPresentCityId() >= 0 && t->GetPresentCityId() == actor->GetPresentCityId()) AcquaintBoth(actorId, t);
        // A retainer is discharged by the ruler, while a captive only loses his force and becomes
        // free.
        if (listKind == 1)
            ReleaseBushou(t, actorId, false, false);
        else
            ChangeBushouForce(t, kNoShobatsuOfficer, true);
    }

    if (punishKind == 0 && !items.empty()) {
        // Only the player's own command shows the message, which names the first treasure and
        // gives the number of all; a computer ruler takes them without a word.
        if (mode == 0) {
            PlayCommandSe(kSeFreed);
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetItemArg(items.front()->id, 0);
            m.SetNumberArg(static_cast<int>(items.size()), 0);
            GetMessageWin().ShowMessage(GetMessage(kMsgTreasuresTaken));
            CloseCommandMessages();
        }
        // Runs after the deaths, so the ruler's force gets the treasures whatever the inheritance
        // did with them. The force was read at the start of the method.
        for (CItem* item : items) ChangeItemOwner(item, kNoShobatsuOfficer, force, kNoShobatsuOfficer, true, true);
    }
}
