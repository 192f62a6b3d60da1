#pragma once
// Reads skeleton files (".skel.json", see docs/content-format.md, "Skeletons"): atlas pages and
// regions, bones, slots, skins with region and mesh attachments, events and animations.
// Malformed data is refused as a whole with one line naming the file and the field
// ("hero.skel.json: bones[2].parent: no bone 'arm' before this one"); every name and index is
// checked, so a loaded skeleton never points outside itself.
#include <memory>
#include <string>
#include <string_view>

#include "engine/skeletal/SkeletonData.h"

namespace engine {
class AssetResolver;
}

namespace engine::skeletal {

class SkeletonLoader {
public:
    // Page textures are pictures of the same bundle, found through `resolver`; without one they
    // are left empty (tools and tests).
    static std::shared_ptr<SkeletonData> Load(std::string_view text, const std::string& file, AssetResolver* resolver,
                                              std::string& error);
    // Limits on what one file may declare.
    static constexpr size_t kMaxItems = 4096;
    static constexpr size_t kMaxVertices = 65535;
    static constexpr size_t kMaxKeys = 100000;
};

}  // namespace engine::skeletal
