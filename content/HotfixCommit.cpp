#include "content/HotfixCommit.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "content/AtomicFile.h"
#include "engine/core/PathRules.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

bool MoveAll(const std::string& root, const std::vector<std::string>& files, std::string* error) {
    for (const auto& name : files) {
        auto target = engine::ResolveUnder(root, name);
        if (!target) {
            if (error) *error = "refused path '" + name + "'";
            return false;
        }
        std::string staged = HotfixCommit::StagedPath(*target);
        std::error_code ec;
        if (!fs::exists(staged, ec)) continue;
        fs::rename(staged, *target, ec);
        if (ec) {
            if (error) *error = "cannot move '" + staged + "' into place: " + ec.message();
            return false;
        }
    }
    return true;
}

bool Finish(const std::string& root, const std::vector<std::string>& files, const std::string& versionRelPath,
            const std::string& versionText, const HotfixCommit::WriteVersion& writeVersion, std::string* error) {
    if (!MoveAll(root, files, error)) return false;
    if (!writeVersion(versionRelPath, versionText)) {
        if (error) *error = "cannot write '" + versionRelPath + "'";
        return false;
    }
    std::error_code ec;
    fs::remove(HotfixCommit::JournalPath(root), ec);
    return true;
}

}  // namespace

bool HotfixCommit::Commit(const std::string& root, const std::vector<std::string>& files, const std::string& versionRelPath,
                          const std::string& versionText, const WriteVersion& writeVersion, std::string* error) {
    json journal = {{"files", files}, {"version", versionRelPath}, {"text", versionText}};
    if (!AtomicFile::Write(JournalPath(root), journal.dump(), error)) return false;
    return Finish(root, files, versionRelPath, versionText, writeVersion, error);
}

bool HotfixCommit::Recover(const std::string& root, const WriteVersion& writeVersion, bool* recovered, std::string* error) {
    if (recovered) *recovered = false;
    std::ifstream in(JournalPath(root), std::ios::binary);
    if (!in) return true;
    if (recovered) *recovered = true;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::vector<std::string> files;
    std::string versionRelPath, versionText;
    try {
        json j = json::parse(text);
        files = j.at("files").get<std::vector<std::string>>();
        versionRelPath = j.at("version").get<std::string>();
        versionText = j.at("text").get<std::string>();
    } catch (const std::exception& e) {
        // Written atomically, so a damaged journal was never ours to complete: drop it.
        std::error_code ec;
        fs::remove(JournalPath(root), ec);
        if (error) *error = std::string("unreadable update journal: ") + e.what();
        return false;
    }
    if (!engine::CleanRelativePath(versionRelPath)) {
        if (error) *error = "refused path '" + versionRelPath + "'";
        return false;
    }
    return Finish(root, files, versionRelPath, versionText, writeVersion, error);
}
