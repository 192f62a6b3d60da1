/*
 * Returns the two service keys that the build supplies as macros for iOS.
 */
#include "boot/PlatformConfigiOS.h"

std::string PlatformConfigiOS::UmengAppKey() { return SPROUT_UMENG_APP_KEY_IOS; }
std::string PlatformConfigiOS::BuglyAppId() { return SPROUT_BUGLY_APP_ID_IOS; }
