/*
 * Runs a callback record and exposes it through reflection, where New builds a record from an
 * ActionEx only.
 */
#include "interaction/CallBackFun.h"

#include "engine/reflect/TypeBuilder.h"

void CallBackFun::Call(const engine::Value& obj) {
    // Copies keep the callbacks alive while they run, even if the record is dropped by them.
    Callback fun = Fun;
    ActionEx funEx = FunEx;
    // Cleared ahead of the calls: a callback that calls this record again finds nothing to run,
    // and a new callback it stores here is not wiped afterwards.
    if (Once) {
        Fun = Callback();
        FunEx = ActionEx();
    }
    if (fun) fun();
    if (funEx) funEx(obj);
}

void CallBackFun::Reflect(engine::TypeBuilder<CallBackFun>& t) {
    t.Field("Fun", &CallBackFun::Fun, "callback without arguments", false)
        .Field("FunEx", &CallBackFun::FunEx, "callback with one argument", false)
        .Field("Once", &CallBackFun::Once, "cleared after the first Call", false)
        .Method("Call", [](CallBackFun* self, engine::Value obj) { self->Call(obj); }, engine::Optional{1})
        .StaticMethod("New", [](ActionEx act, bool once) { return std::make_shared<CallBackFun>(std::move(act), once); },
                      engine::Optional{1});
}
