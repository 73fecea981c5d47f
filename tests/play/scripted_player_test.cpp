// A player who plays the real game through its window: the mouse and the keyboard of a virtual X
// server alone, and nothing read but what the game draws. Each step is an input at a place of the
// screen the player sees and the screen it brings; the step, the game's answer and a picture of
// the answer are written down, so that a run can be read as a player's record of it. Three new
// games from the start menu, each in fresh folders, give the same record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/save_header.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/text_input.h"
#include "tests/support/game_window.h"
#include "tools/databuild/png_file.h"

namespace zorel::test {
namespace {

// The screen's size the places below are for: the virtual server's one screen, which the game's
// window fills.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Frames an input may go unanswered before the player gives it again (its screen still shows: the
// input was not taken), frames a screen shows unchanged before it is taken as come (a box fading
// in matches its colours before it takes clicks), and frames a step may take at most before the
// player gives up.
constexpr int kFramesBeforeAgain = 45;
constexpr int kFramesSteady = 6;
constexpr int kFramesAStep = 2400;
// The new games played, each from the start menu in fresh folders. Under the sanitizers
// (ZOREL_PLAY_ONCE in the environment) one game: a second walks the code the first did, and
// whether the games give one record is the optimised build's check, which plays all three.
constexpr int kRuns = 3;
[[nodiscard]] int GamesToPlay() { return std::getenv("ZOREL_PLAY_ONCE") != nullptr ? 1 : kRuns; }

// A point of the screen and what it shows there: near a colour, far from it, or bright (a frame
// over whatever lies under it).
struct Spot {
    enum class Is { Near, Far, Bright, Dim };
    int x = 0;
    int y = 0;
    Rgb colour;
    Is is = Is::Near;
};

// Each channel within a little of the other's (a green button and the same button grey differ
// in one channel alone).
[[nodiscard]] bool Close(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) < 20 && std::abs(a.g - b.g) < 20 && std::abs(a.b - b.b) < 20;
}

// A screen as the player knows it: its name and the spots that all show it.
struct Look {
    std::string name;
    std::vector<Spot> spots;

