#pragma once
// What the online layer tells the servers about the device: region and language names in
// English, device name, model and type, memory. Read from the platform when it runs, with plain
// system fallbacks otherwise (tests, tools).
#include <string>

class DeviceFacts {
public:
    // The English name of the device's region ("China", "United States"); "" when unknown.
    static std::string Country();
    // The system language as the platform names it ("English", "ChineseSimplified", ...).
    static std::string Language();
    static std::string DeviceName();
    static std::string DeviceModel();
    // "Handheld" on phones and tablets, "Desktop" elsewhere.
    static std::string DeviceType();
    static int SystemMemoryMB();
    static std::string OperatingSystem();
    static int ProcessorCount();

    // Names for a locale text such as "zh-CN" or "en_US.UTF-8".
    static std::string CountryOfLocale(const std::string& locale);
    static std::string LanguageOfLocale(const std::string& locale);
};
