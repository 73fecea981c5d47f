// The openings of the relationship screen, its closing and its two announcements.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/frame_services.h"
#include "data/bushou.h"
#include "data/data_object.h"
#include "data/environment.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "library/social/social_balloons.h"
#include "library/social/social_camera.h"
#include "library/social/social_controls.h"
#include "library/social/social_menu.h"
#include "library/social/social_minimap.h"
#include "library/social/social_node.h"
#include "library/social/social_panels.h"
#include "library/social/social_query.h"
#include "library/social/social_prims.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/game_end_confirm.h"
#include "ui/system/message_win.h"

namespace {

// The map camera as it stood when the screen opened.
SCameraState g_socialOpenSavedCamera;

// Play Config bytes 20-25 hold, in this order: kind 1, switch 2, switch 4, switch 3, kind 2,
// switch 1.
constexpr std::size_t kSocialOpenConfigFirst = 20;

// Officer ids run from 0 up to but not including kSocialOfficerCount, so -1, used here for
// "nobody", fails the test. Code that indexes the officer table from an id relies on this check
// having been made first.
bool SocialOpenValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

// The switch numbers in the byte order count from 1 while displaySwitch counts from 0, so byte 22,
// switch 4, lands in displaySwitch[3]. SocialOpenWriteDisplay must keep exactly the same order, or
// the options would change places between one opening and the next.
void SocialOpenReadDisplay(SocialScreenState& s) {
    const auto& c = GetEnvironment().playConfig;
    s.displayKind1 = c[kSocialOpenConfigFirst + 0];
    s.displaySwitch[1] = c[kSocialOpenConfigFirst + 1];
    s.displaySwitch[3] = c[kSocialOpenConfigFirst + 2];
    s.displaySwitch[2] = c[kSocialOpenConfigFirst + 3];
    s.displayKind2 = c[kSocialOpenConfigFirst + 4];
    s.displaySwitch[0] = c[kSocialOpenConfigFirst + 5];
}

// The mirror of SocialOpenReadDisplay. CloseScreen calls it only while browsing, because the other
// modes run on fixed display values that must not replace the player's own.
void SocialOpenWriteDisplay(const SocialScreenState& s) {
    auto& c = GetEnvironment().playConfig;
    c[kSocialOpenConfigFirst + 0] = s.displayKind1;
    c[kSocialOpenConfigFirst + 1] = s.displaySwitch[1];
    c[kSocialOpenConfigFirst + 2] = s.displaySwitch[3];
    c[kSocialOpenConfigFirst + 3] = s.displaySwitch[2];
    c[kSocialOpenConfigFirst + 4] = s.displayKind2;
    c[kSocialOpenConfigFirst + 5] = s.displaySwitch[0];
}

// True when neither the list mode nor the debate mode is on. It decides whether display options
// and shortcuts are loaded on opening and stored on closing, so both ends must see the same modes.
bool SocialOpenBrowsing(const SocialScreenState& s) { return s.listMode == 0 && s.debateMode == 0; }

// The first two steps of every opening: the window opened and reset, the map camera kept.
void SocialOpenBegin(CSocialWnd& wnd) {
    wnd.layer = kSocialWndLayer;
    // The qualified call runs the base window's Open and bypasses any override in CSocialWnd.
    wnd.CCmnWindow::Open();
    wnd.ResetState();
    // There is one saved camera for the whole program. Each opening overwrites it and CloseScreen
    // puts it back, so a second opening before the close would lose the first camera.
    GetStage().cameraCtrl.GetState(g_socialOpenSavedCamera);
}

// -1 stands for "no announcement" in the types, kinds, ids and step states. SetupOnOpen reads
// markType and pairKind to tell a plain opening from an announcement, so this has to run before
// it. OpenOnPair does not call it, because it would wipe the kind, bonds and learn flags that the
// caller has prepared.
void SocialOpenClearAnnouncement(CSocialWnd& wnd) {
    SocialScreenState& s = wnd.state;
    s.markType = -1;
    s.pairBondA = -1;
    s.pairBondB = -1;
    s.pairKind = -1;
    s.announcedBushou = -1;
    s.pairLearnA = 0;
    s.pairLearnB = 0;
    wnd.bushouAnnouncementState = -1;
    wnd.pairAnnouncementState = -1;
    wnd.pairFirst = -1;
    wnd.pairSecond = -1;
}

// Gives the graph's 3-D primitive its pixel-exact camera and puts the screen camera at the origin
// at distance 1000. The announcement openings run this first and then aim at a node, so if the
// node is missing the view still has a defined place.
void SocialOpenCentreCamera(CSocialWnd& wnd) {
    wnd.graphPrim1.SetScreenCamera();
    CSocCameraCtrl& cam = GetSocCameraCtrl();
    cam.SetTarget(0.0f, 0.0f, 0.0f, 1.0f);
    cam.SetDistance(1000.0);
    (void)cam.Update();
}

// Dividing as float keeps half pixels: a node at x 100 with width 45 has its centre at 122.5.
void SocialOpenNodeCentre(const CSocialButton& node, float* x, float* y) {
    *x = static_cast<float>(node.x) + static_cast<float>(node.width) / 2.0f;
    *y = static_cast<float>(node.y) + static_cast<float>(node.height) / 2.0f;
}

// The caller fills the message arguments first, since GetMessage comes after that. They are
// cleared at the end so that the next message starts without them, which means a caller showing
// two messages must set its arguments twice.
void SocialOpenShow(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
    GetMessageManager().ClearArgs();
}

// Like SocialOpenShow, but it also hands the window up to two officer and skill pairs. A single
// learner passes -1 and -1 for the second pair. The message arguments are cleared here too.
void SocialOpenShowSkill(int messageId, int officer, int skill, int second, int secondSkill) {
    CMessageWin& win = GetMessageWin();
    win.ShowSkillMessage(officer, skill, GetMessage(static_cast<std::uint32_t>(messageId)), second, secondSkill);
    win.CloseMessage(true);
    GetMessageManager().ClearArgs();
}

// There is no range check, so the id must already have passed SocialOpenValid.
// StepPairAnnouncement tests both ids before it calls SocialOpenAnnounceSkills.
int SocialOpenSkillOf(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)].profileCodeD; }

