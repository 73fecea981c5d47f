// What a successful recruitment changes and who hears of it.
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
#include "rules/bushou_recruit.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// Also stands for no message and no still picture in a NewsCase.
constexpr int kNoTouyouOfficer = -1;
constexpr int kSilentScreenState = 2;
constexpr int kSeShown = 8;
constexpr int kSeShownLeaving = 6;
constexpr int kSeFallingOut = 10;
constexpr int kVoiceKindMessenger = 99;
constexpr int kVoiceReport = 127;
constexpr int kStillPlayer = 36;
constexpr int kStillPlayerLeaving = 29;
constexpr int kRenownLoss = -1000;
constexpr int kFallingOutFloor = -30;
constexpr int kLetterRecruit = 21;
constexpr int kPlayerStateLeft = 2;

constexpr int kMsgFormerForce = 13008;
constexpr int kHistFormerForce = 13009;
constexpr int kMsgReport = 13007;
constexpr int kHistFallingOut = 13000;
constexpr int kMsgFallingOut = 13022;

// The message shown and the history entry of one case of the news; kNoTouyouOfficer shows nothing.
struct NewsCase {
    int shown;
    int history;
    int still;
};

int ForceRuler(int force) {
    if (force < 0 || force >= CForce::kCount) return kNoTouyouOfficer;
    return ReadBushouId(GetGameData().forces[static_cast<std::size_t>(force)].rulerId);
}

bool StandsIn(int officerId, int city) {
    const CBushou* o = FindBushou(officerId);
    // The city test keeps an officer who is in no city from matching a recruiter who is in none
    // either.
    return o != nullptr && city >= 0 && o->GetPresentCityId() == city;
}

const CNinmujou* LetterOf(const CBushou& o) {
    const int id = o.GetNinmujouId();
    return id >= 0 && id < CNinmujou::kCount ? &GetGameData().ninmujous[static_cast<std::size_t>(id)] : nullptr;
}

// The superior of the officer who issued the letter the recruiter carries.
int IssuerSuperior(const CBushou& b) {
    // The letter is the recruiter's own; without one, or without an issuer on it, there is no
    // superior.
    const CNinmujou* letter = LetterOf(b);
    const int issuer = letter == nullptr ? kNoTouyouOfficer : ReadBushouId(letter->letterWordB);
    return issuer < 0 ? kNoTouyouOfficer : GetBushouSuperiorId(issuer, false);
}

// Silence holds back windows, voices and sounds. The history entries about the recruitment are
// still written, but the one about the rulers' falling out is skipped too.
bool IsSilent() { return GetStrategyWinMgr().messageState == kSilentScreenState; }

// The message manager is shared, so the arguments are cleared and set anew before a text is
// fetched; what an earlier message left must not carry over.
void Args(int a, int b) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(a, 0);
    m.SetBushouArg(b, 1);
}

// A shown message with its sound effect, under a still picture when one is given.
void Show(int message, int still) {
    PlaySe(message == 13018 ? kSeShownLeaving : kSeShown);
    // The picture goes up before the window opens and comes down only after it is closed. Both
    // ends test the same condition, so push and pop stay paired.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && still >= 0)
        (void)stills->PushBackground(still, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(message)));
    win.CloseMessage(true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && still >= 0) (void)stills->PopBackground();
}

// The entry belongs to officerId but takes its map position from placedAt. The message arguments
// must be set before the call.
void AddHistoryAt(int message, int officerId, const CBushou& placedAt) {
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(&placedAt, &x, &z);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), officerId, GetMessage(static_cast<std::uint32_t>(message)), x, z);
}

// Here p means that the recruited officer is the player and q that the new force is the player's;
// p is tested first and alone brings a still picture. A history number comes back in each case, a
// shown one not always: an officer without a force who joins a foreign force gives only history
// 13013, while one who leaves a force for the player's in a monthly run gives 13016 and 13017.
NewsCase ChooseNews(bool order, bool hadForce, bool p, bool q, bool monthly) {
    if (order) return p || q ? NewsCase{13020, 13021, p ? kStillPlayer : kNoTouyouOfficer} : NewsCase{kNoTouyouOfficer, 13021, kNoTouyouOfficer};
    if (hadForce) {
        if (p) return {13014, 13015, kStillPlayerLeaving};
        if (q) return monthly ? NewsCase{13016, 13017, kNoTouyouOfficer} : NewsCase{13014, 13015, kNoTouyouOfficer};
        return {13018, 13019, kNoTouyouOfficer};
    }
    if (p) return {13010, 13011, kStillPlayer};
    if (q) return {13010, 13011, kNoTouyouOfficer};
    return {kNoTouyouOfficer, 13013, kNoTouyouOfficer};
}

