// The battle root: one object that holds by value the battle screen's windows, the info plates,
// the twenty battle units, the unit lists and the state values the battle's frame update, input
// and set-up share. It comes from the game heap with the battle mode's controller and lives for
// the whole strategy frame: each battle is prepared in it (Prepare) and cleared (Clear).
// The constructor only sets fields; windows join their layers in Prepare, on the main thread.
#pragma once

#include <array>
#include <cstdint>

#include "battle/battle_controls.h"
#include "battle/screen/battle_area_lines.h"
#include "battle/screen/battle_cursor_guide.h"
#include "battle/screen/order_arrows.h"
#include "battle/screen/command_balloons.h"
#include "battle/screen/deployment_win.h"
#include "battle/screen/mission_info.h"
#include "battle/screen/narration_win.h"
#include "battle/screen/rect_line_win.h"
#include "battle/screen/unit_cmd_menu.h"
#include "battle/screen/damage_numbers.h"
#include "battle/screen/field_panels.h"
#include "battle/screen/field_plate_manager.h"
#include "battle/screen/battle_header_win.h"
#include "battle/screen/battle_jishou_log.h"
#include "battle/screen/battle_minimap.h"
#include "battle/screen/battle_sys_buttons.h"
#include "battle/screen/user_unit_win.h"
#include "battle/war_helpers.h"
#include "battle/war_unit.h"
#include "ui/toolkit/anime_window.h"

class CEffectSlot;
class CWarEffectSlots;

inline constexpr int kWarCamps = 8;
inline constexpr int kWarGateParts = 4;
inline constexpr int kWarSiegeWeapons = 25;
// Unit command kinds the root's steps test (the unit command table).
inline constexpr int kWarCommandMove = 2;
inline constexpr int kWarCommandAttack = 7;
inline constexpr int kWarCommandConstruct = 10;
inline constexpr int kWarCommandDefection = 18;
inline constexpr int kWarCommandJoinGroup = 19;
inline constexpr int kWarCommandTactics = 21;

// The battle talk request (war_talk.cpp): the player's officer and the leading officer of his
// side exchange words, along the chain of command (kind 0) or with nearby units (1 several, 2
// one); officers A (the leading officer) and B (the player's), and C the leading officer of the
// nearby units.
struct CWarTalk {
    std::int32_t kind = -1;
    std::array<std::int32_t, 2> officers{-1, -1};
    std::uint8_t pending = 0;
    std::int32_t officerC = -1;
    void Reset();
    // A pending talk chosen, shown and the request back to idle.
    void Run();
    void ChooseSpeakers();
    bool TryChainTalk();
    bool TryNeighbourTalk();
};

// The duel request of two meeting officers.
struct SWarDuelRequest {
    std::array<std::uint8_t, 4> flags{};
    std::array<std::int32_t, 2> officers{-1, -1};
    std::array<std::int32_t, 2> units{-1, -1};
    std::array<std::array<float, 4>, 2> positions{};
    void Reset();
};

class CWarField {
public:
    CWarField();
    ~CWarField();
    // The unit lists point into the object itself: never copied.
    CWarField(const CWarField&) = delete;
    CWarField& operator=(const CWarField&) = delete;

    // At the start of each battle; always true.
    bool Prepare(bool resume);
    // At the controller's reset.
    int Clear();
    // The battle windows close (a decided battle) and the battle sounds fade.
    void CloseBattle();
    // The root's part of the strategy frame's draw pass.
    void Draw();

    // The battle input step while the battle runs (war_input.cpp): the duel a unit asked for,
    // the bonds formed in the fight.
    void UpdateInput();

    // The information panels of the frame: the unit panel by the pointed or the one selected
    // unit, and the camp, gate or siege-weapon panel of the hover target.
    void UpdateUnitPanel();
    void UpdateObjectPanels();
    // The frame update's own steps.
    void UpdateCursorGuide();
    void ApplyPendingDamage();
    bool UpdateBattleVolume();

