// The map's balloon windows in the forms the balloon manager keeps, one of each: each window of
// screens/mapinfo/ over its animated frame, shaped by its slot's row of the balloon table. They
// are set up once on their layer, hidden, and then only shown (Open, after a refresh) and hidden
// (Close). Main thread only.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "screens/mapinfo/army_balloon.h"
#include "screens/mapinfo/city_balloons.h"
#include "screens/mapinfo/city_ref.h"
#include "screens/mapinfo/diplomacy_city_balloon.h"
#include "screens/mapinfo/gate_plate.h"
#include "screens/mapinfo/region_balloon.h"
#include "screens/mapinfo/selection_balloons.h"
#include "screens/mapinfo/town_plate.h"
#include "ui/instances/map_balloons.h"
#include "ui/toolkit/anime_window.h"


// A map balloon over its window frame, shaped by its slot's row of the balloon table: Open
// refreshes and shows it, Close hides it; it stays on its layer throughout.
template <class Window, int Slot>
class CMapBalloon : public Window {
public:
    CMapBalloon() {
        ApplyMapBalloonRow(*this, Slot);
        this->balloonSlot = Slot;
    }
    void Open() override {
        this->Refresh();
        this->SetVisible(true);
    }
    void Close() override {
        if constexpr (std::is_base_of_v<CMapBalloonWinBase, Window>) this->OnClose();
        this->SetVisible(false);
    }
};

// The region balloon, without an animated frame.
class CBalloonChiikiInfoWin : public CMapBalloon<CBalloonChiikiInfoWinBase, kMapBalloonRegion> {};

using CCityBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonCityInfoWinBase>, kMapBalloonCity>;
using CTownBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonTownInfoWinBase>, kMapBalloonTown>;
using CGateBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonGateInfoWinBase>, kMapBalloonGate>;
using CArmyBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonGunzeiInfoWinBase>, kMapBalloonArmy>;
using CAppointmentBalloonWin =
    CMapBalloon<CCmnInitAnimeWindowWithoutControl<CBalloonNinmenInfoWinBase>, kMapBalloonAppointment>;
using CCityWorkBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonNaiseiInfoWinBase>, kMapBalloonCityWork>;
using CTrainingBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonKunrenInfoWinBase>, kMapBalloonTraining>;
using CDiplomacyBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonGaikouInfoWinBase>, kMapBalloonDiplomacy>;
using CCouncilBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonHyoujouInfoWinBase>, kMapBalloonCouncil>;
using CDiplomacyCityBalloonWin =
    CMapBalloon<CCmnInitAnimeWindow<CBalloonGaikouCityInfoWinBase>, kMapBalloonDiplomacyCity>;
