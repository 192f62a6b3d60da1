#pragma once
// The endpoint registry: reads the service configuration at boot, chooses the region, and builds
// every API and content network URL. Keeps the developer switches in the key-value store,
// appends the resource version to the content network root, and switches region after failed
// downloads (persistently). Main thread only.
#include <optional>
#include <string>

#include "content/Environment.h"
#include "content/ServiceCfg.h"
#include "engine/reflect/TypeRegistry.h"

class ApiServer {
public:
    static constexpr const char* CFG_NAME = "service";
    static constexpr const char* REGIONPREFSKEY = "REGIONPREFSKEY";
    static constexpr const char* APIPREFSKEY = "APIPREFSKEY";
    static constexpr const char* CDNPREFSKEY = "CDNPREFSKEY";
    static constexpr const char* ADJUSTENVIRONMENTSKEY = "ADJUSTENVIRONMENTSKEY";
    static constexpr const char* LOGSTATEKEY = "LOGSTATEKEY";
    static constexpr const char* CurrentCdnRegionKey = "CurrentCdnRegionKey";

    // Boot step: service configuration, region, configuration update, log lines.
    static void Load();

    static bool IsChina();
    static std::string ServiceRegion();  // "cn" or "en", following the platform language

    // Developer switches (take effect at the next start).
    static void SetRegionType(const std::string& region);
    static void SetApiType(int env);
    static void SetCdnURI(const std::string& uri);
    static void SetAdjustEnvironment(const std::string& type);
    static void SetEnableLog(bool enable);

    static std::string GetRegionType();
    static std::string GetApiType();
    // The content network root in use ("" before a region is chosen).
    static std::string GetCdnURI();
    // "sandbox" or "production".
    static std::string GetAdjustEnvironment();
    static bool IsLogEnable();

    // Appends "/" + version to the region's content network root, once.
    static void SetResourceVersion(const std::string& version);
    static const std::optional<std::string>& ResourceVersion() { return resourceVersion; }

    // API root + "/" + api + environment suffix; "" before a region is chosen.
    static std::string URI(const std::string& api);
    // A content network URL; refreshTime >= 1 adds "?time=" + Now / refreshTime. "" before a
    // region is chosen.
    static std::string CDN(const std::string& uri, int refreshTime);

    // Region switch: rewrites a URL of one configured root to the switch target.
    static std::string CheckRegion(const std::string& uri);
    // Records a switch after a failed download of `uri` (the URL as the caller gave it).
    static void ChangeRegion(const std::string& uri);

    static bool HasRegion() { return currentURI != nullptr; }
    static const ServiceURI* CurrentURI() { return currentURI; }

    static void Register(engine::TypeRegistry& r);
    static void ResetForTests();

private:
    static std::optional<ServiceCfg> serviceCfg;
    static ServiceURI* currentURI;
    static std::optional<std::string> resourceVersion;
    static std::string CDNEN;
    static std::string CDNCN;
    static std::optional<std::string> currentApiType;
    static std::optional<std::string> currentCdnURI;
    static std::optional<std::string> currentAdjustEnvironment;
    static std::optional<std::string> currentCdnRegion;
};
