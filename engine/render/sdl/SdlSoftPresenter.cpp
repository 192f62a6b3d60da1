/*
 * Copies each finished frame into a streaming texture and shows it through the renderer it owns.
 * The texture is kept between frames and made anew when the frame size changes.
 */
#include "engine/render/sdl/SdlSoftPresenter.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlSoftPresenter::~SdlSoftPresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlSoftPresenter::Present(const Bitmap& frame) {
    if (!renderer_ || frame.Empty()) return;
    // After a failed creation texture_ is null, so the next frame tries again.
    if (!texture_ || width_ != frame.Width() || height_ != frame.Height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.Width(),
                                     frame.Height());
        if (!texture_) {
            Log::Error(std::string("render: cannot make the window's frame texture: ") + SDL_GetError());
            return;
        }
        // The frame replaces the window's content; its alpha must not mix with what is there.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        width_ = frame.Width();
        height_ = frame.Height();
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        size_t row = static_cast<size_t>(width_) * 4;
        // Rows are copied one at a time because the locked pitch may be larger than width * 4.
        for (int y = 0; y < height_; ++y)
            SDL_memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch), frame.Row(y), row);
        SDL_UnlockTexture(texture_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
