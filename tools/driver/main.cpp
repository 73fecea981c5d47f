// zorel_driver: runs the game without a screen or a player. It starts the program as the game
// does (the same start-up and the same flows, through the headless back end, on the demo data):
// the setup starts a new game of the scenario, the strategy loop runs the clock for a number of
// game days, then the driver saves to a slot and loads it as a player would from the system menu
// (through the game's save and load flows, worked by mouse and keyboard),
// the resume flow restores the game, and the driver saves the reloaded game again. It prints a
// short summary of the game, the newest entries of its event history, a digest of each saved body (the first is the digest of the final
// game state), the CPU time per game year and the memory used, and how the computer forces'
// walk went: the three-day cycles in which every walked force stepped each of its 28 decision
// handlers once, and the handler steps run. It says which sound managers run and whether the
// music player plays on the last day (the music is read from the data folder).
//
//   zorel_driver [--days N] [--speed 0..2] [--slot 1..50] [--scenario N] [--key N] [--save-at K]
//                [--run-on M] [--march FILE] [--trace 0|1] [--quests 0|1] [--new-force 0|1] [--hero N]
//                [--complete-at K] [--home DIR] [--data DIR] [--edit-data FILE] [--check 0|1]
//                [--profile 0|1] [--map-frames N] [--transfer-pick K] [--battle FILE]
//                [--battle-save-at F] [--after-battle N] [--after-battle-save 0|1] [--order K] [--house-at K] [--council K] [--planner-trace 0|1] [--envoys K]
//                [--own-envoy 0|1] [--share K] [--rewards K] [--sortie K] [--captives 0|1]
//                [--corps K] [--capture K] [--title ROW] [--supreme K]
//
// --days      game days to run (default 60): the clock stops once hour 0 of day N has run
// --speed     the clock speed (default 2, the top speed)
// --slot      the save slot, as numbered in its file name "savedataNN.zrl" (default 1)
// --scenario  the scenario of the new game, 0-99 (default 0)
// --key       the new game's random key, 0-65535 (default 7, not drawn from the clock as the
//             game's own new game does), so that a run repeats exactly
// --save-at   also saves on day K (1 to N-1), loads that slot through the resume flow and plays
//             on to day N: the final digest is then that of the unbroken run. The save is made
//             once the pass of the loop that ran hour 0 of day K has ended, as a player's save
//             from a menu is; the save of the last day is made within its pass, as it always was.
// --run-on    saves on day N, loads that slot through the resume flow and plays M more days (as
//             --save-at N with --days N + M, which it cannot be given with): the final digest is
//             that of the unbroken run of N + M days
// --answers   a file of answers to the story events' questions, one entry number a question (0
//             the first entry, yes); without it, or once it is used up, the first entry
// --battle    a battle script (tools/driver/battle_script.h): armies launched as by --march, the
//             player's officer leading one; the player takes their battle, and the battle mode
//             runs its frames until it closes or the script's frame limit, which ends the run with
//             the battle's end lines and the digests of its records and of the game
// --battle-save-at  with --battle: at battle frame F the game is saved from the battle and loaded
//             through the resume flow (as --save-at does on a day), and the run goes on from there
// --after-battle  with --battle: once the battle has ended and its mode closed, the run goes on N
//             days (as --days counts) and ends with the final digest; --after-battle-save 1 saves
//             and loads the game through the resume flow as soon as the battle has closed
// --planner-trace  1 with --battle: at every planning cycle of the army-level planner, each
//             side's two objectives and each group's members, role and plan kind
// --march     a march script (tools/driver/march_script.h): armies launched at given hours, and
//             every army on the map printed after each hour
// --trace     1 prints, for every day, the order of the steps run at its hour 0 (a run of one
//             step with different arguments as "name xN") and, after its hour 23, how many
//             officers each of the 23 handlers of the officers' own actions took that day
// --quests    1 lets the story events play the player's quests: every offer is accepted and
//             every step event moves its quest on (the counts are printed at the end)
// --events    1 prints each story event as it fires: its day, hour, timing code and id, and each
//             duel, debate and negotiation in a host's hall as the hour that held it ends
// --new-force 1 founds a new force in the set-up's entry step: the first entry officer of age
//             rules force 50 (its base his home city when free, else the first free city) in
//             colour 50, and the driver prints it
// --hero      the set-up goes through the hero-story mode instead: the start menu's hero-story
//             choice, then a click on the chart's card of hero-story scenario N (50-95), which
//             starts its game (a play entry; the key and the rest as for a new game); a scenario
//             not yet opened is opened in the play record first, as a clear would open it. The marks of
//             the hero-story progress that the system data holds are printed after start-up.
// --complete-at  with --hero: on day K (1 to N-1) the hero-story game is won: the driver calls
//             the story's completion itself, as the story events that end a hero-story game do,
//             once the pass of the loop that ran hour 0 of day K has ended. The game goes back to
//             the set-up, whose chart plays the clearing and the openings; the driver prints what
//             the chart showed and the marks, and the run ends there (with --save-at and --run-on
//             it cannot be given). Exit status 0 when the chart showed the scenario's clearing.
// --home      a folder that stands for the user's home: the per-user folders (documents,
//             settings, the single-instance lock) are made under it, never in the real ones
// --data      the folder with "DATA0.ZRL" and "DATA1.ZRL" (default: the folder of this program,
//             else the installed data folder)
// --edit-data an officer editor's data file ("demo_save/editdata.zrl" beside this program holds the
//             demo's registered officers) copied into the save folder before the game starts, so
//             that its registered officers enter the new game; only with --home, so that no
//             player's own file is replaced
// --check     1 checks at every hour 0 that the records agree with each other (posts, city lists,
//             armies and units, towns) and prints on how many days they did not, with the first
//             disagreement
// --profile   1 prints, after the run, the main thread's CPU time by step (app/step_profile.h)
// --map-frames the first N frames of the running clock are drawn with the strategic-map screen
//             open over the map, as a player sees them (every other frame goes undrawn), while the
//             pointer sweeps across the map; the game must end as it does without them
// --transfer-pick  on day K the player's force orders a transfer: the two cities are picked on
//             the strategic map through a map-target selection run answered frame by frame, and
//             the first officer of the first city moves to the second (the driver prints them)
// --order     on day K the player gives the commerce order from the government office's menu,
//             its dialog worked through the headless input (the first candidate city, the first
//             work target, the first officer of its list, OK); the driver prints what it held
// --envoys    on day K the player asks a force for an alliance and then one for a truce from the
//             government office's diplomacy menu, each dialog worked through the headless input
//             (the first city offered on the map, the first envoy's card, OK); the driver prints
//             each letter written
// --own-envoy with 1 the player's officer goes himself as the envoy of --envoys wherever his card
//             is offered (an officer of his own is sent otherwise, as with 0, the default)
// --share     on day K the player redistributes his cities' gold and food from the supplies menu,
//             worked on the map through the headless input (pool everything, spread it over every
//             city, decide); the driver prints how many cities changed
// --stratagems on day K the player orders an investigation of his first city and then a
//             recruiting from the stratagem menu, each dialog worked through the headless input
//             (the first envoy's card, or the first target's card and then the first envoy's, OK);
//             the driver prints each letter written. The officers hiding elsewhere are first
//             brought to that city, where the demo land hides nobody
// --sortie    on day K the player sends a sortie of his own from the military menu, its dialog
//             worked over the map through the headless input (the first target offered that is no
//             city of his own picked and confirmed, the armies composed by the auto plan, OK); the
//             driver prints what marched. Every other sortie dialog (an invitation, an order to
//             join) is declined as without it
// --captives  how the player treats a ruler his officer captures: 0 sets him free (as without
//             it), 1 executes him; the driver prints how many it decided
// --capture   on day K the player's officer, a ruler, takes the ruler of the first other force
//             captive, handed to him by the capture rule as a fallen city hands its captives over;
//             the captive's window (answered as --captives says) decides his fate, and the driver
//             prints the captive, the answer and his state after it
// --title     the row of the state-title list the player clicks when his force is to bear a
//             title, counted in the list's order (0 the first); the list opens as on the screen
//             and is worked through its lines and buttons. Without it (or past its rows) he closes
//             the list without a title
// --supreme   on day K the player's ruler is given the rank below the top and the renown the top
//             asks for, and the month's rank step runs on the spot: it raises him to the top rank,
//             and his force takes its state title through the list (see --title); the driver
//             prints his rank, the list's rows and the title
// --social    on day K the player opens the relationship screen on his officer, takes a shown
//             officer's context menu (a visit of the first officer, by id, it offers one, else a
//             recruiting) and leaves the screen as that entry does; the driver prints what he took
// --rewards   on day K the player, a ruler, opens the rank dialog from the rewards menu and the
//             game quits inside it once a proposal stands (the driver prints whether the records
//             kept it), then hands out ranks in it and confirms, then grants the first treasure of
//             his force's keeping to the first recipient, each worked through the headless input
// --corps     on day K the player, a ruler, founds a new corps from the personnel menu and then
//             gives a transfer order, each dialog worked through the headless input (the first
//             leader's card and his city on the map, OK; a city of the order on the map, the first
//             officer its list may tick there, decide); the demo's officers have too little merit
//             to lead a corps, so the officer who would lead it is first given the merit of the
//             second rank class. The driver prints the corps and the move
// --house-at  on day K the commerce of the player's city is raised to its next facility stage,
//             so that the next month's end offers him a facility, and from then on a facility he
//             may choose is chosen in the house-gain dialog, worked through the headless input (its
//             first facility that can be chosen); without it every such choice is left to the
//             fixed choice
// --council   on day K the player's ruler calls his force's council from the government office's
//             menu, its order dialog worked through the headless input (the first officer offered
//             summoned, OK); in the meeting his proposal and his vote go through their dialogs
// --coalition from day K the game is played at the easy level, and on each day until the player
//             is asked when his force and two others could march on a force, that force is marked
//             for a broken agreement for the day and the quarter month's coalition rule is run
//             then, which may band them against it and invite him (he declines in the dialog, as
//             in every run)
//
// The driver runs on the headless back end's frame clock: a frame moves the clock on by its own
// length instead of waiting for it, so a day takes no real time and the frames, fades and films
// go as they would in real time, the same on every run. The CPU time per game year is that of
// the whole process while the clock runs, from the first hour handled to the last, without the
// start-up, without the saves and reloads and without the driver's own tallies of each hour
// (their CPU time on the main thread), and is printed for each whole game year too; the peak memory is the most the process ever held,
// the memory at the end what it held before the last save; the memory after each whole game year
// is printed on the way.
// Exit status 0 when everything ran and both digests are the same, 1 otherwise, 2 for bad usage.

