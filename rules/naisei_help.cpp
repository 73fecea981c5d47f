/*
 * Finds officers who can help with a city work and carries a request to one of them. For a letter
 * the members are collected, one of them becomes the requester, and AskBushouNaiseiHelp settles
 * the answer: a yes/no window when the player is asked, otherwise a seeded draw against
 * GetNaiseiHelpChance. When the player is on either side, the answer is also shown in the message
 * window. The outcome is only a bool; entering the helper in the letter is left to the caller.
 */
#include "rules/naisei_help.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "command/main_screen_layers.h"
#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/command_state.h"
#include "rules/naisei_gain.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kMaxMembers = 5;
constexpr int kTraining = 11;
constexpr int kSupport = 12;
constexpr int kMsgAskWork = 12950;
constexpr int kMsgAskSupport = 12951;
constexpr int kMsgAskTraining = 12952;
constexpr int kWorkText = 660;
constexpr int kMsgAccepted = 12945;
constexpr int kMsgAcceptedA = 12946;
constexpr int kMsgAcceptedD = 12947;
constexpr int kMsgAcceptedC = 12948;
constexpr int kMsgRefused = 12949;
constexpr int kVoiceAsk = 125;
constexpr int kVoiceAccepted = 128;
constexpr int kVoiceRefused = 129;

// The cast turns a negative id into a large one, so a single comparison rejects both -1 and ids
// past the end.
bool HasLetter(const CBushou* o) { return static_cast<std::uint16_t>(o->ninmujouId) < CNinmujou::kCount; }
bool HasAction(const CBushou* o) { return static_cast<std::uint16_t>(o->behaviorId) < CBushouBehavior::kCount; }

// The message window shows one of the two officers' answer with the asked officer speaking.
void ShowAnswer(int requester, int asked, int text, int voice) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(asked, 0);
    m.SetBushouArg(requester, 1);
    PlayOfficerVoice(voice, asked, requester, nullptr);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(asked, GetMessage(static_cast<std::uint32_t>(text)));
    win.CloseMessage(true);
}

bool PlayerConcerned(int a, int b) {
    const int player = GetPlayerBushouId();
    return player >= 0 && (a == player || b == player);
}

}  // namespace

// available is left as it was for a bad id, set to 0 when the asked officer has a letter, has an
// action or is not in the city, and to -1 in every other case, even when the chance is 0.
int GetNaiseiHelpChance(int requester, int asked, int city, int* available) {
    const CBushou* x = FindBushou(requester);
    const CBushou* y = FindBushou(asked);
    if (x == nullptr || y == nullptr) return 0;
    if (available != nullptr) *available = -1;
    if (HasLetter(y) || HasAction(y) || ReadCityId(y->cityId) != city || city < 0) {
        if (available != nullptr) *available = 0;
        return 0;
    }
    // This comes before the sure cases below, so even a spouse or parent whose relation level is 3
    // or lower gives 0.
    if (ReadBushouId(y->linkedId4) == requester || GetBushouRelationLevel(y, x) <= 3) return 0;
    const int bond = GetBushouKizunaId(x, y);
    if (IsSameSwornGroup(x, y) || IsParentOrChild(x, y) || IsSpouseOf(x, y) ||
        GetPostClass(ReadBushouPost(x)) < GetPostClass(ReadBushouPost(y)) ||
        (IsPlayerBushouRecord(x) && (IsPlayerTimerActiveA(y) || IsPlayerTimerActiveC(y) || IsPlayerTimerActiveD(y))) ||
        (bond >= 0 && bond < CKizuna::kCount))
        return 100;
    // Intimacy 75 gives 65, while 40 is lifted to 50 and 120 is held at 100.
    return std::clamp(y->GetIntimacy(requester) - 10, 50, 100);
}

int GetBestNaiseiHelpChance(const std::vector<CBushou*>& requesters, int asked, int city) {
    int best = 0;
    for (const CBushou* r : requesters) best = std::max(best, GetNaiseiHelpChance(ReadOwnBushouId(r), asked, city, nullptr));
    return best;
}

// Every actor must be someone else and in the candidate's present city, but one actor who knows
// him is enough.
bool IsNaiseiHelperCandidate(int officer, const std::vector<CBushou*>& actors) {
    const CBushou* o = FindBushou(officer);
    if (o == nullptr || actors.empty() || !IsBushouIdle(officer) || o->GetLocationKind() != 0) return false;
    bool known = false;
    for (const CBushou* a : actors) {
        if (a == nullptr || ReadOwnBushouId(a) == officer || a->GetPresentCityId() != o->GetPresentCityId()) return false;
        if (officer < CBushou::kRelationCount && a->KnowsBushou(officer)) known = true;
    }
    return known;
}

void ListNaiseiHelperCandidates(std::vector<CBushou*>& out, const std::vector<CBushou*>& actors, int city) {
    out.clear();
    if (actors.empty() || actors.front() == nullptr) return;
    const CCity* c = FindCity(city);
    // An unknown city falls back to the home city of the first actor.
    if (c == nullptr) c = FindBushouHomeCity(actors.front());
    if (c == nullptr) return;
    for (const std::uint16_t id : c->officerLists[CCity::kServingOfficers])
        if (IsNaiseiHelperCandidate(id, actors)) out.push_back(FindBushou(id));
}

bool CanHelpNinmujouWork(int officer, int letter) {
    if (static_cast<unsigned>(letter) >= CNinmujou::kCount) return false;
    return FindBushou(officer) != nullptr && IsBushouIdle(officer);
}

