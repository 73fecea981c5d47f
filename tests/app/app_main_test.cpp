// The whole life of the application on the headless back end: a failed start says where and
// why on standard error and ends with 1; an end signal or a close of the window that comes
// while the game starts is kept and ends the game, through its shutdown, once it has started.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/application.h"
#include "app/application_services.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/screen_settings.h"
#include "platform/headless/gfx_headless.h"
#include "platform/headless/window_headless.h"
#include "platform/instance.h"
#include "platform/process.h"
#include "tests/support/test_env.h"

namespace {

using Names = std::vector<std::string>;

// AppMain works on process-wide state: screen settings, service tables, the headless
// configuration, the step probe and the flow script. The fixture puts these back around a test, so
// that a fault or a hook set in one test cannot reach the next.
class AppMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScreenSettings();
        platform::headless::ResetWindowConfig();
        platform::gfx::headless::ResetConfig();
        application_services::ResetApplicationServices();
        frame_services::ResetFrameServices();
        SetBuiltGameSteps(0);
        // The folder has to exist before the archive is pointed at it. Nothing is put into it
        // here, so a test decides which archive files are found.
        folder_ = zorel::test::TestPath("data");
        std::filesystem::create_directories(folder_);
        SetDataArchiveFolder(folder_);
    }
    void TearDown() override {
        // Tests install the probe, the script and the log without taking them out themselves.
        // Doing it here also covers a test that an ASSERT ends early.
        SetGameStepProbe(nullptr);
        ResetFlowScript();
        StopGameStepLog();
        SetBuiltGameSteps(0);
        SetDataArchiveFolder(".");
        frame_services::ResetFrameServices();
        application_services::ResetApplicationServices();
        platform::headless::ResetWindowConfig();
        ResetScreenSettings();
    }

    // AppMain's result, with what it wrote to standard error.
    static int Run(std::string* err) {
        ::testing::internal::CaptureStderr();
        // The capture opened above must be closed before another begins, as gtest allows one
        // stderr capture at a time. Run must therefore not be called inside a capture.
        const int result = AppMain();
        *err = ::testing::internal::GetCapturedStderr();
        return result;
    }

    // Writes size zero bytes, replacing a file already there. The stream is a temporary, so the
    // file is complete and closed when the function returns.
    static void WriteFile(const std::string& path, std::size_t size) {
        std::ofstream(path, std::ios::binary) << std::string(size, '\0');
    }

    std::string folder_;
};

// The three runs build on each other: the files stay in the folder, so each run gets one check
// further. DATA1.ZRL is looked for first, then DATA0.ZRL, then whether the two belong together.
TEST_F(AppMainTest, AFailedStartNamesTheStepTheFileAndTheFolderAndEndsWithOne) {
    // The message names the folder as an absolute, normalised path, so the expected text is formed
    // the same way whatever form TestPath returns.
    const std::string where = std::filesystem::absolute(folder_).lexically_normal().string();
    std::string err;

    EXPECT_EQ(Run(&err), 1);
    EXPECT_EQ(err, "zorel: start-up failed at InitDataArchive: DATA1.ZRL is missing from " + where + "\n");

    WriteFile(folder_ + "/DATA1.ZRL", 64);
    EXPECT_EQ(Run(&err), 1);
    EXPECT_EQ(err, "zorel: start-up failed at InitDataArchive: DATA0.ZRL is missing from " + where + "\n");

    // With both files present the check moves on to the content: 100 zero bytes are not accepted
    // as the index of the 64-byte archive.
    WriteFile(folder_ + "/DATA0.ZRL", 100);
    EXPECT_EQ(Run(&err), 1);
    EXPECT_EQ(err, "zorel: start-up failed at InitDataArchive: DATA0.ZRL in " + where +
                       " is not an index of DATA1.ZRL\n");
}

// A probe's result stands for the step's own: 0 fails it and 1 passes it. The empty data folder
// therefore does not stop the start at InitDataArchive.
int FailTextTables(const GameStep& step) { return std::string(step.name) == "LoadTextTables" ? 0 : 1; }

TEST_F(AppMainTest, AFailingLaterStepIsNamedAlone) {
    SetGameStepProbe(&FailTextTables);
    std::string err;
    // A step failed by the probe leaves no reason behind, so the line ends after the step's name,
    // without a colon and a text.
    EXPECT_EQ(Run(&err), 1);
    EXPECT_EQ(err, "zorel: start-up failed at LoadTextTables\n");
}

