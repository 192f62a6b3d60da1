/*
 * Ties the generic coverage logic to one painter and one set of check points, which the base
 * reaches through the protected overrides.
 */
#pragma once
// Coverage of a figure painted on a Painter: check points from PainterCheckData.
#include <memory>

#include "drawing/CoverageChecker.h"
#include "drawing/PainterCheckData.h"
#include "engine/core/Ref.h"

class PainterProgressChecker : public CoverageChecker {
    SPROUT_OBJECT(PainterProgressChecker, CoverageChecker)
public:
    engine::Ref<PainterCheckData> checkData;
    engine::Ref<Painter> m_painter;

    static void Reflect(engine::TypeBuilder<PainterProgressChecker>& t);

protected:
    Painter* CheckedPainter() const override { return m_painter.Get(); }
    // Points into the current checkData, or null without one; the pointer must not be kept once
    // checkData changes.
    std::vector<engine::Vector2>* DataPoints() override { return checkData ? &checkData->checkPoints : nullptr; }
    engine::Vector2* DataGrid() override { return checkData ? &checkData->gridSize : nullptr; }
    void MakeData() override;
    void OnStart() override;

private:
    std::shared_ptr<PainterCheckData> ownData_;
};
