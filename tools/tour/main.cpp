// zorel_tour: a picture of every screen the game shows a new player, taken on the windowed back
// end as the game presents it. A scripted player goes through the game's own flows with the window
// system's mouse events: the opening film, the title, the first start's notice, the start menu;
// each step of the new game's set-up (each shown, pictured and backed out of with a right click,
// its answer then given as the plain new game gives it), with the hero-story chart on the way; then the map itself,
// zoomed out over the whole land, then close over the first city of the map with its walls and the buildings
// round it, then the city's balloon as the player points at it, then the armies of three forces
// launched out of their rulers' cities as the driver's march script launches them, seen close, then the
// player's own city close up with a place menu of the main command bar open beside its button, then the
// government office with its domestic family's menu open, then the market work's dialog at its first
// step (the player's officer handed a market letter for his city, his market button clicked; the
// dialog cancelled and the letter taken back), then the shop's purchase dialog (the shop stocked,
// the streets menu's purchase entry clicked; cancelled and the stock put back), the command menu of the
// first army launched and its re-organisation dialog, the mission command column beside the first
// letter of the bar he may issue (closed with a right click), and on the map the system menu with its
// save and load windows, then the player's battle: his officer's army and one of another force meet on the road
// out of his city, he answers the map's question yes and the battle starts on the open field, where
// he ends his deployment with its window's button and closes the battle's help; then,
// withdrawn from the battle and back on the land map, the commerce order of the government office's
// domestic menu at its work-target step (its city picked on the map first; two right clicks cancel
// it); then the officer list over the first officers of the land, closed with a right click, and the
// help topic list with the first topic read, closed the same way; after the diplomacy, the council
// and the ranks, last, the officer editor as the start menu opens it, with a new officer's main
// window and its personal page (dropped again), the debate hall, and over it the extras' officer encyclopaedia with the
// officers he has met listed first. Each screen is pictured once it stands settled, as DIR/NN-name.png,
// and a line names it:
//
//   zorel_tour --out DIR [--home DIR]     (SDL_VIDEODRIVER=offscreen runs it without a display)
//
// The player's folders are DIR/home, emptied first, unless --home names others (a first start there).
//
// A picture of one colour is refused (the screen showed nothing), and so is a picture of the
// hero-story chart without one of its cards, of a set-up step that lacks one of the step's
// elements at its place (its list lines, the scenario's title, map and explanation, the commands,
// the entry summary, the rules' labels and choices, the portrait, the buttons), of the opening scene
// whose message plate does not keep to its window, of the map without land, of the city's balloon without its plate, of the armies without the
// figures of the one looked at in its force's colour, of the bar's menu or the office's family menu
// without the caption of one of their entries, of the mission command column without one of its
// families, of the market or shop dialog without its caption, of the system menu
// without its back, an entry, an entry's label or its close button, or of the save or load window
// without its back, a slot line, a line's texts and portrait, the scroll bar or the close button, or of
// the battle without the field's grass under the battle camera or the field or the armies in the
// middle of the view, of the commerce order without its
// caption, of the officer list without its plate, a tab, its header, a column's label, a line's
// text or its scroll bar, or of the help list without its plate, a tab, the first line's title or an
// unread line's marker, or of the editor's main window without its portrait, name label, tabs or
// name button, or of the encyclopaedia's list without a met officer's name first or its counter.
// Over every picture runs the layout check (tour/layout_check.h), from the windows' and controls'
// own rectangles: a text box that runs past its window's plate, two controls of one window over
// each other and a caption squeezed into its row's caption box are faults; the tour goes on past
// them and last prints their count. A command dialog's caption rows are read in the picture too:
// each caption's ink spans the width its text takes at its size. And every text the picture's
// frame drew is read from its glyph records (tour/glyph_probes.h): a text drawn with glyphs
// narrower than their size was squeezed into its box; the tour prints each and their count, and
// one not among the open ones it lists (kOpenSqueezes) fails it.
// Exit code 0 when every screen was pictured whole and laid out right, 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/record_lists.h"
#include "app/frame_stack.h"
#include "app/game_steps.h"
#include "app/movie_frame.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "app/ui_colors.h"
#include "battle/screen/field_plate_manager.h"
#include "battle/screen/field_plates.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "command/corps_commands.h"
#include "command/ninmu_kaijo.h"
#include "command/visit_command.h"
#include "data/ninmujou.h"
#include "rules/ninmujou_posts.h"
#include "data/environment.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/force_color.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/save_stream.h"
#include "data/scenario_load.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "data/gunzei.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/council_vote_dlg.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/facility_work_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "dialogs/item_kounyuu_dlg.h"
#include "dialogs/gundan_shinsetsu_dlg.h"
#include "dialogs/ninmu_kaijo_dlg.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "dialogs/saihensei_dlg.h"
#include "dialogs/stratagem_officer_dlg.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"
#include "library/extras_menu.h"
#include "library/meikan_lists.h"
#include "lists/bushou_list.h"
#include "lists/help_list.h"
#include "lists/info_city_list.h"
#include "lists/info_gunzei_list.h"
#include "lists/rank_list.h"
#include "march/figures/formation_figures.h"
#include "march/figures/gunzei_formation.h"
#include "march/gunzei_func.h"
#include "march/march_save.h"
#include "march/path_finder.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/game_start.h"
#include "rules/city_lists.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "engine/device/graphics_device.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/text_input.h"
#include "platform/window.h"
#include "render/view_set.h"
#include "screens/clock_codes.h"
#include "screens/commands/army_menus.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/new_game_opening.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/select_city_win.h"
#include "screens/commands/city_menu.h"
#include "screens/commands/visit_window.h"
#include "screens/mapinfo/main_city_panel.h"
#include "screens/mission_letter_bar.h"
#include "screens/mission_letter_button.h"
#include "screens/strategy_screen.h"
#include "screens/system_button_win.h"
#include "setup/confirm_sel_dlg.h"
#include "setup/entry_sel_dlg.h"
#include "setup/hero_chart_win.h"
#include "setup/hero_story.h"
#include "setup/new_game_setup.h"
#include "setup/player_sel_dlg.h"
#include "tools/tour/caption_probes.h"
#include "tools/tour/glyph_probes.h"
#include "tools/tour/crash_report.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/caption_bar.h"
#include "tools/tour/force_council_view.h"
#include "tools/tour/layout_check.h"
#include "tools/tour/list_probes.h"
#include "setup/scenario_select.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/balloon_manager.h"
#include "tools/databuild/png_file.h"
#include "events/duel/duel_frame.h"
#include "events/duel/duel_manager.h"
#include "events/story/event_manager.h"
#include "events/story/event_scene.h"
#include "events/match/match_entry.h"
#include "events/match/result_cut_ins.h"
#include "events/match/match_effects.h"
#include "events/match/match_windows.h"
#include "render/effect_slot.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "tools/windowed_tool.h"
#include "ui/system/config_dlg.h"
#include "ui/system/fade_filter.h"
#include "ui/system/help_dlg.h"
#include "ui/system/info_menu.h"
#include "ui/system/message_faces.h"
#include "ui/system/message_win.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/save_load_win.h"
#include "ui/system/system_menu.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/input_state.h"
#include "editor/bushou_edit_win.h"
#include "editor/entry_main_win.h"
#include "editor/entry_menu_win.h"
#include "editor/person_page.h"
#include "library/social/social_camera.h"
#include "library/social/social_controls.h"
#include "library/social/social_minimap.h"
#include "library/social/social_run.h"
#include "library/social/social_wnd.h"
#include "ui/toolkit/window_layers.h"

namespace {

namespace fs = std::filesystem;
using zorel::probes::SPictureProbe;
using namespace tour;

constexpr int kFrameLimit = 30000;
// The most frames the tour waits for a screen to come to rest (ScreenStandsStill, its fade over),
// and the frames running it must have stood so before it is pictured or the tour goes on.
constexpr int kSettleFrames = 40;
constexpr int kStillFrames = 3;
// The most frames the tour waits for the map to be clear before it opens the relationship screen.
constexpr int kTourSocialWaitFrames = 3000;
constexpr int kTourSocialHelpTopic = 28;
// The help the first debate opens over its hall.
constexpr int kTourDebateHelpTopic = 53;
// The merit that lifts an officer to a rank that may lead a corps.
constexpr std::uint16_t kTourLeaderMerit = 20000;
// The release from a mission: two officers sent out on scouting letters due 45 and 80 days on.
constexpr int kTourReleaseSent = 2;
constexpr std::uint8_t kTourReleaseLetterKind = 22;
constexpr int kTourReleaseDays[kTourReleaseSent] = {45, 80};
// A caption legible on its button's face: its ink at least this far from the face in brightness,
// over at least this many pixels of its box (a six-character caption's strokes cover several
// hundred).
constexpr int kTourCaptionContrast = 64;
constexpr int kTourCaptionInk = 120;
// The points of a marker plate's words box (a 15 x 15 grid) that must differ from its face: two
// squeezed characters' strokes give a few dozen.
constexpr int kTourMarkerInk = 8;
// The share of a troop number's last three digits in light ink (percent of their box): the demo's
// segment digits give about 27, the font's glyphs drawn at 12 x 16 about 9.
constexpr int kTourTroopDigitInk = 18;
// A camp plate's capture level: the share of its figure's box in dark ink and of the plate beside
// it light (percent).
constexpr int kTourLevelFigureDark = 25;
constexpr int kTourLevelGroundLight = 80;
constexpr int kSystemMenuSlot = 2;
constexpr std::size_t kColourCount = 32;
constexpr int kSaveSlot = 2;  // "slot 3" to the player
constexpr const char* kComment = "tour";
// Frames the camera and the launched armies' figures take to stand, and the pixels of the army
// looked at that must show its soldiers' coats or its force's colour.
constexpr int kArmySettleFrames = 20;
constexpr int kArmyPixels = 30;
// The demo foot soldier's coat (demo/models/figure_set.txt, model 38).
constexpr std::uint8_t kTourCoatRed = 0x8a;
constexpr std::uint8_t kTourCoatGreen = 0x6a;
constexpr std::uint8_t kTourCoatBlue = 0x4a;
constexpr double kHalfTurn = 3.14159265358979323846;
// The force commands of the government office's family menus, and the domestic family's button.
constexpr int kTourForceCommandFirst = 178;
constexpr int kTourForceCommandLast = 214;
constexpr int kTourDomesticFamily = 168;
constexpr int kTourAllianceEntry = 191;
constexpr int kTourRumourEntry = 187;
// The greeting of an officer who knows his visitor, the one the visit gives a first call.
constexpr std::uint32_t kTourVisitGreeting = 11936;
// The main bar's queued code that opens the government office.
constexpr int kTourOfficeCode = 13;
// The market letter the player's officer is handed for the work's picture, its goal, its days and
// the money the work's plans ask for.
constexpr int kTourWorkLetter = 3100;
constexpr int kTourWorkLetterKind = 0;
constexpr int kTourWorkGoal = 100;
constexpr int kTourWorkDays = 60;
constexpr int kTourWorkMoney = 5000;
// The player's battle: the frames of the running battle after his deployment before it is
// pictured (the start banner shown and gone), the officer of the
// other force who leads its army, and the troops of both.
constexpr int kTourBattlePasses = 240;
constexpr int kTourBattleEnemy = 8;
constexpr int kTourBattleTroops = 3000;
// The pixels (of every fourth) in a force's colour that show its army on the battle's picture: the
// player's near the camera (some 1300 seen; the faces' coats on the plates alone give far fewer),
// the enemy's far off (some 110 seen; nothing else there is as blue).
constexpr int kTourPlayersArmyPixels = 400;
constexpr int kTourEnemysArmyPixels = 40;
constexpr int kTourClockSlot = 0;  // the system buttons' handler of the clock's speed
// The everyday goods of the demo's stock that the shop is given for its picture.
constexpr std::uint16_t kTourShopStock[] = {186, 180};
// The market work whose result is pictured: the officer-list column of the ability it used, the
// room below the commerce ceiling, the gain with the worker's own part, and the rate per mille.
constexpr int kTourResultColumn = 33;
constexpr int kTourResultRoom = 500;
constexpr int kTourResultGain = 60;
constexpr int kTourResultPlainGain = 45;
constexpr int kTourResultRate = 1000;
// The city that the scenario's opening scene marks beside the player's (the western ruler's seat).
constexpr int kTourSceneSeat = 6;
// The information menu's entry of the land's ranks.
constexpr int kTourRankEntry = 1;
// The fade that brings the map back after the debate.
constexpr std::uint32_t kTourFadeFrames = 30;

// The screens of the tour, in the order the player meets them.
enum class Screen {
    Film,
    Title,
    Notice,
    StartMenu,
    HeroChart,
    ScenarioList,
    Entries,
    Officer,
    Options,
    Confirmation,
    EventScene,
    Map,
    MapCity,
    MapBalloon,
    MapArmies,
    MapBar,
    MapSortie,
    MapOffice,
    MapWork,
    MapShop,
    MapArmyMenu,
    MapReorganise,
    MapCityMenu,
    MapVisit,
    MapLetters,
    SystemMenu,
    SaveWindow,
    LoadWindow,
    Battle,
    MapOrder,
    OfficerList,
    HelpList,
    WorkResult,
    CityPanel,
    MapAlliance,
    CouncilVote,
    MapRumour,
    RewardRanks,
    InfoCity,
    InfoArmy,
    MapCorps,
    MapRelease,
    Duel,
    EditorMain,
    EditorPerson,
    DebateHall,
    Library,
    Social,
    RankList,
    End
};
constexpr const char* kScreenNames[] = {"film",          "title",         "notice",        "start-menu",
                                        "hero-chart",    "setup-scenario", "setup-entries", "setup-officer",
                                        "setup-options", "setup-confirmation", "event-scene", "map",        "map-city",      "map-balloon",   "map-armies",    "map-bar",       "map-sortie",    "map-office",    "map-work",      "map-shop",      "map-army-menu", "map-reorganise", "map-city-menu", "map-visit", "map-letters", "system-menu",
                                        "save-window",   "load-window",   "battle",        "map-order",
                                        "officer-list",  "help-list",     "work-result",   "city-panel",
                                        "map-alliance",  "council-vote",  "map-rumour",
                                        "reward-ranks",  "info-city",     "info-army",     "map-corps",
                                        "map-release",   "duel",          "editor-main",   "editor-person", "debate-hall",
                                        "library",       "social",        "rank-list"};
constexpr int kScreens = static_cast<int>(Screen::End);

struct Tour {
    std::string out;
    // The stretch of the tour played: its first and last screens (the whole tour by default).
    Screen first = Screen::Film;
    Screen last = Screen::RankList;
    Screen at = Screen::Film;
    // Passes on the map with nothing up since the game opened there, before a stretch that begins
    // on the map goes to its first screen.
    int openingQuiet = 0;
    int settled = 0;
    int filmFrames = 0;
    bool capture = false;  // picture the next presented frame
    int pictured = 0;
    bool failed = false;
    // The layout faults of the pictured screens (tour/layout_check.h): the tour goes on past them,
    // so that one run names them all, and ends with their count.
    int layoutFaults = 0;
    int squeezedTexts = 0;  // runs of glyphs drawn narrower than their size, on every picture
    zorel::layout::SLayoutChecked layoutChecked;
    bool onMap = false;
    bool closeOverCity = false;
    bool visitShown = false;
    bool duelRunning = false;
    int duelReadFrame = -1000;
    // The debate runs on its own once pictured; what its end tells him is read on.
    bool debateRunning = false;
    int debateReadFrame = -1000;
    bool armiesInView = false;
    bool barInView = false;
    // The armies launched on the map, and the screen point and force colour of the one looked at.
    std::vector<MarchLaunch> armies;
    int armyX = 0;
    int armyY = 0;
    UiColor armyColour{};
    // The colour of a soldier's coat (the demo's foot soldier, demo/models/figure_set.txt).
    UiColor coatColour{};
    int loadClickFrame = 0;
    int officeClickFrame = 0;
    int newGameClickFrame = 0;
    // The player's battle: its armies launched, the battle mode's passes seen running, and when
    // the battle's question was last answered.
    std::vector<MarchLaunch> battleArmies;
    int battlePasses = 0;
    int battleAnswerFrame = 0;
    // When the deployment window's button was last clicked.
    int deployClickFrame = 0;
    bool officerListOpened = false;
    bool officerListClosed = false;
    bool helpListOpened = false;
    bool helpListClosed = false;
    bool councilShown = false;
    bool allianceOpened = false;
    // The streets menu runs with the shop in it.
    bool shopMenuOpen = false;
    bool gateMenuOpen = false;
    // After the battle's picture: the withdrawal asked for, the passes on the land map since, and
    // the commerce order running from the office's menu.
    bool withdrawn = false;
    int landPasses = 0;
    bool orderRunning = false;
    int orderClickFrame = 0;
    bool libraryRun = false;
    // The entry step's first command held down under the pointer: the next presented frame is read.
    bool readPressedCommand = false;
};
Tour g_tour;

ScriptedPlayer& Player() { return GetScriptedPlayer(); }
const CCmnControl* FindControl(int id) { return FindShownControl(id); }
void QueueClick(const CCmnControl& control) { Player().QueueClick(control); }
void QueueClickAt(int x, int y, int button) { Player().QueueClickAt(x, y, button); }
void QueueKey(char key, bool types) { Player().QueueKey(key, types); }
void QueueBack() { Player().QueueBack(); }

// The screen at rest and no fade running over it.
bool StandsSettled() { return ScreenStandsStill() && GetCurrentFade().counter == 0; }

bool FailTour(const char* why);

// Once the information menu has stood settled for kStillFrames running with its entry shown, the
// entry handed to `then` (the tour fails when the menu does not come).
void QueueOnInfoMenu(int entry, const char* failure, std::function<void(const CCmnControl&)> then) {
    auto counts = std::make_shared<std::pair<int, int>>(0, 0);
    Player().Queue([entry, failure, then, counts] {
        auto& [frames, still] = *counts;
        const CCmnControl* button = FindControl(kInfoMenuFirstId + entry);
        still = button != nullptr && !GetWindowLayers().IsAnyControlBusy() && StandsSettled() ? still + 1 : 0;
        if (still < kStillFrames) {
            if (++frames > kSettleFrames) (void)FailTour(failure);
            return frames > kSettleFrames;
        }
        then(*button);
        return true;
    });
}

// Frames until the screen has stood settled for kStillFrames running, at most kSettleFrames.
void RunUntilSettled() {
    int still = 0;
    for (int i = 0; i < kSettleFrames && still < kStillFrames && RunFrame() == 0; ++i)
        still = StandsSettled() ? still + 1 : 0;
}

// The same as a pass of the player, one frame a call.
void QueueUntilSettled() {
    auto counts = std::make_shared<std::pair<int, int>>(0, 0);
    Player().Queue([counts] {
        auto& [frames, still] = *counts;
        ++frames;
        still = StandsSettled() ? still + 1 : 0;
        return still >= kStillFrames || frames >= kSettleFrames;
    });
}

const CCmnControl* FindSlotLine(int slot) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (const auto* line = dynamic_cast<const CSaveLoadSelectButton*>(control);
                line != nullptr && line->IsVisible() && line->IsEnabled() && line->slotNumber == slot)
                return line;
    return nullptr;
}

