// The relationship screen's frame: the per-frame update (the mode's step, the layout, the hover
// lineage, the two balloons and the counters), the mode commit and the draw, which queues the
// whole graph as a handful of draw-list entries.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "engine/system/matrix.h"
#include "library/social/social_balloons.h"
#include "library/social/social_camera.h"
#include "library/social/social_panels.h"
#include "library/social/social_wnd.h"
#include "render/picking.h"
#include "rules/player.h"
#include "rules/random.h"
#include "text/message_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/social_panel_painters.h"

namespace {

// The waiting times drop by 2 in each update, so 30, 150 and 180 last 15, 75 and 90 updates.
constexpr int kSocFrameBalloonHold = 30;
constexpr int kSocFrameChatterWait = 150;
constexpr int kSocFrameChatterShow = 180;
constexpr int kSocFrameChatterWaiting = 1;
constexpr int kSocFrameChatterShowing = 2;
constexpr int kSocFrameListHintMessage = 13463;

bool SocFrameValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

// The graph-plane point in screen pixels through the screen's matrix; false when it falls
// outside the screen.
bool SocFrameProject(const SocialScreenState& s, float gx, float gy, float* sx, float* sy) {
    vhgl::S_MATRIX m{};
    // The state keeps the matrix as a flat array, filled by Update in the same layout, so it is
    // copied back as raw bytes.
    std::memcpy(m.m, s.graphToScreen.data(), sizeof(m.m));
    SScreenRect screen;
    screen.minX = 0.0f;
    screen.maxX = static_cast<float>(GetScreenWidth());
    screen.minY = 0.0f;
    screen.maxY = static_cast<float>(GetScreenHeight());
    vhgl::S_VECTOR4 out{};
    const bool inside = ProjectToScreen(m, vhgl::S_VECTOR4{gx, gy, 0.0f, 1.0f}, screen, out);
    *sx = out.x;
    *sy = out.y;
    return inside;
}

// The anchor of a node's balloon: to the right of the plate, a little above its middle.
void SocFrameSpeechAnchor(const CSocialButton& node, float* gx, float* gy) {
    *gx = static_cast<float>(node.x) + 140.0f * static_cast<float>(node.width) / 136.0f;
    *gy = static_cast<float>(node.y) + 50.0f * static_cast<float>(node.height) / 136.0f;
}

// Without clearPair the balloon keeps its speaker. UpdateChatter compares that with the hovered
// officer, so a balloon whose time has run out does not come straight back on the same node.
void SocFrameHideSpeech(bool clearPair) {
    CSocialFukidashi& speech = GetSocialSpeechBalloon();
    speech.SetVisible(false);
    if (clearPair) speech.SetSpeechPair(-1, -1);
}

// Counts 0, 2, 4 and so on, and wraps at the modulo: with 144, the value after 142 is 0.
void SocFrameStepCounter(int& value, int modulo) { value = (value + 2) % modulo; }

}  // namespace

