#include "engine/render/soft/SoftRenderDevice.h"

#include <algorithm>
#include <cstring>

namespace engine {

SoftRenderDevice::SoftRenderDevice(int width, int height, int threads, std::unique_ptr<SoftPresenter> presenter)
    : pool_(threads), presenter_(std::move(presenter)) {
    scratch_.resize(static_cast<size_t>(pool_.ThreadCount()));
    Resize(width, height);
}

SoftRenderDevice::~SoftRenderDevice() = default;

void SoftRenderDevice::SetThreadCount(int threads) {
    Flush();
    pool_.SetThreadCount(threads);
    scratch_.resize(static_cast<size_t>(pool_.ThreadCount()));
}

void SoftRenderDevice::Resize(int width, int height) {
    if (!Bitmap::SizeAllowed(width, height) || (width == screen_.Width() && height == screen_.Height())) return;
    Flush();
    screen_ = Bitmap(width, height, 0x000000ff);
    target_ = nullptr;
}

Bitmap* SoftRenderDevice::TargetImage() {
    Bitmap* img = target_ ? &target_->EditPixels() : &screen_;
    return img->Empty() ? nullptr : img;
}

PixelRect SoftRenderDevice::TargetRect() {
    Bitmap* img = TargetImage();
    return img ? PixelRect{0, 0, img->Width(), img->Height()} : PixelRect{};
}

void SoftRenderDevice::SetTarget(RenderTexture* target) {
    if (target == target_) return;
    Flush();
    target_ = target;
    if (target_) {
        // Our pixels are the texture's own: nothing to read back later.
        target_->SetReadBack(nullptr, nullptr);
        target_->SetDeviceIsNewer(false);
    }
}

void SoftRenderDevice::SetClip(const PixelRect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void SoftRenderDevice::Clear(const PixelRect& rect, const Color& c) {
    PixelRect r = rect.Intersect(TargetRect());
    if (clipped_) r = r.Intersect(clip_);
    if (r.Empty()) return;
    auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.f + 0.5f); };
    soft::SoftCall call;
    call.clear = true;
    call.clearColor = soft::PackRgba(b(c.r), b(c.g), b(c.b), b(c.a));
    call.clip = r;
    calls_.push_back(call);
}

void SoftRenderDevice::DrawTriangles(Texture* texture, const BlendState& blend, bool bilinear, const DrawVertex* vertices,
                                     int vertexCount, const int* indices, int indexCount) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
    PixelRect clip = TargetRect();
    if (clipped_) clip = clip.Intersect(clip_);
    if (clip.Empty()) return;
    // A texture without pixels draws nothing; nor does the target drawn onto itself.
    if (texture && (texture->Pixels().Empty() || texture == target_)) return;
    soft::SoftCall call;
    call.texture = texture;
    call.blend = soft::SoftBlend::Compile(blend);
    call.bilinear = bilinear && texture;
    call.clip = clip;
    call.firstVertex = static_cast<uint32_t>(vertices_.size());
    call.vertexCount = static_cast<uint32_t>(vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Runs of whole quads (six indices), so the pairs that make one stay together.
    for (int first = 0; first + 3 <= indexCount; first += kCallIndices) {
        call.firstIndex = static_cast<uint32_t>(indices_.size());
        call.indexCount = static_cast<uint32_t>(std::min(kCallIndices, indexCount - first));
        indices_.insert(indices_.end(), indices + first, indices + first + call.indexCount);
        calls_.push_back(call);
    }
}

int64_t SoftRenderDevice::Upload(Texture& texture) {
    // Textures are read where they are; what changed is only counted.
    int64_t area = texture.Dirty().Area();
    texture.ClearDirty();
    return area;
}

