#pragma once
// A stable identifier of this device for this application: the MD5 of the machine's id with an
// application salt (the raw machine id never leaves the device), or, where there is none, a
// random id kept in the persistent data folder.
#include <string>

class DeviceIdentity {
public:
    static std::string UniqueIdentifier();
};