// The first shown control with an id in the range, or null.
const CCmnControl* ShownControlIn(int first, int last) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (control->GetId() >= first && control->GetId() <= last && control->IsVisible()) return control;
    return nullptr;
}

bool MessageWindowShown() {
    const CFrame* frame = GetCurrentFrame();
    return frame != nullptr && frame->message.IsVisible();
}

bool MenuStandsOpen() { return StartMenuStandsOpen(); }

// The map balloon open over the map, or null.
const CCmnWindow* ShownMapBalloon() {
    for (const CCmnWindow* window : GetBalloonManager().windows) {
        if (window != nullptr && window->IsVisible()) return window;
    }
    return nullptr;
}

// The screen that the tour waits for is up (and, for the title, its prompt at the top of its blink).
bool ScreenUp(Screen screen) {
    switch (screen) {
        case Screen::Film: return false;  // pictured from the present itself
        case Screen::Title: return TitleStandsLit();
        case Screen::Notice: return NoticeStandsOpen();
        case Screen::StartMenu: return MenuStandsOpen();
        case Screen::HeroChart: return CurrentHeroChart != nullptr && CurrentHeroChart->IsVisible();
        case Screen::ScenarioList: return g_OpenScenarioSelDlg != nullptr;
        case Screen::Entries: return FindShown<CEntrySelDlg>() != nullptr;
        case Screen::Officer: return FindShown<CPlayerSelDlg>() != nullptr;
        case Screen::Options: return FindShown<CGameConfigSettingDlgBase>() != nullptr;
        case Screen::Confirmation: return FindShown<CConfirmSelDlg>() != nullptr;
        case Screen::Map: return g_tour.onMap;
        case Screen::MapCity: return g_tour.closeOverCity;
        case Screen::MapBalloon: return ShownMapBalloon() != nullptr;
        case Screen::MapArmies: return g_tour.armiesInView;
        case Screen::MapBar: return ShownControlIn(cmdid::kPlaceEntryFirst, cmdid::kPlaceEntryLast) != nullptr;
        case Screen::MapSortie: {
            const auto* dialog = dynamic_cast<const CCmdShutsujinDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->Step() == 0 && GetStrategyWinMgr().m_TargetPickActive &&
                   !GetWindowLayers().IsAnyControlBusy();
        }
        case Screen::MapOffice: return ShownControlIn(kTourForceCommandFirst, kTourForceCommandLast) != nullptr;
        case Screen::MapWork: {
            const auto* dialog = dynamic_cast<const CCmdShijouDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible() && dialog->WorkStep() == 0;
        }
        case Screen::MapShop: {
            const auto* dialog = dynamic_cast<const CCmdItemKounyuuDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible();
        }
        case Screen::MapArmyMenu: return GetStrategyWinMgr().m_GunzeiCmdWin.IsVisible();
        case Screen::MapReorganise: return dynamic_cast<const CCmdSaihenseiDlgBase*>(g_CmdDlgTop) != nullptr;
        case Screen::MapCityMenu: return GetStrategyWinMgr().m_CityCmdWin.IsVisible();
        // The visited officer's portrait come in whole.
        case Screen::MapVisit: return g_tour.visitShown && !MessageFacesMoving();
        case Screen::MapLetters: {
            // The mission command column stands open over the letter bar, its opening ended.
            const CNinmujouWinBase& bar = GetStrategyWinMgr().m_NinmujouWin;
            const CNinmujouSeichouMainWin& column = bar.commandWin;
            return bar.commandWindowRunning != 0 && column.IsVisible() && !column.IsAnimationRunning() &&
                   column.CountShownFamilies() > 0 && !GetWindowLayers().IsAnyControlBusy();
        }
        case Screen::SystemMenu: return FindControl(kSystemMenuFirstId + kMenuSave) != nullptr;
        case Screen::SaveWindow: return FindShown<CSaveLoadSelectWinBase>() != nullptr;
        case Screen::LoadWindow: {
            const CSaveLoadSelectWinBase* window = FindShown<CSaveLoadSelectWinBase>();
            return window != nullptr && window->DetailHeader() != nullptr;
        }
        case Screen::Battle: return g_tour.battlePasses >= kTourBattlePasses;
        case Screen::MapOrder: {
            const auto* dialog = dynamic_cast<const CCmdDevOrderDlg*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible() && dialog->DialogStep() == 1;
        }
        case Screen::OfficerList: return FindShown<CIchiranBushouList>() != nullptr;
        case Screen::HelpList: return FindShown<CHelpIchiranList>() != nullptr;
        case Screen::WorkResult: {
            const auto* result = dynamic_cast<const CNaiseiKekkaDlgBase*>(g_CmdDlgTop);
            return result != nullptr && result->IsComplete();
        }
        case Screen::CityPanel: {
            const CMainCityInfoWinBase& panel = GetStrategyWinMgr().m_CityInfoWin;
            return panel.IsVisible() && panel.SelectedPage() == kCityPanelPageOfficers;
        }
        case Screen::MapAlliance: {
            const auto* dialog = dynamic_cast<const CCmdDoumeiDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible() && dialog->Step() == 2;
        }
        case Screen::CouncilVote: {
            const auto* dialog = dynamic_cast<const CHyoujouHyouketsuDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible();
        }
        case Screen::MapRumour: {
            const auto* dialog = dynamic_cast<const CCmdForceRyuugenDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible();
        }
        case Screen::RewardRanks: {
            const auto* dialog = dynamic_cast<const CCmdKanshakuDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible() && dialog->Candidate() != nullptr &&
                   dialog->Candidate()->changed == 1;
        }
        case Screen::InfoCity: {
            // Pictured once it has opened, not while it fades in.
            const CInfoIchiranCityList* list = FindShown<CInfoIchiranCityList>();
            return list != nullptr && list->GetCheckedCityId() >= 0 && !list->IsAnimationRunning();
        }
        case Screen::EditorMain: {
            const CRegistrationBushouEditMainWin* main = FindShown<CRegistrationBushouEditMainWin>();
            return main != nullptr && !main->IsBusy() && FindShown<CCmnYesNoWinBase>() == nullptr;
        }
        case Screen::EditorPerson: {
            // The personal page come in over the editor, the main window stepped aside.
            const CBushouPersonEditWin* page = FindShown<CBushouPersonEditWin>();
            return page != nullptr && !page->IsBusy() && !GetWindowLayers().IsAnyControlBusy();
        }
        case Screen::DebateHall: {
            const auto* hall = dynamic_cast<const zessen::CFrame*>(GetCurrentFrame());
            return hall != nullptr && hall->uiOpen && zessen::GetDebateManager().phase == zessen::DP_CHOOSE;
        }
        case Screen::Library: {
            // The officer encyclopaedia's list come up over the loaded scenario.
            const CBushouMeikanList* list = FindShown<CBushouMeikanList>();
            return list != nullptr && !list->IsBusy() && list->lineObjects[0].row.record != nullptr;
        }
        case Screen::Social: {
            // The graph settled around the player's officer, with nothing over it.
            const CSocialWnd& wnd = GetSocialWnd();
            return IsSocialWndShown() && wnd.mode == kSocModeTree && !GetSocCameraCtrl().IsMoving() &&
                   !MessageWindowShown();
        }
        case Screen::Duel: {
            // The first round's choice, the screen come up and the buttons in place.
            const ikkiuchi::CManager& duel = ikkiuchi::GetDuelManager();
            return dynamic_cast<const ikkiuchi::CFrame*>(GetCurrentFrame()) != nullptr && duel.phase == ikkiuchi::DUEL_CHOOSE &&
                   duel.round == 0 && duel.Command(0) < 0 && GetCurrentFade().Alpha() == 0;
        }
        case Screen::InfoArmy: {
            const CInfoIchiranGunzeiList* list = FindShown<CInfoIchiranGunzeiList>();
            return list != nullptr && list->GetCheckedGunzeiId() >= 0 && !list->IsAnimationRunning();
        }
        case Screen::MapCorps: {
            const auto* dialog = dynamic_cast<const CCmdGundanShinsetsuDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible();
        }
        case Screen::MapRelease: {
            // The release with a card for each of the two officers sent out.
            const auto* dialog = dynamic_cast<const CCmdNinmuKaijoDlgBase*>(g_CmdDlgTop);
            return dialog != nullptr && dialog->IsVisible() && dialog->strip.EntryCount() == kTourReleaseSent;
        }
        case Screen::EventScene: {
            // The still and its marks faded in, and the speaker's face come up in the message window.
            if (!IsEventSceneOpen() || !MessageWindowShown()) return false;
            const SEventScene& scene = GetEventScene();
            return scene.still.fade.state == 2 && scene.marks[kTourSceneSeat].fade.state == 2 && GetMessageWin().speaker >= 0;
        }
        case Screen::RankList: {
            const CIchiranRankList* list = FindShown<CIchiranRankList>();
            return list != nullptr && !list->IsAnimationRunning();
        }
        case Screen::End: return false;
    }
    return false;
}

// Once the shop's dialog has gone, a right click (again after a while, until the streets menu
// it ran from has closed).
void QueueShopMenuClose() {
    Player().Queue([] {
        if (!g_tour.shopMenuOpen) return true;
        if (g_CmdDlgTop != nullptr || GetWindowLayers().IsAnyControlBusy()) return false;
        QueueBack();
        QueueUntilSettled();
        QueueShopMenuClose();
        return true;
    });
}

// Once the sortie's dialog has gone, a right click (again after a while, until the gate menu it ran
// from has closed).
void QueueGateMenuClose() {
    Player().Queue([] {
        if (!g_tour.gateMenuOpen) return true;
        if (g_CmdDlgTop != nullptr || GetWindowLayers().IsAnyControlBusy()) return false;
        QueueBack();
        QueueUntilSettled();
        QueueGateMenuClose();
        return true;
    });
}

// The entry step's first command held down under the pointer, its frame read, and the pointer
// moved off the button before it lets go, so that nothing is chosen.
void QueuePressedCommand() {
    const CEntrySelDlg* dialog = FindShown<CEntrySelDlg>();
    if (dialog == nullptr) return;
    const SViewRect r = dialog->commands[0].GetAbsoluteRect();
    const int x = r.x + r.width / 2;
    const int y = r.y + r.height / 2;
    Player().QueueMove(x, y);
    Player().QueueFrames(2);
    Player().Queue([x, y] { return platform::sdl::PushMouseButton(0, true, x, y) || true; });
    Player().QueueFrames(3);
    Player().Queue([] {
        g_tour.readPressedCommand = true;
        Player().DrawNextFrame();
        return true;
    });
    Player().Queue([] { return !g_tour.readPressedCommand; });
    const int away = std::max(0, r.x - 24);
    Player().QueueMove(away, y);
    Player().QueueFrames(2);
    Player().Queue([away, y] { return platform::sdl::PushMouseButton(0, false, away, y) || true; });
    Player().QueueFrames(3);
}

// The frame presented while the entry step's first command is held down: the button shows its
// pressed look and its caption stands apart from the light pressed face (enough pixels of the
// caption's box far from the face's brightness in their own row, read left of the caption).
void ProbePressedCommand() {
    const CEntrySelDlg* dialog = FindShown<CEntrySelDlg>();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (dialog == nullptr || device == nullptr ||
        !tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), &pixels, &width, &height)) {
        std::fprintf(stderr, "zorel_tour: the entry step's pressed command cannot be read\n");
        g_tour.failed = true;
        return;
    }
    const CSetupCmdButton& command = dialog->commands[0];
    if (command.GetVisualState() != kButtonPressed) {
        std::fprintf(stderr, "zorel_tour: the entry step's first command does not show pressed (state %d)\n",
                     command.GetVisualState());
        g_tour.failed = true;
        return;
    }
    SPictureProbe probe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    const SViewRect r = command.GetAbsoluteRect();
    const int faceX = r.x + 40;
    int ink = 0;
    for (int y = r.y + 12; y < r.y + r.height - 12; ++y) {
        const int face = zorel::probes::Luminance(probe.At(faceX, y));
        for (int x = r.x + r.width / 2 - 120; x < r.x + r.width / 2 + 120; ++x)
            if (std::abs(zorel::probes::Luminance(probe.At(x, y)) - face) >= kTourCaptionContrast) ++ink;
    }
    if (ink < kTourCaptionInk) {
        std::fprintf(stderr, "zorel_tour: the entry step's pressed command's caption is not legible (%d pixels apart "
                     "from its face)\n", ink);
        g_tour.failed = true;
    }
}

// What the player does once the screen is pictured.
void LeaveScreen(Screen screen) {
    switch (screen) {
        case Screen::Title: QueueClickAt(GetScreenWidth() / 2, GetScreenHeight() / 2, 0); break;
        case Screen::Notice:
            if (const CCmnConfirmWinBase* notice = FindShown<CCmnConfirmWinBase>()) QueueClick(notice->okButton);
            break;
        case Screen::StartMenu:
            if (const CStartMenuBase* menu = FindShown<CStartMenuBase>()) {
                QueueClick(menu->buttons[kStartChoiceHeroStory]);
            }
            break;
        case Screen::HeroChart: QueueBack(); break;
        case Screen::Entries:
            QueuePressedCommand();
            QueueBack();
            break;
        case Screen::ScenarioList:
        case Screen::Officer:
        case Screen::Options:
        case Screen::Confirmation: QueueBack(); break;
        case Screen::Map: break;  // the close view follows the picture
        case Screen::MapCity: break;  // the balloon follows the picture
        case Screen::MapBalloon: break;  // the armies are launched after the picture
        case Screen::MapArmies: break;   // the bar's menu opens after the picture
        case Screen::MapBar: QueueBack(); break;  // a right click closes the menu
        case Screen::MapSortie:  // a right click leaves the sortie, a second the gate menu: the office follows
            QueueBack();
            QueueGateMenuClose();
            break;
        case Screen::MapArmyMenu: break;    // the tour closes the menu and opens the dialog
        case Screen::MapReorganise: break;  // the tour closes the dialog unchanged
        case Screen::MapCityMenu: break;    // the tour closes the menu
        case Screen::MapVisit: break;       // the tour closes the visit, nothing done
        case Screen::MapLetters: QueueBack(); break;  // a right click closes the column, nothing run
        case Screen::MapOffice:
            // A right click closes the family menu, a second one leaves the office.
            QueueBack();
            Player().Queue([] {
                if (ShownControlIn(kTourForceCommandFirst, kTourForceCommandLast) != nullptr ||
                    GetWindowLayers().IsAnyControlBusy())
                    return false;
                QueueBack();
                return true;
            });
            break;
        case Screen::MapWork: QueueBack(); break;  // a right click in the first step cancels the work
        case Screen::MapShop:
            // A right click cancels the purchase; then, the dialog gone, right clicks until the
            // streets menu has closed.
            QueueBack();
            QueueShopMenuClose();
            break;
        case Screen::SystemMenu:
            if (const CCmnControl* save = FindControl(kSystemMenuFirstId + kMenuSave)) QueueClick(*save);
            break;
        case Screen::SaveWindow:
            // A save into slot 3 with a comment, so that the load has a save to offer.
            if (const CCmnControl* line = FindSlotLine(kSaveSlot)) QueueClick(*line);
            Player().Queue([] {
                if (!platform::IsTextInputOpen()) return false;
                for (const char* c = kComment; *c != '\0'; ++c) QueueKey(*c, true);
                QueueKey('\r', false);
                Player().Queue([] {
                    if (!MessageWindowShown()) return false;
                    QueueKey('\r', false);
                    return true;
                });
                return true;
            });
            break;
        case Screen::LoadWindow: QueueBack(); break;  // the load window and the menu close: the battle follows
        case Screen::Battle: break;  // the player withdraws and the commerce order follows
        case Screen::MapOrder: QueueBack(); break;  // back to the city choice, where a second cancels
        case Screen::OfficerList: QueueBack(); break;  // a right click closes the list
        case Screen::HelpList: QueueBack(); break;     // closed with nothing chosen: the help ends
        case Screen::WorkResult: QueueBack(); break;   // read to its end, a right click closes it
        case Screen::CityPanel: break;                 // the panel stays; the diplomacy follows
        case Screen::MapAlliance: QueueBack(); break;  // back to the target's choice, where a second cancels
        case Screen::CouncilVote: QueueBack(); break;  // a right click closes the view: the rumour follows
        case Screen::MapRumour: QueueBack(); break;    // a right click declines the rumour: the ranks follow
        case Screen::RewardRanks:                       // OK closes the dialog: the city's list follows
            if (const auto* dialog = dynamic_cast<const CCmdKanshakuDlgBase*>(g_CmdDlgTop))
                QueueClick(dialog->buttonSet.buttons[0]);
            break;
        case Screen::InfoCity: QueueBack(); break;      // a right click closes the list: the army's follows
        case Screen::InfoArmy: QueueBack(); break;      // a right click closes the list: the new corps follows
        case Screen::MapCorps: QueueBack(); break;      // a right click founds nothing: the release follows
        case Screen::MapRelease: QueueBack(); break;    // a right click releases nobody: the duel follows
        case Screen::EditorMain:  // the base page's personal button: the personal page follows
            if (const CRegistrationBushouEditMainWin* main = FindShown<CRegistrationBushouEditMainWin>())
                QueueClick(main->basePage.buttons[2]);
            break;
        case Screen::EditorPerson:
            // A right click cancels the page and brings the main window back; there a right click
            // asks whether to drop the new officer: yes; then back from the menu and from the
            // editor's top window. A pass's click comes after the passes already queued, so each
            // pass queues the next behind its own click, and each window is given the frames its
            // commands take to slide in before it is clicked.
            QueueBack();
            QueueUntilSettled();
            Player().Queue([] {
                const CRegistrationBushouEditMainWin* main = FindShown<CRegistrationBushouEditMainWin>();
                if (main == nullptr || main->IsBusy() || FindShown<CBushouPersonEditWin>() != nullptr ||
                    GetWindowLayers().IsAnyControlBusy())
                    return false;
                QueueBack();
                Player().Queue([] {
                    const CCmnYesNoWinBase* box = FindShown<CCmnYesNoWinBase>();
                    if (box == nullptr || GetWindowLayers().IsAnyControlBusy()) return false;
                    QueueClick(box->yesButton);
                    QueueUntilSettled();
                    Player().Queue([] {
                        const CRegistrationBushouEditMenuWin* menu = FindShown<CRegistrationBushouEditMenuWin>();
                        if (menu == nullptr || menu->IsBusy() || GetWindowLayers().IsAnyControlBusy()) return false;
                        QueueClick(menu->back);
                        QueueUntilSettled();
                        Player().Queue([] {
                            const CBushouEditWin* top = FindShown<CBushouEditWin>();
                            if (top == nullptr || top->IsBusy() || GetWindowLayers().IsAnyControlBusy()) return false;
                            QueueClick(top->back);
                            return true;
                        });
                        return true;
                    });
                    return true;
                });
                return true;
            });
            break;
        case Screen::DebateHall: break;  // the debate waits for his command: the library follows over it
        case Screen::Library:
            // A right click leaves the list for the collection, whose close button ends the extras.
            QueueBack();
            QueueUntilSettled();
            Player().Queue([] {
                const CCollectionWinBase* collection = FindShown<CCollectionWinBase>();
                if (collection == nullptr || collection->IsBusy() || GetWindowLayers().IsAnyControlBusy()) return false;
                QueueClick(collection->closeButton);
                return true;
            });
            break;
        case Screen::Social: QueueBack(); break;  // a right click leaves the screen: the land's ranks follow
        case Screen::EventScene: QueueClickAt(GetScreenWidth() / 2, GetScreenHeight() / 3, 0); break;  // read on: the scene closes, play starts on the map
        case Screen::Duel:  // the computer chooses his commands from here: the duel ends, the editor follows
            ikkiuchi::GetDuelManager().computerChoices = true;
            break;
        case Screen::RankList:  // a right click closes the list, one more the menu: the tour ends
            QueueBack();
            QueueOnInfoMenu(kTourRankEntry, "the information menu did not come back", [](const CCmnControl&) { QueueBack(); });
            break;
        case Screen::Film:
        case Screen::End: break;
    }
}

