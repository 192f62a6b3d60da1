/*
 * Indexes a zip file's names once on opening, then reads whole entries into strings on demand.
 * Read finds an entry by name and ReadAt by position; both end in ReadIndex, which holds the lock
 * for the entire libzip exchange and verifies size and checksum. The name tables don't change
 * after Open, so they are used without the lock, and they outlast Close.
 */
#include "engine/assets/ZipArchive.h"

#include <zip.h>

#include <array>


namespace engine {
namespace zip_archive {
namespace {

// CRC-32 (the zip polynomial), to check entries that libzip hands out unchecked (stored ones).
uint32_t Crc32(const std::string& bytes) {
    // Built once, on first use; initialization of a local static is thread-safe. Each slot holds
    // the effect of shifting one byte through the reflected polynomial.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starts and ends with all bits inverted, as zip requires: no bytes give 0, and "123456789"
    // gives 0xCBF43926.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace
}  // namespace zip_archive

std::shared_ptr<ZipArchive> ZipArchive::Open(const std::string& path, std::string* error) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) {
        if (error) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, code);
            *error = "cannot open '" + path + "': " + zip_error_strerror(&ze);
            zip_error_fini(&ze);
        }
        return nullptr;
    }
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<ZipArchive> archive(new ZipArchive());
    archive->zip_ = z;
    archive->path_ = path;
    zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name) continue;
        std::string n(name);
        if (n.empty() || n.back() == '/') continue;  // a folder entry
        if (archive->byName_.count(n)) continue;  // a repeated name: the first one counts
        // Must run before the push: the current length is the position the name is about to get.
        archive->byName_[n] = archive->names_.size();
        archive->names_.push_back(std::move(n));
        // Skipped entries make positions and archive indices differ: for "a/", "a/x.png", "b.txt",
        // positions 0 and 1 map to indices 1 and 2.
        archive->indices_.push_back(static_cast<uint64_t>(i));
    }
    return archive;
}

ZipArchive::~ZipArchive() { Close(); }

void ZipArchive::Close() {
    std::lock_guard lock(mutex_);
    // Discards rather than closes, since a read-only archive has nothing to write back. Taking the
    // lock first lets a running read finish.
    if (zip_) zip_discard(zip_);
    zip_ = nullptr;
}

bool ZipArchive::IsOpen() const {
    std::lock_guard lock(mutex_);
    return zip_ != nullptr;
}

std::optional<std::string> ZipArchive::Read(const std::string& entry, std::string* error) {
    auto it = byName_.find(entry);
    if (it == byName_.end()) {
        if (error) *error = "no entry '" + entry + "' in '" + path_ + "'";
        return std::nullopt;
    }
    return ReadIndex(indices_[it->second], entry, error);
}

std::optional<std::string> ZipArchive::ReadAt(size_t position, std::string* error) {
    if (position >= names_.size()) {
        if (error) *error = "no entry " + std::to_string(position) + " in '" + path_ + "'";
        return std::nullopt;
    }
    return ReadIndex(indices_[position], names_[position], error);
}

std::optional<std::string> ZipArchive::ReadIndex(uint64_t index, const std::string& entry, std::string* error) {
    std::lock_guard lock(mutex_);
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "'" + entry + "' in '" + path_ + "': " + why;
        return std::nullopt;
    };
    if (!zip_) return fail("the archive is closed");
    // For failures that speak against the file itself; the flag is never reset. A closed archive
    // or an oversized entry uses plain fail instead.
    auto damaged = [&](const std::string& why) {
        damaged_ = true;
        return fail(why);
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return damaged(zip_strerror(zip_));
    // Must come before the allocation below, which trusts the stated size.
    if (st.size > kMaxEntryBytes) return fail("entry of " + std::to_string(st.size) + " bytes is too large");
    zip_file_t* f = zip_fopen_index(zip_, index, 0);
    if (!f) return damaged(zip_strerror(zip_));
    std::string bytes(static_cast<size_t>(st.size), '\0');
    uint64_t got = 0;
    bool ok = true;
    // zip_fread may return less than asked, so this loops until the stated size is reached, the
    // data ends or an error occurs.
    while (got < st.size) {
        zip_int64_t n = zip_fread(f, bytes.data() + got, st.size - got);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        got += static_cast<uint64_t>(n);
    }
    char extra;
    // An entry that inflates to more than its header says is damaged.
    bool longer = ok && got == st.size && zip_fread(f, &extra, 1) > 0;
    // Copy the message before zip_fclose, which frees the handle it belongs to.
    std::string why = ok ? "" : zip_file_strerror(f);
    zip_fclose(f);
    if (!ok) return damaged(why);
    if (got != st.size || longer) return damaged("entry size does not match its header");
    if ((st.valid & ZIP_STAT_CRC) && zip_archive::Crc32(bytes) != st.crc) return damaged("CRC error: the entry's bytes are damaged");
    return bytes;
}

}  // namespace engine
