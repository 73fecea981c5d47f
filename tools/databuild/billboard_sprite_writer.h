// The far figures' sprite packs (entries 235-250): for the spearmen, the riders and the archers in
// turn, a pack for each action (wait, run, attack, hit, fall; the riders have a second attack),
// each of twelve images, one for each view direction in the order of the sprite rows. An image
// holds the action's frames side by side, 64 x 96 pixels each (the cells of the billboard
// animations), in a 256 x 128 picture: the figure drawn as a plain silhouette whose coat is white
// (the side's colour is laid over it when drawn) with skin, weapon and horse in their own colours
// on a clear ground.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr int kBillboardSpriteFirstEntry = 235;
inline constexpr int kBillboardSpritePacks = 16;
inline constexpr int kBillboardSpriteImages = 12;
inline constexpr int kBillboardSpriteFrameWidth = 64;
inline constexpr int kBillboardSpriteFrameHeight = 96;
inline constexpr int kBillboardSpriteImageWidth = 256;
inline constexpr int kBillboardSpriteImageHeight = 128;

// The troop class (0 spear, 1 cavalry, 2 bow) and action of pack 0-15.
struct BillboardSpritePackKind {
    int troopClass = 0;
    int action = 0;
};
[[nodiscard]] BillboardSpritePackKind BillboardSpritePackOf(int pack);
// The frames of an action (wait 2, run 4, attack 4, hit 2, fall 4, second attack 4).
[[nodiscard]] int BillboardSpriteFrames(int action);
// One image's pixels (A8R8G8B8, rows from the top) for the class, action and direction 0-11.
[[nodiscard]] std::vector<std::uint32_t> DrawBillboardSprite(int troopClass, int action, int direction);
// Pack 0-15 as a pack of twelve texture files; empty for another number.
[[nodiscard]] std::string WriteBillboardSpritePack(int pack);

// The archive entry kind "billboard_sprites PACK".
[[nodiscard]] bool BuildBillboardSpritesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                              std::string* bytes, std::string* error);

}  // namespace databuild
