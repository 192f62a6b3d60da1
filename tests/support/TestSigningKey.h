#pragma once
// An Ed25519 key pair made at test time, written as PEM files (the private key as PKCS#8, the
// public key as SubjectPublicKeyInfo), for signed content.
#include <string>

namespace test_support {

struct TestSigningKey {
    std::string privateFile;  // <dir>/<name>.pem
    std::string publicFile;   // <dir>/<name>.pub.pem
    TestSigningKey(const std::string& dir, const std::string& name);
};

}  // namespace test_support
