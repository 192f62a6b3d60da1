/*
 * Registers the clip payload base with reflection, adding no fields of its own.
 */
#include "engine/timeline/ClipAsset.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ClipAsset::Reflect(TypeBuilder<ClipAsset>& t) { t.Base<Object>(); }

}  // namespace engine
