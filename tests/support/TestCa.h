#pragma once
// A certificate authority made at test time, and server certificates it signs.
// Keys are EC P-256 (fast to generate); files are PEM in a temporary folder.
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace test_support {

struct ServerCert {
    std::string certPath;
    std::string keyPath;
};

class TestCa {
public:
    TestCa();
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // The CA certificate (a CA bundle for clients).
    const std::string& CaPath() const { return caPath_; }
    // A server certificate valid for `names` (DNS names or IP addresses).
    ServerCert Issue(const std::vector<std::string>& names = {"127.0.0.1", "localhost"});

private:
    TempDir dir_;
    std::string caPath_;
    void* caKey_ = nullptr;
    void* caCert_ = nullptr;
    int serial_ = 1;
};

}  // namespace test_support