#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/application.h"
#include "app/call_log.h"
#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/field_operate.h"
#include "app/game_steps.h"
#include "app/main_frame.h"
#include "app/run_frame.h"
#include "app/static_init.h"
#include "app/step_profile.h"
#include "command/force_ai.h"
#include "command/lesson_command.h"
#include "dialogs/city_tech_dlg.h"
#include "dialogs/council_objective_show.h"
#include "dialogs/council_select_win.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "library/social/social_run.h"
#include "lists/bushou_list.h"
#include "lists/info_horyo_list.h"
#include "screens/mapinfo/jishou_log.h"
#include "lists/info_list.h"
#include "lists/army_choice_lists.h"
#include "lists/hensei_choosers.h"
#include "lists/item_list.h"
#include "lists/kingdom_list.h"
#include "dialogs/shiji_dlg.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "dialogs/shobatsu_dlg.h"
#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/game.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "events/match/match_entry.h"
#include "events/story/event_census.h"
#include "events/story/event_runner.h"
#include "tools/driver/event_answers.h"
#include "events/debate/debate_manager.h"
#include "events/duel/duel_manager.h"
#include "events/match/result_cut_ins.h"
#include "dialogs/house_gain_dlg.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/idou_teian_dlg.h"
#include "tools/driver/quest_play.h"
#include "march/figures/gunzei_manager.h"
#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/headless/input_feed.h"
#include "platform/process.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "data/environment.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "screens/strategy_screen.h"
#include "setup/hero_chart_win.h"
#include "setup/hero_story.h"
#include "setup/new_force_dlg.h"
#include "setup/new_game_setup.h"
#include "setup/scenario_select.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "tools/driver/diplomacy_tally.h"
#include "tools/driver/flow_player.h"
#include "tools/driver/force_walk_tally.h"
#include "tools/driver/battle_script.h"
#include "tools/driver/march_script.h"
#include "tools/driver/military_tally.h"
#include "tools/driver/record_check.h"
#include "tools/driver/transfer_pick.h"
#include "tools/driver/order_pick.h"
#include "tools/driver/coalition_player.h"
#include "tools/driver/social_visit.h"
#include "tools/driver/title_choice.h"
#include "ui/system/help_once.h"
#include "turn/quest_fields.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "events/debate/debate_frame.h"
#include "battle/screen/result_ranking_win.h"
#include "battle/war_mode.h"

namespace {

// The newest history entries that the driver prints.
constexpr int kHistoryShown = 10;

struct Options {
    int days = 60;
    int speed = 2;
    int slot = 1;
    int scenario = 0;
    int key = 7;
    int saveAt = -1;
    int runOn = 0;
    int trace = 0;
    int quests = 0;
    int events = 0;
    int newForce = 0;
    int check = 0;
    int profile = 0;
    int hero = -1;
    int completeAt = -1;
    // 0: the armies' figures stay switched off all the run, as while a menu covers the map.
    int figures = 1;
    // Frames of the running clock drawn with the map screen open.
    int mapFrames = 0;
    int transferPickAt = -1;
    int orderAt = -1;
    int envoysAt = -1;
    int ownEnvoy = 0;
    int shareAt = -1;
    int rewardsAt = -1;
    int sortieAt = -1;
    int corpsAt = -1;
    int socialAt = -1;
    int stratagemsAt = -1;
    int houseAt = -1;
    int councilAt = -1;
    // The day of the staged coalition of --coalition.
    int coalitionAt = -1;
    // The row of the state-title list the player takes when his force is to bear a title (-1: he
    // leaves the list without one).
    int titleRow = -1;
    // The player's answer in the captive's window: 0 release, 1 execution (-1: release, not counted).
    int captives = -1;
    // The day of the scripted capture of --capture.
    int captureAt = -1;
    // The day of the scripted rise of --supreme.
    int supremeAt = -1;
    std::string march;
    // The answers to the story events' questions (tools/driver/event_answers.h).
    std::string answers;
    // A battle script (tools/driver/battle_script.h) and the battle frame to save at.
    std::string battle;
    int battleSaveAt = -1;
    // With --battle: the days the run goes on once the battle has closed (0: it ends with the
    // battle), and whether the game is saved and loaded as soon as the battle has closed.
    int afterBattle = 0;
    int afterBattleSave = 0;
    int plannerTrace = 0;
    std::string home;
    std::string data;
    std::string editData;
};

Options g_options;
// The development value of each of a city's facility stages.
constexpr int kDriverHouseStage = 1000;
// The most formations in use and shown at an hour's end: the figures did follow the armies.
std::uint32_t g_mostFormations = 0;
std::uint32_t g_mostShown = 0;
// The frames of the running clock drawn with the map screen open so far.
int g_mapFramesDrawn = 0;
// The scripted transfer of --transfer-pick: due after the pass of its day's hour 0, run once.
bool g_transferDue = false;
bool g_transferDone = false;
// The scripted commerce order of --order, due and run the same way.
bool g_orderDue = false;
bool g_orderDone = false;
// The scripted council of --council, due and run the same way.
bool g_councilDue = false;
bool g_councilDone = false;
// After it, the player looks in at his office each day until its meeting has been held.
bool g_councilMeetingDue = false;
bool g_councilMeetingDone = false;
// The scripted alliance and truce of --envoys.
bool g_envoysDue = false;
bool g_envoysDone = false;
// The scripted investigation and recruiting of --stratagems.
bool g_stratagemsDue = false;
bool g_stratagemsDone = false;
// The scripted redistribution of --share, due and run the same way.
bool g_shareDue = false;
bool g_shareDone = false;
// The scripted sortie of --sortie.
bool g_sortieDue = false;
bool g_sortieDone = false;
// The scripted corps and transfer of --corps.
bool g_corpsDue = false;
bool g_corpsDone = false;
// The scripted capture of --capture.
bool g_captureDue = false;
bool g_captureDone = false;
// The scripted rise of --supreme.
bool g_supremeDue = false;
bool g_supremeDone = false;
// The scripted rewards of --rewards.
bool g_rewardsDue = false;
bool g_rewardsDone = false;
// The scripted screen visit of --social.
bool g_socialDue = false;
bool g_socialDone = false;
// The commerce of the player's city raised for --house-at.
bool g_houseRaised = false;
// Whether the main flow did everything it was asked to, and the round trip gave the same bytes.
bool g_succeeded = false;

// The entry officers as the set-up loaded them: how many, and those dead before the start and
// those not of age, by id.
void PrintEntryOfficers() {
    std::string dead;
    std::string young;
    for (const CBushou* officer : EntryList) {
        if (officer->post == kEntryDeadAtStart) {
            dead += " " + std::to_string(officer->id);
        } else if (!IsEntryOfficerOfAge(*officer)) {
            young += " " + std::to_string(officer->id);
        }
    }
    std::printf("entry officers %zu: dead at the start:%s; not of age:%s\n", EntryList.size(),
                dead.empty() ? " none" : dead.c_str(), young.empty() ? " none" : young.c_str());
}

// The entry step of --new-force: the first entry officer of age founds force 50.
bool FoundDriverNewForce() {
    for (CBushou* officer : EntryList) {
        if (officer->post == kEntryDeadAtStart || !IsEntryOfficerOfAge(*officer)) continue;
        officer->post = kEntryFree;
        SetNewForceRuler(0, officer);
        SetNewForceColour(0, kFirstNewForceColour);
        std::printf("new force %d: ruler %d, base city %d, colour %d\n", kFirstNewForce, officer->id, officer->cityId,
                    GetGameData().forces[kFirstNewForce].colorId);
        return true;
    }
    std::printf("new force: no entry officer of age\n");
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: zorel_driver [--days N] [--speed 0..2] [--slot 1..50] [--scenario 0..99] [--key 0..65535]\n"
                 "                    [--save-at K] [--run-on M] [--march FILE] [--trace 0|1] [--quests 0|1]\n"
                 "                    [--events 0|1] [--answers FILE]\n"
                 "                    [--new-force 0|1] [--hero 50..95] [--complete-at K] [--home DIR] [--data DIR]\n"
                 "                    [--edit-data FILE] [--check 0|1] [--profile 0|1] [--figures 0|1]\n"
                 "                    [--map-frames N] [--transfer-pick K] [--battle FILE]\n"
                 "                    [--battle-save-at F] [--after-battle N] [--after-battle-save 0|1] [--order K] [--house-at K] [--council K] [--planner-trace 0|1]\n"
                 "                    [--envoys K] [--own-envoy 0|1] [--share K] [--rewards K] [--title ROW] [--supreme K]\n"
                 "                    [--sortie K] [--stratagems K] [--captives 0|1] [--corps K] [--capture K]\n"
                 "                    [--social K] [--coalition K]\n");
    return 2;
}

