/*
 * Appoints officers to posts and removes them, keeping both sides of an appointment in step: the
 * post byte in the officer's record and the slots of force, corps and city that name him.
 * SetBushouPost empties the slot of the old post, then AssignBushouPost cancels letters the change
 * makes void, sets the matching state, fills the new slot and stores the byte. Whoever held the
 * new slot is pushed down and noted in an Assignment, so that the player's history can record it.
 * CheckNinmujouOnPostChange compares the coming post, city and corps with those still in the
 * record, so it must run before they are overwritten.
 */
#include "rules/bushou_post.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/game.h"
#include "data/kao_set_change.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_state.h"
#include "rules/city_owner.h"
#include "rules/city_values.h"
#include "rules/council_orders.h"
#include "rules/gundan_rules.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/city_threat.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"
#include "turn/ninmujou_handlers.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kMsgPostChanged = 13140;
constexpr int kMsgArmiesTakeOrders = 13141;
constexpr int kMsgOwnLetterCancelled = 13262;
constexpr int kMsgHeldLetterCancelled = 13263;
constexpr int kMsgGroupLetterCancelled = 13264;

constexpr int kUnlockGundanLeader = 28;
constexpr int kUnlockTaishu = 29;
constexpr int kUnlockOtherPost = 30;

constexpr int kLetterKindCount = 60;
// The letters of cities, forces and corps lie in one table, nine to an owner. The 60 cities fill 0
// to 539, the forces start at 540 and the corps at 1080; changing the nine or the number of cities
// shifts the later blocks.
constexpr int kCityLetterBlock = 0;
constexpr int kForceLetterBlock = 540;
constexpr int kGundanLetterBlock = 1080;
constexpr int kLettersPerOwner = 9;
constexpr int kSortColumn = 0;
constexpr int kWorkValueBonus = 400;
constexpr int kWorkValueMax = 9999;
constexpr int kFaceSetLimit = 1200;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
// Letters of these kinds survive a change of post or home, whatever else changes.
bool IsKeptKind(int kind) { return InRange(kind, 50, 56); }
// Letters of these kinds outlast most changes inside one force, but not a change of force.
bool IsDiplomacyKind(int kind) { return InRange(kind, 30, 35); }
bool IsHeadPost(int post) { return post == kPostRuler || post == kPostGundanLeader || post == kPostTaishu; }

CNinmujou* FindNinmujou(int id) {
    if (static_cast<unsigned>(id) >= CNinmujou::kCount) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(id)];
}

int PostCorpsForce(int corpsId) {
    const CGundan* corps = FindGundan(corpsId);
    return corps == nullptr ? -1 : ReadForceId(corps->forceId);
}

int CityCorps(int cityId) {
    const CCity* city = FindCity(cityId);
    return city == nullptr ? -1 : ReadGundanId(city->gundanId);
}

// Empty slots read as a negative id, so a negative officer id is turned away first; otherwise a
// missing player officer would seem to be in any letter with a free slot.
bool LetterHasOfficer(const CNinmujou& letter, int officerId) {
    if (officerId < 0) return false;
    for (int n = 0; n < CNinmujou::kSlotCount; ++n)
        if (letter.GetBushouId(n) == officerId) return true;
    return false;
}

