// The battle's guide line: the one-line hint of the narration window that tells the player what
// the pending command waits for (the target of a move, an attack, a build, a tactic...), or what
// the deployment expects.
#include <cstddef>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "battle/battle_camps.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/tactic_fields.h"
#include "battle/war_field.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/tactics.h"

namespace {

constexpr int kGuideNoMessage = 0;
constexpr int kGuideDeployEmpty = 12926;
constexpr int kGuideDeployPicked = 12927;
constexpr int kGuideMove = 12928;
constexpr int kGuideAttack = 12929;
constexpr int kGuideDefection = 12935;
constexpr int kGuideJoinGroup = 12940;
// The build of the first selected unit's weapon kind: 19, 18, 20, 21.
constexpr int kGuideBuildRam = 12931;
constexpr int kGuideBuildRamp = 12932;
constexpr int kGuideBuildVolley = 12933;
constexpr int kGuideBuildThrower = 12934;
// A tactic by the kind of its target, 1-4.
constexpr int kGuideTacticFirst = 12936;
constexpr int kGuideTacticKinds = 4;

int GuideBuildMessage(const CWarField& root) {
    const CWarUnit* unit = root.selection[0];
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    if (butai == nullptr || unit->record == nullptr) return kGuideNoMessage;
    switch (unit->record->GetKindId2()) {
        case 19: return kGuideBuildRam;
        case 18: return kGuideBuildRamp;
        case 20: return kGuideBuildVolley;
        case 21: return kGuideBuildThrower;
        default: return kGuideNoMessage;
    }
}

int GuideTacticMessage(int tactic) {
    if (tactic < 0 || tactic >= CTactics::kCount) return kGuideNoMessage;
    const CTactics& record = GetGameData().tactics[static_cast<std::size_t>(tactic)];
    int target = tactic_field::GetByte(record, tactic_field::kTargetKind);
    if (IsBattleStageKind27() && tactic_field::GetByte(record, tactic_field::kOwnAreaFlag) != 0) target = 1;
    if (target < 1 || target > kGuideTacticKinds) return kGuideNoMessage;
    return kGuideTacticFirst + target - 1;
}

}  // namespace

int CWarField::ChooseCommandGuideMessage() const {
    if (deployPhase != 0 && deployMessageShown != 0) {
        return boxList[0] == nullptr ? kGuideDeployEmpty : kGuideDeployPicked;
    }
    switch (command) {
        case kWarCommandMove: return kGuideMove;
        case kWarCommandAttack: return kGuideAttack;
        case kWarCommandConstruct: return GuideBuildMessage(*this);
        case kWarCommandDefection: return kGuideDefection;
        case kWarCommandJoinGroup: return kGuideJoinGroup;
        case kWarCommandTactics: return GuideTacticMessage(commandParam);
        default: return kGuideNoMessage;
    }
}

void CWarField::ShowCommandGuide() {
    const int message = ChooseCommandGuideMessage();
    if (message == kGuideNoMessage) {
        if (narration.IsOpen()) narration.Close();
    } else if (narration.IsOpen() && narration.message != message) {
        // A changed hint closes the old one; the new one opens with the next frame.
        narration.Close();
    } else if (!narration.IsOpen()) {
        narration.OpenMessage(message);
    }
    guideLineShown = narration.IsOpen() ? 1 : 0;
    guideLineMessage = narration.IsOpen() ? message : kGuideNoMessage;
    if (!narration.IsOpen()) return;
    const CFrame* frame = GetCurrentFrame();
    const bool messageShown = frame != nullptr && frame->message.IsVisible();
    const bool covered = cutInShowing != 0 || IsBattlePresentationActive() || talk.pending != 0 || messageShown;
    narration.SetVisible(!covered);
}
