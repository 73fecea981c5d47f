// Stand-in until the map information windows are built.
// The map's balloon windows: plain framed panels with one caption line (the city's name, the army
// leader's name, a region's text), each keeping the references and lists the map balloons give
// it (the town and gate balloons have files of their own in screens/mapinfo/). They are set up once on their layer, hidden, and then only
// shown (Open, after a refresh of the caption) and hidden (Close); the army balloon and the
// domestic and training balloons are in screens/mapinfo/. Main thread only.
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

// The region balloon: a plain window.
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
