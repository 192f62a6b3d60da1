#pragma once
// Writes the Markdown reference of everything scenes and scripts can reach, straight from the
// type registry: components with their fields (type, default, enumeration values), other
// classes, static classes, enumerations, value types and events. The output depends only on
// what is registered (types are sorted by name), so the same registry gives the same bytes.
#include <string>
#include <vector>

namespace engine {

class TypeInfo;
class TypeRegistry;

class ReferenceWriter {
public:
    // `regenerate` is the command that rewrites the checked-in copy; it is named in the header.
    struct ValueType {
        std::string name;
        std::string members;  // its fields and properties, in words
        const TypeInfo* statics = nullptr;
        const TypeInfo* methods = nullptr;  // declared as static functions taking the value first
    };
    static std::string Write(const TypeRegistry& registry, const std::string& regenerate,
                             const std::vector<ValueType>& valueTypes = {});
};

}  // namespace engine
