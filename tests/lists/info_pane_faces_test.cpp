// The faces of the information panes over the real portrait cache: a face arrives a frame or more
// after it is asked for, and the panes hide all their prims at the start of every frame, so each
// face must be shown again by the frame that draws it (the officer's large portrait, his
// relatives, the army leader's portrait and the unit leaders' faces).
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>

#include "data/bushou.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/kao_set.h"
#include "lists/info_bushou_pane.h"
#include "lists/info_gunzei_pane.h"
#include "tests/rules/test_world.h"
#include "tests/ui/picture_fixture.h"
#include "ui/toolkit/window.h"

namespace zorel::test {
namespace {

constexpr int kFacesFaceSet = 5;
constexpr int kFacesPortrait = 1;

class InfoPaneFacesTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        OpenPortraits(2);
        world.AddForce(0);
        world.AddCorps(0, 0);
        world.AddCity(0, 0);
        for (const int id : {10, 11, 12}) (void)world.AddServing(id, 0, 0);
        world.MakeRuler(0, 10);
        world.SetPlayer(10);
        world.Game().kaoSets[kFacesFaceSet].portraitId = {kFacesPortrait, kFacesPortrait};
        for (const int id : {10, 11, 12}) world.Officer(id).faceSetId = kFacesFaceSet;
        list.SetVisible(true);
    }

    // Paints frame by frame, the caches polled between, until the prim shows.
    static bool ShowsWithin(const std::function<void()>& paint, const CPrimSprt& prim) {
        return DrawsWithin([&] {
            paint();
            return !prim.IsHidden();
        });
    }

    TestWorld world;
    CCmnWindow list;
};

TEST_F(InfoPaneFacesTest, EachFaceShowsOnceItHasLoaded) {
    // The officer's portrait in the head, then his father's face on the family page.
    world.Officer(11).fatherId = 12;
    SInfoBushouPane officer;
    std::array<CCmnSkillMarkerString, 20> skills;
    const auto paintOfficer = [&](int page) { officer.Paint(list, &world.Officer(11), page, skills); };
    EXPECT_TRUE(ShowsWithin([&] { paintOfficer(0); }, officer.head.portrait));
    EXPECT_TRUE(ShowsWithin([&] { paintOfficer(1); }, officer.relativeFaces[0]));
    // The army's leader in its head and the unit leaders' faces below.
    CGunzei& army = world.AddArmy(3, 11);
    army.butaiId.fill(0xFFFF);
    army.butaiId[0] = 3;
    world.Game().butais[3].bushouId = {11, 12, -1};
    SInfoGunzeiPane pane;
    EXPECT_TRUE(ShowsWithin([&] { pane.Paint(list, &army); }, pane.head.face));
    EXPECT_TRUE(ShowsWithin([&] { pane.Paint(list, &army); }, pane.body.faces[0]));
    // An officer without a face hides it again.
    world.Officer(11).faceSetId = -1;
    paintOfficer(0);
    EXPECT_TRUE(officer.head.portrait.IsHidden());
}

}  // namespace
}  // namespace zorel::test
