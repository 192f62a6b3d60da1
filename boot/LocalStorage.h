#pragma once
// The key-value store wrapper. Every key the system stores:
//   "Language" (string), "RemoteConfigKey" (string), "CurrentCdnRegionKey" (string),
//   "REGIONPREFSKEY" (string), "APIPREFSKEY" (string), "CDNPREFSKEY" (string),
//   "ADJUSTENVIRONMENTSKEY" (string), "LOGSTATEKEY" (int), "USER_UID" (string),
//   "bgmVolumScale" and "effVolumScale" (float), "CurrentLevel" (int), and scripts' own ints.
#include <string>

#include "boot/Singleton.h"

class LocalStorage : public Singleton<LocalStorage> {
public:
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultVal = "");
    int GetInt(const std::string& key);      // 0 when missing
    float GetFloat(const std::string& key);  // 0 when missing
    bool HasKey(const std::string& key);
    void Clear(const std::string& key);
    // Removes every stored key.
    void ClearAll();
};
