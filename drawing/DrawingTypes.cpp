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

void RegisterDrawingTypes(engine::TypeRegistry& r) {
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
    LuaCallDrawing::Register(r);
}