    // The battle windows open and close together.
    void OpenBattleWindows();
    // The header's time control changed: its speed becomes the battle speed, its hold the
    // battle's and the game clock's.
    void OnSpeedChanged();
    // The player-unit button: the camera goes to the player's unit, which is selected (added with
    // Ctrl held).
    void OnPlayerUnitButton();
    void CloseBattleWindows();
    // Where the balloons attach on the screen (x, y, width, height): the open command window's
    // list, else the 3-D cursor point projected to the screen (its width and height 0). Zero when
    // neither can be had.
    void GetBalloonAnchor(std::array<float, 4>& out) const;
    // ---- the player's hand: selection, the command window, picks (war_selection.cpp) ----
    // The root's reaction to a released left button (true) and right button.
    bool LeftClick();
    int RightClick();
    // The point lies over the header, the army information window, the player's unit window or,
    // while no drag rectangle is drawn, the minimap.
    [[nodiscard]] bool IsOverBattleWindow(int x, int y) const;
    // The clicked or hovered unit joins the selection and the general order begins.
    bool SelectForCommand();
    // Selects the unit alone, or toggles it (add).
    void SelectUnit(CWarUnit* unit, bool add);
    bool ToggleHoveredUnit();
    // The player's commandable units whose screen point lies in the rectangle (bounds included).
    void CollectUnitsInRect(WarUnitList& list, int x, int y, int width, int height);
    int BoxSelect(int x, int y, int width, int height);
    // The order-group keys 1-5.
    void SelectGroupKeys();
    // The command's markers reset and its range shown (sound 0 with playSound).
    int BeginCommand(bool playSound, CWarUnit* unit);
    // The pending command is dropped; keepSelection keeps the selected units (and the clock held).
    void CancelCommand(bool keepSelection);
    // The battle clock is held while a command or the deployment is chosen.
    void PauseForCommand();
    // The unit command window closes; clearSelection empties the selection, playSound plays 2.
    void CloseUnitCmdWindow(bool clearSelection = true, bool playSound = false);
    // The player's side withdraws from the battle.
    void Withdraw();
    // The unit joins the selection (clear empties it first); its selected byte is set.
    void AddToSelection(CWarUnit* unit, bool clear);
    // Order groups 1-5, kept in the battle unit records.
    void SelectOrderGroup(int group, bool keep);
    bool CollectOrderGroup(int group, bool collect, bool keep);
    int GetSelectionOrderGroup(bool& several, bool& mixed) const;
    int RenumberOrderGroup();
    // The deployment phase's picks.
    void PickForDeployment(CWarUnit* unit, bool add);
    void OnDeployLeftClick();
    void OnDeployRightClick();
    void FinishDeploymentPick();
    void UpdateDeploymentInput();
    // The pending command carried out at the pick under the cursor (war_orders.cpp).
    void IssueCommand();
    // Every stored waypoint ordered to every selected unit (command 1 for an attack or a build).
    void IssueWaypoints();
    // The selection's move to the remembered point.
    void IssueMoveOrder();
    void IssueToPlace(int kind, int value);
    void FinishIssuedOrder();
    // The standing gate part whose face the cursor ray meets first; false (part -1) for none.
    bool PickGatePart(int& part) const;
    // The siege weapon (0-24) whose pick cylinder the cursor ray meets first, the lower one on a
    // tie; false (entry -1) for none.
    bool PickWeapon(int& entry) const;
    // The construct order's spot under the cursor does not take the builder's weapon.
    [[nodiscard]] bool IsConstructSpotInvalid() const;
    // ---- the tactic command (war_tactic_targeting.cpp) ----
    // The player chose the tactic from the unit's list: one without a target is used at once and
    // ends the command; one with a target shows its range and waits for the pick.
    void UseTactic(CWarUnit* unit, int tactic);
    // The tactic's range marker around the unit (hidden for no tactic or no unit).
    void ShowTacticRangeFor(int tactic, CWarUnit* unit);
    // While the player hovers a tactic of the list: its range and the units it would reach.
    void PreviewHoveredTactic(CWarUnit* unit, int tactic);
    // While the pending tactic waits for its pick: the units it would hit at the cursor.
    void PreviewPendingTactic();
    // The pick for the pending tactic turned into its use; false when the pick was refused or
    // fits none of the tactic's targets.
    bool IssueTacticCommand();
    // The aim of the tactic command from the unit toward the cursor (its facing when the cursor
    // shows no ground); false unless the tactic command is pending and a unit is given.
    bool GetTacticAimAngle(float& angle, const CWarUnit* unit);
    // The command list of the selection: the window kept in step with the number selected.
    void RefreshUnitCmdWindow();
    // A chosen command that takes no target runs at once for every selected unit.
    void RunUntargetedCommand(int kind);
    // The deployment phase's step of the battle screen.
    void UpdateDeploymentScreen();
    // The deployment phase's selection rings: stopped on every unit, started again on the picked.
    void ShowSelectionRings();
    // The player confirmed the end of his deployment: the set-up window closes, the units standing
    // in a camp step to a free place near where they stand, and the battle clock runs again.
    void EndDeployment();
    void UpdateBattleMarkers();
    // The free camera's effect while the free camera is on; faded out when it is left.
    void UpdateFreeCameraEffect();
    // The marker over the hovered unit while the cursor points beside it (the plates' pointer
    // offset): its variant tells whether the unit fights at close quarters, and a change of
    // variant hides it for a frame.
    void UpdateUnitMarker(CWarEffectSlots& slots);
    // The waypoints' level markers and the one under the cursor while a ground command is chosen,
    // and the aim marker over the first selected unit toward the cursor.
    void UpdateWaypointMarkers(CWarEffectSlots& slots);
    // While the drag rectangle is drawn, the units whose screen point lies in it (edges included)
    // are marked in the box; with no drag none is.
    void MarkUnitsInDragBox();
    void UpdateAimMarker(CWarEffectSlots& slots);
    // The guide line of the pending command (war_command_guide.cpp): the narration opened with the
    // hint the command or the deployment waits for, closed when it changes or there is none, and
    // hidden while a cut-in, a presentation, the talk or the message window covers the battle.
    void ShowCommandGuide();
    [[nodiscard]] int ChooseCommandGuideMessage() const;
    // The ground point under the cursor; false when the cursor points at no ground.
    bool GetCursorGroundPoint(float out[4]) const;
    // The unit whose pick cylinder the cursor ray meets first (hit), and that unit or else the
    // unit nearest the ground point under the cursor within 1000 (nearest); null for none.
    void PickUnitUnderCursor(CWarUnit*& hit, CWarUnit*& nearest);
    // The unit under the cursor when the left button goes down is the clicked one; the plate
    // manager then places its plates and finds the hover target.
    void UpdateUnitPlateHover();

