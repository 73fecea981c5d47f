// The film renderer: takes the film player's 24-bit pictures and copies each into a texture of
// the graphics engine, under a lock shared with the frame that draws the texture.
#pragma once

#include <cstdint>

#include "platform/film.h"

namespace vhgl {
class CDX9Texture;
class CDX9CriticalSection;
}  // namespace vhgl

// The texture size for a picture size: the smallest powers of two (at least 2) not below it when
// the device needs them, else the picture size.
[[nodiscard]] std::uint32_t FilmTextureSide(std::uint32_t side, bool powerOfTwo);

// One picture's rows into texels: blue, green, red of each pixel become one 32-bit texel of the
// same colour and alpha 255. Source rows advance by sourcePitch, texture rows by texturePitch.
void CopyFilmPicture(const std::uint8_t* source, std::int32_t sourcePitch, std::int32_t width, std::int32_t height,
                     std::uint8_t* texels, std::int32_t texturePitch);

class CVideoTextureRenderer final : public platform::FilmRenderer {
public:
    CVideoTextureRenderer();
    ~CVideoTextureRenderer() override;
    CVideoTextureRenderer(const CVideoTextureRenderer&) = delete;
    CVideoTextureRenderer& operator=(const CVideoTextureRenderer&) = delete;

    platform::FilmResult CheckFormat(const platform::FilmVideoFormat* format) override;
    platform::FilmResult SetFormat(const platform::FilmVideoFormat& format) override;
    platform::FilmResult RenderPicture(const std::uint8_t* rows) override;

    void Lock();
    void Unlock();
    [[nodiscard]] vhgl::CDX9Texture* Texture() const { return texture_; }
    [[nodiscard]] std::int32_t VideoWidth() const { return width_; }
    [[nodiscard]] std::int32_t VideoHeight() const { return height_; }
    [[nodiscard]] std::uint32_t TextureWidth() const { return textureWidth_; }
    [[nodiscard]] std::uint32_t TextureHeight() const { return textureHeight_; }
    [[nodiscard]] std::int32_t SourcePitch() const { return pitch_; }

private:
    vhgl::CDX9Texture* texture_ = nullptr;
    vhgl::CDX9CriticalSection* lock_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t pitch_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t textureWidth_ = 0;
    std::uint32_t textureHeight_ = 0;
};