// The captive's window as the player of --captives answers it, counted.
int g_captivesDecided = 0;
bool AnswerCaptiveAsScripted(int /*captiveId*/) {
    ++g_captivesDecided;
    return g_options.captives != 1;
}

bool ParseNumber(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const char* name = argv[i];
        const char* value = argv[i + 1];
        if (std::strcmp(name, "--days") == 0) {
            if (!ParseNumber(value, 0, 65534, &options->days)) return false;
        } else if (std::strcmp(name, "--speed") == 0) {
            if (!ParseNumber(value, 0, 2, &options->speed)) return false;
        } else if (std::strcmp(name, "--slot") == 0) {
            if (!ParseNumber(value, 1, kSaveSlotCount, &options->slot)) return false;
        } else if (std::strcmp(name, "--scenario") == 0) {
            if (!ParseNumber(value, 0, 99, &options->scenario)) return false;
        } else if (std::strcmp(name, "--key") == 0) {
            if (!ParseNumber(value, 0, 0xFFFF, &options->key)) return false;
        } else if (std::strcmp(name, "--save-at") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->saveAt)) return false;
        } else if (std::strcmp(name, "--run-on") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->runOn)) return false;
        } else if (std::strcmp(name, "--trace") == 0) {
            if (!ParseNumber(value, 0, 1, &options->trace)) return false;
        } else if (std::strcmp(name, "--quests") == 0) {
            if (!ParseNumber(value, 0, 1, &options->quests)) return false;
        } else if (std::strcmp(name, "--events") == 0) {
            if (!ParseNumber(value, 0, 1, &options->events)) return false;
        } else if (std::strcmp(name, "--new-force") == 0) {
            if (!ParseNumber(value, 0, 1, &options->newForce)) return false;
        } else if (std::strcmp(name, "--check") == 0) {
            if (!ParseNumber(value, 0, 1, &options->check)) return false;
        } else if (std::strcmp(name, "--profile") == 0) {
            if (!ParseNumber(value, 0, 1, &options->profile)) return false;
        } else if (std::strcmp(name, "--hero") == 0) {
            if (!ParseNumber(value, kFirstHeroScenario, kLastHeroScenario, &options->hero)) return false;
        } else if (std::strcmp(name, "--complete-at") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->completeAt)) return false;
        } else if (std::strcmp(name, "--figures") == 0) {
            if (!ParseNumber(value, 0, 1, &options->figures)) return false;
        } else if (std::strcmp(name, "--map-frames") == 0) {
            if (!ParseNumber(value, 0, 1000000, &options->mapFrames)) return false;
        } else if (std::strcmp(name, "--transfer-pick") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->transferPickAt)) return false;
        } else if (std::strcmp(name, "--order") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->orderAt)) return false;
        } else if (std::strcmp(name, "--envoys") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->envoysAt)) return false;
        } else if (std::strcmp(name, "--stratagems") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->stratagemsAt)) return false;
        } else if (std::strcmp(name, "--own-envoy") == 0) {
            if (!ParseNumber(value, 0, 1, &options->ownEnvoy)) return false;
        } else if (std::strcmp(name, "--share") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->shareAt)) return false;
        } else if (std::strcmp(name, "--sortie") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->sortieAt)) return false;
        } else if (std::strcmp(name, "--corps") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->corpsAt)) return false;
        } else if (std::strcmp(name, "--rewards") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->rewardsAt)) return false;
        } else if (std::strcmp(name, "--social") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->socialAt)) return false;
        } else if (std::strcmp(name, "--house-at") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->houseAt)) return false;
        } else if (std::strcmp(name, "--captives") == 0) {
            if (!ParseNumber(value, 0, 1, &options->captives)) return false;
        } else if (std::strcmp(name, "--capture") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->captureAt)) return false;
        } else if (std::strcmp(name, "--title") == 0) {
            if (!ParseNumber(value, 0, 42, &options->titleRow)) return false;
        } else if (std::strcmp(name, "--supreme") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->supremeAt)) return false;
        } else if (std::strcmp(name, "--council") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->councilAt)) return false;
        } else if (std::strcmp(name, "--coalition") == 0) {
            if (!ParseNumber(value, 1, 65534, &options->coalitionAt)) return false;
        } else if (std::strcmp(name, "--march") == 0) {
            options->march = value;
        } else if (std::strcmp(name, "--answers") == 0) {
            options->answers = value;
        } else if (std::strcmp(name, "--battle") == 0) {
            options->battle = value;
        } else if (std::strcmp(name, "--battle-save-at") == 0) {
            if (!ParseNumber(value, 1, 10000000, &options->battleSaveAt)) return false;
        } else if (std::strcmp(name, "--after-battle") == 0) {
            if (!ParseNumber(value, 1, 10000, &options->afterBattle)) return false;
        } else if (std::strcmp(name, "--after-battle-save") == 0) {
            if (!ParseNumber(value, 0, 1, &options->afterBattleSave)) return false;
        } else if (std::strcmp(name, "--planner-trace") == 0) {
            if (!ParseNumber(value, 0, 1, &options->plannerTrace)) return false;
        } else if (std::strcmp(name, "--home") == 0) {
            options->home = value;
        } else if (std::strcmp(name, "--data") == 0) {
            options->data = value;
        } else if (std::strcmp(name, "--edit-data") == 0) {
            options->editData = value;
        } else {
            return false;
        }
    }
    if (!options->editData.empty() && options->home.empty()) return false;
    // Running on is a save on the way at the end of the N days, made as a player's save from a
    // menu is, and M days more.
    if (options->runOn > 0) {
        if (options->saveAt >= 0 || options->days < 1 || options->days + options->runOn > 65534) return false;
        options->saveAt = options->days;
        options->days += options->runOn;
    }
    // The completion of a hero-story game ends the run before the last day, without saves.
    if (options->completeAt >= 0 &&
        (options->hero < 0 || options->saveAt >= 0 || options->completeAt >= options->days)) {
        return false;
    }
    // The save on the way comes before the last day.
    return options->saveAt < options->days;
}

// Points every per-user folder of the platform layer into the given folder.
bool UseHome(const std::string& folder) {
    std::error_code error;
    const std::string root = std::filesystem::absolute(folder, error).string();
    if (error) return false;
    const std::string home = root + "/home";
    const std::string config = root + "/config";
    const std::string runtime = root + "/runtime";
    if (!platform::CreateFolders(home) || !platform::CreateFolders(config) || !platform::CreateFolders(runtime)) {
        return false;
    }
    // The single-instance lock only lives in a folder that no one else may write to.
    if (::chmod(runtime.c_str(), 0700) != 0) return false;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    return true;
}

// Puts the officer editor's data file where the game's start-up reads it.
bool PlaceEditData(const std::string& file) {
    std::string bytes;
    std::string path;
    if (!platform::ReadWholeFile(file, bytes) || !CreateUserDataSubfolder(platform::kSaveDataFolderName) ||
        !EditDataPath(path)) {
        return false;
    }
    return platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// FNV-1a over the bytes, 64 bits.
std::uint64_t Digest(const void* bytes, std::uint32_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::uint32_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

void PrintSummary(const char* what) {
    const CGame& game = GetGameData();
    std::printf("%s: scenario %d, day %u, hour %u: year %d, month %d, day %d\n", what, game.state.scenarioNo,
                game.GetDayCount(), game.state.hour, game.GetYear(), game.GetMonth() + 1, game.GetDayOfMonth() + 1);
    // The records exist for every id; a force is in the game with a ruler, a city with a corps.
    int forces = 0;
    for (const CForce& force : game.forces) {
        if (force.IsValid() && force.rulerId < CBushou::kCount) ++forces;
    }
    int cities = 0;
    for (const CCity& city : game.cities) {
        if (city.IsValid() && city.gundanId < CGundan::kCount) ++cities;
    }
    std::printf("%s: forces %d, cities held %d, towns %zu\n", what, forces, cities, game.townList.Size());
    int byState[9] = {};
    for (const CBushou& officer : game.bushous) {
        if (!officer.IsValid()) continue;
        ++byState[officer.state <= 7 ? officer.state : 8];
    }
    std::printf("%s: officers by state:", what);
    for (int s = 0; s <= 7; ++s) std::printf(" %d:%d", s, byState[s]);
    std::printf(" none:%d\n", byState[8]);
    // Every scheduled action is free or running with its leader linked to it; any other is broken.
    int byKind[CBushouBehavior::kKindCount] = {};
    int free = 0;
    int broken = 0;
    for (const CBushouBehavior& action : game.bushouBehaviors) {
        if (action.kind >= CBushouBehavior::kKindCount) {
            ++free;
            continue;
        }
        const int leader = action.GetBushouId(0);
        if (leader < 0 || game.bushous[static_cast<std::size_t>(leader)].behaviorId != static_cast<int>(action.id))
            ++broken;
        ++byKind[action.kind];
    }
    std::printf("%s: scheduled actions free %d, broken %d, running by kind:", what, free, broken);
    for (int k = 0; k < CBushouBehavior::kKindCount; ++k)
        if (byKind[k] != 0) std::printf(" %d:%d", k, byKind[k]);
    std::printf("\n");
    std::printf("%s: play time %" PRIu32 " (1/60 s)\n", what, game.state.playTime);
}

// An entry's text as the terminal shows it: the markup's escape byte as "\e", the rest from
// code page 950.
std::string ShownText(const char* text) {
    std::string shown;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\x1b') {
            shown += "\\e";
        } else {
            shown += *p;
        }
    }
    return platform::Cp950ToUtf8(shown);
}

