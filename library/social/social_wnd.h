// The relationship screen: every officer of the running game as a node of a graph laid out on a
// plane, the centre officer in the middle with his tree around him, the other rulers and the
// notable officers with their own trees on a ring outside, and the rest on an outer ring. One
// object exists for the whole run; it owns the 1300 nodes, the graph's lists and the screen's
// shared state. Besides its openings it offers the game two services: whether it is shown, and
// the new-game reset that builds the graph around the player's officer and takes the social
// record's snapshot. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "library/social/social_node.h"
#include "library/social/social_prims.h"
#include "library/social/social_state.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/sprites/social_panel_painters.h"
#include "ui/toolkit/window.h"

class CEffectSlot;

inline constexpr int kSocialWndId = 2855;
inline constexpr int kSocialWndLayer = 10;
// The backdrop's place on the graph plane, and its depth.
inline constexpr float kSocialBackdropX = -14222.22f;
inline constexpr float kSocialBackdropY = -8000.0f;
inline constexpr float kSocialBackdropWidth = 28444.44f;
inline constexpr float kSocialBackdropHeight = 16000.0f;
inline constexpr float kSocialBackdropDepth = 10000.0f;
inline constexpr std::uint32_t kSocialEffectLayerSet = 16;

// Screen modes.
enum SocialMode : int {
    kSocModeTree = 0,
    kSocModeRecentre = 1,
    kSocModeHold = 2,
    kSocModeRings = 3,
    kSocModeChange = 4,
    kSocModeBushouAnnouncement = 5,
    kSocModePairAnnouncement = 6,
};

// The drag glide of the screen's panning.
struct SSocialGlide {
    double speedX = 0.0;
    double speedY = 0.0;
    double dragX = 0.0;
    double dragY = 0.0;
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    std::int32_t step = 30;  // 30: no glide
};

class CSocialWnd : public CCmnWindow {
public:
    CSocialWnd();
    ~CSocialWnd() override;
    CSocialWnd(const CSocialWnd&) = delete;
    CSocialWnd& operator=(const CSocialWnd&) = delete;

    // The node of the officer; null for an id outside 0-1299.
    [[nodiscard]] CSocialButton* GetNode(int officerId);
    // The reset of every opening (the shared state's too).
    void ResetState();
    // The new game: around the player's officer when he is valid, the graph built, laid out in
    // slot 0 and the social record refreshed. Nothing is shown.
    void ResetForNewGame();

    // The tree view around the centre, and the closeness rings around the current centre.
    void BuildGraph(int centre);
    void BuildRings();
    // b under a; false when either is none or a's node is leaf-only.
    bool AddEdge(int a, int b);

    // Layouts into view slot 0 or 1.
    void Layout(int slotIndex);
    void LayoutRings(int slotIndex);
    [[nodiscard]] int MeasureTree(int root, int rootSize);
    // The per-frame steps of the recentre and of the change animation.
    void StepRecentre();
    void StepChangeAnimation();
    // The node's lineage highlight (run by the layout for every tree child).
    void MarkLineage(CSocialButton* node);
    // The four player-timer marks of the node's officer.
    void RefreshTimerMarks(CSocialButton* node);

    // The openings: as a browser on the officer (1300 or more: the default centre), on one
    // officer's announcement (mark type 0-3), and on the announcement of a pair's bond.
    void OpenOn(int officerId);
    void OpenOnBushou(int officerId, int markType);
    void OpenOnPair(int first, int second);
    // What every opening sets up around the centre; own: opened on the player's own officer.
    void SetupOnOpen(int centre, bool own);
    // Closes the screen and hands back what it borrowed (camera, shortcuts, display values).
    void CloseScreen();
    // The two announcements' per-frame steps, and a click that hurries one on.
    void StepBushouAnnouncement();
    void StepPairAnnouncement();
    void SkipAnnouncementStep(bool leftReleased);

    // The frame: the update (nothing while hidden), the mode chosen in it taken before the draw,
    // and the draw that queues the graph on the 2-D list.
    void Update() override;
    void CommitMode();
    void Draw() override;
    // The branches beside the hovered node's under its tree root.
    void UpdateHoverBranch(CSocialButton* hovered);
    // The speech balloon's chatter in the tree and ring views.
    void UpdateChatter();
    void RestartChatter();
    // Whom a speaker talks to when he is the centre himself.
    [[nodiscard]] int PickChatterPartner(int speaker);

    // The input of a frame: the pointer, the camera's step and Escape.
    void Input() override;
    void HandlePointer(int px, int py);
    void UpdateHover(int px, int py);
    void OnWheel(int wheel);
    void OnRightClick();
    void PanByKeys();
    // The left button: a press, a click on a node, a drag that pans and its glide.
    void OnButtons(int px, int py);
    void OnDrag(int px, int py);
    void StartGlide(int dx, int dy);
    void StepGlide();
    // A node clicked: in list mode the officer is picked, else the context menu opens on him.
    void OnNodeClick(CSocialButton* node);

