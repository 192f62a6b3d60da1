/*
 * Keeps one shared SDK for the process, starting with the desktop one; installing null restores a
 * desktop instance, so Current() can dereference the slot.
 */
#include "boot/AttributionSdk.h"

#include "boot/attribution/DesktopAttributionSdk.h"

namespace {
std::shared_ptr<AttributionSdk>& SdkSlot() {
    static std::shared_ptr<AttributionSdk> sdk = std::make_shared<DesktopAttributionSdk>();
    return sdk;
}
}  // namespace

AttributionSdk& AttributionSdk::Current() { return *SdkSlot(); }
void AttributionSdk::Install(std::shared_ptr<AttributionSdk> sdk) {
    SdkSlot() = sdk ? std::move(sdk) : std::make_shared<DesktopAttributionSdk>();
}
