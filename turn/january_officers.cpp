#include "turn/january_officers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/bushou_relations.h"
#include "rules/force_members.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/month_history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/column_orderings.h"
#include "text/message_manager.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kGaugeMax = 255;
constexpr int kDebutYearCap = 350;
constexpr int kNotAppeared = 0;
constexpr int kMsgDebutHistory = 10419;
constexpr int kMsgDebutShown = 10420;
constexpr int kGreetingVoice = 127;
constexpr int kJanuaryGoodNewsSe = 8;
constexpr int kStillDebutMan = 4;
constexpr int kStillDebutWoman = 5;

// A serving relative who takes the newcomer in: a spouse, a parent, or a sibling or family member
// who rules his force.
bool TakesIn(const CBushou* r, const CBushou* n) {
    return IsSpouseOf(r, n) || IsFatherOf(r, n) || IsMotherOf(r, n) || (IsSibling(r, n) && IsBushouRuler(r)) ||
           (IsSameFamily(r, n) && IsBushouRuler(r));
}

void SetDebutArgs(const CBushou& n, int forceId) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(n.id, 0);
    m.SetForceArg(forceId, 0);
}

void AnnounceDebut(const CBushou& n, const CBushou& player) {
    const int m = GetBushouPositionIndex(&player);
    const int force = GetBushouForceId(&n);
    const bool sameForce = force >= 0 && force == GetBushouForceId(&player);
    const bool sameCorps = ReadGundanId(n.gundanId) >= 0 && n.gundanId == player.gundanId;
    const bool sameHome = ReadCityId(n.cityId) >= 0 && n.cityId == player.cityId;
    const bool concerned = (m >= 0 && m <= 3 && sameForce) || (m >= 4 && m <= 7 && sameCorps) || (sameForce && sameHome);
    if (!IsSpouseOf(&player, &n) && !IsFatherOf(&player, &n) && !IsMotherOf(&player, &n) && !concerned) return;
    SetDebutArgs(n, force);
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(&n, &x, &z);
    AddForceMonthEntry(force, GetMessage(kMsgDebutHistory), x, z);
    PlaySe(kJanuaryGoodNewsSe);
    CMessageWin& win = GetMessageWin();
    if (CStillBgWinMgr* stills = GetStillBgWinMgr())
        (void)stills->PushBackground(n.sex == 0 ? kStillDebutMan : kStillDebutWoman, 0);
    SetDebutArgs(n, force);
    GetMessageManager().SetCityArg(ReadCityId(n.cityId), 0);
    win.ShowMessage(GetMessage(kMsgDebutShown));
    win.CloseMessage(true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    if (!((m == 0 && sameForce) || (m == 4 && sameCorps) || (m == 8 && sameHome))) return;
    int message = -1;
    PlayOfficerVoiceKind(kGreetingVoice, n.id, player.id, &message);
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    args.SetBushouArg(n.id, 0);
    args.SetBushouArg(player.id, 1);
    win.ShowSpeakerMessage(n.id, GetMessage(static_cast<std::uint32_t>(message)));
    win.CloseMessage(true);
}

}  // namespace

void RaiseServingGauges() {
    for (CBushou& o : GetGameData().bushous)
        if (o.state == kBushouServing) o.gauge = static_cast<std::uint8_t>(std::min<int>(o.gauge + 1, kGaugeMax));
}

void ProcessBushouDebut() {
    CGame& game = GetGameData();
    const int year = game.GetYear();
    const CBushou* player = GetPlayerBushou();
    std::vector<CBushou*> relatives;
    for (CBushou& n : game.bushous) {
        if (!n.IsValid() || n.state != kNotAppeared || year < std::min<int>(n.secondYear, kDebutYearCap)) continue;
        relatives.clear();
        for (CBushou& r : game.bushous)
            if (r.IsValid() && r.state == kBushouServing && TakesIn(&r, &n)) relatives.push_back(&r);
        if (relatives.empty()) {
            n.gauge = 0;
            n.gundanId = kNoId8;
            SetBushouPost(&n, kPostWaiting, CCity::kCount, false, false);
            continue;
        }
        const int saved = g_BushouSortReference;
        g_BushouSortReference = n.id;
        SortRecordList(relatives, CompareBushouByRelativesOfReference);
        g_BushouSortReference = saved;
        const CBushou* o = relatives.front();
        const int city = o->post == kPostCaptive ? GetForceCapitalIdById(GetBushouForceId(o)) : ReadCityId(o->cityId);
        MoveBushouToGundan(n.id, ReadGundanId(o->gundanId), city, kBushouServing, false, true, true, false);
        if (player != nullptr) AnnounceDebut(n, *player);
    }
}