    [[nodiscard]] bool Holds(const Shot& shot) const {
        for (const Spot& spot : spots) {
            const Rgb c = shot.At(spot.x, spot.y);
            const bool shows = spot.is == Spot::Is::Near  ? Close(c, spot.colour)
                               : spot.is == Spot::Is::Far ? !Close(c, spot.colour)
                                                          : (c.r + c.g + c.b > 480) == (spot.is == Spot::Is::Bright);
            if (!shows) return false;
        }
        return true;
    }
};

Spot Near(int x, int y, Rgb c) { return {x, y, c, Spot::Is::Near}; }
Spot Far(int x, int y, Rgb c) { return {x, y, c, Spot::Is::Far}; }
Spot Bright(int x, int y) { return {x, y, {}, Spot::Is::Bright}; }
Spot Dim(int x, int y) { return {x, y, {}, Spot::Is::Dim}; }

// The places and colours of the screens the player meets, at 1280 x 720.
namespace screen {

// The colours the screens share: the set-up's decide (green) and back (rose) buttons, the set-up's
// map header, the dark panel of the dialogs and the command bar's blue buttons.
constexpr Rgb kDecide{121, 166, 130};
constexpr Rgb kDecideDim{130, 133, 130};
constexpr Rgb kBack{185, 129, 112};
constexpr Rgb kHeader{173, 153, 121};
constexpr Rgb kPanel{56, 40, 6};
constexpr Rgb kBarButton{113, 147, 174};
constexpr Rgb kMenuButton{173, 142, 112};
constexpr Rgb kListRow{50, 61, 71};
constexpr Rgb kFace{222, 182, 148};
constexpr Rgb kHelpPanel{52, 36, 3};

// The set-up's buttons along the bottom.
constexpr int kDecideX = 572;
constexpr int kButtonsY = 664;
constexpr int kOkX = 640;

// The start menu: x 128, 512 wide, rows 64 high from y 145 on, 65 apart.
[[nodiscard]] constexpr int MenuRowY(int row) { return 145 + 65 * row + 32; }
constexpr int kMenuX = 384;
// Its rows.
constexpr int kNewGame = 1;
constexpr int kLoad = 2;

const Look kTitle{"the title", {Near(640, 230, {232, 209, 154}), Near(300, 200, {232, 209, 154})}};
const Look kNotice{"the first start's notice over the start menu",
                   {Near(640, 320, {57, 41, 7}), Near(kOkX, 415, kDecide), Near(kMenuX, MenuRowY(0), kMenuButton)}};
const Look kMenu{"the start menu, its load button dim",
                 {Near(kMenuX, MenuRowY(0), kMenuButton), Near(kMenuX, MenuRowY(3), kMenuButton),
                  Far(kMenuX, MenuRowY(kLoad), kMenuButton), Far(kOkX, 415, kDecide), Far(640, 320, {57, 41, 7})}};

// The officer editor and the library (the extras) from the start menu's rows, each left by the
// back button below its window; a loaded game saved again to the second slot.
constexpr int kEditor = 3;
constexpr int kLibrary = 4;
constexpr Rgb kCommandButton{173, 156, 121};
constexpr int kWindowBackX = 597;
constexpr int kWindowBackY = 665;
// The editor's first screen: its two commands (the historical officers, the registered ones) on a
// dark panel from y 200 to 485.
const Look kEditorTop{"the officer editor: its historical and registered officers",
                      {Near(440, 230, kPanel), Near(850, 470, kPanel), Near(640, 290, kCommandButton),
                       Near(640, 393, kCommandButton), Near(kWindowBackX, kWindowBackY, kBack)}};
// The library's first screen: its four entries (the play records, the officers', the events' and
// the films') 73 apart on a panel down to y 600.
const Look kLibraryMenu{"the library: its play records, officers, events and films",
                        {Near(440, 215, kPanel), Near(850, 580, kPanel), Near(640, 280, kCommandButton),
                         Near(640, 353, kCommandButton), Near(640, 393, kPanel), Near(640, 426, kCommandButton),
                         Near(640, 499, kCommandButton), Near(kWindowBackX, kWindowBackY, kBack)}};
// The save slots open at the newest save: the loaded first slot on top, its portrait in it, the
// empty second slot below, none chosen yet.
constexpr int kSecondSlotY = 285;
constexpr int kSystemOkY = 588;
const Look kSaveSlotsWithSave{"the save slots, the first holding the save loaded, the second empty",
                              {Near(310, 165, kFace), Near(400, kSecondSlotY, {89, 74, 54}),
                               Near(720, 250, {90, 74, 53}), Far(572, 460, kDecide)}};
const Look kSavedAgain{"the second slot holding the save, the ruler's portrait in it",
                       {Near(310, 165, kFace), Near(310, 290, kFace), Near(720, 250, kFace),
                        Far(640, 390, {161, 122, 75})}};
// The scenarios, nine rows a page from y 105, 54 apart, beside the first's map; page arrows below.
const Look kScenarios{"the scenarios, a page of nine with the first's map",
                      {Near(303, 592, {215, 213, 210}), Near(597, 666, kBack), Near(830, 106, kHeader)}};
constexpr int kScenarioX = 330;
constexpr int kFirstScenarioY = 105;
// The entry step: its five buttons from y 107, 63 apart; its decide and back.
const Look kEntry{"the entry step with its decide",
                  {Near(kDecideX, kButtonsY, kDecide), Near(663, 666, kBack), Near(830, 106, kHeader)}};
const Look kKinds{"the officers' kinds",
                  {Near(597, 666, kBack), Near(830, 106, kHeader), Far(303, 592, {215, 213, 210}),
                   Far(kDecideX, kButtonsY, kDecide)}};
constexpr int kKindsX = 360;
constexpr int kMainKindY = 107;
// The officer list: rows 32 high from y 210.
const Look kOfficers{"the rulers to choose from",
                     {Near(1000, 305, kListRow), Near(230, 210, kListRow), Near(900, 400, kPanel)}};
constexpr int kFirstRowX = 230;
constexpr int kFirstRowY = 210;
const Look kOptions{"the game's options",
                    {Near(420, 480, {165, 145, 79}), Near(300, 163, {90, 75, 55}), Near(663, 666, kBack)}};
const Look kConfirmation{"the chosen ruler and the options to confirm",
                         {Near(400, 200, kFace), Near(760, 163, {173, 197, 154}), Near(663, 666, kBack)}};
// The message window's frame, bright over the scene behind it.
const Look kMessage{"a message", {Bright(640, 533), Bright(1107, 600), Bright(640, 656)}};
// The help window that explains a screen the first time, closed by its OK below it.
const Look kHelp{"a help page", {Near(400, 135, kHelpPanel), Near(250, 550, kHelpPanel), Near(1095, 400, kHelpPanel)}};
constexpr int kHelpOkY = 653;
// The government office: the command bar's buttons, 38 apart from y 125 (a gap before the
// eighth and the last), no message over it. The buttons the script never clicks show it (one
// under the pointer is lit).
const Look kOffice{"the government office with its command bar",
                   {Near(68, 125, kBarButton), Near(68, 239, kBarButton), Far(400, 135, kHelpPanel),
                    Far(1095, 400, kHelpPanel), Dim(640, 533), Dim(1107, 600)}};
constexpr int kBarX = 68;
constexpr Rgb kOrderButton{154, 140, 108};
constexpr Rgb kOrdersFrame{212, 200, 169};
constexpr Rgb kGoalButton{80, 94, 106};
constexpr Rgb kChosen{206, 182, 123};
// The orders a bar button opens, in a column beside the bar: x 198, 32 apart, in a frame whose
// right edge is at x 254.
constexpr int kOrderX = 198;
constexpr int kOrdersFrameX = 254;

// A city order given through the command bar: its bar button, its row among the bar button's
// orders, the dialog's rows (a kind of troops first for some), and the officer's card.
struct Order {
    const char* name;
    int barY;
    int firstRowY;
    int rowY;
    int kindY;
    int goalY;
    int cardX;
};
constexpr Order kCommerce{"commerce", 163, 165, 165, 0, 265, 515};
constexpr Order kTraining{"training", 201, 203, 235, 222, 308, 415};

[[nodiscard]] inline Look Orders(const Order& o) {
    return {std::string("the orders beside the command bar's button, ") + o.name + " among them",
            {Near(kOrdersFrameX, o.firstRowY + 35, kOrdersFrame), Near(kOrdersFrameX - 2, o.firstRowY + 35, kOrderButton),
             Near(kBarX, 239, kBarButton)}};
}
// The council: its bar button opens the three councils beside it, the force's first.
constexpr Order kCouncil{"the council", 125, 127, 127, 0, 0, 0};
// The officers to call to the force's council, decide and cancel below them; none called, the
// ruler holds it alone.
constexpr int kAttendeesButtonsY = 572;
const Look kAttendees{"the officers to call to the force's council",
                      {Near(kDecideX, kAttendeesButtonsY, kDecide), Near(703, kAttendeesButtonsY, kBack),
                       Far(kBarX, 125, kBarButton)}};
// The council's objectives, five rows beside the ruler's portrait; the domestic one third.
constexpr int kObjectiveX = 435;
constexpr int kDomesticObjectiveY = 366;
constexpr Rgb kObjectiveHeader{111, 95, 75};
const Look kObjectives{"the council's objectives to choose from",
                       {Near(413, 152, kFace), Near(178, 47, kObjectiveHeader), Far(532, 665, kDecide),
                        Far(kBarX, 125, kBarButton)}};
// The domestic objective's goals (commerce, farming, culture), its decide and back below.
constexpr int kObjectiveDecideX = 532;
constexpr int kObjectiveButtonsY = 665;
const Look kObjectiveGoals{"the domestic objective's goals for commerce, farming and culture",
                           {Near(413, 152, kFace), Near(kObjectiveDecideX, kObjectiveButtonsY, kDecide),
                            Near(663, kObjectiveButtonsY, kBack)}};

// An order the rules refuse while the ruler's two task slots hold the season's first orders: its
// row among the bar button's orders greyed.
constexpr Rgb kOrderRefused{130, 129, 130};
constexpr Order kFarming{"farming", 163, 165, 197, 0, 0, 0};
constexpr Order kRecruiting{"recruiting", 239, 241, 273, 0, 0, 0};
[[nodiscard]] inline Look OrderRefused(const Order& o) {
    return {std::string("the orders beside the command bar's button, ") + o.name +
                " greyed: the ruler's two task slots hold the season's first two orders",
            {Near(kOrdersFrameX, o.rowY + 3, kOrdersFrame), Near(165, o.rowY, kOrderRefused),
             Near(kBarX, 239 == o.barY ? 125 : 239, kBarButton)}};
}

// Choosing the city: the order's name top left, the back button below.
[[nodiscard]] inline Look ChooseCity(const Order& o) {
    return {std::string("the map to choose the city for ") + o.name,
            {Near(178, 47, {111, 95, 75}), Near(597, 680, kBack), Far(kBarX, 125, kBarButton), Far(830, 106, kHeader)}};
}
// The home city's plate on the map, in the middle.
constexpr int kHomePlateX = 590;
constexpr int kHomePlateY = 317;
// The order's dialog: the target city, a kind of troops (three buttons from x 446, 150 apart) for
// some orders, the work's goal (five buttons from x 416, 90 apart), the officers who would do it
// (cards from x 415, 100 apart), decide and cancel.
constexpr int kFirstKindX = 446;
constexpr int kFirstGoalX = 416;
constexpr int kCardY = 480;
[[nodiscard]] inline Look OrderKind(const Order& o) {
    return {std::string("the ") + o.name + " order: the kind of troops to choose",
            {Near(304, 136, {89, 74, 54}), Near(kFirstKindX, o.kindY, kGoalButton), Near(kFirstGoalX, o.goalY, kPanel),
             Near(703, 664, kBack)}};
}
[[nodiscard]] inline Look OrderGoal(const Order& o) {
    return {std::string("the ") + o.name + " order: the goal to choose",
            {Near(304, 136, {89, 74, 54}), Near(kFirstGoalX, o.goalY, kGoalButton), Near(415, 470, kPanel),
             Near(703, 664, kBack)}};
}
[[nodiscard]] inline Look OrderOfficer(const Order& o) {
    return {std::string("the ") + o.name + " order: the goal chosen, the officers to choose from",
            {Near(kFirstGoalX, o.goalY, kChosen), Near(415, 470, kFace), Near(515, 470, kFace),
             Near(kDecideX, kButtonsY, kDecideDim)}};
}
[[nodiscard]] inline Look OrderReady(const Order& o) {
    return {std::string("the ") + o.name + " order ready to give",
            {Near(kFirstGoalX, o.goalY, kChosen), Near(kDecideX, kButtonsY, kDecide), Near(515, 470, kFace)}};
}

// The city around the office, the office left: the city's panel on the right, the system menu's
// button top right, no command bar; the season's two orders in the ruler's task slots along the
// bottom (below).
constexpr int kLeaveY = 521;
constexpr int kSystemX = 1247;
constexpr int kSystemY = 32;
// The task slots: the first slot's plate holds the ruler's face (training), the fifth the second
// officer's (commerce), each in his clothes' colour; a free slot shows a plain medallion.
const Look kCityWithOrders{
    "the city, its panel on the right, training by the ruler and commerce by the second officer in the task slots",
    {Near(1170, 330, kPanel), Near(kSystemX, kSystemY, {139, 115, 86}), Far(kBarX, 125, kBarButton),
     Near(68, 655, kFace), Near(60, 652, {16, 32, 57}), Near(68, 687, kFace), Near(62, 684, {16, 56, 57})}};
// The system menu: its buttons 40 apart from y 224 in a column at x 640, its OK below.
constexpr Rgb kSystemButton{177, 156, 118};
constexpr int kSystemMenuX = 640;
constexpr int kSaveY = 224;
const Look kSystemMenu{"the system menu, its load dim",
                       {Near(kSystemMenuX, kSaveY, kSystemButton), Near(kSystemMenuX, 476, kSystemButton),
                        Near(490, 400, kPanel), Near(kSystemMenuX, 588, kDecide),
                        Near(kSystemMenuX, kSaveY + 40, {147, 149, 147})}};
// The save slots, four a page from y 105, 125 apart; the first's box.
constexpr Rgb kSlot{89, 74, 54};
constexpr int kSlotX = 400;
constexpr int kFirstSlotY = 160;
const Look kSaveSlots{"the save slots, all empty",
                      {Near(kSlotX, 125, kSlot), Near(kSlotX, kFirstSlotY, kSlot), Far(572, 460, kDecide)}};
// The box that asks for the save's comment, its decide and cancel below it.
constexpr int kCommentDecideX = 572;
constexpr int kCommentButtonsY = 460;
const Look kComment{"the box for the save's comment",
                    {Near(640, 390, {161, 122, 75}), Near(kCommentDecideX, kCommentButtonsY, kDecide),
                     Near(703, kCommentButtonsY, kBack)}};
// The first slot holds the save: the ruler's portrait in it and beside the slots.
const Look kSaved{"the first slot holding the save, the ruler's portrait in it",
                  {Near(310, 165, kFace), Near(720, 250, kFace), Far(640, 390, {161, 122, 75})}};

// Back from the slots: the system menu again, its load lit now that a slot holds a save.
constexpr int kSlotsBackX = 597;
constexpr int kSlotsBackY = 665;
constexpr int kTitleY = 476;
const Look kSystemMenuWithSave{"the system menu, its load lit",
                               {Near(kSystemMenuX, kSaveY, kSystemButton), Near(kSystemMenuX, kSaveY + 40, kSystemButton),
                                Near(490, 400, kPanel), Near(kSystemMenuX, 588, kDecide)}};
// The common box that asks, its yes and no (the box 448 x 180 in the middle); the yes is lit
// under the pointer.
constexpr int kAskYesX = 564;
constexpr int kAskButtonsY = 416;
const Look kAskTitle{"the question whether to go back to the title",
                     {Near(640, 330, {55, 40, 9}), Near(696, kAskButtonsY, {116, 83, 67})}};
const Look kMenuWithSave{"the start menu, its load lit",
                         {Near(kMenuX, MenuRowY(0), kMenuButton), Near(kMenuX, MenuRowY(3), kMenuButton),
                          Near(kMenuX, MenuRowY(kLoad), kMenuButton)}};
const Look kLoadSlots{"the slots to load from, the first holding the save",
                      {Near(310, 165, kFace), Near(kSlotX, 300, {68, 56, 39}), Near(720, 250, {90, 75, 54})}};
// The question under the slots, its yes and no.
constexpr int kLoadYesX = 574;
constexpr int kLoadButtonsY = 630;
const Look kAskLoad{"the question whether to load the first slot, its save shown beside it",
                    {Near(720, 250, kFace), Near(706, kLoadButtonsY, {121, 86, 71})}};

}  // namespace screen

class ScriptedPlayerTest : public GameWindowTest {
protected:
    // The record and the pictures go beside the build's programs, kept after the test.
    void SetUp() override {
        std::error_code ignored;
        std::filesystem::create_directories(ZOREL_PLAY_FOLDER, ignored);
    }