    // The layout set-up.
    void SetupStage(int stageIndex, bool resume);
    void PlanInitialPaths();
    void PlaceEnemyAtCamp();
    void MarkWallRampUnits();
    // The battle set-up.
    [[nodiscard]] bool HasMarkedBattlefieldMember() const;
    // Camps, reinforcements and the end.
    void StepCamps();
    void CheckBattleEnd();
    // The battle record names no winning side and the over flag is clear: false.
    [[nodiscard]] bool IsBattleOver() const;
    // The battle record names a winning side.
    [[nodiscard]] bool IsBattleDecided() const;
    void AnnounceBattleEnd();
    void ReviewCommand(int side, const std::array<const CBattleButai*, kWarUnitCount + 1>& records);
    void StepBattleSounds();
    void RegenerateMorale(std::uint32_t elapsed);
    // The per-frame unit passes.
    void UpdateUnitRadii();
    void StepCombatCycle(std::uint32_t elapsed);
    void StepUnitMotion(std::uint32_t elapsed);
    void StepUnitLosses(std::uint32_t elapsed);
    void RemoveLeftUnits();
    void StepUnitUpkeep();

    // Lists.
    static void EmptyList(WarUnitList& list) { list.fill(nullptr); }
    [[nodiscard]] static int ListSize(const WarUnitList& list);
    // Takes the unit out of the list, keeping the order; false when it was not there.
    static bool RemoveFromList(WarUnitList& list, const CWarUnit* unit);

