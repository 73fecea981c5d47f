// zorel_fxsim: plays an effect of the demo's effect sources headless for a number of frames and
// prints, a line a frame, the live particles and a digest of their fields as CSV.
//
//   zorel_fxsim <effect source> [--effect N] [--frames N] [--dt SECONDS] [--seed STATE]
//
// The effect is the source's N-th (0 the first, the default); 120 frames of 1/30 s from the
// generator state 1 unless given. The output is "frame,live,digest" and then a line a frame, the
// digest in hexadecimal. The same arguments print the same lines.
//
// Exit status: 0 when every frame was printed, 1 for a source that does not build or an effect
// the game refuses, 2 for a command line that cannot be used.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/system/system.h"
#include "platform/file.h"
#include "tools/fxsim/fx_player.h"

namespace {

constexpr std::size_t kSystemBytes = 64u << 20;

int Usage() {
    std::fprintf(stderr, "usage: zorel_fxsim <effect source> [--effect N] [--frames N] [--dt SECONDS] [--seed STATE]\n");
    return 2;
}

bool Whole(const char* text, unsigned long max, unsigned long* out) {
    char* end = nullptr;
    *out = std::strtoul(text, &end, 0);
    return *text != '\0' && *text != '-' && *end == '\0' && *out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string path = argv[1];
    unsigned long effect = 0, frames = 120, seed = 1;
    float dt = 1.0f / 30.0f;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (flag == "--effect") {
            if (!Whole(value, 1000, &effect)) return Usage();
        } else if (flag == "--frames") {
            if (!Whole(value, 1000000, &frames)) return Usage();
        } else if (flag == "--seed") {
            if (!Whole(value, 0xFFFFFFFFul, &seed)) return Usage();
        } else if (flag == "--dt") {
            char* end = nullptr;
            dt = std::strtof(value, &end);
            if (*value == '\0' || *end != '\0' || !(dt >= 0.0f && dt <= 10.0f)) return Usage();
        } else {
            return Usage();
        }
    }
    std::string source;
    if (!platform::ReadWholeFile(path, source)) {
        std::fprintf(stderr, "zorel_fxsim: cannot read %s\n", path.c_str());
        return 1;
    }
    std::unique_ptr<void, decltype(&std::free)> block(std::aligned_alloc(64, kSystemBytes), &std::free);
    if (block == nullptr) return 1;
    std::memset(block.get(), 0, kSystemBytes);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(block.get(), kSystemBytes, &params);
    if (system == nullptr) {
        std::fprintf(stderr, "zorel_fxsim: no system\n");
        return 1;
    }
    int status = 0;
    {
        fxsim::FxPlayer player;
        std::string error;
        if (!player.Load(source, static_cast<int>(effect), &error) || !player.Start(static_cast<std::uint32_t>(seed))) {
            std::fprintf(stderr, "zorel_fxsim: %s: %s\n", path.c_str(), error.empty() ? "cannot start" : error.c_str());
            status = 1;
        } else {
            std::printf("frame,live,digest\n");
            for (unsigned long f = 0; f < frames; ++f) {
                const fxsim::FxFrame frame = player.Step(dt);
                std::printf("%lu,%d,%016" PRIx64 "\n", f, frame.live, frame.digest);
            }
        }
    }
    system->Release();
    return status;
}
