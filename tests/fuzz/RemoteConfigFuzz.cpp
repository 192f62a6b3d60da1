// Feeds arbitrary bytes to the readers of outside configuration: the remote configuration
// items, the service configuration and a configuration table. None may crash or misbehave.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ConfigBase.h"
#include "content/RemoteConfig.h"
#include "content/ServiceCfg.h"

namespace {
struct Row : ConfigBase {
    std::string Name;
    std::vector<int> Values;
    SPROUT_JSON_FIELDS(Row, ID, Name, Values)
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RemoteConfig::Items items;
    std::string error;
    const bool ok = RemoteConfig::ParseItems(text, items, error);
    if (ok != error.empty() || (!ok && !items.empty())) __builtin_trap();  // a failure reports why and keeps nothing
    try {
        ServiceCfg cfg = ServiceCfg::FromJsonText(text);
        (void)cfg.IsValid();
    } catch (const std::exception&) {
    }
    try {
        auto rows = nlohmann::json::parse(text).get<std::vector<Row>>();
        (void)rows.size();
    } catch (const std::exception&) {
    }
    return 0;
}