// A start that fails before the game's data says which part of the application failed and the
// reason the system gave.
TEST_F(AppMainTest, AFailedApplicationStartSaysWhatFailedAndWhy) {
    namespace gfxh = platform::gfx::headless;
    // One fault, switched on before the run and off after it. As fail is a plain function pointer
    // its lambdas cannot capture, which is why the lock case calls TestPath again and keeps its
    // saved value in a static.
    struct Case {
        const char* name;
        void (*fail)(bool on);
        std::string said;
    };
    // Must match the path at which the lock case writes its file: for user id 1000 both end in
    // relative/zorel-1000.
    const std::string lockFolder = zorel::test::TestPath("relative") + "/zorel-" + std::to_string(::geteuid());
    const Case cases[] = {
        {"no window",
         [](bool on) {
             platform::headless::WindowConfig config = platform::headless::GetWindowConfig();
             config.failCreate = on;
             platform::headless::SetWindowConfig(config);
         },
         "the main window: the window was made to fail"},
        {"no device", [](bool on) { gfxh::SetFailure(gfxh::Failure::CreateDevice, on); },
         "the graphics device probe: no device on the window: the device was made to fail"},
        {"no display mode", [](bool on) { gfxh::SetFailure(gfxh::Failure::DisplayMode, on); },
         "the graphics device probe: the desktop's display mode cannot be read"},
        {"no folder for the lock",
         [](bool on) {
             // A runtime folder anyone may write to, and a fallback that is not a folder.
             static std::string runtime;
             if (on) {
                 // The value is copied before setenv replaces it, since the pointer from getenv
                 // need not outlive that change. The later call with false puts the copy back.
                 const char* was = std::getenv("XDG_RUNTIME_DIR");
                 runtime = was != nullptr ? was : "";
                 const std::string open = zorel::test::TestPath("open-runtime");
                 std::filesystem::create_directories(open);
                 // Set explicitly because the umask may take write permission away from a newly
                 // created folder, and the case needs one that others may write to.
                 std::filesystem::permissions(open, std::filesystem::perms::all);
                 ::setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
                 const std::string base = zorel::test::TestPath("relative");
                 std::filesystem::create_directories(base);
                 // An ordinary file takes the name of the fallback folder, so the folder cannot be
                 // created there.
                 std::ofstream(base + "/zorel-" + std::to_string(::geteuid())) << "a file";
                 platform::SetInstanceFallbackBaseForTesting(base);
             } else {
                 ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
                 platform::SetInstanceFallbackBaseForTesting("");
             }
         },
         "the single-instance lock: no private folder for the lock: $XDG_RUNTIME_DIR is unset or not ours alone, and " +
             lockFolder + " cannot be made or is not a folder of ours with mode 0700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fail(true);
        std::string err;
        EXPECT_EQ(Run(&err), 1);
        // The fault goes off before the next case begins, so that each message comes from its own
        // fault alone.
        c.fail(false);
        EXPECT_EQ(err, "zorel: start-up failed at CreateApplication: " + c.said + "\n");
    }
}

TEST_F(AppMainTest, AWindowOffscreenInPlaceOfADisplayThatDoesNotAnswerSaysSo) {
    for (const std::string display : {"", "DISPLAY=:7"}) {
        SCOPED_TRACE(display);
        platform::headless::WindowConfig config = platform::headless::GetWindowConfig();
        config.unreachedDisplay = display;
        platform::headless::SetWindowConfig(config);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(CreateApplication());
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Without this the second pass would get the first start's result back and never meet the
        // new display setting.
        DestroyApplication();
        EXPECT_EQ(err, display.empty() ? std::string()
                                       : "zorel: the display " + display +
                                             " does not answer: running offscreen, nothing is shown\n");
    }
}

// ---------------------------------------------------------------------------------------------
// Requests to end that come during start-up

enum class Request { None, SignalBeforeStart, SignalDuringStart, CloseDuringStart };
// The probe and the script are plain functions without a context argument, so the case in hand and
// the flows seen pass through globals.
Request g_request = Request::None;
std::vector<int> g_flowsRun;

// Every step succeeds without building anything; one of them brings the request along.
int StartWithRequest(const GameStep& step) {
    // The request comes at LoadTextTables, when the application and its window already exist; the
    // close below uses both without a null check.
    if (std::string(step.name) != "LoadTextTables") return 1;
    // raise returns only after the handler has run, so the signal is already noted when this step
    // reports success.
    if (g_request == Request::SignalDuringStart) std::raise(SIGTERM);
    if (g_request == Request::CloseDuringStart) {
        // Queued only: nothing pumps the window while the subsystems start.
        platform::WindowFeed::CloseRequested(*GetApplication()->GetWindow());
    }
    return 1;
}

// Answering kFlowQuit ends the game after one flow, so AppMain also returns in the case without a
// request.
int RecordFlow(int flowIndex) {
    g_flowsRun.push_back(flowIndex);
    return kFlowQuit;
}

TEST_F(AppMainTest, AnEndRequestDuringStartUpEndsTheGameOnceItHasStarted) {
    struct Case {
        const char* what;
        Request request;
        bool ends;
    };
    const Case cases[] = {
        {"no request: the opening runs", Request::None, false},
        {"Ctrl-C before the entry", Request::SignalBeforeStart, true},
        {"SIGTERM while the subsystems start", Request::SignalDuringStart, true},
        {"a close of the window while they start", Request::CloseDuringStart, true},
    };
    // Installed before the loop because one case raises SIGINT before AppMain is entered; with the
    // default action that would end the test process. The call after it drops a signal noted
    // earlier.
    platform::InstallEndSignalHandlers();
    (void)platform::TakeEndSignal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the quit request that the previous case left set, which would otherwise end this
        // one too.
        frame_services::ResetFrameServices();
        g_request = c.request;
        g_flowsRun.clear();
        SetGameStepProbe(&StartWithRequest);
        SetFlowScript(&RecordFlow);
        StartGameStepLog();
        if (c.request == Request::SignalBeforeStart) std::raise(SIGINT);

        std::string err;
        EXPECT_EQ(Run(&err), 0);
        EXPECT_EQ(err, "");
        // Leaving through kFlowQuit does not count as a quit request, so the first case ends with
        // false here.
        EXPECT_EQ(IsQuitRequested(), c.ends);
        // A script is not asked once quit is requested: an ended game runs no flow of its own.
        EXPECT_EQ(g_flowsRun, c.ends ? std::vector<int>{} : std::vector<int>{kFlowOpening});
        // Everything was started, and shut down in full.
        const Names log = TakeGameStepLog();
        // An ASSERT, since back() on an empty log would be undefined. The sum shows that a request
        // during start-up skips neither a start step nor a release step.
        ASSERT_EQ(log.size(), GetGameSteps().size() + GetReleaseSteps().size());
        EXPECT_EQ(log.back(), "ReleaseGameRuntime");
        EXPECT_FALSE(IsStartingUp());
        EXPECT_FALSE(IsEndRequestPending());
        EXPECT_FALSE(platform::TakeEndSignal());
    }
    platform::RemoveEndSignalHandlers();
}