// One ground is enough. Posts 0-3 look at the whole force, 4-7 at the corps, and posts outside
// 13-19 at the home city as well: post 5 answers to corps and city, while for post 15 only
// prominence or a bond is left unless the player is the recruited officer. The tests for 0 or more
// keep officers without a force, corps or city from matching on a negative id.
bool IsConcerned(const CBushou& a, const CBushou& b, const CBushou* player) {
    if (player == nullptr) return false;
    if (&a == player) return true;
    const int post = player->GetPost();
    const int force = GetBushouForceId(player);
    if (post >= 0 && post <= 3 && force >= 0 && (GetBushouForceId(&a) == force || GetBushouForceId(&b) == force))
        return true;
    const int corps = player->GetGundanId();
    if (post >= 4 && post <= 7 && corps >= 0 && (a.GetGundanId() == corps || b.GetGundanId() == corps)) return true;
    const int home = player->GetCityId();
    if ((post < 13 || post > 19) && home >= 0 && (a.GetCityId() == home || b.GetCityId() == home)) return true;
    if (IsBushouProminent(&a)) return true;
    const int bond = GetBushouKizunaId(&a, player);
    return bond >= 0 && bond < CKizuna::kCount;
}

// Lowers x's closeness toward y by the largest step, not below the floor; the change made.
int LowerToFloor(CBushou* x, CBushou* y) {
    const int yId = ReadOwnBushouId(y);
    const int old = x->GetIntimacyRaw(yId);
    // A value already at or below -30 is left alone, so the floor never raises it.
    if (old <= kFallingOutFloor) return 0;
    UpdateBushouRelationEvents(x, y, false, 0, 0, false);
    ChangeBushouIntimacy(x, y, kIntimacyFall10, false, false, 0, 0, false);
    // If closeness -24 falls to -34, it is set back to -30 and the returned change is -6. The
    // relation events are updated before the change and again after this clamp, so the second call
    // sees the final value.
    if (x->GetIntimacyRaw(yId) < kFallingOutFloor) {
        x->SetIntimacyRaw(yId, static_cast<std::int8_t>(kFallingOutFloor));
    }
    UpdateBushouRelationEvents(x, y, false, 0, 0, false);
    return x->GetIntimacyRaw(yId) - old;
}

// The recruiter was sent for the recruited officer by the player's officer or one of his men.
bool RecruitLetterOfPlayer(const CBushou& b, int aId, int playerId) {
    const CNinmujou* letter = LetterOf(b);
    // A letter of another kind, or one aimed at a different officer, does not count even when the
    // player's side issued it.
    if (letter == nullptr || letter->letterKind != kLetterRecruit || ReadBushouId(letter->targetWord[0]) != aId) return false;
    const int issuer = ReadBushouId(letter->letterWordB);
    return issuer >= 0 && (issuer == playerId || GetBushouSuperiorId(issuer, false) == playerId);
}

}  // namespace

