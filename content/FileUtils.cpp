/*
 * Saves and loads a text file under a folder and exposes both calls through reflection. SaveFile
 * and LoadFile build the path with FileOf but differ on a refused name: saving raises, loading
 * logs and returns nothing. A round trip loses line breaks: "a\nb" is written with one more break
 * at the end, and loading gives "ab".
 */
#include "content/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "boot/Logger.h"
#include "engine/core/PathRules.h"
#include "engine/reflect/TypeBuilder.h"

namespace {
// path + "//" + name, or nullopt when the name would leave the folder.
std::optional<std::string> FileOf(const std::string& path, const std::string& name) {
    if (!engine::CleanRelativePath(name)) return std::nullopt;
    return path + "//" + name;
}
}  // namespace

void FileUtils::SaveFile(const std::string& path, const std::string& name, const std::string& info) {
    auto file = FileOf(path, name);
    if (!file) throw std::runtime_error("refused file name '" + name + "'");
    std::filesystem::remove(*file);  // raises when it cannot be removed
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create '" + *file + "': " + std::strerror(errno));
    out << info << '\n';
    // Buffered text may reach the file only on close, so the stream is tested after it; testing
    // earlier could miss a failed write.
    out.close();
    if (!out) throw std::runtime_error("cannot write '" + *file + "'");
}

std::optional<std::string> FileUtils::LoadFile(const std::string& path, const std::string& name) {
    auto file = FileOf(path, name);
    if (!file) {
        Logger::Error<FileUtils>("LoadFile", "refused file name '" + name + "'");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Lines end with "\r\n", "\n" or "\r"; joining the lines drops every one of them.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

void FileUtils::Reflect(engine::TypeBuilder<FileUtils>& t) {
    t.Base<engine::Component>()
        .StaticMethod("SaveFile", &FileUtils::SaveFile)
        .StaticMethod("LoadFile", [](std::string path, std::string name) {
            // A missing result becomes a default Value, so a script can tell it from a file with
            // empty text.
            auto text = LoadFile(path, name);
            return text ? engine::Value(*text) : engine::Value();
        });
}
