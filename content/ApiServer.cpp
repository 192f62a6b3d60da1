/*
 * Builds API and content network URLs from one region's entry of the service configuration, with
 * overrides kept in LocalStorage. Load has to run first: while currentURI is null, URI, CDN and
 * GetCdnURI give "". SetResourceVersion later extends the chosen entry in place, while CDNEN and
 * CDNCN keep the roots as configured. After a failed download ChangeRegion records the other root,
 * and CheckRegion rewrites URLs to it. Several getters cache the stored text at first use, so a
 * setter called afterwards does not change their answer in the same run.
 */
#include "content/ApiServer.h"

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/TimeEx.h"
#include "boot/util/StringHelper.h"
#include "content/ConfigManager.h"

std::optional<ServiceCfg> ApiServer::serviceCfg;
ServiceURI* ApiServer::currentURI = nullptr;
std::optional<std::string> ApiServer::resourceVersion;
std::string ApiServer::CDNEN;
std::string ApiServer::CDNCN;
std::optional<std::string> ApiServer::currentApiType;
std::optional<std::string> ApiServer::currentCdnURI;
std::optional<std::string> ApiServer::currentAdjustEnvironment;
std::optional<std::string> ApiServer::currentCdnRegion;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// An empty prefix matches nothing, so a root that was never loaded cannot claim every URL.
bool StartsWith(const std::string& s, const std::string& prefix) { return !prefix.empty() && s.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
    if (what.empty()) return s;
    // The search resumes behind the inserted text, so a replacement containing the searched text
    // is not replaced again: with "a" to "aa", "aba" becomes "aabaa" and the loop ends.
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + with.size())) s.replace(pos, what.size(), with);
    return s;
}

}  // namespace

void ApiServer::Load() {
    auto& configs = ConfigManager::Instance();
    std::optional<ServiceCfg> cfg = configs.ToJson<ServiceCfg>(CFG_NAME, ".json", false);
    if (!cfg || !cfg->IsValid()) cfg = configs.ToJson<ServiceCfg>(CFG_NAME, ".json", true);
    if (cfg && cfg->IsValid()) {
        // The configuration moves to its static place before currentURI is set, because that
        // pointer refers into serviceCfg.
        serviceCfg = std::move(cfg);
        const std::string region = GetRegionType();
        // A stored region wins over the platform language.
        if (!region.empty())
            currentURI = region == "en" ? &*serviceCfg->en : &*serviceCfg->cn;
        else
            currentURI = IsChina() ? &*serviceCfg->cn : &*serviceCfg->en;
        // Drops a root cached from an earlier load, so the next GetCdnURI reads the region just
        // chosen.
        currentCdnURI.reset();
        Logger::Warning<ApiServer>("Service URI", "cdn = " + currentURI->cdn + ", api = " + currentURI->api);
        configs.CheckUpdate(std::string(CFG_NAME) + ".json");
        // Copied before SetResourceVersion can extend an entry. The region switch swaps only these
        // bare roots, so a version folder behind them survives the rewrite.
        CDNEN = serviceCfg->en->cdn;
        CDNCN = serviceCfg->cn->cdn;
    } else {
        Logger::Error<ApiServer>("Services", "no valid service configuration: no region is chosen");
    }
    // Also runs without a configuration, with an empty CDN field. The getters called here fill
    // their caches.
    Logger::Warning<ApiServer>("Services",
                               StringHelper::Fmt("Region : [{0}], API : [{1}], CDN: [{2}], ADJUST: [{3}], LOG: [{4}]", GetRegionType(),
                                                 GetApiType(), GetCdnURI(),
                                                 GetAdjustEnvironment() == "sandbox" ? "Sandbox" : "Production", IsLogEnable()));
}

bool ApiServer::IsChina() { return Lower(Platform::Language()) == "cn"; }
std::string ApiServer::ServiceRegion() { return IsChina() ? "cn" : "en"; }

void ApiServer::SetRegionType(const std::string& region) {
    // Any other text is stored as "", which lets Load follow the platform language again.
    LocalStorage::Instance().SetString(REGIONPREFSKEY, region == "cn" || region == "en" ? region : "");
}
void ApiServer::SetApiType(int env) {
    // Both 1 and 2 select the suffix "_debug", which URI puts behind the API name: "login" becomes
    // "login_debug".
    LocalStorage::Instance().SetString(APIPREFSKEY, env == 1 || env == 2 ? "_debug" : "");
}
void ApiServer::SetCdnURI(const std::string& uri) { LocalStorage::Instance().SetString(CDNPREFSKEY, uri); }
void ApiServer::SetAdjustEnvironment(const std::string& type) { LocalStorage::Instance().SetString(ADJUSTENVIRONMENTSKEY, type); }
void ApiServer::SetEnableLog(bool enable) { LocalStorage::Instance().SetInt(LOGSTATEKEY, enable ? 1 : 0); }

std::string ApiServer::GetRegionType() { return LocalStorage::Instance().GetString(REGIONPREFSKEY, ""); }

std::string ApiServer::GetApiType() {
    if (!currentApiType) currentApiType = LocalStorage::Instance().GetString(APIPREFSKEY, "");
    return *currentApiType;
}

