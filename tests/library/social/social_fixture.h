// A small world for the relationship screen's tests: the rule tests' world with the screen
// object put back to its first state before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "library/social/social_camera.h"
#include "data/game.h"
#include "library/social/social_query.h"
#include "library/social/social_wnd.h"
#include "tests/rules/test_world.h"
#include "tests/support/frame_clock_scope.h"

namespace zorel::test {

inline void ResetSocialWndForTest() {
    GetSocialQuery().Close();
    GetSocialDisp().Close();
    InstallSocialQueryPickers(nullptr);
    CSocialWnd& wnd = GetSocialWnd();
    ResetSocialScreenStateWhole();
    wnd.officerSet.clear();
    wnd.otherRoots.clear();
    wnd.leftovers.clear();
    for (auto& ring : wnd.rings) ring.clear();
    for (int i = 0; i < kSocialOfficerCount; ++i) {
        wnd.children[static_cast<std::size_t>(i)].clear();
        CSocialButton& node = wnd.nodes[static_cast<std::size_t>(i)];
        node.InitNode(i);
        node.RetireNode();
        node.x = node.y = node.width = node.height = 0;
        node.customAlpha = 255;
        node.pulseAge = node.pulsePhase = 0;
        node.markIndex = -1;
        node.hoverStep = 20;
        node.shownHover = 0;
    }
    wnd.hoveredNode = nullptr;
    wnd.hoverBranch = wnd.branchBefore = wnd.branchAfter = -1;
    wnd.hoverCooldown = 0;
    wnd.graphRadius = 0;
    wnd.mode = wnd.previousMode = wnd.pendingMode = kSocModeTree;
    wnd.transitionStep = wnd.transitionLength = 0;
    wnd.recentreTarget = -1;
    wnd.bushouAnnouncementState = wnd.pairAnnouncementState = -1;
    // A menu entry taken in one test (a visit, say) would keep the next one's chatter quiet.
    wnd.menuAction = 0;
    wnd.lastSpeaker = -1;
    wnd.SetVisible(false);
}

class SocialTestBase : public ::testing::Test {
protected:
    // The frames a case plays take no wall-clock time.
    ScopedFrameClock frameClock_;
    static constexpr int kWeiForce = 0;
    static constexpr int kWuForce = 1;
    static constexpr int kWeiCorps = 0;
    static constexpr int kWuCorps = 1;
    static constexpr int kWeiCity = 0;
    static constexpr int kWuCity = 1;
    static constexpr int kFreeCity = 2;

    void SetUp() override {
        ResetSocialWndForTest();
        world.AddForce(kWeiForce);
        world.AddForce(kWuForce);
        world.AddCorps(kWeiCorps, kWeiForce);
        world.AddCorps(kWuCorps, kWuForce);
        world.AddCity(kWeiCity, kWeiCorps);
        world.AddCity(kWuCity, kWuCorps);
        world.AddCity(kFreeCity, TestWorld::kNone);
    }
    void TearDown() override { ResetSocialWndForTest(); }

    // Officers of the tests are registered ones (700-849): their names live in the game data.
    static void Name(int id) {
        ASSERT_TRUE(id >= 700 && id <= 849) << id;
        auto& name = GetGameData().bushouStrs[static_cast<std::size_t>(id - 700)].familyName;
        name[0] = 'A';
        name[1] = '\0';
    }
    CBushou& Free(int id, int city = kFreeCity) {
        Name(id);
        return world.AddFree(id, city);
    }
    CBushou& Serving(int id, int corps) {
        Name(id);
        return world.AddServing(id, corps, corps == kWeiCorps ? kWeiCity : kWuCity);
    }
    CBushou& Ruler(int id, int force) {
        CBushou& b = Serving(id, force == kWeiForce ? kWeiCorps : kWuCorps);
        world.MakeRuler(force, id);
        return b;
    }
    // a's closeness toward b.
    void Close(int a, int b, int value) { world.SetIntimacyMark(a, b, value); }

    [[nodiscard]] static bool Has(const std::vector<std::int16_t>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    [[nodiscard]] int ParentOf(int id) const {
        for (int p = 0; p < kSocialOfficerCount; ++p)
            if (Has(wnd.children[static_cast<std::size_t>(p)], id)) return p;
        return -1;
    }
    [[nodiscard]] CSocialButton& Node(int id) { return wnd.nodes[static_cast<std::size_t>(id)]; }

    TestWorld world;
    CSocialWnd& wnd = GetSocialWnd();
};

}  // namespace zorel::test
