/*
 * Finds and seats a new ruler for a force. ListSuccessionCandidates orders the serving officers by
 * kinship, AskPlayer lets the player decline when his officer comes first, and SucceedForceRuler
 * writes the history, hands over rank and post and moves the retainers. Kinship is measured from
 * force->rulerId, so that field must still name the former ruler when the search runs.
 */
#include "rules/force_succession.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_monthly.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/city_economy.h"
#include "rules/force_names.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/column_orderings.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kServingState = 3;
constexpr int kNarrator = 971;

bool Contains(const std::vector<CBushou*>* list, const CBushou* o) {
    return list != nullptr && std::find(list->begin(), list->end(), o) != list->end();
}

// Fills the slots from 0 in the order given. AskPlayer puts the speaker in slot 0, the one
// addressed in slot 1 and the former ruler in slot 2, so it sets them anew when the speaker
// changes.
void Args(std::initializer_list<int> officers) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int slot = 0;
    for (const int o : officers) m.SetBushouArg(o, slot++);
}

void Speak(int speaker, std::uint32_t message) { GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(message)); }

// The player's say when the first candidate is his officer; the successor chosen.
CBushou* AskPlayer(const std::vector<CBushou*>& candidates, int former) {
    CBushou* s = candidates.front();
    CMessageWin& win = GetMessageWin();
    Args({kNarrator, s->id, former});
    Speak(kNarrator, 13195);
    // A sole candidate cannot decline, so the question is skipped. With two or more, candidates[1]
    // exists and takes over without a question of his own.
    if (candidates.size() == 1) {
        Args({s->id, kNarrator, former});
        Speak(s->id, 13199);
    } else {
        Args({kNarrator, s->id, former});
        if (win.AskYesNo(GetMessage(13196))) {
            Args({s->id, kNarrator, former});
            Speak(s->id, 13197);
        } else {
            Args({s->id, kNarrator, former});
            Speak(s->id, 13198);
            s = candidates[1];
        }
    }
    win.CloseMessage(true);
    return s;
}

}  // namespace

int ListSuccessionCandidates(const CForce* force, std::vector<CBushou*>* out, const std::vector<CBushou*>* leaveOut) {
    if (out == nullptr) return 0;
    out->clear();
    if (force == nullptr) return 0;
    for (CBushou& o : GetGameData().bushous) {
        if (o.state != kServingState || FindBushouForce(&o) != force || Contains(leaveOut, &o)) continue;
        out->push_back(&o);
    }
    const int saved = g_BushouSortReference;
    // The comparison takes its reference officer from this global, so it is set for the sort and
    // put back afterwards; otherwise later sorts could measure kinship from this ruler.
    g_BushouSortReference = ReadBushouId(force->rulerId);
    SortRecordList(*out, CompareBushouByKinship);
    g_BushouSortReference = saved;
    return static_cast<int>(out->size());
}

bool SucceedForceRuler(CForce* force, int formerRuler, int successor, const std::vector<CBushou*>* excluded,
                       bool announce) {
    CBushou* former = FindBushou(formerRuler);
    if (force == nullptr || former == nullptr) return false;
    CBushou* s = FindBushou(successor);
    // Remembers that the successor was picked here and not named by the caller; a named successor
    // is seated without asking the player.
    const bool chosen = s == nullptr;
    if (chosen) {
        std::vector<CBushou*> leaveOut = excluded != nullptr ? *excluded : std::vector<CBushou*>{};
        leaveOut.push_back(former);
        std::vector<CBushou*> candidates;
        if (ListSuccessionCandidates(force, &candidates, &leaveOut) == 0) {
            // Second try without the caller's list. Example: if B and C are the other serving
            // officers and both are excluded, the first search is empty and this one returns both.
            // The former ruler stays out either way.
            const std::vector<CBushou*> onlyFormer{former};
            if (ListSuccessionCandidates(force, &candidates, &onlyFormer) == 0) return false;
        }
        s = candidates.front();
        if (s == GetPlayerBushou()) s = AskPlayer(candidates, formerRuler);
    }
    int x = 0;
    int z = 0;
    GetCityPositionById(ReadCityId(s->cityId), &x, &z);
    char title[4] = {};
    GetForceName(title, sizeof title, force);
    Args({s->id});
    (void)AddJishouEntry(GetGameData().GetDayCount(), force->colorId, title, GetMessage(13200), x, z);
    // A player who accepted in AskPlayer already knows, so the announcement is dropped for him. If
    // he declined, s is another officer and the message appears.
    if (announce && !(chosen && s == GetPlayerBushou())) {
        Args({formerRuler, s->id});
        CMessageWin& win = GetMessageWin();
        win.ShowMessage(GetMessage(13201));
        win.CloseMessage(true);
    }
    SetBushouRank(s->id, former->rankId);
    SetBushouPostById(s->id, kPostRuler, ReadCityId(s->cityId), announce);
    // The retainers follow the new ruler to his city; a negative id is an empty slot.
    for (const std::size_t slot : {std::size_t{0}, std::size_t{2}, std::size_t{1}}) {
        const int retainer = ReadBushouId(force->juushinId[slot]);
        if (retainer >= 0) TransferBushouToCity(retainer, ReadCityId(s->cityId), !announce, true, false);
    }
    return true;
}

bool SucceedForceRulerById(int forceId, int formerRuler, int successor, const std::vector<CBushou*>* excluded,
                           bool announce) {
    return SucceedForceRuler(FindForce(forceId), formerRuler, successor, excluded, announce);
}