// The scenario's title and its map of cities, shown by every set-up step.
void ExpectScenario(SPictureProbe& probe, const CScenarioTitleWin& title, const CScenarioMinimapWin& minimap) {
    const SViewRect at = title.GetAbsoluteRect();
    probe.Expect("scenario title", SViewRect{at.x, at.y, 520, 30});  // the banner's size
    probe.Expect("city map", minimap);
}

// The map: land over most of the screen (the demo's ground is green, earth and sand under the
// owners' tints, its water blue), read on a grid; black or a single colour is no land.
void ProbeLand(SPictureProbe& probe) {
    int points = 0;
    int ground = 0;
    for (int y = probe.height / 8; y < probe.height; y += probe.height / 12) {
        for (int x = probe.width / 16; x < probe.width * 7 / 8; x += probe.width / 16) {
            const std::uint32_t p = probe.At(x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF);
            const int g = static_cast<int>(p >> 8 & 0xFF);
            const int b = static_cast<int>(p & 0xFF);
            ++points;
            if (r + g + b > 120 && (g > b + 15 || r > b + 25 || b > r + 60)) ++ground;
        }
    }
    if (ground * 4 < points * 3) probe.misses += "land ";
}

// The elements of the chart, of each set-up step and of the system's windows that the player must
// see, probed in its picture at their places in the layout.
// The battle field's grass under the battle camera: at least a third of the screen's lower third
// (the player's main camp stands in the middle of the view), and over half the middle of the
// screen the field or the armies' figures, never a building standing before the camera; and both
// armies' soldiers in their forces' colours.
void ProbeBattleField(SPictureProbe& probe) {
    const zorel::probes::SGrassCount seen = zorel::probes::CountGrassBelowHorizon(probe);
    if (3 * seen.grass < seen.points) probe.misses += "battle field ground ";
    const zorel::probes::SGrassCount middle = zorel::probes::CountFieldInTheMiddle(probe);
    if (2 * middle.grass < middle.points) probe.misses += "battle field in the middle ";
    // Both armies' soldiers and flags, in their forces' red and blue, between the header and the
    // key guide (every second pixel of every second row).
    int red = 0;
    int blue = 0;
    for (int y = probe.height / 5; y < 5 * probe.height / 6; y += 2) {
        for (int x = 0; x < probe.width; x += 2) {
            const std::uint32_t p = probe.At(x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF);
            const int g = static_cast<int>(p >> 8 & 0xFF);
            const int b = static_cast<int>(p & 0xFF);
            if (r > g + 120 && r > b + 120) ++red;
            if (b > r + 120 && b > g + 80) ++blue;
        }
    }
    if (red < kTourPlayersArmyPixels) probe.misses += "the player's soldiers ";
    if (blue < kTourEnemysArmyPixels) probe.misses += "the enemy's soldiers ";
    // A unit plate's troop number legible at its digits' 12 x 16: its last three digits (seven
    // pixels apart from 19 past the number's start, at (17, 33) of the plate) in broad light ink,
    // where a font's glyph drawn that small leaves a few faint strokes.
    const CBattleFieldPlateManager* plates = GetFieldPlateManager();
    if (plates == nullptr) return;
    int read = 0;
    for (const CBattleButaiInfoPlateWin& plate : plates->unitPlates) {
        if (!plate.IsVisible() || plate.unit == nullptr || plate.troops < 100) continue;
        const SViewPoint at = GetAbsolutePosition(plate);
        const int ink = zorel::probes::ShareOfPixels(probe, SViewRect{at.x + 17 + 19, at.y + 33, 26, 16},
                                                     [](std::uint32_t p) { return zorel::probes::Luminance(p) > 200; });
        if (ink < kTourTroopDigitInk)
            probe.misses += "a unit plate's troop digits (" + std::to_string(ink) + "% light ink) ";
        ++read;
    }
    if (read == 0) probe.misses += "no unit plate's troop number ";
    // A camp plate's capture level, a figure in the plate's dark red at (92, 12), 12 x 16, reads on
    // a light ground: a part of its box dark, the plate beside it (the columns between the gauge's
    // end and the figure) light.
    for (const CBattleJinInfoPlateWin& plate : plates->campPlates) {
        if (!plate.IsVisible() || plate.capturePercent > 0) continue;  // a capture's bar runs over the ground
        const SViewPoint at = GetAbsolutePosition(plate);
        const int figure = zorel::probes::ShareOfPixels(probe, SViewRect{at.x + 92, at.y + 12, 12, 16},
                                                        [](std::uint32_t p) { return zorel::probes::Luminance(p) < 90; });
        const int ground = zorel::probes::ShareOfPixels(probe, SViewRect{at.x + 84, at.y + 14, 6, 12},
                                                        [](std::uint32_t p) { return zorel::probes::Luminance(p) > 150; });
        if (figure < kTourLevelFigureDark || ground < kTourLevelGroundLight) {
            probe.misses += "a camp plate's capture level (" + std::to_string(figure) + "% dark, its ground " +
                            std::to_string(ground) + "% light) ";
        }
    }
}

// A caption bar's title image ends inside the bar (the plate stands at (131, 20), the bar is 76
// high) instead of hanging over the window under it.
void ProbeCaptionTitle(SPictureProbe& probe) {
    const CCmnCaptionWin* bar = FindShown<CCmnCaptionWin>();
    if (bar == nullptr || bar->captionImage < 0 || bar->prims.title.IsHidden()) return;
    const SViewPoint at = GetAbsolutePosition(*bar);
    // The plate's gold border down its left side, read inside the bar, is not seen under it.
    const std::uint32_t border = probe.At(at.x + 134, at.y + 40);
    int under = 0;
    for (int k = 0; k < 8; ++k) under += SPictureProbe::Distance(probe.At(at.x + 134, at.y + 80 + 4 * k), border) < 10 ? 1 : 0;
    if (under > 2) probe.misses += "caption title below its bar (" + std::to_string(under) + " of 8 points) ";
    // The plate names its screen: words on its face, against the face above them.
    probe.ExpectAgainst("caption title's words", SViewRect{at.x + 145, at.y + 32, 70, 30}, probe.At(at.x + 141, at.y + 27), 4, 15);
}

// A banner of the one-on-one scenes, centred at (cx, cy), whose plate shows at both ends (halfPlate
// either side of the centre, light: gold or white), reads its words in dark ink across its middle
// (halfW by halfH about the centre): a plate without words says nothing to the player. A banner
// that must be there (its effect runs) and is not seen is a miss as well.
void ExpectBannerWords(const std::string& name, int cx, int cy, int halfPlate, int halfW, int halfH, SPictureProbe& probe,
                       bool running = false) {
    int plate = 0;
    for (int dy = -halfH / 2; dy <= halfH / 2; dy += std::max(1, halfH / 4)) {
        plate += zorel::probes::Luminance(probe.At(cx - halfPlate, cy + dy)) > 150 ? 1 : 0;
        plate += zorel::probes::Luminance(probe.At(cx + halfPlate, cy + dy)) > 150 ? 1 : 0;
    }
    if (plate < 8) {
        if (running) probe.misses += name + " (its plate " + std::to_string(plate) + " of 10 points at its ends) ";
        return;
    }
    const int ink = zorel::probes::ShareOfPixels(probe, SViewRect{cx - halfW, cy - halfH, 2 * halfW, 2 * halfH}, [](std::uint32_t p) {
        return (p >> 16 & 0xFFu) < 80 && (p >> 8 & 0xFFu) < 80 && (p & 0xFFu) < 80;
    });
    if (ink < 3) probe.misses += name + "'s words (" + std::to_string(ink) + "% dark ink on its plate) ";
}

// The round's banner over the header's emblem (8 by 2 units, at the round's height) names its round.
void ExpectRoundBanner(SPictureProbe& probe, bool running) {
    const float unitPixels = 1.0f / kMatchEffectUnit;
    const int cy = probe.height / 2 - static_cast<int>(MatchRoundEffectHeight(probe.height) * unitPixels);
    ExpectBannerWords("the round's banner", probe.width / 2, cy, static_cast<int>(3.6f * unitPixels),
                      static_cast<int>(2.8f * unitPixels), static_cast<int>(0.6f * unitPixels), probe, running);
}

// Shown on the screen: the view and every view it stands in.
bool ShownThroughParents(const CCmnView& view) {
    for (const CCmnView* v = &view; v != nullptr; v = v->parent)
        if (!v->IsVisible()) return false;
    return true;
}

// Gold ink, such as the header's coin.
bool IsGold(std::uint32_t p) {
    return zorel::probes::Greyness(p) >= 60 && static_cast<int>(p >> 16 & 0xFFu) > static_cast<int>(p & 0xFFu) + 60;
}

// The map's head-up windows where they show, over every picture: the clock's year and date clear
// of its dial's sprites, the city panel's name clear of its tabs, and each letter button's issuer
// icon with its caption clear of the glow and the face beside it.
void ProbeMapHud(SPictureProbe& probe) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const CTimeButton& clock = screen.m_HeaderWin.timeControl.button;
    if (ShownThroughParents(screen.m_HeaderWin) && ShownThroughParents(clock) && !clock.prims.year.IsHidden()) {
        const SViewRect r = clock.GetAbsoluteRect();
        // The year from (15, 13) and the date up to its right end at (55, 31), 20 high.
        zorel::probes::ExpectLightTextOnDark("clock's year", SViewRect{r.x + 15, r.y + 13, 40, 20}, probe);
        zorel::probes::ExpectLightTextOnDark("clock's date", SViewRect{r.x + 15, r.y + 31, 40, 20}, probe);
    }
    // The header's second-row buttons (the objective, the mission, the quest) show their captions,
    // and its back (at (70, 22), 694 long) ends in its frame, not in a white bar.
    if (ShownThroughParents(screen.m_HeaderWin)) {
        const SViewRect h = screen.m_HeaderWin.GetAbsoluteRect();
        const SViewRect end{h.x + 70 + 694 - 16, h.y + 26, 12, 36};
        const int white = zorel::probes::ShareOfPixels(probe, end, [](std::uint32_t p) { return zorel::probes::Luminance(p) > 240; });
        if (white > 5) probe.misses += "header's right end (" + std::to_string(white) + "% white) ";
        // The money's coin at (161, 49) shows, and ends before the money's box (right-aligned at
        // 242, 60 wide: six digits) under the second-row plate's top edge.
        const int coin = zorel::probes::ShareOfPixels(probe, SViewRect{h.x + 161, h.y + 49, 20, 20}, IsGold);
        const int overMoney = zorel::probes::ShareOfPixels(probe, SViewRect{h.x + 182, h.y + 52, 60, 17}, IsGold);
        if (coin < 20 || overMoney > 2)
            probe.misses += "header's coin (" + std::to_string(coin) + "% gold at its place, " + std::to_string(overMoney) +
                            "% over the money) ";
        for (int id = 263; id <= 265; ++id) {
            const CImageButton* button = screen.m_HeaderWin.Button(id);
            if (button == nullptr || !button->IsVisible()) continue;
            const SViewRect r = button->GetAbsoluteRect();
            probe.ExpectMarks("header button " + std::to_string(id), r, r.x + 3, 2);
        }
    }
    const CMainCityInfoWinBase& panel = screen.m_CityInfoWin;
    if (ShownThroughParents(panel)) {
        const SViewRect r = panel.GetAbsoluteRect();
        // The name at (28, 30), 40 wide, over the portrait's ground under the tabs.
        zorel::probes::ExpectTextOnBack("city panel's name", SViewRect{r.x + 28, r.y + 30, 40, 20}, r.x + 170,
                                        r.y + 50, probe);
    }
    // The officer page's rows: each row's closeness value (right-aligned at 158, from y 24) clear of
    // the row's buttons and icon, no grey face or blue disc over its box.
    if (ShownThroughParents(panel) && panel.SelectedPage() == kCityPanelPageOfficers) {
        for (const CInfoBushouList& row : panel.rows) {
            if (!ShownThroughParents(row) || row.officerId < 0) continue;
            const SViewRect r = row.GetAbsoluteRect();
            const int covered = zorel::probes::ShareOfPixels(probe, SViewRect{r.x + 120, r.y + 26, 36, 16}, [](std::uint32_t p) {
                const int l = zorel::probes::Luminance(p);
                const bool grey = zorel::probes::Greyness(p) < 24 && l > 110;
                const int red = static_cast<int>(p >> 16 & 0xFFu);
                const int green = static_cast<int>(p >> 8 & 0xFFu);
                const int blueness = static_cast<int>(p & 0xFFu);
                const bool blue = blueness > red + 40 && blueness > green + 20 && l > 60;
                return grey || blue;
            });
            if (covered > 10)
                probe.misses += "officer row " + std::to_string(row.officerId) + "'s closeness covered (" + std::to_string(covered) + "%) ";
            // The post and status markers' words on their plates (the words' box from (4, 2), 20
            // high), against the plate's face just inside its edge.
            for (const CCmnMarkerString* marker : {&row.postMarker, &row.statusMarker}) {
                if (!marker->IsVisible()) continue;
                const SViewRect m = marker->GetAbsoluteRect();
                probe.ExpectMarks("officer row " + std::to_string(row.officerId) + "'s " +
                                      (marker == &row.postMarker ? "post" : "status") + " marker's words",
                                  SViewRect{m.x + 4, m.y + 2, m.width - 8, 20}, m.x + 2, kTourMarkerInk);
            }
        }
    }
    // The guidance line's marker (at (11, 4)) shows at its place and ends before the line's text at
    // (34, 4): none of the marker's cream over the text's first two characters, whose ink is grey.
    const CMainLineNaviWinBase& navi = screen.m_LineNaviWin;
    if (ShownThroughParents(navi) && !navi.Prims().marker.IsHidden() && navi.text[0] != '\0') {
        const SViewRect r = navi.GetAbsoluteRect();
        const auto cream = [](std::uint32_t p) {
            const int red = static_cast<int>(p >> 16 & 0xFFu);
            return red >= 200 && red - static_cast<int>(p & 0xFFu) >= 35;
        };
        const int marker = zorel::probes::ShareOfPixels(probe, SViewRect{r.x + 11, r.y + 4, 20, 20}, cream);
        const int overText = zorel::probes::ShareOfPixels(probe, SViewRect{r.x + 34, r.y + 4, 40, 20}, cream);
        if (marker < 15 || overText > 1)
            probe.misses += "guidance marker (" + std::to_string(marker) + "% cream at its place, " + std::to_string(overText) +
                            "% over the text) ";
    }
    for (const CNinmujouButton& button : screen.m_NinmujouWin.buttons) {
        if (!ShownThroughParents(screen.m_NinmujouWin) || !ShownThroughParents(button) || button.slot == nullptr || button.slot->issuerIcon < 0 ||
            button.slot->issuerIcon > 9) {
            continue;
        }
        zorel::probes::ExpectCaptionedSprite("letter " + std::to_string(button.GetId()) + "'s issuer",
                                             button.prims.issuerIcon, probe);
    }
}

