#pragma once
// Paths built from outside input (content, scripts, the network) are resolved under a root.
// An absolute path, a ".." segment, a backslash or a NUL byte is refused.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The cleaned relative path ("a/./b//c" -> "a/b/c"), or nullopt when it is refused or empty.
std::optional<std::string> CleanRelativePath(std::string_view path);
// root + "/" + the cleaned path, or nullopt when refused.
std::optional<std::string> ResolveUnder(std::string_view root, std::string_view relative);

}  // namespace engine