// The newest entries of the event history, newest first: day, title and text.
void PrintHistory(const char* what, int most) {
    const CGame& game = GetGameData();
    std::printf("%s: history entries %d\n", what, game.state.jishouCount);
    for (int n = 0; n < most; ++n) {
        const int index = GetJishouIndex(n);
        if (index < 0) break;
        const CJishou& entry = game.jishous[static_cast<std::size_t>(index)];
        std::printf("%s: history day %u [%s] %s\n", what, entry.day, ShownText(entry.title.data()).c_str(),
                    ShownText(entry.text.data()).c_str());
    }
}

// The CPU time of the whole process, in seconds.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The CPU time of the calling thread, in seconds.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// What the process holds now and the most it ever held, in KiB.
long ResidentKib() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKib() {
    rusage usage{};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

// The CPU time over the stretches of play in which the clock runs: a stretch opens at the first
// hour handled after the start or after a game reloaded on the way resumes, and closes before a
// save, so that neither start-up, the saves nor the reloads count. The game hours are counted from the hour a
// stretch opens at (the first one handled, or the hour the reloaded game was saved at, whose next
// hour it plays first) to its last, so that a run saved on the way counts as many as the unbroken
// one. The driver's tallies of an hour in an open stretch are taken off it: they are no part of
// the game.
class PlayMeter {
public:
    void OnHour(int absoluteHour, double tallySeconds) {
        if (open_) {
            excluded_ += tallySeconds;
        } else {
            Open(armed_ ? armedHour_ : absoluteHour);
            armed_ = false;
        }
        lastHour_ = absoluteHour;
    }
    // A reloaded game: the stretch opens at its first hour handled, as the first one does (the
    // set-up of the map before it is no more counted than at the start), and counts its hours
    // from the hour it was saved at.
    void OpenAtNextHour(int savedHour) {
        armed_ = true;
        armedHour_ = savedHour;
    }
    void Close() {
        if (!open_) return;
        open_ = false;
        cpu_ += ProcessCpuSeconds() - startCpu_ - excluded_;
        hours_ += lastHour_ - firstHour_;
    }
    [[nodiscard]] double Cpu() const { return cpu_; }
    // With the open stretch up to now.
    [[nodiscard]] double CpuSoFar() const {
        return cpu_ + (open_ ? ProcessCpuSeconds() - startCpu_ - excluded_ : 0.0);
    }
    [[nodiscard]] long Hours() const { return hours_; }

private:
    bool open_ = false;
    bool armed_ = false;
    int armedHour_ = 0;
    int firstHour_ = 0;
    int lastHour_ = 0;
    double startCpu_ = 0;
    // The tallies' time in the open stretch.
    double excluded_ = 0;
    double cpu_ = 0;
    long hours_ = 0;

    void Open(int absoluteHour) {
        open_ = true;
        firstHour_ = absoluteHour;
        startCpu_ = ProcessCpuSeconds();
        excluded_ = 0;
    }
};

constexpr int kDaysPerYear = 30 * 12;
constexpr long kHoursPerYear = 24L * kDaysPerYear;

// Where the run stands: playing towards the last day (or towards the save on the way), the game
// saved on the way being reloaded, the saved game of the last day being reloaded, done.
// A hero-story game that was won goes back to the set-up, whose chart shows what changed.
enum class Phase { Playing, ReloadingOnTheWay, Reloading, Completed, Done };
Phase g_phase = Phase::Playing;
bool g_saveOnTheWayDue = false;
// --after-battle: the battle has ended, and the days after it have been set.
bool g_battleOver = false;
bool g_afterBattleArmed = false;
bool g_completionDue = false;
bool g_savedOnTheWay = false;
std::vector<int> g_monthDays;
std::uint64_t g_savedDigest = 0;
std::vector<MarchLaunch> g_march;
BattleScript g_battle;
PlayMeter g_meter;
long g_residentAtEnd = 0;
double g_cpuAtYearStart = 0;

// Saves to the slot and loads it as a player does, through the save and load flows: the body is
// left pending for the resume flow. The digest is of the body as it came back from the file.
bool SaveAndLoad(int slot, std::uint64_t* digest) {
    StepScope saving(ProfileStep::kSaveLoad, true);
    // The windows of the flows are drawn, as a player sees them.
    SetFramesUnseen(false);
    // The comment a player would type: the day (the comment takes no Latin letters).
    const std::string comment = std::to_string(GetGameData().GetDayCount());
    if (!PlaySaveFlow(slot, comment)) {
        std::fprintf(stderr, "zorel_driver: the save flow did not save to slot %d\n", slot + 1);
        return false;
    }
    SSaveSlotHeader header;
    InitSaveHeader(header);
    if (ProbeSaveSlot(slot, &header)) std::printf("saved to slot %d: \"%s\"\n", slot + 1, header.comment.data());
    if (!PlayLoadFlow(slot) || PendingLoadBuffer == nullptr) {
        std::fprintf(stderr, "zorel_driver: the load flow did not load slot %d\n", slot + 1);
        return false;
    }
    *digest = Digest(PendingLoadBuffer, PendingLoadSize);
    return true;
}

// The check of the reloaded game: saved and read back directly, without the flows.
bool SaveAndRead(int slot, std::uint64_t* digest) {
    StepScope saving(ProfileStep::kSaveLoad, true);
    if (!WriteSaveSlot(slot, nullptr)) {
        std::fprintf(stderr, "zorel_driver: cannot save to slot %d\n", slot + 1);
        return false;
    }
    if (!ReadSaveSlot(slot) || PendingLoadBuffer == nullptr) {
        std::fprintf(stderr, "zorel_driver: cannot read slot %d back\n", slot + 1);
        return false;
    }
    *digest = Digest(PendingLoadBuffer, PendingLoadSize);
    return true;
}

// Ends play on the map as a menu entry does: the loop leaves, and the frame's state tells the
// main flow what follows (a pending body: the resume; quit otherwise).
void LeavePlay(int frameState) {
    StrategyLoopMode = kLoopLeave;
    if (CFrame* frame = GetCurrentFrame()) frame->state = frameState;
}

// At the end of the pass of hour 0 of the day of the save on the way: saves and loads the slot as
// the player would.
void SaveOnTheWay() {
    g_saveOnTheWayDue = false;
    g_meter.Close();
    g_savedOnTheWay = true;
    std::uint64_t digest = 0;
    if (!SaveAndLoad(g_options.slot - 1, &digest)) {
        LeavePlay(kFrameQuit);
        return;
    }
    std::printf("saved on day %d: digest %016" PRIx64 "\n", g_options.saveAt, digest);
    g_phase = Phase::ReloadingOnTheWay;
    LeavePlay(kFrameLeavePlay);
}

// The hero-story marks of the play record: the scenarios cleared and those opened.
void PrintHeroMarks(const char* when) {
    std::printf("hero-story marks %s: cleared", when);
    for (int n = kFirstHeroScenario; n <= kLastHeroScenario; ++n)
        if (IsHeroScenarioCleared(n)) std::printf(" %d", n);
    std::printf("; opened");
    for (int n = kFirstHeroScenario; n <= kLastHeroScenario; ++n)
        if (IsHeroScenarioOpened(n, false)) std::printf(" %d", n);
    std::printf("\n");
}

// The chart after the won game takes input again: what it showed, and the marks.
void OnChartAfterCompletion(const CHeroChartWin& chart) {
    std::printf("chart: showed the clearing of %d, the opening of %d and the branch opening of %d\n",
                chart.lastCleared, chart.lastOpened, chart.lastBranchOpened);
    PrintHeroMarks("after the chart");
    g_succeeded = chart.lastCleared == g_options.hero && IsHeroScenarioCleared(g_options.hero);
    g_phase = Phase::Done;
}

void PrintMeasures();

// At the end of the pass of hour 0 of the day of the completion: the hero-story game is won.
void CompleteHeroGame() {
    g_completionDue = false;
    SetFramesUnseen(false);
    g_meter.Close();
    g_residentAtEnd = ResidentKib();
    std::printf("completing hero-story scenario %d on day %d\n", g_options.hero, g_options.completeAt);
    PrintSummary("completed");
    PrintMeasures();
    g_phase = Phase::Completed;
    CompleteHeroScenario();
}

// What the quest play did, and the player's quest record now.
void PrintQuests() {
    const SQuestPlayCounts& counts = GetQuestPlayCounts();
    CPlayer& p = GetGameData().player;
    int finished = 0;
    for (int q = 0; q < CQuest::kCount; ++q)
        if (quest_fields::IsQuestFinished(p, q)) ++finished;
    const int running = quest_fields::QuestId(p);
    std::printf("quests: offered %d, first steps %d, second steps %d, reports %d, finished %d\n", counts.offers,
                counts.firstSteps, counts.secondSteps, counts.reports, finished);
    std::printf("quests: the player's officer %d in city %d\n", GetPlayerBushouId(),
                GetPlayerBushou() == nullptr ? -1 : GetPlayerBushou()->GetPresentCityId());
    if (running < CQuest::kCount)
        std::printf("quests: quest %d runs in state %d\n", running, quest_fields::QuestState(p));
    else
        std::printf("quests: none runs\n");
}

// The day's steps at hour 0, in order: the first word of each call, a run of one word as "name xN".
void PrintDaySteps(int day, const std::vector<std::string>& calls) {
    std::printf("day %d steps:", day);
    for (std::size_t i = 0; i < calls.size();) {
        const std::string name = calls[i].substr(0, calls[i].find(' '));
        std::size_t n = i + 1;
        while (n < calls.size() && calls[n].substr(0, calls[n].find(' ')) == name) ++n;
        std::printf(" %s", name.c_str());
        if (n - i > 1) std::printf(" x%zu", n - i);
        i = n;
    }
    std::printf("\n");
}

void PrintDayHits(int day) {
    std::printf("day %d hits:", day);
    const std::uint32_t* hits = GetBushouActionHandlerHits();
    for (int h = 0; h < kBushouActionHandlerCount; ++h) std::printf(" %u", hits[h]);
    std::printf("\n");
    ClearBushouActionHandlerHits();
}

// The five month drivers write their names first; their steps follow under names of their own.
bool IsMonthDriverCall(const std::string& call) {
    for (const char* driver : {"ProcessJanuary", "ProcessApril", "ProcessJuly", "ProcessOctober", "ProcessOrdinaryMonth"})
        if (call == driver) return true;
    return false;
}

// The scheduled actions started while the clock ran, by kind: a running record whose kind, start
// day or leader differs from what the last hour saw has been started since.
std::array<std::uint32_t, CBushouBehavior::kCount> g_actionSeen{};
std::array<int, CBushouBehavior::kKindCount> g_actionsStarted{};

void CountStartedActions() {
    const CGame& game = GetGameData();
    for (std::size_t i = 0; i < game.bushouBehaviors.size(); ++i) {
        const CBushouBehavior& action = game.bushouBehaviors[i];
        if (action.kind >= CBushouBehavior::kKindCount) {
            g_actionSeen[i] = 0;
            continue;
        }
        const std::uint32_t seen = (std::uint32_t{action.startDay} << 16) |
                                   (static_cast<std::uint32_t>(action.GetBushouId(0) + 1) << 6) | action.kind;
        if (seen != g_actionSeen[i]) ++g_actionsStarted[action.kind];
        g_actionSeen[i] = seen;
    }
}

void PrintStartedActions() {
    std::printf("scheduled actions started by kind:");
    for (std::size_t k = 0; k < g_actionsStarted.size(); ++k)
        if (g_actionsStarted[k] != 0) std::printf(" %zu:%d", k, g_actionsStarted[k]);
    std::printf("\n");
}

// The mission letters handed out while the clock ran, by kind (a letter in use whose kind or
// holder differs from what the last hour saw has been handed out since: the development and
// training orders are kinds 0-2, 11 and 12, the council orders 40-42), and the council objectives
// set (a force, corps or city whose next-council day moved on held a council that decided one).
std::array<std::uint32_t, CNinmujou::kCount> g_letterSeen{};
std::array<int, 60> g_lettersIssued{};
std::array<std::uint16_t, CForce::kCount + CGundan::kCount + CCity::kCount> g_councilDaySeen{};
int g_councilObjectives = 0;

// Also notes every letter's kind for the diplomacy tally (0xFF out of use), so that the letters'
// records are walked once an hour.
void CountIssuedLetters(LetterKinds& kinds) {
    const CGame& game = GetGameData();
    for (std::size_t i = 0; i < game.ninmujous.size(); ++i) {
        const CNinmujou& letter = game.ninmujous[i];
        // The records are the letters themselves: the test needs no call through the record's table.
        kinds[i] = letter.CNinmujou::IsValid() ? letter.letterKind : std::uint8_t{0xFF};
        if (letter.letterKind >= g_lettersIssued.size()) {
            g_letterSeen[i] = 0;
            continue;
        }
        const std::uint32_t seen = (static_cast<std::uint32_t>(letter.GetBushouId(0) + 1) << 8) | letter.letterKind;
        if (seen != g_letterSeen[i]) ++g_lettersIssued[letter.letterKind];
        g_letterSeen[i] = seen;
    }
    std::size_t n = 0;
    const auto note = [&n](std::uint16_t day) {
        if (day != g_councilDaySeen[n] && day != 0) ++g_councilObjectives;
        g_councilDaySeen[n++] = day;
    };
    for (const CForce& f : game.forces) note(f.policyDueDay);
    for (const CGundan& g : game.gundans) note(g.policyDueDay);
    for (const CCity& c : game.cities) note(c.policyDueDay);
}

void PrintIssuedLetters() {
    std::printf("mission letters handed out by kind:");
    for (std::size_t k = 0; k < g_lettersIssued.size(); ++k)
        if (g_lettersIssued[k] != 0) std::printf(" %zu:%d", k, g_lettersIssued[k]);
    std::printf("\n");
    std::printf("councils that set an objective: %d\n", g_councilObjectives);
}

// After the work of every new hour in the strategy loop: notes the days on which a month driver
// ran, at hour 0 of the last day saves and loads the slot as the player would, and at hour 0 of
// the day of the save on the way has that save made at the end of the pass.
// The duels, debates and negotiations in the hall the hour settled, from the copies of their
// requests, which no scene reads between hours; the copies are cleared once told.
void PrintSettledMatches(int day, int hour) {
    if (g_CurrentDuelRequest.first >= 0)
        std::printf("duel settled: day %d hour %d officers %d %d result %d valid %d\n", day, hour, g_CurrentDuelRequest.first,
                    g_CurrentDuelRequest.second, DuelMatchResult().result, DuelMatchResult().valid);
    if (g_CurrentDebateRequest.first >= 0)
        std::printf("debate settled: day %d hour %d officers %d %d result %d valid %d\n", day, hour, g_CurrentDebateRequest.first,
                    g_CurrentDebateRequest.second, DebateMatchResult().result, DebateMatchResult().valid);
    // A mission letter negotiated in the host's hall (with or without a debate in it).
    if (g_CurrentDebateRequest.missionDebate != 0)
        std::printf("negotiation held in the hall: day %d hour %d envoy %d host %d letter kind %d result %d valid %d\n", day, hour,
                    g_CurrentDebateRequest.parties[0], g_CurrentDebateRequest.parties[2], g_CurrentDebateRequest.missionKind,
                    DebateMatchResult().result, DebateMatchResult().valid);
    g_CurrentDuelRequest = DuelRequest{};
    g_CurrentDebateRequest = DebateRequest{};
}

// The player's city of --house-at: its commerce at least its next facility stage.
// The codes the loaded story scripts use, each kind on one line with its record count, and a
// line for every code the game has no work for.
void PrintEventCodeCensus() {
    const EventCodeCensus census = TakeEventCodeCensus();
    struct Family {
        const char* name;
        const std::map<std::int32_t, int>* codes;
        bool (*built)(std::int32_t);
    };
    const Family families[] = {{"conditions", &census.conditions, &IsEventConditionBuilt},
                               {"actions", &census.actions, &IsEntryActionBuilt},
                               {"commands", &census.commands, &IsEventCommandBuilt}};
    for (const Family& f : families) {
        std::printf("event codes: %s %zu:", f.name, f.codes->size());
        for (const auto& [code, records] : *f.codes) std::printf(" %d x%d", code, records);
        std::printf("\n");
    }
    for (const Family& f : families) {
        for (const auto& [code, records] : *f.codes) {
            if (f.codes == &census.commands && IsEventCommandWithoutEffect(code))
                std::printf("event code without effect by its rule: command %d\n", code);
            else if (!f.built(code))
                std::printf("event code does nothing: %.*s %d\n", static_cast<int>(std::strlen(f.name) - 1), f.name, code);
        }
    }
}

void RaisePlayersCityCommerce() {
    g_houseRaised = true;
    const CBushou* player = GetPlayerBushou();
    CCity* city = player != nullptr ? FindCity(player->GetPresentCityId()) : nullptr;
    if (city == nullptr) {
        std::printf("house stage: the player stands in no city\n");
        return;
    }
    // The stage after the facilities built so far.
    int built = 0;
    for (std::size_t i = 0; i < CCity::kHouseSlots; ++i) built += city->shougyouHouseLevel[i] != 0 ? 1 : 0;
    city->shougyou = static_cast<std::uint16_t>(std::max<int>(city->shougyou, (built + 1) * kDriverHouseStage));
    std::printf("house stage: city %d's commerce raised to %d\n", city->GetId(), city->shougyou);
}

void OnHour(int hour) {
    const double talliesFrom = ThreadCpuSeconds();
    g_mostFormations = std::max(g_mostFormations, GetGunzeiManager().FormationCount());
    g_mostShown = std::max(g_mostShown, GetGunzeiManager().VisibleCount());
    if (g_options.profile != 0 && !IsStepProfileOn() && g_phase == Phase::Playing) StartStepProfile();
    StepScope tallies(ProfileStep::kDriverTallies);
    CGame& game = GetGameData();
    const std::vector<std::string> calls = TakeCallLog();
    for (const std::string& call : calls) {
        if (IsMonthDriverCall(call)) g_monthDays.push_back(game.GetDayCount());
    }
    if (g_phase != Phase::Playing) return;
    // No one looks at the frames while the clock runs: they go undrawn until a save's flows or
    // the hero-story chart. The set-up and the flows are drawn, as their windows go by what
    // they drew; so are the first frames of play that --map-frames asks for.
    SetFramesUnseen(g_mapFramesDrawn >= g_options.mapFrames);
    CountStartedActions();
    TallyForceWalkHour();
    TallyMilitaryHour();
    if (g_options.check != 0) CheckRecordsAtHour(hour);
    static LetterKinds letterKinds;
    CountIssuedLetters(letterKinds);
    TallyDiplomacyHour(hour, letterKinds);
    if (g_options.trace != 0 && hour == 0) PrintDaySteps(game.GetDayCount(), calls);
    if (g_options.trace != 0 && hour == 23) PrintDayHits(game.GetDayCount());
    // What the scripts below do is the game's work, as a player's orders are.
    const double tallySeconds = ThreadCpuSeconds() - talliesFrom;
    if (!g_options.march.empty()) RunMarchScriptHour(g_march, static_cast<int>(game.GetDayCount()), hour);
    if (!g_options.battle.empty()) RunBattleScriptHour(g_battle, static_cast<int>(game.GetDayCount()), hour);
    if (g_options.quests != 0 && hour == 1) PlayQuestVisitor(game.GetDayCount());
    static bool censusPrinted = false;
    if (g_options.events != 0 && !censusPrinted) {
        censusPrinted = true;
        PrintEventCodeCensus();
    }
    for (const SFiredEvent& e : TakeFiredEvents())
        if (g_options.events != 0)
            std::printf("event fired: day %d hour %d timing %d id %d\n", e.day, e.hour, e.timing, e.eventId);
    if (g_options.events != 0) PrintSettledMatches(static_cast<int>(game.GetDayCount()), hour);
    g_meter.OnHour(static_cast<int>(game.GetDayCount()) * 24 + hour, tallySeconds);
    if (hour != 0) return;
    if (g_options.transferPickAt >= 0 && !g_transferDone && game.GetDayCount() >= g_options.transferPickAt) g_transferDue = true;
    if (g_options.orderAt >= 0 && !g_orderDone && game.GetDayCount() >= g_options.orderAt) g_orderDue = true;
    if (g_options.envoysAt >= 0 && !g_envoysDone && game.GetDayCount() >= g_options.envoysAt) g_envoysDue = true;
    if (g_options.stratagemsAt >= 0 && !g_stratagemsDone && game.GetDayCount() >= g_options.stratagemsAt)
        g_stratagemsDue = true;
    if (g_options.shareAt >= 0 && !g_shareDone && game.GetDayCount() >= g_options.shareAt) g_shareDue = true;
    if (g_options.sortieAt >= 0 && !g_sortieDone && game.GetDayCount() >= g_options.sortieAt) g_sortieDue = true;
    if (g_options.rewardsAt >= 0 && !g_rewardsDone && game.GetDayCount() >= g_options.rewardsAt) g_rewardsDue = true;
    if (g_options.corpsAt >= 0 && !g_corpsDone && game.GetDayCount() >= g_options.corpsAt) g_corpsDue = true;
    if (g_options.captureAt >= 0 && !g_captureDone && game.GetDayCount() >= g_options.captureAt) g_captureDue = true;
    if (g_options.supremeAt >= 0 && !g_supremeDone && game.GetDayCount() >= g_options.supremeAt) g_supremeDue = true;
    if (g_options.socialAt >= 0 && !g_socialDone && game.GetDayCount() >= g_options.socialAt) g_socialDue = true;
    if (g_options.houseAt >= 0 && !g_houseRaised && game.GetDayCount() >= g_options.houseAt) RaisePlayersCityCommerce();
    if (g_options.councilAt >= 0 && !g_councilDone && game.GetDayCount() >= g_options.councilAt) g_councilDue = true;
    if (g_councilDone && !g_councilMeetingDone) g_councilMeetingDue = true;
    if (g_options.coalitionAt >= 0 && game.GetDayCount() >= g_options.coalitionAt) StageCoalitionInvitation();
    if (game.GetDayCount() > 0 && game.GetDayCount() % kDaysPerYear == 0) {
        std::printf("memory after game year %d: %ld KiB\n", game.GetDayCount() / kDaysPerYear, ResidentKib());
        const double cpu = g_meter.CpuSoFar();
        std::printf("cpu in game year %d: %.3f s\n", game.GetDayCount() / kDaysPerYear, cpu - g_cpuAtYearStart);
        g_cpuAtYearStart = cpu;
    }
    if (g_options.completeAt >= 0 && game.GetDayCount() >= g_options.completeAt) {
        g_completionDue = true;
        return;
    }
    if (g_options.saveAt >= 0 && !g_savedOnTheWay && game.GetDayCount() >= g_options.saveAt) {
        g_saveOnTheWayDue = true;
        return;
    }
    if (game.GetDayCount() < g_options.days) return;

    g_meter.Close();
    g_residentAtEnd = ResidentKib();
    std::printf("ran %d days at speed %d\n", g_options.days, g_options.speed);
    std::printf("sound: music %s, effects %s, voices %s\n", GetActiveBgmManager() != nullptr ? "on" : "off",
                GetActiveSeManager() != nullptr ? "on" : "off", GetActiveVoiceManager() != nullptr ? "on" : "off");
    // The music is read from the data set's folder, whatever folder the driver runs in.
    std::printf("music player: %s\n", IsBgmPlaying() ? "playing" : "silent");
    std::printf("month driver ran on days:");
    for (int day : g_monthDays) std::printf(" %d", day);
    std::printf("\n");
    PrintStartedActions();
    PrintForceWalkTally();
    PrintMilitaryTally();
    if (g_options.check != 0) PrintRecordCheck();
    PrintIssuedLetters();
    PrintDiplomacyTally();
    if (g_options.quests != 0) PrintQuests();
    PrintSummary("saved");
    PrintHistory("saved", kHistoryShown);
    if (!SaveAndLoad(g_options.slot - 1, &g_savedDigest)) {
        LeavePlay(kFrameQuit);
        return;
    }
    g_phase = Phase::Reloading;
    LeavePlay(kFrameLeavePlay);
}

// The strategic-map screen as a player has it over the map: its windows and its on-map plates shown.
void OpenDriverMapScreen() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.SetMapHudShown(true);
    screen.ShowOnMapInfoWins(true);
}