    // One game from its start: the server's, the game's window, the answers so far.
    void Begin(int run) {
        run_ = run;
        step_ = 0;
        answers_.clear();
        StartGame("run" + std::to_string(run));
        FindWindow();
        ASSERT_NE(window_, 0u) << "no window shown:\n" << Output();
        ASSERT_EQ(width_, kWidth);
        ASSERT_EQ(height_, kHeight);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

    // Writes the answer down: the record, the output, and the picture of the screen.
    void Record(const std::string& what, const std::string& answer, const Shot& shot) {
        ++step_;
        const std::string line = std::to_string(step_) + ". " + what + " -> " + answer;
        answers_.push_back(line);
        std::printf("[play %d] %s\n", run_, line.c_str());
        std::fflush(stdout);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Rgb c = shot.At(x, y);
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
                    0xFF000000u | static_cast<std::uint32_t>(c.r << 16) | static_cast<std::uint32_t>(c.g << 8) |
                    static_cast<std::uint32_t>(c.b);
            }
        }
        char name[32];
        std::snprintf(name, sizeof name, "/%d-%02d.png", run_, step_);
        (void)databuild::WritePng(std::string(ZOREL_PLAY_FOLDER) + name, static_cast<std::uint32_t>(width_),
                                  static_cast<std::uint32_t>(height_), pixels);
    }