int SocialOpenLevel(int id, int skill) { return GetGameData().bushous[static_cast<std::size_t>(id)].GetSkillLevel(skill); }

// The skill lines that follow a new bond (pair kind 0).
void SocialOpenAnnounceSkills(int a, int b, bool learnA, bool learnB) {
    // The skill on offer is the partner's: learnA means that a learns sB, and learnB that b learns
    // sA. A skill number of 30 or more counts as no skill to teach.
    const int sA = SocialOpenSkillOf(a);
    const int sB = SocialOpenSkillOf(b);
    const bool validA = sA < 30;
    const bool validB = sB < 30;
    CMessageManager& m = GetMessageManager();
    if (learnA && learnB) {
        // When both learn, both skills have to be below 30. Otherwise neither the sound nor a
        // message follows.
        if (!validA || !validB) return;
        (void)PlaySe(8);
        // Level 1 in the partner's skill marks the officer as having just gained it. Both at level
        // 1 gives 13117, one of them 13116, and neither 13118.
        const bool aGot = SocialOpenLevel(a, sB) == 1;
        const bool bGot = SocialOpenLevel(b, sA) == 1;
        int id = 13118;
        bool swapped = false;
        if (aGot && bGot) id = 13117;
        else if (aGot) id = 13116;
        else if (bGot) {
            // Message 13116 names the officer who gained the skill first. If that is b, the
            // officers and the skill names are both turned round, so the text arguments become b,
            // a, sA, sB.
            id = 13116;
            swapped = true;
        }
        m.ClearArgs();
        m.SetBushouArgs(swapped ? b : a, swapped ? a : b, -1, -1, -1);
        m.SetStringArg(GetSkillName(swapped ? sA : sB), 0);
        m.SetStringArg(GetSkillName(swapped ? sB : sA), 1);
        // The pairs for the window keep the order a with sB, then b with sA, even when the text
        // arguments were swapped.
        SocialOpenShowSkill(id, a, sB, b, sA);
    } else if (learnA && validB) {
        (void)PlaySe(8);
        // With one learner, the learner is the first officer argument and the partner who teaches
        // the second. The only skill name is the partner's.
        m.ClearArgs();
        m.SetBushouArgs(a, b, -1, -1, -1);
        m.SetStringArg(GetSkillName(sB), 0);
        SocialOpenShowSkill(SocialOpenLevel(b, sB) == 1 ? 13112 : 13114, a, sB, -1, -1);
    } else if (learnB && validA) {
        (void)PlaySe(8);
        // The same with the roles exchanged: b learns, so b comes first and the skill is a's.
        m.ClearArgs();
        m.SetBushouArgs(b, a, -1, -1, -1);
        m.SetStringArg(GetSkillName(sA), 0);
        SocialOpenShowSkill(SocialOpenLevel(a, sA) == 1 ? 13113 : 13115, b, sA, -1, -1);
    }
}

}  // namespace

