// The debate hall's load lists (see debate_scene_lists.h).
#include "events/debate/debate_scene_lists.h"

#include <algorithm>
#include <cstddef>

#include "battle/figures/unit_model_manager.h"
#include "events/debate/debate_hall.h"
#include "events/match/match_entry.h"
#include "rules/bushou_figures.h"

namespace zessen {

namespace {

// Turns a debate request into the duplicate-free id lists its hall needs, and maps those ids to
// archive entries. CollectDebateSceneLists picks the officers and their variant, SceneListOfficer
// derives the ids from each one's figure kind, and the lamps' pair comes last. The two archive
// functions are plain range lookups that keep no state.
constexpr int kSceneListModelBase = 278;
constexpr int kSceneListAnimationBase = 366;
constexpr int kSceneListFirstVariantKind = 21;
constexpr int kSceneListLastVariantKind = 37;
constexpr int kSceneListSpecialOfficer = 283;
constexpr int kSceneListSpecialGear = 10;
constexpr int kSceneListExtraModel = 389;
constexpr int kSceneListExtraAnimation = 457;

void SceneListAdd(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void SceneListOfficer(SDebateSceneLists& lists, int officer, bool variant) {
    // A negative id adds nothing, so empty seats can be passed straight in.
    if (officer < 0) return;
    SceneListAdd(lists.officers, officer);
    const int c = GetBushouFigureKindById(officer, 1);
    SceneListAdd(lists.models, kSceneListModelBase + c);
    SceneListAdd(lists.animations, kSceneListAnimationBase + c);
    // Kinds 21 to 37 add one of two paired motions that follow the plain ones: kind 21 gives 404
    // or 405 and kind 37 gives 436 or 437, while the plain motion of kind 37 is 403.
    if (c >= kSceneListFirstVariantKind && c <= kSceneListLastVariantKind)
        SceneListAdd(lists.animations, 2 * c + (variant ? 363 : 362));
    const bool special = officer == kSceneListSpecialOfficer;
    if (special && GetBushouFigureGearAById(officer, 2) == kSceneListSpecialGear) {
        SceneListAdd(lists.models, kSceneListExtraModel);
        SceneListAdd(lists.animations, kSceneListExtraAnimation);
    }
    // The flag follows the officer alone, whatever his gear, so 283 keeps his own entry even when
    // another officer shares his motion set.
    const std::pair<int, bool> set{figures::GetOfficerMotionSet(officer), special};
    if (std::find(lists.motionSets.begin(), lists.motionSets.end(), set) == lists.motionSets.end())
        lists.motionSets.push_back(set);
}

}  // namespace

SDebateSceneLists CollectDebateSceneLists(const DebateRequest& request) {
    SDebateSceneLists lists;
    if (request.missionDebate != 0) {
        const int player = request.missionValues[0];
        // Without the lower bound, a player of -1 would match a host seat that also holds -1.
        const bool hostIsPlayer = player >= 0 && request.parties[kSeatHost] == player;
        for (std::size_t seat = 0; seat < request.parties.size(); ++seat) {
            // The host's variant while the host is not the player's officer; every other seat's
            // while he is.
            const bool variant = seat == static_cast<std::size_t>(kSeatHost) ? !hostIsPlayer : hostIsPlayer;
            SceneListOfficer(lists, request.parties[seat], variant);
        }
    } else {
        // The two debaters take opposite variants, so two officers of kind 21 load both 404 and
        // 405.
        SceneListOfficer(lists, request.first, false);
        SceneListOfficer(lists, request.second, true);
    }
    const bool courtyard = request.kind == 3;
    SceneListAdd(lists.models, courtyard ? 390 : 391);
    SceneListAdd(lists.animations, courtyard ? 458 : 459);
    return lists;
}

int DebateModelArchiveEntry(int model) {
    if (model >= 278 && model <= 377) return 848;
    if (model == 378) return 850;
    if (model >= 379 && model <= 389) return 852;
    if (model == 390) return 875;
    if (model == 391) return 877;
    return -1;
}

int DebateAnimationArchiveEntry(int animation) {
    if (animation >= 366 && animation <= 437) return 849;
    if (animation >= 438 && animation <= 446) return 851;
    if (animation >= 447 && animation <= 457) return 853;
    if (animation == 458) return 876;
    if (animation == 459) return 878;
    return -1;
}

}  // namespace zessen
