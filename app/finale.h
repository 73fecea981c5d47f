// The finale after a force has unified the land, and the background load of the hero-story
// chart's texture pack.
#pragma once

#include <array>
#include <cstdint>

class CBushou;
namespace vhgl {
class CDX9TexContext;
}  // namespace vhgl

// Runs the finale of the winning force (nothing above 59) and returns when it has ended: the
// announcement, the films and scenes, one closing event, the clear in the play record and the
// system data saved. A quit stops it at the next step, before anything is unlocked or saved.
void RunFinale(int force);

// The companion shown to a free officer whose side lost: the first officer of the first rule
// that finds one among the other active officers (sworn group, the bond kinds in their order,
// the best-liked acquaintance while nobody is bonded), else the last companion of the content.
[[nodiscard]] int ChooseFinaleCompanion(const CBushou& player);

// The epilogue's closing event and the officers it shows beside the player (sorted by id).
struct SFinaleClosing {
    int event = -1;
    std::array<int, 5> officers{-1, -1, -1, -1, -1};
};
[[nodiscard]] SFinaleClosing ChooseFinaleClosing(const CBushou& player);

// The hero-story chart's texture pack, read in the background and made on the main thread.
struct SPendingPack {
    void* buffer = nullptr;
    std::uint32_t size = 0;
    vhgl::CDX9TexContext* pack = nullptr;
};
// Reads the pack's archive entry whole into the record: true when buffer and size are set.
[[nodiscard]] bool LoadHeroChartPack(SPendingPack& record);
// Makes the pack from a loaded buffer, lets the buffer go and sets the draw flags of the chart's
// textures 2-19; false when nothing was loaded.
bool OnHeroChartPackLoaded(SPendingPack& record);
// The flag words of one chart texture.
void PatchHeroChartTextureFlags(std::uint16_t& first, std::uint16_t& second);
