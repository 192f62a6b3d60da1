#pragma once
// Server certificate policy of every content, API and statistics request: the standard
// verification of the chain of trust and the host name, never switched off. The trusted
// authorities are the system's, or the CA bundle of the HTTP settings when one is set.
#include <string>

#include "engine/net/HttpRequest.h"

class CertHandler {
public:
    // Attaches the policy to a request (the transport always verifies; nothing can lower it).
    void Apply(engine::HttpRequest& request) const;
    // Validates a PEM certificate chain (server certificate first) for `hostName` (a DNS name or
    // an IP address) against the trusted authorities.
    bool ValidateCertificate(const std::string& certificateData, const std::string& hostName) const;
};
