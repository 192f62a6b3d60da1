// Any text given as a version file decodes or is refused; what decodes writes back to a text
// that decodes to the same files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/VersionConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto v = VersionConfig::FromJson(text);
    if (!v) return 0;
    v->ReSize();
    auto back = VersionConfig::FromJson(v->ToJson());
    if (!back || back->FileInfoDict != v->FileInfoDict || back->Version != v->Version) std::abort();
    return 0;
}
