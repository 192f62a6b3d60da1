#include "content/VersionConfig.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using json = nlohmann::json;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
void ReadInt(const json& obj, const char* key, T& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            throw DecodeError(where + "\"" + key + "\" is out of range");
        out = static_cast<T>(v);
        return;
    }
    if (!it->is_number_integer()) throw DecodeError(where + "\"" + key + "\" is not an integer");
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw DecodeError(where + "\"" + key + "\" is out of range");
    out = static_cast<T>(v);
}

void ReadString(const json& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_string()) throw DecodeError(where + "\"" + key + "\" is not a string");
    out = it->get<std::string>();
}

}  // namespace

void VersionConfig::ReSize() {
    for (auto& [key, info] : FileInfoDict) TotalSize += info.Size;
}

std::optional<VersionConfig> VersionConfig::FromJson(std::string_view text, std::string* error) {
    try {
        json j = json::parse(text);
        if (!j.is_object()) throw DecodeError("a version file is a JSON object");
        VersionConfig v;
        ReadInt(j, "Version", v.Version, "");
        ReadInt(j, "CodeVersion", v.CodeVersion, "");
        ReadInt(j, "TotalSize", v.TotalSize, "");
        if (auto it = j.find("FileInfoDict"); it != j.end() && !it->is_null()) {
            if (!it->is_object()) throw DecodeError("\"FileInfoDict\" is not an object");
            for (auto& [key, entry] : it->items()) {
                std::string where = "entry '" + key + "': ";
                if (!entry.is_object()) throw DecodeError(where + "not an object");
                FileVersionInfo info;
                ReadString(entry, "File", info.File, where);
                ReadString(entry, "MD5", info.MD5, where);
                ReadInt(entry, "Size", info.Size, where);
                v.FileInfoDict[key] = std::move(info);
            }
        }
        return v;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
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
