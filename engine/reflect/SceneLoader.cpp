/*
 * Turns JSON text into detached node trees, either a scene with a list of roots or a template with
 * a single one. The work takes two passes over one parsed document: BuildNode creates nodes,
 * transforms and components and queues their field blocks, then ApplyFields converts the queued
 * blocks and sets them. The split lets a field refer to a node that stands later in the file.
 * Errors inside the tree are logged and counted in errors_, and loading goes on with the rest.
 * LoadScene wraps the roots in a Scene, while the placeholder functions supply substitute objects
 * for asset fields that fail to convert.
 */
#include "engine/reflect/SceneLoader.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using json = nlohmann::json;

// Working state for loading one file. It keeps references to the loader and to the caller's file
// name, so it must not outlive the load call that created it.
struct SceneLoader::Impl {
    SceneLoader& loader;
    const std::string& file;
    bool isTemplate = false;
    // Non-owning lookup from node path to node, filled while the tree is built and read when node
    // references are resolved.
    std::map<std::string, Node*> byPath;
    // A field block waiting for the second pass. `fields` points into the parsed document, so that
    // document must stay alive and unmodified until ApplyFields has run.
    struct Pending {
        Component* component;
        const json* fields;
        std::string nodePath;
    };
    std::vector<Pending> pending;

    // A value as it stands in the file, cut short for a log line.
    static std::string ShortDump(const json& j) {
        // Containers are named instead of dumped, so a huge array cannot flood the log; other
        // values are cut after 40 bytes.
        if (j.is_array() || j.is_object()) return j.is_array() ? "an array" : "an object";
        std::string text = j.dump();
        return text.size() > 40 ? text.substr(0, 40) + "..." : text;
    }

    // Counts the error as well as logging it; LoadScene compares the count before and after to
    // tell whether this load had trouble.
    void Error(const std::string& nodePath, const std::string& what) {
        ++loader.errors_;
        constexpr size_t kShownPath = 300;  // deep paths keep their end, where the node is
        std::string shown = nodePath.size() > kShownPath ? "..." + nodePath.substr(nodePath.size() - kShownPath) : nodePath;
        Log::Error(file + ": node '" + shown + "': " + what);
    }

