/*
 * Receives 24-bit film pictures and widens them to 32-bit texels in an engine texture. SetFormat
 * sizes and creates that texture and records the picture's measures; each RenderPicture then locks
 * it, copies the rows and unlocks it. One critical section covers both the swap of the texture and
 * the copy, and code that uses Texture() while pictures arrive has to hold it through Lock and
 * Unlock.
 */
#include "app/video_texture_renderer.h"

#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"

using platform::FilmResult;

std::uint32_t FilmTextureSide(std::uint32_t side, bool powerOfTwo) {
    if (!powerOfTwo) return side;
    // 640 gives 1024, 1024 stays and 1 gives 2. The loop stops at 0x80000000, since one more shift
    // would make p 0 and it would never end.
    std::uint32_t p = 2;
    while (p < side && p < 0x80000000u) p <<= 1;
    return p;
}

void CopyFilmPicture(const std::uint8_t* source, std::int32_t sourcePitch, std::int32_t width, std::int32_t height,
                     std::uint8_t* texels, std::int32_t texturePitch) {
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* s = source + static_cast<std::ptrdiff_t>(y) * sourcePitch;
        std::uint8_t* d = texels + static_cast<std::ptrdiff_t>(y) * texturePitch;
        std::int32_t x = 0;
        // Four pixels at a time, then the rest one by one.
        for (; x + 4 <= width; x += 4, s += 12, d += 16) {
            for (int k = 0; k < 4; ++k) {
                d[k * 4 + 0] = s[k * 3 + 0];
                d[k * 4 + 1] = s[k * 3 + 1];
                d[k * 4 + 2] = s[k * 3 + 2];
                d[k * 4 + 3] = 0xff;
            }
        }
        for (; x < width; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 0xff;
        }
    }
}

CVideoTextureRenderer::CVideoTextureRenderer() {
    // Without a system there is no lock, and Lock and Unlock then do nothing.
    if (vhgl::CDX9System* system = vhgl::GetSystem(); system != nullptr) lock_ = system->CreateCriticalSection();
}

CVideoTextureRenderer::~CVideoTextureRenderer() {
    if (texture_ != nullptr) texture_->Release();
    if (lock_ != nullptr) lock_->Release();
}

void CVideoTextureRenderer::Lock() {
    if (lock_ != nullptr) lock_->Enter();
}

void CVideoTextureRenderer::Unlock() {
    if (lock_ != nullptr) lock_->Leave();
}

FilmResult CVideoTextureRenderer::CheckFormat(const platform::FilmVideoFormat* format) {
    if (format == nullptr) return FilmResult::NullPointer;
    if (!format->video) return FilmResult::InvalidArgument;
    if (!format->bgr24) return FilmResult::Fail;
    return FilmResult::Ok;
}

FilmResult CVideoTextureRenderer::SetFormat(const platform::FilmVideoFormat& format) {
    // A negative height is accepted and its sign dropped below; INT32_MIN has no positive
    // counterpart in 32 bits, so it is refused first.
    if (format.width <= 0 || format.height == 0 || format.height == INT32_MIN) return FilmResult::Fail;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return FilmResult::Fail;
    const std::int32_t height = format.height < 0 ? -format.height : format.height;
    const bool pow2 = device->RequiresPowerOfTwoTextures();
    const std::uint32_t tw = FilmTextureSide(static_cast<std::uint32_t>(format.width), pow2);
    const std::uint32_t th = FilmTextureSide(static_cast<std::uint32_t>(height), pow2);
    vhgl::CDX9Texture* texture = device->CreateTexture(tw, th, 1, vhgl::kFormatCodeA8R8G8B8, 0);
    if (texture == nullptr) return FilmResult::Fail;
    // The film's pictures are stored in sRGB like every picture of the game: sampled with the
    // decode, they present in their own colours on the sRGB screen instead of encoded twice.
    texture->entry.sampler.srgb = 1;
    // The new texture is complete before the lock is taken, so an earlier failure leaves the old
    // texture and its measures in use.
    Lock();
    if (texture_ != nullptr) texture_->Release();
    texture_ = texture;
    width_ = format.width;
    height_ = height;
    // Source rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a pitch of 16.
    pitch_ = (format.width * 3 + 3) / 4 * 4;
    textureWidth_ = tw;
    textureHeight_ = th;
    Unlock();
    return FilmResult::Ok;
}

FilmResult CVideoTextureRenderer::RenderPicture(const std::uint8_t* rows) {
    Lock();
    FilmResult result = FilmResult::Ok;
    // No picture can be taken before SetFormat has succeeded once.
    if (texture_ == nullptr) {
        result = FilmResult::Unexpected;
    } else {
        void* bits = nullptr;
        const std::int32_t pitch = texture_->LockRect(&bits, 0, vhgl::kTextureLockPlain);
        if (bits == nullptr || pitch <= 0) {
            result = FilmResult::Fail;
        } else {
            // With null rows nothing is copied and the result is still Ok.
            if (rows != nullptr) CopyFilmPicture(rows, pitch_, width_, height_, static_cast<std::uint8_t*>(bits), pitch);
            texture_->UnlockRect(0);
        }
    }
    Unlock();
    return result;
}
