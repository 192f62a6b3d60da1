#pragma once
// Atlas pages and the regions cut from them. A page shows an engine texture; a region is a
// rectangle of a page in page pixels (rows from the top), optionally stored turned a quarter
// turn clockwise, with the trim that was cut off around it.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::skeletal {

struct AtlasPage {
    std::string name;
    int width = 0, height = 0;
    Ref<Texture> texture;
    // What the page draws with: its material's main texture when set, else `texture`.
    std::shared_ptr<Material> material;
    bool clampU = true, clampV = true;
    bool linear = true;
    // Textures made for the page at run time (not from a bundle) are kept alive here.
    std::shared_ptr<Texture> ownedTexture;

    Texture* DrawTexture() const;
};

struct AtlasRegion {
    std::string name;
    std::shared_ptr<AtlasPage> page;
    int x = 0, y = 0;           // top-left corner in the page
    int width = 0, height = 0;  // size of the picture (not turned)
    bool rotated = false;       // stored turned 90 degrees clockwise (it covers height x width)
    // Trim: where the stored picture sits inside the original picture, and that size.
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    // Texture coordinates of the stored rectangle (origin top left), from the page size.
    float u = 0, v = 0, u2 = 1, v2 = 1;

    void UpdateUVs();
    // Texture coordinates of a point of the picture, given in 0..1 with (0, 0) at the top left.
    void Map(float pu, float pv, float& outU, float& outV) const;
};

// A region covering the whole texture, on a new page named after the texture (page size =
// texture size, clamped at the edges).
std::shared_ptr<AtlasRegion> RegionForTexture(Texture* texture);

}  // namespace engine::skeletal