// Chooses whom the screen centres on when no usable officer was given: the player's officer if
// there is one, otherwise the first of the valid officers in states 2 to 4 after sorting by column
// 108.
int GetSocialDefaultCentre() {
    const int player = GetPlayerBushouId();
    if (SocialOpenValid(player)) return player;
    std::vector<CBushou*> candidates;
    for (CBushou& officer : GetGameData().bushous) {
        const int st = officer.GetState();
        if (officer.IsValid() && st >= 2 && st <= 4) candidates.push_back(&officer);
    }
    // With no candidate at all the centre is the fixed id 333, so the caller gets a number in
    // every case.
    if (candidates.empty()) return 333;
    if (candidates.size() > 1) {
        // CompareBushouByColumn receives no column of its own and works from this sort state, so
        // the state must be set before the sort. A single candidate skips both steps and leaves
        // the sort state as it was.
        SetBushouSortState(108, 0, -1);
        SortRecordList(candidates, CompareBushouByColumn);
    }
    return candidates.front()->GetId();
}

// The ordinary opening. An id out of range is replaced by GetSocialDefaultCentre, so callers may
// pass -1 to ask for the default.
void CSocialWnd::OpenOn(int officerId) {
    SocialOpenBegin(*this);
    SocialOpenClearAnnouncement(*this);
    SocialOpenCentreCamera(*this);
    const int centre = SocialOpenValid(officerId) ? officerId : GetSocialDefaultCentre();
    // True only when browsing with the player's own officer at the centre. SetupOnOpen records it
    // in openedOnOwn, and it also allows the change transition below.
    const bool own = SocialOpenBrowsing(state) && centre == GetPlayerBushouId();
    SetupOnOpen(centre, own);
    ShowControls(true);
    if (own && state.newlyActionable != 0) {
        // The flag is cleared before the transition starts, so the same change is not played again
        // by a later opening.
        state.newlyActionable = 0;
        RefreshSocialRecord();
        // The old mode has to be kept before the next line overwrites it. The mode and the pending
        // mode are set together, so no further switch is left waiting.
        previousMode = mode;
        mode = pendingMode = kSocModeChange;
        transitionStep = 0;
        transitionLength = 100;
        // Takes back the controls shown a few lines earlier while the change transition plays.
        ShowControls(false);
    }
}

