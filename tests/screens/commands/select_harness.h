// What the selection tests stand on: the small map at zoom level 3 with its plates up over their
// places (a click on one reaches its place), the stage's highlights and the filter cleared before
// and after, and the sound log emptied.
#pragma once

#include <cstddef>

#include "data/city.h"
#include "data/game.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/overlay/selection_display.h"
#include "tests/screens/map_input_harness.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {

class SelectionHarness : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        ResetStageSelectionDisplay();
        ResetFilterWinMgr();
        MapFixture::SetZoom(3);
        Screen().m_OnMapInfoShown = true;
        Screen().UpdateOnMapInfoWins();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        ResetStageSelectionDisplay();
        ResetFilterWinMgr();
        MapScreenHarness::TearDown();
    }

    static CCameraCtrl& Camera() { return GetStage().cameraCtrl; }
    // Camera updates until no move or glide runs.
    static void SettleCamera() {
        for (int i = 0; i < 64 && (Camera().step < Camera().steps || Camera().IsRestoring() || Camera().changed); ++i)
            (void)Camera().Update(GetMainView());
    }
    static CCity* City(int id) { return &GetGameData().cities[static_cast<std::size_t>(id)]; }
};

}  // namespace zorel::test
