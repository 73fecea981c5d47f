// The city plate's panes as the plate holds them: one of each, in the plate's member order (the
// domestic and training bars among them), and the plate's handle on them by kind.
#pragma once

#include <array>
#include <cstdint>

#include "screens/city_plate_parts.h"
#include "screens/mapinfo/city_pane_diplomacy.h"
#include "screens/mapinfo/city_pane_domestic.h"
#include "screens/mapinfo/city_pane_personnel.h"
#include "screens/mapinfo/city_pane_sortie.h"
#include "screens/mapinfo/city_plate_tables.h"

struct SCityPlatePanes {
    CIdouHosokuWin moveOrder;
    CIdouTeianHosokuWin transferProposal;
    CInfoBusshiryouWin provisions;
    CInfoBusshiInputWin redistribution;
    CInfoCityGundanWin corps;
    CInfoCityTotokuWin viceroy;
    CInfoCityTaishuWin governor;
    CInfoCityShinzenWin goodwill;
    CInfoCityYoukyuuWin demand;
    CInfoCityYoukyuuHoryoWin prisonerDemand;
    CInfoCityDoumeiWin alliance;
    CInfoCityHakiWin breaking;
    CInfoCityYouseiWin reinforcement;
    CInfoCityTeisenWin truce;
    CInfoCityKankokuWin advice;
    CInfoCityShutsugekiWin sortie;
    CInfoShimeiWin council;
    CInfoJikkouCityWin objectiveCity;
    COnMapCityNaiseiBarInfoWin domesticBar;
    COnMapCityKunrenInfoWin trainingBar;
    CInfoCityGaikouInfoWin diplomacy;

    [[nodiscard]] CCmnControl* At(ECityPlatePane pane);
    // The panes of the common form (every one but the two bars), in member order.
    [[nodiscard]] std::array<CCityPaneBase*, kCityPlatePaneCount - 2> Panes();
    void SetupAll();
    // The id to every pane and bar (the sortie pane asks its preview).
    void SetCityAll(int cityId);
    // Each shown pane refreshed, in member order.
    void RefreshShown();
};
