#pragma once
// Command line of `sprout-pack` (see docs/cli.md).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sprout {

struct PackOptions {
    std::string source;  // content source folder: one folder per bundle set
    std::string output;  // where the set folders are written (a platform's "StreamingAssets")
    int32_t version = 1;
    int32_t codeVersion = 1;
    std::vector<std::string> sets;  // only these sets (all when empty)
    std::string signKey;            // Ed25519 private key (PEM) to sign each "Version.txt" with; "" for none
    bool quiet = false;
    bool help = false;
    std::string init;  // --init DIR: write the starter game there instead of packing
};

// nullopt with `error` set on a bad command line.
std::optional<PackOptions> ParsePackOptions(const std::vector<std::string>& args, std::string& error);
std::string PackUsageText();

}  // namespace sprout
