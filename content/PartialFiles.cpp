/*
 * Recognises leftovers by name alone, reading the suffix from the right, and deletes those that
 * carry another process id. The walk only collects paths; deleting afterwards keeps the tree
 * unchanged under the iterator. A missing folder or a failed step ends the walk quietly with what
 * was found so far.
 */
#include "content/PartialFiles.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace partial_files {
namespace {

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool OtherPid(std::string_view digits, long ownPid) { return AllDigits(digits) && digits != std::to_string(ownPid); }

}  // namespace
}  // namespace partial_files

bool PartialFiles::IsStale(const std::string& name, long ownPid) {
    using partial_files::AllDigits;
    using partial_files::OtherPid;
    std::string_view n(name);
    // "<target>.<pid>.<n>.part"
    if (n.size() > 5 && n.substr(n.size() - 5) == ".part") {
        // With ownPid 50, "a.41.7.part" loses ".part", then "7" passes as digits and "41" differs
        // from 50, so it is stale; "a.50.7.part" is kept.
        std::string_view rest = n.substr(0, n.size() - 5);
        auto dot = rest.rfind('.');
        if (dot == std::string_view::npos || !AllDigits(rest.substr(dot + 1))) return false;
        rest = rest.substr(0, dot);
        dot = rest.rfind('.');
        return dot != std::string_view::npos && dot > 0 && OtherPid(rest.substr(dot + 1), ownPid);
    }
    // "<target>.tmp<pid>"
    auto tmp = n.rfind(".tmp");
    return tmp != std::string_view::npos && tmp > 0 && OtherPid(n.substr(tmp + 4), ownPid);
}

std::vector<std::string> PartialFiles::RemoveStale(const std::string& folder) {
    std::vector<std::string> stale;
    const long pid = static_cast<long>(::getpid());
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc) && IsStale(it->path().filename().string(), pid)) stale.push_back(it->path().string());
    }
    std::vector<std::string> removed;
    for (auto& path : stale)
        if (fs::remove(path, ec)) removed.push_back(path);
    return removed;
}
