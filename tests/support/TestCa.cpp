/*
 * Creates a throwaway certificate authority and issues server certificates signed by it, so TLS
 * tests need no stored keys. The constructor builds the self-signed root and writes its
 * certificate as PEM; its key stays in memory for Issue. Issue makes a new key and certificate per
 * call and returns the paths of the two files. OpenSSL or file failures that are checked end in an
 * exception.
 */
#include "tests/support/TestCa.h"

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace test_support {
namespace {

EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!key) throw std::runtime_error("key generation failed");
    return key;
}

// Some values are computed from the certificates in the context: "hash" needs the subject's public
// key, so NewCert sets the key first. For the root, cert and issuer are the same.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("bad certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* NewCert(EVP_PKEY* key, const std::string& cn, int serial) {
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago, which tolerates small clock differences, until a week from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    // This pointer belongs to the certificate: adding to it changes the certificate, and it must
    // not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    return cert;
}

// A null cert or key is skipped, so callers can write either one alone; the key is written
// unencrypted.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    if (cert) PEM_write_X509(f, cert);
    if (key) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

bool IsIp(const std::string& s) {
    unsigned char buf[16];
    return inet_pton(AF_INET, s.c_str(), buf) == 1 || inet_pton(AF_INET6, s.c_str(), buf) == 1;
}

}  // namespace

TestCa::TestCa() {
    EVP_PKEY* key = NewKey();
    X509* cert = NewCert(key, "Sprout Test CA", serial_++);
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    AddExt(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExt(cert, cert, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the names and extensions set above.
    if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("CA signing failed");
    caPath_ = dir_.File("ca.pem");
    WritePem(caPath_, cert, nullptr);
    caKey_ = key;
    caCert_ = cert;
}

TestCa::~TestCa() {
    X509_free(static_cast<X509*>(caCert_));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(caKey_));
}

ServerCert TestCa::Issue(const std::vector<std::string>& names) {
    auto* caCert = static_cast<X509*>(caCert_);
    auto* caKey = static_cast<EVP_PKEY*>(caKey_);
    EVP_PKEY* key = NewKey();
    // Taken once and used for both the certificate and the file names, so a later Issue doesn't
    // overwrite earlier files.
    const int serial = serial_++;
    X509* cert = NewCert(key, names.empty() ? "server" : names.front(), serial);
    // Must equal the root's subject, or clients can't build the chain.
    X509_set_issuer_name(cert, X509_get_subject_name(caCert));
    std::string san;
    for (const auto& n : names) {
        if (!san.empty()) san += ",";
        san += (IsIp(n) ? "IP:" : "DNS:") + n;
    }
    AddExt(cert, caCert, NID_basic_constraints, "critical,CA:FALSE");
    AddExt(cert, caCert, NID_ext_key_usage, "serverAuth");
    if (!san.empty()) AddExt(cert, caCert, NID_subject_alt_name, san.c_str());
    if (!X509_sign(cert, caKey, EVP_sha256())) throw std::runtime_error("server certificate signing failed");
    ServerCert out{dir_.File("server" + std::to_string(serial) + ".pem"), dir_.File("server" + std::to_string(serial) + ".key")};
    WritePem(out.certPath, cert, nullptr);
    WritePem(out.keyPath, nullptr, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace test_support