// A pass of the running clock drawn with the map screen open: the screen's on-map windows shown,
// and the pointer moved on across the map (right and down, then back), as a player's hand wanders.
void DrawMapScreenPass() {
    if (g_phase != Phase::Playing || g_mapFramesDrawn >= g_options.mapFrames) return;
    if (g_mapFramesDrawn == 0) OpenDriverMapScreen();
    constexpr int kSweep = 50;
    const int sign = (g_mapFramesDrawn / kSweep) % 2 == 0 ? 1 : -1;
    platform::HeadlessInput::PushMouseMove(7 * sign, 4 * sign);
    if (++g_mapFramesDrawn == g_options.mapFrames) SetFramesUnseen(true);
}

// The transfer of --transfer-pick, between two passes of the strategy loop as a player's order is.
void RunDueTransfer() {
    g_transferDue = false;
    g_transferDone = true;
    std::string report;
    std::printf("%s\n", RunScriptedTransfer(&report) ? report.c_str() : "transfer: no two cities with an officer to move");
}

// The commerce order of --order, between two passes of the strategy loop as the office's menu runs it.
void RunDueOrder() {
    g_orderDue = false;
    g_orderDone = true;
    std::string report;
    (void)RunScriptedCommerceOrder(&report);
    std::printf("%s\n", report.c_str());
}

