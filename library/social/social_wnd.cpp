/*
 * Builds the one screen object, resets it for each opening or new game, and records in the game
 * data which officers the player can currently approach. The object is made hidden on the first
 * GetSocialWnd() call and then reused, so ResetState has to clear what the last showing left. The
 * social record belongs to the game, not to the window, and gathers bits over successive
 * snapshots.
 */
#include "library/social/social_wnd.h"

#include <algorithm>
#include <vector>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "library/social/social_camera.h"
#include "rules/approach_tests.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "stage/objects/city_object.h"

std::uint8_t g_PlayerSelectionOpen = 0;

CSocialWnd::CSocialWnd() {
    for (int i = 0; i < kSocialOfficerCount; ++i) {
        CSocialButton& node = nodes[static_cast<std::size_t>(i)];
        // Node i belongs to officer i for the whole run; GetNode relies on this when it indexes by
        // officer id.
        node.InitNode(i);
        node.RetireNode();
        node.parent = this;
    }
    clearPrim.clearMask = 16;
    clearPrim.depth = 1.0f;
    graphPrim1.SetScreenCamera();
    graphPrim2.SetScreenCamera();
    // The screen size is read at construction, so the screen settings must be ready before the
    // first GetSocialWnd() call.
    SetIdAndRect(kSocialWndId, SViewRect{0, 0, GetScreenWidth(), GetScreenHeight()});
    layer = kSocialWndLayer;
    SetVisible(false);
    // The member is used directly because SocialState() would enter GetSocialWnd() again while its
    // static object is still being built.
    state.announcedBushou = -1;
    state.pairKind = -1;
    state.dragPressX = -1;
    state.dragPressY = -1;
    GetSocCameraCtrl().Bind(&graphPrim1.camera);
}

CSocialWnd::~CSocialWnd() {
    // The controller holds a pointer into this object, so it is cleared, but only if it still
    // points at this camera.
    if (GetSocCameraCtrl().camera == &graphPrim1.camera) GetSocCameraCtrl().camera = nullptr;
}

CSocialButton* CSocialWnd::GetNode(int officerId) {
    if (officerId < 0 || officerId >= kSocialOfficerCount) return nullptr;
    return &nodes[static_cast<std::size_t>(officerId)];
}

void CSocialWnd::ResetState() {
    graphPrim1.mode = 1;
    graphPrim2.mode = 0;
    mode = kSocModeTree;
    // Set together with mode, so that a change chosen before the last closing is not carried into
    // this opening.
    pendingMode = kSocModeTree;
    recentreTarget = -1;
    menuBushou = -1;
    hoverBranch = -1;
    branchBefore = -1;
    branchAfter = -1;
    lastSpeaker = -1;
    hoverCooldown = 0;
    balloonHold = 0;
    graphRadius = 0;
    announcementGuard = 10;
    panHold = 0;
    hoveredNode = nullptr;
    bushouAnnouncementState = -1;
    pairAnnouncementState = -1;
    announcementTarget = -1;
    pairFirst = -1;
    pairSecond = -1;
    // The state bytes start clear at every opening: an announcement's lock on hover, zoom and
    // panning ends with the screen it was shown on.
    announcementByte = 0;
    menuAction = 0;
    ResetSocialScreenState();
    if (IsStageAmbientSePlaying()) StopStageAmbientSe();
}

void CSocialWnd::ResetForNewGame() {
    const int player = GetPlayerBushouId();
    // Without a player officer the previous graph and the record stay as they were.
    if (player < 0) return;
    BuildGraph(player);
    Layout(0);
    UpdateSocialRecord();
}

void CSocialWnd::RefreshTimerMarks(CSocialButton* node) {
    const auto o = static_cast<std::uint32_t>(node->OfficerId());
    node->flags &= ~kSocNodeMarkBits;
    // During an officer's announcement his node shows the announced mark alone, whatever his
    // timers say: markType 2 sets just 0x4.
    if (bushouAnnouncementState >= 0 && state.markType >= 0 && state.markType < 4 &&
        node->OfficerId() == state.announcedBushou) {
        node->flags |= 1u << state.markType;
        return;
    }
    if (IsPlayerTimerActiveAById(o)) node->flags |= 0x1u;
    // The timer letters do not follow the bit order: bits 0 to 3 come from A, D, C and B.
    if (IsPlayerTimerActiveDById(o)) node->flags |= 0x2u;
    if (IsPlayerTimerActiveCById(o)) node->flags |= 0x4u;
    if (IsPlayerTimerActiveBById(o)) node->flags |= 0x8u;
}

CSocialWnd& GetSocialWnd() {
    static CSocialWnd wnd;
    return wnd;
}

bool InitSocialWnd() {
    (void)GetSocialWnd();
    return true;
}

bool IsSocialWndShown() { return GetSocialWnd().IsVisible(); }

void RefreshSocialRecord() {
    (void)GetSocialWnd();
    UpdateSocialRecord();
}

void UpdateSocialRecord() {
    const int p = GetPlayerBushouId();
    if (p < 0) return;
    CGame& game = GetGameData();
    CSocialRecord& record = game.socialRecord;
    // This test stops at the relation count; officers with higher ids can enter the record only
    // through the two tests below.
    for (int i = 0; i < CBushou::kRelationCount; ++i) {
        int code = 0;
        if (IsBushouVisitable(&code, p, i)) record.SetBushou(0, static_cast<unsigned>(i));
    }
    std::vector<CBushou*> reach;
    ListBushouInReachOfForce(reach, p, false);
    for (const CBushou* officer : reach)
        if (officer != nullptr) record.SetBushou(1, static_cast<unsigned>(officer->GetId()));
    const CBushou& player = game.bushous[static_cast<std::size_t>(p)];
    if (player.ninmujouId >= 0 && player.ninmujouId < CNinmujou::kCount) {
        const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(player.ninmujouId)];
        const int target = letter.targetWord[0];
        // Only letter kinds 21 to 23 count, and the target is range-checked because it becomes the
        // bit's index.
        if (letter.letterKind >= 21 && letter.letterKind <= 23 && target >= 0 && target < kSocialOfficerCount)
            record.SetBushou(2, static_cast<unsigned>(target));
    }
}
