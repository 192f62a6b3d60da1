/*
 * Writes the bytes to a per-process temporary file next to the target, flushes and closes it, then
 * renames it over the target. Failures go through one lambda that fills the optional error text
 * and returns false, and once the temporary file is open each failing path also removes it. The
 * target is touched only by the final rename.
 */
#include "content/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

// Stays in the target's folder because a rename cannot cross file systems. In process 812,
// "a/b.json" gives "a/b.json.tmp812".
std::string AtomicFile::TempPathFor(const std::string& path) {
    return path + ".tmp" + std::to_string(::getpid());
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot create the folder of '" + path + "': " + ec.message());
    }
    std::string tmp = TempPathFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create '" + tmp + "': " + std::strerror(errno));
    size_t done = 0;
    // One write may take fewer bytes than offered: when 4 of 10 are accepted, the next call offers
    // the remaining 6.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Copied first, because close and remove can overwrite errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(tmp, ec);
            return fail("cannot write '" + tmp + "': " + why);
        }
        done += static_cast<size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        std::string why = std::strerror(errno);
        std::filesystem::remove(tmp, ec);
        return fail("cannot write '" + tmp + "': " + why);
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::string why = ec.message();
        std::filesystem::remove(tmp, ec);
        return fail("cannot replace '" + path + "': " + why);
    }
    return true;
}
