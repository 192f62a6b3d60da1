#pragma once
// Shows frames of the software rasteriser in a window: one streaming texture, updated and
// drawn once per frame through the window's SDL renderer.
#include <memory>

#include "engine/render/soft/SoftPresenter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlSoftPresenter : public SoftPresenter {
public:
    // Takes the renderer over.
    explicit SdlSoftPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlSoftPresenter() override;
    void Present(const Bitmap& frame) override;

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