    // Gives the input, then reads each frame until the screen it should bring shows. While the
    // screen it was given on still shows after a while, the input was not taken and goes again;
    // a screen between the two (a fade) waits longer before it does. False, with a picture of the last frame, when the
    // screen never comes.
    bool Step(const std::string& what, const Look& from, const std::function<void()>& input, const Look& to) {
        input();
        int stale = 0;
        int steady = 0;
        for (int frames = 0; frames < kFramesAStep && GameRuns(); ++frames) {
            const Shot shot(display_, window_, width_, height_);
            if (!shot.Taken()) {
                FindWindow();
                continue;
            }
            steady = to.Holds(shot) ? steady + 1 : 0;
            if (steady >= kFramesSteady) {
                Record(what, to.name, shot);
                return true;
            }
            // The screen the input was given on, or (the control under the pointer lit) neither
            // screen for long: the input was not taken.
            const int patience = from.Holds(shot) ? kFramesBeforeAgain : kFramesBeforeAgain * 4;
            if (++stale >= patience) {
                input();
                stale = 0;
            }
            (void)WaitForAFrame();
        }
        const Shot shot(display_, window_, width_, height_);
        if (shot.Taken()) Record(what, "not " + to.name, shot);
        ADD_FAILURE() << what << ": " << to.name << " never showed (step " << step_ << " of run " << run_
                      << ", its picture written)\n"
                      << Output();
        return false;
    }

