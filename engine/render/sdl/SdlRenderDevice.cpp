/*
 * Draws through an SDL_Renderer, either on a window or on an owned surface; surface_ being set
 * tells the two apart. Textures reach SDL as GpuCopy objects that hang on the engine texture and
 * are listed in copies_, so the device and the textures may be destroyed in either order.
 * DrawTriangles and SetTarget go through Prepare, which calls Upload to create or refresh the copy
 * first. Without a renderer the drawing methods return without doing anything.
 */
#include "engine/render/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// DrawTriangles casts the vertex array to SDL_Vertex without converting it, so size and field
// offsets must agree; a change to DrawVertex that breaks this stops the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex mirrors SDL_Vertex");
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color), "DrawVertex mirrors SDL_Vertex");
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord), "DrawVertex mirrors SDL_Vertex");

// The SDL side of one engine texture. The engine texture owns it, while device and copies_ are
// plain pointers back and forth. A null device means the renderer is gone and the SDL texture with
// it, so the destructor then has nothing to release.
struct SdlRenderDevice::GpuCopy : GpuTexture {
    SdlRenderDevice* device = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t generation = 0;
    bool target = false;
    ~GpuCopy() override {
        if (device) {
            device->Forget(this);
            if (texture) SDL_DestroyTexture(texture);
        }
    }
};

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::ForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        Log::Warning(std::string("render: no renderer for the window (") + SDL_GetError() + ")");
        return nullptr;
    }
    return ForRenderer(r);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::ForRenderer(SDL_Renderer* r) {
    if (!r) return nullptr;
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->renderer_ = r;
    // The output size is in pixels, which can differ from the window's own size on high-density
    // displays.
    SDL_GetRendererOutputSize(r, &d->width_, &d->height_);
    return d;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height) {
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    // Resize makes the surface and the renderer; a refused size or an SDL failure leaves renderer_
    // null.
    d->Resize(width, height);
    if (!d->renderer_) return nullptr;
    return d;
}

// Detaches the copies before the renderer goes, since destroying a renderer also frees its
// textures and a later GpuCopy destructor must touch neither. The surface is freed last because
// the software renderer draws into it.
SdlRenderDevice::~SdlRenderDevice() {
    for (GpuCopy* c : copies_) {
        if (c->texture) SDL_DestroyTexture(c->texture);
        c->texture = nullptr;
        c->device = nullptr;
    }
    copies_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderDevice::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || !Bitmap::SizeAllowed(width, height)) return;
    if (renderer_ && !surface_) {  // a window: its renderer follows the window
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        return;
    }
    if (surface_ && width == width_ && height == height_) return;
    // The software renderer draws into the surface; a new size needs both anew, and the
    // texture copies belong to the old renderer.
    for (GpuCopy* c : copies_) {
        // The GpuCopy stays with its engine texture; the null texture makes the next Upload build
        // a replacement.
        if (c->texture) SDL_DestroyTexture(c->texture);
        c->texture = nullptr;
        c->generation = ~0u;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared before the two creation steps, so a failure in either leaves the device without a
    // renderer instead of with a dangling one.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error(std::string("render: cannot make the off-screen surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("render: cannot make the software renderer: ") + SDL_GetError());
        return;
    }
    width_ = width;
    height_ = height;
    target_ = nullptr;
}

SDL_Texture* SdlRenderDevice::Prepare(Texture& t) {
    if (t.Width() <= 0 || t.Height() <= 0) return nullptr;
    // The result is not used here, because 0 also means that nothing was dirty; the copy itself
    // shows whether there is a texture.
    Upload(t);
    auto* copy = static_cast<GpuCopy*>(t.Gpu());
    return copy ? copy->texture : nullptr;
}

