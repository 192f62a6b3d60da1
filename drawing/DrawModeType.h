#pragma once
// How a tracing panel draws: shared by the stroke tracing panel and the scribble tracer.
//
// Ways layout of both panels: a child "Ways" of the panel holds one child per way (stroke), in
// stroke order; each way's children are its way points, in tracing order.
enum class DrawModeType : int { OverLay = 0, ClearWayActor = 1, Scribble = 2, Line = 3, Earse = 4 };
