// The title film: the looping film of still pictures behind every window of the setup screen.
// Archive entry 13 is an index-only pack; each item is one batch, a ".zp" texture pack of 108
// pictures. Two slots of 108 textures hold the batch on screen and the one after it, which loads
// on the "BackRead" worker while the other shows; one picture goes by per paced frame. The film
// is tinted: dark before the title, dimmed while a choice's window is open, white in the menu.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/archive_pack.h"
#include "ui/prims/prim.h"

namespace vhgl {
class CDX9TexContext;
class CDX9Texture;
}

inline constexpr int kTitleFilmEntry = 13;
inline constexpr int kTitleBatchPictures = 108;
inline constexpr std::uint32_t kTitlePictureWidth = 1024;
inline constexpr std::uint32_t kTitlePictureHeight = 512;
// One inflated batch: its texture-pack header and 108 pictures of 1024 x 512 at 4 bits a texel.
inline constexpr std::size_t kTitleWorkBytes = 28344352;

struct STintColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const STintColour&, const STintColour&) = default;
};
inline constexpr STintColour kTintDark{103, 31, 5, 255};
inline constexpr STintColour kTintWhite{255, 255, 255, 255};
inline constexpr STintColour kTintDimmed{160, 160, 160, 255};

// The film's pack: the index of entry 13, the batch being loaded or last loaded, the buffer of one
// packed item and the buffer of one inflated batch.
struct STitleFilmPack {
    CArchivePack pack;
    int LoadedBatch = 0;
    void* itemBuffer = nullptr;
    std::size_t itemCapacity = 0;
    void* workBuffer = nullptr;
    std::size_t workCapacity = 0;
    // The batch in the work buffer inflated whole (written by the job, read after it is done).
    bool batchReady = false;
};
extern STitleFilmPack TitleFilmPack;

// The pack's reader. Open: the index of entry 13 and the two buffers; false (nothing kept) for an
// index that does not check, a batch larger than an inflated batch can be, or a heap without
// room. Load: item LoadedBatch into the item buffer and inflated into the work buffer within its
// capacity; false for an item that does not fit, read or inflate. The bytes of the last batch
// inflated (0 after one that failed).
[[nodiscard]] bool OpenTitleFilmPack();
[[nodiscard]] bool LoadTitleBatch();
[[nodiscard]] std::uint32_t GetTitleBatchBytes();
void CloseTitleFilmPack();

// The item buffer for a largest item of that size: (size + 46) rounded down to 16; 0 when the
// item could not be held (a size beyond the inflated batch).
[[nodiscard]] std::size_t TitleItemCapacity(std::uint32_t largestItem);

struct STitleFilmSlot {
    std::array<vhgl::CDX9Texture*, kTitleBatchPictures> textures{};
    vhgl::CDX9TexContext* set = nullptr;
};

struct STitleFilm {
    // 1/60 s, +2 every frame.
    std::uint32_t frameCounter = 0;
    int tintDuration = 60;
    int tintCounter = 0;
    STintColour tintStart = kTintDark;
    STintColour tintTarget = kTintDark;
    STintColour tintCurrent = kTintDark;
    int currentPicture = 0;
    std::array<STitleFilmSlot, 2> slots{};
    CPrimSprt sprite;
    // Batches refreshed into a slot, and batches skipped because they did not read (for tests).
    int batchesShown = 0;
    int batchesSkipped = 0;

    // Opens the pack, makes the textures and waits for the first batch.
    void Start();
    // The batch job's bookkeeping and the tint, once per frame.
    void Step();
    // The current picture queued full height over the screen.
    void Draw();
    // Waits for a batch still loading, then releases the textures and closes the pack.
    void Stop();
    void RequestNextBatch();
    // The textures of both slots and their sets, where missing (none without a device).
    void MakeTextures();
    // Every picture of an inflated batch into the slot's textures; false when one does not fit.
    [[nodiscard]] bool RefreshSlot(int slot, const void* image, std::uint32_t bytes);

    void DimForChoice();
    void FadeToWhite(bool animate);
    void SetDark();
    void SetWhiteAtOnce();
    [[nodiscard]] int PictureCount() const;

    // The batch job of the "BackRead" worker: loads item LoadedBatch and inflates it.
    static void LoadBatchJob();
};

// Where the film stands on a screen: full height, 16:9, centred (integer steps).
struct STitleFilmPlace {
    int x = 0;
    int width = 0;
    int height = 0;
};
[[nodiscard]] STitleFilmPlace PlaceTitleFilm(int screenWidth, int screenHeight);
