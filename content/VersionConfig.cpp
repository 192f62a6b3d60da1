/*
 * Converts version files between JSON text and VersionConfig. For reading, FromJson lets the JSON
 * library walk the text and call Reader, which writes values straight into the model. Plain values
 * go through Scalar, and objects and arrays through Open and Close, which track the position in
 * depth and skip. The first callback that returns false ends the parse, and FromJson then gives
 * nothing plus an error text. ToJson writes the same keys that Reader knows, so its output can be
 * read back.
 */
#include "content/VersionConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Decodes straight from the parser's events into the model: no document tree is built, so a
// version file of many thousand entries costs little more than reading its text once.
class Reader : public nlohmann::json_sax<json> {
public:
    explicit Reader(VersionConfig& out) : v(out) {}
    std::string error;

    bool null() override { return Scalar(Kind::Null, 0, 0); }
    bool boolean(bool) override { return Scalar(Kind::Other, 0, 0); }
    bool number_integer(number_integer_t n) override { return Scalar(Kind::Signed, n, 0); }
    bool number_unsigned(number_unsigned_t n) override { return Scalar(Kind::Unsigned, 0, n); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(Kind::Other, 0, 0); }
    bool string(string_t& s) override {
        // The parser's string is only borrowed for this call. Scalar uses it at once and may move
        // from it, so text must not be read later.
        text = &s;
        return Scalar(Kind::String, 0, 0);
    }
    bool binary(binary_t&) override { return Scalar(Kind::Other, 0, 0); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool key(string_t& k) override {
        // Names inside an ignored value don't belong to the model. As depth doesn't grow there,
        // they would otherwise overwrite the name of the value being skipped.
        if (skip > 0) return true;
        if (depth == 1) topKey = k;
        else if (depth == 2) entryKey = k;
        else field = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (error.empty()) error = e.what();
        return false;
    }

private:
    enum class Kind { Null, Signed, Unsigned, String, Other };

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    // Stores an integer only if it fits T. With a 32-bit T, 3000000000 fails as out of range
    // instead of wrapping to -1294967296. Null keeps the default, and a fraction such as 1.0 is
    // refused because the parser reports it as a float.
    template <class T>
    bool Int(T& out, const std::string& name, const std::string& where, Kind kind, int64_t s, uint64_t u) {
        if (kind == Kind::Null) return true;
        if (kind == Kind::Unsigned) {
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return Fail(where + "\"" + name + "\" is out of range");
            out = static_cast<T>(u);
            return true;
        }
        if (kind != Kind::Signed) return Fail(where + "\"" + name + "\" is not an integer");
        if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max())
            return Fail(where + "\"" + name + "\" is out of range");
        out = static_cast<T>(s);
        return true;
    }

    std::string Where() const { return "entry '" + entryKey + "': "; }

    // Handles a plain value according to the object it stands in. Unknown keys are accepted and
    // ignored, while a known key with the wrong type fails the whole file.
    bool Scalar(Kind kind, int64_t s, uint64_t u) {
        if (skip > 0) return true;
        switch (depth) {
            case 0: return Fail("a version file is a JSON object");
            case 1:
                if (topKey == "Version") return Int(v.Version, topKey, "", kind, s, u);
                if (topKey == "CodeVersion") return Int(v.CodeVersion, topKey, "", kind, s, u);
                if (topKey == "TotalSize") return Int(v.TotalSize, topKey, "", kind, s, u);
                // A null here passes and leaves the dictionary without entries; a null in place of
                // a single entry is refused below.
                if (topKey == "FileInfoDict" && kind != Kind::Null) return Fail("\"FileInfoDict\" is not an object");
                return true;
            case 2: return Fail(Where() + "not an object");
            default:
                if (field == "Size") return Int(entry.Size, field, Where(), kind, s, u);
                if (field == "File" || field == "MD5") {
                    if (kind == Kind::Null) return true;
                    if (kind != Kind::String) return Fail(Where() + "\"" + field + "\" is not a string");
                    (field == "File" ? entry.File : entry.MD5) = std::move(*text);
                }
                return true;
        }
    }

    // Only the three known object levels raise depth; anything nested in an unknown key raises
    // skip instead. For "Extra":[[1],2] the outer bracket sets skip to 1 and the inner one to 2,
    // then the closing brackets bring it to 1 and 0. Both numbers are ignored and depth is still
    // 1.
    bool Open(bool object) {
        if (skip > 0) {
            ++skip;
            return true;
        }
        if (depth == 0) {
            if (!object) return Fail("a version file is a JSON object");
            depth = 1;
            return true;
        }
        if (depth == 1) {
            if (topKey != "FileInfoDict") return skip = 1, true;  // an unknown key's value
            if (!object) return Fail("\"FileInfoDict\" is not an object");
            depth = 2;
            return true;
        }
        if (depth == 2) {
            if (!object) return Fail(Where() + "not an object");
            // Starts from a blank entry, so a field missing here can't keep the value of the entry
            // before it.
            entry = FileVersionInfo{};
            depth = 3;
            return true;
        }
        // Inside an entry the known fields must be plain values; a container under another name is
        // skipped.
        if (field == "File" || field == "MD5") return Fail(Where() + "\"" + field + "\" is not a string");
        if (field == "Size") return Fail(Where() + "\"Size\" is not an integer");
        skip = 1;
        return true;
    }

    bool Close() {
        if (skip > 0) {
            --skip;
            return true;
        }
        // An entry is stored at its closing brace, when its fields have been read in whatever
        // order they came. If a key occurs twice, the later entry replaces the earlier one.
        if (depth == 3) v.FileInfoDict.insert_or_assign(entryKey, std::move(entry));
        --depth;
        return true;
    }

    VersionConfig& v;
    int depth = 0;  // 1: the file's object, 2: FileInfoDict, 3: one entry
    int skip = 0;   // nesting inside a value that is ignored
    std::string topKey, entryKey, field;
    FileVersionInfo entry;
    string_t* text = nullptr;
};

}  // namespace

void VersionConfig::ReSize() {
    for (auto& [key, info] : FileInfoDict) TotalSize += info.Size;
}

std::optional<VersionConfig> VersionConfig::FromJson(std::string_view text, std::string* error) {
    VersionConfig v;
    Reader reader(v);
    bool ok = false;
    // An exception thrown while parsing or filling the model becomes an ordinary failure with its
    // message, so callers only need to test the result.
    try {
        ok = json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const std::exception& e) {
        reader.error = e.what();
    }
    // What was read before the failure is dropped with v, so a caller never sees part of a file.
    // The error pointer may be null.
    if (!ok) {
        if (error) *error = reader.error.empty() ? "not a version file" : reader.error;
        return std::nullopt;
    }
    return v;
}

std::string VersionConfig::ToJson() const {
    // Written by hand so the keys keep their order; strings are escaped by the JSON library.
    auto str = [](const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); };
    std::string out = "{\"Version\":" + std::to_string(Version) + ",\"CodeVersion\":" + std::to_string(CodeVersion) +
                      ",\"TotalSize\":" + std::to_string(TotalSize) + ",\"FileInfoDict\":{";
    bool first = true;
    for (auto& [key, info] : FileInfoDict) {
        if (!first) out += ',';
        first = false;
        out += str(key) + ":{\"File\":" + str(info.File) + ",\"MD5\":" + str(info.MD5) + ",\"Size\":" + std::to_string(info.Size) + "}";
    }
    out += "}}";
    return out;
}