    // Demands exactly n numbers. Elements are written as they are checked, so [1, "x"] fails with
    // out[0] already changed; after a failure the contents of `out` must not be used.
    static bool Floats(const json& j, float* out, size_t n) {
        if (!j.is_array() || j.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }

    static bool ParseColor(const json& j, Color& c) {
        // Alpha starts at 1, so a three-number array gives an opaque color.
        float f[4] = {0, 0, 0, 1};
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            if (!Floats(j, f, j.size())) return false;
            c = {f[0], f[1], f[2], f[3]};
            return true;
        }
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            // Seven characters are '#' plus six digits, nine are '#' plus eight. Eight hex digits
            // fill 32 bits exactly, so the accumulation below cannot overflow.
            if (s.size() != 7 && s.size() != 9) return false;
            if (s[0] != '#') return false;
            uint32_t v = 0;
            for (size_t i = 1; i < s.size(); ++i) {
                char ch = s[i];
                int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (d < 0) return false;
                v = v * 16 + static_cast<uint32_t>(d);
            }
            // Six digits lack alpha, so they move up one byte and get ff at the end: "#FF8000" is
            // read as 0xFF8000 and becomes 0xFF8000FF.
            if (s.size() == 7) v = (v << 8) | 0xff;
            c = Color::FromRGBA32(v);
            return true;
        }
        return false;
    }

    // Converts JSON to a Value; typeName (from the field) guides arrays of numbers. `depth`
    // counts the arrays and objects around `j` within the field's value.
    bool Convert(const json& j, const std::string& typeName, Value& out, std::string& err, int depth = 0) {
        // Only containers are measured against the limit, so a plain number or string is still
        // accepted at the deepest level. The check comes before any recursion and thereby bounds
        // the stack used by nested values.
        if ((j.is_array() || j.is_object()) && depth >= SceneLoader::kMaxValueDepth)
            return err = "values nested deeper than " + std::to_string(SceneLoader::kMaxValueDepth) + " levels", false;
        float f[4] = {0, 0, 0, 0};
        if (typeName == "Vector2" && j.is_array()) {
            if (!Floats(j, f, 2)) return err = "expected [x, y]", false;
            out = Vector2{f[0], f[1]};
            return true;
        }
        if (typeName == "Vector3" && j.is_array()) {
            // Two numbers are accepted as well and leave z at 0. An array of two that holds a
            // non-number falls through to the next check, which rejects it by its size.
            if (j.size() == 2 && Floats(j, f, 2)) return out = Vector3{f[0], f[1], 0}, true;
            if (!Floats(j, f, 3)) return err = "expected [x, y, z]", false;
            out = Vector3{f[0], f[1], f[2]};
            return true;
        }
        if (typeName == "Vector4" && j.is_array()) {
            if (!Floats(j, f, 4)) return err = "expected [x, y, z, w]", false;
            out = Vector4{f[0], f[1], f[2], f[3]};
            return true;
        }
        if (typeName == "Quaternion" && j.is_array()) {
            // The element count picks the meaning: three numbers are Euler angles, four are the
            // components x, y, z, w. The four-number form is normalized, so the file need not hold
            // a unit quaternion.
            if (j.size() == 3 && Floats(j, f, 3)) return out = Quaternion::Euler(f[0], f[1], f[2]), true;
            if (!Floats(j, f, 4)) return err = "expected Euler angles [x, y, z] or [x, y, z, w]", false;
            out = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
            return true;
        }
        if (typeName == "Color" && (j.is_array() || j.is_string())) {
            Color c;
            if (!ParseColor(j, c)) return err = "expected [r, g, b, a] or \"#RRGGBB[AA]\"", false;
            out = c;
            return true;
        }
        if (typeName == "Rect" && j.is_array()) {
            if (!Floats(j, f, 4)) return err = "expected [x, y, width, height]", false;
            out = Rect{f[0], f[1], f[2], f[3]};
            return true;
        }
        switch (j.type()) {
            case json::value_t::null: out = Value(); return true;
            case json::value_t::boolean: out = j.get<bool>(); return true;
            case json::value_t::number_integer: out = j.get<int64_t>(); return true;
            // The parser stores non-negative integers as unsigned, so an ordinary 5 arrives here
            // and not in the signed case. Values above INT64_MAX are refused because the cast
            // would not preserve them.
            case json::value_t::number_unsigned: {
                uint64_t u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(INT64_MAX)) return err = "integer out of range", false;
                out = static_cast<int64_t>(u);
                return true;
            }
            case json::value_t::number_float: out = j.get<double>(); return true;
            case json::value_t::string: out = j.get<std::string>(); return true;
            case json::value_t::array: {
                ValueList list;
                for (auto& e : j) {
                    Value v;
                    // Elements carry no type name, so an inner [1, 2] stays a list instead of
                    // becoming a vector. Asset and node references inside lists and maps are still
                    // resolved.
                    if (!Convert(e, "", v, err, depth + 1)) return false;
                    list.push_back(std::move(v));
                }
                out = Value(std::move(list));
                return true;
            }
            case json::value_t::object: {
                // These two keys are reserved: an object holding "asset" or "node" is treated as a
                // reference and cannot be loaded as a plain map. With both present, "asset" wins.
                if (j.contains("asset")) return ConvertAsset(j, out, err);
                if (j.contains("node")) return ConvertNodeRef(j, out, err);
                ValueMap map;
                for (auto& [k, e] : j.items()) {
                    Value v;
                    if (!Convert(e, "", v, err, depth + 1)) return false;
                    map[k] = std::move(v);
                }
                out = Value(std::move(map));
                return true;
            }
            default: return err = "unsupported value", false;
        }
    }

    bool ConvertAsset(const json& j, Value& out, std::string& err) {
        if (!j["asset"].is_string() || (j.contains("bundle") && !j["bundle"].is_string()))
            return err = "an asset reference names its asset (and bundle) as strings", false;
        // Without an asset source the reference fails with a message, but the rest of the file can
        // still load.
        if (!loader.assets_) return err = "no asset source to resolve asset '" + j["asset"].get<std::string>() + "'", false;
        std::string bundle = j.contains("bundle") ? j["bundle"].get<std::string>() : "";
        // `err` is handed on so that the resolver can give the reason; a null result makes the
        // conversion fail.
        Object* o = loader.assets_->ResolveAsset(bundle, j["asset"].get<std::string>(), err);
        if (!o) return false;
        out = Value(o);
        return true;
    }

    // Looks the path up among the nodes built from this same file, which is why it may run only
    // after the whole tree exists. The result is the node itself, or one of its components when
    // "component" names a type.
    bool ConvertNodeRef(const json& j, Value& out, std::string& err) {
        if (!j["node"].is_string()) return err = "a node reference is a path string", false;
        std::string path = j["node"].get<std::string>();
        // A template registers its root under the empty path, so "." is the way to write a
        // reference to that root.
        if (path == ".") path.clear();
        auto it = byPath.find(path);
        if (it == byPath.end()) return err = "no node at path '" + path + "'", false;
        Node* n = it->second;
        if (j.contains("component")) {
            if (!j["component"].is_string()) return err = "a component reference names its type as a string", false;
            std::string type = j["component"].get<std::string>();
            Component* c = n->GetComponent(type);
            if (!c) return err = "node '" + path + "' has no component " + type, false;
            out = Value(c);
            return true;
        }
        out = Value(n);
        return true;
    }

    // Returns the default when the key is missing and also when its value is not three numbers;
    // neither case is logged.
    static Vector3 Vec3Or(const json& j, const char* key, Vector3 def) {
        auto it = j.find(key);
        float f[3];
        if (it == j.end() || !Floats(*it, f, 3)) return def;
        return {f[0], f[1], f[2]};
    }

    // `depth` is the node's level below its root (the root is 0).
    std::unique_ptr<Node> BuildNode(const json& j, const std::string& parentPath, bool isRoot, int depth = 0) {
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Node";
        // A scene root "A" with a child "B" gives the paths "A" and "A/B". A template root has an
        // empty path, so its child "B" is simply "B", and references inside a template do not
        // depend on the root's name.
        std::string path = isRoot && isTemplate ? "" : (parentPath.empty() ? name : parentPath + "/" + name);
        std::string shownPath = path.empty() ? name : path;
        auto node = Node::CreateDetached(name);
        // With siblings of the same name the first one keeps the path; later ones are built too
        // but cannot be reached by a node reference.
        if (!byPath.count(path)) byPath[path] = node.get();
        // Catches misspelled keys. An unknown key is only reported, and the node is built
        // regardless.
        for (auto& [key, v] : j.items()) {
            static const char* known[] = {"name", "active", "tag", "layer", "position", "rotation", "scale",
                                          "transform", "components", "children"};
            bool ok = false;
            for (auto* k : known) ok |= key == k;
            if (!ok) Error(shownPath, "unknown node key '" + key + "'");
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean()) node->activeSelf_ = j["active"].get<bool>();
            else Error(shownPath, "'active' is not a boolean");
        }
        if (j.contains("tag") && j["tag"].is_string()) node->SetTag(j["tag"].get<std::string>());
        if (j.contains("layer")) {
            const json& layer = j["layer"];
            // The range is tested on the 64-bit value before narrowing to int, so a huge number
            // cannot wrap into a valid layer.
            if (layer.is_number_integer() && layer.get<int64_t>() >= 0 && layer.get<int64_t>() <= 31)
                node->SetLayer(layer.get<int>());
            else
                Error(shownPath, "'layer' is not a layer number from 0 to 31 (got " + ShortDump(layer) + ")");
        }
        if (j.contains("transform")) {
            const json& t = j["transform"];
            if (t.is_object() && t.contains("type") && t["type"].is_string()) {
                const TypeInfo* type = TypeRegistry::Get().Find(t["type"].get<std::string>());
                if (!type || !type->IsA(TypeOf<Transform>()) || !type->create) {
                    Error(shownPath, "unknown placement type '" + t["type"].get<std::string>() + "'");
                } else {
                    auto obj = type->create();
                    auto* tr = dynamic_cast<Transform*>(obj.get());
                    obj.release();
                    node->ReplaceTransform(std::unique_ptr<Transform>(tr));
                }
                if (t.contains("fields")) pending.push_back({node->GetTransform(), &t["fields"], shownPath});
            }
        }
        // Fetched after a possible ReplaceTransform, so the placement below lands on the transform
        // the node really keeps. Fields queued for that transform are set later, in ApplyFields.
        Transform* tr = node->GetTransform();
        tr->localPosition_ = Vec3Or(j, "position", {0, 0, 0});
        tr->localRotation_ = Quaternion::Euler(Vec3Or(j, "rotation", {0, 0, 0}));
        tr->localScale_ = Vec3Or(j, "scale", {1, 1, 1});
        if (j.contains("components")) {
            if (!j["components"].is_array()) {
                Error(shownPath, "'components' is not an array");
            } else {
                for (const json& c : j["components"]) {
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        Error(shownPath, "a component without a type");
                        continue;
                    }
                    std::string typeName = c["type"].get<std::string>();
                    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
                    if (!type || !type->isComponent || !type->create) {
                        Error(shownPath, "unknown component type '" + typeName + "'");
                        continue;
                    }
                    auto obj = type->create();
                    auto* comp = dynamic_cast<Component*>(obj.get());
                    // If the cast fails, `obj` still owns the instance and frees it on `continue`.
                    // Ownership is released only once the cast is known to be good, and passes to
                    // components_ a few lines below.
                    if (!comp) {
                        Error(shownPath, "'" + typeName + "' is not a component");
                        continue;
                    }
                    obj.release();
                    comp->node_ = node.get();
                    if (c.contains("enabled") && c["enabled"].is_boolean()) comp->enabled_ = c["enabled"].get<bool>();
                    node->components_.emplace_back(comp);
                    // Stores an address inside the parsed document, not a copy.
                    if (c.contains("fields")) pending.push_back({comp, &c["fields"], shownPath});
                }
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                // Children sit at depth + 1, which must stay below the limit: with a limit of 4,
                // levels 0 to 3 are built. The node itself is kept, and an empty array is no
                // error. This bounds the recursion of BuildNode.
                Error(shownPath, "'children' is not an array");
            } else if (!j["children"].empty() && depth + 1 >= SceneLoader::kMaxNodeDepth) {
                Error(shownPath, "nodes nested deeper than " + std::to_string(SceneLoader::kMaxNodeDepth) +
                                     " levels; the children of this node are skipped");
            } else {
                for (const json& cj : j["children"]) {
                    if (!cj.is_object()) {
                        Error(shownPath, "a child that is not an object");
                        continue;
                    }
                    // The parent owns the child through children_, while parent_ is a plain back
                    // pointer. Passing `path` down is what builds up the child's own path.
                    auto child = BuildNode(cj, path, false, depth + 1);
                    child->parent_ = node.get();
                    node->children_.push_back(std::move(child));
                }
            }
        }
        return node;
    }

    // Second pass, run once all nodes are in byPath. Each bad field is reported and skipped by
    // itself, so the other fields of the same component are still set. Blocks are handled in the
    // order they were queued, a node's transform before its components and a parent before its
    // children.
    void ApplyFields() {
        for (auto& p : pending) {
            if (!p.fields->is_object()) {
                Error(p.nodePath, std::string("fields of ") + p.component->ClassName() + " are not an object");
                continue;
            }
            const TypeInfo* type = p.component->GetTypeInfo();
            for (auto& [key, v] : p.fields->items()) {
                // Without type information no field can be found, so each key is reported as
                // unknown under the class name.
                const FieldInfo* f = type ? type->FindField(key) : nullptr;
                std::string where = std::string(type ? type->name : p.component->ClassName()) + "." + key;
                if (!f) {
                    Error(p.nodePath, "unknown field " + where);
                    continue;
                }
                if (!f->set) {
                    Error(p.nodePath, "field " + where + " is read-only");
                    continue;
                }
                Value value;
                std::string err;
                if (!Convert(v, f->typeName, value, err)) {
                    Error(p.nodePath, "field " + where + ": " + err);
                    // An asset that fails to convert is still counted as an error, but the field
                    // receives the placeholder for its type if one is set. Without one, the field
                    // is left as it was.
                    if (v.is_object() && v.contains("asset"))
                        if (Object* stand = SceneLoader::Placeholder(f->typeName)) SetFieldValue(*f, p.component, Value(stand));
                    continue;
                }
                // The conversion itself worked here; a false result is reported as a mismatch
                // between the field's type and the kind of value in the file.
                if (!SetFieldValue(*f, p.component, value))
                    Error(p.nodePath, "field " + where + ": expected " + f->typeName + ", got " + ValueKindName(value.Kind()));
            }
        }
        // Drops the pointers into the document, so a second call would not apply the same blocks
        // again.
        pending.clear();
    }

    // Turns the JSON library's exceptions into a counted error and an empty result, so malformed
    // text does not throw out of the load functions.
    std::optional<json> Parse(std::string_view text) {
        try {
            return json::parse(text.begin(), text.end());
        } catch (const json::exception& e) {
            ++loader.errors_;
            Log::Error(file + ": not valid JSON: " + e.what());
            return std::nullopt;
        }
    }
};