void ShowAndConfirm(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

void TellPlayer(int messageId) {
    CMessageManager& m = GetMessageManager();
    // Cleared first, so that no argument left by an earlier message gets into this text.
    m.ClearArgs();
    m.SetBushouArg(GetPlayerBushouId(), 0);
    ShowAndConfirm(messageId);
}

// Cancels a letter; the player's officer hears of it when he is in its slots and the letter's
// holder does not answer to him (and, for a letter he does not hold, when he is not its holder).
void CancelLetter(int letterId, int messageId, bool notice, bool skipWhenPlayerHolds) {
    const CNinmujou* letter = FindNinmujou(letterId);
    if (letter == nullptr) return;
    const int player = GetPlayerBushouId();
    const int holder = letter->GetBushouId(0);
    // The player is told before the release, because the test reads the letter's slots and the
    // release ends the letter for those in them.
    if (notice && LetterHasOfficer(*letter, player) && GetBushouSuperiorId(holder, false) != player &&
        !(skipWhenPlayerHolds && holder == player))
        TellPlayer(messageId);
    ReleaseNinmujouMembers(letterId, notice);
}

// The nine letters kept by the owner of the old post: his home city's for a governor, his corps'
// for a corps leader, his force's for a ruler; -1 for other posts.
int LetterGroupStart(const CBushou& officer, int post) {
    // For a governor whose home city is 12 the group starts at 0 + 12 * 9 = 108 and runs to 116;
    // for the leader of corps 2 it starts at 1080 + 18 = 1098. The owner is found through the
    // officer's present city, corps or force, so ask before these change.
    switch (post) {
        case kPostTaishu: {
            const int city = ReadCityId(officer.cityId);
            return city < 0 ? -1 : kCityLetterBlock + city * kLettersPerOwner;
        }
        case kPostGundanLeader: {
            const int corps = ReadGundanId(officer.gundanId);
            return corps < 0 ? -1 : kGundanLetterBlock + corps * kLettersPerOwner;
        }
        case kPostRuler: {
            const int force = GetBushouForceId(&officer);
            return force < 0 ? -1 : kForceLetterBlock + force * kLettersPerOwner;
        }
        default:
            return -1;
    }
}

// 500 becomes 900, while 9700 stops at 9999.
int WorkValue(int value) { return std::min(value + kWorkValueBonus, kWorkValueMax); }

void TakeWorkValues(int city) {
    CPlayer& player = GetGameData().player;
    player.workValueA = static_cast<std::uint16_t>(WorkValue(GetCityShougyouById(city)));
    player.workValueB = static_cast<std::uint16_t>(WorkValue(GetCityNougyouById(city)));
    player.workValueC = static_cast<std::uint16_t>(WorkValue(GetCityMinshinById(city)));
}

// The armies in use, of mode 0, that take their orders from the player.
std::vector<int> PlayerArmies() {
    std::vector<int> armies;
    const CGame& game = GetGameData();
    for (int n = 0; n < CGunzei::kCount; ++n) {
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(n)];
        if (army.mode == 0 && IsGunzeiPlayerControlled(n, false, false)) armies.push_back(n);
    }
    return armies;
}

// The state of a post code: 3 for the serving posts, the codes 13-19 for the states outside.
int StateOfPost(int post) {
    // Indexed by the distance from kPostCaptive, so the order of the entries must follow the order
    // of the post codes: code 15 gives 15 - 13 = 2, the waiting state.
    static constexpr int kStates[7] = {kBushouCaptive, kBushouFree,  kBushouWaiting, kBushouNotAppeared,
                                       kBushouDead,    kBushouState6, kBushouState7};
    // An unknown code gives 255, which goes to SetBushouState as it is.
    if (post < 0 || post >= kPostCount) return 255;
    if (post <= kPostServing) return kBushouServing;
    return kStates[post - kPostCaptive];
}

// Lives for one call of AssignBushouPost. It knows the officer being appointed and gathers the ids
// of those who lose a post to him.
class Assignment {
public:
    Assignment(CBushou& officer, bool notice) : officer_(officer), notice_(notice) {}