bool RequestNaiseiHelpForNinmujou(int asked, int letter) {
    if (static_cast<unsigned>(letter) >= CNinmujou::kCount) return false;
    const CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(letter)];
    std::vector<CBushou*> members;
    for (int slot = 0; slot < CNinmujou::kSlotCount && members.size() < kMaxMembers; ++slot) {
        CBushou* m = FindBushou(n.GetBushouId(slot));
        // The slots are read as filled from the front, so the first one without an officer ends
        // the list.
        if (m == nullptr) break;
        members.push_back(m);
    }
    if (members.empty()) return false;
    return RequestNaiseiHelpFromMembers(asked, members, letter);
}

bool RequestNaiseiHelpFromMembers(int asked, const std::vector<CBushou*>& members, int letter) {
    if (static_cast<unsigned>(letter) >= CNinmujou::kCount || members.empty()) return false;
    const CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(letter)];
    const int kind = n.letterKind;
    // Training letters keep the city in target word 0 and the troop class in word 1; the other
    // kinds keep the city in word 1.
    const int city = kind == kTraining ? n.GetTargetWord(0) : n.GetTargetWord(1);
    const int extra = n.GetTargetWord(1);
    if (FindCity(city) == nullptr) return false;
    const CBushou* askedOfficer = FindBushou(asked);
    const int player = GetPlayerBushouId();
    int requester = -1;
    // A player among the members asks in person, whatever the scores, unless he is the one asked.
    if (asked != player) {
        for (const CBushou* m : members)
            if (m != nullptr && ReadOwnBushouId(m) == player && player >= 0) requester = player;
    }
    if (requester < 0) {
        // Scores compare signed: a member with a negative score ranks after every other.
        long long best = 0;
        // Needed because best starts at 0: without it a negative score could not win even as the
        // only one.
        bool found = false;
        for (const CBushou* m : members) {
            const int id = ReadOwnBushouId(m);
            if (id < 0) continue;
            const long long c = GetNaiseiHelpChance(id, asked, city, nullptr);
            const long long s = askedOfficer == nullptr ? 0 : m->GetIntimacy(asked);
            const int post = ReadBushouPost(m);
            const long long t = post >= 0 && post <= 19 ? 20 - post : 0;
            // One point of chance weighs as much as 100 of intimacy, one of intimacy as 20 post
            // steps, and one post step as 400 of ability sum. Between equals the lower id wins, as
            // id 10 adds 1289 and id 20 adds 1279. A chance of 100 alone makes 104000000000, hence
            // the 64-bit values.
            const long long score = (((c * 100 + s) * 20 + t) * 400 + GetBushouAbilitySum(m)) * 1300 + (1299 - id);
            if (!found || score > best) {
                best = score;
                requester = id;
                found = true;
            }
        }
    }
    if (requester < 0) return false;
    const bool concerned = PlayerConcerned(requester, asked);
    // The layers go off before the question and come back after the answer; a return added in
    // between would leave them off.
    if (concerned) ShowMainScreenLayers(false, false);
    const bool yes = AskBushouNaiseiHelp(requester, asked, city, kind, extra);
    if (!concerned) return yes;
    if (yes) ShowNaiseiHelpAccepted(requester, asked);
    else ShowNaiseiHelpRefused(requester, asked);
    ShowMainScreenLayers(true, false);
    return yes;
}

bool AskBushouNaiseiHelp(int requester, int asked, int city, int letterKind, int extra) {
    // Everyone but the player answers by a draw keyed to the asked officer and the letter kind;
    // the requester changes only the chance. A draw of 60 agrees at a chance of 65 and refuses at
    // 50.
    if (asked != GetPlayerBushouId() || asked < 0)
        return SeededRandom(100, 1, asked, letterKind, 0, 0, 0) < GetNaiseiHelpChance(requester, asked, city, nullptr);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(requester, asked, -1, -1, -1);
    m.SetCityArg(city, 0);
    int text = -1;
    if (letterKind >= 0 && letterKind <= 2) {
        m.SetStringArg(GetSystemText(kWorkText + letterKind), 0);
        text = kMsgAskWork;
    } else if (letterKind == kTraining) {
        m.SetStringArg(GetHeikaClassName(extra), 0);
        text = kMsgAskTraining;
    } else if (letterKind == kSupport) {
        text = kMsgAskSupport;
    }
    // A letter kind without a question counts as a refusal and opens no window.
    if (text < 0) return false;
    PlayOfficerVoice(kVoiceAsk, requester, asked, nullptr);
    CMessageWin& win = GetMessageWin();
    const bool yes = win.AskYesNo(GetMessage(static_cast<std::uint32_t>(text)));
    win.CloseMessage(true);
    return yes;
}

void ShowNaiseiHelpAccepted(int requester, int asked) {
    if (!PlayerConcerned(requester, asked)) return;
    int text = kMsgAccepted;
    if (requester == GetPlayerBushouId()) {
        const CBushou* y = FindBushou(asked);
        // When several timers run, D is taken before C and C before A.
        if (IsPlayerTimerActiveD(y)) text = kMsgAcceptedD;
        else if (IsPlayerTimerActiveC(y)) text = kMsgAcceptedC;
        else if (IsPlayerTimerActiveA(y)) text = kMsgAcceptedA;
    }
    ShowAnswer(requester, asked, text, kVoiceAccepted);
}

void ShowNaiseiHelpRefused(int requester, int asked) {
    if (!PlayerConcerned(requester, asked)) return;
    ShowAnswer(requester, asked, kMsgRefused, kVoiceRefused);
}
