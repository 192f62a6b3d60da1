/*
 * Builds one checkerboard texture and one sprite over it on first use, then hands out the same two
 * objects. GetSprite calls GetTexture, so the order of first calls does not matter. UseForScenes
 * registers both with the scene loader.
 */
#include "engine/render/MissingPicture.h"

#include "engine/reflect/SceneLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

Texture* MissingPicture::GetTexture() {
    static Texture* texture = [] {
        auto* t = new Texture(kSize, kSize);  // process lifetime
        t->SetName("missing");
        t->filterMode = FilterMode::Point;
        // The parity of the cell sum picks the colour: pixel (0, 0) gives 0 and is grey, (8, 0)
        // gives 1 and is magenta.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                t->SetPixel(x, y, ((x / kCell + y / kCell) % 2) ? Color(1.f, 0.f, 1.f, 1.f) : Color(0.25f, 0.25f, 0.25f, 1.f));
        return t;
    }();
    return texture;
}

Sprite* MissingPicture::GetSprite() {
    static Sprite* sprite = [] {
        auto* s = new Sprite(GetTexture(), Rect{0, 0, static_cast<float>(kSize), static_cast<float>(kSize)});
        s->SetName("missing");
        return s;
    }();
    return sprite;
}

void MissingPicture::UseForScenes() {
    SceneLoader::SetPlaceholder("Sprite", [] { return static_cast<Object*>(GetSprite()); });
    SceneLoader::SetPlaceholder("Texture", [] { return static_cast<Object*>(GetTexture()); });
}

}  // namespace engine