void CSocialWnd::Update() {
    // A hidden screen skips the whole step, so its counters and waiting times stand still as well.
    if (!IsVisible()) return;
    SocialScreenState& s = state;
    CSocialBalloon& balloon = GetSocialInfoBalloon();

    // 1. In list mode the centre's node explains that he cannot be chosen.
    if (s.listMode != 0 && hoveredNode != nullptr && hoveredNode->OfficerId() == s.centre) {
        if (CFrame* frame = GetCurrentFrame()) frame->narration.Ask(GetMessage(kSocFrameListHintMessage));
    }
    // 2. The information balloon follows the hovered node and lingers a little after it.
    if (hoveredNode != nullptr) {
        balloon.SetVisible(true);
        balloon.SetBalloonOfficers(hoveredNode->OfficerId(), hoveredNode->link);
        // Refilled in each hovered update and lowered by 2 at the end of it, so the balloon
        // disappears on the fifteenth update after the pointer has left.
        balloonHold = kSocFrameBalloonHold;
    } else if (balloonHold <= 0) {
        balloon.SetVisible(false);
    }
    // 3. The lineage of a node the pointer has rested on.
    if (hoveredNode != nullptr && hoverCooldown == 0) UpdateHoverBranch(hoveredNode);
    // 4. The plane-to-screen matrix of this frame.
    vhgl::CCamera& camera = graphPrim1.camera;
    (void)camera.UpdateMatrices(true, true);
    const float w = static_cast<float>(GetScreenWidth());
    const float h = static_cast<float>(GetScreenHeight());
    vhgl::S_MATRIX viewport{};
    // Maps the -1 to 1 range of clip space to pixels. With a width of 1920, x -1 becomes 0 and x 1
    // becomes 1920; y is negated because screen rows count downwards.
    viewport.m[0][0] = w / 2.0f;
    viewport.m[1][1] = -h / 2.0f;
    viewport.m[2][2] = 1.0f;
    viewport.m[3][0] = w / 2.0f;
    viewport.m[3][1] = h / 2.0f;
    viewport.m[3][3] = 1.0f;
    // Points are row vectors, so the camera's matrix comes first. This has to be ready before the
    // mode's step, where UpdateChatter projects nodes with it.
    const vhgl::S_MATRIX toScreen = MatrixMultiply(camera.viewProjection, viewport);
    std::memcpy(s.graphToScreen.data(), toScreen.m, sizeof(toScreen.m));
    // 5. The mode's step.
    switch (mode) {
    case kSocModeTree:
        UpdateChatter();
        Layout(0);
        break;
    case kSocModeRecentre:
        StepRecentre();
        break;
    case kSocModeHold:
        rememberedNode = hoveredNode;
        Layout(0);
        // Stops at 12, which is reached from 0 in six updates.
        transitionStep = std::min(transitionStep + 2, 12);
        break;
    case kSocModeRings:
        UpdateChatter();
        LayoutRings(0);
        break;
    case kSocModeChange:
        StepChangeAnimation();
        break;
    case kSocModeBushouAnnouncement:
        StepBushouAnnouncement();
        break;
    case kSocModePairAnnouncement:
        StepPairAnnouncement();
        break;
    default:
        break;
    }
    // 6. The shown list in drawing order, each node's own step.
    std::vector<CSocialButton*>& shown = s.shown;
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    // Draw walks the nodes in this order. The sort is stable, so nodes that compare equal keep
    // their order and overlapping plates do not swap between frames.
    if (!shown.empty()) std::stable_sort(shown.begin(), shown.end(), &CompareSocialDrawOrder);
    for (CSocialButton* node : shown)
        if (node->IsVisible()) node->Update();
    // 7. The legend, by the display switch, and never over an announcement.
    CSocialHanreiBase& legend = GetSocialLegend();
    if (announcementByte != 0) legend.SetVisible(false);
    else legend.SetVisible(s.displaySwitch[3] != 0);
    // 8. The counters.
    SocFrameStepCounter(s.markCycle, 144);
    SocFrameStepCounter(s.phase180, 180);
    SocFrameStepCounter(s.phase60A, 60);
    SocFrameStepCounter(s.phase60B, 60);
    // The floor of 0 matters for odd values: 1 becomes 0 and not -1, and UpdateHoverBranch and the
    // hover balloon wait for exactly 0.
    hoverCooldown = std::max(hoverCooldown - 2, 0);
    balloonHold = std::max(balloonHold - 2, 0);
}

// Copies the pending mode on every Draw, so a change made to mode alone would last only until the
// next one. Code that switches modes sets pendingMode.
void CSocialWnd::CommitMode() { mode = pendingMode; }

void CSocialWnd::Draw() {
    // The mode chosen during the views' update takes effect before anything is drawn.
    CommitMode();
    // Tested after the commit, so a mode change goes through even while the screen is hidden.
    if (!IsVisible() || g_Prim2DContext == nullptr) return;
    Prim2DContext& list = *g_Prim2DContext;
    const auto queue = [&list](CPrim* prim, std::size_t bytes) { list.QueuePrims(prim, bytes, kDrawKeyDefault); };
    const std::vector<CSocialButton*>& shown = state.shown;

    queue(&graphPrim1, sizeof(graphPrim1));
    // The graph is depth-tested against a cleared depth buffer, over its own backdrop.
    queue(&clearPrim, sizeof(clearPrim));
    SetCutInScreenBack(&backdrop, kSocialBackdropDepth);
    backdrop.SetBox({kSocialBackdropX, kSocialBackdropY}, {kSocialBackdropWidth, kSocialBackdropHeight});
    queue(&backdrop, sizeof(backdrop));
    int lines = 0;
    for (CSocialButton* node : shown) {
        if (!node->IsVisible()) continue;
        // The index grows only for a line that was drawn, so skipped nodes leave no gaps and
        // entries 0 to lines - 1 are filled. The first refusal ends the loop.
        if (!node->DrawLinkLine(lines)) break;
        ++lines;
    }
    QueueSocialLinkLines(lines);
    queue(&graphPrim2, sizeof(graphPrim2));
    // The effects are queued after the link lines and before the bonds and plates. graphPrim1,
    // which holds the camera, is queued again after them for the second part of the graph.
    effectLayer.SetMask(kSocialEffectLayerSet);
    queue(&effectLayer, sizeof(effectLayer));
    queue(&graphPrim1, sizeof(graphPrim1));
    // Uses the same count as the link lines, because both belong to the nodes accepted in the
    // first loop.
    QueueSocialLinkBonds(lines);
    int plates = 0;
    for (CSocialButton* node : shown) {
        if (!node->IsVisible()) continue;
        if (!node->DrawNode(plates)) break;
        ++plates;
    }
    QueueSocialNodeSets(plates);
    queue(&graphPrim2, sizeof(graphPrim2));
    SetSocialScreenBars(&bands);
    // Queues the whole of bands through its member bottom, so bottom must stay its first member.
    queue(&bands.bottom, sizeof(bands));
}

