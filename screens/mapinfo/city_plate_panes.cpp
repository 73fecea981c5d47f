/*
 * Gives the plate two ways to reach the panes it owns: by kind, for showing or placing a single
 * one, and as a list of base pointers, for setup, city changes and refreshes. The two bars have no
 * place in that list, so they are handled by name where they need the city id.
 */
#include "screens/mapinfo/city_plate_panes.h"

CCmnControl* SCityPlatePanes::At(ECityPlatePane pane) {
    switch (pane) {
        case ECityPlatePane::kNone: return nullptr;
        case ECityPlatePane::kMoveOrder: return &moveOrder;
        case ECityPlatePane::kTransferProposal: return &transferProposal;
        case ECityPlatePane::kProvisions: return &provisions;
        case ECityPlatePane::kRedistribution: return &redistribution;
        case ECityPlatePane::kCorps: return &corps;
        case ECityPlatePane::kViceroy: return &viceroy;
        case ECityPlatePane::kGovernor: return &governor;
        case ECityPlatePane::kGoodwill: return &goodwill;
        case ECityPlatePane::kDemand: return &demand;
        case ECityPlatePane::kPrisonerDemand: return &prisonerDemand;
        case ECityPlatePane::kAlliance: return &alliance;
        case ECityPlatePane::kBreaking: return &breaking;
        case ECityPlatePane::kReinforcement: return &reinforcement;
        case ECityPlatePane::kTruce: return &truce;
        case ECityPlatePane::kAdvice: return &advice;
        case ECityPlatePane::kSortie: return &sortie;
        case ECityPlatePane::kCouncil: return &council;
        case ECityPlatePane::kObjectiveCity: return &objectiveCity;
        case ECityPlatePane::kDomesticBar: return &domesticBar;
        case ECityPlatePane::kTrainingBar: return &trainingBar;
        case ECityPlatePane::kDiplomacy: return &diplomacy;
    }
    // Every named kind returns inside the switch; this line answers a value outside the enum.
    return nullptr;
}

// The pointers lead into this object and hold only while it stays in place. The size is 21 - 2 =
// 19, and the loops below call through each entry untested, so a new pane needs both its entry
// here and a raised count.
std::array<CCityPaneBase*, kCityPlatePaneCount - 2> SCityPlatePanes::Panes() {
    return {&moveOrder,  &transferProposal, &provisions, &redistribution, &corps,   &viceroy,
            &governor,   &goodwill,         &demand,     &prisonerDemand, &alliance, &breaking,
            &reinforcement, &truce,         &advice,     &sortie,         &council, &objectiveCity,
            &diplomacy};
}

void SCityPlatePanes::SetupAll() {
    for (CCityPaneBase* pane : Panes()) pane->Setup();
}

void SCityPlatePanes::SetCityAll(int cityId) {
    for (CCityPaneBase* pane : Panes()) pane->SetCity(cityId);
    // The bars take the bare id and look the city up when they draw, so they need no refresh of
    // their own.
    domesticBar.cityId = cityId;
    trainingBar.cityId = cityId;
}

void SCityPlatePanes::RefreshShown() {
    for (CCityPaneBase* pane : Panes()) {
        if (pane->IsVisible()) pane->Refresh();
    }
}
