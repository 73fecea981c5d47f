/*
 * Fill gathers the cities, the hostile neighbours and the generated proposals into the view's own
 * vectors. Setting then describes them to a dialog by pointer, copying neither list. So Fill comes
 * first, and the view has to outlive the request and stay where it is.
 */
#include "tools/tour/force_council_view.h"

#include "command/council_objective.h"
#include "rules/force_members.h"
#include "rules/player.h"

namespace tour {

namespace {

// The grades the two proposals are shown with.
constexpr int kViewDomesticGrade = 1;
constexpr int kViewArmamentGrade = 3;

}  // namespace

// On failure why is written without a null check. Without a force the old lists stay; when the
// armament goals fail, the domestic proposal is already in the list.
bool SForceCouncilView::Fill(std::string* why) {
    CBushou* player = GetPlayerBushou();
    const int force = GetPlayerForceId();
    if (player == nullptr || force < 0) {
        *why = "the player's officer serves no force";
        return false;
    }
    cities.clear();
    hostile.clear();
    proposals.clear();
    (void)ListForceCitiesById(force, &cities);
    // Reads the cities listed just above, so the order matters.
    ListHostileNeighbourCities(hostile, cities, force);
    // Domestic goes first, so proposals[0] has grade 1 and proposals[1] grade 3.
    for (const bool domestic : {true, false}) {
        CHyoujouMokuhyouParam p;
        p.Reset();
        p.proposer = GetPlayerBushouId();
        if (!(domestic ? MakeNaiseiGoals(p, cities, player) : MakeGunbiGoals(p, cities, player))) {
            *why = domestic ? "no domestic goals for the force" : "no armament goals for the force";
            return false;
        }
        p.kind = domestic ? hyoujou_kind::kNaisei : hyoujou_kind::kGunbi;
        p.difficulty = domestic ? kViewDomesticGrade : kViewArmamentGrade;
        p.duration = kHyoujouDuration;
        p.supporters.push_back(player);
        proposals.push_back(p);
    }
    return true;
}

SHyoujouDialogSetting SForceCouncilView::Setting(int mode) {
    SHyoujouDialogSetting s;
    s.councilKind = hyoujou_council::kForce;
    s.force = GetPlayerForceId();
    s.mode = mode;
    s.hostileNeighbours = &hostile;
    s.proposals = &proposals;
    // Taken at the time of the call; a later Fill does not update it.
    s.hasProposals = !proposals.empty();
    s.kinds = {hyoujou_kind::kDatou, hyoujou_kind::kGunji, hyoujou_kind::kNaisei, hyoujou_kind::kGunbi, hyoujou_kind::kNone};
    return s;
}

}  // namespace tour
