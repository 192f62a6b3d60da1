/*
 * Turns member pointers, functions and lambdas into the type-erased FieldInfo and MethodInfo
 * records of one TypeInfo. The traits work out result and parameter types, the bound pointer or
 * callable goes into shared storage, and a lambda without captures becomes the plain function
 * pointer that casts raw back to the type it was stored as. On a call, InvokeWith reads the
 * arguments into a tuple through Marshal, runs the callable and writes its result. The builder
 * remembers the member declared last, so Doc, Params and Values must follow the member they
 * describe.
 */
#pragma once
// Declares a class's exposed surface once:
//
//   void Controller::Reflect(TypeBuilder<Controller>& t) {
//       t.Base<Component>()
//        .Field("LockAxle", &Controller::LockAxle)
//        .Method("SetTriggerArea", &Controller::SetTriggerArea);
//   }
//
// Wrappers are generated here at compile time; no script runtime header is involved.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "engine/reflect/Marshal.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Marks trailing parameters as optional: missing or nil arguments read as default values.
struct Optional {
    // How many parameters, counted from the end, may be left out: Optional{1} on a method with
    // three parameters makes two required.
    int count = 0;
};

namespace detail {

// Primary template, reached by lambdas and other callable objects: it inherits from the
// member-function specialization that fits operator(). An overloaded or templated operator() has
// no single type to take, so such objects do not compile here.
template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {
    static constexpr bool kIsMember = false;  // a callable object is a free function
};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr bool kIsMember = false;
    static constexpr bool kConst = false;
};
// Args leaves out the object the member is called on, so its first element is the first declared
// parameter.
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Class = C;
    static constexpr bool kIsMember = true;
};
// Since C++17 noexcept is part of a function's type, as const is for a member function, so each
// combination needs its own specialization. All of them forward to the plain form.
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
// The call operator of a lambda: a free function taking A...
template <class R, class L, class... A>
struct LambdaTraits {
    using Result = R;
    using Args = std::tuple<A...>;
};

// What the builder uses to inspect a callable. Op describes operator(), which is itself a const
// member function, so kIsMember must be restated as false or a lambda would be taken for a member
// pointer.
template <class F>
struct CallableTraits {
    using Op = FnTraits<decltype(&F::operator())>;
    using Result = typename Op::Result;
    using Args = typename Op::Args;
    static constexpr bool kIsMember = false;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> : FnTraits<R (*)(A...)> {};
template <class R, class... A>
struct CallableTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...)> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

// The type a parameter or result is held and marshalled as: const std::string& becomes
// std::string, so the tuple in InvokeWith owns its values.
template <class T>
using Stored = std::remove_cv_t<std::remove_reference_t<T>>;

// Declared without a body because it is only named inside decltype. With Offset 1 and indices 0
// and 1, tuple<T*, int, float> becomes tuple<int, float>.
template <class Tuple, size_t Offset, size_t... I>
auto TupleTail(std::index_sequence<I...>) -> std::tuple<std::tuple_element_t<I + Offset, Tuple>...>;

// Throws ArgumentError with a zero-based index; InvokeMethod adds one when it builds its message.
[[noreturn]] void ThrowArgumentError(const CallArgs& args, int index, const char* expected);

// Reads argument i into out; missing optional arguments keep their default.
template <class A>
inline void ReadArg(const CallArgs& args, int i, int required, A& out) {
    // Leaving out untouched gives the value-initialized default. A nil for a required parameter
    // goes on to Marshal, which decides whether it fits.
    if (i >= required && (i >= args.Count() || args.KindAt(i) == ValueKind::Nil)) return;
    if (!Marshal<A>::Read(args, i, out)) ThrowArgumentError(args, i, Marshal<A>::Name());
}