void ProbeScreen(Screen screen, SPictureProbe& probe) {
    switch (screen) {
        case Screen::HeroChart:
            if (const CHeroChartWin* chart = CurrentHeroChart) {
                // Each card wholly on the screen (right of the row headers).
                for (int k = 0; k < chart->buttonCount; ++k) {
                    const CHeroChartButton& card = chart->buttons[static_cast<std::size_t>(k)];
                    const SViewRect r = card.GetAbsoluteRect();
                    if (!card.IsVisible() || r.x < 8 || r.y < 0 || r.x + r.width > probe.width ||
                        r.y + r.height > probe.height) {
                        continue;
                    }
                    // The card's face, 120 px square in the middle of its column, against the ground
                    // beside its top (the lines between the cards run at their middle).
                    probe.ExpectAgainst(
                        "card of " + std::to_string(card.scenario) + " in row " + std::to_string(card.chartRow),
                        SViewRect{r.x + 52, r.y + 2, 116, 116}, probe.At(r.x + 40, r.y + 10), 15, 7, 12);
                    // An opened card's caption (its date and title) in light ink on its grey bar,
                    // with no dark ink: an outline drawn round 20-pixel glyphs buries them.
                    if (IsHeroScenarioOpened(card.scenario, true)) {
                        const SViewRect caption{r.x + 20, r.y + 122, 180, 20};
                        using zorel::probes::Luminance;
                        const int ink = zorel::probes::ShareOfPixels(probe, caption, [](std::uint32_t p) { return Luminance(p) > 170; });
                        const int dark = zorel::probes::ShareOfPixels(probe, caption, [](std::uint32_t p) { return Luminance(p) < 60; });
                        if (ink < 2 || dark > 2)
                            probe.misses += "caption of " + std::to_string(card.scenario) + " not legible (" + std::to_string(ink) +
                                            "% light ink, " + std::to_string(dark) + "% dark) ";
                    }
                }
            }
            break;
        case Screen::ScenarioList:
            if (const CScenarioSelDlg* dialog = g_OpenScenarioSelDlg) {
                for (const CScenarioSelBtn& line : dialog->buttons) {
                    if (line.IsVisible() && line.HasScenario()) {
                        // Its texts (start year and month, title) on its plate, right of the place
                        // of the cleared mark; the plate lets the backdrop show through.
                        const SViewRect r = line.GetAbsoluteRect();
                        probe.Expect("scenario line " + std::to_string(line.GetId() - kScenarioFirstButtonId),
                                     SViewRect{r.x + 82, r.y + 10, 240, 28}, 10, 15);
                    }
                }
                ExpectScenario(probe, dialog->titleWin, dialog->minimap);
                probe.Expect("explanation", dialog->explainWin);
                probe.Expect("back button", dialog->back);
            }
            break;
        case Screen::Entries:
            if (const CEntrySelDlg* dialog = FindShown<CEntrySelDlg>()) {
                for (const CSetupCmdButton& command : dialog->commands) {
                    probe.Expect("command " + std::to_string(command.GetId() - kEntryFirstCommandId), command);
                }
                ExpectScenario(probe, dialog->titleWin, dialog->minimap);
                probe.Expect("entry summary", dialog->summary);
                probe.Expect("ok button", dialog->ok);
                probe.Expect("back button", dialog->back);
            }
            break;
        case Screen::Officer:
            if (const CPlayerSelDlg* dialog = FindShown<CPlayerSelDlg>()) {
                int n = 0;
                for (const CSetupCmdButton& way : dialog->mainButtons) {
                    if (way.IsVisible()) probe.Expect("way " + std::to_string(n), way);
                    ++n;
                }
                ExpectScenario(probe, dialog->titleWin, dialog->minimap);
                probe.Expect("back button", dialog->back);
            }
            break;
        case Screen::Options:
            if (const CGameConfigSettingDlgBase* dialog = FindShown<CGameConfigSettingDlgBase>()) {
                // Each rule's row: its label and each of its choices.
                const CGameConfigTab& page = dialog->gamePage;
                for (int row = 0; row < page.RowCount(); ++row) {
                    const std::string name = "rule " + std::to_string(row);
                    // The label's plate, and its text centred on the plate's face.
                    const SViewRect label = page.labels[row].GetAbsoluteRect();
                    probe.Expect(name + " label", label);
                    probe.ExpectMarks(name + " label text", SViewRect{label.x + 40, label.y + 4, label.width - 80, 20},
                                      label.x + 10, 8);
                    // The choices side by side, against the page's face left of the first one.
                    const std::vector<CCmnControl*>& choices = page.choices[row].members;
                    if (choices.empty()) continue;
                    const SViewRect first = choices.front()->GetAbsoluteRect();
                    const std::uint32_t face = probe.At(first.x - 6, first.y + first.height / 2);
                    int n = 0;
                    for (const CCmnControl* choice : choices) {
                        probe.ExpectAgainst(name + " choice " + std::to_string(n++), choice->GetAbsoluteRect(), face);
                    }
                }
                probe.Expect("ok button", dialog->okButton);
                probe.Expect("cancel button", dialog->cancelButton);
            }
            break;
        case Screen::Confirmation:
            if (const CConfirmSelDlg* dialog = FindShown<CConfirmSelDlg>()) {
                // The portrait, 460 x 460 from 17 px into its window (the summary covers its foot).
                const SViewRect info = dialog->officerInfo.GetAbsoluteRect();
                probe.Expect("portrait", SViewRect{info.x + 17, info.y, 460, 360});
                zorel::probes::ExpectFaceFeatures("portrait", dialog->officerInfo.sprite, probe);
                // Each of the ruler's values beside its caption.
                for (const CKoumokuParamString& line : dialog->options.officerLines)
                    zorel::probes::ExpectRowValue(std::string("officer line ") + line.GetItemText(0), line, probe);
                ExpectScenario(probe, dialog->titleWin, dialog->minimap);
                const SViewRect options = dialog->options.GetAbsoluteRect();
                probe.Expect("officer and options", SViewRect{options.x, options.y, 970, 154});
                probe.Expect("ok button", dialog->ok);
                probe.Expect("back button", dialog->back);
            }
            break;
        case Screen::Map:
        case Screen::MapCity: ProbeLand(probe); break;
        case Screen::MapBalloon:
            ProbeLand(probe);
            if (const CCmnWindow* balloon = ShownMapBalloon()) {
                probe.Expect("city balloon", *balloon);
                // The balloon hides what lies under it: its last line's free stretch, between the
                // label and the figure (over the city's plate where the player points at the city),
                // reads as the balloon's face beside the label, to a level.
                const SViewRect r = balloon->GetAbsoluteRect();
                probe.ExpectBare("city balloon's last line", SViewRect{r.x + 56, r.y + 164, 90, 20}, r.x + 52, 0, 15, 1);
            }
            break;
        case Screen::MapArmies:
            ProbeLand(probe);
            // The figures of the army looked at: its soldiers in their coats and its flags in its
            // force's colour.
            if (zorel::probes::CountLitPixels(probe, g_tour.armyX, g_tour.armyY, 160, g_tour.armyColour.r,
                                              g_tour.armyColour.g, g_tour.armyColour.b) +
                    zorel::probes::CountLitPixels(probe, g_tour.armyX, g_tour.armyY, 160, g_tour.coatColour.r,
                                                  g_tour.coatColour.g, g_tour.coatColour.b) <
                kArmyPixels) {
                probe.misses += "army figures ";
            }
            break;
        case Screen::MapBar:
        case Screen::MapOffice: {
            // Each shown entry of the open menu shows its caption on its face.
            const bool bar = screen == Screen::MapBar;
            const int first = bar ? cmdid::kPlaceEntryFirst : kTourForceCommandFirst;
            const int last = bar ? cmdid::kPlaceEntryLast : kTourForceCommandLast;
            const CWindowLayerSet& layers = GetWindowLayers();
            for (int layer = 0; layer < kWindowLayerCount; ++layer)
                for (const CCmnControl* control : layers.Layer(layer))
                    if (control->GetId() >= first && control->GetId() <= last && control->IsVisible()) {
                        const SViewRect r = control->GetAbsoluteRect();
                        probe.ExpectMarks("entry " + std::to_string(control->GetId()), r, r.x + r.width, 2);
                    }
            break;
        }
        case Screen::MapLetters:
            // Each family the column shows stands out from the map right of it.
            for (const CMainCmdButton& family : GetStrategyWinMgr().m_NinmujouWin.commandWin.families) {
                if (!family.IsVisible()) continue;
                const SViewRect r = family.GetAbsoluteRect();
                probe.ExpectAgainst("family " + std::to_string(family.GetId()), r,
                                    probe.At(r.x + r.width + 40, r.y + r.height / 2), 20);
            }
            break;
        case Screen::MapSortie:
            // The whole map of the target step, in its selection kind, with the sortie's outline panel
            // and its buttons.
            ProbeLand(probe);
            if (GetStage().cameraCtrl.ZoomLevel() != kOverviewZoomLevel) probe.misses += "sortie target step not over the whole map; ";
            if (GetStrategyWinMgr().m_ScreenMode != kSortieKindTarget) probe.misses += "map not in the sortie's target selection; ";
            if (const auto* dialog = dynamic_cast<const CCmdShutsujinDlgBase*>(g_CmdDlgTop)) {
                probe.Expect("sortie outline panel", dialog->outline);
                // Each of its five lines' captions at the panel's left (two to four characters).
                const SViewRect panel = dialog->outline.GetAbsoluteRect();
                for (int k = 0; k < kGairyakuLines; ++k)
                    probe.ExpectMarks("outline caption " + std::to_string(k),
                                      SViewRect{panel.x + 10, panel.y + 10 + 26 * k, 40, 18}, panel.x + 120, 2);
                probe.Expect("target confirm button", dialog->buttonSets[0].buttons[0]);
            }
            break;
        case Screen::MapWork:
        case Screen::MapShop:
        case Screen::MapOrder:
        case Screen::MapAlliance:
        case Screen::MapRumour:
        case Screen::RewardRanks:
        case Screen::MapCorps:
        case Screen::MapRelease:
            // The rumour's heading over its strip of targets, on its plate.
            if (const auto* rumour = dynamic_cast<const CCmdForceRyuugenDlgBase*>(g_CmdDlgTop);
                screen == Screen::MapRumour && rumour != nullptr) {
                const SViewRect r = rumour->labels[0].GetAbsoluteRect();
                probe.ExpectMarks("targets' heading", SViewRect{r.x + 10, r.y + 4, r.width - 20, r.height - 8}, r.x + 6, 2);
            }
            // The new corps' heads: each head's key-retainer skill (or "none") on the plate under
            // his face.
            if (const auto* corps = dynamic_cast<const CCmdGundanShinsetsuDlgBase*>(g_CmdDlgTop);
                screen == Screen::MapCorps && corps != nullptr) {
                for (const CCmnMarkerString& marker : corps->forceInfo.markers) {
                    if (!marker.IsVisible()) continue;
                    const SViewRect r = marker.GetAbsoluteRect();
                    probe.ExpectMarks("head's skill " + std::to_string(marker.GetId()),
                                      SViewRect{r.x + 30, r.y + 3, 36, 18}, r.x + 10, 2);
                }
            }
            // The caption bar over the dialog names the step: its text on the bar's face.
            if (const CFilterWinMgr* manager = GetFilterWinMgr()) {
                const CCmnCaptionWin& bar = manager->Caption();
                const SViewRect at = bar.GetAbsoluteRect();
                const int x = static_cast<int>(CCmnCaptionWin::GetTextX(static_cast<float>(at.x)));
                probe.ExpectMarks("caption", SViewRect{x, at.y + 40, 160, 22}, x - 6, 4);
            } else {
                probe.misses += "caption ";
            }
            break;
        case Screen::EditorMain:
            // The portrait, the name's label, the three tabs and the page's buttons.
            if (const CRegistrationBushouEditMainWin* main = FindShown<CRegistrationBushouEditMainWin>()) {
                const SViewRect at = main->GetAbsoluteRect();
                probe.Expect("portrait", SViewRect{at.x + 155, at.y + 72, 211, 299});
                probe.Expect("name label", main->nameLabel);
                // The tabs touch one another: each is read against the window's back above it.
                for (const CListTabButton& tab : main->tabStrip.tabs) {
                    const SViewRect t = tab.GetAbsoluteRect();
                    probe.ExpectAgainst("tab", t, probe.At(t.x + 30, t.y - 12), 10);
                }
                probe.Expect("name button", main->basePage.buttons[1]);
            } else {
                probe.misses += "main window ";
            }
            break;
        case Screen::EditorPerson:
            // The value rows with their arrows and the page's OK and Cancel.
            if (const CBushouPersonEditWin* page = FindShown<CBushouPersonEditWin>()) {
                probe.Expect("first row", page->rows.front());
                probe.Expect("last row", page->rows.back());
                probe.Expect("OK button", page->ok);
                probe.Expect("cancel button", page->cancel);
                // Every row names its own value: no two rows' labels (20 high left of the row's bar,
                // 83 wide) are the same picture.
                for (std::size_t a = 0; a < page->rows.size(); ++a) {
                    for (std::size_t b = a + 1; b < page->rows.size(); ++b) {
                        const SViewRect ra = page->rows[a].GetAbsoluteRect();
                        const SViewRect rb = page->rows[b].GetAbsoluteRect();
                        int unlike = 0;
                        for (int y = 4; y < 24; ++y)
                            for (int x = 0; x < 83; ++x)
                                unlike += SPictureProbe::Distance(probe.At(ra.x + x, ra.y + y), probe.At(rb.x + x, rb.y + y)) > 40 ? 1 : 0;
                        if (unlike < 20)
                            probe.misses += "rows " + std::to_string(a) + " and " + std::to_string(b) + " under one label ";
                    }
                }
            } else {
                probe.misses += "personal page ";
            }
            break;
        case Screen::SystemMenu:
            if (const CSystemMenuWinBase* menu = FindShown<CSystemMenuWinBase>()) zorel::probes::ProbeSystemMenu(*menu, probe);
            break;
        case Screen::SaveWindow:
        case Screen::LoadWindow:
            if (const CSaveLoadSelectWinBase* window = FindShown<CSaveLoadSelectWinBase>()) {
                zorel::probes::ProbeSaveLoadWindow(*window, probe);
            }
            break;
        case Screen::Battle: ProbeBattleField(probe); break;
        case Screen::OfficerList:
            if (const CIchiranBushouList* list = FindShown<CIchiranBushouList>()) zorel::probes::ProbeIchiranList(*list, probe);
            break;
        case Screen::InfoCity:
            if (const CInfoIchiranCityList* list = FindShown<CInfoIchiranCityList>()) {
                probe.Expect("city pane", *list);
                // The governor's face at the head of the pane, and the region and province rows
                // beside the city's name.
                zorel::probes::ExpectFaceFeatures("governor's face", list->pane.head.faces[0], probe);
                zorel::probes::ExpectRowValue("region", list->pane.rows.items[0], probe);
                zorel::probes::ExpectRowValue("province", list->pane.rows.items[1], probe);
            }
            break;
        case Screen::InfoArmy:
            if (const CInfoIchiranGunzeiList* list = FindShown<CInfoIchiranGunzeiList>()) probe.Expect("army pane", *list);
            break;
        case Screen::RankList:
            // The list stands over the pale land by the first city: its lines, header, tabs and bar.
            if (const CIchiranRankList* list = FindShown<CIchiranRankList>())
                zorel::probes::ProbeIchiranList(*list, probe, false);
            // The menu it was chosen from has the map's head-up windows off: no header and clock
            // under the caption bar, no minimap and no city panel beside the list.
            {
                const CStrategyWinMgr& screen = GetStrategyWinMgr();
                const std::pair<const char*, const CCmnView*> heads[] = {
                    {"header", &screen.m_HeaderWin}, {"minimap", &screen.m_MinimapWin}, {"city panel", &screen.m_CityInfoWin}};
                for (const auto& [name, view] : heads)
                    if (view->IsVisible() && GetWindowLayers().DisableCounter(view->layer) <= 0)
                        probe.misses += std::string("the map's ") + name + " over the list ";
            }
            break;
        case Screen::HelpList:
            if (const CHelpIchiranList* list = FindShown<CHelpIchiranList>()) zorel::probes::ProbeHelpList(*list, probe);
            break;
        case Screen::Library:
            // The met officers' lines first with their names, and the counter's plate.
            if (const CBushouMeikanList* list = FindShown<CBushouMeikanList>()) {
                const SViewRect first = list->lineObjects[0].GetAbsoluteRect();
                probe.ExpectAgainst("first line's name", SViewRect{first.x + 4, first.y + 4, 64, first.height - 8},
                                    probe.At(first.x + 860, first.y + 16), 20, 20);
                // Its reading (the second column) and its sex (the eighth, one character).
                probe.ExpectAgainst("first line's reading", SViewRect{first.x + 100, first.y + 4, 100, first.height - 8},
                                    probe.At(first.x + 860, first.y + 16), 20, 20);
                probe.ExpectAgainst("first line's sex", SViewRect{first.x + 552, first.y + 4, 20, first.height - 8},
                                    probe.At(first.x + 860, first.y + 16), 5, 20);
                if (!IsMeikanBushouUnlocked(list->lineObjects[0].OfficerId())) probe.misses += "a met officer first ";
                const SViewRect at = list->GetAbsoluteRect();
                probe.Expect("counter", SViewRect{at.x + 750, at.y + 19, 168, 28}, 8);
            } else {
                probe.misses += "officer list ";
            }
            break;
        case Screen::Social: {
            // The centre's node out of the backdrop beside it, the minimap and the view buttons.
            const CSocialWnd& wnd = GetSocialWnd();
            if (const CSocialButton* node = GetSocialWnd().GetNode(wnd.state.centre)) {
                float cx = 0.0f;
                float cy = 0.0f;
                float rx = 0.0f;
                float ry = 0.0f;
                node->ProjectCircle(&cx, &cy, &rx, &ry);
                const int r = std::max(4, static_cast<int>(std::fabs(rx)));
                const int x = static_cast<int>(cx);
                const int y = static_cast<int>(cy);
                probe.ExpectAgainst("centre node", SViewRect{x - r / 2, y - r / 2, r, r}, probe.At(x + 3 * r, y + 3 * r), 10);
            } else {
                probe.misses += "centre node ";
            }
            // The officers the centre is tied to: each one's node that stands on the screen out of
            // the backdrop, and the line to it half way from the centre's node; at least one.
            {
                const auto centreOf = [](const CSocialButton& n, int* x, int* y, int* r) {
                    float cx = 0.0f;
                    float cy = 0.0f;
                    float rx = 0.0f;
                    float ry = 0.0f;
                    n.ProjectCircle(&cx, &cy, &rx, &ry);
                    *x = static_cast<int>(cx);
                    *y = static_cast<int>(cy);
                    *r = std::max(4, static_cast<int>(std::fabs(rx)));
                };
                const CSocialButton* centre = GetSocialWnd().GetNode(wnd.state.centre);
                int tied = 0;
                for (const CSocialButton* node : wnd.state.shown) {
                    if (centre == nullptr || node == nullptr || node == centre || node->link != wnd.state.centre) continue;
                    int x = 0, y = 0, r = 0, x0 = 0, y0 = 0, r0 = 0;
                    centreOf(*node, &x, &y, &r);
                    centreOf(*centre, &x0, &y0, &r0);
                    if (x - r < 0 || y - r < 0 || x + r >= probe.width || y + r >= probe.height) continue;
                    const std::string name = "tied officer " + std::to_string(node->OfficerId());
                    probe.ExpectAgainst(name + "'s node", SViewRect{x - r / 2, y - r / 2, r, r}, probe.At(x + 3 * r, y + 3 * r), 10);
                    // The line's middle, between the two nodes' rims.
                    const int mx = (x + x0) / 2;
                    const int my = (y + y0) / 2;
                    if (SPictureProbe::Distance(probe.At(mx, my), probe.At(x + 3 * r, y + 3 * r)) <= 24)
                        probe.misses += name + "'s line ";
                    ++tied;
                }
                if (tied == 0) probe.misses += "the centre's tied officers (none on the screen) ";
            }
            // The minimap's marks and the view buttons' labels on their faces.
            const SViewRect map = GetSocialMiniMap().GetAbsoluteRect();
            probe.ExpectMarks("minimap", map, map.x + 4, 2);
            // The minimap's frame is a ring round its round map (radius 55 about (98, 66)), on the
            // screen and over nothing else: the ring shows all round, and just outside it, above its
            // middle, the screen's back shows (each point against the back left of the window in
            // its row, where the band at the screen's foot shades it alike).
            {
                const int cx = map.x + 98;
                const int cy = map.y + 66;
                int ring = 0;
                int outside = 0;
                for (int k = 0; k < 16; ++k) {
                    const double a = k * std::numbers::pi / 8.0;
                    const int rx = cx + static_cast<int>(std::lround(std::cos(a) * 61.0));
                    const int ry = cy + static_cast<int>(std::lround(std::sin(a) * 61.0));
                    if (SPictureProbe::Distance(probe.At(rx, ry), probe.At(map.x - 4, ry)) > 24) ++ring;
                    if (k > 8) {  // the upper half
                        const int ox = cx + static_cast<int>(std::lround(std::cos(a) * 76.0));
                        const int oy = cy + static_cast<int>(std::lround(std::sin(a) * 76.0));
                        if (SPictureProbe::Distance(probe.At(ox, oy), probe.At(map.x - 4, oy)) > 24) ++outside;
                    }
                }
                if (ring < 12) probe.misses += "minimap's ring (" + std::to_string(ring) + " of 16 points) ";
                if (outside > 1) probe.misses += "minimap's frame past its ring (" + std::to_string(outside) + " of 7 points) ";
            }
            // The header's plate under the centre officer's name, and nothing of it below the plate.
            {
                const SAnchor h = GetSocialHeaderAnchor();
                // Its border at its right end, 264 along, against the plate's centre beside it.
                probe.Expect("header plate's right end", SViewRect{h.x + 258, h.y + 28, 5, 44}, 20);
                probe.ExpectBare("below the header", SViewRect{h.x + 8, h.y + 90, 110, 40}, h.x + 300, 2);
            }
            for (const CSocialViewButtonWin& button : GetSocialControls().view) {
                const SViewRect r = button.control.GetAbsoluteRect();
                probe.ExpectMarks("view button", r, r.x + 3, 2);
            }
            break;
        }
        case Screen::Duel: {
            // Both riders in sight on the arena's sand, one either side of the middle (between the
            // command columns, under the header): their figures' dark coats and horses in each half.
            const auto darkIn = [&probe](int x0, int x1) {
                int n = 0;
                for (int y = 150; y < 600; ++y)
                    for (int x = x0; x < x1; ++x) n += zorel::probes::Luminance(probe.At(x, y)) < 130 ? 1 : 0;
                return n;
            };
            const int left = darkIn(150, probe.width * 43 / 100);
            const int right = darkIn(probe.width * 57 / 100, probe.width - 154);
            // A rider some 80 pixels tall on his horse darkens 1,200 to 1,700 pixels of his half.
            if (left < 600 || right < 600) {
                probe.misses += "both riders (" + std::to_string(left) + " and " + std::to_string(right) +
                                " pixels of the halves dark) ";
            }
            ExpectRoundBanner(probe, false);
            break;
        }
        case Screen::DebateHall:
            // The header and his five commands over the hall.
            if (const auto* hall = dynamic_cast<const zessen::CFrame*>(GetCurrentFrame())) {
                probe.ExpectAgainst("header", hall->ui.header.GetAbsoluteRect(), 0xFF000000u);
                for (std::size_t c = 0; c < hall->ui.player.buttons.size(); ++c)
                    probe.ExpectAgainst("command " + std::to_string(c), hall->ui.player.buttons[c].GetAbsoluteRect(),
                                        0xFF000000u, 10);
            } else {
                probe.misses += "hall ";
            }
            // The banner that opens the debate across the middle (14 by 3 units at its own size)
            // names it.
            ExpectBannerWords("the debate's banner", probe.width / 2, probe.height / 2,
                              static_cast<int>(6.0f / kMatchEffectUnit), static_cast<int>(4.0f / kMatchEffectUnit),
                              static_cast<int>(0.8f / kMatchEffectUnit), probe);
            // While the round's banner plays it stands over the header, not behind it.
            {
                const SEffectAttachment& round = zessen::GetDebateManager().sceneEffects[zessen::kDebateRoundEffectHolder];
                ExpectRoundBanner(probe, round.slot != nullptr && round.slot->IsOwnedBy(&round.slot));
            }
            break;
        case Screen::EventScene: {
            // The message window and the speaker's face over the still of the land.
            const CMessageWin& win = GetMessageWin();
            probe.Expect("message window", win);
            // Its plate keeps to its box on the screen: the plate's right end, below the text and
            // right of the page marker, is the plate of its middle.
            const SViewRect box = win.GetAbsoluteRect();
            if (box.y + box.height > probe.height) probe.misses += "message window below the screen's foot ";
            int unlike = 0;
            for (const int row : {100, 108, 116})
                for (const int in : {12, 24, 36, 48})
                    if (SPictureProbe::Distance(probe.At(box.x + box.width - in, box.y + row),
                                                               probe.At(box.x + box.width / 2 + 150, box.y + row)) > 40)
                        ++unlike;
            if (unlike > 0) probe.misses += "message plate's right end (" + std::to_string(unlike) + " of 12 points) ";
            for (int slot = 0; slot < kFaceSlots; ++slot) {
                const SMessageFaceSlot& face = win.faces.slots[static_cast<std::size_t>(slot)];
                if (face.officer != win.speaker) continue;
                const SFaceRect r = win.faces.SlotRect(slot, win.faces.UsesTwoFaceLayout());
                probe.Expect("speaker's face", SViewRect{r.x, r.y, r.width, r.height});
            }
            break;
        }
        case Screen::CityPanel: {
            // The officer page: its first row's name and figures marked on the panel.
            const CMainCityInfoWinBase& panel = GetStrategyWinMgr().m_CityInfoWin;
            if (!panel.rows.empty() && panel.rows[0].IsVisible()) {
                const SViewRect r = panel.rows[0].GetAbsoluteRect();
                probe.ExpectMarks("officer row", r, r.x + r.width, 2);
            } else {
                probe.misses += "officer rows ";
            }
            break;
        }
        default: break;
    }
}