    // X loses his post for post 12 in the corps of his home city.
    void Demote(CBushou* x) {
        if (x == nullptr) return;
        const int home = ReadCityId(x->cityId);
        // The letters are checked while the old post byte still stands, since the check compares
        // it with the new post. The slot itself is left to the caller, who writes the new holder
        // into it.
        CheckNinmujouOnPostChange(kPostServing, x, home, CityCorps(home), notice_);
        x->post = static_cast<std::uint8_t>(kPostServing);
        displaced_.push_back(ReadOwnBushouId(x));
    }
    // A head (ruler, or with corpsOnly a corps leader) makes way for the officer: he keeps only the
    // governorship of his home city, and the other cities of his force (or corps) that he governed
    // pass to the officer.
    void HeadMakesWay(CBushou& head, bool corpsOnly) {
        const int headId = ReadOwnBushouId(&head);
        const CCity* home = FindBushouHomeCity(&head);
        // Whether he falls to governor or to plain service depends on who is named as governor of
        // his home city, not on his post byte.
        const bool governs = home != nullptr && ReadBushouId(home->taishuId) == headId;
        const int post = governs ? kPostTaishu : kPostServing;
        CheckNinmujouOnPostChange(post, &head, ReadCityId(head.cityId), ReadGundanId(head.gundanId), notice_);
        const int force = GetBushouForceId(&head);
        const int corps = ReadGundanId(head.gundanId);
        for (CCity& city : GetGameData().cities) {
            if (&city == home || ReadBushouId(city.taishuId) != headId) continue;
            const int cityCorps = ReadGundanId(city.gundanId);
            // Say an old ruler governs his home city 5 and also cities 8 and 9 of his force: he
            // keeps 5 and the new ruler becomes governor of 8 and 9. For a corps leader only
            // cities of the same corps pass on, so one he governs in another corps stays his.
            if (corpsOnly ? cityCorps != corps : PostCorpsForce(cityCorps) != force) continue;
            city.taishuId = static_cast<std::int16_t>(officer_.id);
        }
        head.post = static_cast<std::uint8_t>(post);
        displaced_.push_back(headId);
    }
    void Displaced(int id) { displaced_.push_back(id); }
    [[nodiscard]] bool HasDisplaced(int id) const {
        // A negative id, as when there is no player officer, counts as not displaced.
        return id >= 0 && std::find(displaced_.begin(), displaced_.end(), id) != displaced_.end();
    }

private:
    CBushou& officer_;
    bool notice_;
    std::vector<int> displaced_;
};

void FillRuler(Assignment& a, CBushou& officer, bool notice) {
    CForce* force = FindBushouForce(&officer);
    if (force == nullptr) return;
    const int forceId = ReadForceId(force->id);
    const int id = ReadOwnBushouId(&officer);
    CBushou* old = FindBushou(ReadBushouId(force->rulerId));
    // The new ruler takes over the old ruler's corps and its lead; with no old ruler, or one
    // without a corps, he stays in his own and leads that.
    int rulerCorps = ReadGundanId(officer.gundanId);
    if (old != nullptr) {
        rulerCorps = ReadGundanId(old->gundanId) >= 0 ? ReadGundanId(old->gundanId) : rulerCorps;
        a.HeadMakesWay(*old, false);
    }
    // An order given by the old ruler does not bind the new one, so it is withdrawn before the
    // ruler slot changes hands.
    FinishForceOrderById(forceId, kOrderWithdrawn, notice);
    CGundan* corps = FindGundan(rulerCorps);
    if (corps != nullptr) {
        officer.gundanId = static_cast<std::uint8_t>(rulerCorps);
        corps->leaderId = static_cast<std::uint16_t>(id);
    }
    force->rulerId = static_cast<std::uint16_t>(id);
    for (const CBushou& holder : GetGameData().bushous) {
        const CNinmujou* letter = FindNinmujou(holder.GetNinmujouId());
        // Several officers can carry the same letter, so it is considered just for its holder in
        // slot 0 and not once for every member.
        if (letter == nullptr || letter->GetBushouId(0) != ReadOwnBushouId(&holder)) continue;
        // Letters of kinds 21 to 23 aimed at the man who has just become ruler are carried through
        // at once.
        if (InRange(letter->letterKind, 21, 23) && letter->GetTargetWord(0) == id)
            RunNinmujouHandler(holder.GetNinmujouId());
    }
    if (IsPlayerBushouRecord(&officer)) GetGameData().player.playerCodeB = 0;
}

void FillGundanLeader(Assignment& a, CBushou& officer, bool notice) {
    // Found through the officer's corps, which the state step in AssignBushouPost has already
    // settled; without a corps the appointment fills no slot.
    CGundan* corps = FindBushouGundan(&officer);
    if (corps == nullptr) return;
    CBushou* old = FindBushou(ReadBushouId(corps->leaderId));
    if (old != nullptr) a.HeadMakesWay(*old, true);
    FinishGundanOrderById(ReadGundanId(corps->id), kOrderWithdrawn, notice);
    corps->leaderId = static_cast<std::uint16_t>(officer.id);
}

