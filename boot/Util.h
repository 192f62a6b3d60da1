#pragma once
// Device facts, digests, QR codes and scene-node helpers for the shell and its scripts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/MethodExtension.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"

class Util {
public:
    // "None" (unreachable), "Wifi" (a local network) or "Carrier" (a mobile data network).
    static std::string GetNetworkType();
    // The screen diagonal in inches below 7 (from the display's size and dots per inch).
    static bool IsPhone();
    static bool IsPhone(int widthPixels, int heightPixels, float dpi);
    // The hardware address (upper-case hex digits) of the first interface that has one; "".
    static std::string GetMacAddress();
    // "IOS", "Android" or "PC".
    static std::string GetPlatformStr();

    static std::string md5(const std::string& source);
    // Throws engine::LuaError("md5file() fail,error:" + cause) when the file cannot be read, so a
    // script sees exactly that message (no member prefix).
    static std::string md5file(const std::string& file);

    // A QR code of `str` (UTF-8, error correction L) scaled into width x height with a quiet
    // margin of at least one module, black modules on white: a new texture (owned by the
    // caller; scripts own it through its handle), or nullptr and an error line when the size is
    // outside 1..4096 or too small for the code.
    static std::shared_ptr<engine::Texture> GetQRCode(const std::string& str, int width, int height);
    // The same code as RGBA bytes, rows from the top (empty on failure).
    static std::vector<uint8_t> GenerateQRCode(const std::string& formatStr, int width, int height);
    // The same code as colours, rows from the bottom as texture coordinates run: what scripts
    // get from Util.GenerateQRCode.
    static std::vector<engine::Color> GenerateQRCodeColors(const std::string& formatStr, int width, int height);

    // Re-parents the child without keeping its world placement and resets its local placement.
    static void AddChild(engine::Transform* parentTrs, engine::Transform* childTrs);
    // Puts text on the system clipboard; false when there is no clipboard (headless runs).
    static bool CopyToClipboard(const std::string& content);

    template <class T>
    static T* GetOrAddComponent(engine::Node* node, bool needAdd) {
        if (!node) return nullptr;
        if (T* c = node->GetComponent<T>()) return c;
        return needAdd ? node->AddComponent<T>() : nullptr;
    }
    // `childName` as a path below the node, else a depth-first search of the children where
    // each level tries the path first.
    static engine::Node* FindTheChild(engine::Node* goParent, const std::string& childName);
    template <class T>
    static T* GetComponent(engine::Node* goParent, const std::string& childName, bool needAdd) {
        if (!goParent) return nullptr;
        engine::Node* n = childName.empty() ? goParent : FindTheChild(goParent, childName);
        return GetOrAddComponent<T>(n, needAdd);
    }
    template <class T>
    static T* AddComponent(engine::Node* goParent, const std::string& childName, bool needAdd) {
        engine::Node* n = FindTheChild(goParent, childName);
        return n ? GetOrAddComponent<T>(n, needAdd) : nullptr;
    }
    // A copy of `obj` at the origin, active, attached under `parent` with AddChild when given.
    static engine::Node* Clone(engine::Node* obj, engine::Node* parent);

    static void Register(engine::TypeRegistry& r);
};
