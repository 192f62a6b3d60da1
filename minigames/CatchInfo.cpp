/*
 * Registers the result object's two fields, so that reflection can reach them by name.
 */
#include "minigames/CatchInfo.h"

#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

void CatchInfo::Reflect(engine::TypeBuilder<CatchInfo>& t) {
    t.Base<engine::Object>()
        .Field("fish", &CatchInfo::fish, "the fish's node")
        .Field("catchSuc", &CatchInfo::catchSuc, "the tap caught it");
}
