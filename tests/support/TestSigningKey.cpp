/*
 * Generates the key pair and writes both files in the constructor, which throws if any step fails.
 */
#include "tests/support/TestSigningKey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <stdexcept>

namespace test_support {

TestSigningKey::TestSigningKey(const std::string& dir, const std::string& name)
    : privateFile(dir + "/" + name + ".pem"), publicFile(dir + "/" + name + ".pub.pem") {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key) throw std::runtime_error("cannot make an Ed25519 key");
    bool ok = false;
    if (std::FILE* f = std::fopen(privateFile.c_str(), "wb")) {
        ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        // fclose stands first so the file is closed even after a failed write; a failed close also
        // clears `ok`.
        ok = std::fclose(f) == 0 && ok;
    }
    // A failed private write gives null here, so no public file is opened.
    if (std::FILE* f = ok ? std::fopen(publicFile.c_str(), "wb") : nullptr) {
        ok = PEM_write_PUBKEY(f, key) == 1;
        ok = std::fclose(f) == 0 && ok;
    } else {
        ok = false;
    }
    // Freed before the throw, so both outcomes release the key.
    EVP_PKEY_free(key);
    if (!ok) throw std::runtime_error("cannot write the key files in '" + dir + "'");
}

}  // namespace test_support
