#include "engine/reflect/ReferenceWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace reference_writer {

// Table cells may not hold a bare "|" or a line break.
std::string Cell(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

std::string Number(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}

// A default value as a scene file would write it.
std::string Json(const Value& v) {
    auto list = [](std::initializer_list<float> xs) {
        std::string s = "[";
        bool first = true;
        for (float x : xs) {
            if (!first) s += ", ";
            first = false;
            s += Number(x);
        }
        return s + "]";
    };
    switch (v.Kind()) {
        case ValueKind::Nil: return "none";
        case ValueKind::Bool: return v.AsBool() ? "true" : "false";
        case ValueKind::Integer: return std::to_string(v.AsInt());
        case ValueKind::Number: return Number(v.AsNumber());
        case ValueKind::String: return "\"" + v.AsString() + "\"";
        case ValueKind::Object: return "none";  // a fresh instance refers to nothing
        case ValueKind::Vector2: { auto& p = *v.Get<Vector2>(); return list({p.x, p.y}); }
        case ValueKind::Vector3: { auto& p = *v.Get<Vector3>(); return list({p.x, p.y, p.z}); }
        case ValueKind::Vector4: { auto& p = *v.Get<Vector4>(); return list({p.x, p.y, p.z, p.w}); }
        case ValueKind::Quaternion: { auto& p = *v.Get<Quaternion>(); return list({p.x, p.y, p.z, p.w}); }
        case ValueKind::Color: { auto& p = *v.Get<Color>(); return list({p.r, p.g, p.b, p.a}); }
        case ValueKind::Rect: { auto& p = *v.Get<Rect>(); return list({p.x, p.y, p.width, p.height}); }
        case ValueKind::List: return v.AsList()->empty() ? "[]" : "[…]";
        case ValueKind::Map: return v.AsMap()->empty() ? "{}" : "{…}";
        case ValueKind::Table: return "table";
        case ValueKind::Function: return "none";
    }
    return "";
}

std::string Signature(const MethodInfo& m) {
    std::string s = m.name + "(";
    for (size_t i = 0; i < m.paramTypes.size(); ++i) {
        if (i) s += ", ";
        if (static_cast<int>(i) == m.required) s += "[";
        if (i < m.paramNames.size() && !m.paramNames[i].empty()) s += m.paramNames[i] + ": ";
        s += m.paramTypes[i];
    }
    if (m.required < static_cast<int>(m.paramTypes.size())) s += "]";
    s += ")";
    if (!m.resultType.empty()) s += " → " + m.resultType;
    return s;
}

const TypeInfo* EnumOf(const TypeRegistry& registry, const FieldInfo& f) {
    if (f.enumType.empty()) return nullptr;
    const TypeInfo* e = registry.Find(f.enumType);
    return e && e->kind == TypeKind::Enum ? e : nullptr;
}

std::string EnumValues(const TypeInfo& e, int64_t current, bool haveCurrent, std::string* currentName) {
    std::string s;
    for (auto& [name, number] : e.enumValues) {
        if (!s.empty()) s += ", ";
        s += name + " " + std::to_string(number);
        if (haveCurrent && number == current && currentName) *currentName = name;
    }
    return s;
}

void Methods(std::ostringstream& o, const std::map<std::string, std::unique_ptr<MethodGroup>, std::less<>>& groups,
             const char* heading, const char* call) {
    if (groups.empty()) return;
    o << "\n" << heading << "\n\n";
    for (auto& [name, group] : groups)
        for (auto& m : group->overloads) {
            o << "- `" << call << Signature(*m) << "`";
            if (!m->doc.empty()) o << " — " << m->doc;
            o << "\n";
        }
}

void Fields(std::ostringstream& o, const TypeRegistry& registry, const TypeInfo& type, Object* sample) {
    if (type.fields.empty()) return;
    o << "\n| Field | Type | Default | Scene | Description |\n|---|---|---|---|---|\n";
    for (auto& f : type.fields) {
        std::string def = "—";
        std::string enumText;
        Value v;
        bool have = false;
        // Plain data members and scene fields are read from a fresh instance.
        if (sample && f->get && (f->isMember || f->serialized)) {
            try {
                v = GetFieldValue(*f, sample);
                def = Json(v);
                have = true;
            } catch (const std::exception&) {
                def = "—";
            }
        }
        if (const TypeInfo* e = EnumOf(registry, *f)) {
            std::string currentName;
            enumText = e->name + ": " + EnumValues(*e, v.AsInt(), have && v.IsNumber(), &currentName);
            if (!currentName.empty()) def = currentName + " (" + def + ")";
        }
        std::string doc = f->doc;
        if (!enumText.empty()) doc += (doc.empty() ? "" : " ") + std::string("Values: ") + enumText + ".";
        if (!f->set) doc += (doc.empty() ? "" : " ") + std::string("Read-only.");
        o << "| `" << f->name << "` | " << Cell(f->typeName) << " | " << Cell(def) << " | "
          << (f->serialized ? "yes" : "") << " | " << Cell(doc) << " |\n";
    }
}

void StaticFields(std::ostringstream& o, const TypeInfo& type) {
    if (type.staticFields.empty()) return;
    o << "\n| Static | Type | Description |\n|---|---|---|\n";
    for (auto& f : type.staticFields) {
        std::string doc = f->doc;
        if (!f->set) doc += (doc.empty() ? "" : " ") + std::string("Read-only.");
        o << "| `" << type.name << "." << f->name << "` | " << Cell(f->typeName) << " | " << Cell(doc) << " |\n";
    }
}

std::string Anchor(const std::string& name) {
    std::string a;
    for (char c : name) {
        if (c == '.') continue;
        a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return a;
}

void Section(std::ostringstream& o, const TypeRegistry& registry, const TypeInfo& type) {
    o << "\n### " << type.name << "\n\n";
    std::string kind = type.kind == TypeKind::StaticClass ? "static class" : type.isComponent ? "component" : "class";
    o << "*" << kind << "*";
    if (type.base) o << ", based on [" << type.base->name << "](#" << Anchor(type.base->name) << ")";
    o << "\n";
    if (!type.doc.empty()) o << "\n" << type.doc << "\n";
    std::unique_ptr<Object> sample;
    if (type.create && !type.fields.empty()) {
        try {
            sample = type.create();
        } catch (const std::exception&) {
            sample.reset();
        }
    }
    Fields(o, registry, type, sample.get());
    StaticFields(o, type);
    Methods(o, type.methods, "Methods:", ":");
    std::string call = type.name + ".";
    Methods(o, type.staticMethods, "Static functions:", call.c_str());
}

}  // namespace reference_writer

std::string ReferenceWriter::Write(const TypeRegistry& registry, const std::string& regenerate,
                                   const std::vector<ValueType>& valueTypes) {
    using namespace reference_writer;
    std::vector<const TypeInfo*> components, classes, statics, enums;
    for (const TypeInfo* t : registry.All()) {
        if (t->name.empty()) continue;
        if (t->kind == TypeKind::Enum) enums.push_back(t);
        else if (t->kind == TypeKind::StaticClass) statics.push_back(t);
        else if (t->isComponent) components.push_back(t);
        else classes.push_back(t);
    }
    auto byName = [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; };
    for (auto* list : {&components, &classes, &statics, &enums}) std::sort(list->begin(), list->end(), byName);

    std::ostringstream o;
    o << "# Reference of the script and scene types\n\n"
      << "Generated from the type registry by `sprout --reference`; do not edit by hand. After adding or\n"
      << "changing a reflected type, run `" << regenerate << "` and commit the result.\n\n"
      << "How to read it: every component can be placed on a node in a scene or template file with its\n"
      << "scene fields (`docs/content-format.md`); every class, field and function here is reachable from\n"
      << "Lua (`docs/lua-binding.md`). A parameter list in brackets is optional: those arguments may be left\n"
      << "out or given as nil. Numbers of enumerations are what scene files and scripts write.\n\n"
      << "- [Components](#components) (" << components.size() << ")\n"
      << "- [Classes](#classes) (" << classes.size() << ")\n"
      << "- [Static classes](#static-classes) (" << statics.size() << ")\n"
      << "- [Value types](#value-types) (" << valueTypes.size() << ")\n"
      << "- [Enumerations](#enumerations) (" << enums.size() << ")\n"
      << "- [Events](#events) (" << registry.Events().size() << ")\n";

    o << "\n## Components\n";
    for (auto* t : components) Section(o, registry, *t);
    o << "\n## Classes\n";
    for (auto* t : classes) Section(o, registry, *t);
    o << "\n## Static classes\n\n`pairs(LuaCall)` (any static class) lists its members.\n";
    for (auto* t : statics) Section(o, registry, *t);
    o << "\n## Value types\n\nCopied whenever they cross into or out of C++ (`docs/lua-binding.md`).\n";
    for (auto& v : valueTypes) {
        o << "\n### " << v.name << "\n\n" << v.members << "\n";
        if (v.statics) {
            std::string call = v.name + ".";
            StaticFields(o, *v.statics);
            Methods(o, v.statics->staticMethods, "Static functions:", call.c_str());
        }
        if (v.methods) Methods(o, v.methods->staticMethods, "Methods:", ":");
    }
    o << "\n## Enumerations\n\nScripts read them as tables of name → number (`Ease.OutBack`).\n";
    for (auto* t : enums) {
        o << "\n### " << t->name << "\n\n";
        if (!t->doc.empty()) o << t->doc << "\n\n";
        o << "| Name | Number |\n|---|---|\n";
        for (auto& [name, number] : t->enumValues) o << "| `" << name << "` | " << number << " |\n";
    }
    o << "\n## Events\n\nSent by the shell; scripts receive them with `LuaCall.RegEvt(name, handler, target)`.\n\n"
      << "| Event | Payload (`evt.data`) | When |\n|---|---|---|\n";
    auto events = registry.Events();
    std::sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (auto& e : events)
        o << "| `" << e.name << "` | " << Cell(e.payload.empty() ? "—" : e.payload) << " | " << Cell(e.doc) << " |\n";
    return o.str();
}

}  // namespace engine