    // ---- members, in their order ----
    CBattleArrowMarker arrowMarker;
    CBattleAreaLineManager areaLines;
    CCmnAnimeWindowLeft<CBattleHeaderInfoWin> headerWin;
    CCmnAnimeWindowUpper<CBattleGunzeiInfoWin> gunzeiInfoWin;
    CCmnAnimeWindowLeft<CBattleUserButaiInfoWin> userButaiInfoWin;
    CCmnAnimeWindowRight<CBattleMinimapWin> minimapWin;
    CCmnAnimeWindowLeft<CBattlePutSimplifiedNinmuInfoManager> ninmuInfo;
    CBattleButaiSetWin butaiSetWin;
    CCmnInitAnimeWindowRight<CBattleJishouLogWinBase> jishouLogWin;
    CCmnAnimeWindowRight<CBattleKeyGuideWinBase> keyGuideWin;
    CBattleCursorGuide cursorGuide;
    CBattleUiBgFirter bgFilter;
    CBattleUnitCmdWindow unitCmdWin;
    CBattleButaiBalloonInfoWin butaiBalloon;
    CBattleJinBalloonInfoWin jinBalloon;
    CBattleGateBalloonInfoWin gateBalloon;
    CBattleHeikiBalloonInfoWin heikiBalloon;
    CBattleTacticsBalloonInfo tacticsBalloon;
    CBattleCommandBalloonInfo commandBalloon;
    CBattleRectLineWin rectLineWin;
    CBattleOneNarration narration;
    CBattleEffectAnimeUIManager effectAnimeUi;
    CBattleFieldPlateManager plates;
    CWarTalk talk;
    // The battle units by value (the object of index i belongs to battle unit record i).
    std::array<CWarUnit, kWarUnitCount> unitStore{};
    // The units in play, in the order they joined, ending at the first null.
    WarUnitList units{};
    // Named by a click on its plate, taken by the next left click.
    CWarUnit* clickedUnit = nullptr;
    // Named by a click on a camp, gate-part or siege-weapon plate; -1 none.
    std::int32_t clickedCamp = -1;
    std::int32_t clickedGate = -1;
    std::int32_t clickedWeapon = -1;
    // Carries the single hover marker while the markers are held back.
    CWarUnit* markedUnit = nullptr;
    WarUnitList selection{};
    std::array<std::int32_t, 3> commandTarget{-1, -1, -1};
    // The deployment pick list.
    WarUnitList boxList{};
    std::array<CWarUnit*, 2> commanderUnit{};
    std::int32_t stageIndex = -1;
    SWarDuelRequest duelRequest;
    std::uint8_t deployPhase = 0;
    std::uint8_t deployMessageShown = 0;
    std::uint8_t encounterTalksPending = 0;
    // The battle is held: follows the time control's pause, set while a command is chosen.
    std::uint8_t pauseByte = 0;
    // Over without a winning side (withdrawal, or the battle base vanished).
    std::uint8_t overFlag = 0;
    // The battle is watched rather than fought by the player: the beaten units' notices then tell
    // side 0 of the battle base from side 1 in place of the player's side from the other. Cleared
    // at every battle's set-up.
    std::uint8_t watchingMode = 0;
    std::uint8_t waypointMarker = 0;
    std::uint8_t aimMarker = 0;
    std::uint8_t cmdPending = 0;
    std::int32_t command = -1;
    std::int32_t frameElapsed = 0;
    std::int32_t frameCount = 0;
    std::int32_t commandParam = -1;
    std::int32_t previewTactic = -1;
    std::array<float, 4> commandPoint{};
    std::array<std::array<float, 4>, 5> waypoints{};
    std::int32_t waypointCount = 0;
    std::int32_t speedCode = 0;
    // Damage waiting for the 8 camps, the 4 gate parts and the 25 siege weapons.
    struct PendingDamage {
        std::array<std::int32_t, kWarCamps> camps{};
        std::array<std::int32_t, kWarGateParts> gates{};
        std::array<std::int32_t, kWarSiegeWeapons> weapons{};
    } pendingDamage;
    // Which battle units have fought which in the current battle: [struck unit][attacker], both
    // battle unit indexes, 1 once the attacker struck it.
    std::array<std::array<std::uint8_t, kWarUnitCount>, kWarUnitCount> engagements{};
    // The start countdown of a new battle.
    std::uint8_t startCounting = 0;
    std::int32_t startCounter = 0;
    std::uint8_t announcing = 0;
    std::uint8_t helpPending = 0;
    std::uint8_t helpShowing = 0;
    // Set by the battle screen while a cut-in shows.
    std::uint8_t cutInShowing = 0;
    // A unit of side 1 that reached the goal area; -1 none.
    std::int32_t goalUnit = -1;
    std::uint8_t guideLineShown = 0;
    std::int32_t guideLineMessage = 0;
    // Credited with the last gate-part breach.
    CWarUnit* breachUnit = nullptr;
    std::array<std::uint8_t, 2> markerValues{};
    // The marker step's free-camera effect (the handle cell of its slot; null none).
    CEffectSlot* freeCameraEffect = nullptr;
    // The unit marker's last variant (0 or the close opponents it counted).
    std::uint8_t unitMarkerVariant = 0;
    std::uint8_t windowsOpen = 0;
    // The water surface's height; -1 when the field has none.
    float waterLevel = -1.0f;
    std::int32_t voiceId = -1;
    // The voice channel (0 or 1) of the last acknowledged command; -1 none.
    std::int32_t commandVoice = -1;
    std::uint8_t resumed = 0;
    // The joined, re-entered and joined-announcement bytes of the start.
    std::uint8_t startJoined = 0;
    std::uint8_t startReentered = 0;
    std::uint8_t startJoinedAnnouncement = 0;
    std::uint8_t startCutInRequested = 0;
    std::uint8_t markersCommand = 0;
    WarUnitList cmdTargets{};
    // The game-end flag and its done flag of a battle whose base vanished in a decisive battle.
    std::uint8_t gameEndFlag = 0;
    std::uint8_t gameEndDone = 0;
    SWarDuelSide duelResult;
    // The frame update does nothing while set.
    std::uint8_t suspended = 0;
    std::array<std::uint8_t, 3> markerHold{};
    float volume = 1.0f;
    std::uint8_t ambience = 0;
    std::array<std::int32_t, 2> battleSounds{};
    std::array<std::uint8_t, kWarCamps> fallenCamps{};
    std::int32_t strengthRef = 0;
    std::uint8_t startShown = 0;
    // Set by the end announcement when it requests the result cut-in; cleared by Prepare.
    std::uint8_t resultAnnounced = 0;
    // Set by the command review after arrivals; cleared by Prepare.
    std::uint8_t reviewFollowUp = 0;
    std::uint8_t showLayers = 0;
    // The input step's tactic use and hovered tactic of the first selected unit (-1 none).
    CWarUnit* tacticUnit = nullptr;
    std::int32_t tacticToUse = -1;
    CWarUnit* hoverTacticUnit = nullptr;
    std::int32_t hoverTactic = -1;
    // The defection command collects its candidates into cmdTargets.
    std::uint8_t defectionMode = 0;
    // The balloons close at the next input step.
    std::uint8_t balloonRefresh = 0;
    // A full-screen overlay covers the battle (written by the army window each frame).
    std::uint8_t covered = 0;
    // The field cursor: while its mode is 1 or its override is set, a hovered face marks its unit.
    std::int32_t cursorMode = 1;
    std::uint8_t cursorOverride = 0;

