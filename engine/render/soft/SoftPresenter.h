#pragma once
// Shows the software rasteriser's finished frame somewhere (a window); headless runs have none.
#include "engine/render/Bitmap.h"

namespace engine {

class SoftPresenter {
public:
    virtual ~SoftPresenter() = default;
    virtual void Present(const Bitmap& frame) = 0;
};

}  // namespace engine