// Tests only the positions that are both declared and given. For (int, float) with one argument,
// position 1 passes unseen, and a third argument is never looked at, so the caller must compare
// counts itself. With no parameters the empty fold is true.
template <class ArgsTuple, size_t... I>
bool MatchKinds(const CallArgs& args, std::index_sequence<I...>) {
    return ((I >= static_cast<size_t>(args.Count()) ||
             Marshal<Stored<std::tuple_element_t<I, ArgsTuple>>>::Accepts(args.KindAt(static_cast<int>(I)))) && ...);
}

template <class ArgsTuple, size_t... I>
std::vector<std::string> ParamNames(std::index_sequence<I...>) {
    return {Marshal<Stored<std::tuple_element_t<I, ArgsTuple>>>::Name()...};
}

// Calls fn(self?, args...) and pushes its result.
template <class R, class Call, class ArgsTuple, size_t... I>
int InvokeWith(const Call& call, const CallArgs& args, [[maybe_unused]] int required, CallResult& out, std::index_sequence<I...>) {
    // The braces value-initialize each element, which is where the defaults of omitted arguments
    // come from. The comma fold then reads from left to right, so the first bad argument is the
    // one reported, and a throw there means the callable has not run.
    std::tuple<Stored<std::tuple_element_t<I, ArgsTuple>>...> values{};
    (ReadArg(args, static_cast<int>(I), required, std::get<I>(values)), ...);
    if constexpr (std::is_void_v<R>) {
        // The values are passed as lvalues: a by-value parameter gets a copy, and whatever the
        // callee writes through a reference parameter lands in this tuple and is dropped on
        // return.
        call(std::get<I>(values)...);
        return 0;
    } else {
        // The result is written while the tuple still exists, so a callable may return a reference
        // to one of its arguments.
        Marshal<Stored<R>>::Write(out, call(std::get<I>(values)...));
        return 1;
    }
}

}  // namespace detail

class TypeRegistry;