// The picture of the frame about to be presented, written and named.
// The texts still drawn squeezed into their boxes, by screen and the place of their first glyph:
// open faults the tour prints. A squeezed text anywhere else fails the tour.
struct SOpenSqueeze {
    Screen screen;
    int x;
    int y;
};
constexpr SOpenSqueeze kOpenSqueezes[] = {
    {Screen::Library, 155, 544},        // the reading of a three-character name: seven and
    {Screen::Library, 155, 576},        // eight letters where the column holds six
};

[[nodiscard]] bool IsOpenSqueeze(Screen screen, const zorel::glyphs::SSqueezedText& text) {
    return std::any_of(std::begin(kOpenSqueezes), std::end(kOpenSqueezes), [&](const SOpenSqueeze& open) {
        return open.screen == screen && open.x == static_cast<int>(text.x) && open.y == static_cast<int>(text.y);
    });
}

void Picture(Screen screen) {
    const int index = static_cast<int>(screen);
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (device == nullptr || !tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), &pixels, &width, &height)) {
        std::fprintf(stderr, "zorel_tour: the %s cannot be read back\n", kScreenNames[index]);
        g_tour.failed = true;
        return;
    }
    // Its colours, counted up to a few dozen: one alone is an empty frame.
    std::vector<std::uint32_t> seen;
    for (std::uint32_t p : pixels) {
        if (seen.size() < kColourCount && std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    }
    const auto colours = static_cast<int>(seen.size());
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s.png", index + 1, kScreenNames[index]);
    const std::string path = (fs::path(g_tour.out) / name).string();
    if (!databuild::WritePng(path, width, height, pixels)) {
        std::fprintf(stderr, "zorel_tour: %s cannot be written\n", path.c_str());
        g_tour.failed = true;
        return;
    }
    if (colours < 2) {
        std::fprintf(stderr, "zorel_tour: the %s shows one colour (%08X)\n", kScreenNames[index], pixels.front());
        g_tour.failed = true;
    }
    SPictureProbe probe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    ProbeScreen(screen, probe);
    ProbeCaptionTitle(probe);
    // The command dialog's caption rows, each caption at its glyph size.
    if (g_CmdDlgTop != nullptr) zorel::probes::ExpectCaptionsAtTheirSize(g_CmdDlgTop, probe);
    // The map's screens, up to the duel that the last of them opens.
    if (screen >= Screen::Map && screen < Screen::Duel) ProbeMapHud(probe);
    // No two controls the player can click overlap on one layer.
    const std::string overlaps = zorel::layout::DescribeOverlaps(zorel::layout::FindOverlaps(GetWindowLayers()));
    if (!overlaps.empty()) {
        std::fprintf(stderr, "zorel_tour: the %s has controls over each other:\n%s", kScreenNames[index],
                     overlaps.c_str());
        g_tour.failed = true;
    }
    // No text box runs past its window's plate, and no two controls of one window overlap.
    const std::vector<zorel::layout::SLayoutFault> faults = zorel::layout::FindLayoutFaults(GetWindowLayers(), &g_tour.layoutChecked);
    if (!faults.empty()) {
        std::fprintf(stderr, "zorel_tour: the %s has %d layout faults:\n%s", kScreenNames[index],
                     static_cast<int>(faults.size()), zorel::layout::DescribeLayoutFaults(faults).c_str());
        g_tour.layoutFaults += static_cast<int>(faults.size());
    }
    // No text is drawn narrower than its glyphs, whatever draws it.
    if (const std::vector<zorel::glyphs::SSqueezedText> squeezed = zorel::glyphs::FindSqueezedTexts(); !squeezed.empty()) {
        std::fprintf(stderr, "zorel_tour: the %s draws %d texts squeezed:\n%s", kScreenNames[index],
                     static_cast<int>(squeezed.size()), zorel::glyphs::DescribeSqueezedTexts(squeezed).c_str());
        g_tour.squeezedTexts += static_cast<int>(squeezed.size());
        for (const zorel::glyphs::SSqueezedText& text : squeezed) {
            if (!IsOpenSqueeze(screen, text)) g_tour.failed = true;
        }
    }
    if (!probe.misses.empty()) {
        std::fprintf(stderr, "zorel_tour: the %s misses %s(%s)\n", kScreenNames[index], probe.misses.c_str(),
                     path.c_str());
        g_tour.failed = true;
    }
    std::printf("%02d %s %s %u x %u, %s%d colours\n", index + 1, kScreenNames[index], name, width, height,
                colours == static_cast<int>(kColourCount) ? "at least " : "", colours);
    std::fflush(stdout);
    ++g_tour.pictured;
}

void Advance() {
    g_tour.at = g_tour.at == g_tour.last ? Screen::End : static_cast<Screen>(static_cast<int>(g_tour.at) + 1);
    g_tour.settled = 0;
    // A stretch that ends before the last screen ends the game with its own last picture.
    if (g_tour.at == Screen::End && g_tour.last != Screen::RankList) RequestQuit();
}

// Before each present: the frame that the player sees.
void Present() {
    if (g_tour.at == Screen::Film) {
        const SMoviePlayer& player = GetMoviePlayer();
        if (player.running && player.firstFrameShown && ++g_tour.filmFrames == 45) {
            Picture(Screen::Film);
            Advance();
        } else if (g_tour.filmFrames == 44) {
            // The next frame is the film's picture: it is the one shaded.
            Player().DrawNextFrame();
        }
    } else if (g_tour.readPressedCommand) {
        g_tour.readPressedCommand = false;
        ProbePressedCommand();
    } else if (g_tour.capture) {
        g_tour.capture = false;
        Picture(g_tour.at);
        LeaveScreen(g_tour.at);
        Advance();
    }
}

// Once per frame, before the frame's window messages are handled: a tour that does not come to
// its end stops.
void CheckFrameLimit() {
    zorel::glyphs::ClearGlyphRecords();
    // The office the tour enters itself is its to picture and leave (while the next picture is
    // set up, too); the one the game's opening sends the player into is left as the opening is
    // answered.
    Player().keepOffice = g_tour.onMap && (g_tour.at == Screen::MapOffice || g_tour.at == Screen::MapWork);
    // The scene the new game opens with is the tour's to picture and read on in its place; in every
    // other stretch it is read on as the rest of the opening is.
    Player().readsOpeningScene = g_tour.at != Screen::EventScene;
    // A tour that failed ends there: the player does nothing more.
    if (g_tour.failed) {
        RequestQuit();
        return;
    }
    if (Player().Frames() <= kFrameLimit) return;
    std::fprintf(stderr, "zorel_tour: the %s did not come\n", kScreenNames[static_cast<int>(g_tour.at)]);
    g_tour.failed = true;
    RequestQuit();
}

// A city with serving officers besides the player's, so that the panel has an officer page: the
// one he stands in, else his home city, else the first of the land.
int TourCityPanelCity() {
    const CBushou* player = GetPlayerBushou();
    const int playerId = GetPlayerBushouId();
    auto others = [playerId](int city) {
        if (city < 0 || city >= static_cast<int>(CCity::kCount)) return false;
        const CityIdList* serving = GetCityBushouList(&GetGameData().cities[static_cast<std::size_t>(city)]);
        if (serving == nullptr) return false;
        for (std::size_t n = 0; n < serving->Size(); ++n)
            if (static_cast<int>(serving->At(n)) != playerId) return true;
        return false;
    };
    for (const int city : {player != nullptr ? player->GetPresentCityId() : -1, player != nullptr ? player->GetCityId() : -1})
        if (others(city)) return city;
    for (int city = 0; city < static_cast<int>(CCity::kCount); ++city)
        if (others(city)) return city;
    return -1;
}

// The main city panel on its officer page, the camera over its city.
bool ShowTourCityPanel() {
    const int city = TourCityPanelCity();
    const CPlaceFunc* place = city >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(city)) : nullptr;
    if (place == nullptr) {
        std::fprintf(stderr, "zorel_tour: no city with officers for the city panel\n");
        g_tour.failed = true;
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    place->GetWorldPosition(&x, &y, &z);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(3), 0.0);
    CMainCityInfoWinBase& panel = GetStrategyWinMgr().m_CityInfoWin;
    panel.SetCity(city);
    panel.Open();
    panel.SelectPage(kCityPanelPageOfficers);
    return true;
}

// The officer list over the first officers of the land, run as the game's dialogs run it.
void RunTourOfficerList() {
    std::vector<CBushou*> officers;
    for (CBushou& officer : GetGameData().bushous)
        if (officer.IsValid() && officers.size() < 40) officers.push_back(&officer);
    SBushouListRequest request;
    request.officers = officers;
    (void)RunBushouList(request, nullptr);
}

// The vote's view of two proposals of the player's force, run as the council runs it.
void RunTourCouncilView() {
    tour::SForceCouncilView council;
    if (std::string why; !council.Fill(&why)) {
        std::fprintf(stderr, "zorel_tour: no council to show: %s\n", why.c_str());
        g_tour.failed = true;
        return;
    }
    SHyoujouDialogSetting view = council.Setting(2);
    RunHyoujouHyouketsuDialog(view);
}
bool FailTour(const char* why);
// Last, the officer editor as the start menu runs it: its registered-officer command, the menu's
// "new", and the new officer's main window pictured; dropped again on the way out.
void RunTourEditor() {
    QueueUntilSettled();
    // Each pass queues the next behind its own click (see the main window's leaving).
    Player().Queue([] {
        const CBushouEditWin* top = FindShown<CBushouEditWin>();
        if (top == nullptr || top->IsBusy() || GetWindowLayers().IsAnyControlBusy()) return false;
        QueueClick(top->commands[1]);
        QueueUntilSettled();
        Player().Queue([] {
            const CRegistrationBushouEditMenuWin* menu = FindShown<CRegistrationBushouEditMenuWin>();
            if (menu == nullptr || menu->IsBusy() || GetWindowLayers().IsAnyControlBusy()) return false;
            QueueClick(menu->commands[0]);
            return true;
        });
        return true;
    });
    // On a frame of its own, as over the start menu: the map's windows neither cover nor block it.
    static CPlainFrame editorFrame;
    if (PushFrame(&editorFrame) != 0) {
        (void)FailTour("no frame for the officer editor");
        return;
    }
    (void)RunBushouEdit();
    editorFrame.layers.Clear();
    PopFrame(&editorFrame);
    if (g_tour.at == Screen::EditorMain) (void)FailTour("the officer editor's main window did not come");
    if (g_tour.at == Screen::EditorPerson) (void)FailTour("the officer editor's personal page did not come");
}

// The ruler of the player's force at his rank dialog with the promotions by merit proposed (the
// free ranks handed out when nobody may rise); the proposal is not applied.
void RunTourRanks() {
    const CForce* force = FindForce(GetBushouForceIdById(static_cast<std::uint32_t>(GetPlayerBushouId())));
    const int ruler = force != nullptr ? force->GetRulerId() : -1;
    if (FindBushou(ruler) == nullptr) {
        (void)FailTour("the player's force has no ruler for the ranks");
        return;
    }
    CGame& game = GetGameData();
    const std::uint16_t player = game.player.bushouId;
    game.player.bushouId = static_cast<std::uint16_t>(ruler);
    CCmdKanshakuParam a;
    a.actorId = ruler;
    a.Refresh();
    CCmdKanshakuParam candidate;
    candidate.CopyFrom(a);
    candidate.Init();
    InstallKanshakuDialogDouble(nullptr);
    QueueUntilSettled();
    Player().Queue([] {
        auto* dialog = dynamic_cast<CCmdKanshakuDlgBase*>(g_CmdDlgTop);
        if (dialog == nullptr) return false;
        if (dialog->PromotionWouldMove()) dialog->OnPromote();
        if (dialog->Promotions() == 0) dialog->OnAutoAssign();
        return true;
    });
    (void)RunKanshakuDialog(candidate);
    game.player.bushouId = player;
}
// The game the tour leaves on the map for the extras. From the start menu, where a player opens
// them, no game is held, and the officer encyclopaedia reads the first scenario's tables over the
// game's records (its march state cleared): the tour keeps the game's body before, and resumes it
// once the debate is over, so that the relationship screen and the ranks after it show the game
// played.
struct SKeptGame {
    std::vector<std::uint8_t> body;
    int scenario = -1;
};
SKeptGame g_keptGame;

void KeepGameForExtras() {
    g_keptGame.scenario = GetGameData().state.scenarioNo;
    g_keptGame.body.assign(kSaveBodySize, 0);
    if (!SaveGameToBuffer(g_keptGame.body.data(), kSaveBodySize)) g_keptGame.body.clear();
}

