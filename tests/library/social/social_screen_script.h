// What a player does on the relationship screen once the map's relationship button has opened it,
// one move at a time: the pointer rested on the centre's node (the information balloon), a click on
// it (the context menu), a right click that closes only the menu, the menu opened again and its
// information entry clicked, a right click out of the information list, and a right click that
// leaves the screen. The scene on a real window and its headless twin both note what each move is
// taken on: where the centre's node and its tree children stand on the screen, whom the balloon
// and the menu show, and what the leave hands back (the map's camera, the shortcut slots, the
// display bytes 20-25), so both must give the same log (tests/library/golden/social_screen.txt).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/environment.h"
#include "data/game.h"
#include "library/social/social_balloons.h"
#include "library/social/social_menu.h"
#include "library/social/social_run.h"
#include "library/social/social_wnd.h"
#include "lists/info_bushou_list.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

inline constexpr const char* kSocialScreenGolden = "tests/library/golden/social_screen.txt";

template <class T>
T* FindSocialShown() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : layers.Layer(layer))
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
    return nullptr;
}

// A node's circle on the screen, through the screen's own matrix.
struct SSocialSpot {
    int x = 0;
    int y = 0;
    int radius = 0;
};
inline SSocialSpot SocialNodeSpot(const CSocialButton& node) {
    float cx = 0.0f;
    float cy = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    node.ProjectCircle(&cx, &cy, &rx, &ry);
    return {static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)), static_cast<int>(std::fabs(rx))};
}

// One move of the script: the pointer moved to a point, or a left or right click there, or a
// click on a control's middle.
struct SSocialMove {
    enum Kind { kNone, kMove, kLeft, kRight };
    Kind kind = kNone;
    int x = 0;
    int y = 0;
    const CCmnControl* control = nullptr;
    [[nodiscard]] bool Ready() const { return kind != kNone; }
};

struct SSocialScreenScript {
    static constexpr int kSteps = 8;

    // Before the relationship button is clicked: the map's camera and the display bytes as the
    // leave must hand them back (the bytes those of a first start).
    void Begin() {
        GetStage().cameraCtrl.GetState(camera);
        auto& config = GetEnvironment().playConfig;
        for (std::size_t i = kFirstDisplayByte; i < kFirstDisplayByte + 6; ++i) config[i] = 0;
    }

    // The move of the current step, not ready while the screen is not yet where the step needs it.
    [[nodiscard]] SSocialMove Next() const {
        if (GetWindowLayers().IsAnyControlBusy()) return {};
        CSocialWnd& wnd = GetSocialWnd();
        const bool shown = IsSocialWndShown() && wnd.mode == kSocModeTree;
        const CSocialContextMenu& menu = GetSocialContextMenu();
        const bool info = FindSocialShown<CInfoIchiranBushouList>() != nullptr;
        const CSocialButton* centre = shown ? wnd.GetNode(wnd.state.centre) : nullptr;
        if (step < 7 && centre == nullptr) return {};
        const SSocialSpot at = centre != nullptr ? SocialNodeSpot(*centre) : SSocialSpot{};
        switch (step) {
            case 0: return {SSocialMove::kMove, at.x, at.y};
            case 1:
                if (!GetSocialInfoBalloon().IsVisible() || GetSocialInfoBalloon().shown == nullptr) return {};
                return {SSocialMove::kLeft, at.x, at.y};
            case 2:
                if (!menu.IsVisible()) return {};
                return {SSocialMove::kRight, at.x, at.y};
            case 3:
                if (menu.IsVisible()) return {};
                return {SSocialMove::kLeft, at.x, at.y};
            case 4:
                if (!menu.IsVisible()) return {};
                return {SSocialMove::kLeft, 0, 0, &GetSocialContextMenu().Entry(4)};
            case 5:
                if (!info) return {};
                return {SSocialMove::kRight, at.x, at.y};
            case 6:
                if (info) return {};
                return {SSocialMove::kRight, at.x, at.y};
            case 7:
                if (IsSocialWndShown()) return {};
                return {SSocialMove::kMove, 0, 0};
            default: return {};
        }
    }

    // The move is taken on what the screen shows now.
    void Taken() {
        CSocialWnd& wnd = GetSocialWnd();
        switch (step) {
            case 0: {
                const CSocialButton* centre = wnd.GetNode(wnd.state.centre);
                const SSocialSpot at = SocialNodeSpot(*centre);
                Line("screen up on officer " + std::to_string(wnd.state.centre) + " at " + Spot(at));
                for (const std::int16_t child : wnd.children[static_cast<std::size_t>(wnd.state.centre)]) {
                    const CSocialButton* node = wnd.GetNode(child);
                    if (node == nullptr || !node->IsVisible()) continue;
                    Line("  child " + std::to_string(child) + " at " + Spot(SocialNodeSpot(*node)) + ", linked to " +
                         std::to_string(node->link));
                }
                break;
            }
            case 1: Line("balloon on officer " + std::to_string(GetSocialInfoBalloon().shown->GetId())); break;
            case 2:
            case 4: {
                const CSocialContextMenu& menu = GetSocialContextMenu();
                Line("menu on officer " + std::to_string(menu.target != nullptr ? menu.target->GetId() : -1));
                break;
            }
            case 3: Line("menu closed, screen still shown"); break;
            case 5: Line("information list shown"); break;
            case 6: Line("information list closed, screen still shown"); break;
            case 7: {
                Line("left the screen");
                SCameraState now;
                GetStage().cameraCtrl.GetState(now);
                const bool same = std::fabs(now.distance - camera.distance) < 1.0 &&
                                  std::fabs(now.lookAt.x - camera.lookAt.x) < 1.0 &&
                                  std::fabs(now.lookAt.z - camera.lookAt.z) < 1.0 &&
                                  std::fabs(now.yaw - camera.yaw) < 1e-6 && std::fabs(now.pitch - camera.pitch) < 1e-6;
                Line(std::string("  map camera ") + (same ? "handed back" : "not handed back"));
                std::string slots = "  shortcut slots";
                for (const std::uint16_t mark : GetGameData().state.relationMark) slots += " " + std::to_string(mark);
                Line(slots);
                std::string bytes = "  display bytes 20-25";
                const auto& config = GetEnvironment().playConfig;
                for (std::size_t i = kFirstDisplayByte; i < kFirstDisplayByte + 6; ++i)
                    bytes += " " + std::to_string(config[i]);
                Line(bytes);
                break;
            }
            default: break;
        }
        ++step;
    }
    [[nodiscard]] bool Finished() const { return step == kSteps; }

    int step = 0;
    std::string seen;
    SCameraState camera;

private:
    static constexpr std::size_t kFirstDisplayByte = 20;
    static std::string Spot(const SSocialSpot& at) {
        return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") radius " + std::to_string(at.radius);
    }
    void Line(const std::string& line) {
        seen += line;
        seen += '\n';
    }
};

}  // namespace zorel::test
