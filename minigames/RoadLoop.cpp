/*
 * Recycles road segments, lays out waiting items and places the finish. A reached marker goes to
 * changeRoad, which moves the matching segment past its predecessor and records that predecessor
 * in tmpIndex; EndRoad later measures the finish from there. CreatCake uses up itemList from the
 * front, one item a call. Once EndRoad has set isEnd, segments stay put and the item list is
 * empty.
 */
#include "minigames/RoadLoop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/CharacterMove.h"
#include "minigames/MiniRandom.h"
#include "minigames/MiniSkel.h"

using engine::Transform;
using engine::Vector3;

void RoadLoop::changeRoad(Transform* arrivePos) {
    if (isEnd || !arrivePos) return;
    auto it = std::find_if(arrivePosList.begin(), arrivePosList.end(),
                           [&](const engine::Ref<Transform>& r) { return r.Get() == arrivePos; });
    if (it == arrivePosList.end()) return;
    const size_t i = static_cast<size_t>(it - arrivePosList.begin());
    if (i >= roadList.size()) {
        if (!warnedLists_) {
            warnedLists_ = true;
            engine::Log::Error("RoadLoop: marker " + std::to_string(i) + " has no road segment (" +
                               std::to_string(roadList.size()) + " segments)");
        }
        return;
    }
    // The segments form a ring, so segment 0 follows the last one. With three at 0, 26 and 52,
    // marker 0 moves segment 0 to 52 + 26 = 78.
    const size_t p = i == 0 ? roadList.size() - 1 : i - 1;
    Transform* seg = roadList[i].Get();
    Transform* prev = roadList[p].Get();
    if (!seg || !prev) return;  // a destroyed segment is not recycled
    seg->SetPosition(prev->GetPosition() + Vector3(kSegmentStep, 0, 0));
    // Holds the predecessor, not the segment just moved. EndRoad relies on this: its 52 from here
    // lands 26 past the moved segment, at 52 + 52 = 104 in the example above.
    tmpIndex = static_cast<int>(p);
}

void RoadLoop::EndRoad() {
    if (isEnd) return;
    itemList.clear();
    if (Transform* e = end.Get()) {
        Transform* seg = tmpIndex >= 0 && static_cast<size_t>(tmpIndex) < roadList.size() ? roadList[tmpIndex].Get() : nullptr;
        if (seg)
            e->SetPosition(seg->GetPosition() + Vector3(kFinishStep, 0, 0));
        else
            engine::Log::Error("RoadLoop: no road segment to place the finish after");
    }
    // Set even when the finish could not be placed, so a second call does not try again.
    isEnd = true;
}

void RoadLoop::CreatCake(float x, int isSmall) {
    while (!itemList.empty()) {
        Transform* item = itemList.front().Get();
        itemList.erase(itemList.begin());
        if (!item) continue;  // destroyed while it waited: take the next one
        const int a = MiniRandom::RangeInt(-1, 1);
        if (item->GetNode()->GetName() == "cheese") {
            // isSmall caps how many entries of scaleList may be drawn, up to 3 and never past the
            // list's end. A cap of 1 or less takes the first entry, and an empty list falls back
            // to 0.2.
            const int sizes = std::min({isSmall, 3, static_cast<int>(scaleList.size())});
            const int idx = sizes <= 1 ? 0 : MiniRandom::RangeInt(0, sizes - 1);
            const float s = scaleList.empty() ? 0.2f : scaleList[idx];
            item->SetLocalScale(Vector3(s, s, 1));
            MiniSkel::SetSkin(MiniSkel::Find(item->GetNode()), std::string("fruitcheese") + "1");
        }
        item->GetNode()->SetActive(true);
        // One unit of a is 3.5 in height: -1 gives y = -4 and 0 gives y = -0.5.
        item->SetPosition(Vector3(x + 40.f, a * 3.5f - 0.5f, 0));
        return;
    }
}

void RoadLoop::Reflect(engine::TypeBuilder<RoadLoop>& t) {
    using R = RoadLoop;
    t.Base<engine::Component>()
        .Field("roadList", &R::roadList, "road segments")
        .Field("arrivePosList", &R::arrivePosList, "one marker per segment, same order")
        .Field("itemList", &R::itemList, "items waiting to be laid out")
        .Field("AccList", &R::AccList, "informational")
        .Field("end", &R::end, "the finish")
        .Field("smgr", &R::smgr, "informational")
        .Field("cm", &R::cm, "informational")
        .Field("setCake", &R::setCake, "items are laid out")
        .Field("tmpIndex", &R::tmpIndex, "the segment moved last")
        .Field("isEnd", &R::isEnd, "the road has ended")
        .Field("scaleList", &R::scaleList, "sizes of cheese items")
        .Method("changeRoad", &R::changeRoad)
        .Method("EndRoad", &R::EndRoad)
        .Method("CreatCake", &R::CreatCake);
}