// Finds the branches on both sides of the hovered one among the children of its root, with -1 for
// none. A node that is its own root has no branch and leaves hoverBranch as it was.
void CSocialWnd::UpdateHoverBranch(CSocialButton* hovered) {
    branchBefore = -1;
    branchAfter = -1;
    if (hovered == nullptr) return;
    const int r = hovered->root;
    if (r == hovered->OfficerId() || !SocFrameValid(r)) return;
    hoverBranch = hovered->branch;
    const std::vector<std::int16_t>& kids = children[static_cast<std::size_t>(r)];
    const auto at = std::find(kids.begin(), kids.end(), static_cast<std::int16_t>(hoverBranch));
    // A branch missing from the list gets the last child as the one before it and none after it.
    if (at == kids.end()) {
        if (!kids.empty()) branchBefore = kids.back();
        return;
    }
    if (kids.size() < 2) return;
    // The children form a circle: among 10, 20 and 30, branch 10 has 30 before and 20 after, and
    // branch 30 has 20 before and 10 after. With two children both sides are the same one.
    branchBefore = at == kids.begin() ? kids.back() : *(at - 1);
    branchAfter = at + 1 == kids.end() ? kids.front() : *(at + 1);
}

void CSocialWnd::RestartChatter() {
    chatterWait = kSocFrameChatterWait;
    chatterShow = kSocFrameChatterShow;
    chatterState = kSocFrameChatterWaiting;
}

// The player is preferred whenever he is valid. Otherwise one of the visible officers other than
// the speaker is drawn with the speaker's id in the seed, and with nobody left the centre is
// returned.
int CSocialWnd::PickChatterPartner(int speaker) {
    const int player = GetPlayerBushouId();
    if (SocFrameValid(player)) return player;
    std::vector<int> others;
    for (const CSocialButton* node : state.shown) {
        const int id = node->OfficerId();
        if (node->IsVisible() && SocFrameValid(id) && id != speaker) others.push_back(id);
    }
    if (others.empty()) return state.centre;
    const int n = static_cast<int>(others.size());
    return others[static_cast<std::size_t>(SeededRandom(n, 1, speaker, 0, 0, 0, 0))];
}