void FillTaishu(Assignment& a, CBushou& officer, bool notice) {
    CCity* home = FindBushouHomeCity(&officer);
    if (home == nullptr) return;
    CBushou* old = FindBushou(ReadBushouId(home->taishuId));
    // A ruler or corps leader can also be named as governor. He keeps his higher post and merely
    // loses the city; only someone whose post byte says governor is brought down to plain service.
    if (old != nullptr && ReadBushouPost(old) == kPostTaishu) {
        CheckNinmujouOnPostChange(kPostServing, old, ReadCityId(old->cityId), ReadGundanId(officer.gundanId), notice);
        old->post = static_cast<std::uint8_t>(kPostServing);
        a.Displaced(ReadOwnBushouId(old));
    }
    FinishCityOrderById(ReadCityId(home->id), kOrderWithdrawn, notice);
    home->taishuId = static_cast<std::int16_t>(officer.id);
}

void FillSlot(Assignment& a, CBushou& officer, int post) {
    // The slot is the distance from the first post of the range, so the second force key retainer
    // uses slot 1. Plain service and the states outside service match no range and fill nothing.
    if (InRange(post, kPostForceJuushin0, kPostForceJuushin2)) {
        CForce* force = FindBushouForce(&officer);
        if (force == nullptr) return;
        std::uint16_t& slot = force->juushinId[static_cast<std::size_t>(post - kPostForceJuushin0)];
        CBushou* old = FindBushou(ReadBushouId(slot));
        if (old != nullptr) {
            // A force key retainer serves in the ruler's corps, wherever his home is. Once
            // replaced he goes back to the corps of his home city: if that belongs to corps 4
            // while the ruler leads corps 1, he gets 4. Without a home city his corps stays as it
            // is.
            a.Demote(old);
            const int corps = CityCorps(ReadCityId(old->cityId));
            if (ReadCityId(old->cityId) >= 0)
                old->gundanId = corps < 0 ? kNoId8 : static_cast<std::uint8_t>(corps);
        }
        slot = static_cast<std::uint16_t>(officer.id);
    } else if (InRange(post, kPostGundanJuushin0, kPostGundanJuushin2)) {
        CGundan* corps = FindBushouGundan(&officer);
        if (corps == nullptr) return;
        std::uint16_t& slot = corps->juushinId[static_cast<std::size_t>(post - kPostGundanJuushin0)];
        a.Demote(FindBushou(ReadBushouId(slot)));
        slot = static_cast<std::uint16_t>(officer.id);
    } else if (InRange(post, kPostCityJuushin0, kPostCityJuushin2)) {
        CCity* home = FindBushouHomeCity(&officer);
        if (home == nullptr) return;
        std::int16_t& slot = home->juushinId[static_cast<std::size_t>(post - kPostCityJuushin0)];
        a.Demote(FindBushou(ReadBushouId(slot)));
        slot = static_cast<std::int16_t>(officer.id);
    }
}

// Key retainers live in their superior's city and serve in his corps.
void JoinSuperior(CBushou& officer, int post, bool notice) {
    // Runs before the new post byte is stored, so the transfer still sees the old post and may
    // drop him to plain service on the way; the byte written at the end of AssignBushouPost
    // settles it.
    const CBushou* superior = nullptr;
    if (InRange(post, kPostForceJuushin0, kPostForceJuushin2)) {
        const CForce* force = FindBushouForce(&officer);
        if (force != nullptr) superior = FindBushou(ReadBushouId(force->rulerId));
    } else if (InRange(post, kPostGundanJuushin0, kPostGundanJuushin2)) {
        const CGundan* corps = FindBushouGundan(&officer);
        if (corps != nullptr) superior = FindBushou(ReadBushouId(corps->leaderId));
    }
    if (superior == nullptr) return;
    const int city = ReadCityId(superior->cityId);
    if (city >= 0 && city != ReadCityId(officer.cityId))
        TransferBushouToCity(ReadOwnBushouId(&officer), city, !notice, false, true);
    // Comes after the transfer, which can itself change his corps, so that the ruler's corps wins.
    if (InRange(post, kPostForceJuushin0, kPostForceJuushin2)) officer.gundanId = superior->gundanId;
}

