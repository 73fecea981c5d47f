// The duel's figures and what the scene loads for them (see duel_figures.h).
#include "events/duel/duel_figures.h"

#include <algorithm>

#include "battle/figures/unit_model_manager.h"
#include "engine/device/graphics_device.h"
#include "rules/bushou_figures.h"

namespace ikkiuchi {

namespace {

// The officer's appearance as the formal scenes show it.
constexpr int kDuelFiguresFormal = 1;

void DuelFiguresAddOnce(std::vector<int>& list, int n) {
    if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
}

}  // namespace

SDuelFigureLook DuelFigureLook(int officer, int side) {
    SDuelFigureLook look;
    const int body = GetBushouFigureKindById(officer, kDuelFiguresFormal);
    const int weapon = GetBushouFigureGearAById(officer, kDuelFiguresFormal);
    look.riderModel = kDuelRiderModelBase + body;
    look.riderTexture = body >= 21 && body <= 37 ? 2 * body + (side == 0 ? 362 : 363) : kDuelRiderTextureBase + body;
    look.horseTexture = kDuelHorseTextureBase + GetBushouFigureGearBById(officer);
    look.weaponModel = kDuelWeaponModelBase + weapon;
    look.weaponTexture = kDuelWeaponTextureBase + weapon;
    look.motionSet = figures::GetOfficerMotionSet(officer);
    // The same class the rider is made with, so that his motions are the ones loaded.
    look.weaponClass = figures::GetOfficerWeaponClass(officer);
    return look;
}

SDuelSceneLists CollectDuelSceneLists(int officerA, int officerB) {
    SDuelSceneLists lists;
    for (int side = 0; side < 2; ++side) {
        const SDuelFigureLook look = DuelFigureLook(side == 0 ? officerA : officerB, side);
        DuelFiguresAddOnce(lists.models, look.riderModel);
        if (side == 0) DuelFiguresAddOnce(lists.models, kDuelHorseModel);
        DuelFiguresAddOnce(lists.models, look.weaponModel);
        DuelFiguresAddOnce(lists.textures, look.riderTexture);
        // A generic body's side texture is a composite over its base: without the base the
        // composite is not built and the rider has no texture at all.
        if (look.riderTexture != kDuelRiderTextureBase + (look.riderModel - kDuelRiderModelBase))
            DuelFiguresAddOnce(lists.textures, kDuelRiderTextureBase + (look.riderModel - kDuelRiderModelBase));
        DuelFiguresAddOnce(lists.textures, look.horseTexture);
        DuelFiguresAddOnce(lists.textures, kDuelHorseTextureBase - 1);
        DuelFiguresAddOnce(lists.textures, look.weaponTexture);
        const SOneOnOneParticipant pair{look.motionSet, look.weaponClass};
        const bool listed = std::any_of(lists.participants.begin(), lists.participants.end(), [&pair](const SOneOnOneParticipant& p) {
            return p.motionSet == pair.motionSet && p.column == pair.column;
        });
        if (!listed) lists.participants.push_back(pair);
    }
    return lists;
}

bool LoadDuelSceneFigures(int officerA, int officerB) {
    CFigureResourceSet* set = GetFigureResourceSet();
    if (set == nullptr) return true;
    const SDuelSceneLists lists = CollectDuelSceneLists(officerA, officerB);
    return set->LoadDuelFigures(vhgl::GetGraphicsDevice(), lists.models, lists.textures, lists.participants);
}

void ReleaseDuelSceneFigures() {
    if (CFigureResourceSet* set = GetFigureResourceSet(); set != nullptr) set->ReleaseDuelFigures();
}

}  // namespace ikkiuchi
