// A scene's effect set read from its bytes: the kinds in their order with their files, and every
// way the bytes can fail to be one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/scene_effect_set.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/scene_effect_writer.h"

namespace zorel::test {
namespace {

TEST(SceneEffectSetTest, TheKindsComeWithTheirFilesInOrder) {
    const std::string bytes = databuild::WriteSceneEffectSet({{273, "glow"}, {5, "sparks!"}, {422, "x"}});
    std::vector<SSceneEffect> effects;
    ASSERT_TRUE(ReadSceneEffectSet(bytes.data(), bytes.size(), &effects));
    ASSERT_EQ(effects.size(), 3u);
    const std::pair<int, std::string> want[] = {{273, "glow"}, {5, "sparks!"}, {422, "x"}};
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i].kind, want[i].first);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(effects[i].file), effects[i].size), want[i].second);
    }
    const std::string none = databuild::WriteSceneEffectSet({});
    EXPECT_TRUE(ReadSceneEffectSet(none.data(), none.size(), &effects)) << "a set may give nothing";
    EXPECT_TRUE(effects.empty());
}

TEST(SceneEffectSetTest, BytesThatAreNoSetGiveNothing) {
    // The list item of two kinds without its files, and one that names more kinds than it holds.
    const std::string shortList("\x02\x00\x00\x00\x07\x00", 6);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a kind past the last", databuild::WriteSceneEffectSet({{7, "a"}, {423, "b"}})},
        {"a kind twice", databuild::WriteSceneEffectSet({{7, "a"}, {7, "b"}})},
        {"an empty effect file", databuild::WriteSceneEffectSet({{7, "a"}, {8, ""}})},
        {"kinds without their files", databuild::PackImage({shortList})},
        {"a list shorter than its count", databuild::PackImage({shortList, "a", "b"})},
        {"a list without its header", databuild::PackImage({std::string("\x01", 1), "a"})},
        {"cut inside the files", databuild::WriteSceneEffectSet({{7, "abcdef"}}).substr(0, 20)},
        {"not a pack", std::string("\x05\x00\x00\x00", 4)},
        {"nothing", std::string()},
    };
    for (const Case& c : cases) {
        std::vector<SSceneEffect> effects{SSceneEffect{}};
        EXPECT_FALSE(ReadSceneEffectSet(c.bytes.data(), c.bytes.size(), &effects)) << c.name;
        EXPECT_TRUE(effects.empty()) << c.name;
    }
}

}  // namespace
}  // namespace zorel::test
