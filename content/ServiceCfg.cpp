/*
 * Checks that both regions are complete and decodes the configuration from JSON text.
 */
#include "content/ServiceCfg.h"

bool ServiceCfg::IsValid() const {
    return en && cn && !en->api.empty() && !en->cdn.empty() && !cn->api.empty() && !cn->cdn.empty();
}

ServiceCfg ServiceCfg::FromJsonText(const std::string& text) { return nlohmann::json::parse(text).get<ServiceCfg>(); }