    // Reads on through messages and help pages, each read once it shows and closed by a click,
    // until the screen wanted shows; the first help page is written down as what came.
    bool ReadThrough(const std::string& what, const Look& to) {
        bool helpSeen = false;
        int shown = 0;
        for (int frames = 0; frames < kFramesAStep * 2 && GameRuns(); ++frames) {
            const Shot shot(display_, window_, width_, height_);
            if (!shot.Taken()) {
                FindWindow();
                continue;
            }
            if (to.Holds(shot)) {
                Record(what, to.name, shot);
                return true;
            }
            const bool message = screen::kMessage.Holds(shot);
            const bool help = screen::kHelp.Holds(shot);
            if (help && !helpSeen) {
                helpSeen = true;
                Record(what, screen::kHelp.name, shot);
            }
            shown = message || help ? shown + 1 : 0;
            // A page is read for a while before it is clicked on.
            if (shown >= kFramesBeforeAgain / 3) {
                if (help) Click(screen::kOkX, screen::kHelpOkY);
                else Click(640, 600);
                shown = 0;
            }
            (void)WaitForAFrame();
        }
        const Shot shot(display_, window_, width_, height_);
        if (shot.Taken()) Record(what, "not " + to.name, shot);
        ADD_FAILURE() << what << ": " << to.name << " never showed\n" << Output();
        return false;
    }

