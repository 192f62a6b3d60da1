#include "boot/AttributionSdk.h"

#include "boot/attribution/DesktopAttributionSdk.h"

namespace {
std::shared_ptr<AttributionSdk>& Slot() {
    static std::shared_ptr<AttributionSdk> sdk = std::make_shared<DesktopAttributionSdk>();
    return sdk;
}
}  // namespace

AttributionSdk& AttributionSdk::Current() { return *Slot(); }
void AttributionSdk::Install(std::shared_ptr<AttributionSdk> sdk) {
    Slot() = sdk ? std::move(sdk) : std::make_shared<DesktopAttributionSdk>();
}
