#pragma once
// The install-attribution SDK as the shell uses it: the boot asks it to read device identifiers,
// configures it, sets the app secret, starts it and tracks the start event; platform values and
// statistics read its device id and the tracker token of the install. Builds with the SDK
// install their implementation at start-up; desktop builds (and tests) use
// DesktopAttributionSdk, which records what it is given, sends nothing, and has neither a
// device id nor a tracker token ("").
#include <memory>
#include <string>

#include "boot/attribution/AttributionTypes.h"

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    // Asks the SDK to read the device's IMEI and OAID identifiers (not on every channel).
    virtual void ReadImei() {}
    virtual void ReadOaid() {}
    virtual void Configure(const AttributionConfig& config) {}
    virtual void SetAppSecret(const AttributionSecret& secret) {}
    virtual void Start() {}
    virtual void TrackEvent(const AttributionEvent& event) {}

    virtual std::string Adid() { return ""; }
    virtual std::string TrackerToken() { return ""; }

    // The SDK of this process (a DesktopAttributionSdk until one is installed).
    static AttributionSdk& Current();
    static void Install(std::shared_ptr<AttributionSdk> sdk);  // nullptr: the desktop one again
};
