/*
 * Copies documentation text from a table onto methods and fields that a type registry already
 * holds. DocumentType finds the type, then tries each table entry against its methods, static
 * methods, fields and static fields. An entry that matches in none of these places comes back as
 * "Type.member", so the type has to be registered before it is documented.
 */
#include "engine/reflect/MemberDocs.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace member_docs {

bool ApplyToGroup(MethodGroup& group, const MemberDoc& d) {
    for (auto& m : group.overloads) {
        if (!d.doc.empty()) m->doc = std::string(d.doc);
        m->paramNames.clear();
        // Stops at the shorter list: three names against an overload with two parameters fill two.
        for (size_t i = 0; i < d.params.size() && i < m->paramTypes.size(); ++i) m->paramNames.emplace_back(d.params[i]);
    }
    return true;
}

bool ApplyToFields(std::vector<std::unique_ptr<FieldInfo>>& fields, const MemberDoc& d) {
    for (auto& f : fields)
        if (f->name == d.member) {
            f->doc = std::string(d.doc);
            if (!d.values.empty()) f->enumType = std::string(d.values);
            return true;
        }
    return false;
}

}  // namespace member_docs

std::vector<std::string> DocumentType(TypeRegistry& registry, std::string_view typeName, std::string_view typeDoc,
                                      std::initializer_list<MemberDoc> docs) {
    auto* type = const_cast<TypeInfo*>(registry.Find(typeName));
    if (!type) return {std::string(typeName)};
    if (!typeDoc.empty()) type->doc = std::string(typeDoc);
    std::vector<std::string> missing;
    for (const MemberDoc& d : docs) {
        bool found = false;
        if (auto it = type->methods.find(d.member); it != type->methods.end()) found = member_docs::ApplyToGroup(*it->second, d);
        if (auto it = type->staticMethods.find(d.member); it != type->staticMethods.end())
            found = member_docs::ApplyToGroup(*it->second, d);
        // The call stands left of || so an earlier match cannot short-circuit it; a name shared by
        // a method and a field documents both.
        found = member_docs::ApplyToFields(type->fields, d) || found;
        found = member_docs::ApplyToFields(type->staticFields, d) || found;
        if (!found) missing.push_back(std::string(typeName) + "." + std::string(d.member));
    }
    return missing;
}

}  // namespace engine