    // The view, back and shortcut buttons: opened with the screen, shown or hidden together.
    void OpenControls();
    void CloseControls();
    void ShowControls(bool on);
    // The pointer is over one of the screen's view or back buttons or its context menu.
    [[nodiscard]] bool HitControls(int px, int py) const;
    void OnViewButton();
    void OnBackButton();
    void OnShortcutButton();
    // The search window's or the display options' OK: the panel hidden and its button released,
    // the graph of the view rebuilt after a search. ClosePanels does the same without a rebuild.
    void OnPanelApply();
    void ClosePanels();
    // The search window or the display options is shown.
    [[nodiscard]] bool IsPanelShown() const;
    // The context menu's entries, and the actions on the menu officer.
    void OnMenuCommand();
    void GoToBushou();
    void RecruitBushou();
    void ShowBushouInfo();

    SSocialGlide glide;
    // State fields.
    std::int32_t transitionStep = 0;
    std::int32_t transitionLength = 0;
    std::int32_t hoverCooldown = 0;
    std::int32_t balloonHold = 0;
    std::int32_t announcementGuard = 10;
    std::int32_t graphRadius = 0;
    std::int32_t mode = kSocModeTree;
    std::int32_t previousMode = kSocModeTree;
    std::int32_t pendingMode = kSocModeTree;
    std::int32_t recentreTarget = -1;
    std::int32_t menuBushou = -1;
    std::int32_t hoverBranch = -1;
    std::int32_t branchBefore = -1;
    std::int32_t branchAfter = -1;
    CSocialButton* hoveredNode = nullptr;
    CSocialButton* rememberedNode = nullptr;

    std::array<std::vector<std::int16_t>, kSocialOfficerCount> children;
    std::vector<std::int16_t> otherRoots;
    std::vector<std::int16_t> leftovers;
    std::array<std::vector<std::int16_t>, 4> rings;
    // When not empty, the graph is limited to these officers.
    std::vector<std::int16_t> officerSet;

    std::uint8_t openedOnOwn = 0;
    std::uint8_t announcing = 0;
    std::uint8_t menuAction = 0;
    std::uint8_t panKey = 0;
    std::int32_t panHold = 0;
    std::uint8_t refocus = 0;
    std::uint8_t announcementByte = 0;

    CPrimUtil clearPrim;
    CPrimSocial2D graphPrim1;
    CPrimSocial2D graphPrim2;
    // The backdrop picture under the graph, the screen effects' layer and the screen's bands.
    CPrimSprt backdrop;
    CPrimEffect effectLayer;
    SSocialScreenBarPrims bands;
    std::array<CSocialButton, kSocialOfficerCount> nodes;

    std::int32_t chatterState = 1;
    std::int32_t chatterSeen = 1;
    std::int32_t chatterWait = 150;
    std::int32_t chatterShow = 180;
    std::int32_t lastSpeaker = -1;
    std::int32_t chatterX = -1;
    std::int32_t chatterY = -1;
    std::int32_t bushouAnnouncementState = -1;
    std::int32_t pairAnnouncementState = -1;
    std::int32_t announcementTarget = -1;
    std::int32_t pairFirst = -1;
    std::int32_t pairSecond = -1;

    SocialScreenState state;
    // The screen's two effects: the background behind the graph and the centre's marker.
    CEffectSlot* backEffect = nullptr;
    CEffectSlot* centreEffect = nullptr;
    void StepScreenEffects();
    void ReleaseScreenEffects();

private:
    void ClassifyBushou(int centre, std::vector<std::int16_t>& rulers, std::vector<std::int16_t>& waiting);
    bool AttachNear(std::vector<std::int16_t>& waiting, int root);
    bool AttachByBond(std::vector<std::int16_t>& waiting);
    bool AttachByCloseness(std::vector<std::int16_t>& waiting, int threshold);
    bool AttachBest(std::vector<std::int16_t>& waiting);
    void LayoutCentreTree(int slotIndex);
    void LayoutTree(int root, int rx, int ry, int rsize, int slotIndex);
    void LayoutOtherRoots(int slotIndex);
    void LayoutLeftovers(int slotIndex);
    // The common placing step (marks refreshed in slot 0 unless told not to).
    void PlaceNode(CSocialButton* node, const SSocialSlot& rect, int level, int slotIndex, bool marks = true);
    void LightRoot(CSocialButton* node);
    // A node that roots its own ring place: no link or branch, placed, lit by the lit rule.
    CSocialButton* BeginRoot(int officerId);
    [[nodiscard]] bool InPlaced(int id) const;
    void MarkPlaced(int id);

    std::array<std::uint8_t, (kSocialOfficerCount + 7) / 8> placed_{};
};

// The one screen object, built on first use.
[[nodiscard]] CSocialWnd& GetSocialWnd();
// Builds the screen object if needed; true.
bool InitSocialWnd();
// The screen is visible (through its parents).
[[nodiscard]] bool IsSocialWndShown();
// Builds the object if needed, then takes the snapshot.
void RefreshSocialRecord();
// The snapshot of the three tests into the social record: bits are only ever set.
void UpdateSocialRecord();

// The default centre: the player's officer when valid, else the best of the officers in
// states 2-4 by officer list column 108, else officer 333.
[[nodiscard]] int GetSocialDefaultCentre();

// Node size by the officer's standing; edge length by the child's closeness toward the parent.
[[nodiscard]] int GetSocialNodeSize(int officerId);
[[nodiscard]] int GetSocialEdgeLength(int parent, int child, int level);

// Set while the player-selection dialog of a new game is open.
extern std::uint8_t g_PlayerSelectionOpen;