    // ---- what the strategy side reads and writes of the battle ----
    // Set while the system menu, the selection menu or the event history is open over the battle.
    bool menuOpen = false;
    // The battle view is shown (no save from the system menu then).
    bool battleView = false;
    // Set while the message window shows a page over the running battle.
    std::uint8_t messagePause = 0;
    // The battle windows are hidden (the battle screen's own windows then stay off).
    bool hideBattleWindows = false;
    // The battle camera may not zoom out from its high view to the view from straight above.
    bool topViewForbidden = false;
    // A battle of battle mode is under way: the battle windows are open or the battle-mode byte
    // of the game data says so.
    [[nodiscard]] bool IsBattleInProgress() const;
    // The battle steps the current update covers.
    [[nodiscard]] int UpdateSteps() const { return frameElapsed; }
    // The unit standing for the opposing side of a battle fought on the map (-1 none).
    int opposingUnit = -1;
};
[[nodiscard]] CWarField* GetWarField();
// Creation from the game heap and freeing (null without room).
void CreateWarField();
void DestroyWarField();
// For tests: a battle root exists (built afresh, outside the game heap) or none.
void SetWarFieldPresent(bool present);

// The battle root's per-frame step while a battle runs; true when the frame was skipped or the
// battle waits for the strategy loop.
bool UpdateWarField(std::uint32_t elapsed);
// The late part of the frame: the order arrows and the area lines built for the frame's draw.
void UpdateWarFieldLate();
// The battle is built from the game data (the battle set-up) and its two follow-up steps.
void BuildWarField(bool resume);
// Every unit in play takes its AI step.
void StepWarUnitsAi(std::uint32_t elapsed);
// The hovered unit: the user-unit window's hovered entry, else a hovered unit plate's unit.
[[nodiscard]] CWarUnit* GetHoveredWarUnit();
// An order's sound (0 accepted, 3 refused), kept quiet while the game quits.
void PlayWarOrderSound(int id);
// The control the mouse pressed lets go (an order was given from the pick).
void ReleasePressedWarControl();
// Of the acting units, the one with the lowest unit id speaks the order; null for none.
[[nodiscard]] CWarUnit* PickVoicedUnit(const WarUnitList& acting);
// A gate part as the cursor pick sees it: its front point, its facing (along x or z).
struct SWarGatePartFace {
    bool standing = false;
    std::array<float, 3> position{};
    std::array<float, 3> facing{};
};
// The part (0-3) whose face the ray meets nearest within 375 to either side of its point and from
// its foot to 750 above it; -1 none.
[[nodiscard]] int PickGatePartAlongRay(const float origin[3], const float direction[3], const std::array<SWarGatePartFace, 4>& parts);
// The four information balloons close: the camp balloon with index -1 and its point (0, 0, 0, 1),
// the gate and siege-weapon balloons with index -1, the unit balloon with index -1; nothing
// without a root.
void ResetWarFieldWindows(CWarField* root);
// The ground marker kind under a unit: hovered 14 (the player's side, controlled), 258 (his side,
// not controlled) or 15 (the other side); otherwise 217, 257 or 218.
[[nodiscard]] int WarGroundMarkerKind(const CWarUnit* unit, bool hovered);
// The camera moves to battle unit index 0-19 (nothing for another), to the player's unit, or to
// a point on the field.
void FocusCameraOnWarUnit(int index);
void FocusCameraOnPlayerUnit();
void FocusCameraOnPoint(float x, float y, float z);
// The smallest order group 1-5 no counting unit of the player's side uses; 0 when all are used.
[[nodiscard]] int FindFreeOrderGroup();

// For tests: a camera looking straight down in place of the camera view: a world point to its
// screen point (false when off the screen) and a screen point to the ground point under it; and,
// when given, the world ray through a screen point (origin, unit direction) for the picks that
// follow the pointer's ray. Null puts the camera view back.
struct SWarTestCamera {
    bool (*project)(const float world[3], float screen[2]) = nullptr;
    bool (*unproject)(int x, int y, float ground[4]) = nullptr;
    void (*ray)(int x, int y, float origin[3], float direction[3]) = nullptr;
};
void SetWarTestCamera(const SWarTestCamera* camera);
// The world ray through the mouse pointer, by the test camera's ray when it has one.
void GetWarPointerRay(vhgl::S_VECTOR4& origin, vhgl::S_VECTOR4& direction);

// For tests: called with the number (1-27) of each step of the frame update as it runs it.
using WarFieldStepHook = void (*)(int step);
void SetWarFieldStepHook(WarFieldStepHook hook);
