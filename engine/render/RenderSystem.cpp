/*
 * Turns the enabled cameras, renderers and hooks into device calls, once per frame. RenderFrame
 * clears the screen, runs RenderCamera in depth order and then RenderOverlay. Both fill the one
 * shared list_, sort it and pass it to Submit, which joins neighbouring items into batches and
 * sends masked ones to DrawMasked. RenderCamera refills masks_ and list_ for its own view, so a
 * camera's items must be submitted before the next camera starts.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderHook.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/sdl/RenderDeviceFactory.h"

namespace engine {
namespace {
RenderSystem* g_current = nullptr;

// Travels through the rasteriser's untyped context pointer. The rasteriser works in scratch image
// coordinates, the masks in target pixels; ox and oy are the scratch image's top left corner in
// the target and bridge the two.
struct MaskContext {
    const MaskSet* masks;
    float ox, oy;
    bool inverse;
};

// With the scratch image at (100, 40), its point (3, 2) is looked up at (103, 42). For an item
// visible outside masks, a coverage of 0.25 becomes 0.75.
float MaskCoverage(const void* ctx, float x, float y) {
    auto* m = static_cast<const MaskContext*>(ctx);
    float c = m->masks->Coverage(x + m->ox, y + m->oy);
    return m->inverse ? 1 - c : c;
}
}  // namespace

RenderSystem::RenderSystem(Platform& platform, const RenderDeviceOptions& options) {
    device_ = RenderDeviceFactory::Create(platform, options);
    if (!device_) Log::Error("render: no render device; nothing will be drawn");
    g_current = this;
}

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) { g_current = this; }

RenderSystem::~RenderSystem() {
    // A system created later has taken over as the current one and must stay so when this older
    // one goes.
    if (g_current == this) g_current = nullptr;
    // Texture copies on the device go with it; the textures themselves stay valid.
}

RenderSystem* RenderSystem::Current() { return g_current; }

void RenderSystem::Install(World& world) { world.AddSystem(FramePhase::Render, this); }

void RenderSystem::Uninstall(World& world) { world.RemoveSystem(this); }

// The hook is not owned: its owner has to call RemoveHook before destroying it. Adding it twice
// keeps one entry, so its geometry is not collected twice.
void RenderSystem::AddHook(RenderHook* hook) {
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void RenderSystem::RemoveHook(RenderHook* hook) { std::erase(hooks_, hook); }

void RenderSystem::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Render) RenderFrame(true);
}

void RenderSystem::RenderFrame(bool present) {
    if (!device_) return;
    uploaded_ = 0;
    scratchUsed_ = 0;
    Platform& platform = Platform::Get();
    // An off-screen resize remakes and clears the target, so it happens only when the size really
    // changed. A window's device is told the size every frame.
    if (device_->IsOffscreen() &&
        (device_->Width() != platform.ScreenWidth() || device_->Height() != platform.ScreenHeight()))
        device_->Resize(platform.ScreenWidth(), platform.ScreenHeight());
    else if (!device_->IsOffscreen())
        device_->Resize(platform.ScreenWidth(), platform.ScreenHeight());

    device_->SetTarget(nullptr);
    device_->SetClip(nullptr);
    device_->Clear({0, 0, device_->Width(), device_->Height()}, Color::Black());

    cameras_ = Camera::All();
    // Sorts a copy, so the order of Camera::All() stays as it is. The stable sort lets cameras of
    // equal depth draw in that order, the later one on top.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras_) RenderCamera(*c);
    // Cameras that draw into textures come first in depth order like any other; a texture
    // drawn before its camera renders shows the previous frame, as expected.
    device_->SetTarget(nullptr);
    RenderOverlay();
    Graphics::EndFrame();
    device_->Flush();
    drewFrame_ = true;
    if (present) device_->Present();
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!camera.IsActiveAndEnabled()) return;
    RenderTexture* target = camera.GetTargetTexture();
    device_->SetTarget(target);
    RenderView view;
    view.camera = &camera;
    view.targetWidth = target ? target->Width() : device_->Width();
    view.targetHeight = target ? target->Height() : device_->Height();
    if (view.targetWidth <= 0 || view.targetHeight <= 0) return;
    view.pixelRect = camera.PixelRect();
    view.worldToCamera = camera.WorldToCamera();
    view.viewProjection = camera.Projection() * view.worldToCamera;
    view.cullingMask = camera.cullingMask;

    Rect pr = view.pixelRect;
    // The camera's rectangle counts y from the bottom, the device from the top. In a target 600
    // high, a rectangle with y 0 and height 200 has its upper edge at 200, so the viewport starts
    // at row 400.
    PixelRect viewport{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(view.targetHeight - pr.yMax())),
                       static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    if (viewport.Empty()) return;
    // Skybox is cleared to the background colour just like SolidColor. Other flags keep the pixels
    // already there, which lets a camera draw over an earlier one.
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        device_->SetClip(nullptr);
        Color bg = camera.backgroundColor;
        if (!target) bg.a = 1;  // the screen is opaque
        device_->Clear(viewport, bg);
    }

    // The masks are placed with this camera's view, so they are gathered anew for each camera, and
    // before Collect, because the view carries them to the renderers.
    masks_.Clear();
    for (SpriteMask* m : SpriteMask::All())
        if (m->IsActiveAndEnabled()) m->AddTo(view, masks_);
    view.masks = &masks_;

    list_.Clear();
    for (Renderer* r : Renderer::All()) {
        if (!r->IsActiveAndEnabled() || !view.Sees(r->GetNode()->GetLayer())) continue;
        r->Collect(view, list_);
    }
    for (RenderHook* h : hooks_) h->CollectCamera(camera, view, list_);
    // Hook geometry is sorted together with the renderers' items, so its sort keys, not its late
    // arrival, decide what it covers.
    list_.Sort();
    Submit(list_, view, viewport);
    // The CPU pixels are now out of date; the flag makes SyncFromDevice read them back before they
    // are used.
    if (target) target->SetDeviceIsNewer(true);
}

void RenderSystem::RenderOverlay() {
    RenderView view;
    view.targetWidth = device_->Width();
    view.targetHeight = device_->Height();
    view.pixelRect = {0, 0, static_cast<float>(view.targetWidth), static_cast<float>(view.targetHeight)};
    list_.Clear();
    for (RenderHook* h : hooks_) h->CollectOverlay(view, list_);
    Graphics::CollectOverlay(view, list_);
    list_.Sort();
    Submit(list_, view, {0, 0, view.targetWidth, view.targetHeight});
}

// Expects a sorted list and keeps its order: only neighbours are joined. Items with textures A, A,
// B, A take three calls, because drawing the last A with the first two would put it below B.
void RenderSystem::Submit(DrawList& list, const RenderView& view, const PixelRect& viewport) {
    auto& items = list.items;
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem& first = items[i];
        if (first.mask != MaskInteraction::None) {
            DrawMasked(first, list, view, viewport);
            ++i;
            continue;
        }
        if (first.texture) uploaded_ += device_->Upload(*first.texture);
        // Consecutive items with the same texture, blend and clip go in one call.
        batchVertices_.clear();
        batchIndices_.clear();
        size_t j = i;
        while (j < items.size()) {
            const DrawItem& it = items[j];
            // A masked item also ends the batch, since it has to go through DrawMasked at its own
            // place in the order.
            if (j > i && (it.texture != first.texture || !(it.blend == first.blend) || it.bilinear != first.bilinear ||
                          it.clipped != first.clipped || !(it.clip == first.clip) || it.mask != MaskInteraction::None))
                break;
            // An item's indices count from its own first vertex. If the batch already holds 4
            // vertices, the next item's 0, 1, 2 become 4, 5, 6.
            int base = static_cast<int>(batchVertices_.size());
            batchVertices_.insert(batchVertices_.end(), list.vertices.begin() + it.firstVertex,
                                  list.vertices.begin() + it.firstVertex + it.vertexCount);
            for (uint32_t k = 0; k < it.indexCount; ++k) {
                int idx = list.indices[it.firstIndex + k];
                if (idx < 0 || static_cast<uint32_t>(idx) >= it.vertexCount) continue;
                batchIndices_.push_back(base + idx);
            }
            ++j;
        }
        // The viewport limits even items with a clip of their own, so nothing spills out of the
        // camera's rectangle.
        PixelRect clip = first.clipped ? first.clip.Intersect(viewport) : viewport;
        device_->SetClip(&clip);
        if (!clip.Empty())
            device_->DrawTriangles(first.texture, first.blend, first.bilinear, batchVertices_.data(),
                                   static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                                   static_cast<int>(batchIndices_.size()));
        i = j;
    }
    device_->SetClip(nullptr);
}

void RenderSystem::DrawMasked(const DrawItem& item, const DrawList& list, const RenderView& view, const PixelRect& viewport) {
    // Without masks nothing can be inside one, so the item vanishes; an item visible outside masks
    // carries on.
    if (item.mask == MaskInteraction::VisibleInsideMask && masks_.Empty()) return;
    // Compose the item on the CPU, masked, then draw the result as one quad.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (uint32_t k = 0; k < item.vertexCount; ++k) {
        const DrawVertex& v = list.vertices[item.firstVertex + k];
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    // Rounds outwards so that partly covered pixels are kept: x from 10.2 to 14.5 gives a left
    // edge of 10 and a width of 5.
    PixelRect area{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
    area.w = static_cast<int>(std::ceil(maxX)) - area.x;
    area.h = static_cast<int>(std::ceil(maxY)) - area.y;
    PixelRect clip = item.clipped ? item.clip.Intersect(viewport) : viewport;
    area = area.Intersect(clip);
    if (area.Empty()) return;
    // Each masked item of a frame gets its own texture, because a device may queue draws until
    // Flush and a reused one would change under an earlier quad. RenderFrame starts again from the
    // first, so the pool grows only to the largest number needed in one frame.
    if (scratchUsed_ >= scratch_.size()) scratch_.push_back(std::make_unique<Texture>());
    Texture& scratch = *scratch_[scratchUsed_++];
    if (scratch.Width() != area.w || scratch.Height() != area.h) scratch.Resize(area.w, area.h);
    else SoftRaster::Fill(scratch.EditPixels(), {0, 0, area.w, area.h}, Color::Clear());
    std::vector<DrawVertex>& rv = maskedVertices_;
    rv.assign(list.vertices.begin() + item.firstVertex, list.vertices.begin() + item.firstVertex + item.vertexCount);
    for (DrawVertex& v : rv) {
        v.x -= static_cast<float>(area.x);
        v.y -= static_cast<float>(area.y);
    }
    std::span<const int> idx(list.indices.data() + item.firstIndex, item.indexCount);
    MaskContext ctx{&masks_, static_cast<float>(area.x), static_cast<float>(area.y),
                    item.mask == MaskInteraction::VisibleOutsideMask};
    RasterMask mask{&MaskCoverage, &ctx};
    // Drawn opaque because the item's own blend state is applied later, when the quad goes to the
    // target; blending here as well would apply it twice.
    SoftRaster::DrawTriangles(scratch.EditPixels(), {0, 0, area.w, area.h}, item.texture, std::span<const DrawVertex>(rv),
                              idx, BlendState::Opaque(), item.bilinear, &mask);
    scratch.MarkAllDirty();
    uploaded_ += device_->Upload(scratch);
    DrawVertex q[4];
    float xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
    // The quad covers the area exactly, one texel per pixel, so it needs no bilinear filter. Its
    // vertices are white because the item's colours are already in the scratch image.
    for (int k = 0; k < 4; ++k) {
        q[k].x = area.x + xs[k] * area.w;
        q[k].y = area.y + ys[k] * area.h;
        q[k].u = xs[k];
        q[k].v = ys[k];
        q[k].r = q[k].g = q[k].b = q[k].a = 255;
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    device_->SetClip(&clip);
    device_->DrawTriangles(&scratch, item.blend, false, q, 4, kQuad, 6);
    (void)view;
}

bool RenderSystem::ReadScreen(Bitmap& out) {
    if (!device_) return false;
    // An off-screen target still holds the last frame and is read as it is. A window is drawn
    // again, without presenting, so that its back buffer has the picture when it is read.
    if (!drewFrame_ || !device_->IsOffscreen()) RenderFrame(false);
    device_->SetTarget(nullptr);
    return device_->ReadPixels(out);
}

bool RenderSystem::Screenshot(const std::string& path) {
    Bitmap img;
    if (!ReadScreen(img) || !img.SavePng(path)) {
        Log::Error("render: cannot write the screenshot '" + path + "'");
        return false;
    }
    Log::Info("render: screenshot written to " + path);
    return true;
}

}  // namespace engine