// Opens the screen to announce one officer. The graph is built around the player's officer, while
// the camera is aimed at the announced one, and StepBushouAnnouncement then carries the sequence
// to its end.
void CSocialWnd::OpenOnBushou(int officerId, int markType) {
    SocialOpenBegin(*this);
    SocialOpenClearAnnouncement(*this);
    // Set after SocialOpenClearAnnouncement, which would wipe both values, and before SetupOnOpen,
    // which leaves out the newly actionable marks when the mark type is 0 or more.
    state.markType = markType;
    state.announcedBushou = officerId;
    SocialOpenCentreCamera(*this);
    SetupOnOpen(GetPlayerBushouId(), false);
    ShowControls(false);
    // Comes after SetupOnOpen, because that runs InitNode on the nodes and lays them out; the
    // centre computed below needs the final position. Without a node the camera stays where
    // SocialOpenCentreCamera put it.
    if (CSocialButton* node = GetNode(officerId)) {
        // The mark type is used as a bit number: type 2 sets the flag 1 << 2, which is 4. Types
        // outside 0 to 3 set no mark bit.
        if (markType >= 0 && markType < 4) node->flags |= 1u << markType;
        node->flags |= kSocNodeAnnounced;
        float cx = 0.0f;
        float cy = 0.0f;
        SocialOpenNodeCentre(*node, &cx, &cy);
        GetSocCameraCtrl().SetTarget(cx, cy, 1.0f, 1.0f);
        (void)GetSocCameraCtrl().Update();
    }
    announcementByte = 1;
    previousMode = mode;
    mode = pendingMode = kSocModeBushouAnnouncement;
    // State 0 is what starts StepBushouAnnouncement; -1 would leave it idle.
    bushouAnnouncementState = 0;
}

// Opens the screen to announce a change between two officers, centred on the first of them or, if
// that id is out of range, on the player's officer. StepPairAnnouncement plays the rest.
void CSocialWnd::OpenOnPair(int first, int second) {
    SocialOpenBegin(*this);
    // The pair's kind, bytes and bonds were set by the caller.
    bushouAnnouncementState = -1;
    pairAnnouncementState = -1;
    pairFirst = first;
    pairSecond = second;
    // Clears the traces of an officer announcement, so that only the pair values describe this
    // opening.
    state.markType = -1;
    state.announcedBushou = -1;
    SocialOpenCentreCamera(*this);
    SetupOnOpen(SocialOpenValid(first) ? first : GetPlayerBushouId(), false);
    ShowControls(false);
    if (CSocialButton* a = GetNode(first)) a->flags |= kSocNodePair;
    // Both officers get the pair flag, but the pulse and the camera go to the second one.
    if (CSocialButton* b = GetNode(second)) {
        b->flags |= kSocNodePair | kSocNodePulse;
        b->pulseAge = 0;
        float cx = 0.0f;
        float cy = 0.0f;
        SocialOpenNodeCentre(*b, &cx, &cy);
        CSocCameraCtrl& cam = GetSocCameraCtrl();
        // Kind 0, a new bond, moves the camera to the second officer and keeps its distance, yaw
        // and pitch. The other kinds jump there at once. SkipAnnouncementStep relies on this and
        // finishes a move only for kind 0.
        if (state.pairKind == 0) {
            cam.MoveTo(100, cx, cy, static_cast<float>(cam.targetZ), static_cast<float>(cam.targetW), cam.distance,
                       cam.yaw, cam.pitch);
            cam.linearStep = 1;
            cam.ResetView();
        } else {
            cam.SetTarget(cx, cy, static_cast<float>(cam.targetZ), static_cast<float>(cam.targetW));
            (void)cam.Update();
        }
    }
    announcementByte = 1;
    previousMode = mode;
    mode = pendingMode = kSocModePairAnnouncement;
    pairAnnouncementState = 0;
}

