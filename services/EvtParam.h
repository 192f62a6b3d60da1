#pragma once
// The payload handed to every EventMgr handler; a new one for each handler call, so a handler
// that changes `data` changes only its own copy. Scripts receive it as a table { data = ... }.
#include "engine/reflect/Marshal.h"

struct EvtParam {
    engine::Value data;
};

namespace engine {

// EvtParam crosses to scripts as a fresh table with one field "data", and back from such a
// table (or map).
template <>
struct Marshal<EvtParam> {
    static const char* Name() { return "EvtParam"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Table || k == ValueKind::Map || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, EvtParam& out) {
        Value v = a.GetValue(i);
        out.data = {};
        if (v.IsNil()) return true;
        if (const ValueMap* m = v.AsMap()) {
            if (auto it = m->find("data"); it != m->end()) out.data = it->second;
            return true;
        }
        if (auto t = v.AsTable()) {
            out.data = t->Get("data");
            return true;
        }
        return false;
    }
    static void Write(CallResult& r, const EvtParam& p) { r.PushValue(Value(ValueMap{{"data", p.data}})); }
};

}  // namespace engine