    // The title, once the game shows it.
    bool WaitForTheTitle() {
        const bool titled = WaitFor([&](const Shot& shot) {
            if (!screen::kTitle.Holds(shot)) return false;
            Record("the game started", screen::kTitle.name, shot);
            return true;
        });
        if (!titled) ADD_FAILURE() << "no title:\n" << Output();
        return titled;
    }

    // The input of a step: a click at a place of the window.
    [[nodiscard]] std::function<void()> ClickAt(int x, int y) {
        return [this, x, y] { Click(x, y); };
    }

    // The officer editor and the library, each opened from its row of the start menu, its first
    // screen seen and left by its back button, before the new game.
    bool VisitTheEditorAndTheLibrary() {
        using namespace screen;
        if (!Step("the officer editor", kMenu, ClickAt(kMenuX, MenuRowY(kEditor)), kEditorTop)) return false;
        if (!Step("back", kEditorTop, ClickAt(kWindowBackX, kWindowBackY), kMenu)) return false;
        if (!Step("the library", kMenu, ClickAt(kMenuX, MenuRowY(kLibrary)), kLibraryMenu)) return false;
        return Step("back", kLibraryMenu, ClickAt(kWindowBackX, kWindowBackY), kMenu);
    }

    // The game's save folder for this run: the documents folder below the run's own HOME.
    [[nodiscard]] std::string SlotFile(int slot) const {
        char name[32];
        std::snprintf(name, sizeof name, "/savedata%02d.zrl", slot);
        return TestPath("run" + std::to_string(run_) + "/HOME/Documents/" + platform::kUserFolderName + "/" +
                        platform::kSaveDataFolderName + name);
    }

    // A slot file as the game wrote it, both its parts restored and its header read; empty, with
    // a failure, when it is missing or damaged.
    [[nodiscard]] std::string ReadSlot(int slot, SSaveSlotHeader& header) const {
        std::string bytes = ReadFile(SlotFile(slot));
        auto* area = reinterpret_cast<std::uint8_t*>(bytes.data());
        InitSaveHeader(header);
        if (bytes.size() != kSaveSlotFileSize || !UnscrambleSaveSlot(area, area + kSaveHeaderAreaSize) ||
            !ReadSaveHeader(header, area)) {
            ADD_FAILURE() << SlotFile(slot) << ": no slot the game would load (" << bytes.size() << " bytes)";
            return {};
        }
        return bytes;
    }

    // The section of the save stream a byte of the body lies in: the last tag before it, each
    // found on its 32-byte boundary in the stream's order, as the slot reader finds them.
    [[nodiscard]] static std::string SectionOf(const std::uint8_t* body, std::size_t offset) {
        std::string section = "the stream's version";
        std::uint32_t next = 0;
        for (std::size_t at = 32; at <= offset && next <= kSaveSectionCount; at += 32) {
            const char* tag = next < kSaveSectionCount ? SaveSectionTag(next) : kPatch1Tag;
            const std::size_t length = std::strlen(tag);
            bool found = std::memcmp(body + at, tag, length) == 0;
            for (std::size_t i = length; found && i < 32; ++i) found = body[at + i] == 0;
            if (!found) continue;
            section = tag;
            ++next;
        }
        return section;
    }

