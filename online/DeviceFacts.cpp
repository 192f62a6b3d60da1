/*
 * Answers questions about the device and keeps no state of its own, so the calls may come in any
 * order. Where the engine platform can supply a fact it is asked first, provided it has started;
 * otherwise the answer comes from uname, sysconf or a fixed value. The device name and the
 * processor count come straight from the system in both cases. Country and Language send the
 * locale text through the two parsers, which look its codes up in small tables of English names.
 */
#include "online/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <thread>
#include <utility>

#include "engine/platform/Platform.h"

namespace {

// Before the platform starts, "en" has no region part, so Country gives "" while Language gives
// "English".
std::string Locale() {
    if (engine::Platform::IsStarted()) return engine::Platform::Get().SystemLocale();
    return "en";
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast to unsigned char first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

constexpr std::array<std::pair<const char*, const char*>, 16> kCountries{{
    {"CN", "China"},       {"TW", "Taiwan"},        {"HK", "Hong Kong"}, {"US", "United States"},
    {"GB", "United Kingdom"}, {"CA", "Canada"},     {"AU", "Australia"}, {"DE", "Germany"},
    {"FR", "France"},      {"JP", "Japan"},         {"KR", "Korea"},     {"SG", "Singapore"},
    {"IN", "India"},       {"ES", "Spain"},         {"IT", "Italy"},     {"RU", "Russia"},
}};

constexpr std::array<std::pair<const char*, const char*>, 10> kLanguages{{
    {"en", "English"}, {"de", "German"},  {"fr", "French"},  {"ja", "Japanese"}, {"ko", "Korean"},
    {"es", "Spanish"}, {"it", "Italian"}, {"ru", "Russian"}, {"pt", "Portuguese"}, {"ar", "Arabic"},
}};

}  // namespace

std::string DeviceFacts::CountryOfLocale(const std::string& locale) {
    size_t sep = locale.find_first_of("-_");
    if (sep == std::string::npos) return "";
    // Takes the two characters after the first separator: "en_US.UTF-8" gives "US", then "United
    // States". A code that the table lacks is returned itself in capitals, so "pt-BR" gives "BR".
    std::string code = locale.substr(sep + 1, 2);
    for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& [k, name] : kCountries)
        if (code == k) return name;
    return code;
}

std::string DeviceFacts::LanguageOfLocale(const std::string& locale) {
    // Cutting at "." and "@" as well keeps a charset or modifier out of the code. Without a
    // separator, find_first_of gives npos and the whole text is used.
    std::string lang = Lower(locale.substr(0, locale.find_first_of("-_.@")));
    if (lang == "zh") {
        // Searches the uncut text, because lang has already lost its region and script: "zh-TW" is
        // traditional, "zh-CN" simplified. The search is case-sensitive.
        bool traditional = locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos ||
                           locale.find("Hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (auto& [k, name] : kLanguages)
        if (lang == k) return name;
    return "Unknown";
}

std::string DeviceFacts::Country() { return CountryOfLocale(Locale()); }
std::string DeviceFacts::Language() { return LanguageOfLocale(Locale()); }

std::string DeviceFacts::DeviceName() {
    char host[256] = {};
    // The last byte is kept out of the call and stays zero, so a truncated name is still
    // terminated.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
    return "unknown";
}

std::string DeviceFacts::DeviceModel() {
    if (engine::Platform::IsStarted()) return engine::Platform::Get().DeviceModel();
    struct utsname u;
    return uname(&u) == 0 ? u.machine : "unknown";
}

std::string DeviceFacts::DeviceType() {
    if (engine::Platform::IsStarted()) {
        std::string p = engine::Platform::Get().PlatformName();
        if (p == "Android" || p == "iOS") return "Handheld";
    }
    return "Desktop";
}

int DeviceFacts::SystemMemoryMB() {
    if (engine::Platform::IsStarted()) return engine::Platform::Get().SystemMemoryMB();
    // sysconf gives -1 on failure, which ends as 0 here. The product is formed in long long before
    // dividing: 2097152 pages of 4096 bytes make 8192 MB.
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024)) : 0;
}

std::string DeviceFacts::OperatingSystem() {
    if (engine::Platform::IsStarted()) return engine::Platform::Get().OperatingSystem();
    struct utsname u;
    return uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "unknown";
}

int DeviceFacts::ProcessorCount() {
    // The standard lets hardware_concurrency return 0 when the count is unknown; callers then get
    // 1.
    unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}