// The force council of --council, between two passes as the office's council menu runs it.
void RunDueCouncilOrder() {
    g_councilDue = false;
    g_councilDone = true;
    std::string report;
    (void)RunScriptedCouncilOrder(&report);
    std::printf("%s\n", report.c_str());
}

// The alliance and the truce of --envoys, run the same way; the long runs' decline of an envoy's
// proposal stands aside while the player works the dialogs himself.
void RunDueEnvoys() {
    g_envoysDue = false;
    g_envoysDone = true;
    InstallEnvoyDialogDouble(nullptr);
    for (const std::string& line : RunScriptedEnvoyCommands(g_options.ownEnvoy != 0)) std::printf("%s\n", line.c_str());
    InstallEnvoyDialogDouble([](std::string_view, void*) { return false; });
}

// The investigation and the recruiting of --stratagems, run the same way.
void RunDueStratagems() {
    g_stratagemsDue = false;
    g_stratagemsDone = true;
    InstallEnvoyDialogDouble(nullptr);
    for (const std::string& line : RunScriptedStratagemCommands()) std::printf("%s\n", line.c_str());
    InstallEnvoyDialogDouble([](std::string_view, void*) { return false; });
}

// The redistribution of --share, between two passes of the strategy loop as the menu runs it.
void RunDueShare() {
    g_shareDue = false;
    g_shareDone = true;
    std::string report;
    (void)RunScriptedRedistribution(&report);
    std::printf("%s\n", report.c_str());
}