// The kept game back as a resume from a save restores it; true without one.
bool ResumeKeptGame() {
    if (g_keptGame.body.empty()) return true;
    const std::vector<std::uint8_t> body = std::move(g_keptGame.body);
    g_keptGame.body.clear();
    RebuildMarchState();
    ResetNodePathFinder();
    if (!LoadScenarioData(g_keptGame.scenario) || !ReadGameFromBufferUnkept(body.data(), kSaveBodySize)) return false;
    RebuildRuntimeLists();
    RebuildBushouLists();
    return true;
}
// Last, over the debate that waits for him, the start menu's extras on a frame of their own: the
// officers he has met go into the play record as the game's system data keeps them (the demo's
// first officers when he has met none), the collection's officer entry opens the encyclopaedia,
// whose list is pictured; a right click and the collection's close button leave again. The game is
// kept before, for the relationship screen after the debate.
void RunTourLibrary() {
    KeepGameForExtras();
    (void)SaveSystemData(true);
    if (CountMeikanBushou().unlocked == 0)
        for (const std::size_t id : {0u, 1u, 2u, 4u}) GetPlayRecord().bushouFlag[id] = 1;
    QueueUntilSettled();
    Player().Queue([] {
        const CCollectionWinBase* collection = FindShown<CCollectionWinBase>();
        if (collection == nullptr || collection->IsBusy() || GetWindowLayers().IsAnyControlBusy()) return false;
        QueueClick(collection->entries[kExtrasOfficers - 1]);
        return true;
    });
    static CPlainFrame libraryFrame;
    if (PushFrame(&libraryFrame) != 0) {
        (void)FailTour("no frame for the extras");
        return;
    }
    RunExtrasMenu();
    libraryFrame.layers.Clear();
    PopFrame(&libraryFrame);
    if (g_tour.at == Screen::Library) (void)FailTour("the officer encyclopaedia did not come");
}
// The player's officer debates another officer of the land, as a command would start it; the
// hall is pictured while it waits for his command.
void RunTourDebate() {
    const int self = GetPlayerBushouId();
    int other = -1;
    for (int id = 0; id < CBushou::kCount && other < 0; ++id)
        if (const CBushou* o = FindBushou(id); id != self && o != nullptr && o->IsServing()) other = id;
    if (other < 0) {
        (void)FailTour("no officer for the player to debate");
        return;
    }
    // He has read the debate's help before: the hall is pictured as it waits for his command.
    MarkHelpTopicSeen(kTourDebateHelpTopic);
    DebateRequest request;
    request.Init(self, other, 0, 0, 0);
    (void)request.StartDebate();
}
// Back on the map with no message over it and nothing moving, the player opens the relationship screen on
// his own officer as the system buttons' relationship button does; it is pictured once its graph
// has settled and left with a right click.
void RunTourSocial() {
    for (int pass = 0; pass < kTourSocialWaitFrames; ++pass) {
        if (!MessageWindowShown() && !GetWindowLayers().IsAnyControlBusy()) break;
        if (MessageWindowShown() && pass % kSettleFrames == 0) QueueKey('\r', false);
        if (RunFrame() != 0) return;
    }
    if (MessageWindowShown()) {
        (void)FailTour("a message stayed over the map before the relationship screen");
        return;
    }
    if (!ResumeKeptGame()) {
        (void)FailTour("the game kept over the extras does not resume");
        return;
    }
    // He has read the screen's help before: the picture is the screen's own.
    MarkHelpTopicSeen(kTourSocialHelpTopic);
    OpenSocialWnd(GetPlayerBushouId());
    RunSocialWnd();
    if (g_tour.at == Screen::Social) (void)FailTour("the relationship screen ended before its picture");
}
// The city information list of the player's officer's city, as the map's city windows open it.
void RunTourInfoCity() {
    const CBushou* officer = FindBushou(GetPlayerBushouId());
    const int city = officer != nullptr ? officer->GetCityId() : -1;
    if (FindCity(city) == nullptr) {
        (void)FailTour("the player's officer has no city for its information list");
        return;
    }
    RunInfoIchiranCityView(city, 0, nullptr);
}
// His officer meets another in a duel: pictured at the first round's choice; then the computer
// chooses for him and the result's cut-in is clicked away.
void RunTourDuel() {
    const int player = GetPlayerBushouId();
    int other = -1;
    for (const CBushou& o : GetGameData().bushous)
        if (o.id != player && o.IsValid() && o.state <= 4) {
            other = o.id;
            break;
        }
    if (player < 0 || other < 0) {
        (void)FailTour("no officer for the player's duel");
        return;
    }
    ikkiuchi::GetDuelManager().computerChoices = false;
    event_match::InstallResultCutInClickDouble([](int) { return true; });
    DuelRequest request;
    request.Init(player, other, 0, 0, 0, 0, -1, nullptr);
    g_tour.duelRunning = true;
    (void)request.StartDuel();
    g_tour.duelRunning = false;
}
// The army information list of the first army on the map, as its command menu's information
// button opens it.
void RunTourInfoArmy() {
    for (std::uint32_t army = 0; army < CGunzei::kCount; ++army) {
        const CGunzeiFunc* func = GetGunzeiFunc(army);
        if (func == nullptr || !func->IsActive() || FindGunzei(static_cast<int>(army)) == nullptr) continue;
        RunInfoIchiranGunzeiView(static_cast<int>(army));
        return;
    }
    (void)FailTour("no army stands on the map for its information list");
}
// His ruler opens the new corps' dialog from the personnel family, one officer of the force
// raised to a rank that may lead a corps (the new game's officers are all of too low a rank).
// Two officers of the ruler's force sent out on scouting letters of the force, and the ruler's
// release from a mission over them, as the mission family of the office's menu runs it; a right
// click releases nobody, and the letters are taken back from the records afterwards.
void RunTourRelease() {
    const CForce* force = FindForce(GetBushouForceIdById(static_cast<std::uint32_t>(GetPlayerBushouId())));
    const int ruler = force != nullptr ? force->GetRulerId() : -1;
    if (FindBushou(ruler) == nullptr) {
        (void)FailTour("the player's force has no ruler for the release");
        return;
    }
    CGame& game = GetGameData();
    std::vector<int> sent;
    for (CBushou& b : game.bushous) {
        if (static_cast<int>(sent.size()) == kTourReleaseSent) break;
        if (!b.IsValid() || b.id == ruler || b.GetState() != 3 || GetBushouForceId(&b) != force->id) continue;
        if (b.ninmujouId >= 0 && b.ninmujouId < CNinmujou::kCount) continue;
        const int letterId = FindBushouNinmujou(ruler);
        if (letterId < 0 || letterId >= CNinmujou::kCount) break;
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
        letter.Clear();
        letter.id = static_cast<std::uint16_t>(letterId);
        letter.letterKind = kTourReleaseLetterKind;
        letter.SetTargetWord(0, ruler);
        letter.SetLetterValue(static_cast<int>(game.GetDayCount()) + kTourReleaseDays[sent.size()]);
        letter.bushouId[0] = static_cast<std::int16_t>(b.id);
        b.ninmujouId = static_cast<std::int16_t>(letterId);
        sent.push_back(b.id);
    }
    const std::uint16_t player = game.player.bushouId;
    if (static_cast<int>(sent.size()) != kTourReleaseSent) {
        (void)FailTour("the ruler has not two officers to send out");
    } else {
        game.player.bushouId = static_cast<std::uint16_t>(ruler);
        CCmdNinmuKaijoExec exec;
        exec.actorId = ruler;
        exec.Refresh();
        InstallNinmuKaijoDialogDouble(nullptr);
        if (exec.Run()) (void)FailTour("the right click released an officer");
        game.player.bushouId = player;
    }
    for (const int id : sent) {
        CBushou& b = game.bushous[static_cast<std::size_t>(id)];
        if (b.ninmujouId >= 0 && b.ninmujouId < CNinmujou::kCount)
            game.ninmujous[static_cast<std::size_t>(b.ninmujouId)].Clear();
        b.ninmujouId = -1;
    }
}

void RunTourFounding() {
    const CForce* force = FindForce(GetBushouForceIdById(static_cast<std::uint32_t>(GetPlayerBushouId())));
    const int ruler = force != nullptr ? force->GetRulerId() : -1;
    if (FindBushou(ruler) == nullptr) {
        (void)FailTour("the player's force has no ruler for the new corps");
        return;
    }
    CGame& game = GetGameData();
    for (CBushou& b : game.bushous) {
        if (!b.IsValid() || b.id == ruler || GetBushouForceId(&b) != force->id || IsBushouRuler(&b) || IsBushouGundanLeader(&b))
            continue;
        if (b.merit < kTourLeaderMerit) b.merit = kTourLeaderMerit;
        break;
    }
    const std::uint16_t player = game.player.bushouId;
    game.player.bushouId = static_cast<std::uint16_t>(ruler);
    char reason[256] = {};
    if (!CCmdGundanShinsetsuParam::CanExecute(ruler, reason)) {
        game.player.bushouId = player;
        (void)FailTour((std::string("the ruler may not found a corps: ") + reason).c_str());
        return;
    }
    CCmdGundanShinsetsuParam candidate;
    candidate.actorId = ruler;
    candidate.Refresh();
    candidate.Init();
    InstallGundanShinsetsuDialogDouble(nullptr);
    // As the personnel menu runs it: the main screen's layers hidden while the dialog is up.
    if (candidate.Run()) (void)FailTour("the right click founded a corps");
    game.player.bushouId = player;
}

// A market work of the player's officer in his city falls due: its result dialog, run as
// the due handler runs it (its record given back afterwards).
void RunTourWorkResult() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    // Back from the battle he may stand outside a city: his own city then.
    const int city = FindCity(player->GetPresentCityId()) != nullptr ? player->GetPresentCityId() : player->GetCityId();
    if (FindCity(city) == nullptr) return;
    CGame& game = GetGameData();
    SNaiseiKekkaData data;
    for (std::size_t i = 0; i < CBushouBehavior::kCount && data.record < 0; ++i) {
        CBushouBehavior& record = game.bushouBehaviors[i];
        if (record.kind < CBushouBehavior::kKindCount) continue;
        record.kind = 4;
        record.bushouId = {static_cast<std::int16_t>(player->id), -1, -1};
        record.paramByte = {255, 255};
        data.record = static_cast<int>(i);
    }
    if (data.record < 0) return;
    data.city = city;
    data.kindConstant = kTourResultColumn;
    data.workType = 0;
    data.room = kTourResultRoom;
    data.gain = kTourResultGain;
    data.plainGain = kTourResultPlainGain;
    data.goal = kTourWorkGoal;
    data.rate = kTourResultRate;
    data.actor = player->id;
    RunNaiseiKekkaWindow(data);
    game.bushouBehaviors[static_cast<std::size_t>(data.record)].kind = 255;
}

// Each frame in which the player has nothing queued.
void WatchTheBattle();

void StepPlayer() {
    const int frames = Player().Frames();
    if (g_tour.failed) return;
    if (g_tour.at == Screen::Battle) WatchTheBattle();
    // A stretch that begins on the map: the opening's screens answered as a player answers them,
    // and the start menu's new game.
    if (g_tour.first >= Screen::Map && !g_tour.onMap) {
        (void)Player().AnswerOpening(kStartChoiceNewGame);
        return;
    }
    if (g_tour.at == Screen::Library && !g_tour.libraryRun) {
        g_tour.libraryRun = true;
        RunTourLibrary();
        // His commands are chosen for him from here: the debate ends and the relationship screen
        // follows.
        zessen::GetDebateManager().noButtons = true;
        g_tour.debateRunning = true;
        return;
    }
    // What the debaters say before his first choice (the declaration, who has the advantage) is
    // read on too, as it is once the hall is pictured.
    if ((g_tour.debateRunning || g_tour.at == Screen::DebateHall) && MessageWindowShown()) {
        if (frames - g_tour.debateReadFrame > kSettleFrames) {
            QueueKey('\r', false);
            g_tour.debateReadFrame = frames;
        }
        return;
    }
    if (g_tour.duelRunning && MessageWindowShown()) {
        // What the duelists say before his first choice (their greetings, the opponent's hint) is
        // read on, as is, once the duel is pictured, what its end tells him (his ability risen).
        if (frames - g_tour.duelReadFrame > kSettleFrames) {
            QueueKey('\r', false);
            g_tour.duelReadFrame = frames;
        }
        return;
    }
    if (g_tour.at == Screen::ScenarioList && MenuStandsOpen()) {
        // Back in the start menu from the chart: a new game.
        if (!GetWindowLayers().IsAnyControlBusy() && frames - g_tour.newGameClickFrame > kSettleFrames * 2) {
            QueueClick(FindShown<CStartMenuBase>()->buttons[kStartChoiceNewGame]);
            g_tour.newGameClickFrame = frames;
        }
    } else if (g_tour.at == Screen::LoadWindow && FindShown<CSaveLoadSelectWinBase>() == nullptr) {
        // Back in the system menu: its load button (clicked again if the click went to a notice
        // that was closing).
        const CCmnControl* load = FindControl(kSystemMenuFirstId + kMenuLoad);
        if (load != nullptr && load->IsEnabled() && !GetWindowLayers().IsAnyControlBusy() &&
            frames - g_tour.loadClickFrame > kSettleFrames * 2) {
            QueueClick(*load);
            g_tour.loadClickFrame = frames;
        }
    } else if (const CSaveLoadSelectWinBase* window = FindShown<CSaveLoadSelectWinBase>();
               g_tour.at == Screen::LoadWindow && window != nullptr && window->DetailHeader() == nullptr) {
        // The pointer rests on the line of the game saved a moment ago, as a player's does
        // before he loads it, so that its details show beside the list.
        for (const CSaveLoadSelectButton& line : window->lines) {
            if (line.slotNumber != kSaveSlot || !line.IsVisible() || !Player().Idle()) continue;
            const SViewRect r = line.GetAbsoluteRect();
            Player().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
            Player().QueueFrames(2);
        }
    } else if ((g_tour.at == Screen::Battle || (g_tour.at == Screen::MapOrder && !g_tour.orderRunning)) &&
               (FindShown<CCmnYesNoWinBase>() != nullptr || MessageWindowShown() ||
                FindShown<CSystemMenuWinBase>() != nullptr || FindShown<CHelpInfoDlgBase>() != nullptr)) {
        // The system menu is closed with a right click; the map asks whether he fights the battle
        // himself, and the battle whether he withdraws: yes; what they tell him is read on; the
        // battle's help, shown once his deployment ends, is closed with a right click.
        if (!GetWindowLayers().IsAnyControlBusy() && frames - g_tour.battleAnswerFrame > kSettleFrames) {
            if (FindShown<CHelpInfoDlgBase>() != nullptr) {
                QueueBack();
            } else if (FindShown<CSystemMenuWinBase>() != nullptr && FindShown<CSaveLoadSelectWinBase>() == nullptr) {
                QueueBack();
            } else if (const CCmnYesNoWinBase* box = FindShown<CCmnYesNoWinBase>()) {
                QueueClick(box->yesButton);
            } else {
                QueueKey('\r', false);
            }
            g_tour.battleAnswerFrame = frames;
        }
    } else if (g_tour.at == Screen::Battle && GetWarField() != nullptr && GetWarField()->deployPhase != 0) {
        // The battle opens on his deployment: he ends it with its window's button, and his army
        // and the enemy's march out of their camps.
        const CCmnControl& button = GetWarField()->butaiSetWin.buttons.buttons[0];
        if (button.IsVisible() && button.IsEnabled() && !GetWindowLayers().IsAnyControlBusy() &&
            frames - g_tour.deployClickFrame > kSettleFrames) {
            QueueClick(button);
            g_tour.deployClickFrame = frames;
        }
    } else if (g_tour.orderRunning && g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive) {
        // The order's city choice on the map: the first candidate, as a click on its plate; once
        // the order is pictured, a right click cancels the choice and with it the order.
        if (!GetWindowLayers().IsAnyControlBusy() && frames - g_tour.orderClickFrame > kSettleFrames) {
            const bool choosing = g_tour.at == Screen::MapOrder || g_tour.at == Screen::MapAlliance;
            if (choosing && !g_SelectCityWin->candidates.empty()) {
                const int city = g_SelectCityWin->candidates.front()->id;
                GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))));
            } else if (!choosing) {
                QueueBack();
            }
            g_tour.orderClickFrame = frames;
        }
    } else if (g_tour.at == Screen::OfficerList && !g_tour.officerListOpened && !g_tour.orderRunning) {
        // After the commerce order the player looks at the officers of the land in the officer
        // list; it is pictured while it runs, and once he has closed it he opens the help.
        g_tour.officerListOpened = true;
        RunTourOfficerList();
        g_tour.officerListClosed = true;
    } else if (g_tour.at == Screen::HelpList && g_tour.officerListClosed && !g_tour.helpListOpened) {
        // The help topics as the system menu's help entry lists them, the first one read; once he
        // has closed the list a market work of his falls due and its result is shown; once he has
        // read it and closed it he looks at a city's panel, then turns to his diplomacy.
        g_tour.helpListOpened = true;
        MarkHelpTopicSeen(0);
        RunHelpList();
        RunTourWorkResult();
        // Then he looks at who serves in a city on the city panel's officer page.
        if (g_tour.at == Screen::CityPanel && ShowTourCityPanel()) {
            while (g_tour.at == Screen::CityPanel && !g_tour.failed && RunFrame() == 0) {
            }
        }
        g_tour.helpListClosed = true;
    } else if (g_tour.at == Screen::MapAlliance && g_tour.helpListClosed && !g_tour.allianceOpened) {
        // Then he asks a force for an alliance from the diplomacy family of the office's menu: the
        // first force's city on the map, and the dialog pictured with the target known; two right
        // clicks (back to the map, and off it) cancel the alliance; the council follows.
        g_tour.allianceOpened = true;
        g_tour.orderRunning = true;
        const EForceRun run = RunForceCommand(kTourAllianceEntry);
        g_tour.orderRunning = false;
        if (g_tour.at == Screen::MapAlliance) (void)FailTour("the alliance's dialog did not come");
        else if (run == EForceRun::kRan) (void)FailTour("the right clicks did not cancel the alliance");
    } else if (g_tour.at >= Screen::CouncilVote && g_tour.at <= Screen::RankList && g_tour.allianceOpened &&
               !g_tour.orderRunning && !g_tour.councilShown) {
        // Once the alliance's command has ended (the frames of its map choice closing pass through
        // here too, and its dialog stands on its layer until then): the proposals of his force's
        // council as its report shows them; once he has closed the view he opens the rumour from
        // the stratagem family of the office's menu; once he has declined it his ruler hands out
        // ranks, and once that dialog is closed the tour ends. A stretch that begins further on
        // takes it up at its first screen.
        g_tour.councilShown = true;
        if (g_tour.at == Screen::CouncilVote) RunTourCouncilView();
        if (g_tour.at == Screen::MapRumour) {
            (void)RunForceCommand(kTourRumourEntry);
            if (g_tour.at == Screen::MapRumour) (void)FailTour("the rumour's dialog did not come");
        }
        if (g_tour.at == Screen::RewardRanks) RunTourRanks();
        // Then the information list of the player's city on its values page.
        if (g_tour.at == Screen::InfoCity) RunTourInfoCity();
        // Then the army information list of an army on the map.
        if (g_tour.at == Screen::InfoArmy) RunTourInfoArmy();
        if (g_tour.at == Screen::MapCorps) RunTourFounding();
        if (g_tour.at == Screen::MapRelease) RunTourRelease();
        if (g_tour.at == Screen::Duel) RunTourDuel();
        if (g_tour.at == Screen::EditorMain) RunTourEditor();
        if (g_tour.at == Screen::DebateHall) RunTourDebate();
        g_tour.debateRunning = false;
        if (g_tour.at == Screen::Social) RunTourSocial();
        // Then the land's ranks, over the map brought back: he opens the information menu with
        // the map's list-views button and picks its rank entry; the menu takes the map's windows
        // off while its lists show.
        if (g_tour.at == Screen::RankList && !g_tour.failed) {
            if (frame_services::IsQuitRequested()) frame_services::ClearQuitRequest();
            if (GetCurrentFade().Alpha() != 0) FadeInScreenAndWait(kTourFadeFrames);
            QueueOnInfoMenu(kTourRankEntry, "the information menu did not come", [](const CCmnControl& entry) { QueueClick(entry); });
            GetStrategyWinMgr().m_SystemButtonWin.Call(kSystemHandlerLists);
        }
        RequestQuit();
    } else if (g_tour.at == Screen::MapOffice && !ScreenUp(Screen::MapOffice) && !GetWindowLayers().IsAnyControlBusy() &&
               frames - g_tour.officeClickFrame > kSettleFrames) {
        // In the office: what its officers report is read on, then the domestic family is opened.
        if (MessageWindowShown()) {
            QueueKey('\r', false);
        } else if (const CCmnControl* family = ShownControlIn(kTourDomesticFamily, kTourDomesticFamily)) {
            QueueClick(*family);
        }
        g_tour.officeClickFrame = frames;
    } else if (g_tour.at != Screen::Film && g_tour.at != Screen::End && !g_tour.capture) {
        const bool up = ScreenUp(g_tour.at) && StandsSettled();
        // The map's opening goes undrawn up to the first pass of play, and the scene comes before it.
        if (up && g_tour.at == Screen::EventScene) Player().DrawFromHere();
        g_tour.settled = up ? g_tour.settled + 1 : 0;
        // The title is pictured at the top of its prompt's blink, the rest once settled.
        if (g_tour.settled >= (g_tour.at == Screen::Title ? 1 : kStillFrames)) {
            g_tour.capture = true;
            // The frame in progress is the one pictured, and the one the renderer shades.
            Player().DrawNextFrame();
        }
    }
}

