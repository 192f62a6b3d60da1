#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <string>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Path() + "/" + relative.
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }
    // Writes `content` to File(relative), creating folders.
    std::string Write(const std::string& relative, const std::string& content) const;

private:
    std::string path_;
};

std::string ReadAll(const std::string& path);

}  // namespace test_support
