// The demo stream files of the builder's manifest open through the reader holder as the readers
// they are meant for, with the loops and channel groups the manifest gives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/file.h"
#include "sound/library/reader_holder.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/stream_manifest.h"

namespace {

using namespace vhsl;

TEST(DemoStreams, EveryFileOpensAsItsKind) {
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), "sounds/streams.txt"), text));
    std::vector<databuild::DemoStream> streams;
    std::string error;
    ASSERT_TRUE(databuild::BuildStreamManifest(text, streams, &error)) << error;
    ASSERT_GE(streams.size(), 10u);
    struct Expected {
        std::uint32_t frames;
        std::uint32_t loopStart;
        std::uint32_t groups;
    };
    // Exact values for a few files; the others only have to open as the right kind with a length
    // above 0.
    const std::map<std::string, Expected> spotChecks = {
        {"tone-24bit-loop.wav", {88200, 44100, 1}}, {"late-sampler.wav", {44100, 0, 1}},
        {"march-loop.ogg", {132300, 44100, 1}},     {"chime-once.ogg", {44100, 0, 1}},
        {"theme-loop.vovs", {96000, 48000, 1}},     {"hall-nine.vovs", {24000, 0, 3}}};
    std::size_t checked = 0;
    for (const databuild::DemoStream& s : streams) {
        SCOPED_TRACE(s.name);
        // A name without a dot would be taken whole, since npos + 1 is 0.
        const std::string extension = s.name.substr(s.name.rfind('.') + 1);
        // Any extension but wav and xwma counts as Vorbis, which covers both ogg and vovs.
        const StreamKind kind = extension == "wav" ? StreamKind::Wave
                                : extension == "xwma" ? StreamKind::Wma
                                                      : StreamKind::Vorbis;
        // The file is declared before the holder that gets its address, so the holder is destroyed
        // first. The bytes belong to the streams vector, which outlives both.
        CVhslStrFile file;
        ASSERT_EQ(file.OpenMemory(s.bytes.data(), s.bytes.size(), nullptr), kStrFileOk);
        CVhslReaderHolder holder;
        ASSERT_EQ(holder.OpenSource(&file, 0, 0), platform::audio::kOk);
        EXPECT_EQ(holder.CurrentKind(), kind);
        EXPECT_GT(holder.LengthInSamples(), 0u);
        const auto found = spotChecks.find(s.name);
        if (found != spotChecks.end()) {
            ++checked;
            EXPECT_EQ(holder.LengthInSamples(), found->second.frames);
            EXPECT_EQ(holder.LoopStart(), found->second.loopStart);
            EXPECT_EQ(holder.ChannelGroups(), found->second.groups);
        }
        // A fraction of 0.5 means the middle, for example frame 44100 of 88200. The seek must work
        // for every kind, looped or not.
        EXPECT_EQ(holder.Seek(kSeekFraction, 0.5), platform::audio::kOk);
    }
    // A file missing from the manifest or renamed would skip its exact checks without a sound; the
    // count catches that.
    EXPECT_EQ(checked, spotChecks.size());
}

TEST(DemoStreams, AFaultyLineNamesItself) {
    std::vector<databuild::DemoStream> streams;
    std::string error;
    EXPECT_FALSE(databuild::BuildStreamManifest("# fine\nok.wav wav16 1 8000 800 tone 440\nbad.wav wav12 1 8000 800 tone 440\n",
                                                streams, &error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    // A name that leads out of the folder is refused, though the rest of the line is well formed.
    EXPECT_FALSE(databuild::BuildStreamManifest("../out.wav wav16 1 8000 800 tone 440\n", streams, &error));
    // Here only the generator's name, hum, is unknown.
    EXPECT_FALSE(databuild::BuildStreamManifest("a.wav wav16 1 8000 800 hum 440\n", streams, &error));
}

}  // namespace
