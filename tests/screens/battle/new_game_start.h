// A new game played from a first start onto the strategic map, whatever the back end: the first
// start's folders, the demo archive's folder, the plain new game's set-up, the player's answers
// (yes to every question, every message, ranking, work result and council view read through at
// once) and the strategy loop's settings. The scenes on SDL's offscreen driver
// (tests/screens/gl/map_game_fixture.h) and their headless twins start their games through it, so
// that what a new game meets on its way to the map is answered once for both: the government
// office the opening sends a serving officer into is left as soon as it stands still (nothing is
// done when no office shows).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/field_operate.h"
#include "setup/new_game_setup.h"
#include "tests/support/reading_player.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {

class ScopedOfficePlayer;

struct NewGameStartOptions {
    std::string home;  // the first start's folders, beside the test's output
    int scenario = 0;
    int key = 7;
    int clockSpeed = 2;
    bool resumePausedClock = false;
    // The player answers every question yes and reads every message, ranking, work result and
    // council view through at once.
    bool answersYes = true;
    bool inlineJobs = false;
    void (*afterPass)() = nullptr;
    void (*onHour)(int) = nullptr;
    // The start menu's and the flows' scripts, when the scene has its own.
    int (*startMenu)() = nullptr;
    int (*flowObserver)(int, int) = nullptr;
};

// The player's folders (settings, documents, the runtime folder) made under `home` and the
// environment pointed at them, so that the game reads and writes no one else's.
void UseSceneHomeFolders(const std::string& home);

class NewGameStart {
public:
    NewGameStart();
    ~NewGameStart();
    NewGameStart(const NewGameStart&) = delete;
    NewGameStart& operator=(const NewGameStart&) = delete;

    // Everything set for the game to be played from its title; false when the scenario or the
    // key is refused.
    [[nodiscard]] bool Begin(const NewGameStartOptions& options);
    // Everything as it was.
    void End();
    // The clicks on the office's leave button since Begin.
    [[nodiscard]] int OfficeLeft() const;

private:
    NewGameSetupScript script_;
    StrategyLoopSettings saved_;
    bool loop_ = false;
    bool doubles_ = false;
    // The standing answers the yes-answers stood in for, given back at End.
    YesNoBoxDouble savedYesNo_ = nullptr;
    const SMessageWinDouble* savedMessage_ = nullptr;
    HelpOnceDouble savedHelp_ = nullptr;
    bool scripts_ = false;
    // With the yes-answers: the ranking, the work result and the council's views read at once.
    std::optional<ScopedReadingPlayer> reading_;
    // From Begin to End: chained in front of the frame services' window-message handler, so a
    // player installed after Begin (and removed before End) keeps it.
    std::unique_ptr<ScopedOfficePlayer> office_;
};

}  // namespace zorel::test