// Shared by the three openings. The modes, mark type and pair kind in the state must be settled
// beforehand, because they choose the display options, the marks on the nodes and the pulse. The
// order matters: options first, then the nodes and the graph, then the panels that show those
// values.
void CSocialWnd::SetupOnOpen(int centre, bool own) {
    SocialScreenState& s = state;
    GetSocialMiniMap().Open();
    // The panels over the graph only show: the screen reads the pointer over them itself.
    GetSocialMiniMap().SetIgnoresMouse(true);
    if (SocialOpenBrowsing(s)) {
        s.ringMode = 0;
        SocialOpenReadDisplay(s);
        // The saved marks are unsigned 16-bit ids, so only the upper end needs testing. Id 12
        // stays 12, and a mark outside the officer range becomes -1, an empty shortcut.
        const auto& marks = GetGameData().state.relationMark;
        for (std::size_t i = 0; i < s.shortcuts.size(); ++i)
            s.shortcuts[i] = marks[i] < kSocialOfficerCount ? static_cast<int>(marks[i]) : -1;
    } else {
        s.ringMode = 0;
        // List and debate mode use a fixed display, kind 1 with the switches off. CloseScreen does
        // not store it, so the player's settings survive.
        s.displayKind1 = 1;
        s.displayKind2 = 0;
        s.displaySwitch = {};
    }
    OpenControls();
    // The nodes live as long as the window, so they are initialised again for each opening before
    // BuildGraph uses them.
    for (int i = 0; i < kSocialOfficerCount; ++i) nodes[static_cast<std::size_t>(i)].InitNode(i);
    s.shown.clear();
    openedOnOwn = own ? 1 : 0;
    BuildGraph(centre);
    Layout(0);
    if (s.listMode != 0) {
        // In list mode the centre's own node cannot be chosen. A centre out of range falls back to
        // the last node.
        if (CSocialButton* node = GetNode(SocialOpenValid(centre) ? centre : kSocialOfficerCount - 1))
            node->SetEnabled(false);
    } else if (s.fromSetup == 0 && s.markType < 0 && s.pairKind < 0) {
        // Reached on plain openings only: not in list mode, not from the setup, and with no
        // officer or pair being announced.
        for (CSocialButton& node : nodes) node.MarkIfNewlyActionable();
    }
    CSocialHeaderBase& header = GetSocialHeader();
    header.Open();
    // Must follow header.Open, which sets the officer back to null. A null officer leaves the
    // plate hidden.
    header.officer = SocialOpenValid(centre) ? &GetGameData().bushous[static_cast<std::size_t>(centre)] : nullptr;
    CSocialHanreiBase& legend = GetSocialLegend();
    legend.Open();
    legend.SetVisible(false);
    header.SetIgnoresMouse(true);
    legend.SetIgnoresMouse(true);
    CSocialQueryBase& query = GetSocialQuery();
    query.Open();
    // The search window's OK arrives through the third handler and its cancel through extra
    // handler 0. The display options below are wired in the same way.
    query.SetThirdHandler(this, &CSocialWnd::OnPanelApply);
    query.SetExtraHandler(0, this, &CSocialWnd::ClosePanels);
    query.SetVisible(false);
    // Comes after Open, which unpresses the boxes and puts the selector on its first button; the
    // stored search would otherwise be lost from view.
    query.LoadSearchToQuery();
    CSocialDisp& disp = GetSocialDisp();
    disp.Open();
    disp.SetThirdHandler(this, &CSocialWnd::OnPanelApply);
    disp.SetExtraHandler(0, this, &CSocialWnd::ClosePanels);
    disp.SetVisible(false);
    // Also takes the backup that the cancel button restores, so it has to run after the display
    // values above are final.
    disp.LoadDisplayToOptions();
    const int letterOwner = GetPlayerBushouId();
    if (SocialOpenValid(letterOwner)) {
        const CBushou& player = GetGameData().bushous[static_cast<std::size_t>(letterOwner)];
        // The id is tested against the table's size before it is used as an index, so a player
        // without a valid entry simply gets no letter target.
        if (player.ninmujouId >= 0 && player.ninmujouId < CNinmujou::kCount) {
            const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(player.ninmujouId)];
            // For kinds 21 to 23 the first target word is used as an officer id, and that
            // officer's node is flagged.
            if (letter.letterKind >= 21 && letter.letterKind <= 23)
                if (CSocialButton* node = GetNode(letter.targetWord[0])) node->flags |= kSocNodeLetterTarget;
        }
    }
    chatterWait = 150;
    chatterShow = 0;
    chatterState = 1;
    lastSpeaker = -1;
    GetSocialSpeechBalloon().Open();
    GetSocialSpeechBalloon().SetVisible(false);
    CSocialBalloon& balloon = GetSocialInfoBalloon();
    const SAnchor balloonAt = GetSocialBalloonAnchor();
    balloon.x = balloonAt.x;
    balloon.y = balloonAt.y;
    balloon.Open();
    balloon.SetVisible(false);
    balloon.SetIgnoresMouse(true);
    GetSocialSpeechBalloon().SetIgnoresMouse(true);
    CSocialContextMenu& menu = GetSocialContextMenu();
    menu.Open();
    // The entries share one handler, OnMenuCommand, so it has to find out for itself which one was
    // chosen.
    for (CSocialMenuButton& entry : menu.entries) entry.SetClickHandler(this, &CSocialWnd::OnMenuCommand);
    menu.SetVisible(false);
    // The second officer of the set pulses in debate mode. The size is tested first because index
    // 1 needs at least two entries.
    if (s.debateMode != 0 && officerSet.size() >= 2)
        if (CSocialButton* node = GetNode(officerSet[1])) {
            node->flags |= kSocNodePulse;
            node->pulseAge = 0;
        }
}