// Returns an empty list when the text does not parse or has no "nodes" array; in both cases
// `sceneName` is left untouched. An empty "nodes" array also gives an empty list, but without an
// error.
std::vector<std::unique_ptr<Node>> SceneLoader::LoadSceneRoots(std::string_view text, const std::string& fileName,
                                                               std::string* sceneName) {
    Impl impl{*this, fileName, false, {}, {}};
    std::vector<std::unique_ptr<Node>> roots;
    auto doc = impl.Parse(text);
    if (!doc) return roots;
    if (!doc->is_object() || !doc->contains("nodes") || !(*doc)["nodes"].is_array()) {
        ++errors_;
        Log::Error(fileName + ": a scene file is an object with a \"nodes\" array");
        return roots;
    }
    if (sceneName) {
        auto it = doc->find("scene");
        *sceneName = it != doc->end() && it->is_string() ? it->get<std::string>() : "";
    }
    for (const json& n : (*doc)["nodes"]) {
        if (!n.is_object()) {
            ++errors_;
            Log::Error(fileName + ": a root node that is not an object");
            continue;
        }
        // All roots go through the same Impl, so a field under one root can refer to a node under
        // another.
        roots.push_back(impl.BuildNode(n, "", true));
    }
    // Has to follow the loop, since references may point to roots further down, and precede the
    // return, because `doc` dies with this function.
    impl.ApplyFields();
    return roots;
}