// The sortie of --sortie, between two passes of the strategy loop as the military menu runs it.
void RunDueSortie() {
    g_sortieDue = false;
    g_sortieDone = true;
    std::string report;
    (void)RunScriptedSortie(&report);
    std::printf("%s\n", report.c_str());
}

// The corps and transfer of --corps, between two passes of the strategy loop as the menu runs them.
void RunDueCorps() {
    g_corpsDue = false;
    g_corpsDone = true;
    for (const std::string& line : RunScriptedCorpsAndTransfer()) std::printf("%s\n", line.c_str());
}

// The rewards of --rewards, between two passes of the strategy loop as the menu runs them.
void RunDueRewards() {
    g_rewardsDue = false;
    g_rewardsDone = true;
    for (const std::string& line : RunScriptedRewards()) std::printf("%s\n", line.c_str());
}

// The capture of --capture, between two passes of the strategy loop: the ruler of the first
// other force is handed to the player's officer, as a fallen city hands its captives over.
void RunDueCapture() {
    g_captureDue = false;
    g_captureDone = true;
    CBushou* player = FindBushou(GetPlayerBushouId());
    if (player == nullptr || !IsBushouRuler(player)) {
        std::printf("capture: the player's officer rules no force\n");
        return;
    }
    const int own = GetBushouForceId(player);
    CBushou* captive = nullptr;
    int force = -1;
    for (const CForce& f : GetGameData().forces) {
        if (!f.IsValid() || static_cast<int>(f.id) == own) continue;
        captive = FindBushou(ReadBushouId(f.rulerId));
        force = static_cast<int>(f.id);
        if (captive != nullptr) break;
    }
    if (captive == nullptr) {
        std::printf("capture: no other force has a ruler\n");
        return;
    }
    const int decided = g_captivesDecided;
    TakeCaptive(captive, player, nullptr, ReadCityId(player->cityId), true, 0);
    std::printf("capture: ruler %d of force %d taken by the player's officer %d, window run %d, %s; state now %d\n",
                captive->id, force, player->id, g_captivesDecided - decided,
                g_options.captives == 1 ? "executed" : "released", ReadBushouState(captive));
}

// The screen visit of --social, between two passes of the strategy loop as the map's button runs it.
void RunDueSocial() {
    g_socialDue = false;
    g_socialDone = true;
    std::string report;
    (void)RunScriptedSocialVisit(&report);
    std::printf("%s\n", report.c_str());
}

void AfterPass() {
    DrawMapScreenPass();
    if (g_phase == Phase::Playing && !g_options.battle.empty()) {
        const BattleScriptStep step = g_battleOver ? BattleScriptStep::Go : StepBattleScript(g_battle);
        if (step == BattleScriptStep::End && g_options.afterBattle > 0) {
            // The battle ran as the script asks; the run goes on once the battle mode has closed.
            g_battleOver = true;
        } else if (step == BattleScriptStep::End) {
            // The battle ran as the script asks: the run ends there.
            g_succeeded = true;
            RequestQuit();
        }
        if (g_battleOver && !g_afterBattleArmed && (GetWarMode() == nullptr || GetWarMode()->state == kWarStateIdle)) {
            g_afterBattleArmed = true;
            const int today = static_cast<int>(GetGameData().GetDayCount());
            g_options.days = today + g_options.afterBattle;
            std::printf("the battle has closed on day %d: the run goes on to day %d\n", today, g_options.days);
            if (g_options.afterBattleSave != 0 && !g_savedOnTheWay) {
                g_options.saveAt = today;
                g_saveOnTheWayDue = true;
            }
        }
        if (step == BattleScriptStep::Save) {
            g_options.saveAt = static_cast<int>(GetGameData().GetDayCount());
            g_saveOnTheWayDue = true;
        }
    }
    if (g_phase == Phase::Playing && g_transferDue) RunDueTransfer();
    if (g_phase == Phase::Playing && g_orderDue) RunDueOrder();
    if (g_phase == Phase::Playing && g_councilDue) RunDueCouncilOrder();
    if (g_phase == Phase::Playing && g_councilMeetingDue) {
        g_councilMeetingDue = false;
        if (std::string report; RunScriptedCouncilMeeting(&report)) {
            g_councilMeetingDone = true;
            std::printf("%s\n", report.c_str());
        }
    }
    if (g_phase == Phase::Playing && g_envoysDue) RunDueEnvoys();
    if (g_phase == Phase::Playing && g_stratagemsDue) RunDueStratagems();
    if (g_phase == Phase::Playing && g_shareDue) RunDueShare();
    if (g_phase == Phase::Playing && g_rewardsDue) RunDueRewards();
    if (g_phase == Phase::Playing && g_corpsDue) RunDueCorps();
    if (g_phase == Phase::Playing && g_sortieDue) RunDueSortie();
    if (g_phase == Phase::Playing && g_captureDue) RunDueCapture();
    if (g_phase == Phase::Playing && g_supremeDue) {
        g_supremeDue = false;
        g_supremeDone = true;
        std::printf("%s\n", RaisePlayersRulerToSupremeRank().c_str());
    }
    if (g_phase == Phase::Playing && g_socialDue) RunDueSocial();
    if (g_options.figures == 0) ArmyMarkersShown = 0;
    if (g_phase == Phase::Playing && g_saveOnTheWayDue) SaveOnTheWay();
    if (g_phase == Phase::Playing && g_completionDue) CompleteHeroGame();
}

void PrintMeasures() {
    if (g_meter.Hours() > 0) {
        std::printf("cpu per game year: %.3f s (%.3f s over %ld game hours)\n",
                    g_meter.Cpu() * static_cast<double>(kHoursPerYear) / static_cast<double>(g_meter.Hours()),
                    g_meter.Cpu(), g_meter.Hours());
    }
    std::printf("memory: peak %ld KiB, at the end %ld KiB\n", PeakResidentKib(), g_residentAtEnd);
    if (g_options.profile != 0) {
        StopStepProfile();
        std::fputs(FormatStepProfile(GetStepProfileFigures()).c_str(), stdout);
    }
}

// The saved game is running again: saved once more before any hour of it runs.
bool SaveReloaded() {
    const int slot = g_options.slot - 1;
    PrintSummary("reloaded");
    std::uint64_t resaved = 0;
    const bool read = SaveAndRead(slot, &resaved);
    ReleasePendingLoad();
    if (!read) return false;
    std::string path;
    (void)SaveSlotPath(path, slot);
    std::printf("slot %d: %s\n", g_options.slot, path.c_str());
    std::printf("digest of the saved body:    %016" PRIx64 "\n", g_savedDigest);
    std::printf("digest of the reloaded save: %016" PRIx64 " (%s)\n", resaved,
                g_savedDigest == resaved ? "same" : "differs");
    std::printf("digest of the final game state: %016" PRIx64 "\n", g_savedDigest);
    std::printf("army figures %s: %u formations, %u shown at most\n", g_options.figures != 0 ? "on" : "off",
                g_mostFormations, g_mostShown);
    if (g_options.mapFrames > 0) std::printf("map screen open and drawn for %d frames\n", g_mapFramesDrawn);
    if (g_options.councilAt >= 0) std::printf("%s\n", CouncilMeetingReport().c_str());
    if (CoalitionDialogsAnswered() > 0)
        std::printf("coalition confirmations answered in their dialog: %d\n", CoalitionDialogsAnswered());
    if (g_options.captives >= 0)
        std::printf("captured rulers %s: %d\n", g_options.captives == 1 ? "executed" : "released", g_captivesDecided);
    if (g_options.titleRow >= 0 || g_options.supremeAt >= 0)
        std::printf("state-title lists run: %d (last title chosen %d)\n", TitleListsRun(), LastTitleChosen());
    PrintMeasures();
    return g_savedDigest == resaved;
}

