/*
 * Turns a region's pixel rectangle into texture coordinates. UpdateUVs caches the rectangle's
 * edges as fractions of the page, and Map interpolates between them, so UpdateUVs has to run again
 * after the page, position, size or rotation changes.
 */
#include "engine/skeletal/Atlas.h"

namespace engine::skeletal {

Texture* AtlasPage::DrawTexture() const {
    if (material)
        if (Texture* t = material->GetMainTexture()) return t;
    return texture.Get();
}

void AtlasRegion::UpdateUVs() {
    // With no page or a zero size the divisor is 1, which leaves the coordinates in pixels.
    float pw = page && page->width > 0 ? static_cast<float>(page->width) : 1.f;
    float ph = page && page->height > 0 ? static_cast<float>(page->height) : 1.f;
    // A turned 30 x 10 picture covers 10 x 30 page pixels.
    int sw = rotated ? height : width, sh = rotated ? width : height;
    u = x / pw;
    v = y / ph;
    u2 = (x + sw) / pw;
    v2 = (y + sh) / ph;
}

void AtlasRegion::Map(float pu, float pv, float& outU, float& outV) const {
    // The picture's top left (0, 0) lands at the stored rectangle's top right (u2, v).
    if (rotated) {
        // A picture point (pu, pv) was stored at (1 - pv, pu) of the turned rectangle.
        outU = u + (1.f - pv) * (u2 - u);
        outV = v + pu * (v2 - v);
    } else {
        outU = u + pu * (u2 - u);
        outV = v + pv * (v2 - v);
    }
}

std::shared_ptr<AtlasRegion> RegionForTexture(Texture* texture) {
    if (!texture) return nullptr;
    auto page = std::make_shared<AtlasPage>();
    page->name = texture->GetName();
    page->width = texture->Width();
    page->height = texture->Height();
    page->texture = Ref<Texture>(texture);
    page->clampU = page->clampV = true;
    page->linear = texture->filterMode != FilterMode::Point;
    auto region = std::make_shared<AtlasRegion>();
    region->name = texture->GetName();
    region->page = std::move(page);
    region->width = region->originalWidth = texture->Width();
    region->height = region->originalHeight = texture->Height();
    region->rotated = false;
    region->UpdateUVs();
    return region;
}

}  // namespace engine::skeletal