std::unique_ptr<Scene> SceneLoader::LoadScene(std::string_view text, const std::string& fileName) {
    std::string name;
    // errors_ is not reset here, so only a rise during this call says anything about this file.
    int before = errors_;
    auto roots = LoadSceneRoots(text, fileName, &name);
    // Null means errors and no roots at all. A scene that lost some nodes or fields is still
    // returned, and so is a valid one with no nodes.
    if (roots.empty() && errors_ > before) return nullptr;
    if (name.empty()) {
        // Without a name in the file, the file name serves, cut at the last slash and then at the
        // first dot: "levels/intro.scene.json" gives "intro".
        name = fileName;
        auto slash = name.find_last_of('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        auto dot = name.find('.');
        if (dot != std::string::npos) name = name.substr(0, dot);
    }
    auto scene = std::make_unique<Scene>(name);
    // Roots are kept detached here; SceneManager::Add + Scene::AddRoot bring them to life.
    scene->pendingRoots_ = std::move(roots);
    return scene;
}

// Returns null only for text that does not parse or is not an object. Errors in nodes or fields
// still yield a node, so a caller who cares has to look at the error count.
std::unique_ptr<Node> SceneLoader::LoadTemplate(std::string_view text, const std::string& fileName) {
    Impl impl{*this, fileName, false, {}, {}};
    // Must be set before BuildNode, which uses it to give the root its empty path.
    impl.isTemplate = true;
    auto doc = impl.Parse(text);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        ++errors_;
        Log::Error(fileName + ": a template file is one node object");
        return nullptr;
    }
    auto node = impl.BuildNode(*doc, "", true);
    impl.ApplyFields();
    return node;
}

namespace {
// Shared by all loaders. The map is created on first use and deliberately not freed, so it stays
// usable during static destruction. The transparent comparison lets Placeholder search with a
// string_view without building a string.
std::map<std::string, std::function<Object*()>, std::less<>>& ScenePlaceholders() {
    static auto* makers = new std::map<std::string, std::function<Object*()>, std::less<>>();
    return *makers;
}
}  // namespace

void SceneLoader::SetPlaceholder(std::string typeName, std::function<Object*()> make) {
    // A second call for the same type name replaces the earlier maker.
    ScenePlaceholders()[std::move(typeName)] = std::move(make);
}

Object* SceneLoader::Placeholder(std::string_view typeName) {
    auto& makers = ScenePlaceholders();
    auto it = makers.find(typeName);
    // The maker runs on every lookup, so whether callers share one object is up to the maker. An
    // unknown type or an empty function gives null.
    return it == makers.end() || !it->second ? nullptr : it->second();
}

}  // namespace engine