// Fills a TypeInfo that it refers to but does not own. The stored getters, setters and invokers
// use an unchecked static_cast from Object* to T*, so self must really be a T.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    TypeInfo& Info() { return info_; }

    // Descriptions for the generated reference (`sprout --reference`):
    //   t.Field("speed", &Mover::speed).Doc("Units per second.")
    //    .Method("MoveTo", &Mover::MoveTo).Doc("Glides to a point.").Params({"target", "seconds"});
    // Doc and Params apply to the member declared last; TypeDoc to the type.
    TypeBuilder& TypeDoc(const char* text) {
        info_.doc = text;
        return *this;
    }
    // The method is tested first because declaring a method leaves lastField_ set, while declaring
    // a field clears lastMethod_. Before any member is declared, the text goes to the type.
    TypeBuilder& Doc(const char* text) {
        if (lastMethod_) lastMethod_->doc = text;
        else if (lastField_) lastField_->doc = text;
        else info_.doc = text;
        return *this;
    }
    // Replaces the names set before. Right after a field it does nothing, because lastMethod_ is
    // then null.
    TypeBuilder& Params(std::initializer_list<const char*> names) {
        if (lastMethod_) lastMethod_->paramNames.assign(names.begin(), names.end());
        return *this;
    }
    // The last field takes the numbers of a registered enumeration (listed by name in the reference).
    TypeBuilder& Values(const char* enumName) {
        // Without the lastMethod_ test, a call after a method would change the field declared
        // before that method.
        if (lastField_ && !lastMethod_) lastField_->enumType = enumName;
        return *this;
    }

    // The base pointer is read once, so the base has to be registered before its derived types.
    // isComponent is copied at the same moment; along a chain each type takes it from its direct
    // base, and a flag set on the base later does not reach types already declared.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = TypeSlot<B>::type;
        if (!info_.base) throw std::logic_error(std::string("base of ") + info_.name + " is not registered yet");
        if (info_.base->isComponent) info_.isComponent = true;
        return *this;
    }

    // A data member; serialized (scenes, cloning) unless told otherwise.
    template <class M>
    TypeBuilder& Field(const char* name, M T::*member, const char* caption = "", bool serialized = true) {
        using Ptr = M T::*;
        auto& f = AddField(info_.fields, name, Marshal<M>::Name(), caption, false);
        f.serialized = serialized;
        f.isMember = true;
        // A pointer to member cannot be converted to void*, so it is stored on the heap and raw
        // points at that copy.
        SetData(f, std::make_shared<Ptr>(member));
        f.get = [](const FieldInfo& fi, Object* self, CallResult& out) {
            Marshal<M>::Write(out, static_cast<T*>(self)->*(*static_cast<Ptr*>(fi.raw)));
        };
        // A const member gets no setter, and a null set is what marks a field read-only.
        if constexpr (!std::is_const_v<M>) {
            f.set = [](const FieldInfo& fi, Object* self, const CallArgs& args, int i) {
                // Reads into a local first, so a value that does not fit leaves the object's field
                // as it was.
                M value{};
                if (!Marshal<M>::Read(args, i, value)) return false;
                static_cast<T*>(self)->*(*static_cast<Ptr*>(fi.raw)) = std::move(value);
                return true;
            };
        }
        return *this;
    }

    // A property through a getter and an optional setter (members or free functions taking T*).
    template <class G, class S = std::nullptr_t>
    TypeBuilder& Property(const char* name, G getter, S setter = nullptr, bool serialized = false) {
        using GT = detail::CallableTraits<G>;
        using V = detail::Stored<typename GT::Result>;
        // isMember stays false, since reading a property runs the getter's code. The displayed
        // type comes from the getter, even if the setter takes another one.
        auto& f = AddField(info_.fields, name, Marshal<V>::Name(), "", false);
        f.serialized = serialized;
        struct Pair {
            G g;
            S s;
        };
        SetData(f, std::make_shared<Pair>(Pair{getter, setter}));
        f.get = [](const FieldInfo& fi, Object* self, CallResult& out) {
            auto& p = *static_cast<Pair*>(fi.raw);
            // std::invoke covers both forms: a member pointer applied to self, and a free function
            // that takes self as its argument.
            Marshal<V>::Write(out, std::invoke(p.g, static_cast<T*>(self)));
        };
        // Picks the setter's value parameter: for void (T::*)(float) it is at index 0, for void
        // (*)(T*, float) it is at index 1, after the object. Without a setter, set stays null.
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using ST = detail::CallableTraits<S>;
            using Arg = detail::Stored<std::tuple_element_t<ST::kIsMember ? 0 : 1, typename ST::Args>>;
            f.set = [](const FieldInfo& fi, Object* self, const CallArgs& args, int i) {
                Arg value{};
                if (!Marshal<Arg>::Read(args, i, value)) return false;
                std::invoke(static_cast<Pair*>(fi.raw)->s, static_cast<T*>(self), std::move(value));
                return true;
            };
        }
        return *this;
    }

    // An instance method: a member function, or a free function/lambda whose first parameter is T*.
    template <class F>
    TypeBuilder& Method(const char* name, F fn, Optional optional = {}) {
        using Tr = detail::CallableTraits<F>;
        // A member function's Args already lacks the object. For a free function T* is removed
        // here, so scripts pass only the rest: (T*, int, float) is registered with arity 2. Such a
        // function must have at least one parameter.
        if constexpr (Tr::kIsMember) {
            AddMethod<F, typename Tr::Result, typename Tr::Args, true>(info_.methods, name, fn, optional, false);
        } else {
            using Full = typename Tr::Args;
            using Rest = decltype(detail::TupleTail<Full, 1>(std::make_index_sequence<std::tuple_size_v<Full> - 1>{}));
            AddMethod<F, typename Tr::Result, Rest, false>(info_.methods, name, fn, optional, false);
        }
        return *this;
    }

    // A static method: a free function or lambda.
    template <class F>
    TypeBuilder& StaticMethod(const char* name, F fn, Optional optional = {}) {
        using Tr = detail::CallableTraits<F>;
        AddStatic<F, typename Tr::Result, typename Tr::Args>(name, fn, optional);
        return *this;
    }

    // A static property through free functions (setter optional).
    template <class G, class S = std::nullptr_t>
    TypeBuilder& StaticProperty(const char* name, G getter, S setter = nullptr) {
        using V = detail::Stored<typename detail::CallableTraits<G>::Result>;
        // Getter and setter are called directly, with no object, so the setter's value is its
        // first parameter.
        auto& f = AddField(info_.staticFields, name, Marshal<V>::Name(), "", true);
        struct Pair {
            G g;
            S s;
        };
        SetData(f, std::make_shared<Pair>(Pair{getter, setter}));
        f.get = [](const FieldInfo& fi, Object*, CallResult& out) {
            Marshal<V>::Write(out, static_cast<Pair*>(fi.raw)->g());
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using Arg = detail::Stored<std::tuple_element_t<0, typename detail::CallableTraits<S>::Args>>;
            f.set = [](const FieldInfo& fi, Object*, const CallArgs& args, int i) {
                Arg value{};
                if (!Marshal<Arg>::Read(args, i, value)) return false;
                static_cast<Pair*>(fi.raw)->s(std::move(value));
                return true;
            };
        }
        return *this;
    }

    // A static variable exposed directly.
    template <class V>
    TypeBuilder& StaticField(const char* name, V* variable) {
        auto& f = AddField(info_.staticFields, name, Marshal<V>::Name(), "", true);
        // raw points at the variable itself and data stays empty, so the variable must outlive
        // this record.
        f.raw = variable;
        f.get = [](const FieldInfo& fi, Object*, CallResult& out) { Marshal<V>::Write(out, *static_cast<V*>(fi.raw)); };
        f.set = [](const FieldInfo& fi, Object*, const CallArgs& args, int i) {
            V value{};
            if (!Marshal<V>::Read(args, i, value)) return false;
            *static_cast<V*>(fi.raw) = std::move(value);
            return true;
        };
        return *this;
    }

    // Scripts construct plain objects with ClassName.New(args...); the script side owns them.
    template <class... A>
    TypeBuilder& Constructor() {
        // Each call adds another overload to the static group "New", so a class can offer several
        // constructors. No Optional is passed, so every parameter is required.
        return StaticMethod("New", [](A... args) { return std::make_shared<T>(std::move(args)...); });
    }

