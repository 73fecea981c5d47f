// zorel_g2ainfo: prints a G2A motion: its header, and per channel the node, its curves and key
// counts, and the values at the first and last frame. With --demo it builds the demo figure's
// motions from the demo folder's source first. Exits 0 when the motion reads, 1 when it is
// refused or cannot be read or built, 2 for a wrong call.
//
//   zorel_g2ainfo <motion file>
//   zorel_g2ainfo --demo <demo folder>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/input_stream.h"
#include "engine/scene/motion_data.h"
#include "engine/system/system.h"
#include "tools/databuild/figure_source.h"

namespace {

constexpr const char* kUsage = "usage: zorel_g2ainfo <motion file> | --demo <demo folder>\n";
constexpr std::size_t kSystemBlock = 16u << 20;
const char* const kKinds[3] = {"rotation", "translation", "scale"};

bool Print(const char* label, const std::string& bytes) {
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, static_cast<std::uint32_t>(bytes.size()))) return false;
    vhgl::CMotionData2* m = vhgl::ReadMotionData2(&stream, nullptr);
    if (m == nullptr) {
        std::printf("%s: refused\n", label);
        return false;
    }
    std::printf("%s: %u frames at %g per second, %u channels, %s ids, %u key blocks\n", label, m->frameCount,
                static_cast<double>(m->framesPerSecond), m->channelCount, m->mappedIds != 0 ? "global" : "local",
                m->keyBlockCount);
    for (std::uint32_t c = 0; c < m->channelCount; ++c) {
        std::printf("  node %u:", (m->channels[c] >> 4) & 0xFFF);
        for (std::uint32_t k = 0; k < 3; ++k) {
            float first[3];
            float last[3];
            const int kind = m->EvaluateCurve(c, k, 0, first);
            if (kind < 0) break;
            (void)m->EvaluateCurve(c, k, m->frameCount * 65536u, last);
            std::printf(" %s (%g %g %g)..(%g %g %g)", kind <= 2 ? kKinds[kind] : "?", static_cast<double>(first[0]),
                        static_cast<double>(first[1]), static_cast<double>(first[2]), static_cast<double>(last[0]),
                        static_cast<double>(last[1]), static_cast<double>(last[2]));
        }
        std::printf("\n");
    }
    (void)m->Release();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::string(argv[1]) == "--demo" && argc < 3)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    void* block = std::aligned_alloc(64, kSystemBlock);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(block, kSystemBlock, &params);
    bool ok = system != nullptr;
    if (ok && std::string(argv[1]) == "--demo") {
        databuild::DemoFigure figure;
        std::string error;
        ok = databuild::LoadDemoFigure(argv[2], &figure, &error);
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
        for (const auto& motion : figure.motions) ok = ok && Print(motion.name.c_str(), databuild::WriteG2a(motion.motion));
    } else if (ok) {
        std::ifstream file(argv[1], std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        ok = file.good() || file.eof();
        ok = ok && Print(argv[1], text.str());
    }
    if (system != nullptr) system->Release();
    std::free(block);
    return ok ? 0 : 1;
}