// An officer may hold more than the post his post byte names (a governor who is also a corps
// key retainer, say). When he leaves service, every slot that still names him is emptied as
// well, so that no free, captive or dead officer stays recorded as a post holder.
void FreeEveryPostSlot(const CBushou& officer, bool notice) {
    const int id = ReadOwnBushouId(&officer);
    if (id < 0) return;
    // All forces, corps and cities are searched, because a place held on the side need not lie in
    // his present corps or home city. The ruler slot is not among them; SetBushouPost empties it
    // when the old post is ruler.
    CGame& game = GetGameData();
    for (CForce& force : game.forces)
        for (std::uint16_t& slot : force.juushinId)
            if (ReadBushouId(slot) == id) slot = kNoId16;
    for (CGundan& corps : game.gundans) {
        if (ReadBushouId(corps.leaderId) == id) AppointGundanLeader(ReadGundanId(corps.id), -1);
        for (std::uint16_t& slot : corps.juushinId)
            if (ReadBushouId(slot) == id) slot = kNoId16;
    }
    for (CCity& city : game.cities) {
        for (std::int16_t& slot : city.juushinId)
            if (ReadBushouId(slot) == id) slot = -1;
        if (ReadBushouId(city.taishuId) == id) VacateCityTaishu(ReadCityId(city.id), notice);
    }
}

void WriteHistoryOfPlayer(int player) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(player, 0);
    const char* text = GetMessage(kMsgPostChanged);
    int x = 0;
    int z = 0;
    const CBushou* officer = FindBushou(player);
    // The entry is placed on the map at the player's home city, after any move the new post
    // brought.
    GetCityMapPosition(officer == nullptr ? -1 : ReadCityId(officer->cityId), &x, &z);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), player, text, x, z);
}

}  // namespace