// The first city of the demo map (its place 0) on the land, in world units (y 0, w 1): where the
// land's road graph put it.
vhgl::S_VECTOR4 FirstCity() {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(0)) place->GetWorldPosition(&x, &y, &z);
    return vhgl::S_VECTOR4{x, 0.0f, z, 1.0f};
}

// The city the player's officer stands in, in world units as FirstCity gives them; the first city
// when he stands in none.
vhgl::S_VECTOR4 PlayersCity() {
    const CBushou* player = GetPlayerBushou();
    const int city = player != nullptr ? player->GetPresentCityId() : -1;
    const CPlaceFunc* place = city >= 0 && city < CCity::kCount ? GetPlaceFunc(static_cast<std::uint32_t>(city)) : nullptr;
    if (place == nullptr) return FirstCity();
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    place->GetWorldPosition(&x, &y, &z);
    return vhgl::S_VECTOR4{x, 0.0f, z, 1.0f};
}

// The camera's turn at zoom level 0 over the point that puts its eye in front of figures facing
// the yaw (the way their force-coloured fronts show), found by placing the camera both ways round.
double YawFacing(const vhgl::S_VECTOR4& at, float figureYaw) {
    for (const double yaw : {static_cast<double>(figureYaw), static_cast<double>(figureYaw) + kHalfTurn}) {
        CView& view = GetMainView();
        GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{at.x, 0.0f, at.z, 1.0f}, GetZoomLevelDistance(0), yaw);
        (void)GetStage().cameraCtrl.Update(view);
        view.UpdateMatrices();
        const float front = (view.eye.x - at.x) * std::sin(figureYaw) + (view.eye.z - at.z) * std::cos(figureYaw);
        if (front > 0.0f) return yaw;
    }
    return 0.0;
}

// What handing the player's officer the work's letter changes, to be put back after the picture.
struct SWorkLetterKept {
    CNinmujou letter;
    std::int16_t officerLetter = -1;
    std::int32_t money = 0;
};

// The player's officer is handed a market letter for the city he stands in (a new game's player
// holds none), with the money its plans ask for; the bar's buttons follow.
bool HandMarketLetter(SWorkLetterKept* kept) {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    CGame& game = GetGameData();
    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(kTourWorkLetter)];
    *kept = SWorkLetterKept{letter, player->ninmujouId, game.player.money};
    letter.id = static_cast<std::uint16_t>(kTourWorkLetter);
    letter.Clear();
    letter.letterKind = static_cast<std::uint8_t>(kTourWorkLetterKind);
    letter.SetTargetWord(1, player->GetPresentCityId());
    letter.SetGoalWord(0, kTourWorkGoal);
    letter.SetLetterValue(game.GetDayCount() + kTourWorkDays);
    letter.bushouId[0] = static_cast<std::int16_t>(GetPlayerBushouId());
    player->ninmujouId = static_cast<std::int16_t>(kTourWorkLetter);
    game.player.money = std::max(game.player.money, kTourWorkMoney);
    GetStrategyWinMgr().m_MainCmdWin.RefreshEnabled();
    return true;
}

void TakeMarketLetterBack(const SWorkLetterKept& kept) {
    CGame& game = GetGameData();
    game.ninmujous[static_cast<std::size_t>(kTourWorkLetter)] = kept.letter;
    if (CBushou* player = GetPlayerBushou()) player->ninmujouId = kept.officerLetter;
    game.player.money = kept.money;
    GetStrategyWinMgr().m_MainCmdWin.RefreshEnabled();
}

// The camera over the city at zoom level 2, looking north.
void LookAtCity(int city) {
    const CPlaceFunc* place = city >= 0 && city < CCity::kCount ? GetPlaceFunc(static_cast<std::uint32_t>(city)) : nullptr;
    if (place == nullptr) return;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    place->GetWorldPosition(&x, &y, &z);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(2), 0.0);
}

bool FailTour(const char* why) {
    std::fprintf(stderr, "zorel_tour: %s\n", why);
    g_tour.failed = true;
    RequestQuit();
    return false;
}

// The market work as the player takes it up in his city: the bar's market button opens its dialog,
// run from the bar's pass as the map's loop runs it; it is pictured at its first step and a right
// click cancels it. The letter is then taken back, so that the save that follows holds the game as
// it was.
bool PictureTheMarketWork() {
    SWorkLetterKept kept;
    if (!HandMarketLetter(&kept)) return FailTour("there is no player officer to take up a market work");
    // His city in focus again, its buttons on the bar.
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (const CBushou* player = GetPlayerBushou(); player != nullptr && player->GetPresentCityId() >= 0) {
        const int city = player->GetPresentCityId();
        (void)GetMapFocus().FocusCity(city, 0);
        screen.SetFocusCity(city);
        screen.m_MainCmdWin.RefreshEnabled();
        LookAtCity(city);
        RunUntilSettled();
    }
    CCityCmdButton& market = GetStrategyWinMgr().m_MainCmdWin.CityButton(cmdid::kCityMarket);
    if (!market.IsVisible() || !market.IsEnabled()) {
        TakeMarketLetterBack(kept);
        return FailTour("the bar offers no market work");
    }
    QueueClick(market);
    while (g_tour.at == Screen::MapWork) {
        GetWindowLayers().UpdateMouse();
        (void)OpenMainCommandMenu();
        if (RunFrame() != 0) break;
    }
    const bool closed = g_CmdDlgTop == nullptr;
    TakeMarketLetterBack(kept);
    if (g_tour.at == Screen::MapWork) return FailTour("the market dialog did not come");
    if (!closed) return FailTour("the right click did not cancel the market work");
    return true;
}

// The player's officer leads an army out of his city toward its first neighbour, and an army of
// another force sets off from the same city the same way: they meet on the road within a few
// hours, and the map asks the player whether he fights the battle (StepPlayer answers yes).
bool LaunchTheBattleArmies() {
    const CGame& game = GetGameData();
    const int day = game.GetDayCount();
    const int hour = game.state.hour;
    g_tour.battleArmies = BattleLaunchesOutOfPlayersCity(day, hour, kTourBattleEnemy, kTourBattleTroops);
    if (g_tour.battleArmies.empty()) return FailTour("the player's officer stands in no city with a neighbour");
    RunMarchScriptHour(g_tour.battleArmies, day, hour);
    // He sets the clock running at its fastest, as with the clock's third button.
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.SetClockSpeed(kClockCodeFirst + 2);
    if (const CSystemButtonWinBase::Handler& changed = screen.m_SystemButtonWin.handlers[kTourClockSlot]) changed();
    return true;
}

// The government office's commerce entry.
constexpr int kTourCommerceOrder = 178;
// The passes on the land map after the battle before the order is given.
constexpr int kTourLandPasses = 10;

// After the battle's picture, each pass: the player withdraws from the battle (its system menu's
// withdrawal, answered yes); back on the land map a while, with his city in view, he gives the
// commerce order of the office's domestic menu, whose dialog runs from this pass as the menu runs it (StepPlayer picks
// its city on the map); it is pictured at its work-target step, and two right clicks cancel it.
void WithdrawAndOrder() {
    const CWarMode* mode = GetWarMode();
    if (!g_tour.withdrawn) {
        g_tour.withdrawn = true;
        ResetBattleRecords(true);
        return;
    }
    if ((mode != nullptr && mode->state != kWarStateIdle) || GetStage().IsBattleMap()) return;
    if (++g_tour.landPasses < kTourLandPasses) return;
    // His city in view again, as before the market work (the army he led may still be on the road).
    if (const CBushou* player = GetPlayerBushou(); player != nullptr)
        LookAtCity(player->GetPresentCityId() >= 0 ? player->GetPresentCityId() : player->cityId);
    RunUntilSettled();
    g_tour.orderRunning = true;
    const EForceRun run = RunForceCommand(kTourCommerceOrder);
    g_tour.orderRunning = false;
    if (g_tour.at == Screen::MapOrder) {
        (void)FailTour("the commerce order's dialog did not come");
        return;
    }
    if (run == EForceRun::kRan) {
        (void)FailTour("the right clicks did not cancel the commerce order");
        return;
    }
    // The officer list follows (StepPlayer opens it).
}

// Each frame while the battle is awaited: its frames running after the deployment counted until
// it is pictured (the battle runs its own frames once the armies march).
void WatchTheBattle() {
    const CWarMode* mode = GetWarMode();
    const CWarField* field = GetWarField();
    if (mode != nullptr && mode->state == kWarStateRun && field != nullptr && field->deployPhase == 0) ++g_tour.battlePasses;
}

// The first of the armies launched before, close: its command menu opens beside it and is
// pictured, then its re-organisation dialog over the map, which is left without a change.
bool PictureTheArmyWindows() {
    const int army = g_tour.armies.empty() ? -1 : g_tour.armies.front().army;
    const CGunzeiFunc* func = army >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(army)) : nullptr;
    if (func == nullptr || !func->IsActive()) return FailTour("no army stands on the map for its menu");
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    func->GetWorldPosition(&x, &y, &z);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.SetFocusCity(-1);
    (void)GetMapFocus().FocusPlace(nullptr, 0);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(2), 0.0);
    RunUntilSettled();
    GunzeiInfoRef ref;
    ref.armyId = army;
    COnMapGunzeiCommandWin& menu = screen.m_GunzeiCmdWin;
    menu.SetGunzei(ref);
    menu.Open();
    menu.SetPosition(GetScreenWidth() / 2 + 40, GetScreenHeight() / 2 - 80);
    while (g_tour.at == Screen::MapArmyMenu && RunFrame() == 0) {
    }
    menu.Close();
    const CGunzei* record = FindGunzei(army);
    const CBushou* leader = record != nullptr ? FindBushou(record->GetLeaderId()) : nullptr;
    const int city = leader != nullptr && leader->cityId < 60 ? leader->cityId : 0;
    {
        CCmnAnimeWindowWithFilter<CCmdSaihenseiDlgBase> dialog;
        dialog.Init(army, city);
        dialog.Open();
        while (g_tour.at == Screen::MapReorganise && RunFrame() == 0) {
        }
        dialog.Close();
    }
    if (g_tour.at == Screen::MapArmyMenu || g_tour.at == Screen::MapReorganise)
        return FailTour("the army's windows were not pictured");
    return true;
}

// Back over the player's city: its command menu opens beside it and is pictured, then he calls
// on an officer of the city and the visit window is pictured with the officer's card and his
// greeting once his portrait has come in, the map's bar and panels put away; the visit is closed
// with nothing done, the greeting put away and the map's windows back.
bool PictureTheCityMenuAndTheVisit() {
    const CBushou* player = GetPlayerBushou();
    const int city = player != nullptr ? player->GetPresentCityId() : -1;
    if (city < 0 || city >= 60) return FailTour("the player's officer stands in no city for its menu");
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    GetStage().cameraCtrl.MoveToNow(FirstCity(), GetZoomLevelDistance(1), 0.0);
    RunUntilSettled();
    COnMapCityCommandWin& menu = screen.m_CityCmdWin;
    menu.SetCity(city);
    menu.Open();
    menu.SetPosition(GetScreenWidth() / 2 + 40, GetScreenHeight() / 2 - 120);
    while (g_tour.at == Screen::MapCityMenu && RunFrame() == 0) {
    }
    menu.Close();
    int visited = -1;
    for (const CBushou& officer : GetGameData().bushous) {
        if (!officer.IsValid() || officer.id == player->id) continue;
        if (officer.GetPresentCityId() == city && officer.GetLocationKind() == 0) {
            visited = officer.id;
            break;
        }
    }
    if (visited < 0) return FailTour("no officer to visit in the player's city");
    {
        CHoumonMainWin window;
        window.record.visitor = player->id;
        window.record.target = visited;
        RefreshHoumonTarget(&window.record);
        CMessageManager& messages = GetMessageManager();
        messages.ClearArgs();
        messages.SetBushouArg(visited, 0);
        messages.SetBushouArg(player->id, 1);
        (void)CopyBig5Text(window.record.greeting.data(), window.record.greeting.size(), GetMessage(kTourVisitGreeting),
                           window.record.greeting.size() - 1);
        // The map's bar and panels go away, as the visit's entry puts them away.
        HideMapPanelsForVisit(player->id);
        window.Open();
        window.ShowGreeting();
        g_tour.visitShown = true;
        while (g_tour.at == Screen::MapVisit && RunFrame() == 0) {
        }
        g_tour.visitShown = false;
        // The greeting put away as the visitor's leave-taking does, before the window goes.
        window.Close();
        // The greeting put away as the visit's end puts it away, and its window and the portrait
        // gone before the player clicks again (a click while they leave is lost).
        ReleaseVisitGreeting();
        GetMessageWin().CloseMessage(true);
        for (int i = 0; i < kSettleFrames && (MessageWindowShown() || MessageFacesMoving()) && RunFrame() == 0; ++i) {
        }
        RestoreMapPanelsAfterVisit(false);
    }
    GetMessageWin().CloseMessage(true);
    if (g_tour.at == Screen::MapCityMenu || g_tour.at == Screen::MapVisit)
        return FailTour("the city menu and the visit were not pictured");
    return true;
}

// The mission command column as the player opens it: he clicks the first button of the letter bar
// that stands for a letter of his own organisation he may issue, and the column of the command
// families he may issue it from rises beside it, run from the bar's pass as the map's loop runs
// it; a right click closes it with nothing run.
bool PictureTheMissionColumn() {
    RunUntilSettled();
    const CNinmujouWinBase& bar = GetStrategyWinMgr().m_NinmujouWin;
    const CNinmujouButton* issue = nullptr;
    for (std::size_t i = 0; i < bar.buttons.size() && issue == nullptr; ++i) {
        const CNinmujouButton& button = bar.buttons[i];
        if (bar.slots[i].ownTask != 0 && button.IsVisible() && button.IsEnabled()) issue = &button;
    }
    if (issue == nullptr) return FailTour("the letter bar shows no letter the player may issue");
    QueueClick(*issue);
    while (g_tour.at == Screen::MapLetters) {
        GetWindowLayers().UpdateMouse();
        (void)OpenMainCommandMenu();
        if (RunFrame() != 0) break;
    }
    if (g_tour.at == Screen::MapLetters) return FailTour("the mission command column was not pictured");
    RunUntilSettled();
    return true;
}

// The shop of the player's city as he goes shopping: its slots are stocked with the demo's everyday
// goods and he is given money; the bar's streets button opens the place menu, its purchase entry
// the merchant's greeting, and a click past it the purchase dialog, pictured as it opens. The
// right clicks cancel it and close the menu; the stock and the money are then put back, so that
// the save that follows holds the game as it was.
bool PictureTheShop() {
    CGame& game = GetGameData();
    const auto keptStock = game.state.offeredItemId;
    const std::int32_t keptMoney = game.player.money;
    game.state.offeredItemId = {kTourShopStock[0], kTourShopStock[1], 0xFFFF, 0xFFFF, 0xFFFF};
    game.player.money = std::max(game.player.money, kTourWorkMoney);
    CBtnMainCmdBase& bar = GetStrategyWinMgr().m_MainCmdWin;
    bar.RefreshEnabled();
    // The map's layers come back after the market dialog before the bar takes a click.
    RunUntilSettled();
    const auto putBack = [&] {
        game.state.offeredItemId = keptStock;
        game.player.money = keptMoney;
        bar.RefreshEnabled();
    };
    CCityCmdButton& streets = bar.CityButton(cmdid::kCityStreets);
    if (!streets.IsVisible() || !streets.IsEnabled()) {
        putBack();
        return FailTour("the bar offers no streets");
    }
    QueueClick(streets);
    Player().Queue([] {
        const CCmnControl* entry = FindControl(cmdid::kStreetItemPurchase);
        if (entry == nullptr || GetWindowLayers().IsAnyControlBusy()) return false;
        QueueClick(*entry);
        // The merchant's greeting waits for a click.
        Player().Queue([] {
            if (dynamic_cast<const CCmdItemKounyuuDlgBase*>(g_CmdDlgTop) != nullptr) return true;
            if (MessageWindowShown()) QueueClickAt(GetScreenWidth() / 2, GetScreenHeight() / 2, 0);
            return MessageWindowShown();
        });
        return true;
    });
    g_tour.shopMenuOpen = true;
    while (g_tour.at == Screen::MapShop) {
        GetWindowLayers().UpdateMouse();
        (void)OpenMainCommandMenu();
        if (RunFrame() != 0) break;
    }
    g_tour.shopMenuOpen = false;
    const bool closed = g_CmdDlgTop == nullptr;
    putBack();
    if (g_tour.at == Screen::MapShop) return FailTour("the shop dialog did not come");
    if (!closed) return FailTour("the right click did not cancel the purchase");
    return true;
}

