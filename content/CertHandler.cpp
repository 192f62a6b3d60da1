/*
 * Verifies a PEM certificate chain for one host with OpenSSL. The first certificate read is the
 * server's, and those after it only help to build a path to a trusted authority. Only a result of
 * 1 from the final verification gives true. The owning pointers free the OpenSSL objects on each
 * early return.
 */
#include "content/CertHandler.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

#include "engine/net/HttpSettings.h"

void CertHandler::Apply(engine::HttpRequest&) const {}

bool CertHandler::ValidateCertificate(const std::string& certificateData, const std::string& hostName) const {
    if (certificateData.empty() || hostName.empty()) return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(certificateData.data(), static_cast<int>(certificateData.size())), BIO_free);
    if (!bio) return false;
    std::unique_ptr<X509, decltype(&X509_free)> leaf(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    if (!leaf) return false;
    // The stack takes over the certificates pushed to it, so its deleter frees them along with the
    // stack. Reading stops at the first null result, normally the end of the data.
    std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> chain(sk_X509_new_null(),
                                                                     [](STACK_OF(X509)* s) { sk_X509_pop_free(s, X509_free); });
    while (X509* more = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) sk_X509_push(chain.get(), more);

    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    const std::string ca = engine::HttpSettings::CaBundlePath();
    if (ca.empty() ? X509_STORE_set_default_paths(store.get()) != 1 : X509_STORE_load_file(store.get(), ca.c_str()) != 1) return false;
    X509_VERIFY_PARAM* param = X509_STORE_get0_param(store.get());
    if (X509_VERIFY_PARAM_set1_ip_asc(param, hostName.c_str()) != 1 && X509_VERIFY_PARAM_set1_host(param, hostName.c_str(), 0) != 1)
        return false;
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);

    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), chain.get()) != 1) return false;
    return X509_verify_cert(ctx.get()) == 1;
}
