#include "tests/screens/battle/new_game_start.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/data_archive.h"
#include "app/game_steps.h"
#include "platform/process.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "tests/support/office_player.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {

namespace fs = std::filesystem;

void UseSceneHomeFolders(const std::string& home) {
    std::error_code error;
    for (const char* sub : {"config", "documents", "runtime"}) fs::create_directories(fs::path(home) / sub, error);
    fs::permissions(fs::path(home) / "runtime", fs::perms::owner_all, error);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (fs::path(home) / "config").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (fs::path(home) / "documents").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (fs::path(home) / "runtime").c_str(), 1);
}

namespace {

// ctest runs each case of a scene file as a process of its own, side by side with the others, in
// one working folder: each case keeps folders of its own, so that one case's first start never
// clears the folders (and the saves) another case is playing in.
std::string CaseHome(const std::string& home) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return home;
    std::string name = home + "." + info->test_suite_name() + "." + info->name();
    // A run of the whole program keeps folders apart from a run of the case alone, so that a plain
    // ctest, which starts both side by side in one working folder, never clears one under the other.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) name += ".whole";
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

NewGameStart::NewGameStart() = default;
NewGameStart::~NewGameStart() = default;

bool NewGameStart::Begin(const NewGameStartOptions& options) {
    // A first start in folders of the scene's own.
    const std::string home = fs::absolute(CaseHome(options.home)).string();
    std::error_code error;
    fs::remove_all(home, error);
    UseSceneHomeFolders(home);
    const std::string folder = platform::ExecutableFolder();
    SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
    if (!SetSetupScenario(options.scenario) || !SetNewGameKey(options.key)) return false;
    script_ = PlainNewGameScript();
    script_.inlineJobs = options.inlineJobs;
    SetNewGameSetupScript(&script_);
    scripts_ = true;
    if (options.startMenu != nullptr) SetStartMenuScript(options.startMenu);
    if (options.flowObserver != nullptr) SetFlowObserver(options.flowObserver);
    if (options.answersYes) {
        savedYesNo_ = GetYesNoBoxDouble();
        savedMessage_ = GetMessageWinDouble();
        savedHelp_ = GetHelpOnceDouble();
        InstallYesNoBoxDouble([](const char*) { return true; });
        static const SMessageWinDouble readsOn{nullptr, [] { return true; }};
        InstallMessageWinDouble(&readsOn);
        InstallHelpOnceDouble([](int) {});
        reading_.emplace();
        doubles_ = true;
    }
    StrategyLoopSettings& loop = GetStrategyLoopSettings();
    saved_ = loop;
    loop_ = true;
    loop.runClockAtSpeed = options.clockSpeed;
    loop.resumePausedClock = options.resumePausedClock;
    loop.afterPass = options.afterPass;
    loop.onHour = options.onHour;
    office_ = std::make_unique<ScopedOfficePlayer>();
    return true;
}

void NewGameStart::End() {
    office_.reset();
    if (loop_) GetStrategyLoopSettings() = saved_;
    if (doubles_) {
        InstallYesNoBoxDouble(savedYesNo_);
        InstallMessageWinDouble(savedMessage_);
        InstallHelpOnceDouble(savedHelp_);
        reading_.reset();
    }
    if (scripts_) {
        SetFlowObserver(nullptr);
        SetStartMenuScript(nullptr);
        SetNewGameSetupScript(nullptr);
        ResetNewGameSetup();
    }
    SetDataArchiveFolder(".");
    loop_ = doubles_ = scripts_ = false;
}

int NewGameStart::OfficeLeft() const { return office_ != nullptr ? office_->left : 0; }

}  // namespace zorel::test