// Every flow runs as it does in the game; the driver looks in between: a new game that cannot
// start ends the run, the game saved on the way plays on once it has been resumed, and once the
// game saved on the last day has been resumed it is saved again and the run ends.
int DriverFlows(int flowIndex, int next) {
    if (flowIndex == kFlowOpening && g_options.hero >= 0) {
        PrintHeroMarks("at the start");
        // A scenario that the chart does not open by itself is played as by a player whose
        // play record holds it opened (the clear of the one before it opens it so).
        if (!IsHeroScenarioOpened(g_options.hero, false) && IsHeroScenarioValid(g_options.hero)) {
            MarkHeroScenarioOpened(g_options.hero);
            std::printf("hero-story scenario %d opened in the play record\n", g_options.hero);
        }
    }
    if (flowIndex == kFlowSetup) {
        StopSetupPlayer();
        StartOfficePlayer();
    }
    if (flowIndex == kFlowSetup && g_phase == Phase::Playing &&
        (SetupPlayerGaveUp() || (next != kFlowMain && next != kFlowResume && next != kFlowQuit))) {
        std::fprintf(stderr, "zorel_driver: scenario %d cannot be started: the data does not have it or it does not read\n",
                     g_options.scenario);
        return kFlowQuit;
    }
    if (flowIndex == kFlowResume && (g_phase == Phase::ReloadingOnTheWay || g_phase == Phase::Reloading)) {
        if (next != kFlowMain) {
            g_phase = Phase::Done;
            std::fprintf(stderr, "zorel_driver: slot %d does not load\n", g_options.slot);
            return kFlowQuit;
        }
        if (g_phase == Phase::ReloadingOnTheWay) {
            g_phase = Phase::Playing;
            PrintSummary("resumed");
            const CGame& game = GetGameData();
            g_meter.OpenAtNextHour(static_cast<int>(game.GetDayCount()) * 24 + game.state.hour);
            if (g_options.runOn > 0) std::printf("running on %d days to day %d\n", g_options.runOn, g_options.days);
            return next;
        }
        g_phase = Phase::Done;
        g_succeeded = SaveReloaded();
        return kFlowQuit;
    }
    // The won hero-story game hands over to the set-up, where the chart opens at once.
    if (flowIndex == kFlowMain && g_phase == Phase::Completed) {
        if (next != kFlowSetup) {
            std::fprintf(stderr, "zorel_driver: the won hero-story game did not go back to the set-up\n");
            return kFlowQuit;
        }
        SetHeroChartPlay(-1, &OnChartAfterCompletion);
        StartSetupPlayer(kStartChoiceHeroStory);
        return next;
    }
    if (flowIndex == kFlowMain && g_phase == Phase::Playing) {
        std::fprintf(stderr, "zorel_driver: play ended before day %d\n", g_options.days);
        return kFlowQuit;
    }
    return next;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, &g_options)) return Usage();
    if (std::string error; !g_options.battle.empty() && !ReadBattleScript(g_options.battle, &g_battle, &error)) {
        std::fprintf(stderr, "zorel_driver: %s\n", error.c_str());
        return 2;
    }
    g_battle.saveAtFrame = g_options.battleSaveAt;
    g_battle.plannerTrace = g_options.plannerTrace != 0;
    if (std::string error; !g_options.march.empty() && !ReadMarchScript(g_options.march, &g_march, &error)) {
        std::fprintf(stderr, "zorel_driver: %s\n", error.c_str());
        return 2;
    }
    if (!g_options.home.empty() && !UseHome(g_options.home)) {
        std::fprintf(stderr, "zorel_driver: cannot use %s as the home folder\n", g_options.home.c_str());
        return 1;
    }
    // The demo data set lies beside the executable unless another folder is named.
    SetDataArchiveFolder(!g_options.data.empty() ? g_options.data : DefaultDataFolder());

    // The driver plays a player who reads every message through at once and answers each
    // question with the entry the answer script gives it (yes, the first entry, by default).
    if (!g_options.answers.empty() && !LoadEventAnswers(g_options.answers)) {
        std::fprintf(stderr, "zorel_driver: cannot read the answers in %s\n", g_options.answers.c_str());
        return 1;
    }
    InstallEventAnswers();
    // The player's officer negotiates over a mission letter as the computer would.
    zessen::GetDebateManager().computerChoices = true;
    // He watches his duels, his officer's commands chosen as the computer would.
    ikkiuchi::GetDuelManager().computerChoices = true;
    // Its result's cut-in is clicked away as soon as it takes a click.
    event_match::InstallResultCutInClickDouble([](int) { return true; });
    SetEventQuestPlay(g_options.quests != 0);
    // Nor does the one-time help stop it: the call is noted and the topic closed at once.
    InstallHelpOnceDouble([](int topic) { RecordCall("ShowHelpOnce " + std::to_string(topic)); });
    // Nor is a city technology offered to him chosen: the dialog is left (the call log notes the
    // offer).
    InstallCityTechDialogDouble([](CCityTechChoice&) { return false; });
    // Nor is the transfer order offered after his corps takes a city given: he leaves it on the
    // map (a scripted transfer plans its own moves).
    InstallIdouMeireiDialogDouble([](CCmdIdouMeireiParam&) { return false; });
    InstallIdouTeianDialogDouble([](CCmdIdouTeianParam&) { return false; });
    // A facility the player may choose is left to the fixed choice, as a player who leaves it
    // (unless --house-at has him choose it in its dialog).
    if (g_options.houseAt < 0) InstallHouseGainDialogDouble([](SHouseGainChoice&) { return false; });
    SetHouseChoicePlay(g_options.houseAt >= 0);
    // A council's domain on the map and an adopted objective are looked at and passed on.
    InstallHyoujouSelectWindowDouble([] {});
    // The quarter's merit ranking is read and closed at once; its ceremony is heard through.
    InstallKousekiRankingDialogDouble([](const SKousekiRankingData&) {});
    // A finished work's result is read through at once.
    InstallNaiseiKekkaWindowDouble([](const SNaiseiKekkaData&) {});
    InstallHyoujouMokuhyouShowDouble([](const CouncilObjectiveView&) { RecordCall("Dialog ShowHyoujouMokuhyou"); });
    // In a council the player proposes and votes in the real dialogs, worked by the headless input.
    PlayCouncilMeetingsThroughTheirDialogs();
    // An officer list is taken as it opens: its first row, or its ticks as they stand.
    InstallBushouListDouble(&AnswerBushouListAsOpened);
    InstallItemListDouble(&AnswerItemListAsOpened);
    InstallArmyChoiceListDouble(ArmyChoiceListsClosed());
    InstallHenseiChooserAnswer(&AnswerHenseiChooserClosed);
    InstallInfoBrowseDouble(&AnswerInfoBrowseAsOpened);
    InstallCaptiveTreatmentDouble(g_options.captives >= 0 ? &AnswerCaptiveAsScripted : &AnswerCaptiveWithRelease);
    InstallJishouHistoryDouble(&CloseJishouHistoryAtOnce);
    // The title list opens and is worked as on the screen once the player means to choose from it.
    SetTitleRow(g_options.titleRow);
    InstallKingdomListDouble(g_options.titleRow >= 0 || g_options.supremeAt >= 0 ? &ChooseTitleThroughList
                                                                               : &AnswerKingdomListAsOpened);
    // An envoy's proposal put to him, or a request that he go himself, is declined.
    InstallEnvoyDialogDouble([](std::string_view, void*) { return false; });
    // An invitation or an order to join a sortie is declined, as the dialog's cancel would.
    InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
    // A coalition's invitation is declined in its dialog, its announcement acknowledged there.
    DeclineCoalitionsThroughTheirDialog();
    // In a lesson he studies the first ability.
    InstallShijiDialogDouble([](SShijiRequest& request) {
        request.kind = 0;
        return true;
    });
    // The rank, treasure and punishment dialogs are left, as their back buttons would.
    InstallKanshakuDialogDouble([](CCmdKanshakuParam&) { return false; });
    InstallMeihinJuyoDialogDouble([](CCmdMeihinJuyoParam&) { return false; });
    InstallMeihinBosshuuDialogDouble([](CCmdMeihinBosshuuParam&) { return false; });
    InstallShobatsuDialogDouble([](CCmdShobatsuParam&) { return false; });
    // The relationship screen is left as it opens.
    InstallSocialWndDouble(&LeaveSocialWndAtOnce);
    // Debates and the negotiations over mission letters are held in the hall, the player's side
    // arguing and answering as the computer would.
    zessen::InstallDebateSceneRunner(&zessen::RunDebateHall);
    // A field battle's merit ranking is closed once its buttons show.
    SetBattleRankingClosedAtOnce(true);
    if (!platform::StartUp()) {
        std::fprintf(stderr, "zorel_driver: the platform layer cannot start\n");
        return 1;
    }
    if (!g_options.editData.empty() && !PlaceEditData(g_options.editData)) {
        std::fprintf(stderr, "zorel_driver: cannot put %s into the save folder\n", g_options.editData.c_str());
        platform::ShutDown();
        return 1;
    }
    // A keyboard and a mouse, for the player at the save and load windows.
    platform::HeadlessInput::Reset();
    int result = 0;
    {
        CStaticObjectsScope staticObjects;
        StrategyLoopSettings& loop = GetStrategyLoopSettings();
        loop.runClockAtSpeed = g_options.speed;
        loop.onHour = &OnHour;
        loop.afterPass = &AfterPass;
        loop.instantFades = true;
        loop.resumePausedClock = true;
        (void)SetSetupScenario(g_options.scenario);
        // The scenario list chooses the scenario asked for.
        SetScenarioSelectScript(&GetSetupScenario);
        (void)SetNewGameKey(g_options.key);
        // The set-up's choices are scripted: the scenario, the entries as loaded, the first
        // officer in play, the options and the confirmation; its loads run without frames.
        NewGameSetupScript setupScript = PlainNewGameScript();
        setupScript.inlineJobs = true;
        setupScript.entries = [] {
            PrintEntryOfficers();
            return g_options.newForce == 0 || FoundDriverNewForce();
        };
        SetNewGameSetupScript(&setupScript);
        StartCallLog();
        GetForceAi().StartTrace();
        SetFlowObserver(&DriverFlows);
        // Through the title and the start menu's new game (or the hero-story chart's card), as a
        // player would.
        SetHeroChartPlay(g_options.hero, nullptr);
        StartSetupPlayer(g_options.hero >= 0 ? kStartChoiceHeroStory : kStartChoiceNewGame);
        result = AppMain();
        StopSetupPlayer();
        StopOfficePlayer();
        SetNewGameSetupScript(nullptr);
        SetScenarioSelectScript(nullptr);
        SetFlowObserver(nullptr);
        StopCallLog();
    }
    platform::ShutDown();
    if (EndedAsSecondInstance()) {
        std::fprintf(stderr, "zorel_driver: another instance of the game runs (it holds the single-instance lock)\n");
        return 1;
    }
    return result == 0 && g_succeeded ? 0 : 1;
}
