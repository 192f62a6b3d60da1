/*
 * Registers both mask types for reflection; Mask adds no field to those of its base.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RectMask2D::Reflect(TypeBuilder<RectMask2D>& t) { t.Base<Component>().Field("showMaskGraphic", &RectMask2D::showMaskGraphic); }

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Base<RectMask2D>(); }

}  // namespace engine
