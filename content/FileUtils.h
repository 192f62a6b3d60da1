#pragma once
// Saves and loads one small text file by folder and name (the switch file "AnimatonSwitchFile"
// lives in the application's data folder this way). Runs on the calling thread.
// The class is also a component; its hooks do nothing.
#include <optional>
#include <string>

#include "engine/core/Component.h"

class FileUtils : public engine::Component {
    SPROUT_OBJECT(FileUtils, engine::Component)
public:
    // Writes `info` and one line break to path + "//" + name, replacing the file.
    // `name` is a relative path inside `path` (no absolute path, "..", backslash or NUL byte).
    // Raises std::runtime_error (std::filesystem::filesystem_error for file system errors).
    static void SaveFile(const std::string& path, const std::string& name, const std::string& info);
    // The file's lines joined without their line breaks; nothing when it does not exist or
    // cannot be opened (or the name is refused, with an error line).
    static std::optional<std::string> LoadFile(const std::string& path, const std::string& name);

    static void Reflect(engine::TypeBuilder<FileUtils>& t);
};