// Runs the speech balloon in two ways: with no node hovered it alternates between waiting and
// showing a random speaker, and a hovered node makes its officer speak instead. List and debate
// mode have no chatter.
void CSocialWnd::UpdateChatter() {
    SocialScreenState& s = state;
    if (s.listMode != 0 || s.debateMode != 0) return;
    CSocialFukidashi& speech = GetSocialSpeechBalloon();
    // Without the balloon switch nothing starts by chance; the balloon itself stays hidden.
    if (s.displaySwitch[0] == 0) RestartChatter();
    if (menuAction != 0) {
        SocFrameHideSpeech(false);
        RestartChatter();
    }
    // Everyone talks to the centre; only the centre needs a partner picked for him.
    const auto partnerOf = [this, &s](int speaker) {
        return speaker == s.centre ? PickChatterPartner(speaker) : s.centre;
    };
    if (hoveredNode == nullptr) {
        chatterSeen = chatterState;
        if (chatterState == kSocFrameChatterWaiting) {
            SocFrameHideSpeech(true);
            chatterWait -= 2;
            if (chatterWait > 0) return;
            const int player = GetPlayerBushouId();
            std::vector<CSocialButton*> candidates;
            for (CSocialButton* node : s.shown) {
                const int id = node->OfficerId();
                // The player does not speak by chance, and the last speaker is passed over so that
                // nobody talks twice in a row.
                if (!node->IsVisible() || id == player || id == lastSpeaker) continue;
                float gx = 0.0f;
                float gy = 0.0f;
                SocFrameSpeechAnchor(*node, &gx, &gy);
                float sx = 0.0f;
                float sy = 0.0f;
                // Only nodes whose balloon anchor is on the screen can be chosen.
                if (SocFrameProject(s, gx, gy, &sx, &sy)) candidates.push_back(node);
            }
            // With nobody to speak, a full waiting time starts again, so the nodes are not
            // searched in every update.
            if (candidates.empty()) {
                chatterWait = kSocFrameChatterWait;
                return;
            }
            chatterState = kSocFrameChatterShowing;
            chatterShow = kSocFrameChatterShow;
            const int n = static_cast<int>(candidates.size());
            // A single candidate is taken directly, without drawing a random number.
            CSocialButton* chosen = candidates[n == 1 ? 0 : static_cast<std::size_t>(NextRandom(n))];
            const int speaker = chosen->OfficerId();
            lastSpeaker = speaker;
            float gx = 0.0f;
            float gy = 0.0f;
            SocFrameSpeechAnchor(*chosen, &gx, &gy);
            float sx = 0.0f;
            float sy = 0.0f;
            (void)SocFrameProject(s, gx, gy, &sx, &sy);
            // The place is fixed when the balloon starts; the showing state below only counts down
            // and does not move it with the node.
            speech.x = static_cast<int>(sx);
            speech.y = static_cast<int>(sy);
            speech.SetSpeechPair(speaker, partnerOf(speaker));
            speech.SetVisible(s.displaySwitch[0] != 0);
        } else {
            chatterShow -= 2;
            if (chatterShow > 0) return;
            SocFrameHideSpeech(true);
            chatterState = kSocFrameChatterWaiting;
            chatterWait = kSocFrameChatterWait;
        }
        return;
    }
    const int hovered = hoveredNode->OfficerId();
    // The balloon for this officer was already started, so only its time runs. When it is over the
    // pair stays set, and the balloon remains hidden for as long as the pointer rests here.
    if (hovered == speech.speaker) {
        chatterShow -= 2;
        if (chatterShow <= 0) SocFrameHideSpeech(false);
        return;
    }
    // A newly hovered node speaks only once the cooldown is over, so sweeping the pointer across
    // the graph starts no balloons.
    if (hoverCooldown != 0) return;
    speech.SetSpeechPair(hovered, partnerOf(hovered));
    const CSocialButton& node = *hoveredNode;
    float cx = 0.0f;
    float cy = 0.0f;
    (void)SocFrameProject(s, static_cast<float>(node.x) + static_cast<float>(node.width) / 2.0f,
                          static_cast<float>(node.y) + static_cast<float>(node.height) / 2.0f, &cx, &cy);
    const float w = static_cast<float>(node.width);
    const float h = static_cast<float>(node.height);
    float sx = 0.0f;
    float sy = 0.0f;
    // The balloon opens towards the middle of the screen. For a plate 136 wide in the left half it
    // begins at x + 140, just past the plate; in the right half its right edge lies at x + 12.
    if (cx < static_cast<float>(GetScreenWidth()) / 2.0f) {
        (void)SocFrameProject(s, static_cast<float>(node.x) + 140.0f * w / 136.0f,
                              static_cast<float>(node.y) + 50.0f * h / 136.0f, &sx, &sy);
        speech.x = static_cast<int>(sx);
    } else {
        (void)SocFrameProject(s, static_cast<float>(node.x) + 12.0f * w / 136.0f,
                              static_cast<float>(node.y) + 50.0f * h / 136.0f, &sx, &sy);
        speech.x = static_cast<int>(sx) - kSocialSpeechWidth;
    }
    // Keeps the whole balloon on the screen vertically. The inner max covers a screen lower than
    // the balloon, where the upper limit would fall below 0 and clamp would get its limits in the
    // wrong order.
    speech.y = std::clamp(static_cast<int>(sy), 0, std::max(GetScreenHeight() - kSocialSpeechHeight, 0));
    speech.SetVisible(s.displaySwitch[0] != 0);
    // Puts the chance chatter back to waiting. Once the pointer leaves, that state hides this
    // balloon in the next update and then waits its full 75 updates.
    RestartChatter();
    chatterShow = kSocFrameChatterShow;
}
