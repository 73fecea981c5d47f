// Start-up with a sprite station's entry missing: the spine names the station step and ends with
// 1, and the stations loaded before it are released with the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/application_services.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/screen_settings.h"
#include "platform/file.h"
#include "platform/headless/gfx_headless.h"
#include "platform/headless/window_headless.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/atlas_entries.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"

namespace {

// Runs the archive, the 2-D context and the stations for real; the text steps before the stations
// are taken as done, everything after them is not reached.
int Probe(const GameStep& step) {
    const std::string name = step.name;
    if (name == "LoadTextTables" || name == "InitGlyphTable" || name == "InitTextRenderer") return 1;
    return -1;
}

TEST(StationStartUp, AMissingAtlasEndsStartUpAtTheStationStep) {
    ResetScreenSettings();
    platform::headless::ResetWindowConfig();
    platform::gfx::headless::ResetConfig();
    application_services::ResetApplicationServices();
    frame_services::ResetFrameServices();
    SetBuiltGameSteps(0);
    const std::string folder = zorel::test::TestPath("data");
    std::filesystem::create_directories(folder);

    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(zorel::test::DemoFolder() + "/atlas/stations.txt", text));
    std::vector<databuild::AtlasStation> stations;
    std::string error;
    ASSERT_TRUE(databuild::ReadAtlasManifest(text, &stations, &error)) << error;
    databuild::ArchiveWriter writer;
    for (const databuild::AtlasStation& s : stations) {
        if (s.entry == 1059) continue;
        std::string image;
        ASSERT_TRUE(databuild::AtlasStationImage(s, false, &image));
        ASSERT_TRUE(writer.AddCompressed(s.entry, image));
    }
    ASSERT_TRUE(writer.Write(folder));
    SetDataArchiveFolder(folder);
    SetGameStepProbe(&Probe);

    ::testing::internal::CaptureStderr();
    const int result = AppMain();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(err, "zorel: start-up failed at CreateRscStations\n");
    EXPECT_EQ(g_RscStationTable, nullptr) << "the six stations loaded are released";
    EXPECT_EQ(g_Prim2DContext, nullptr);

    SetGameStepProbe(nullptr);
    SetBuiltGameSteps(0);
    SetDataArchiveFolder(".");
    frame_services::ResetFrameServices();
    application_services::ResetApplicationServices();
    platform::headless::ResetWindowConfig();
    ResetScreenSettings();
}

}  // namespace
