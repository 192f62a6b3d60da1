/*
 * Exposes the stored string to reflection; text and bytes both return the same unconverted
 * contents.
 */
#include "engine/assets/TextAsset.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void TextAsset::Reflect(TypeBuilder<TextAsset>& t) {
    t.Base<Object>()
        .Property("text", [](TextAsset* a) { return a->GetText(); })
        .Property("bytes", [](TextAsset* a) { return a->GetText(); });
}

}  // namespace engine
