// The fixture of the new game's set-up dialogs: the pop-up harness (input fed pass by pass into
// the dialogs' own loops) over a small world of the rule tests, with the scripted officer list
// and a yes/no answer of the test's choosing.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "tests/support/officer_list_player.h"
#include "setup/bigmap_positions.h"
#include "setup/new_game_setup.h"
#include "tests/rules/test_world.h"
#include "tests/ui/popup_harness.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {

class SetUpDialogTest : public PopupHarness {
protected:
    ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        PopupHarness::SetUp();
        world_.emplace();
        PlayerCandidates.clear();
        officerList_.runs.clear();
        officerList_.Choose({});
        questions_ = 0;
        yes_ = true;
        Self() = this;
        InstallYesNoBoxDouble([](const char*) {
            ++Self()->questions_;
            return Self()->yes_;
        });
    }
    void TearDown() override {
        PlayerCandidates.clear();
        officerList_.Choose({});
        world_.reset();
        PopupHarness::TearDown();
    }

    // The centre of a city's button on the 1280 x 720 screen: the map at height 720 is 1280 wide.
    static std::pair<int, int> CityPoint(int city) {
        const SBigmapCityBox& box = kBigmapCityBoxes[static_cast<std::size_t>(city)];
        const float s = 720.0f / 1080.0f;
        return {static_cast<int>(static_cast<float>(box.x) * s) + 12, static_cast<int>(static_cast<float>(box.y) * s) + 12};
    }
    static std::vector<PopupPass> ClickCity(int city) {
        const auto [x, y] = CityPoint(city);
        return LeftClick(x, y);
    }

    // The view is on one of the frame's layers.
    static bool OnLayers(const CCmnControl* view) {
        const CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (const CCmnControl* control : layers.Layer(layer))
                if (control == view) return true;
        return false;
    }

    TestWorld& World() { return *world_; }

    std::optional<TestWorld> world_;
    int questions_ = 0;
    bool yes_ = true;

private:
    static SetUpDialogTest*& Self() {
        static SetUpDialogTest* self = nullptr;
        return self;
    }
};

}  // namespace zorel::test
