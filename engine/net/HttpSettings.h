#pragma once
// Process-wide HTTP settings. Defaults come from the environment at first use:
//   SPROUT_HTTP_TIMEOUT   default time-out in seconds (10 when unset or not a positive number)
//   SPROUT_CA_BUNDLE      PEM file of trusted certificate authorities ("" = the system's)
// Thread-safe.
#include <string>

namespace engine {

class HttpSettings {
public:
    static double DefaultTimeout();
    static void SetDefaultTimeout(double seconds);  // values <= 0 restore 10 s
    static std::string CaBundlePath();
    static void SetCaBundlePath(std::string path);
};

}  // namespace engine
