#pragma once
// An initialisation hook of the boot; nothing to set up on this platform.
class FirebaseProxy {
public:
    static void Init() {}
};