private:
    // Each record sits in its own allocation, so the returned reference and lastField_ stay valid
    // as the list grows. Names are not checked for duplicates: within one type, lookup returns the
    // first field of that name.
    FieldInfo& AddField(std::vector<std::unique_ptr<FieldInfo>>& list, const char* name, const char* typeName,
                        const char* caption, bool isStatic) {
        auto f = std::make_unique<FieldInfo>();
        f->name = name;
        f->caption = caption ? caption : "";
        f->typeName = typeName;
        f->owner = &info_;
        f->isStatic = isStatic;
        list.push_back(std::move(f));
        lastField_ = list.back().get();
        // Makes a following Doc or Values apply to this field and not to an earlier method.
        lastMethod_ = nullptr;
        return *list.back();
    }
    template <class D>
    static void SetData(FieldInfo& f, std::shared_ptr<D> d) {
        // raw must be taken before the move empties d. shared_ptr<void> keeps the deleter for D,
        // so the stored object is destroyed correctly.
        f.raw = d.get();
        f.data = std::move(d);
    }

    // Returns the group for name, creating it on first use, so declaring a name again adds an
    // overload instead of replacing the first.
    static MethodGroup& Group(std::map<std::string, std::unique_ptr<MethodGroup>, std::less<>>& map, const char* name) {
        auto it = map.find(name);
        if (it == map.end()) {
            auto g = std::make_unique<MethodGroup>();
            g->name = name;
            it = map.emplace(name, std::move(g)).first;
        }
        return *it->second;
    }

    // ArgsTuple holds only what the caller passes, never the object, so arity and argument numbers
    // leave self out.
    template <class F, class R, class ArgsTuple, bool IsMember>
    void AddMethod(std::map<std::string, std::unique_ptr<MethodGroup>, std::less<>>& map, const char* name, F fn,
                   Optional optional, bool isStatic) {
        constexpr size_t N = std::tuple_size_v<ArgsTuple>;
        auto m = std::make_unique<MethodInfo>();
        m->name = name;
        m->owner = &info_;
        m->isStatic = isStatic;
        m->arity = static_cast<int>(N);
        m->required = static_cast<int>(N) - optional.count;
        // An Optional count above the arity makes everything optional: 2 parameters with a count
        // of 5 give -3, raised to 0.
        if (m->required < 0) m->required = 0;
        auto data = std::make_shared<F>(fn);
        m->raw = data.get();
        m->data = data;
        m->paramTypes = detail::ParamNames<ArgsTuple>(std::make_index_sequence<N>{});
        if constexpr (!std::is_void_v<R>) m->resultType = Marshal<detail::Stored<R>>::Name();
        m->matches = [](const CallArgs& args) { return detail::MatchKinds<ArgsTuple>(args, std::make_index_sequence<N>{}); };
        // Has no captures, so it fits MethodInvoker; the callable comes from mi.raw and the types
        // are fixed by the template arguments.
        m->invoke = [](const MethodInfo& mi, Object* self, const CallArgs& args, CallResult& out) -> int {
            F& f = *static_cast<F*>(mi.raw);
            T* obj = static_cast<T*>(self);
            // decltype(auto) keeps a returned reference a reference, so no copy is made before
            // Marshal writes it.
            auto call = [&](auto&&... a) -> decltype(auto) {
                if constexpr (IsMember)
                    return (obj->*f)(std::forward<decltype(a)>(a)...);
                else
                    return f(obj, std::forward<decltype(a)>(a)...);
            };
            return detail::InvokeWith<R, decltype(call), ArgsTuple>(call, args, mi.required, out,
                                                                     std::make_index_sequence<N>{});
        };
        // Taken before the move; the record keeps its address when the unique_ptr changes hands.
        lastMethod_ = m.get();
        Group(map, name).overloads.push_back(std::move(m));
    }

    // Same steps as AddMethod, but the invoker ignores self and the overload joins staticMethods.
    template <class F, class R, class ArgsTuple>
    void AddStatic(const char* name, F fn, Optional optional) {
        constexpr size_t N = std::tuple_size_v<ArgsTuple>;
        auto m = std::make_unique<MethodInfo>();
        m->name = name;
        m->owner = &info_;
        m->isStatic = true;
        m->arity = static_cast<int>(N);
        m->required = std::max(0, static_cast<int>(N) - optional.count);
        auto data = std::make_shared<F>(fn);
        m->raw = data.get();
        m->data = data;
        m->paramTypes = detail::ParamNames<ArgsTuple>(std::make_index_sequence<N>{});
        if constexpr (!std::is_void_v<R>) m->resultType = Marshal<detail::Stored<R>>::Name();
        m->matches = [](const CallArgs& args) { return detail::MatchKinds<ArgsTuple>(args, std::make_index_sequence<N>{}); };
        m->invoke = [](const MethodInfo& mi, Object*, const CallArgs& args, CallResult& out) -> int {
            F& f = *static_cast<F*>(mi.raw);
            auto call = [&](auto&&... a) -> decltype(auto) { return f(std::forward<decltype(a)>(a)...); };
            return detail::InvokeWith<R, decltype(call), ArgsTuple>(call, args, mi.required, out,
                                                                     std::make_index_sequence<N>{});
        };
        lastMethod_ = m.get();
        Group(info_.staticMethods, name).overloads.push_back(std::move(m));
    }

    TypeRegistry& registry_;
    TypeInfo& info_;
    // Still points at the last field after a method is declared, so check lastMethod_ first.
    FieldInfo* lastField_ = nullptr;
    MethodInfo* lastMethod_ = nullptr;
};

}  // namespace engine