void SetBushouPost(CBushou* officer, int post, int city, bool notice, bool leaveFlag) {
    if (officer == nullptr) return;
    const int old = ReadBushouPost(officer);
    const std::uint16_t id = officer->id;
    if (InRange(old, kPostForceJuushin0, kPostForceJuushin2)) {
        // The slot is looked up through the home city's force and not through the corps byte, and
        // he then returns to the corps of that city, since the ruler's corps was his only by
        // virtue of the post.
        const CCity* home = FindBushouHomeCity(officer);
        CForce* force = FindForce(home == nullptr ? -1 : PostCorpsForce(ReadGundanId(home->gundanId)));
        if (force != nullptr) force->juushinId[static_cast<std::size_t>(old - kPostForceJuushin0)] = kNoId16;
        const int corps = home == nullptr ? -1 : ReadGundanId(home->gundanId);
        officer->gundanId = corps < 0 ? kNoId8 : static_cast<std::uint8_t>(corps);
    } else if (InRange(old, kPostGundanJuushin0, kPostGundanJuushin2)) {
        const CCity* home = FindBushouHomeCity(officer);
        CGundan* corps = FindGundan(home == nullptr ? -1 : ReadGundanId(home->gundanId));
        if (corps != nullptr) corps->juushinId[static_cast<std::size_t>(old - kPostGundanJuushin0)] = kNoId16;
    } else if (InRange(old, kPostCityJuushin0, kPostCityJuushin2)) {
        CCity* home = FindBushouHomeCity(officer);
        if (home != nullptr) home->juushinId[static_cast<std::size_t>(old - kPostCityJuushin0)] = -1;
    } else if (old == kPostGundanLeader || old == kPostTaishu) {
        if (old == kPostGundanLeader) AppointGundanLeader(ReadGundanId(officer->gundanId), -1);
        // The post is read again on purpose: a corps leader relieved in the line before may now
        // stand as a governor, and that post has to be given up as well.
        if (ReadBushouPost(officer) == kPostTaishu) VacateCityTaishu(ReadCityId(officer->cityId), notice);
    } else if (old == kPostRuler && post != kPostRuler) {
        // A ruler who takes any other post no longer heads his force: its ruler slot is emptied
        // for the successor, who then displaces no one.
        for (CForce& force : GetGameData().forces)
            if (ReadBushouId(force.rulerId) == ReadOwnBushouId(officer)) force.rulerId = kNoId16;
    }
    // Codes above kPostServing lead out of service, so side posts go too. Within service they may
    // stay.
    if (post > kPostServing) FreeEveryPostSlot(*officer, notice);
    // A governor can also hold a key retainer's place of his own city: an officer who moves to
    // another city gives up every such place in the city he leaves.
    if (CCity* home = FindBushouHomeCity(officer); home != nullptr && static_cast<unsigned>(city) < CCity::kCount &&
                                                   city != ReadCityId(home->id)) {
        for (std::int16_t& slot : home->juushinId)
            if (ReadBushouId(slot) == ReadOwnBushouId(officer)) slot = -1;
    }
    const int now = ReadBushouPost(officer);
    // The post after the clearing counts, so someone who comes in from outside service unlocks
    // nothing. The last range also spans corps leader and governor, so those two must be tested
    // first.
    if (now <= kPostServing && IsPlayerBushou(id)) {
        if (post == kPostGundanLeader) {
            (void)SetPlayRecordUnlock(kUnlockGundanLeader);
        } else if (post == kPostTaishu) {
            (void)SetPlayRecordUnlock(kUnlockTaishu);
        } else if (InRange(post, kPostForceJuushin0, kPostCityJuushin2)) {
            (void)SetPlayRecordUnlock(kUnlockOtherPost);
        }
    }
    AssignBushouPost(post, officer, city, notice, leaveFlag);
}

void SetBushouPostById(std::uint32_t id, int post, int city, bool notice) {
    if (id >= CBushou::kCount) return;
    SetBushouPost(FindBushou(static_cast<int>(id)), post, city, notice, false);
}

