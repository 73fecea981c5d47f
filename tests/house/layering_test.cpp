// The layering check: the planted faults of the fixture tree, which files the walk reads, and the
// reading and judging of single include lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/house/layering.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"

namespace house {
namespace {

// The fake repository root beside this test, found from the checkout's demo folder.
std::string Fixture() {
    return (std::filesystem::path(zorel::test::DemoFolder()) / "../tests/house/fixture").lexically_normal().string();
}

std::vector<std::string> Lines(const std::vector<LayeringViolation>& violations) {
    std::vector<std::string> lines;
    for (const LayeringViolation& v : violations) {
        lines.push_back(v.file + ":" + std::to_string(v.line) + ": " + v.rule + ": " + v.include);
    }
    return lines;
}

std::string Line(std::string_view file, int line, std::string_view rule, std::string_view include) {
    return std::string(file) + ":" + std::to_string(line) + ": " + std::string(rule) + ": " + std::string(include);
}

TEST(Layering, FixtureReportsEachPlantedFaultAndNothingElse) {
    const std::vector<std::string> expected = {
        Line("data/city.cpp", 7, kDataRule, "rules/city_rules.h"),
        Line("engine/clock.h", 5, kEngineRule, "ui/button.h"),
        Line("platform/window.cpp", 6, kPlatformRule, "engine/clock.h"),
        Line("render/map_view.cpp", 3, kGraphicsRule, "GL/gl.h"),
        Line("sound/library/mixer.cpp", 4, kSoundLibraryRule, "sound/sound_entry.h"),
    };
    EXPECT_EQ(Lines(CheckLayering(Fixture())), expected);
    // A root given with a trailing slash names the files the same way.
    EXPECT_EQ(Lines(CheckLayering(Fixture() + "/")), expected);
}

TEST(Layering, WalkReadsSourceFilesAndSkipsBuildGitAndTheFixture) {
    // SDL outside platform/ is a fault wherever the file sits, so every file read is reported.
    const std::string bad = "#include <SDL.h>\n";
    for (const char* file : {"engine/a.h", "engine/a.hpp", "engine/a.cpp", "engine/a.cc", "engine/a.inl",
                             "engine/a.txt", "engine/build/b.cpp", "build/a.cpp", "build-asan/a.cpp",
                             ".git/a.cpp", "engine/.git/a.cpp", "tests/house/fixture/engine/a.cpp"}) {
        zorel::test::WriteTestFile(std::string("tree/") + file, bad);
    }
    std::vector<std::string> files;
    for (const LayeringViolation& v : CheckLayering(zorel::test::TestPath("tree"))) files.push_back(v.file);
    // Only the build folders at the root are skipped; one deeper down is source like any other.
    const std::vector<std::string> expected = {"engine/a.cc",  "engine/a.cpp", "engine/a.h",
                                               "engine/a.hpp", "engine/a.inl", "engine/build/b.cpp"};
    EXPECT_EQ(files, expected);
}

TEST(Layering, RootThatIsNoFolderIsRefused) {
    const std::string file = zorel::test::WriteTestFile("plain.cpp", "");
    EXPECT_THROW((void)CheckLayering(file), std::invalid_argument);
    EXPECT_THROW((void)CheckLayering(zorel::test::TestPath("missing")), std::invalid_argument);
}

struct LineCase {
    const char* file;
    const char* text;
    std::string_view rule;  // empty when the line is allowed or is no include at all
};

TEST(Layering, JudgesSingleIncludeLines) {
    const LineCase cases[] = {
        // How an include is written.
        {"data/city.cpp", "#include \"rules/city.h\"", kDataRule},
        {"data/city.cpp", "#  include \"ui/button.h\"", kDataRule},
        {"data/city.cpp", " \t# \tinclude\t\"library/shelf.h\"", kDataRule},
        {"data/city.cpp", "#include <rules/city.h>", ""},  // angle brackets name no project header
        {"data/city.cpp", "// #include \"rules/city.h\"", ""},
        {"data/city.cpp", "#include_next \"rules/city.h\"", ""},
        {"engine/clock.cpp", "#include \"clock_parts.h\"", ""},  // no folder, so not a project header
        {"engine/clock.cpp", "#include \"scripts/tool.h\"", ""},  // not one of the repository's folders
        // Which folder may see which.
        {"data/city.cpp", "#include \"march/route.h\"", ""},
        {"data/city.cpp", "#include \"text/names.h\"", ""},
        {"engine/clock.cpp", "#include \"platform/kernel.h\"", ""},
        {"engine/clock.cpp", "#include \"sound/library/mixer.h\"", kEngineRule},
        {"platform/sdl/window.cpp", "#include \"engine/clock.h\"", kPlatformRule},
        {"platform/sdl/window.cpp", "#include \"platform/kernel.h\"", ""},
        {"sound/library/mixer.cpp", "#include \"engine/clock.h\"", ""},
        {"sound/library/mixer.cpp", "#include \"sound/player.h\"", kSoundLibraryRule},
        {"sound/player.cpp", "#include \"ui/button.h\"", ""},  // the rest of sound/ is game code
        {"sound/library_notes.cpp", "#include \"ui/button.h\"", ""},
        // SDL and OpenGL stay inside platform/, however they are written.
        {"platform/sdl/window.cpp", "#include <SDL2/SDL.h>", ""},
        {"platform/sdl/window.cpp", "#include \"SDL_opengl.h\"", ""},
        {"ui/button.cpp", "#include \"SDL.h\"", kGraphicsRule},
        {"ui/button.cpp", "#include <SDL_opengl.h>", kGraphicsRule},
        {"render/map.cpp", "#include <GLES3/gl3.h>", kGraphicsRule},
        {"render/map.cpp", "#include <EGL/egl.h>", kGraphicsRule},
        {"tests/platform/window_test.cpp", "#include \"KHR/khrplatform.h\"", kGraphicsRule},
        {"ui/button.cpp", "#include \"platform/sdl/gfx_sdl.h\"", ""},
    };
    for (const LineCase& c : cases) {
        const std::optional<Include> include = ParseInclude(c.text);
        const std::string rule = include ? BrokenRule(c.file, *include) : "";
        EXPECT_EQ(rule, c.rule) << c.file << " | " << c.text;
    }
}

}  // namespace
}  // namespace house
