/*
 * Turns outside path text into a normalized path by string work alone, without consulting a file
 * system. ResolveUnder joins the result to a root and passes a refusal on as nullopt.
 */
#include "engine/core/PathRules.h"

namespace engine {

std::optional<std::string> CleanRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::nullopt;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return std::nullopt;
    if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // a drive letter
    std::string out;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    // Inputs such as "." or "./" have no real segment left, so they are refused instead of
    // resolving to the root itself.
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> ResolveUnder(std::string_view root, std::string_view relative) {
    auto clean = CleanRelativePath(relative);
    if (!clean) return std::nullopt;
    std::string out(root);
    // An empty root gets no slash, which would turn the relative result into an absolute path.
    if (!out.empty() && out.back() != '/') out += '/';
    return out + *clean;
}

}  // namespace engine
