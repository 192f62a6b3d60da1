/*
 * Turns the hasher's empty result into an exception that carries its error text, and counts a path
 * the system cannot query as no file.
 */
#include "boot/util/MD5Helper.h"

#include <filesystem>
#include <stdexcept>

#include "engine/net/Md5.h"

std::string MD5Helper::FileMD5(const std::string& filePath) {
    std::string error;
    std::string hex = engine::Md5::FileHex(filePath, &error);
    if (hex.empty()) throw std::runtime_error(error);
    return hex;
}

bool MD5Helper::FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
