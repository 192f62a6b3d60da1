/*
 * Gathers draw items over shared vertex and index arrays and puts them in drawing order. Begin
 * marks where an item starts, AddQuad appends geometry and End measures what was added. Items
 * cannot overlap: End counts up to the end of the arrays, so it must run before the next Begin,
 * and Sort comes after the last End.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawItem& DrawList::Begin(Texture* texture, const BlendState& blend, int layer, int order, float distance, int queue) {
    DrawItem& it = items.emplace_back();
    it.texture = texture;
    it.blend = blend;
    it.bilinear = !texture || texture->filterMode != FilterMode::Point;
    it.layer = layer;
    it.order = order;
    it.distance = distance;
    it.queue = queue;
    it.sequence = sequence_++;
    it.firstVertex = static_cast<uint32_t>(vertices.size());
    it.firstIndex = static_cast<uint32_t>(indices.size());
    return it;
}

void DrawList::End(DrawItem& item) {
    item.vertexCount = static_cast<uint32_t>(vertices.size()) - item.firstVertex;
    item.indexCount = static_cast<uint32_t>(indices.size()) - item.firstIndex;
    // Removes an item that drew nothing. This drops the last entry, so the item passed in must be
    // the newest.
    if (item.indexCount == 0) items.pop_back();
}

void DrawList::AddQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    // With an item starting at vertex 4 and 8 vertices stored, rel is 4 and the indices are 4, 5,
    // 6 and 4, 6, 7.
    int base = static_cast<int>(vertices.size());
    // Indices are relative to the item's first vertex; the item began before these vertices.
    int rel = base - static_cast<int>(items.empty() ? 0 : items.back().firstVertex);
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    int q[6] = {rel, rel + 1, rel + 2, rel, rel + 2, rel + 3};
    indices.insert(indices.end(), q, q + 6);
}

void DrawList::Sort() {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Queues below 2500 come first as a group; the exact queue matters only after layer, order
        // and distance. Larger distances go first, so nearer items cover them.
        bool ao = a.queue < 2500, bo = b.queue < 2500;
        if (ao != bo) return ao;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.queue != b.queue) return a.queue < b.queue;
        // std::sort is not stable, so the sequence number keeps otherwise equal items in Begin
        // order.
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