// Out of AppMain, a close goes to the quit confirmation at once, and waits while closing is held
// off (a save, a film); an end signal ends the game either way, asking nothing.
int g_quitConfirms = 0;

TEST_F(AppMainTest, AfterStartUpAnEndSignalEndsTheGameEvenWhileClosingIsHeldOff) {
    platform::InstallEndSignalHandlers();
    (void)platform::TakeEndSignal();
    application_services::ApplicationServices services = application_services::DefaultApplicationServices();
    // Counts in place of the real confirmation, so the test can tell a question from a direct end.
    services.quitConfirm = [] { ++g_quitConfirms; };
    application_services::InstallApplicationServices(services);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held off" : "allowed");
        frame_services::ResetFrameServices();
        ASSERT_TRUE(CreateApplication());
        CApplication& application = *GetApplication();
        EXPECT_FALSE(IsStartingUp());
        SetCloseAllowed(!held);

        g_quitConfirms = 0;
        platform::WindowFeed::CloseRequested(*application.GetWindow());
        application.PumpMessages();
        EXPECT_EQ(g_quitConfirms, held ? 0 : 1);
        // A close that waits is not a pending end request; that state stays false in both passes.
        EXPECT_FALSE(IsEndRequestPending());
        EXPECT_FALSE(IsQuitRequested());

        std::raise(held ? SIGTERM : SIGINT);
        // The one call takes the noted signal, requests the quit and returns false, even while
        // closing is held off.
        EXPECT_FALSE(application.HandleOneMessage());
        EXPECT_TRUE(IsQuitRequested());
        EXPECT_FALSE(IsEndRequestPending());
        EXPECT_EQ(g_quitConfirms, held ? 0 : 1) << "the system is not asked";

        // The permission is global, so it is given back before the next pass or test.
        SetCloseAllowed(true);
        DestroyApplication();
    }
    platform::RemoveEndSignalHandlers();
}

}  // namespace
