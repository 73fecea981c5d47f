// The demo pictures of the picture caches: officer portraits (the four size packs, one ".zp" G1T
// item per face id; the small-portrait texture pack; loose faces of the additional content), the
// face motion table, and the item and help pictures. Faces are flat-colour busts in a frame, in
// a colour of their own; items and help pictures are framed gradients.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// The textures of a portrait size group (0 speaking, 1 full, 2 medium, 3 small; 4 the extra small
// faces of 1300-1399): count, width, height and format code.
struct PortraitGroupShape {
    int textures;
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t format;
};
[[nodiscard]] PortraitGroupShape PortraitGroup(int group);

// The G1T image of face in a group's shape.
[[nodiscard]] std::string PortraitG1t(int group, int face);
// The pack of a group: items 0..faces-1, each the ".zp" image of the face's G1T.
[[nodiscard]] std::string PortraitPack(int group, int faces);
// The same with faces 0..faces-1 and each of extraFaces pictured, for face numbers up to the
// largest listed; the faces between share the bytes of face 0.
[[nodiscard]] std::string PortraitPackWith(int group, int faces, const std::vector<int>& extraFaces);
// The small-portrait texture pack: one 128 x 128 texture per face 0..faces-1.
[[nodiscard]] std::string SmallPortraitPack(int faces);
// The face motion table of rows rows (1400 in the game): the defaults, with a pulse of its own
// for the first faces.
[[nodiscard]] std::string FaceMotionTable(int rows);
// A pack of pictures of width x height in format 6 ("item" 256 x 256, "help" 512 x 256).
[[nodiscard]] std::string PicturePack(std::uint32_t width, std::uint32_t height, int pictures);
// One picture item (".zp" G1T) of a pack of PicturePack.
[[nodiscard]] std::string PictureItem(std::uint32_t width, std::uint32_t height, int picture);
// A picture item of the given ARGB texels (width x height, sides multiples of 4), in format 6.
[[nodiscard]] std::string PictureItemOf(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                        std::uint32_t height);

// An event still's G1T image: the still as a framed gradient with a caption band (one notch per
// still number) of width x height in the top-left corner of an atlas of its own size.
[[nodiscard]] std::string StillG1t(std::uint32_t atlasWidth, std::uint32_t atlasHeight, std::uint32_t width,
                                   std::uint32_t height, int still);

// A still background: a G1T of one 2048 x 1024 texture in format 6 whose top-left 1280 x 720
// holds the picture (a gradient in the still's colour with a framed caption of its number; a room
// that an officer is met in is the gradient alone: its wall, the line of its floor and the floor).
inline constexpr std::uint32_t kStillTextureWidth = 2048;
inline constexpr std::uint32_t kStillTextureHeight = 1024;
inline constexpr std::uint32_t kStillWidth = 1280;
inline constexpr std::uint32_t kStillHeight = 720;
[[nodiscard]] std::string StillPicture(int still, bool room = false);

// Format 6: a width x height picture of ARGB texels (sides multiples of 4) as 8-byte blocks.
[[nodiscard]] std::string EncodeColourBlocks(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                             std::uint32_t height);

// Demo entry builders: "portraits <group> <faces>", "small_portraits <faces>", "loose_portrait
// <group> <face>", "face_motion <rows>", "pictures <width> <height> <count>", "event_still <atlas
// width> <atlas height> <width> <height> <still>".
bool BuildPortraitsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error);
bool BuildSmallPortraitsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                              std::string* bytes, std::string* error);
bool BuildLoosePortraitEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                             std::string* bytes, std::string* error);
bool BuildFaceMotionEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error);
// "still <background>".
bool BuildStillEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                     std::string* error);
bool BuildPicturesEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error);
bool BuildEventStillEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error);
// "event_scene": the event scene's still of the land and its mark.
bool BuildEventSceneEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error);
[[nodiscard]] std::string EventScenePack();

}  // namespace databuild