void AssignBushouPost(int post, CBushou* officer, int city, bool notice, bool leaveFlag) {
    if (officer == nullptr) return;
    CGame& game = GetGameData();
    const int id = ReadOwnBushouId(officer);
    const int oldPost = ReadBushouPost(officer);
    const bool isPlayer = IsPlayerBushouRecord(officer);
    // Taken before anything changes, to be compared at the end with the armies the player commands
    // under his new post.
    const std::vector<int> armiesBefore = isPlayer ? PlayerArmies() : std::vector<int>{};

    const bool cityGiven = static_cast<unsigned>(city) < CCity::kCount;
    // Without a valid city he is taken to stay at home, so the letter check sees no change of
    // city.
    const int target = cityGiven ? city : ReadCityId(officer->cityId);
    // Must come before the state is set: the check passes over anyone not in service, and an
    // officer leaving service would otherwise keep his letters.
    CheckNinmujouOnPostChange(post, officer, target, ReadGundanId(officer->gundanId), notice);
    if (ReadBushouId(game.player.playerWordB) == id) game.player.playerWordB = kNoId16;
    // Comes before the slots are filled, because the fill functions find force, corps and home
    // city through the officer's record, which this step may change.
    SetBushouState(officer, StateOfPost(post), city, notice, leaveFlag);

    Assignment a(*officer, notice);
    if (post == kPostRuler) {
        FillRuler(a, *officer, notice);
    } else if (post == kPostGundanLeader) {
        FillGundanLeader(a, *officer, notice);
    } else if (post == kPostTaishu) {
        FillTaishu(a, *officer, notice);
    } else {
        FillSlot(a, *officer, post);
    }
    if (InRange(post, kPostForceJuushin0, kPostGundanJuushin2) && post != kPostGundanLeader)
        JoinSuperior(*officer, post, notice);

    // Applies when the player goes from one head's post to another, for example from governor to
    // corps leader; rising from plain service to governor does not touch the values here.
    if (isPlayer && IsHeadPost(post) && IsHeadPost(oldPost)) TakeWorkValues(city);
    // An officer who leaves a key retainer's place for plain service keeps the head's place he
    // still holds: the lead of a corps, else the governorship of his home city. His post byte names
    // it, as a new game or a loaded one reads it from the places, so that a resumed game goes on as
    // this one. (The key retainers' places a caller empties after the call are not kept.)
    int stored = post;
    if (post == kPostServing) {
        const int held = GetBushouPositionIndex(officer);
        if (held == kPostGundanLeader || held == kPostTaishu) stored = held;
    }
    // The byte is written once the old holders have made way and the moves are done, so no earlier
    // step can overwrite it. A code outside the table is stored as 255.
    officer->post = static_cast<std::uint8_t>(stored >= 0 && stored < kPostCount ? stored : 255);
    // The officer himself is entered as well, so the history entry below is written both when the
    // player loses a post and when he is given one.
    a.Displaced(id);

    const CXLSBinary& faces = GetFaceSetChangeTable();
    // Follows the writing of the post byte, so that the table is evaluated for his new post. A
    // result outside 0 to 1199 leaves the old face set in place.
    const int face = EvaluateFaceSetChange(faces, id);
    if (face >= 0 && face < kFaceSetLimit) officer->faceSetId = static_cast<std::int16_t>(face);

    const int player = GetPlayerBushouId();
    if (notice && a.HasDisplaced(player)) WriteHistoryOfPlayer(player);

    if (isPlayer) {
        const std::vector<int> armiesAfter = PlayerArmies();
        int count = 0;
        int first = -1;
        for (int army : armiesAfter) {
            // Only armies new to the player's command are counted. With 3 and 7 before and 3, 7,
            // 12 and 15 after, the message speaks of 2 armies and names 12, the lowest id.
            if (std::find(armiesBefore.begin(), armiesBefore.end(), army) != armiesBefore.end()) continue;
            if (first < 0) first = army;
            ++count;
        }
        if (count > 0) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetNumberArg(count, 0);
            m.SetGunzeiArg(first, 0);
            ShowAndConfirm(kMsgArmiesTakeOrders);
        }
        // The armies he commanded before the change lose their march plans, including those he
        // still commands.
        for (int army : armiesBefore) SetGunzeiMarchPlan(&game.gunzeis[static_cast<std::size_t>(army)], -1, nullptr);
    }
}

void AssignBushouPostById(std::uint32_t id, int post, bool notice) {
    if (id >= CBushou::kCount) return;
    // CCity::kCount is out of range and so means that no city is given. Unlike SetBushouPost this
    // does not empty the slot of the old post.
    AssignBushouPost(post, FindBushou(static_cast<int>(id)), CCity::kCount, notice, false);
}

