/*
 * Measures how much of a figure the pen has covered. Points are sampled from a picture's alpha
 * into the data that the derived class supplies, and Reset loads them into the index with a radius
 * taken from the pen. ClickDraw and Drawing turn a screen position into local units and change the
 * state of the points near it, from which Progress is computed. Reset has to run after the pen or
 * the points change, because the total, the pen size and the grid are set only there.
 */
#include "drawing/CoverageChecker.h"

#include <algorithm>
#include <cmath>

#include "drawing/Painter.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Vector2;

void CoverageChecker::OnStart() { Reset(); }

float CoverageChecker::Progress() const {
    // An empty check list has made no progress (and is never finished by 0 / 0).
    if (m_totalCount <= 0) return 0;
    // Tapped and removed points both count as progress: with 200 points and 50 still to cover the
    // result is 1 - 50/200 = 0.75.
    return 1.f - static_cast<float>(index_.Count(CoverageIndex::ToCover)) / static_cast<float>(m_totalCount);
}

std::vector<Vector2> CoverageChecker::PointsFromTexture(const engine::Texture* texture, int sx, int sy, int minAlpha) {
    std::vector<Vector2> pts;
    if (!texture) return pts;
    const int w = texture->Width(), h = texture->Height();
    const std::vector<uint8_t> raw = texture->GetRawTextureData();
    // Four bytes per pixel, alpha last, rows from the bottom; anything else is not read.
    if (w <= 0 || h <= 0 || raw.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return pts;
    sx = std::max(1, sx);
    sy = std::max(1, sy);
    for (int row = 0; row < h; row += sy)
        for (int col = 0; col < w; col += sx) {
            // Alpha must be strictly above minAlpha. Pixels become units at 100 per unit around
            // the picture's centre: in a picture 100 wide, column 0 gives -0.5 and column 75 gives
            // 0.25.
            const uint8_t a = raw[(static_cast<size_t>(row) * w + col) * 4 + 3];
            if (static_cast<int>(a) > minAlpha) pts.emplace_back((col - w / 2) * 0.01f, (row - h / 2) * 0.01f);
        }
    return pts;
}

void CoverageChecker::SetDataByTexture(engine::Texture* texture, engine::Texture* penTexture, float brushScale, int minAlpha) {
    // MakeData must leave both DataPoints and DataGrid non-null, as they are dereferenced below
    // without a check.
    if (!DataPoints()) MakeData();
    const float pw = penTexture ? static_cast<float>(penTexture->Width()) : 0.f;
    const float ph = penTexture ? static_cast<float>(penTexture->Height()) : 0.f;
    // A step below 1 (no pen, a tiny brush) counts as 1.
    const int sx = std::max(1, static_cast<int>(std::floor(pw * brushScale * 0.25f)));
    // The step is a quarter of the scaled pen, so neighbouring samples lie well inside one pen
    // spot: a 64 pixel pen at scale 0.5 gives 64 * 0.5 * 0.25 = 8.
    const int sy = std::max(1, static_cast<int>(std::floor(ph * brushScale * 0.25f)));
    *DataGrid() = Vector2(static_cast<float>(sx), static_cast<float>(sy));
    *DataPoints() = PointsFromTexture(texture, sx, sy, minAlpha);
    Reset();
}

// Puts each point of the data back to ToCover and ends a running stroke. Without a painter or pen
// texture the previous m_lerpSize stays in use.
void CoverageChecker::Reset() {
    Painter* painter = CheckedPainter();
    if (painter && painter->PenTexture()) {
        engine::Texture* pen = painter->PenTexture();
        // Half the scaled pen size in units: 64 pixels at scale 1 give 0.32, and the radius below
        // becomes 0.75 * 0.32 = 0.24.
        m_lerpSize = Vector2(painter->brushScale * pen->Width() * 0.005f, painter->brushScale * pen->Height() * 0.005f);
    }
    const float radius = 0.75f * std::min(m_lerpSize.x, m_lerpSize.y);
    if (std::vector<Vector2>* pts = DataPoints()) {
        // With canResetData off the list may already have shrunk through WriteBack, so the total
        // then counts just the remaining points.
        m_totalCount = static_cast<int>(pts->size());
        index_.Build(*pts, radius);
    } else {
        index_.Build({}, radius);
    }
    m_isDown = false;
}

bool CoverageChecker::ToLocal(const engine::Vector3& screenPos, engine::Camera* camera, Vector2& out) const {
    // A checker on a rectangle of an overlay canvas works in the rectangle's units, no camera.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetNode()->GetTransform())) {
        engine::Canvas* canvas = GetNode()->GetComponentInParent<engine::Canvas>();
        if (canvas && canvas->DrawsAsOverlay())
            return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(screenPos.x, screenPos.y), nullptr, out);
    }
    // A camera passed in wins over the main one; with neither, the caller ignores this position.
    engine::Camera* cam = camera ? camera : engine::Camera::Main();
    if (!cam) return false;
    engine::Vector3 l = GetNode()->GetTransform()->InverseTransformPoint(cam->ScreenToWorldPoint(screenPos));
    out = Vector2(l.x, l.y);
    return std::isfinite(out.x) && std::isfinite(out.y);
}

void CoverageChecker::WriteBack() {
    // Without a copy the data's own list is consumed: it keeps the points still to cover.
    if (!canResetData)
        if (std::vector<Vector2>* pts = DataPoints()) *pts = index_.Collect(CoverageIndex::ToCover);
}

void CoverageChecker::ClickDraw(const engine::Vector3& screenPos, engine::Camera* camera, bool isReverse) {
    Vector2 p;
    if (!ToLocal(screenPos, camera, p)) return;
    const float r = 0.75f * std::min(m_lerpSize.x, m_lerpSize.y);
    // A reverse tap restores only points in state Tapped; those a drag has set to Removed stay
    // removed.
    int moved = isReverse ? index_.Move(p, r, CoverageIndex::Tapped, CoverageIndex::ToCover)
                          : index_.Move(p, r, CoverageIndex::ToCover, CoverageIndex::Tapped);
    if (moved) WriteBack();
}

void CoverageChecker::Drawing(const engine::Vector3& screenPos, engine::Camera* camera) {
    Vector2 cur;
    if (!ToLocal(screenPos, camera, cur)) return;
    // The first position of a stroke becomes its own start, so its length is 0 and it removes
    // nothing. EndDraw clears the flag, which keeps two strokes from being joined by a line.
    if (!m_isDown) {
        m_prevMousePosition = cur;
        m_isDown = true;
    }
    const Vector2 from = m_prevMousePosition;
    m_prevMousePosition = cur;
    const float dx = cur.x - from.x, dy = cur.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length returns too.
    if (!(len > 0)) return;
    const float m = std::min(m_lerpSize.x, m_lerpSize.y);
    const float r = 0.75f * m;
    int moved = 0;
    // Samples are m apart with radius 0.75 * m, so neighbouring spots overlap. With m = 0.32 and a
    // length of 1 they fall at 0, 0.32, 0.64 and 0.96; the end point opens the next call's
    // segment.
    for (float at = 0; at < len; at += m) {
        moved += index_.Move(Vector2(from.x + dx * at / len, from.y + dy * at / len), r, CoverageIndex::ToCover, CoverageIndex::Removed);
        if (!(m > 0)) break;  // a footprint of 0 samples once instead of looping
    }
    if (moved) WriteBack();
}
