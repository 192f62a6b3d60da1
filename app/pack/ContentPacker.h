#pragma once
// Packs a content source folder into bundle sets (see docs/cli.md, "sprout-pack").
//
//   SOURCE/hall/ui/Main.prefab.json   ->  OUTPUT/hall/ui         (zip of the folder "ui")
//   SOURCE/hall/intro.bytes           ->  OUTPUT/hall/intro.bytes (copied as it is)
//                                         OUTPUT/hall/Version.txt (lists hall/ui, hall/intro.bytes)
//
// Set and bundle names are written in lower case (bundles are looked up by lower-cased name).
// Every file is replaced atomically; a set's "Version.txt" is written after its bundles, so a
// half-finished run never lists a bundle that is not there. The same sources give the same
// bytes, so unchanged bundles keep their MD5 and are not downloaded again.
#include <functional>
#include <string>
#include <vector>

#include "app/pack/PackOptions.h"

namespace sprout {

class ContentPacker {
public:
    using Report = std::function<void(const std::string&)>;

    explicit ContentPacker(PackOptions options);
    // Progress lines and error lines (defaults: standard output and standard error).
    void SetReporters(Report info, Report error);
    // Lines about files that are left out (default: standard error, not with --quiet).
    void SetWarningReporter(Report warning) { warning_ = std::move(warning); }
    // Packs every chosen set; false when anything failed (each failure was reported).
    bool Run();

private:
    bool PackSet(const std::string& folder, const std::string& setName);
    void Info(const std::string& line) const;
    void Error(const std::string& line);
    void Warning(const std::string& line) const;

    PackOptions options_;
    Report info_;
    Report error_;
    Report warning_;
    int errors_ = 0;
};

}  // namespace sprout
