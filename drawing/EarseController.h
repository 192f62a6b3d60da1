#pragma once
// The erase (scratch) board: the pointer scratches a cover away on a RenderTexturePainter
// while a PaintCompleteChecker follows; a bar 300 units wide and a text show the progress.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class RenderTexturePainter;
class PaintCompleteChecker;

class EarseController : public engine::Component {
    SPROUT_OBJECT(EarseController, engine::Component)
public:
    engine::Ref<engine::RectTransform> proBar;
    engine::Ref<engine::Text> proTex;
    engine::Ref<RenderTexturePainter> _painter;
    engine::Ref<PaintCompleteChecker> _completeChecker;

    void OnClickReset();
    // The text of a progress (0..1): "Progress:" + percent + "%".
    static std::string ProgressText(float progress);
    static void Reflect(engine::TypeBuilder<EarseController>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void ShowProgress(float progress);
};
