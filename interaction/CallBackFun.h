#pragma once
// A callback record for once-only callbacks: either a callback without arguments (`Fun`) or an
// ActionEx (`FunEx`), and a once flag. After the first Call of a once-record both callbacks are
// cleared; the record itself stays wherever it is held (a spent record still counts as
// registered, it just calls nothing).
//
//   CallBackFun rec(ActionEx(onDrop), /*once=*/true);
//   rec.Call(engine::Value(node));   // calls onDrop(node); later calls do nothing
#include <memory>

#include "boot/ActionEx.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class CallBackFun : public engine::Object {
    SPROUT_OBJECT(CallBackFun, engine::Object)
public:
    using Callback = engine::Delegate<>;

    CallBackFun() = default;
    CallBackFun(Callback fun, bool once) : Fun(std::move(fun)), Once(once) {}
    CallBackFun(ActionEx funEx, bool once) : FunEx(std::move(funEx)), Once(once) {}

    // Fun (without argument), then FunEx(obj); then, for a once-record, clears both. The
    // callbacks are taken out before they run, so a callback that re-registers or drops this
    // record is safe.
    void Call(const engine::Value& obj = {});
    // True while a callback is set (a spent once-record has none).
    bool HasCallback() const { return static_cast<bool>(Fun) || static_cast<bool>(FunEx); }

    Callback Fun;
    ActionEx FunEx;
    bool Once = false;

    static void Reflect(engine::TypeBuilder<CallBackFun>& t);
};

using CallBackFunPtr = std::shared_ptr<CallBackFun>;