// Announces first and moves last: the news, the report and the falling out are worked out while
// the recruited officer still has his old force, corps and city, and the final call then puts him
// in the recruiter's corps. When either officer is out of range or not found, nothing changes.
void ApplyTouyouResult(int recruited, int recruiter, bool monthly, bool order) {
    CBushou* a = recruited >= 0 && recruited < CBushou::kCount ? FindBushou(recruited) : nullptr;
    CBushou* b = recruiter >= 0 && recruiter < CBushou::kCount ? FindBushou(recruiter) : nullptr;
    if (a == nullptr || b == nullptr) return;
    const CBushou* player = GetPlayerBushou();
    const int playerId = player == nullptr ? kNoTouyouOfficer : ReadOwnBushouId(player);
    const int playerForce = GetPlayerForceId();
    const int oldForce = GetBushouForceId(a);
    const int newForce = GetBushouForceId(b);
    const int newRuler = ForceRuler(newForce);
    const bool silent = IsSilent();
    const int city = b->GetPresentCityId();

    // The report partner.
    const int superior = IssuerSuperior(*b);
    int partner = kNoTouyouOfficer;
    // The player comes first when he is in the city, even if the new ruler stands there too and
    // the player is only the issuer's superior. Testing playerId keeps a missing player from
    // matching a missing ruler on -1.
    if (playerId >= 0 && (newRuler == playerId || superior == playerId) && StandsIn(playerId, city)) {
        partner = playerId;
    } else if (StandsIn(newRuler, city)) {
        partner = newRuler;
    } else if (StandsIn(superior, city)) {
        partner = superior;
    }

    const bool isPlayer = a == player;
    // Two gates follow each other: IsConcerned opens the whole block, and the narrower test inside
    // opens only the news. A player who merely shares a home city with the recruiter may pass the
    // first and still get no news; the report has its own test.
    if (IsConcerned(*a, *b, player)) {
        const bool p = isPlayer;
        const bool q = playerForce >= 0 && newForce == playerForce;
        const bool r = playerForce >= 0 && oldForce == playerForce;
        const bool head = player != nullptr && (IsBushouRuler(player) || IsBushouGundanLeader(player));
        const bool close = playerId >= 0 && GetBushouRelationLevel(a, player) > 6;
        if (p || q || r || head || IsBushouProminentById(static_cast<std::uint32_t>(recruited)) || close) {
            // When the player's force loses the officer, this word and its history entry come in
            // addition to the general news below.
            if (r && !p) {
                if (!silent) {
                    PlayOfficerVoiceKind(kVoiceKindMessenger, kMessengerBushou, -1, nullptr);
                    GetMessageManager().ClearArgs();
                    GetMessageManager().SetBushouArgs(kMessengerBushou, playerId, recruited, recruiter, -1);
                    PlaySe(kSeShown);
                    GetMessageWin().ShowSpeakerMessage(kMessengerBushou, GetMessage(kMsgFormerForce));
                    GetMessageWin().CloseMessage(true);
                }
                Args(recruited, recruiter);
                AddHistoryAt(kHistFormerForce, recruited, *b);
            }
            const NewsCase news = ChooseNews(order, oldForce >= 0, p, q, monthly);
            if (news.shown >= 0 && !silent) {
                if (news.shown == 13020) {
                    Args(recruited, newRuler);
                    // Must follow Args, which clears all arguments first.
                    GetMessageManager().SetCityArg(a->GetPresentCityId(), 0);
                } else {
                    Args(recruited, recruiter);
                }
                Show(news.shown, news.still);
            }
            // Set again because the shown message may have named the new ruler instead of the
            // recruiter.
            Args(recruited, recruiter);
            AddHistoryAt(news.history, recruited, *b);
        }
        // The report to the partner.
        if ((isPlayer || (partner >= 0 && partner == playerId)) && partner >= 0 && partner != recruiter && !monthly) {
            if (!silent) {
                PlayOfficerVoice(kVoiceReport, recruited, partner, nullptr);
                Args(recruited, partner);
                GetMessageWin().ShowSpeakerMessage(recruited, GetMessage(kMsgReport));
                GetMessageWin().CloseMessage(true);
            }
            // Outside the silence test, so the two become acquainted even when nothing is shown.
            MarkBushouPairAcquainted(static_cast<std::uint32_t>(partner), static_cast<std::uint32_t>(recruited));
        }
    }

    if (isPlayer && oldForce >= 0) SetPlayerForceState(oldForce, kPlayerStateLeft);

    if (oldForce >= 0 && oldForce < CForce::kCount) {
        AddBushouRenown(a, kRenownLoss);
        CBushou* oldRuler = FindBushou(ForceRuler(oldForce));
        CBushou* ruler = FindBushou(newRuler);
        // A move under the same ruler costs renown but causes no falling out.
        if (oldRuler != nullptr && ruler != nullptr && oldRuler != ruler && player != nullptr) {
            // The closeness falls whether or not the player is told. A change of 0 means it was
            // already at the floor, and then no entry or message follows.
            const int change = LowerToFloor(oldRuler, ruler);
            const bool kept = newForce >= 0 &&
                              GetGameData().forces[static_cast<std::size_t>(newForce)].GetDiploValue3(
                                  static_cast<unsigned>(oldForce)) != 0;
            const int post = player->GetPost();
            const bool told = isPlayer || b == player || IsConcerned(*a, *b, player) ||
                              (playerForce >= 0 && newForce == playerForce && (post == 0 || post == 1)) ||
                              RecruitLetterOfPlayer(*b, recruited, playerId);
            if (kept && change < 0 && !silent && told) {
                CMessageManager& m = GetMessageManager();
                const int now = oldRuler->GetIntimacyRaw(newRuler);
                m.ClearArgs();
                m.SetBushouArgs(ReadOwnBushouId(oldRuler), newRuler, -1, -1, -1);
                m.SetNumberArgs(now, change, 0, 0, 0);
                int x = 0;
                int z = 0;
                GetBushouCityMapPosition(oldRuler, &x, &z);
                (void)AddForceJishouEntry(GetGameData().GetDayCount(), oldForce, GetMessage(kHistFallingOut), x, z);
                PlaySe(kSeFallingOut);
                GetMessageWin().ShowMessage(GetMessage(kMsgFallingOut));
                GetMessageWin().CloseMessage(true);
            }
        }
    }

    // Kept last because the steps above still read the old standing. It passes the recruiter's own
    // city, not the present city that decided the report partner.
    MoveBushouToGundan(recruited, b->GetGundanId(), b->GetCityId(), 3, false, true, false, true);
}