void SoftRenderDevice::PrepareTask(void* self, int index, int) {
    auto* d = static_cast<SoftRenderDevice*>(self);
    soft::SoftCall& call = d->calls_[static_cast<size_t>(index)];
    std::vector<soft::SoftPrim>& prims = d->prims_[static_cast<size_t>(index)];
    prims.clear();
    call.firstPrim = 0;
    if (call.clear || call.primCount == 0) return;  // a clear, or a texture that lost its pixels
    call.primCount = static_cast<uint32_t>(soft::SoftRasterizer::Prepare(
        d->vertices_.data() + call.firstVertex, static_cast<int>(call.vertexCount), d->indices_.data() + call.firstIndex,
        static_cast<int>(call.indexCount), call.clip, prims));
}

void SoftRenderDevice::DrawBandTask(void* self, int band, int worker) {
    auto* d = static_cast<SoftRenderDevice*>(self);
    int y0 = band * d->bandHeight_, y1 = std::min(d->flushTarget_.height, y0 + d->bandHeight_);
    soft::SoftScratch& scratch = d->scratch_[static_cast<size_t>(worker)];
    for (size_t i = 0; i < d->calls_.size(); ++i) {
        if (d->calls_[i].primCount == 0 && !d->calls_[i].clear) continue;
        soft::SoftRasterizer::DrawBand(d->flushTarget_, d->calls_[i], d->callTextures_[i], d->vertices_.data(),
                                       d->prims_[i].data(), y0, y1, scratch);
    }
}

void SoftRenderDevice::Flush() {
    if (calls_.empty()) return;
    Bitmap* img = TargetImage();
    if (img) {
        flushTarget_ = {reinterpret_cast<uint32_t*>(img->Data()), img->Width(), img->Height()};
        callTextures_.resize(calls_.size());
        if (prims_.size() < calls_.size()) prims_.resize(calls_.size());
        PixelRect touched;
        for (size_t i = 0; i < calls_.size(); ++i) {
            const Texture* t = calls_[i].texture;
            // Read now: a texture may have been given new pixels since the call was queued.
            callTextures_[i] = t && !t->Pixels().Empty()
                                   ? soft::SoftImage{const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(t->Pixels().Data())),
                                                     t->Width(), t->Height()}
                                   : soft::SoftImage{};
            calls_[i].primCount = t && !callTextures_[i].pixels ? 0 : 1;  // 0: nothing to draw
            calls_[i].clip = calls_[i].clip.Intersect({0, 0, img->Width(), img->Height()});  // resized meanwhile
        }
        pool_.Run(static_cast<int>(calls_.size()), &SoftRenderDevice::PrepareTask, this);
        for (const soft::SoftCall& call : calls_)
            if (call.clear || call.primCount > 0) touched = touched.Union(call.clip);
        // Bands of a few rows each, several per thread so uneven bands even out, and small
        // enough that a band's rows stay in a core's cache while the queue is drawn over them
        // (sprites lie anywhere, so a band as tall as the screen would go to memory for every
        // row of every sprite).
        int threads = pool_.ThreadCount();
        const int cachedRows = std::max(8, kBandBytes / std::max(1, img->Width() * 4));
        bandHeight_ = std::max(8, std::min(cachedRows, (img->Height() + threads * 4 - 1) / (threads * 4)));
        int bands = (img->Height() + bandHeight_ - 1) / bandHeight_;
        pool_.Run(bands, &SoftRenderDevice::DrawBandTask, this);
        if (target_) target_->MarkDirty(touched);
    }
    calls_.clear();
    indices_.clear();
    vertices_.clear();
}

bool SoftRenderDevice::ReadPixels(Bitmap& out) {
    Flush();
    Bitmap* img = TargetImage();
    if (!img) return false;
    if (out.Width() != img->Width() || out.Height() != img->Height()) out = Bitmap(img->Width(), img->Height());
    std::memcpy(out.Data(), img->Data(), static_cast<size_t>(img->Width()) * static_cast<size_t>(img->Height()) * 4);
    return true;
}

void SoftRenderDevice::Present() {
    Flush();
    if (presenter_ && !screen_.Empty()) presenter_->Present(screen_);
}

}  // namespace engine
