/*
 * Connects the general coverage check to one painter and one set of check points by overriding the
 * accessors its base class asks for.
 */
#pragma once
// Coverage of a figure painted on a RenderTexturePainter: check points from ScribbleCheckData.
#include <memory>

#include "drawing/CoverageChecker.h"
#include "drawing/PainterCheckData.h"
#include "drawing/RenderTexturePainter.h"
#include "engine/core/Ref.h"

class PaintCompleteChecker : public CoverageChecker {
    SPROUT_OBJECT(PaintCompleteChecker, CoverageChecker)
public:
    engine::Ref<ScribbleCheckData> checkData;
    engine::Ref<RenderTexturePainter> m_painter;

    static void Reflect(engine::TypeBuilder<PaintCompleteChecker>& t);

protected:
    Painter* CheckedPainter() const override { return m_painter.Get(); }
    // Hands out the list inside checkData itself, not a copy, so changes made through the pointer
    // land in the shared data; null without data.
    std::vector<engine::Vector2>* DataPoints() override { return checkData ? &checkData->checkPoints : nullptr; }
    engine::Vector2* DataGrid() override { return checkData ? &checkData->gridSize : nullptr; }
    void MakeData() override;
    void OnStart() override;

private:
    std::shared_ptr<ScribbleCheckData> ownData_;
};
