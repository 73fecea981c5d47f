// The flag and piece texture manager: the slots of the flag figures (large flags carried by
// armies, small flags one per force) and of the map pieces, each showing its force's colour and
// the first character of its officer's name. A figure takes a slot by its key and gives it back
// when it ends; a slot's textures are painted on the first pass after it was taken, after a
// device reset and after a battle. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace vhgl {
class CDX9TexContext;
class CDX9Texture;
}  // namespace vhgl

inline constexpr int kLargeFlagBaseSlots = 22;
inline constexpr int kLargeFlagSlots = 62;
inline constexpr int kSmallFlagSlots = 20;
inline constexpr int kPieceSlots = 20;
// Forces above this paint their flags white.
inline constexpr int kFlagLastColouredForce = 59;

struct SLargeFlagSlot {
    int key = -1;   // the force
    int key2 = -1;  // an officer
    std::uint8_t option = 0;  // 1: the name character shows
};

struct SPieceSlot {
    int key = -1;  // an officer
    int style = 0;
    std::uint8_t extra = 0;
    std::uint8_t option = 0;
};

// The colour a flag of the force is painted in (ARGB): the force's colour with alpha 248, white
// above force 59.
[[nodiscard]] std::uint32_t FlagPaintColour(int force);
// The text colour slot of a large flag's name character: 43 on a dark force colour, else 42.
[[nodiscard]] int FlagNameColourSlot(int force);

class CFlagTextureManager {
public:
    struct STables {
        std::array<SLargeFlagSlot, kLargeFlagSlots> large{};
        std::array<int, kSmallFlagSlots> small{};
        std::array<SPieceSlot, kPieceSlots> pieces{};
    };

    CFlagTextureManager();
    ~CFlagTextureManager();
    CFlagTextureManager(const CFlagTextureManager&) = delete;
    CFlagTextureManager& operator=(const CFlagTextureManager&) = delete;

    // The slots after the device resources are made: 22 large flags, extended to 62.
    void InitSlots();
    [[nodiscard]] int LargeFlagCapacity() const { return largeCapacity_; }

    // The slot of the force (and, with the option, of the officer too), else the first free
    // one; -1 when none is free. Every take counts a user.
    [[nodiscard]] int AcquireLargeFlag(int key, int key2, bool option);
    // One user less; the last frees the slot.
    void ReleaseLargeFlag(int slot);
    [[nodiscard]] int AcquireSmallFlag(int force);
    void ReleaseSmallFlag(int slot);
    [[nodiscard]] int AcquirePiece(int key, int style, int extra, int option);
    void ReleasePiece(int slot);

    // Everything is painted again (after the graphics device is restored).
    void MarkFlagsDirty();
    // A battle's start saves the tables and resets them; its end resets and restores them.
    void SaveFlagKeys();
    void ResetFlagKeys();
    void RestoreFlagKeys();

    [[nodiscard]] const STables& Tables() const { return tables_; }
    [[nodiscard]] int LargeFlagUsers(int slot) const;
    [[nodiscard]] int SmallFlagUsers(int slot) const;

    // What needs painting: a large flag slot's two textures, a small flag's one, a piece's two.
    [[nodiscard]] bool LargeFlagPainted(int slot, int texture) const;
    [[nodiscard]] bool SmallFlagPainted(int slot) const;
    [[nodiscard]] bool PiecePainted(int slot, int texture) const;
    // The painting pass over a painter that draws one slot's texture into its render target
    // (false when the target cannot be set: the texture stays unpainted and is tried again).
    struct IPainter {
        virtual ~IPainter() = default;
        virtual bool PaintLargeFlag(int slot, int texture, std::uint32_t colour) = 0;
        virtual bool PaintSmallFlag(int slot, std::uint32_t colour) = 0;
        virtual bool PaintPiece(int slot, int texture, int style) = 0;
    };
    // Paints every taken slot's textures not yet painted; the number painted.
    int RenderFlagTextures(IPainter& painter);

    // The device side (flag_painting.cpp). The texture lists of the slots, filled from the base
    // lists of the flag and piece models (53, 54 and 55 of the figure resource set), and their
    // render textures: two a large flag (256 x 128 for slots 0-21, 128 x 64 for 22-61), one of
    // 256 x 128 a small flag, one of 64 x 64 and one of 16 x 16 a piece. False, with nothing made,
    // without a device or a base list, or when the device cannot make one of them.
    [[nodiscard]] bool InitFlagTextures(vhgl::CDX9TexContext* largeBase, vhgl::CDX9TexContext* smallBase,
                                        vhgl::CDX9TexContext* pieceBase);
    void ReleaseFlagTextures();
    [[nodiscard]] bool HasFlagTextures() const { return device_ != nullptr; }
    // The slot's list (null for a slot out of range or before InitFlagTextures).
    [[nodiscard]] vhgl::CDX9TexContext* LargeFlagList(int slot) const;
    [[nodiscard]] vhgl::CDX9TexContext* SmallFlagList(int slot) const;
    [[nodiscard]] vhgl::CDX9TexContext* PieceList(int slot) const;
    [[nodiscard]] vhgl::CDX9Texture* LargeFlagTexture(int slot, int texture) const;
    [[nodiscard]] vhgl::CDX9Texture* SmallFlagTexture(int slot) const;
    [[nodiscard]] vhgl::CDX9Texture* PieceTexture(int slot, int texture) const;
    [[nodiscard]] bool LargeFlagNamed(int slot, int texture) const;
    [[nodiscard]] bool PieceNamed(int slot) const;
    // Once a frame before the draw: the first flag texture (else piece) still without its name
    // character lays the character out for the big glyphs and queues it for the painting.
    void PrepareFlagText();
    // Once a frame in the draw, before the scene: the painting pass on the device, then the
    // pending name character into its texture once its glyph is loaded, then the lists pointed
    // at their textures. The number of textures painted.
    int RenderFlagTextures();

private:
    STables tables_{};
    STables saved_{};
    std::array<int, kLargeFlagSlots> largeUsers_{};
    std::array<int, kSmallFlagSlots> smallUsers_{};
    std::array<std::array<std::uint8_t, 2>, kLargeFlagSlots> largePainted_{};
    std::array<std::array<std::uint8_t, 2>, kLargeFlagSlots> largeNamed_{};
    std::array<std::uint8_t, kSmallFlagSlots> smallPainted_{};
    std::array<std::array<std::uint8_t, 2>, kPieceSlots> piecePainted_{};
    std::array<std::uint8_t, kPieceSlots> pieceNamed_{};
    int pendingLargeFlag_ = -1;
    int pendingLargeTexture_ = -1;
    int pendingPiece_ = -1;
    int largeCapacity_ = kLargeFlagBaseSlots;
    struct SDevice;
    std::unique_ptr<SDevice> device_;
};

// The manager while the unit figures exist; null otherwise.
[[nodiscard]] CFlagTextureManager* GetFlagTextureManager();
void CreateFlagTextureManager();
void DestroyFlagTextureManager();