// Undoes SetupOnOpen and puts the map camera back. The state's modes must still be those of the
// opening, since they decide whether shortcuts and display options are stored.
void CSocialWnd::CloseScreen() {
    SocialScreenState& s = state;
    GetSocialQuery().Close();
    GetSocialDisp().Close();
    GetSocialLegend().Close();
    GetSocialHeader().Close();
    GetSocialInfoBalloon().Close();
    GetSocialSpeechBalloon().Close();
    GetSocialMiniMap().Close();
    GetSocialContextMenu().Close();
    CloseControls();
    for (CSocialButton& node : nodes) node.StopBondEffect();
    ReleaseScreenEffects();
    if (SocialOpenBrowsing(s)) {
        auto& marks = GetGameData().state.relationMark;
        // The reverse of the loading step: an empty shortcut, -1, is stored as kNoId16, which fits
        // the unsigned 16-bit field.
        for (std::size_t i = 0; i < s.shortcuts.size(); ++i)
            marks[i] = SocialOpenValid(s.shortcuts[i]) ? static_cast<std::uint16_t>(s.shortcuts[i]) : kNoId16;
    }
    for (auto& list : children) list.clear();
    otherRoots.clear();
    leftovers.clear();
    for (auto& ring : rings) ring.clear();
    officerSet.clear();
    CCmnWindow::Close();
    if (SocialOpenBrowsing(s)) SocialOpenWriteDisplay(s);
    // Returns the map to the view kept by SocialOpenBegin, so no opening may leave that step out.
    GetStage().cameraCtrl.SetState(g_socialOpenSavedCamera, true);
    // These lists hold pointers to game records. Emptying them keeps no such pointer past the
    // screen's life.
    s.searchForces.clear();
    s.searchCities.clear();
    s.searchSkills.clear();
}

// A small state machine that does one stage per call: 0 resets the skip guard, 1 waits for the
// camera and shows the message, 2 ends the screen. While the quit confirmation is open it stands
// still, and -1 does nothing.
void CSocialWnd::StepBushouAnnouncement() {
    if (IsQuitConfirmOpen()) return;
    switch (bushouAnnouncementState) {
    case 0:
        bushouAnnouncementState = 1;
        announcementGuard = 0;
        break;
    case 1: {
        if (GetSocCameraCtrl().IsMoving()) break;
        bushouAnnouncementState = 2;
        // Indexed by mark type, and the message numbers do not rise with it: type 1 gives 13122
        // and type 3 gives 13121.
        static constexpr std::array<int, 4> kMessages{13120, 13122, 13123, 13121};
        const int t = state.markType;
        // Another mark type shows no message, but the sequence still goes on and closes the
        // screen.
        if (t >= 0 && t < 4) {
            const int player = GetPlayerBushouId();
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArgs(state.announcedBushou, SocialOpenValid(player) ? player : -1, -1, -1, -1);
            SocialOpenShow(kMessages[static_cast<std::size_t>(t)]);
        }
        PlaySystemSe0();
        StepSocialEffectLayers();
        break;
    }
    case 2:
        // Ends the screen with the result marked as decided, the same pair of values
        // StepPairAnnouncement uses.
        state.running = 0;
        state.decided = 1;
        break;
    default:
        break;
    }
}

