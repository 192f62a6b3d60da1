/*
 * Folder-tree helpers built on List, which reads one folder into sorted lists of files and
 * subfolders; listing, cleaning and copying then work from that snapshot.
 */
#include "content/FileHelper.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "boot/Log.h"

namespace fs = std::filesystem;

namespace {

struct Listing {
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
};

Listing List(const fs::path& dir) {
    Listing l;
    for (const auto& e : fs::directory_iterator(dir)) (e.is_directory() ? l.dirs : l.files).push_back(e.path());
    // Directory iteration has no fixed order, so sorting makes the results the same on each run.
    std::sort(l.files.begin(), l.files.end());
    std::sort(l.dirs.begin(), l.dirs.end());
    return l;
}

// The absolute, normalised path without a trailing separator ("a/b/" and "a/b" are one folder).
std::string FullPath(const std::string& p) {
    std::string full = fs::absolute(fs::path(p)).lexically_normal().string();
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

bool StartsWithIgnoringCase(const std::string& s, const std::string& prefix) {
    if (prefix.size() > s.size()) return false;
    // tolower needs values in the unsigned char range; a negative char from a UTF-8 path would be
    // undefined behaviour.
    return std::equal(prefix.begin(), prefix.end(), s.begin(), [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    });
}

}  // namespace

void FileHelper::GetAllFiles(std::vector<std::string>& files, const std::string& dir) {
    Listing l = List(dir);
    for (auto& f : l.files) files.push_back(f.string());
    for (auto& d : l.dirs) GetAllFiles(files, d.string());
}

void FileHelper::CleanDirectory(const std::string& dir) {
    if (!fs::is_directory(dir)) return;
    // The listing is complete before the first deletion, so nothing is removed from under a
    // running iterator.
    Listing l = List(dir);
    for (auto& d : l.dirs) fs::remove_all(d);
    for (auto& f : l.files) fs::remove(f);
}

void FileHelper::CopyDirectory(const std::string& srcDir, const std::string& tgtDir) {
    // Copying /a into /a/b would find the new /a/b among the subfolders of /a and descend without
    // end, so this is refused before any folder is created.
    if (StartsWithIgnoringCase(FullPath(tgtDir), FullPath(srcDir))) throw std::runtime_error("父目录不能拷贝到子目录！");
    if (!fs::is_directory(srcDir)) return;
    fs::create_directories(tgtDir);
    Listing l = List(srcDir);
    for (auto& f : l.files) fs::copy_file(f, fs::path(tgtDir) / f.filename(), fs::copy_options::overwrite_existing);
    for (auto& d : l.dirs) CopyDirectory(d.string(), (fs::path(tgtDir) / d.filename()).string());
}

void FileHelper::CopyFile(const std::string& src, const std::string& tgt) {
    if (!fs::exists(src)) {
        Log::Error(src + " Does Not Exist!!!");
        return;
    }
    fs::remove(tgt);
    fs::copy_file(src, tgt);
}
