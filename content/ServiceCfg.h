#pragma once
// The service configuration "service.json": the endpoints of the regions "en" and "cn".
#include <optional>
#include <string>

#include "content/ServiceURI.h"

struct ServiceCfg {
    std::optional<ServiceURI> en;
    std::optional<ServiceURI> cn;

    // Both regions present with all four strings non-empty.
    bool IsValid() const;

    // Reads {"en": {...}, "cn": {...}}; other keys are ignored, a region that is null or missing
    // stays empty. Throws (nlohmann::json::exception, std::invalid_argument) for text that is not
    // JSON or values of the wrong type.
    static ServiceCfg FromJsonText(const std::string& text);

    template <class J>
    friend void from_json(const J& j, ServiceCfg& c) {
        if (!j.is_object()) throw std::invalid_argument("service configuration is not an object");
        for (auto [key, slot] : {std::pair{"en", &c.en}, std::pair{"cn", &c.cn}}) {
            auto it = j.find(key);
            if (it == j.end() || it->is_null()) continue;
            *slot = it->template get<ServiceURI>();
        }
    }
};