std::string ApiServer::GetCdnURI() {
    if (!currentURI) return "";
    if (currentCdnURI) return *currentCdnURI;
    std::string uri = LocalStorage::Instance().GetString(CDNPREFSKEY, currentURI->cdn);
    // A stored empty override counts as none. A non-empty one replaces the region's root entirely,
    // so it gets no resource version appended.
    if (uri.empty()) uri = currentURI->cdn;
    currentCdnURI = uri;
    return uri;
}

std::string ApiServer::GetAdjustEnvironment() {
    if (!currentAdjustEnvironment) currentAdjustEnvironment = LocalStorage::Instance().GetString(ADJUSTENVIRONMENTSKEY, "");
    // The comparison ignores case, and every text other than "sandbox" counts as production.
    return !currentAdjustEnvironment->empty() && Lower(*currentAdjustEnvironment) == "sandbox" ? "sandbox" : "production";
}

bool ApiServer::IsLogEnable() { return LocalStorage::Instance().GetInt(LOGSTATEKEY) == 1; }

void ApiServer::SetResourceVersion(const std::string& version) {
    resourceVersion = version;
    if (!currentURI) return;
    // Keeps a repeated call from appending twice: "root" with "1.2" becomes "root/1.2", which then
    // ends with the version. An empty version also stops here.
    if (EndsWith(currentURI->cdn, version)) return;
    currentURI->cdn += "/" + version;
    Logger::Warning<ApiServer>("Service URI Update", "cdn = " + currentURI->cdn + ", api = " + currentURI->api);
    // The cached root lacks the version, so it has to be read again.
    currentCdnURI.reset();
}

std::string ApiServer::URI(const std::string& api) {
    if (!currentURI) return "";
    return currentURI->api + "/" + api + GetApiType();
}

std::string ApiServer::CDN(const std::string& uri, int refreshTime) {
    if (!currentURI) return "";
    if (refreshTime <= 0) return uri.empty() ? GetCdnURI() : GetCdnURI() + "/" + uri;
    // Unlike the branch above, this one adds the slash even for an empty uri.
    return GetCdnURI() + "/" + uri + "?time=" + std::to_string(TimeEx::Now() / refreshTime);
}

std::string ApiServer::CheckRegion(const std::string& uri) {
    if (!currentCdnRegion) currentCdnRegion = LocalStorage::Instance().GetString(CurrentCdnRegionKey, "");
    const std::string& target = *currentCdnRegion;
    // An empty target means that no switch was ever recorded. A URL already on the target needs no
    // rewrite.
    if (target.empty() || StartsWith(uri, target)) return uri;
    std::string rewritten = uri;
    if (StartsWith(uri, CDNCN))
        rewritten = ReplaceAll(uri, CDNCN, target);
    else if (StartsWith(uri, CDNEN))
        rewritten = ReplaceAll(uri, CDNEN, target);
    if (rewritten != uri) Logger::Warning<ApiServer>("Service URI CheckRegion", "uri = " + uri + ", new = " + rewritten);
    return rewritten;
}

// The target depends only on the root `uri` starts with, so reporting the same URL again records
// the same target and does not switch back. Storing it lets CheckRegion pick it up in the next
// run.
void ApiServer::ChangeRegion(const std::string& uri) {
    // Without configured roots there is nothing to switch between.
    if (CDNCN.empty() || CDNEN.empty()) return;
    if (StartsWith(uri, CDNCN)) {
        currentCdnRegion = CDNEN;
        LocalStorage::Instance().SetString(CurrentCdnRegionKey, *currentCdnRegion);
        Logger::Warning<ApiServer>("Service URI ChangeRegion", "region = " + *currentCdnRegion);
    }
    if (StartsWith(uri, CDNEN)) {
        currentCdnRegion = CDNCN;
        LocalStorage::Instance().SetString(CurrentCdnRegionKey, *currentCdnRegion);
        Logger::Warning<ApiServer>("Service URI ChangeRegion", "region = " + *currentCdnRegion);
    }
}

void ApiServer::ResetForTests() {
    serviceCfg.reset();
    // Cleared together with serviceCfg, into which it points. Values in LocalStorage stay.
    currentURI = nullptr;
    resourceVersion.reset();
    CDNEN.clear();
    CDNCN.clear();
    currentApiType.reset();
    currentCdnURI.reset();
    currentAdjustEnvironment.reset();
    currentCdnRegion.reset();
}

// SetResourceVersion, CheckRegion and ChangeRegion are not registered here.
void ApiServer::Register(engine::TypeRegistry& r) {
    r.Static("ApiServer")
        .StaticProperty("IsChina", &ApiServer::IsChina)
        .StaticProperty("ServiceRegion", &ApiServer::ServiceRegion)
        .StaticMethod("SetRegionType", &ApiServer::SetRegionType)
        .StaticMethod("SetApiType", &ApiServer::SetApiType)
        .StaticMethod("SetCdnURI", &ApiServer::SetCdnURI)
        .StaticMethod("SetAdjustEnvironment", &ApiServer::SetAdjustEnvironment)
        .StaticMethod("SetEnableLog", &ApiServer::SetEnableLog)
        .StaticMethod("GetRegionType", &ApiServer::GetRegionType)
        .StaticMethod("GetApiType", &ApiServer::GetApiType)
        .StaticMethod("GetCdnURI", &ApiServer::GetCdnURI)
        .StaticMethod("IsLogEnable", &ApiServer::IsLogEnable)
        .StaticMethod("URI", &ApiServer::URI)
        .StaticMethod("CDN", &ApiServer::CDN);
}
