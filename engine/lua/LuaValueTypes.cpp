/*
 * Makes the six math types usable from Lua as userdata with fields, computed properties, methods
 * and operators. Each Layout describes one type at compile time, and the shared templates read it
 * to build that type's metatable. Reading v.x runs Index, which finds a code in the members table
 * and uses it to pick a field or property; assignment goes through NewIndex and the same table.
 * Install stores the address and registry reference of each metatable in LuaRuntime, so it must
 * run before values are pushed or read on that state.
 */
#include "engine/lua/LuaValueTypes.h"

#include <stdexcept>
#include <string>

#include "engine/lua/LuaBoundary.h"
#include "engine/lua/LuaCallArgs.h"
#include "engine/lua/LuaClassBinding.h"
#include "engine/lua/LuaMethodBinding.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"
#include "engine/lua/LuaValueTypeMembers.h"

namespace engine {
namespace {

// Members table codes: fields are 0..n-1, computed properties start here.
constexpr lua_Integer kPropertyBase = 100;

template <class T>
struct FieldEntry {
    const char* name;
    float T::*member;
};
template <class T>
struct PropertyEntry {
    const char* name;
    void (*push)(lua_State* L, const T& v);
};

// Has no body, so using a type without a specialization fails to compile. In each specialization
// kDefaults runs parallel to kFields, and the flags decide which operators and in-place methods
// BuildMetatable adds.
template <class T>
struct Layout;

template <>
struct Layout<Vector2> {
    static constexpr FieldEntry<Vector2> kFields[] = {{"x", &Vector2::x}, {"y", &Vector2::y}};
    static constexpr PropertyEntry<Vector2> kProperties[] = {
        {"magnitude", [](lua_State* L, const Vector2& v) { lua_pushnumber(L, v.Magnitude()); }},
        {"sqrMagnitude", [](lua_State* L, const Vector2& v) { lua_pushnumber(L, v.SqrMagnitude()); }},
        {"normalized", [](lua_State* L, const Vector2& v) { LuaValueTypes::Push(L, v.Normalized()); }},
    };
    static constexpr float kDefaults[] = {0, 0};
    static constexpr bool kAdd = true, kNegate = true, kScalarMul = true, kComponentMul = true, kNormalize = true;
};

template <>
struct Layout<Vector3> {
    static constexpr FieldEntry<Vector3> kFields[] = {{"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}};
    static constexpr PropertyEntry<Vector3> kProperties[] = {
        {"magnitude", [](lua_State* L, const Vector3& v) { lua_pushnumber(L, v.Magnitude()); }},
        {"sqrMagnitude", [](lua_State* L, const Vector3& v) { lua_pushnumber(L, v.SqrMagnitude()); }},
        {"normalized", [](lua_State* L, const Vector3& v) { LuaValueTypes::Push(L, v.Normalized()); }},
    };
    static constexpr float kDefaults[] = {0, 0, 0};
    static constexpr bool kAdd = true, kNegate = true, kScalarMul = true, kComponentMul = true, kNormalize = true;
};

template <>
struct Layout<Vector4> {
    static constexpr FieldEntry<Vector4> kFields[] = {
        {"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}};
    static float Magnitude(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w); }
    static constexpr PropertyEntry<Vector4> kProperties[] = {
        {"magnitude", [](lua_State* L, const Vector4& v) { lua_pushnumber(L, Magnitude(v)); }},
        {"sqrMagnitude",
         [](lua_State* L, const Vector4& v) { lua_pushnumber(L, v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w); }},
        {"normalized",
         [](lua_State* L, const Vector4& v) {
             float m = Magnitude(v);
             LuaValueTypes::Push(L, m > kEpsilon ? v / m : Vector4{});
         }},
    };
    static constexpr float kDefaults[] = {0, 0, 0, 0};
    // With kComponentMul off, Multiply leaves out the vector-by-vector case and such a product
    // raises an error. With kNormalize off, v:Normalize() and v:Scale() do not exist.
    static constexpr bool kAdd = true, kNegate = true, kScalarMul = true, kComponentMul = false, kNormalize = false;
};

template <>
struct Layout<Quaternion> {
    static constexpr FieldEntry<Quaternion> kFields[] = {
        {"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}};
    static constexpr PropertyEntry<Quaternion> kProperties[] = {
        {"eulerAngles", [](lua_State* L, const Quaternion& q) { LuaValueTypes::Push(L, q.EulerAngles()); }},
        {"normalized", [](lua_State* L, const Quaternion& q) { LuaValueTypes::Push(L, q.Normalized()); }},
    };
    // The w of 1 makes q:Set() with no arguments produce the identity rotation.
    static constexpr float kDefaults[] = {0, 0, 0, 1};
    // All flags are off, yet quaternions do multiply: BuildMetatable and Multiply check for
    // Quaternion explicitly.
    static constexpr bool kAdd = false, kNegate = false, kScalarMul = false, kComponentMul = false, kNormalize = false;
};

template <>
struct Layout<Color> {
    static constexpr FieldEntry<Color> kFields[] = {{"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}};
    // The weights add up to 1, so white gives 1 and pure red 0.299; alpha plays no part.
    static constexpr PropertyEntry<Color> kProperties[] = {
        {"grayscale", [](lua_State* L, const Color& c) { lua_pushnumber(L, 0.299f * c.r + 0.587f * c.g + 0.114f * c.b); }},
    };
    static constexpr float kDefaults[] = {0, 0, 0, 1};
    static constexpr bool kAdd = true, kNegate = false, kScalarMul = true, kComponentMul = true, kNormalize = false;
};

template <>
struct Layout<Rect> {
    static constexpr FieldEntry<Rect> kFields[] = {
        {"x", &Rect::x}, {"y", &Rect::y}, {"width", &Rect::width}, {"height", &Rect::height}};
    // position, size and center push a new Vector2, so r.position.x = 5 changes that temporary and
    // leaves r as it was.
    static constexpr PropertyEntry<Rect> kProperties[] = {
        {"xMin", [](lua_State* L, const Rect& r) { lua_pushnumber(L, r.xMin()); }},
        {"yMin", [](lua_State* L, const Rect& r) { lua_pushnumber(L, r.yMin()); }},
        {"xMax", [](lua_State* L, const Rect& r) { lua_pushnumber(L, r.xMax()); }},
        {"yMax", [](lua_State* L, const Rect& r) { lua_pushnumber(L, r.yMax()); }},
        {"center", [](lua_State* L, const Rect& r) { LuaValueTypes::Push(L, r.Center()); }},
        {"position", [](lua_State* L, const Rect& r) { LuaValueTypes::Push(L, Vector2{r.x, r.y}); }},
        {"size", [](lua_State* L, const Rect& r) { LuaValueTypes::Push(L, Vector2{r.width, r.height}); }},
    };
    static constexpr float kDefaults[] = {0, 0, 0, 0};
    static constexpr bool kAdd = false, kNegate = false, kScalarMul = false, kComponentMul = false, kNormalize = false;
};

template <class T>
constexpr const char* kName = LuaValueTraits<T>::kName;

template <class T>
LuaCallSite SiteOf(const char* member) {
    LuaCallSite site;
    site.className = kName<T>;
    site.member = member;
    return site;
}

// lua_tonumber would also accept a string such as "3", so the type is checked first. out stays
// untouched on failure.
bool ToNumber(lua_State* L, int idx, float& out) {
    if (lua_type(L, idx) != LUA_TNUMBER) return false;
    out = static_cast<float>(lua_tonumber(L, idx));
    return true;
}

// Describes stack slots 1 and 2, so the operands must still lie there. Being noreturn, it can end
// Multiply without a return statement.
[[noreturn]] void ThrowOperands(lua_State* L, const char* verb, const char* joiner) {
    throw std::runtime_error(std::string("cannot ") + verb + " " + LuaStack::Describe(L, 1) + " " + joiner + " " +
                             LuaStack::Describe(L, 2));
}

// v.key: upvalue 1 is the members table (name -> field or property code, or a method).
template <class T>
int Index(lua_State* L) {
    return LuaBoundary::Run(L, SiteOf<T>(nullptr), [L]() -> int {
        // The lookup replaces the key on the stack, so it is given a copy. It is raw and cannot
        // trigger further metamethods.
        lua_pushvalue(L, 2);
        if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNUMBER) return 1;  // a method, or nil
        lua_Integer code = lua_tointeger(L, -1);
        lua_pop(L, 1);
        const T* self = LuaValueTypes::To<T>(L, 1);
        constexpr auto nFields = static_cast<lua_Integer>(std::size(Layout<T>::kFields));
        constexpr auto nProperties = static_cast<lua_Integer>(std::size(Layout<T>::kProperties));
        // For a Vector3, v.y finds code 1 and reads the second field, while v.magnitude finds code
        // 100 and takes property 100 - 100 = 0.
        if (self && code >= 0 && code < nFields) {
            lua_pushnumber(L, self->*Layout<T>::kFields[code].member);
        } else if (self && code >= kPropertyBase && code < kPropertyBase + nProperties) {
            Layout<T>::kProperties[code - kPropertyBase].push(L, *self);
        } else {
            lua_pushnil(L);
        }
        return 1;
    });
}

// v.key = number
template <class T>
int NewIndex(lua_State* L) {
    // The assigned value sits in slot 3, hence the argBase. The body captures site by reference
    // because it fills in the key name later.
    LuaCallSite site = SiteOf<T>(nullptr);
    site.argBase = 3;
    site.assignment = true;
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        // lua_tostring converts a number key in place, which would change the key for the lookup
        // below, so only real strings are read.
        if (lua_type(L, 2) == LUA_TSTRING) site.member = lua_tostring(L, 2);
        T* self = LuaValueTypes::To<T>(L, 1);
        if (!self) throw std::runtime_error("not a " + std::string(kName<T>));
        lua_pushvalue(L, 2);
        int kind = lua_rawget(L, lua_upvalueindex(1));
        lua_Integer code = kind == LUA_TNUMBER ? lua_tointeger(L, -1) : -1;
        lua_pop(L, 1);
        constexpr auto nFields = static_cast<lua_Integer>(std::size(Layout<T>::kFields));
        // The kind of entry selects the message: a function is a method, anything else that is not
        // a number is an unknown key, and a code past the fields is a computed property such as
        // magnitude.
        if (kind == LUA_TFUNCTION) throw std::runtime_error("is a method and cannot be assigned");
        if (kind != LUA_TNUMBER) throw std::runtime_error("no such field");
        if (code < 0 || code >= nFields) throw std::runtime_error("is read-only");
        float v;
        if (!ToNumber(L, 3, v)) throw ArgumentError{0, "number", "?"};
        // Comes after all the checks, so a refused assignment leaves v unchanged. The number is
        // stored as a float: 0.1 reads back as about 0.1000000015.
        self->*Layout<T>::kFields[code].member = v;
        return 0;
    });
}

// v:Set(...): every field from the arguments; missing ones take the default.
template <class T>
int Set(lua_State* L) {
    LuaCallSite site = SiteOf<T>("Set");
    site.argBase = 2;
    return LuaBoundary::Run(L, site, [L]() -> int {
        T* self = LuaValueTypes::To<T>(L, 1);
        if (!self) throw std::runtime_error("called on " + LuaStack::Describe(L, 1) + " (use v:Set(...))");
        // The new fields are collected in a copy, so a bad argument halfway leaves the original
        // intact.
        T value = *self;
        LuaCallArgs args(L, 2, lua_gettop(L) - 1);
        constexpr int n = static_cast<int>(std::size(Layout<T>::kFields));
        for (int i = 0; i < n; ++i) {
            // A missing or nil argument resets its field instead of keeping it: (1, 2, 3) becomes
            // (5, 0, 0) after v:Set(5). Arguments beyond the last field are ignored.
            double d = Layout<T>::kDefaults[i];
            if (i < args.Count() && args.KindAt(i) != ValueKind::Nil && !args.GetNumber(i, d))
                throw ArgumentError{i, "number", "?"};
            value.*Layout<T>::kFields[i].member = static_cast<float>(d);
        }
        *self = value;
        return 0;
    });
}

// v:Normalize() and v:Scale(other) change v itself.
template <class T>
int NormalizeInPlace(lua_State* L) {
    return LuaBoundary::Run(L, SiteOf<T>("Normalize"), [L]() -> int {
        // To returns a pointer into the userdata, so the change shows through every Lua variable
        // that holds this same userdata.
        T* self = LuaValueTypes::To<T>(L, 1);
        if (!self) throw std::runtime_error("called on " + LuaStack::Describe(L, 1) + " (use v:Normalize())");
        *self = self->Normalized();
        return 0;
    });
}

// Returns nothing, unlike Scale in the class table, which returns the product. v:Scale(v) works
// because the product is complete before it is stored: (2, 3) becomes (4, 9).
template <class T>
int ScaleInPlace(lua_State* L) {
    LuaCallSite site = SiteOf<T>("Scale");
    site.argBase = 2;
    return LuaBoundary::Run(L, site, [L]() -> int {
        T* self = LuaValueTypes::To<T>(L, 1);
        if (!self) throw std::runtime_error("called on " + LuaStack::Describe(L, 1) + " (use v:Scale(other))");
        const T* other = LuaValueTypes::To<T>(L, 2);
        if (!other) throw ArgumentError{0, kName<T>, lua_isnone(L, 2) ? "no value" : "?"};
        *self = *self * *other;
        return 0;
    });
}

// Lua calls this when either operand has the metamethod, so both slots are checked; a Vector3 plus
// a number ends in the error.
template <class T>
int Add(lua_State* L) {
    return LuaBoundary::Run(L, LuaCallSite{}, [L]() -> int {
        const T* a = LuaValueTypes::To<T>(L, 1);
        const T* b = LuaValueTypes::To<T>(L, 2);
        if (!a || !b) ThrowOperands(L, "add", "and");
        LuaValueTypes::Push(L, T(*a + *b));
        return 1;
    });
}

template <class T>
int Subtract(lua_State* L) {
    return LuaBoundary::Run(L, LuaCallSite{}, [L]() -> int {
        const T* a = LuaValueTypes::To<T>(L, 1);
        const T* b = LuaValueTypes::To<T>(L, 2);
        if (!a || !b) ThrowOperands(L, "subtract", "and");
        LuaValueTypes::Push(L, T(*a - *b));
        return 1;
    });
}

// Lua passes the operand of a unary minus twice, so reading slot 1 is enough.
template <class T>
int Negate(lua_State* L) {
    return LuaBoundary::Run(L, LuaCallSite{}, [L]() -> int {
        const T* a = LuaValueTypes::To<T>(L, 1);
        if (!a) ThrowOperands(L, "negate", "and");
        LuaValueTypes::Push(L, T(-*a));
        return 1;
    });
}

// Tries the accepted operand pairs in turn and throws when none fits. The comma in each return
// first pushes the result and then yields 1, the number of results.
template <class T>
int Multiply(lua_State* L) {
    return LuaBoundary::Run(L, LuaCallSite{}, [L]() -> int {
        const T* a = LuaValueTypes::To<T>(L, 1);
        const T* b = LuaValueTypes::To<T>(L, 2);
        float s;
        // A quaternion accepts another quaternion or a Vector3 on its right. The reverse, v * q,
        // goes to the Vector3 version of this function and fails there.
        if constexpr (std::is_same_v<T, Quaternion>) {
            if (a && b) return LuaValueTypes::Push(L, *a * *b), 1;
            const Vector3* v = LuaValueTypes::To<Vector3>(L, 2);
            if (a && v) return LuaValueTypes::Push(L, *a * *v), 1;
        } else {
            if constexpr (Layout<T>::kComponentMul) {
                if (a && b) return LuaValueTypes::Push(L, T(*a * *b)), 1;
            }
            // The number may stand on either side, so both v * 2 and 2 * v are accepted.
            if (a && ToNumber(L, 2, s)) return LuaValueTypes::Push(L, T(*a * s)), 1;
            if (b && ToNumber(L, 1, s)) return LuaValueTypes::Push(L, T(*b * s)), 1;
        }
        ThrowOperands(L, "multiply", "by");
    });
}

template <class T>
int Divide(lua_State* L) {
    return LuaBoundary::Run(L, LuaCallSite{}, [L]() -> int {
        const T* a = LuaValueTypes::To<T>(L, 1);
        float s;
        if (!a || !ToNumber(L, 2, s)) ThrowOperands(L, "divide", "by");
        LuaValueTypes::Push(L, T(*a / s));  // a zero divisor gives the defined result of the type
        return 1;
    });
}

// Both pointers are tested before the comparison, so a Vector2 and a Vector3 are simply unequal
// and raise no error.
template <class T>
int Equal(lua_State* L) {
    const T* a = LuaValueTypes::To<T>(L, 1);
    const T* b = LuaValueTypes::To<T>(L, 2);
    lua_pushboolean(L, a && b && *a == *b);
    return 1;
}

template <class T>
int ToString(lua_State* L) {
    return LuaBoundary::Run(L, SiteOf<T>("__tostring"), [L]() -> int {
        const T* a = LuaValueTypes::To<T>(L, 1);
        std::string text = a ? a->ToString() : std::string("?");
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    });
}

void SetFunction(lua_State* L, const char* name, lua_CFunction fn) {
    lua_pushcfunction(L, fn);
    lua_setfield(L, -2, name);
}

// Leaves the metatable of T on the stack.
template <class T>
void BuildMetatable(lua_State* L) {
    LuaStackGuard guard(L, 1);
    constexpr LuaValueType type = LuaValueTraits<T>::kType;
    lua_newtable(L);
    // Members: fields, computed properties, methods.
    lua_newtable(L);
    for (size_t i = 0; i < std::size(Layout<T>::kFields); ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_setfield(L, -2, Layout<T>::kFields[i].name);
    }
    // Property codes start at kPropertyBase, which keeps them apart from field codes as long as a
    // type has at most 100 fields.
    for (size_t i = 0; i < std::size(Layout<T>::kProperties); ++i) {
        lua_pushinteger(L, kPropertyBase + static_cast<lua_Integer>(i));
        lua_setfield(L, -2, Layout<T>::kProperties[i].name);
    }
    // These reflected methods receive the value as a copy. Set, Normalize and Scale must write
    // into the userdata itself, so they are added below as plain C functions.
    for (const auto& [name, group] : LuaValueTypeMembers::Methods(type).staticMethods) {
        LuaMethodBinding::Push(L, *group);
        lua_setfield(L, -2, name.c_str());
    }
    SetFunction(L, "Set", Set<T>);
    if constexpr (Layout<T>::kNormalize) {
        SetFunction(L, "Normalize", NormalizeInPlace<T>);
        SetFunction(L, "Scale", ScaleInPlace<T>);
    }
    // Each closure consumes one reference to the members table as its upvalue, so it is duplicated
    // first. Index takes the copy while the original still lies above the metatable, hence -3;
    // NewIndex then takes the original, hence -2.
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, Index<T>, 1);
    lua_setfield(L, -3, "__index");
    lua_pushcclosure(L, NewIndex<T>, 1);
    lua_setfield(L, -2, "__newindex");
    if constexpr (Layout<T>::kAdd) {
        SetFunction(L, "__add", Add<T>);
        SetFunction(L, "__sub", Subtract<T>);
    }
    if constexpr (Layout<T>::kNegate) SetFunction(L, "__unm", Negate<T>);
    if constexpr (Layout<T>::kScalarMul || std::is_same_v<T, Quaternion>) SetFunction(L, "__mul", Multiply<T>);
    if constexpr (Layout<T>::kScalarMul) SetFunction(L, "__div", Divide<T>);
    SetFunction(L, "__eq", Equal<T>);
    SetFunction(L, "__tostring", ToString<T>);
    lua_pushstring(L, kName<T>);
    lua_setfield(L, -2, "__name");
}

template <class T>
void InstallType(lua_State* L) {
    LuaStackGuard guard(L);
    LuaRuntime& rt = LuaRuntime::From(L);
    constexpr int index = LuaValueTraits<T>::kIndex;
    BuildMetatable<T>(L);
    // The address has to be read before luaL_ref pops the table.
    rt.valueMeta[index] = lua_topointer(L, -1);
    rt.valueMetaRef[index] = luaL_ref(L, LUA_REGISTRYINDEX);  // keeps the metatable, so its address stays valid
    LuaClassBinding::InstallType(L, LuaValueTypeMembers::Statics(LuaValueTraits<T>::kType));
}

}  // namespace

// A second call on the same state would replace the cached addresses, and values created earlier
// would no longer be recognised.
void LuaValueTypes::Install(lua_State* L) {
    InstallType<Vector2>(L);
    InstallType<Vector3>(L);
    InstallType<Vector4>(L);
    InstallType<Quaternion>(L);
    InstallType<Color>(L);
    InstallType<Rect>(L);
}

// lua_getmetatable pushes nothing when there is no metatable, so the early return leaves the stack
// balanced.
LuaValueType LuaValueTypes::TypeAt(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return LuaValueType::Count;
    const void* meta = lua_topointer(L, -1);
    lua_pop(L, 1);
    const LuaRuntime& rt = LuaRuntime::From(L);
    static constexpr size_t kSizes[kLuaValueTypeCount] = {sizeof(Vector2), sizeof(Vector3),    sizeof(Vector4),
                                                          sizeof(Quaternion), sizeof(Color), sizeof(Rect)};
    // The length must match as well, so a foreign userdata that was given one of these metatables
    // is not read as the wrong struct.
    for (int i = 0; i < kLuaValueTypeCount; ++i)
        if (meta == rt.valueMeta[i]) return lua_rawlen(L, idx) == kSizes[i] ? static_cast<LuaValueType>(i) : LuaValueType::Count;
    return LuaValueType::Count;
}

// TypeAt and To apply the same tests, so the pointers dereferenced here are not null. out is left
// alone on false.
bool LuaValueTypes::ToValue(lua_State* L, int idx, Value& out) {
    switch (TypeAt(L, idx)) {
        case LuaValueType::Vector2: out = Value(*To<Vector2>(L, idx)); return true;
        case LuaValueType::Vector3: out = Value(*To<Vector3>(L, idx)); return true;
        case LuaValueType::Vector4: out = Value(*To<Vector4>(L, idx)); return true;
        case LuaValueType::Quaternion: out = Value(*To<Quaternion>(L, idx)); return true;
        case LuaValueType::Color: out = Value(*To<Color>(L, idx)); return true;
        case LuaValueType::Rect: out = Value(*To<Rect>(L, idx)); return true;
        default: return false;
    }
}

// A type outside the table yields "value", so the result is never null.
const char* LuaValueTypes::Name(LuaValueType type) {
    static const char* const kNames[kLuaValueTypeCount] = {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Rect"};
    int i = static_cast<int>(type);
    return i >= 0 && i < kLuaValueTypeCount ? kNames[i] : "value";
}

}  // namespace engine
