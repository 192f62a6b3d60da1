#pragma once
// The attribution SDK of desktop builds: nothing leaves the machine. It records the calls (for
// tests and tools) and writes one information line when started, without any credential.
#include <string>
#include <vector>

#include "boot/AttributionSdk.h"

class DesktopAttributionSdk : public AttributionSdk {
public:
    void ReadImei() override { imeiRequested = true; }
    void ReadOaid() override { oaidRequested = true; }
    void Configure(const AttributionConfig& config) override;
    void SetAppSecret(const AttributionSecret& secret) override;
    void Start() override;
    void TrackEvent(const AttributionEvent& event) override;

    bool imeiRequested = false;
    bool oaidRequested = false;
    bool configured = false;
    AttributionConfig config;
    bool secretSet = false;
    AttributionSecret secret;
    bool started = false;
    std::vector<AttributionEvent> events;  // tracked after Start
};