    // The loaded game saved again to the second slot with a typed comment, as the first: its body
    // must be the first's byte for byte, but for the play time, which the game counts on in every
    // frame of the map (the load and the second save came frames after the first). Each body's
    // play time is its header's, so the bytes set aside are the play time's and no other.
    bool SaveAgainAndCompare() {
        using namespace screen;
        if (!Step("the system menu's button", kCityWithOrders, ClickAt(kSystemX, kSystemY), kSystemMenuWithSave))
            return false;
        if (!Step("save", kSystemMenuWithSave, ClickAt(kSystemMenuX, kSaveY), kSaveSlotsWithSave)) return false;
        if (!Step("the second slot", kSaveSlotsWithSave, ClickAt(kSlotX, kSecondSlotY), kComment)) return false;
        for (const KeySym key : {XK_a, XK_g, XK_a, XK_i, XK_n}) PressKey(key);
        if (!Step("the comment typed and decided", kComment, ClickAt(kCommentDecideX, kCommentButtonsY), kSavedAgain))
            return false;
        if (!Step("back from the slots", kSavedAgain, ClickAt(kSlotsBackX, kSlotsBackY), kSystemMenuWithSave))
            return false;
        if (!Step("OK on the system menu", kSystemMenuWithSave, ClickAt(kSystemMenuX, kSystemOkY), kCityWithOrders))
            return false;
        SSaveSlotHeader first;
        SSaveSlotHeader second;
        const std::string saved = ReadSlot(1, first);
        std::string again = ReadSlot(2, second);
        if (saved.empty() || again.empty()) return false;
        EXPECT_EQ(platform::Cp950ToUtf8(first.comment.data()), platform::FullShapeLetters("play"));
        EXPECT_EQ(platform::Cp950ToUtf8(second.comment.data()), platform::FullShapeLetters("again"));
        // The "Game" section's content from byte 64: the scenario (1 byte), the day count (2), the
        // options (7) and five words (10), then the play time.
        constexpr std::size_t kPlayTime = kSaveHeaderAreaSize + 84;
        const auto playTime = [](const std::string& file) {
            std::uint32_t value = 0;
            std::memcpy(&value, file.data() + kPlayTime, sizeof value);
            return value;
        };
        EXPECT_EQ(playTime(saved), first.playTime);
        EXPECT_EQ(playTime(again), second.playTime);
        EXPECT_GE(second.playTime, first.playTime);
        std::memcpy(again.data() + kPlayTime, saved.data() + kPlayTime, sizeof(std::uint32_t));
        const auto differs = std::mismatch(saved.begin() + kSaveHeaderAreaSize, saved.end(),
                                           again.begin() + kSaveHeaderAreaSize);
        if (differs.first != saved.end()) {
            const auto offset = static_cast<std::size_t>(differs.first - saved.begin()) - kSaveHeaderAreaSize;
            const auto* body = reinterpret_cast<const std::uint8_t*>(saved.data()) + kSaveHeaderAreaSize;
            ADD_FAILURE() << "the loaded game saved again differs from the save it was loaded from: byte " << offset
                          << " of the body, in the section \"" << SectionOf(body, offset) << "\"";
            return false;
        }
        const Shot shot(display_, window_, width_, height_);
        Record("the two slot files' bodies compared", "the same, byte for byte, but for the play time", shot);
        return true;
    }

    // A city order through the command bar and its dialog, the officer's answer read.
    bool GiveOrder(const screen::Order& o) {
        using namespace screen;
        const std::string name = o.name;
        if (!Step("the command bar's button for " + name, kOffice, ClickAt(kBarX, o.barY), Orders(o))) return false;
        if (!Step(name, Orders(o), ClickAt(kOrderX, o.rowY), ChooseCity(o))) return false;
        const Look dialog = o.kindY != 0 ? OrderKind(o) : OrderGoal(o);
        if (!Step("the home city", ChooseCity(o), ClickAt(kHomePlateX, kHomePlateY), dialog)) return false;
        if (o.kindY != 0 &&
            !Step("the first kind of troops", dialog, ClickAt(kFirstKindX, o.kindY), OrderGoal(o)))
            return false;
        if (!Step("the smallest goal", OrderGoal(o), ClickAt(kFirstGoalX, o.goalY), OrderOfficer(o))) return false;
        if (!Step("an officer", OrderOfficer(o), ClickAt(o.cardX, kCardY), OrderReady(o))) return false;
        if (!Step("decide on the order", OrderReady(o), ClickAt(kDecideX, kButtonsY), kMessage)) return false;
        return ReadThrough("the officer's answer read", kOffice);
    }

