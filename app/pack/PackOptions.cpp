/*
 * Turns the argument list into a PackOptions in one pass, then checks what depends on the whole
 * line. Options that take a value consume the following argument, and anything that is not an
 * option is collected as a folder. After the pass, help wins over init and init over packing; only
 * packing needs the two folders, so source and output stay empty in the other two cases.
 */
#include "app/pack/PackOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace sprout {

// Ends with a newline, so callers print it as it is. It repeats the defaults of PackOptions and
// the exit codes of main, which must be changed together with it.
std::string PackUsageText() {
    return "Usage: sprout-pack [options] SOURCE OUTPUT\n"
           "       sprout-pack --init DIR\n"
           "Packs a content source folder into bundle sets.\n"
           "\n"
           "SOURCE holds one folder per bundle set; inside a set, every folder becomes one bundle\n"
           "(a zip archive of the files under it) and every file is a bundle as it is. OUTPUT gets\n"
           "one folder per set with its bundles and its \"Version.txt\". Names are written in lower\n"
           "case; names starting with '.' and files outside a set folder are skipped, with a warning.\n"
           "\n"
           "  --version N        version number of the sets (default: 1)\n"
           "  --code-version N   code version of the sets (default: 1)\n"
           "  --set NAME         pack only this set (may be given more than once)\n"
           "  --sign KEY         sign each set's \"Version.txt\" with the Ed25519 private key in the\n"
           "                     PEM file KEY; the signature goes to \"Version.txt.sig\" beside it\n"
           "  --quiet            print nothing but errors\n"
           "  --init DIR         write a small starter game (docs/tutorial.md) into a new or empty DIR\n"
           "  --help             show this text\n"
           "\n"
           "Exit status: 0 when every set was written, 1 when packing failed, 2 for a bad command line.\n";
}

namespace {
// Leaves `out` untouched on failure, so the option keeps its earlier value.
bool ParseInt32(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    // strtoll sets errno only on failure, so an old value left there would reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // A non-zero `*end` means text was left over: "12x" stops at "x", and "abc" stops at its first
    // letter. errno catches numbers too long for long long, and the range test does the rest.
    if (errno || !end || *end || v < 0 || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}
}  // namespace

std::optional<PackOptions> ParsePackOptions(const std::vector<std::string>& args, std::string& error) {
    PackOptions o;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, and the loop's own step then passes it. For "--set hall src
        // out", `i` goes from 0 to 1 here and the loop goes on at 2 with "src". The next argument
        // is taken even if it starts with '-'.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--quiet" || a == "-q") {
            o.quiet = true;
        } else if (a == "--version" || a == "--code-version") {
            if (!value(v)) return std::nullopt;
            // Both fields have the same type, so the conditional yields the chosen field itself
            // and ParseInt32 writes straight into it.
            if (!ParseInt32(v, a == "--version" ? o.version : o.codeVersion)) {
                error = a + " takes a whole number from 0 to 2147483647, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--init") {
            if (!value(o.init)) return std::nullopt;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            // Repeats add up here, while for the other options with a value the last one given
            // wins.
            o.sets.push_back(v);
        } else if (a == "--sign") {
            if (!value(o.signKey)) return std::nullopt;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short for this branch and counts as a folder name.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        } else {
            positional.push_back(a);
        }
    }
    // Comes before the folder checks so that help needs no folders. The loop has already seen the
    // whole line, so an unknown option beside it is still an error.
    if (o.help) return o;
    if (!o.init.empty()) {
        if (!positional.empty()) {
            error = "--init takes only its folder";
            return std::nullopt;
        }
        return o;
    }
    if (positional.size() != 2) {
        error = positional.size() < 2 ? "SOURCE and OUTPUT folders are needed" : "too many arguments";
        return std::nullopt;
    }
    o.source = positional[0];
    o.output = positional[1];
    return o;
}

}  // namespace sprout
