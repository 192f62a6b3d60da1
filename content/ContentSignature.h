#pragma once
// Optional signatures of bundle sets. `sprout-pack --sign KEY` writes beside each set's
// "Version.txt" a detached Ed25519 signature of its exact bytes, "Version.txt.sig" (one line of
// base64). When a public key is configured, the bundle manager downloads the signature with the
// version file and treats a version file without a valid signature as missing. Without a key
// nothing is checked and nothing more is downloaded.
//
// The key is a setting: a PEM file ("-----BEGIN PUBLIC KEY-----", Ed25519) named by the
// environment variable SPROUT_CONTENT_KEY, or set with SetPublicKeyFile (which overrides it).
// Keys are read when used; a key that cannot be read fails every check (never passes it).
#include <optional>
#include <string>
#include <string_view>

class ContentSignature {
public:
    static constexpr const char* SignatureFile = "Version.txt.sig";
    static constexpr const char* KeyVariable = "SPROUT_CONTENT_KEY";

    // The configured public key file, "" when none.
    static std::string PublicKeyFile();
    // "" restores the environment's setting.
    static void SetPublicKeyFile(std::string path);
    static bool Configured() { return !PublicKeyFile().empty(); }

    // "" when `signature` (the text of a signature file) is a valid signature of `text` by the
    // configured key; otherwise why not.
    static std::string Verify(std::string_view text, std::string_view signature);
    // The text of the signature file for `text`, signed with the Ed25519 private key in the PEM
    // file `privateKeyFile`; nullopt with `error` set when the key cannot be used.
    static std::optional<std::string> Sign(const std::string& privateKeyFile, std::string_view text, std::string* error);
};