    // The whole script; stops at the first step whose screen never comes.
    void Play() {
        using namespace screen;
        // The start menu and a new game through every set-up step to the opening.
        if (!WaitForTheTitle()) return;
        if (!Step("a click on the title", kTitle, ClickAt(kWidth * 3 / 4, kHeight / 2), kNotice)) return;
        if (!Step("OK on the notice", kNotice, ClickAt(kOkX, 415), kMenu)) return;
        if (!VisitTheEditorAndTheLibrary()) return;
        if (!Step("new game", kMenu, ClickAt(kMenuX, MenuRowY(kNewGame)), kScenarios)) return;
        if (!Step("the first scenario", kScenarios, ClickAt(kScenarioX, kFirstScenarioY), kEntry)) return;
        if (!Step("decide on the entry step", kEntry, ClickAt(kDecideX, kButtonsY), kKinds)) return;
        if (!Step("the main officers", kKinds, ClickAt(kKindsX, kMainKindY), kOfficers)) return;
        if (!Step("the first ruler", kOfficers, ClickAt(kFirstRowX, kFirstRowY), kOptions)) return;
        if (!Step("decide on the options", kOptions, ClickAt(kDecideX, kButtonsY), kConfirmation)) return;
        if (!Step("decide on the confirmation", kConfirmation, ClickAt(kDecideX, kButtonsY), kMessage)) return;
        if (!ReadThrough("the opening read through", kOffice)) return;
        // The force's council, held by the ruler alone: the domestic objective for the season.
        if (!Step("the command bar's button for the council", kOffice, ClickAt(kBarX, kCouncil.barY), Orders(kCouncil)))
            return;
        if (!Step("the force's council", Orders(kCouncil), ClickAt(kOrderX, kCouncil.rowY), kAttendees)) return;
        if (!Step("decide, no officer called", kAttendees, ClickAt(kDecideX, kAttendeesButtonsY), kMessage)) return;
        if (!ReadThrough("the ruler's words read", kObjectives)) return;
        if (!Step("the domestic objective", kObjectives, ClickAt(kObjectiveX, kDomesticObjectiveY), kObjectiveGoals))
            return;
        if (!Step("decide on its goals", kObjectiveGoals, ClickAt(kObjectiveDecideX, kObjectiveButtonsY), kMessage))
            return;
        if (!ReadThrough("the council's end read", kOffice)) return;
        // A season of city work through the command bar and its dialogs.
        for (const Order& order : {kTraining, kCommerce}) {
            if (!GiveOrder(order)) return;
        }
        // The ruler's two task slots are taken: farming and recruiting wait for one to come free.
        for (const Order& order : {kFarming, kRecruiting}) {
            const std::string name = order.name;
            if (!Step("the command bar's button for " + name, kOffice, ClickAt(kBarX, order.barY), OrderRefused(order)))
                return;
            // The pointer goes off the bar after the click, where the office's look reads it.
            const auto closeMenu = [this, &order] {
                Click(kBarX, order.barY);
                (void)WaitForAFrame();
                MoveTo(kWidth / 2, kHeight / 2);
            };
            if (!Step("the button again", OrderRefused(order), closeMenu, kOffice)) return;
        }
        // The system menu: a save to the first slot with a typed comment.
        if (!Step("leave the office", kOffice, ClickAt(kBarX, kLeaveY), kCityWithOrders)) return;
        if (!Step("the system menu's button", kCityWithOrders, ClickAt(kSystemX, kSystemY), kSystemMenu)) return;
        if (!Step("save", kSystemMenu, ClickAt(kSystemMenuX, kSaveY), kSaveSlots)) return;
        if (!Step("the first slot", kSaveSlots, ClickAt(kSlotX, kFirstSlotY), kComment)) return;
        for (const KeySym key : {XK_p, XK_l, XK_a, XK_y}) PressKey(key);
        if (!Step("the comment typed and decided", kComment, ClickAt(kCommentDecideX, kCommentButtonsY), kSaved))
            return;
        // The title, and a load of that slot: the game goes on in the city.
        if (!Step("back from the slots", kSaved, ClickAt(kSlotsBackX, kSlotsBackY), kSystemMenuWithSave)) return;
        if (!Step("return to the title", kSystemMenuWithSave, ClickAt(kSystemMenuX, kTitleY), kAskTitle)) return;
        if (!Step("yes", kAskTitle, ClickAt(kAskYesX, kAskButtonsY), kMenuWithSave)) return;
        if (!Step("load", kMenuWithSave, ClickAt(kMenuX, MenuRowY(kLoad)), kLoadSlots)) return;
        if (!Step("the first slot", kLoadSlots, ClickAt(kSlotX, kFirstSlotY), kAskLoad)) return;
        if (!Step("yes", kAskLoad, ClickAt(kLoadYesX, kLoadButtonsY), kCityWithOrders)) return;
        if (!SaveAgainAndCompare()) return;
    }

    int run_ = 0;
    int step_ = 0;
    std::vector<std::string> answers_;
};

TEST_F(ScriptedPlayerTest, ThreeNewGamesPlayedByClicksGiveTheSameRecordOfAnswers) {
    StartServer();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::vector<std::string>> records;
    for (int run = 1; run <= GamesToPlay(); ++run) {
        Begin(run);
        ASSERT_FALSE(HasFatalFailure());
        Play();
        ASSERT_FALSE(HasFailure()) << "run " << run;
        std::ofstream out(std::string(ZOREL_PLAY_FOLDER) + "/answers-" + std::to_string(run) + ".txt");
        for (const std::string& line : answers_) out << line << '\n';
        records.push_back(answers_);
        EndGame();
    }
    for (std::size_t run = 1; run < records.size(); ++run) EXPECT_EQ(records[run], records[0]) << "run " << run + 1;
}

}  // namespace
}  // namespace zorel::test
