// The stage sound's file read from memory as the ground's reader has the stage sound read it
// (CStageSound::Read), then written back with the data builder's writer: an accepted file writes
// again as the bytes the reader took, and the river source placed over its lines is a finite
// point. A refused file leaves every list empty.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_sound.h"
#include "tools/databuild/stage_sound_writer.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
    // A view from high over the land, so that most of the map is within hearing.
    CView& view = GetMainView();
    view.SetEye({180000.0f, 120000.0f, 140000.0f, 1.0f});
    view.SetTarget({180000.0f, 0.0f, 160000.0f, 1.0f});
}

databuild::SoundPoint StepsOf(const CStageSound::SPoint& p) {
    const float x = p.x / 7.8125f;
    const float z = p.z / 7.8125f;
    ZOREL_FUZZ_CHECK(x >= 0.0f && x <= 65535.0f && z >= 0.0f && z <= 65535.0f);
    ZOREL_FUZZ_CHECK(x == std::floor(x) && z == std::floor(z));
    return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(z)};
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX / 2) return 0;
    CStageSound& sound = GetStage().stageSound;
    sound.ground = nullptr;
    static const std::uint8_t kEmpty = 0;
    if (!sound.Read(size != 0 ? data : &kEmpty, static_cast<std::uint32_t>(size))) {
        ZOREL_FUZZ_CHECK(sound.pointsA.empty() && sound.pointsB.empty() && sound.riverLines.empty());
        return 0;
    }
    databuild::SoundFile file;
    for (const CStageSound::SPoint& p : sound.pointsA) file.pointsA.push_back(StepsOf(p));
    for (const CStageSound::SPoint& p : sound.pointsB) file.pointsB.push_back(StepsOf(p));
    for (const CStageSound::SRiverLine& line : sound.riverLines) {
        databuild::SoundLine back;
        back.attribute = line.attribute;
        for (std::int32_t index : line.indices) back.indices.push_back(static_cast<std::uint32_t>(index));
        file.lines.push_back(back);
    }
    const std::string image = databuild::SoundFileImage(file);
    ZOREL_FUZZ_CHECK(image.size() <= size && image == std::string(reinterpret_cast<const char*>(data), image.size()));

    // Without a sound manager nothing plays, but the river source is worked out all the same.
    sound.riverFadeRequest = CStageSound::kSteady;
    sound.PlaceRiverSound();
    if (sound.riverFadeRequest != CStageSound::kFadeOut) {
        for (float v : sound.riverPosition) ZOREL_FUZZ_CHECK(std::isfinite(v));
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(stage_sound, SetUp, Run)
