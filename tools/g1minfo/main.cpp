// zorel_g1minfo: prints a G1M model: its skeletons, geometry tables, mesh groups with their
// palette sizes and shader names, and the tables of its simulated parts. With --demo it builds
// the demo figure (and its sword) from the demo folder's source first. Exits 0 when the model
// reads, 1 when it is refused or cannot be read or built, 2 for a wrong call.
//
//   zorel_g1minfo <model file>
//   zorel_g1minfo --demo <demo folder>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/system/system.h"
#include "tools/databuild/figure_source.h"

namespace {

constexpr const char* kUsage = "usage: zorel_g1minfo <model file> | --demo <demo folder>\n";
// 16 MiB, the memory the system is created in. It is a multiple of 64, as aligned_alloc expects
// for that alignment.
constexpr std::size_t kSystemBlock = 16u << 20;

// Reads without a device: buffer bytes are skipped, their counts kept.
class CCountingCallBack final : public vhgl::ICreateModelDataCallBack {
public:
    // head[0] is the bytes per vertex and head[1] the number of vertices: 32 and 100 skip 3200
    // bytes and add 100 to the count. The skip keeps the stream in step for what follows the
    // buffer.
    bool CreateVertexBuffer(vhgl::S_MODEL_VERTEX_BUFFER* record, std::uint32_t* bytesRead, const std::uint32_t* head,
                            vhgl::IInputStream* stream, vhgl::CDX9GraphicsDevice*) override {
        *record = {head[0], 0, nullptr};
        vertices += head[1];
        *bytesRead = stream->Skip(head[0] * head[1]);
        return true;
    }
    // head[0] is the number of indices and head[1] the bits in each, hence the division by 8: 300
    // indices of 16 bits skip 600 bytes.
    bool CreateIndexBuffer(vhgl::S_MODEL_INDEX_BUFFER* record, std::uint32_t* bytesRead, const std::uint32_t* head,
                           vhgl::IInputStream* stream, vhgl::CDX9GraphicsDevice*) override {
        *record = {0, nullptr};
        indices += head[0];
        *bytesRead = stream->Skip(head[0] * head[1] / 8);
        return true;
    }
    // Totals over all buffers of the model, complete only once the reader has returned.
    std::uint64_t vertices = 0;
    std::uint64_t indices = 0;
};

// A table the model does not have is a null pointer and counts as 0, so the caller can print it
// without a test of its own.
template <typename T>
std::uint32_t Count(const T* table) {
    return table != nullptr ? table->count : 0;
}

// False when the stream does not open or the reader refuses the bytes; main turns that into exit
// status 1.
bool Print(const char* label, const std::string& bytes) {
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, static_cast<std::uint32_t>(bytes.size()))) return false;
    CCountingCallBack counts;
    vhgl::CModelData* m = vhgl::ReadModelDataChunks(&stream, nullptr, nullptr, &counts);
    if (m == nullptr) {
        std::printf("%s: refused\n", label);
        return false;
    }
    std::printf("%s: %zu bytes, block %zu\n", label, bytes.size(), m->BlockSize());
    for (std::uint32_t s = 0; s < m->skeletonSetCount; ++s) {
        const vhgl::S_SKELETON_HEAD* h = m->skeletonSets[s].head;
        std::printf("skeleton %u: %u nodes, %u groups, %u palette nodes\n", s, h->nodeCount, h->GroupCount(), h->paletteNodeCount);
    }
    std::printf("inverse binds %u, states %u, materials %u, parameter sets %u\n", Count(m->inverseBindMatrices),
                Count(m->meshStates), Count(m->materials), Count(m->shaderParamSets));
    // The casts match %llu, as std::uint64_t may be a different type from unsigned long long.
    std::printf("vertex buffers %u (%llu vertices), layouts %u, bone maps %u, index buffers %u (%llu indices), submeshes %u\n",
                Count(m->vertexBuffers), static_cast<unsigned long long>(counts.vertices), Count(m->vertexLayouts),
                Count(m->boneMaps), Count(m->indexBuffers), static_cast<unsigned long long>(counts.indices),
                Count(m->submeshes));
    // The pointer is null for a model without mesh groups, and then no group lines are printed.
    if (m->meshGroups != nullptr) {
        for (std::uint32_t g = 0; g < m->meshGroups->count; ++g) {
            const vhgl::S_MESH_GROUP& group = m->meshGroups->groups[g];
            std::printf("group %u: list %u, skeleton %u, palette %u, bindings", g, group.list, group.skeletonIndex, group.paletteSize);
            for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
                // Starts as "?" so there is a terminated string to print even if the lookup writes
                // nothing; its result is ignored.
                char name[32] = "?";
                (void)vhgl::LookUpShaderName(group.bindings[b].nameHash, name, sizeof(name));
                std::printf(" %s(%u submeshes)", name, group.bindings[b].submeshCount);
            }
            std::printf("\n");
        }
    }
    // These tables are members of the model itself, not pointers, so their counts are read
    // directly; only the extras go through Count.
    std::printf("sheets %u, ponytails %u, verlets %u, skinned %u, hair %u, collider groups %u, extras %u\n", m->sheets.count,
                m->ponytails.count, m->verlets.count, m->skinned.count, m->hair.count, m->colliderGroupCount,
                Count(m->extras));
    (void)m->Release();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The order matters: argv[1] is looked at only once argc shows it is there. "--demo" without a
    // folder is a wrong call, not a file name.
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
        // The && chain stops at the first failure: a refused figure means the weapon is neither
        // written nor printed.
        ok = ok && Print("figure", databuild::WriteG1m(figure.figure)) && Print("weapon", databuild::WriteG1m(figure.weapon));
    } else if (ok) {
        std::ifstream file(argv[1], std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // A file that did not open has its fail bit set, so neither test holds and nothing is
        // printed. An empty file passes here and is left to the model reader to judge.
        ok = file.good() || file.eof();
        ok = ok && Print(argv[1], text.str());
    }
    // Released before the block is freed, because the system lives inside that memory.
    if (system != nullptr) system->Release();
    std::free(block);
    return ok ? 0 : 1;
}
