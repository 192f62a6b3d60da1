#pragma once
// The install-attribution service as the rest of the shell sees it: a device id and the tracker
// token of the install's attribution. Builds without the SDK (desktop) have neither, so both are
// "". A build with the SDK installs its own implementation at start-up.
#include <memory>
#include <string>

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual std::string Adid() { return ""; }
    virtual std::string TrackerToken() { return ""; }

    static AttributionSdk& Current();
    static void Install(std::shared_ptr<AttributionSdk> sdk);  // nullptr: none
};
