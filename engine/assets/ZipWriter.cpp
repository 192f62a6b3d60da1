/*
 * Collects named byte strings in memory and writes them out as one zip archive. Add only queues;
 * Write does all the file work and leaves the queue intact, so it can be called again. With
 * entries, libzip builds the archive and commits it in zip_close; without them, a minimal archive
 * is written by hand through a temporary file.
 */
#include "engine/assets/ZipWriter.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>

namespace engine {
namespace {
// 1980-01-01 00:00 in the archive's own date fields, written as they are (no time-zone shift).
constexpr zip_uint16_t kDosTime = 0;
// Packed as years since 1980 from bit 9, month from bit 5 and day in the low bits: 0, 1, 1 gives
// 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
}  // namespace

void ZipWriter::Add(std::string entry, std::string bytes, bool compress) {
    entries_.push_back({std::move(entry), std::move(bytes), compress});
}

bool ZipWriter::Write(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write '" + path + "': " + why;
        return false;
    };
    if (entries_.empty()) {
        // libzip writes nothing for an archive without entries: write the bare end record.
        static const char kEmpty[22] = {'P', 'K', 5, 6};
        // Written beside the target and renamed once complete, so a failed write leaves an
        // existing file alone.
        std::string tmp = path + ".tmp";
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return fail("cannot create the file");
        bool ok = std::fwrite(kEmpty, 1, sizeof kEmpty, f) == sizeof kEmpty;
        // fclose stands first so that it runs even after a short write; its result counts because
        // buffered bytes may fail only here.
        ok = std::fclose(f) == 0 && ok;
        std::error_code ec;
        if (ok) std::filesystem::rename(tmp, path, ec);
        if (!ok || ec) {
            std::filesystem::remove(tmp, ec);
            return fail("write failed");
        }
        return true;
    }
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail(why);
    }
    for (const Entry& e : entries_) {
        // The 0 leaves ownership with us: libzip keeps a pointer and reads the bytes during
        // zip_close, so entries_ must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        if (!src) {
            std::string why = zip_strerror(z);
            zip_discard(z);
            return fail(why);
        }
        // With the overwrite flag, a name added twice keeps one entry, holding the later bytes.
        zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(src);
            std::string why = e.name + ": " + zip_strerror(z);
            zip_discard(z);
            return fail(why);
        }
        auto i = static_cast<zip_uint64_t>(index);
        if (zip_file_set_dostime(z, i, kDosTime, kDosDate, 0) != 0 ||
            zip_set_file_compression(z, i, e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
            std::string why = e.name + ": " + zip_strerror(z);
            zip_discard(z);
            return fail(why);
        }
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        // A failed zip_close leaves the handle open, so it must be released here, after its
        // message is copied.
        zip_discard(z);
        return fail(why);
    }
    return true;
}

}  // namespace engine