void CheckNinmujouOnPostChange(int post, CBushou* officer, int city, int corps, bool notice) {
    // Only officers in service are checked. The parameters say what he will have, his record what
    // he has now.
    if (officer == nullptr || ReadBushouState(officer) != kBushouServing) return;
    const int id = ReadOwnBushouId(officer);
    const int force = GetBushouForceId(officer);
    const int home = ReadCityId(officer->cityId);
    const int ownCorps = ReadGundanId(officer->gundanId);
    const int corpsForce = PostCorpsForce(corps);
    const bool cityChanges = city != home;
    const bool corpsChanges = corps != ownCorps;

    const int own = officer->GetNinmujouId();
    const CNinmujou* letter = FindNinmujou(own);
    if (letter != nullptr && !IsKeptKind(letter->letterKind)) {
        const int kind = letter->letterKind;
        const CBushou* holder = FindBushou(letter->GetBushouId(0));
        const int holderPost = ReadBushouPost(holder);
        // The letter he takes part in ends when the new corps belongs to another force. Kinds 0 to
        // 2, 11 and 12 also end with a change of city. Kinds 30 to 35 end with a change of city if
        // the holder has a city post, and with a change of corps if he has a corps post; under a
        // ruler they go on.
        const bool cancel = corpsForce != force ||
                            (cityChanges && (kind <= 2 || kind == 11 || kind == 12)) ||
                            (cityChanges && InRange(holderPost, kPostTaishu, kPostCityJuushin2) && IsDiplomacyKind(kind)) ||
                            (corpsChanges && InRange(holderPost, kPostGundanLeader, kPostGundanJuushin2) &&
                             IsDiplomacyKind(kind));
        if (cancel) CancelLetter(own, kMsgOwnLetterCancelled, notice, false);
    }

    const int oldPost = ReadBushouPost(officer);
    const CBushou* superior = FindBushou(GetBushouSuperiorId(id, false));
    const CCity* targetCity = FindCity(city);
    const bool superiorGovernsCity =
        superior != nullptr && targetCity != nullptr && ReadBushouId(targetCity->taishuId) == ReadOwnBushouId(superior);
    // Letters he holds himself are looked at when his post changes or when he slips from under his
    // superior. A plain officer sent to another city governed by the same man keeps them, unless
    // he changes corps as well.
    const bool second = post != oldPost || (post == kPostServing && !superiorGovernsCity) ||
                        (IsBushouTaishu(superior) && cityChanges && corpsChanges) ||
                        (IsBushouGundanLeader(superior) && corpsChanges) || (IsBushouRuler(superior) && corpsChanges);
    if (!second) return;

    CGame& game = GetGameData();
    for (int n = 0; n < CNinmujou::kCount; ++n) {
        const CNinmujou& held = game.ninmujous[static_cast<std::size_t>(n)];
        // The whole table is searched, since an officer can be the holder of letters other than
        // the one his record names.
        if (held.GetBushouId(0) != id) continue;
        const int kind = held.letterKind;
        if (kind >= kLetterKindCount || IsKeptKind(kind)) continue;
        // Kinds 30 to 35 are spared as long as he stays in service under the same force: one of
        // kind 32 outlasts a rise to governor, one of kind 20 does not.
        if (corpsForce != force || post > kPostServing || !IsDiplomacyKind(kind))
            CancelLetter(n, kMsgHeldLetterCancelled, notice, true);
    }
    // The nine letters belong to the old post and not to the man, so they are cancelled even if
    // someone else holds them.
    const int group = LetterGroupStart(*officer, oldPost);
    if (group < 0) return;
    const int player = GetPlayerBushouId();
    for (int n = group; n < group + kLettersPerOwner; ++n) {
        const CNinmujou& kept = game.ninmujous[static_cast<std::size_t>(n)];
        const int kind = kept.letterKind;
        if (kind >= kLetterKindCount || IsDiplomacyKind(kind) || IsKeptKind(kind)) continue;
        if (notice && LetterHasOfficer(kept, player) && GetBushouSuperiorId(kept.GetBushouId(0), false) != player)
            TellPlayer(kMsgGroupLetterCancelled);
        ReleaseNinmujouMembers(n, notice);
    }
}

void ReleaseNinmujouMembers(int letterId, bool notice) {
    const CNinmujou* letter = FindNinmujou(letterId);
    if (letter == nullptr) return;
    // The members are copied out with their sort keys first, since ending the letter for one of
    // them can change its slots.
    struct Member {
        int id;
        int key;
    };
    std::vector<Member> members;
    const int player = GetPlayerBushouId();
    bool playerAmong = false;
    for (int n = 0; n < CNinmujou::kSlotCount; ++n) {
        const int id = letter->GetBushouId(n);
        if (id < 0) continue;
        if (id == player) playerAmong = true;
        members.push_back({id, GetBushouColumnKey(kSortColumn, FindBushou(id))});
    }
    // Lowest key first; members with equal keys keep the order of their slots.
    std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
    // The player's officer is already in the list by his key and is added once more behind the
    // others, so the last call is for him.
    if (playerAmong) members.push_back({player, 0});
    for (const Member& member : members) EndBushouNinmujou(FindBushou(member.id), notice, false, false);
}
