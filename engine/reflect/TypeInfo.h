#pragma once
// Registered types: their base, factory, fields, properties, methods and static members.
// One registry, filled by each layer's explicit registration function at start-up, serves
// scene loading, the Lua binding and lookups by class name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/CallArgs.h"

namespace engine {

class TypeInfo;

// Invokes a method: self is nullptr for static methods; returns the number of results pushed.
// The caller has checked that self is an instance of the method's owner type.
using MethodInvoker = int (*)(const struct MethodInfo& method, Object* self, const CallArgs& args, CallResult& out);
// Whether the arguments' kinds fit this overload (count is checked by the caller).
using MethodMatcher = bool (*)(const CallArgs& args);
using FieldGetter = void (*)(const struct FieldInfo& field, Object* self, CallResult& out);
// Reads argument argIndex of args into the field; false when its type does not fit.
using FieldSetter = bool (*)(const struct FieldInfo& field, Object* self, const CallArgs& args, int argIndex);

struct MethodInfo {
    std::string name;
    const TypeInfo* owner = nullptr;
    bool isStatic = false;
    int arity = 0;     // declared parameters
    int required = 0;  // parameters that must be given; later ones may be missing or nil
    MethodInvoker invoke = nullptr;
    MethodMatcher matches = nullptr;
    std::vector<std::string> paramTypes;  // for messages
    std::vector<std::string> paramNames;  // for the reference; may be shorter than paramTypes
    std::string resultType;               // "" when it returns nothing
    std::string doc;                      // one line for the reference, "" when the name says it
    std::shared_ptr<void> data;           // the bound callable
    void* raw = nullptr;                  // data.get(), read on every call
};

struct MethodGroup {
    std::string name;
    std::vector<std::unique_ptr<MethodInfo>> overloads;
    // Picks the overload for these arguments: exact count first, then optional parameters;
    // among several, the first whose argument kinds fit. nullptr when none fits.
    const MethodInfo* Resolve(const CallArgs& args) const;
};

struct FieldInfo {
    std::string name;
    std::string caption;  // shown in the scene editor; no effect at run time
    std::string typeName;
    const TypeInfo* owner = nullptr;
    bool isStatic = false;
    bool serialized = false;  // loaded from scenes and copied by cloning
    bool isMember = false;    // a plain data member: reading it from a fresh instance is safe
    std::string enumType;     // the enumeration whose numbers the field takes, or ""
    std::string doc;          // one line for the reference
    FieldGetter get = nullptr;
    FieldSetter set = nullptr;  // nullptr: read-only
    std::shared_ptr<void> data;
    void* raw = nullptr;
};

enum class TypeKind { Class, StaticClass, Enum };

class TypeInfo {
public:
    std::string name;        // as scripts and scenes name it, possibly dotted ("Velodar.LuaBehaviour")
    std::string simpleName;  // the last segment
    TypeKind kind = TypeKind::Class;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    // Makes a new instance (components and default-constructible plain objects), else nullptr.
    std::function<std::unique_ptr<Object>()> create;

    std::vector<std::unique_ptr<FieldInfo>> fields;  // own, in declared order
    std::map<std::string, std::unique_ptr<MethodGroup>, std::less<>> methods;
    std::vector<std::unique_ptr<FieldInfo>> staticFields;
    std::map<std::string, std::unique_ptr<MethodGroup>, std::less<>> staticMethods;
    std::vector<std::pair<std::string, int64_t>> enumValues;
    std::string doc;  // a short description for the reference

    bool IsA(const TypeInfo* other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == other) return true;
        return false;
    }
    // Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodGroup* FindMethod(std::string_view methodName) const;
    const FieldInfo* FindStaticField(std::string_view fieldName) const;
    const MethodGroup* FindStaticMethod(std::string_view methodName) const;
    // Every instance field, bases first, each in declared order.
    std::vector<const FieldInfo*> AllFields() const;
};

// Convenience: the call through the registry with Values (tests, named messages, scenes).
// Throws std::runtime_error with a readable message when no overload fits.
Value InvokeMethod(const MethodGroup& group, Object* self, std::span<const Value> args);
Value GetFieldValue(const FieldInfo& field, Object* self);
bool SetFieldValue(const FieldInfo& field, Object* self, const Value& value);

}  // namespace engine
