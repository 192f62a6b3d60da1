#pragma once
// Descriptions for the generated reference, given by member name in a table, for types whose
// registration is one long chain (facades with dozens of functions):
//
//   DocumentType(registry, "LuaCall", "The shell's facade for level scripts.", {
//       {"SetText", "Sets the label of the node or of its child.", {"node", "childPath", "text"}},
//   });
//
// A method's parameter names apply to each of its overloads (as far as each has parameters).
// TypeBuilder::Doc/Params do the same where a type is declared.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;

struct MemberDoc {
    std::string_view member;
    std::string_view doc;
    std::vector<const char*> params = {};
    std::string_view values = {};  // a field's enumeration (its numbers are listed by name)
};

// Returns the members that were not found (so a renamed member is noticed); an unknown type
// gives {typeName}.
std::vector<std::string> DocumentType(TypeRegistry& registry, std::string_view typeName, std::string_view typeDoc,
                                      std::initializer_list<MemberDoc> docs = {});

}  // namespace engine
