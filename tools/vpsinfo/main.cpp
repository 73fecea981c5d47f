// zorel_vpsinfo: prints a post-effect shader file: its version and counts, the parameters with
// their types and sizes, the textures with their kinds and target descriptions, the samplers,
// and each technique's passes with their functor, target and source keys and the parameters and
// samplers they use. With --demo it builds the demo post effect from the demo folder's source
// first. Exits 0 when the file reads, 1 when it is refused or cannot be read or built, 2 for a
// wrong call.
//
//   zorel_vpsinfo <post-effect file>
//   zorel_vpsinfo --demo <demo folder>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/device/graphics_device.h"
#include "engine/io/input_stream.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/system/system.h"
#include "tools/databuild/post_effect_source.h"

namespace {

constexpr const char* kUsage = "usage: zorel_vpsinfo <post-effect file> | --demo <demo folder>\n";
// 16 << 20 is 16,777,216 bytes (16 MiB). It is a multiple of 64, the alignment main asks for, and
// std::aligned_alloc expects such a size.
constexpr std::size_t kSystemBlock = 16u << 20;

// Passing a null pointer to printf's %s is undefined, so names that may be null go through here
// and print as a dash.
const char* Text(const char* s) { return s != nullptr ? s : "-"; }

int Print(const std::string& bytes) {
    vhgl::CByteArrayInputStream stream;
    // The size is compared before the cast because the stream takes a 32-bit length: 0x100000005
    // bytes would otherwise be cut to 5. The stream reads from the caller's string, which stays
    // alive for the whole call.
    if (bytes.size() > 0xFFFFFFFFu || !stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) return 1;
    vhgl::S_DX9_GD_CREATE_PARAM create;
    vhgl::CDX9GraphicsDevice* device = vhgl::CreateGraphicsDevice(&create, nullptr);
    if (device == nullptr) return 1;
    // A null result means the bytes were refused. The device already exists by then, so that
    // branch has to release it before returning.
    vhgl::CPostEffectShader* shader = vhgl::LoadPostEffectShader(nullptr, device, &stream);
    if (shader == nullptr) {
        std::printf("not a post-effect file, or a damaged one\n");
        device->Release();
        return 1;
    }
    const vhgl::CPostEffectShader& s = *shader;
    std::printf("version %s, %u parameters, %u textures, %u samplers, %u techniques, %u passes, %u descriptions, "
                "%u pixel and %u vertex programs\n",
                s.IsOld() ? "3100" : "4100", s.ParamCount(), s.TextureCount(), s.SamplerCount(), s.TechniqueCount(),
                s.PassCount(), s.DescriptionCount(), s.PixelCodeCount(), s.VertexCodeCount());
    for (std::uint32_t i = 0; i < s.ParamCount(); ++i) {
        const vhgl::S_PE_PARAM_RECORD& p = s.Param(i);
        // The semantic string is looked up only when its hash is nonzero; a zero hash prints a
        // dash without touching the string index.
        std::printf("parameter %u: %s semantic %s type %u count %u size %u%s\n", i, Text(s.String(p.name)),
                    p.semanticHash != 0 ? Text(s.String(p.semantic)) : "-", static_cast<unsigned>(p.type),
                    static_cast<unsigned>(p.elementCount), static_cast<unsigned>(p.size), p.exposed != 0 ? " exposed" : "");
    }
    for (std::uint32_t i = 0; i < s.TextureCount(); ++i) {
        const vhgl::S_PE_TEXTURE_RECORD& t = s.Texture(i);
        std::printf("texture %u: %s semantic %s kind %u", i, Text(s.String(t.name)),
                    t.semanticHash != 0 ? Text(s.String(t.semantic)) : "-", static_cast<unsigned>(t.kind));
        // 0xFFFF marks a texture without a target description. It must not reach Target() as an
        // index, so the line for such a texture ends after its kind.
        if (t.target != 0xFFFF) {
            const vhgl::S_PE_TARGET_DESC& d = s.Target(t.target);
            std::printf(" format %u size %d x %d scale %g x %g", static_cast<unsigned>(d.format),
                        static_cast<int>(d.width), static_cast<int>(d.height), static_cast<double>(d.widthScale),
                        static_cast<double>(d.heightScale));
        }
        std::printf("\n");
    }
    for (std::uint32_t i = 0; i < s.SamplerCount(); ++i) {
        std::printf("sampler %u: %s reads texture %u\n", i, Text(s.String(s.SamplerName(i))),
                    static_cast<unsigned>(s.SamplerState(i).texture));
    }
    for (std::uint32_t t = 0; t < s.TechniqueCount(); ++t) {
        vhgl::S_PE_TECHNIQUE_DESC desc;
        (void)s.GetTechniqueDesc(t, &desc);
        std::printf("technique %u: %s, %u passes\n", t, Text(desc.name), desc.passCount);
        // Passes of all techniques share one index range, and a technique owns a run of it. With
        // firstPass 3 and two passes, the loop reads shared passes 3 and 4 but prints them as 0
        // and 1.
        const std::uint32_t first = s.Technique(t).firstPass;
        // Pass entries have their own starting index, separate from firstPass, so the two bases
        // must not be swapped below.
        const std::uint32_t entry = s.TechniqueFirstEntry(t);
        for (std::uint32_t p = 0; p < desc.passCount; ++p) {
            // There may be fewer descriptions than passes. With 4 descriptions, shared pass 3 has
            // a functor name and pass 4 gets null, printed as a dash.
            const char* functor =
                first + p < s.DescriptionCount() ? s.String(s.Description(first + p).typeName) : nullptr;
            const vhgl::S_PE_PASS_DESC* linked = s.GetPassDescription(first + p);
            const vhgl::S_PE_PASS_ENTRY& e = s.PassEntry(entry + p);
            // GetPassTargetKey takes the technique and the pass number within it, unlike the
            // neighbouring calls, which take the shared index. A pass with no linked description
            // shows source -1.
            std::printf("  pass %u: functor %s target %d source %d vertex %u pixel %u, %u parameters, %u samplers\n",
                        p, functor != nullptr && functor[0] != '\0' ? functor : "-", s.GetPassTargetKey(t, p),
                        linked != nullptr ? static_cast<int>(linked->sourceKey) : -1,
                        static_cast<unsigned>(s.Pass(first + p).vertexShader),
                        static_cast<unsigned>(s.Pass(first + p).pixelShader), e.paramCount, e.samplerCount);
        }
    }
    // The shader was loaded with this device, so it is released first.
    shader->Release();
    device->Release();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With two arguments argv[1] must be exactly --demo; a single argument is used as a file path.
    if (argc != 2 && !(argc == 3 && std::string(argv[1]) == "--demo")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string bytes;
    if (argc == 3) {
        std::string error;
        if (!databuild::BuildDemoPostEffect(argv[2], false, &bytes, &error)) {
            std::fprintf(stderr, "zorel_vpsinfo: %s\n", error.c_str());
            return 1;
        }
    } else {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zorel_vpsinfo: cannot read %s\n", argv[1]);
            return 1;
        }
        std::ostringstream s;
        // An empty file copies nothing and leaves bytes empty, so it is left to Print to turn
        // down.
        s << in.rdbuf();
        bytes = s.str();
    }
    void* block = std::aligned_alloc(64, kSystemBlock);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    // The system is built inside block, so block must outlive it. A failed allocation skips the
    // call and ends in the same null test.
    vhgl::CDX9System* system = block != nullptr ? vhgl::CreateSystem(block, kSystemBlock, &params) : nullptr;
    if (system == nullptr) return 1;
    // The result is kept so that the system can be released, and then its memory freed, before
    // main returns. Print drops its shader and device while the system still exists.
    const int result = Print(bytes);
    system->Release();
    std::free(block);
    return result;
}