// One stage per call: 0 resets the guard, 1 waits for the camera, 2 runs the bond change counter,
// 3 shows the messages and 4 ends the screen. The graph is laid out again on every step that the
// quit confirmation does not hold up.
void CSocialWnd::StepPairAnnouncement() {
    if (IsQuitConfirmOpen()) return;
    Layout(0);
    CSocCameraCtrl& cam = GetSocCameraCtrl();
    switch (pairAnnouncementState) {
    case 0:
        announcementGuard = 0;
        pairAnnouncementState = 1;
        break;
    case 1:
        if (cam.IsMoving()) break;
        pairAnnouncementState = 2;
        state.bondChangeCounter = 0;
        break;
    case 2:
        // The counter rises by 2 up to 48, so the change takes 24 steps unless it is skipped.
        state.bondChangeCounter = std::min(state.bondChangeCounter + 2, 48);
        if (state.bondChangeCounter >= 48) pairAnnouncementState = 3;
        break;
    case 3: {
        // The camera is tested again because SkipAnnouncementStep can jump straight to state 3.
        if (cam.IsMoving()) break;
        pairAnnouncementState = 4;
        if (CSocialButton* b = GetNode(pairSecond)) {
            b->flags |= kSocNodePulse;
            b->pulseAge = 0;
        }
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArgs(pairFirst, pairSecond, -1, -1, -1);
        int id = 13107;
        // A new bond names just pairBondB. Kinds 1 and 2 use messages 13109 and 13111, which take
        // pairBondA as the first and pairBondB as the second bond argument.
        if (state.pairKind == 0) m.SetKizunaArg(state.pairBondB, 0);
        else if (state.pairKind == 1 || state.pairKind == 2) {
            id = state.pairKind == 1 ? 13109 : 13111;
            m.SetKizunaArg(state.pairBondA, 0);
            m.SetKizunaArg(state.pairBondB, 1);
        }
        SocialOpenShow(id);
        // Both ids are tested here because the skill lines index the officer table with them
        // unchecked.
        if (state.pairKind == 0 && SocialOpenValid(pairFirst) && SocialOpenValid(pairSecond))
            SocialOpenAnnounceSkills(pairFirst, pairSecond, state.pairLearnA != 0, state.pairLearnB != 0);
        else if (state.pairKind == 1) {
            // SocialOpenShow has just cleared the arguments, so the officers must be set again for
            // the second message of kind 1.
            m.ClearArgs();
            m.SetBushouArgs(pairFirst, pairSecond, -1, -1, -1);
            SocialOpenShow(13119);
        }
        PlaySystemSe0();
        StepSocialEffectLayers();
        break;
    }
    case 4:
        state.running = 0;
        state.decided = 1;
        break;
    default:
        break;
    }
}

void CSocialWnd::SkipAnnouncementStep(bool leftReleased) {
    // The guard starts at 0 and grows by 2, so the first five calls are swallowed and the sixth is
    // the first that can skip. This keeps a button release right after the start from cutting the
    // announcement short.
    if (announcementGuard < 10) {
        announcementGuard += 2;
        return;
    }
    if (!leftReleased) return;
    if (mode == kSocModeBushouAnnouncement && bushouAnnouncementState == 1) {
        // The state is left alone: with the camera at rest, the next StepBushouAnnouncement passes
        // its wait and shows the message.
        GetSocCameraCtrl().FinishMove();
        PlaySystemSe0();
    } else if (mode == kSocModePairAnnouncement && pairAnnouncementState >= 1 && pairAnnouncementState <= 3) {
        if (state.pairKind == 0) GetSocCameraCtrl().FinishMove();
        // Jumps to the message stage with the counter at its final 48, so the bond change looks
        // finished, just as if it had run through. The messages themselves are not skipped.
        pairAnnouncementState = 3;
        state.bondChangeCounter = 48;
        PlaySystemSe0();
    }
}
