/*
 * Copies the canvas's scale once, at start, so later canvas changes are not followed. A canvas
 * scale of 0.01 gives 1; without a canvas the node keeps its own scale.
 */
#include "presentation/Native2DLayerScaler.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void Native2DLayerScaler::OnStart() {
    auto* ref = referenceCanvas.Get();
    if (!ref) return;
    GetNode()->GetTransform()->SetLocalScale(ref->GetNode()->GetTransform()->GetLocalScale() * 100.f);
}

void Native2DLayerScaler::Reflect(engine::TypeBuilder<Native2DLayerScaler>& t) {
    t.Base<engine::Component>().Field("referenceCanvas", &Native2DLayerScaler::referenceCanvas,
                                      "Canvas scaler whose canvas's scale the layer follows");
}
