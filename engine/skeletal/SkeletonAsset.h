#pragma once
// A skeleton file loaded from a bundle (".skel.json"): the shared skeleton data with its atlas
// pages. Components that show a skeleton refer to one of these.
#include <memory>

#include "engine/core/Object.h"
#include "engine/skeletal/SkeletonData.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::skeletal {

class SkeletonAsset : public Object {
    SPROUT_OBJECT(SkeletonAsset, Object)
public:
    SkeletonAsset() = default;
    explicit SkeletonAsset(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}
    const std::shared_ptr<SkeletonData>& Data() const { return data_; }

    static void Reflect(TypeBuilder<SkeletonAsset>& t);

private:
    std::shared_ptr<SkeletonData> data_;
};

}  // namespace engine::skeletal