// The player leaves the city the game opened on, as his right click over it does: the map's plates
// and balloons come back.
void LeaveTheOpeningCity() {
    if (!GetStrategyWinMgr().m_CityFocusOn) return;
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    while (camera.step != camera.steps && RunFrame() == 0) {
    }
    (void)GetMapFocus().FocusPlace(nullptr, 0);
}

// Armies of three forces set off out of their rulers' cities, as the driver's march script
// launches them.
void LaunchTheMarchingArmies() {
    const CGame& game = GetGameData();
    const int day = game.GetDayCount();
    const int hour = game.state.hour;
    g_tour.armies = LaunchesOutOfRulersCities(day, hour, 3, GetPlayerForceId(), 3);
    RunMarchScriptHour(g_tour.armies, day, hour);
}

// A stretch that begins further on than the map itself waits until the game's opening on the map
// is over and nothing stands over the map; then what the screens before its first one left for
// the later ones is set up as they left it: the city the game opened on left and the land seen
// whole, the armies launched (their command menu and the army list look at them), the lists and
// the help seen, the alliance asked for. True once the stretch may go to its first screen.
bool TakeUpTheStretch() {
    if (g_tour.first <= Screen::Map) return true;
    // Meanwhile he looks over the whole land from the overview, where the clock stands: no hour
    // passes (and nothing happens in it) before the stretch's screens, as none does before them
    // in the whole tour.
    const vhgl::S_VECTOR4 middle{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f};
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    if (camera.ZoomLevel() < kOverviewZoomLevel && camera.step == camera.steps) {
        LeaveTheOpeningCity();
        GetStage().cameraCtrl.JumpToZoomLevel(kOverviewZoomLevel, middle);
    }
    if (IsPlayerOpeningPending() || GetCurrentOfficeWin() != nullptr || MessageWindowShown() ||
        GetWindowLayers().IsAnyControlBusy() || !Player().Idle()) {
        g_tour.openingQuiet = 0;
        return false;
    }
    if (++g_tour.openingQuiet < kSettleFrames) return false;
    // The player zooms out over the whole land as the map's first picture has him do: the camera's
    // pitch stays with it when the later screens move the camera.
    LeaveTheOpeningCity();
    GetStage().cameraCtrl.JumpToZoomLevel(4, middle);
    while (camera.step != camera.steps && RunFrame() == 0) {
    }
    if (g_tour.first > Screen::MapArmies) LaunchTheMarchingArmies();
    g_tour.officerListOpened = g_tour.officerListClosed = g_tour.first > Screen::OfficerList;
    g_tour.helpListOpened = g_tour.helpListClosed = g_tour.first > Screen::HelpList;
    g_tour.allianceOpened = g_tour.first > Screen::MapAlliance;
    return true;
}

// The first pass on the map: the player zooms out over the whole land (zoom level 4, over the
// middle of the map) and the map is pictured once the camera stands; then close over the first
// city (zoom level 1), pictured the same way; then the system menu, worked until the load window
// is pictured.
void AfterPass() {
    if (g_tour.onMap) {
        if (g_tour.at == Screen::MapOrder) WithdrawAndOrder();
        return;
    }
    if (!TakeUpTheStretch()) return;
    // Nothing has been pictured on the map so far: its frames are drawn from here on.
    Player().DrawFromHere();
    g_tour.onMap = true;
    if (g_tour.at == Screen::Map) {
        // The player zooms out of his city's close-up to the far view over it.
        LeaveTheOpeningCity();
        GetStage().cameraCtrl.JumpToZoomLevel(kFarZoomLevel, PlayersCity());
        while (g_tour.at == Screen::Map && RunFrame() == 0) {
        }
    }
    if (g_tour.at == Screen::MapCity) {
        // Looking north over it, at the pitch of the level's distance.
        GetStage().cameraCtrl.MoveToNow(FirstCity(), GetZoomLevelDistance(1), 0.0);
        g_tour.closeOverCity = true;
        while (g_tour.at == Screen::MapCity && RunFrame() == 0) {
        }
    }
    if (g_tour.at == Screen::MapBalloon) {
        // The player points at the city: the mouse moves onto the city's ground under its plate.
        vhgl::S_VECTOR4 ground = FirstCity();
        ground.y = GetStage().desc.GetTerrainHeightAt(ground.x, ground.z);
        const vhgl::S_VECTOR4 at = GetMainView().WorldToScreen(ground);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        Player().Queue([x, y] { return platform::sdl::PushMouseMotion(x, y) || true; });
        // The pointer reaches the map through the window layers, as in the loop's own passes.
        while (g_tour.at == Screen::MapBalloon) {
            GetWindowLayers().UpdateMouse();
            if (RunFrame() != 0) break;
        }
    }
    if (g_tour.at == Screen::MapArmies) {
        // Armies of three forces set off out of their rulers' cities, as the driver's march script
        // launches them; the player looks at the first from near by (zoom level 0), at its soldiers'
        // fronts.
        const CGame& game = GetGameData();
        LaunchTheMarchingArmies();
        if (!g_tour.armies.empty()) {
            const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(g_tour.armies.front().army));
            const CBushou& leader = game.bushous[static_cast<std::size_t>(g_tour.armies.front().officer)];
            const int force = GetBushouForceId(&leader);
            if (army != nullptr && army->IsActive() && army->figure != nullptr && force >= 0 && force < CForce::kCount) {
                g_tour.armyColour = GetForceColor(game.forces[static_cast<std::size_t>(force)].colorId, 255);
                MakeLinearColor(g_tour.coatColour, kTourCoatRed, kTourCoatGreen, kTourCoatBlue, 255);
                SGridPoint p;
                army->GetPosition(&p.x, &p.z);
                vhgl::S_VECTOR4 world{};
                GridToWorldPosition(&world, p);
                GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{world.x, 0.0f, world.z, 1.0f}, GetZoomLevelDistance(0),
                                                YawFacing(world, GetHeadingYaw(army->figure->displayHeading)));
                // The pointer off the army, and the balloon the last picture opened put away, so that
                // none covers it (this loop runs no map input that would hide it).
                Player().QueueMove(GetScreenWidth() - 40, GetScreenHeight() - 40);
                GetBalloonManager().CloseAll();
                // Its point on the screen once the camera stands (the figures fade in meanwhile).
                for (int i = 0; i < kArmySettleFrames && RunFrame() == 0; ++i) {
                }
                world.y = GetStage().desc.GetTerrainHeightAt(world.x, world.z);
                const vhgl::S_VECTOR4 at = GetMainView().WorldToScreen(world);
                g_tour.armyX = static_cast<int>(at.x);
                g_tour.armyY = static_cast<int>(at.y);
                g_tour.armiesInView = true;
            }
        }
        if (!g_tour.armiesInView) {
            std::fprintf(stderr, "zorel_tour: no army could be launched\n");
            g_tour.failed = true;
            RequestQuit();
            return;
        }
        while (g_tour.at == Screen::MapArmies && RunFrame() == 0) {
        }
    }
    if (g_tour.at == Screen::MapBar) {
        // The player's own city close up; he clicks a place button of the main command bar and its
        // menu opens beside it, run from the bar's pass as the map's loop runs it.
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        const CBushou* player = GetPlayerBushou();
        const int city = player != nullptr ? player->GetPresentCityId() : -1;
        if (city >= 0 && GetPlaceFunc(static_cast<std::uint32_t>(city)) != nullptr) {
            (void)GetMapFocus().FocusCity(city, 0);
            screen.SetFocusCity(city);
            LookAtCity(city);
            RunUntilSettled();
            CBtnMainCmdBase& bar = screen.m_MainCmdWin;
            for (const int id : {cmdid::kCityStreets, cmdid::kCityGate, cmdid::kCityOffice}) {
                if (bar.CityButton(id).IsVisible() && bar.CityButton(id).IsEnabled()) {
                    QueueClick(bar.CityButton(id));
                    g_tour.barInView = true;
                    break;
                }
            }
        }
        if (!g_tour.barInView) {
            std::fprintf(stderr, "zorel_tour: no place button of the bar is shown\n");
            g_tour.failed = true;
            RequestQuit();
            return;
        }
        while (g_tour.at == Screen::MapBar) {
            GetWindowLayers().UpdateMouse();
            (void)OpenMainCommandMenu();
            if (RunFrame() != 0) break;
        }
    }
    if (g_tour.at == Screen::MapSortie) {
        // The bar's gate button, and in its menu the sortie: the player's own, whose target step
        // stands over the map, run from the bar's pass as the map's loop runs it.
        RunUntilSettled();
        const CCityCmdButton& gate = GetStrategyWinMgr().m_MainCmdWin.CityButton(cmdid::kCityGate);
        if (!gate.IsVisible() || !gate.IsEnabled()) {
            std::fprintf(stderr, "zorel_tour: the bar shows no gate button\n");
            g_tour.failed = true;
            RequestQuit();
            return;
        }
        // The camera as it stood: the later screens are seen from where the bar's left it.
        CCameraSnapshot camera;
        GetStage().cameraCtrl.SaveState(camera);
        QueueClick(gate);
        Player().Queue([] {
            const CCmnControl* entry = ShownControlIn(cmdid::kGateSortie, cmdid::kGateSortie);
            if (entry == nullptr || !entry->IsEnabled() || GetWindowLayers().IsAnyControlBusy()) return false;
            QueueClick(*entry);
            return true;
        });
        g_tour.gateMenuOpen = true;
        while (g_tour.at == Screen::MapSortie) {
            GetWindowLayers().UpdateMouse();
            (void)OpenMainCommandMenu();
            if (RunFrame() != 0) break;
        }
        g_tour.gateMenuOpen = false;
        GetStage().cameraCtrl.RestoreState(camera, false);
        RunUntilSettled();
    }
    if (g_tour.at == Screen::MapOffice) {
        // The bar's queued code for the office: the player enters it, and the domestic family's menu
        // opens beside its button (StepPlayer).
        const CBushou* player = GetPlayerBushou();
        const int kind = player != nullptr ? player->GetLocationKind() : -1;
        const int city = player != nullptr ? player->GetPresentCityId() : -1;
        GetStrategyWinMgr().m_MainCmdWin.pendingCommand = kTourOfficeCode;
        (void)OpenMainCommandMenu();
        if (g_tour.at == Screen::MapOffice) {
            std::fprintf(stderr, "zorel_tour: the government office shows no family menu\n");
            g_tour.failed = true;
            RequestQuit();
            return;
        }
        // Leaving the office puts him back where he stood in his city, so the save that follows
        // keeps him there.
        if (player == nullptr || player->GetLocationKind() != kind || player->GetPresentCityId() != city) {
            std::fprintf(stderr, "zorel_tour: leaving the office did not put the player back in his city\n");
            g_tour.failed = true;
            RequestQuit();
            return;
        }
    }
    if (g_tour.at == Screen::MapWork && !PictureTheMarketWork()) return;
    if (g_tour.at == Screen::MapShop && !PictureTheShop()) return;
    if (g_tour.at == Screen::MapArmyMenu && !PictureTheArmyWindows()) return;
    if (g_tour.at == Screen::MapCityMenu && !PictureTheCityMenuAndTheVisit()) return;
    if (g_tour.at == Screen::MapLetters && !PictureTheMissionColumn()) return;
    // The lists and what follows them are played from the player's idle steps.
    if (g_tour.at >= Screen::OfficerList && g_tour.at != Screen::End) return;
    // The player opens the system menu over the first city again, as before the armies were looked
    // at, the pointed city's windows still shown.
    GetStage().cameraCtrl.MoveToNow(FirstCity(), GetZoomLevelDistance(1), 0.0);
    const CSystemButtonWinBase::Handler menu = GetStrategyWinMgr().m_SystemButtonWin.handlers[kSystemMenuSlot];
    // The save window backed out of closes the menu with it: it is opened again for the load.
    for (int opening = 0; opening < 2 && menu && g_tour.at != Screen::Battle && g_tour.at != Screen::End; ++opening) menu();
    if (g_tour.at == Screen::Battle && LaunchTheBattleArmies()) return;
    if (g_tour.at != Screen::End) RequestQuit();
}

// The flows end at the map's system menu; the game is not played on.
int ObserveFlows(int flowIndex, int next) {
    if (flowIndex == kFlowOpening) {
        if (platform::Window* window = GetInputHostWindow(); window != nullptr && !window->IsActive()) {
            platform::WindowFeed::Activated(*window, true);
        }
    }
    return next;
}

// Each set-up step: the dialog shown (pictured and backed out of by the player), then the plain
// new game's answer.
NewGameSetupScript g_plain;

NewGameSetupScript TourSetupScript() {
    g_plain = PlainNewGameScript();
    // A stretch that begins on the map starts the plain new game.
    if (g_tour.first >= Screen::Map) return g_plain;
    NewGameSetupScript script;
    script.scenario = [] {
        (void)RunScenarioSelect();
        return g_plain.scenario();
    };
    script.entries = [] {
        (void)RunEntrySelect();
        return g_plain.entries();
    };
    script.player = [] {
        CPlayerSelDlg dialog;
        (void)dialog.Run();
        return g_plain.player();
    };
    script.options = [](int officer) {
        (void)RunGameConfigSettingDlg(officer);
        return g_plain.options(officer);
    };
    script.confirm = [](int scenario, int officer) {
        CConfirmSelDlg dialog(scenario, officer);
        (void)dialog.Run();
        return g_plain.confirm(scenario, officer);
    };
    return script;
}

int Usage() {
    std::fprintf(stderr, "usage: zorel_tour --out DIR [--home DIR] [--from SCREEN] [--to SCREEN]\n");
    return 2;
}

// The screen of the name, or End.
Screen ScreenNamed(const std::string& name) {
    for (int s = 0; s < kScreens; ++s)
        if (name == kScreenNames[s]) return static_cast<Screen>(s);
    return Screen::End;
}

// The screens a stretch of the tour may begin with: the opening film (the whole first start), and
// those the tour reaches from a new game's map with what the screens before them left set up again.
// The others follow the one before within a pass of their own (the save and load windows run in the
// system menu, the market work's result and the city panel after the help, the encyclopaedia over
// the running debate): a stretch takes them up with the screens before them.
bool BeginsAStretch(Screen screen) {
    switch (screen) {
        case Screen::Film:
        case Screen::MapArmies:
        case Screen::MapOffice:
        case Screen::MapArmyMenu:
        case Screen::SystemMenu:
        case Screen::Battle:
        case Screen::OfficerList:
        case Screen::MapAlliance:
        case Screen::Duel:
        case Screen::DebateHall:
        case Screen::Social: return true;
        default: return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string home;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            g_tour.out = argv[++i];
        } else if (arg == "--home" && i + 1 < argc) {
            home = argv[++i];
        } else if ((arg == "--from" || arg == "--to") && i + 1 < argc) {
            const Screen screen = ScreenNamed(argv[++i]);
            if (screen == Screen::End) {
                std::fprintf(stderr, "zorel_tour: no screen is named %s\n", argv[i]);
                return 2;
            }
            (arg == "--from" ? g_tour.first : g_tour.last) = screen;
        } else {
            return Usage();
        }
    }
    if (g_tour.out.empty()) return Usage();
    if (!BeginsAStretch(g_tour.first)) {
        std::fprintf(stderr, "zorel_tour: a stretch cannot begin with the %s\n", kScreenNames[static_cast<int>(g_tour.first)]);
        return 2;
    }
    if (g_tour.last < g_tour.first) {
        std::fprintf(stderr, "zorel_tour: the %s comes before the %s\n", kScreenNames[static_cast<int>(g_tour.last)],
                     kScreenNames[static_cast<int>(g_tour.first)]);
        return 2;
    }
    g_tour.at = g_tour.first;
    std::error_code error;
    // The folders by their full paths: the game takes a relative runtime folder for none.
    g_tour.out = fs::absolute(g_tour.out, error).string();
    fs::create_directories(g_tour.out, error);
    if (home.empty()) {
        // A first start each time: the notice shows only to a player whose folders hold nothing yet,
        // so a tour that ran before in the same folders would wait for it in vain.
        home = (fs::path(g_tour.out) / "home").string();
        fs::remove_all(home, error);
    }
    home = fs::absolute(home, error).string();
    // The player's folders (settings, saves) are the tour's own.
    UseHomeFolders(home);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::InstallEndSignalHandlers();
    tour::InstallCrashReport([] { return g_tour.at < Screen::End ? kScreenNames[static_cast<int>(g_tour.at)] : "(the end)"; });
    const std::string folder = DefaultDataFolder();
    SetDataArchiveFolder(folder);
    // The game's frames pace themselves on the frame clock rather than the wall clock: each moves it
    // by its own length, once the game's other threads have done what the frame handed them, so that
    // the tour plays the frames it would play in real time, as fast as the machine draws them.
    platform::sdl::SetFramesStepped(true);
    if (!platform::StartUp()) {
        std::fprintf(stderr, "zorel_tour: the platform layer cannot start\n");
        return 1;
    }
    // The opening plays its film; a stretch that begins later does without (film mode 2: none).
    GetEnvironment().Screen().filmMode = g_tour.first == Screen::Film ? 1 : 2;
    GetStrategyLoopSettings().runClockAtSpeed = 0;
    GetStrategyLoopSettings().afterPass = &AfterPass;
    SetFlowObserver(&ObserveFlows);
    NewGameSetupScript script = TourSetupScript();
    SetNewGameSetupScript(&script);
    Player().Install(&CheckFrameLimit, &StepPlayer, &Present);
    // The map's opening is not pictured: the first pass on the map comes before its first picture.
    Player().undrawnOpening = true;
    // Of the other frames only those pictured are shaded: the rest are drawn as ever, but the
    // software renderer leaves the screen and the scene's own passes unrasterised.
    Player().drawnWhenAsked = true;
    {
        CStaticObjectsScope staticObjects;
        (void)AppMain();
    }
    Player().Uninstall();
    frame_services::ResetFrameServices();
    SetFlowObserver(nullptr);
    SetNewGameSetupScript(nullptr);
    platform::ShutDown();
    platform::RemoveEndSignalHandlers();
    const int screens = static_cast<int>(g_tour.last) - static_cast<int>(g_tour.first) + 1;
    std::printf("%d of %d screens pictured\n", g_tour.pictured, screens);
    std::printf("layout check: %d faults on %d screens (%d text boxes on their plates, %d controls of windows)\n",
                g_tour.layoutFaults, g_tour.pictured, g_tour.layoutChecked.texts, g_tour.layoutChecked.controls);
    std::printf("squeezed texts: %d on %d screens\n", g_tour.squeezedTexts, g_tour.pictured);
    return !g_tour.failed && g_tour.layoutFaults == 0 && g_tour.pictured == screens ? 0 : 1;
}