// Brings the SDL copy up to date and returns the area sent, or 0 when nothing was sent. Only the
// dirty rectangle travels, except after a new copy is made, when the whole texture is marked
// dirty.
int64_t SdlRenderDevice::Upload(Texture& t) {
    if (!renderer_ || t.Width() <= 0 || t.Height() <= 0) return 0;
    auto* copy = dynamic_cast<GpuCopy*>(t.Gpu());
    auto* rt = dynamic_cast<RenderTexture*>(&t);
    if (copy && copy->device != this) copy = nullptr;  // made by another device
    // A copy is replaced when its texture was dropped by Resize, when the generation moved on, or
    // when the target kind differs, since SDL fixes a texture's size and access at creation.
    if (!copy || !copy->texture || copy->generation != t.Generation() || copy->target != (rt != nullptr)) {
        auto fresh = std::make_unique<GpuCopy>();
        fresh->device = this;
        fresh->generation = t.Generation();
        fresh->target = rt != nullptr;
        fresh->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           rt ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
        if (!fresh->texture) {
            Log::Error(std::string("render: cannot make a texture: ") + SDL_GetError());
            return 0;
        }
        SDL_SetTextureBlendMode(fresh->texture, SDL_BLENDMODE_BLEND);
        copies_.insert(fresh.get());
        copy = fresh.get();
        t.SetGpu(std::move(fresh));
        // Registers the way back: pixels drawn on the SDL side can be fetched into the bitmap
        // through ReadBack, with this device as self.
        if (rt) rt->SetReadBack(&SdlRenderDevice::ReadBack, this);
        t.MarkAllDirty();
    }
    SDL_SetTextureScaleMode(copy->texture, t.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    PixelRect d = t.Dirty();
    if (d.Empty()) return 0;
    SDL_Rect r{d.x, d.y, d.w, d.h};
    const Bitmap& img = t.Pixels();
    // The source starts at the rectangle's first pixel, but the pitch is that of the full bitmap
    // row: with d.x = 3 the pointer is 12 bytes into row d.y.
    SDL_UpdateTexture(copy->texture, &r, img.Row(d.y) + d.x * 4, img.Width() * 4);
    t.ClearDirty();
    return d.Area();
}

void SdlRenderDevice::ReadBack(RenderTexture& rt, void* self) {
    auto* dev = static_cast<SdlRenderDevice*>(self);
    auto* copy = dynamic_cast<GpuCopy*>(rt.Gpu());
    if (!copy || copy->device != dev || !copy->texture) return;
    // SDL reads from the current target, so the copy is bound for the read and the earlier target
    // is bound again afterwards.
    RenderTexture* previous = dev->target_;
    SDL_SetRenderTarget(dev->renderer_, copy->texture);
    Bitmap& img = rt.EditPixels();
    SDL_RenderReadPixels(dev->renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.Data(), img.Width() * 4);
    dev->target_ = nullptr;
    dev->SetTarget(previous);
}

void SdlRenderDevice::SetTarget(RenderTexture* target) {
    if (!renderer_) return;
    SDL_Texture* tex = nullptr;
    if (target) {
        // Prepare runs before the switch because the texture needs an SDL copy to be bound. If
        // there is none, drawing goes to the window or surface and target_ is null to match.
        tex = Prepare(*target);
        if (!tex) target = nullptr;
    }
    SDL_SetRenderTarget(renderer_, tex);
    target_ = target;
}

void SdlRenderDevice::SetClip(const PixelRect* clip) {
    if (!renderer_) return;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::Clear(const PixelRect& rect, const Color& c) {
    if (!renderer_) return;
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. Blending is off below, so the
    // colour replaces what was there, alpha included.
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, b(c.r), b(c.g), b(c.b), b(c.a));
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderDevice::DrawTriangles(Texture* texture, const BlendState& blend, bool bilinear, const DrawVertex* vertices,
                                    int vertexCount, const int* indices, int indexCount) {
    if (!renderer_ || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* tex = texture ? Prepare(*texture) : nullptr;
    // Blend states other than the three tested here are drawn with SDL's alpha blend.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == BlendState::Opaque()) mode = SDL_BLENDMODE_NONE;
    else if (blend == BlendState::Additive()) mode = SDL_BLENDMODE_ADD;
    else if (blend == BlendState::Multiply()) mode = SDL_BLENDMODE_MOD;
    // SDL_RenderGeometry takes the blend mode from the texture if there is one and otherwise from
    // the renderer's draw state. The filter chosen here replaces the one Upload set from the
    // texture.
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureScaleMode(tex, bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount);
}

bool SdlRenderDevice::ReadPixels(Bitmap& out) {
    if (!renderer_) return false;
    int w = width_, h = height_;
    // With a target bound SDL reads from that target, so the bitmap must have its size and not the
    // device's.
    if (target_) {
        w = target_->Width();
        h = target_->Height();
    }
    if (out.Width() != w || out.Height() != h) out = Bitmap(w, h);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data(), w * 4) == 0;
}

void SdlRenderDevice::Present() {
    if (renderer_ && !surface_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
