/*
 * Walks a source tree two levels deep and turns it into sets of bundles with an index each. Run
 * checks the folders and the signing key, maps lower-cased set names to folders, and passes the
 * chosen ones to PackSet, which writes each bundle, records its MD5 and size, and writes the index
 * last. Both share errors_: every reported failure raises it, PackSet compares it with its value
 * on entry to decide whether the index may be written, and Run takes its result from it. Most
 * failures skip one bundle or set and let the work go on, so one run reports as many problems as
 * it can.
 */
#include "app/pack/ContentPacker.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "content/AtomicFile.h"
#include "content/ContentSignature.h"
#include "content/VersionConfig.h"
#include "engine/assets/ZipWriter.h"
#include "engine/net/Md5.h"

namespace fs = std::filesystem;

namespace sprout {
namespace {

// Changes ASCII letters only, whatever the locale: "Hall" becomes "hall", while the bytes of a
// UTF-8 letter such as "É" stay as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// rfind with position 0 can only match at the very start, so ".git" is hidden and "a.b" is not.
bool Hidden(const fs::path& p) { return p.filename().string().rfind('.', 0) == 0; }

// Entries of a folder, hidden ones left out (and named in `skipped`), sorted by name.
std::vector<fs::directory_entry> Entries(const fs::path& dir, std::error_code& ec, std::vector<fs::path>* skipped = nullptr) {
    std::vector<fs::directory_entry> out;
    // The error_code forms do not throw: a failure to open or to advance ends the loop with `ec`
    // set. The list may then be incomplete, so callers must test `ec` before using it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!Hidden(it->path())) out.push_back(*it);
        else if (skipped) skipped->push_back(it->path());
    }
    if (skipped) std::sort(skipped->begin(), skipped->end());
    // Directory iteration has no defined order. Without the sort, the same folder could give zip
    // entries in another order, and so another MD5.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.path().filename() < b.path().filename(); });
    return out;
}

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    // Replaces whatever `out` held. An empty file gives an empty string and still counts as read.
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Already compressed: stored, not deflated again.
bool Compressed(const std::string& name) {
    std::string n = Lower(name);
    for (const char* ext : {".png", ".jpg", ".jpeg", ".ogg", ".mp3", ".zip"}) {
        std::string e(ext);
        // The size test comes first because the subtraction is unsigned and would wrap for a name
        // shorter than the extension. "Star.PNG" is lower-cased, then its last 4 characters are
        // compared from position 4.
        if (n.size() >= e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// The files under `dir`, as paths relative to it with '/' separators, sorted.
bool CollectFiles(const fs::path& dir, const std::string& prefix, std::vector<std::pair<std::string, fs::path>>& out,
                  std::string& error, std::vector<fs::path>& skipped) {
    // Recurses depth first, with `prefix` carrying the path so far: "art/" and "star.png" give
    // "art/star.png". The order is by name within each folder, so "a/b" comes before "a.txt". A
    // folder without files adds nothing to `out`.
    std::error_code ec;
    auto entries = Entries(dir, ec, &skipped);
    // The comma operator stores the message first and then makes the return value false.
    if (ec) return error = "cannot read '" + dir.string() + "': " + ec.message(), false;
    for (auto& e : entries) {
        std::string rel = prefix + e.path().filename().string();
        if (e.is_directory(ec)) {
            if (!CollectFiles(e.path(), rel + "/", out, error, skipped)) return false;
        } else if (e.is_regular_file(ec)) {
            out.emplace_back(rel, e.path());
        } else {
            skipped.push_back(e.path());
        }
    }
    return true;
}

}  // namespace

// Gives all three reporters a working default, so a packer can run without any setter being
// called.
ContentPacker::ContentPacker(PackOptions options) : options_(std::move(options)) {
    info_ = [](const std::string& s) { std::printf("%s\n", s.c_str()); };
    error_ = [](const std::string& s) { std::fprintf(stderr, "sprout-pack: error: %s\n", s.c_str()); };
    warning_ = [](const std::string& s) { std::fprintf(stderr, "sprout-pack: warning: %s\n", s.c_str()); };
}

void ContentPacker::Warning(const std::string& line) const {
    // SetWarningReporter stores whatever it is given, an empty function included, and calling an
    // empty std::function throws. Hence the test, which Info and Error do not need.
    if (!options_.quiet && warning_) warning_(line);
}

// An empty argument keeps the present reporter, so info_ and error_ can be called without a check.
void ContentPacker::SetReporters(Report info, Report error) {
    if (info) info_ = std::move(info);
    if (error) error_ = std::move(error);
}

void ContentPacker::Info(const std::string& line) const {
    if (!options_.quiet) info_(line);
}

// Reports even with the quiet option, and counts. The count decides the results of PackSet and
// Run, so a failure that bypasses this method would pass as success.
void ContentPacker::Error(const std::string& line) {
    ++errors_;
    error_(line);
}

bool ContentPacker::Run() {
    // Starts from zero so that a second Run on the same object is not failed by the first one's
    // errors.
    errors_ = 0;
    std::error_code ec;
    if (!fs::is_directory(options_.source, ec)) {
        Error("the source folder '" + options_.source + "' does not exist");
        return false;
    }
    // Brings both folders to one comparable form. weakly_canonical accepts a path whose end does
    // not exist yet, as a new output folder does. A trailing separator would leave an empty last
    // component, so "/a/content/" is cut to "/a/content"; otherwise that component would hide that
    // "/a/content/out" lies inside.
    auto full = [&](const std::string& p) {
        fs::path f = fs::weakly_canonical(fs::absolute(p), ec).lexically_normal();
        return f.has_filename() ? f : f.parent_path();
    };
    fs::path source = full(options_.source);
    fs::path output = full(options_.output);
    // Compares whole components, not characters: reaching the end of the source means the output
    // is the same folder or below it. "/a/content2" differs from "/a/content" in its last
    // component and is accepted.
    auto [s, o] = std::mismatch(source.begin(), source.end(), output.begin(), output.end());
    if (s == source.end()) {
        Error("the output folder '" + options_.output + "' lies inside the source folder");
        return false;
    }
    if (!options_.signKey.empty()) {
        std::string why;
        // A trial signature whose result is dropped: a key that cannot sign stops the run here,
        // before any set is written.
        if (!ContentSignature::Sign(options_.signKey, "", &why)) {
            Error(why);
            return false;
        }
    }
    std::vector<fs::path> hidden;
    auto entries = Entries(source, ec, &hidden);
    if (ec) {
        Error("cannot read '" + options_.source + "': " + ec.message());
        return false;
    }
    for (auto& h : hidden) Warning("ignored '" + h.string() + "': names starting with '.' are skipped");
    std::map<std::string, fs::path> sets;  // set name -> folder
    for (auto& e : entries) {
        if (!e.is_directory(ec)) {
            Warning("ignored '" + e.path().string() + "': only folders (one per bundle set) are packed at the top of SOURCE");
            continue;
        }
        std::string name = Lower(e.path().filename().string());
        // emplace keeps the first folder and refuses the second. The error fails the run, but the
        // sets are still packed.
        if (!sets.emplace(name, e.path()).second) Error("two set folders are both named '" + name + "' in lower case");
    }
    // A set, so naming "hall" and "Hall" packs it once. An unknown name is an error but still
    // makes `wanted` non-empty, so a mistyped name does not lead to packing everything.
    std::set<std::string> wanted;
    for (auto& s : options_.sets) {
        wanted.insert(Lower(s));
        if (!sets.count(Lower(s))) Error("there is no set '" + s + "' in '" + options_.source + "'");
    }
    for (auto& [name, folder] : sets)
        if (wanted.empty() || wanted.count(name)) PackSet(folder.string(), name);
    if (sets.empty()) Info("no bundle sets in '" + options_.source + "'");
    // Uses the count, not PackSet's results, because name clashes and unknown sets above are
    // failures too.
    return errors_ == 0;
}

bool ContentPacker::PackSet(const std::string& folder, const std::string& setName) {
    // errors_ covers the whole run, so only a rise from this value belongs to this set. With 2
    // errors from earlier sets, this one succeeds if the count is still 2 after its bundles.
    const int errorsBefore = errors_;
    std::error_code ec;
    std::vector<fs::path> skipped;
    auto entries = Entries(folder, ec, &skipped);
    if (ec) {
        Error("cannot read '" + folder + "': " + ec.message());
        return false;
    }
    fs::path outDir = fs::path(options_.output) / setName;
    fs::create_directories(outDir, ec);
    if (ec) {
        Error("cannot create '" + outDir.string() + "': " + ec.message());
        return false;
    }
    VersionConfig version;
    version.Version = options_.version;
    version.CodeVersion = options_.codeVersion;
    std::set<std::string> seen;
    for (auto& e : entries) {
        std::string bundle = Lower(e.path().filename().string());
        // Tested on the lower-cased name, so any spelling is refused. On a file system that
        // ignores case, such a bundle would be the same file as the set's index.
        if (bundle == "version.txt") {
            Error("'" + e.path().string() + "': \"Version.txt\" is written by the packer and cannot be a bundle");
            continue;
        }
        if (!seen.insert(bundle).second) {
            Error("set '" + setName + "': two bundles are both named '" + bundle + "' in lower case");
            continue;
        }
        fs::path target = outDir / bundle;
        std::string bytes, error;
        if (e.is_directory(ec)) {
            std::vector<std::pair<std::string, fs::path>> files;
            if (!CollectFiles(e.path(), "", files, error, skipped)) {
                Error(error);
                continue;
            }
            engine::ZipWriter zip;
            // The break below leaves only the inner loop; this flag carries the failure out so
            // that no archive is written from part of the files.
            bool readAll = true;
            for (auto& [rel, path] : files) {
                std::string content;
                if (!ReadFile(path, content)) {
                    Error("cannot read '" + path.string() + "'");
                    readAll = false;
                    break;
                }
                zip.Add(rel, std::move(content), !Compressed(rel));
            }
            if (!readAll) continue;
            if (!zip.Write(target.string(), &error)) {
                Error(error);
                continue;
            }
            // The MD5 and size must describe the finished archive, so they are taken from the file
            // on disk.
            if (!ReadFile(target, bytes)) {
                Error("cannot read back '" + target.string() + "'");
                continue;
            }
        } else {
            if (!ReadFile(e.path(), bytes)) {
                Error("cannot read '" + e.path().string() + "'");
                continue;
            }
            if (!AtomicFile::Write(target.string(), bytes, &error)) {
                Error(error);
                continue;
            }
        }
        // 2147483647 bytes still pass, one more does not. The bundle file is already in place
        // here; the counted error keeps the index from being written.
        if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
            Error("bundle '" + setName + "/" + bundle + "' is larger than 2 GiB");
            continue;
        }
        FileVersionInfo info;
        info.File = setName + "/" + bundle;
        info.MD5 = engine::Md5::Hex(bytes);
        info.Size = static_cast<int64_t>(bytes.size());
        version.FileInfoDict[info.File] = info;
    }
    // Done after the loop because CollectFiles adds entries from nested folders to the same list.
    // Hidden tells the two reasons for skipping apart.
    for (auto& p : skipped)
        Warning("ignored '" + p.string() + "': " +
                (Hidden(p) ? "names starting with '.' are skipped" : "not a regular file"));
    // Bundles written before the failure stay in the output folder; only the index and its
    // signature are held back.
    if (errors_ != errorsBefore) {
        Error("set '" + setName + "' was not finished: its \"Version.txt\" is left as it was");
        return false;
    }
    version.ReSize();
    std::string error;
    const std::string text = version.ToJson();
    if (!AtomicFile::Write((outDir / "Version.txt").string(), text, &error)) {
        Error(error);
        return false;
    }
    if (!options_.signKey.empty()) {
        // Of the exact bytes written, so the check on the device needs no re-encoding.
        auto signature = ContentSignature::Sign(options_.signKey, text, &error);
        if (!signature || !AtomicFile::Write((outDir / ContentSignature::SignatureFile).string(), *signature, &error)) {
            Error("set '" + setName + "': " + error);
            return false;
        }
    }
    Info(setName + ": " + std::to_string(version.FileInfoDict.size()) + " bundles, " + std::to_string(version.TotalSize) +
         " bytes, version " + std::to_string(version.Version) + " -> " + outDir.string());
    return true;
}

}  // namespace sprout
