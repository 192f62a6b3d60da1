/*
 * Fills the type registry it is given with the drawing layer: enums as name and number pairs,
 * components through Register, and last the entries that LuaCallDrawing adds to the same registry.
 * The enum tables are written out by hand, so a change to an enum elsewhere does not reach them by
 * itself.
 */
#include "drawing/DrawingTypes.h"

#include "drawing/DrawPanel.h"
#include "drawing/FigureInput.h"
#include "drawing/GenImgMgr.h"
#include "drawing/GuideForWrite.h"
#include "drawing/ImgObj.h"
#include "drawing/JudgeDraw.h"
#include "drawing/LineConnectDot.h"
#include "drawing/LineGroupManager.h"
#include "drawing/LuaCallDrawing.h"
#include "drawing/PaintCompleteChecker.h"
#include "drawing/Painter.h"
#include "drawing/PainterCheckData.h"
#include "drawing/PainterProgressChecker.h"
#include "drawing/PenSetting.h"
#include "drawing/RenderTexturePainter.h"
#include "drawing/SSTexDraw.h"
#include "drawing/DrawController.h"
#include "drawing/EarseController.h"
#include "drawing/PaintCanvas2Controller.h"
#include "drawing/PainterCanva2Controller2.h"
#include "drawing/ScribbleImage2Controller.h"
#include "drawing/ScribbleImageController.h"
#include "drawing/ScribbleDrawBhv.h"

void RegisterDrawingTypes(engine::TypeRegistry& r) {
    // The numbers are given explicitly, so reordering the pairs changes no value, while
    // renumbering one changes what its name stands for.
    r.Enum("DrawModeType", {{"OverLay", 0}, {"ClearWayActor", 1}, {"Scribble", 2}, {"Line", 3}, {"Earse", 4}});
    r.Enum("DotType", {{"Start", 0}, {"Free", 1}, {"End", 2}, {"Single", 3}, {"Custom", 4}});
    r.Register<DrawPanel>();
    r.Register<LineGroupManager>();
    r.Register<LineConnectDot>();
    r.Register<GuideForWrite>();
    r.Register<JudgeDraw>();
    r.Register<FigureInput>();
    r.Register<GenImgMgr>();
    r.Register<ImgObj>();
    // This table and the next share names but not numbers: DrawLine is 2 here and 1 for
    // RenderTexturePainter, because only this one has ScribbleOverlay. A raw number must not be
    // carried from one to the other; None is 100 in both.
    r.Enum("Painter.PaintType", {{"Scribble", 0}, {"ScribbleOverlay", 1}, {"DrawLine", 2}, {"DrawColorfulLine", 3}, {"None", 100}});
    r.Enum("RenderTexturePainter.PaintType", {{"Scribble", 0}, {"DrawLine", 1}, {"DrawColorfulLine", 2}, {"None", 100}});
    r.Enum("SSTexDraw.State", {{"Normal", 0}, {"Run", 1}});
    r.Register<PainterCheckData>();
    r.Register<ScribbleCheckData>();
    r.Register<Painter>();
    r.Register<RenderTexturePainter>();
    r.Register<PainterProgressChecker>();
    r.Register<PaintCompleteChecker>();
    r.Register<PenSetting>();
    r.Register<SSTexDraw>();
    r.Register<ScribbleDrawBhv>();
    r.Register<PaintCanvas2Controller>();
    r.Register<PainterCanva2Controller2>();
    r.Register<ScribbleImage2Controller>();
    r.Register<ScribbleImageController>();
    r.Register<EarseController>();
    r.Register<DrawController>();
    LuaCallDrawing::Register(r);
}
