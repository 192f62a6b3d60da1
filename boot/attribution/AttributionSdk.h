#pragma once
// The install-attribution SDK as the boot uses it: read device identifiers, configure, set the
// app secret, start, track events. Platforms provide their implementation; desktop builds and
// tests use DesktopAttributionSdk, which records what it was given.
#include <memory>

#include "boot/attribution/AttributionTypes.h"

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    // Asks the SDK to read the device's IMEI and OAID identifiers (not on every channel).
    virtual void ReadImei() = 0;
    virtual void ReadOaid() = 0;
    virtual void Configure(const AttributionConfig& config) = 0;
    virtual void SetAppSecret(const AttributionSecret& secret) = 0;
    virtual void Start() = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;

    // The SDK of this process (a DesktopAttributionSdk until one is set).
    static AttributionSdk& Current();
    static void SetCurrent(std::unique_ptr<AttributionSdk> sdk);
};
