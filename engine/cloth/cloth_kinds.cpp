/*
 * Gives each cloth kind the functions a cloth set calls for it, listed by position as create,
 * step, write bones and flip outputs, with null where the kind has no such operation.
 */
#include "engine/cloth/cloth_kinds.h"

#include "engine/cloth/chain_cloth.h"
#include "engine/cloth/cloth_sheet.h"
#include "engine/cloth/ponytail.h"
#include "engine/cloth/skinned_cloth.h"
#include "engine/cloth/verlet_cloth.h"

namespace vhgl {

S_CLOTH_KIND_OPS DefaultClothKindOps(EClothKind kind) {
    switch (kind) {
        case EClothKind::Sheet: return {&CreateClothSheet, &StepClothSheet, nullptr, &FlipClothSheetOutputs};
        case EClothKind::Ponytail: return {&CreatePonytailObject, &UpdatePonytail, &WritePonytailBones, nullptr};
        case EClothKind::Verlet:
            return {&CreateVerletClothObject, &UpdateVerletCloth, nullptr, &FlipVerletClothOutputs};
        // No record of the model data makes a chain cloth: its creation is for tests only.
        case EClothKind::Chain: return {nullptr, &UpdateChainCloth, &WriteChainClothBones, nullptr};
        case EClothKind::Skinned: return {&CreateSkinnedClothObject, &UpdateSkinnedCloth, &WriteSkinnedClothBones, nullptr};
    }
    // A value outside the enumerators gets four null operations, so nothing is built, stepped or
    // flipped for it.
    return {};
}

}  // namespace vhgl
