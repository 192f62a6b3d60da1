#pragma once
// Listing, cleaning and copying folder trees on the local file system, on the calling thread.
// File system errors are raised to the caller (std::filesystem::filesystem_error).
#include <string>
#include <vector>

class FileHelper {
public:
    // Appends every file under `dir`: first the files of `dir` itself, then, for each subfolder
    // in turn, all files under it. Names are visited in sorted order.
    static void GetAllFiles(std::vector<std::string>& files, const std::string& dir);
    // When `dir` exists: deletes every subfolder with its contents, then every file; `dir` stays.
    static void CleanDirectory(const std::string& dir);
    // Copies the tree under `srcDir` into `tgtDir`, replacing files of the same name. Raises
    // std::runtime_error("父目录不能拷贝到子目录！") when the target's full path starts with the
    // source's (ignoring letter case); does nothing when the source does not exist.
    static void CopyDirectory(const std::string& srcDir, const std::string& tgtDir);
    // Replaces `tgt` with a copy of `src`; logs src + " Does Not Exist!!!" when `src` is missing.
    static void CopyFile(const std::string& src, const std::string& tgt);
};
