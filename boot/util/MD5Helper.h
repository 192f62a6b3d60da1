#pragma once
// MD5 of files and of downloaded bundles.
#include <string>

#include "boot/PathHelper.h"
#include "engine/core/PathRules.h"

class MD5Helper {
public:
    // MD5 of the file's bytes as 32 lower-case hexadecimal digits; throws std::runtime_error
    // when the file cannot be read.
    static std::string FileMD5(const std::string& filePath);

    // The MD5 of a bundle: of the downloaded file in the hotfix folder when it exists, else the
    // one the given packaged version file lists (`FileInfoDict[bundleName].MD5`), else "".
    // A bundle name that is not a safe relative path gives "".
    template <class VersionConfig>
    static std::string GetBundleMD5(const VersionConfig* streamingVersionConfig, const std::string& bundleName) {
        auto path = engine::ResolveUnder(PathHelper::AppHotfixResPath(), bundleName);
        if (!path) return "";
        if (FileExists(*path)) return FileMD5(*path);
        if (!streamingVersionConfig) return "";
        auto it = streamingVersionConfig->FileInfoDict.find(bundleName);
        return it == streamingVersionConfig->FileInfoDict.end() ? "" : it->second.MD5;
    }

private:
    static bool FileExists(const std::string& path);
};
