/*
 * Answers device questions through getifaddrs and SDL, and gives C++ callers and scripts digests,
 * QR codes and node operations. The QR functions share one rasteriser: GenerateQRCode() paints
 * RGBA rows, and GetQRCode() and GenerateQRCodeColors() convert its buffer, taking an empty one as
 * failure. IsPhone() without arguments and CopyToClipboard() need SDL video initialised beforehand
 * and return false otherwise. Clone() places its copy through AddChild() when it has a parent.
 */
#include "boot/Util.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <qrencode.h>
#include <sys/socket.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "boot/Log.h"
#include "boot/PlatformConfig.h"
#include "engine/core/Log.h"
#include "engine/lua/LuaError.h"
#include "engine/net/Md5.h"

namespace {

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Matches by prefix because the system appends an index, as in "rmnet0" or "ppp1".
bool IsCarrierInterface(const std::string& name) {
    return StartsWith(name, "wwan") || StartsWith(name, "rmnet") || StartsWith(name, "ppp") || StartsWith(name, "ccmni") ||
           StartsWith(name, "pdp_ip");
}

}  // namespace

std::string Util::GetNetworkType() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "None";
    bool lan = false, carrier = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || !a->ifa_name) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        // An interface counts only when it is up, running and not loopback; otherwise "lo" alone
        // would pass for a network.
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        (IsCarrierInterface(a->ifa_name) ? carrier : lan) = true;
    }
    freeifaddrs(list);
    // A local interface wins over a carrier one when both are up. Whatever is not named like a
    // carrier interface counts as local, so wired Ethernet also gives "Wifi".
    return lan ? "Wifi" : carrier ? "Carrier" : "None";
}

bool Util::IsPhone(int widthPixels, int heightPixels, float dpi) {
    if (dpi == 0.f) return false;
    // The squares are summed in 64 bits, since large pixel counts would overflow an int. For 1080
    // x 1920 at 400 dpi the diagonal is about 2203 pixels, or 5.5 inches, so the result is true.
    const int64_t w = widthPixels, h = heightPixels;
    const float diagonal = static_cast<float>(std::sqrt(static_cast<double>(w * w + h * h)));
    const float inches = diagonal / dpi;
    return !(inches >= 7.0f);  // below 7, or undefined
}

bool Util::IsPhone() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;  // no display: a desktop without screen facts
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return false;
    float ddpi = 0;
    // A failed query leaves 0, which the other overload answers with false before it divides.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
    return IsPhone(mode.w, mode.h, ddpi);
}

std::string Util::GetMacAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    std::string found;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !a->ifa_name) continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        // An address longer than the field that holds it is treated as having no bytes; allZero
        // then stays true and the text is empty.
        const size_t len = ll->sll_halen <= sizeof ll->sll_addr ? ll->sll_halen : 0;
        bool allZero = true;
        for (size_t i = 0; i < len; ++i) allZero &= ll->sll_addr[i] == 0;
        const std::string text = allZero ? "" : engine::Md5::ToHex(ll->sll_addr, len, true);
        ::Log::Infor(std::string(a->ifa_name) + " " + text);
        // The first nonzero address ends the search, and so does an interface named "en0" even
        // when its text is empty, in which case the result is "".
        if (!text.empty() || std::string(a->ifa_name) == "en0") {
            found = text;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

std::string Util::GetPlatformStr() {
    switch (PlatformConfig::Built()) {
        case BuildPlatform::Android: return "Android";
        case BuildPlatform::IOS: return "IOS";
        case BuildPlatform::PC: break;
    }
    return "PC";
}

std::string Util::md5(const std::string& source) { return engine::Md5::Hex(source); }

std::string Util::md5file(const std::string& file) {
    std::string error;
    // An empty digest is the failure signal; `error` then carries the cause.
    std::string hex = engine::Md5::FileHex(file, &error);
    // Raised to scripts as the bare message: it starts with "md5file() fail,error:".
    if (hex.empty()) throw engine::LuaError("md5file() fail,error:" + error, "", "");
    return hex;
}

std::vector<uint8_t> Util::GenerateQRCode(const std::string& formatStr, int width, int height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
        engine::Log::Error("GenerateQRCode: size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
        return {};
    }
    // Version 0 lets libqrencode pick the smallest symbol that fits. The length is passed
    // explicitly, so zero bytes inside the text are encoded too. The deleter frees the symbol on
    // every return below.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(static_cast<int>(formatStr.size()), reinterpret_cast<const unsigned char*>(formatStr.data()), 0, QR_ECLEVEL_L),
        QRcode_free);
    if (!code) {
        engine::Log::Error("GenerateQRCode: the text cannot be encoded (" + std::to_string(formatStr.size()) + " bytes)");
        return {};
    }
    const int modules = code->width;
    const int withMargin = modules + 2;  // one quiet module on each side
    // Whole pixels per module, from the tighter side, keep the modules square. A 21-module code in
    // 256 x 256 gives 256 / 23 = 11, so the code covers 231 pixels.
    const int scale = std::min(width / withMargin, height / withMargin);
    if (scale < 1) {
        engine::Log::Error("GenerateQRCode: " + std::to_string(width) + "x" + std::to_string(height) + " is too small for " +
                           std::to_string(withMargin) + " modules");
        return {};
    }
    // Centres the code; what the division left over widens the margin. In the 256-pixel example
    // left is (256 - 231) / 2 = 12, at least one module of 11.
    const int left = (width - modules * scale) / 2;
    const int top = (height - modules * scale) / 2;
    // Filling with 255 makes each pixel opaque white, so the loops below paint only the black
    // modules and leave alpha alone.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (int my = 0; my < modules; ++my)
        for (int mx = 0; mx < modules; ++mx) {
            // Only bit 0 tells black from white; libqrencode uses the higher bits to mark what
            // kind of module it is.
            if (!(code->data[my * modules + mx] & 1)) continue;
            for (int y = top + my * scale; y < top + (my + 1) * scale; ++y)
                for (int x = left + mx * scale; x < left + (mx + 1) * scale; ++x) {
                    uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                    p[0] = p[1] = p[2] = 0;
                }
        }
    return rgba;
}

std::shared_ptr<engine::Texture> Util::GetQRCode(const std::string& str, int width, int height) {
    std::vector<uint8_t> rgba = GenerateQRCode(str, width, height);
    if (rgba.empty()) return nullptr;
    engine::Bitmap image(width, height);
    // The buffer holds exactly width * height * 4 bytes, four per pixel with no row padding, and
    // the bitmap must be laid out the same way.
    std::copy(rgba.begin(), rgba.end(), image.Data());
    auto texture = std::make_shared<engine::Texture>(std::move(image));
    texture->SetName("QRCode");
    return texture;
}

std::vector<engine::Color> Util::GenerateQRCodeColors(const std::string& formatStr, int width, int height) {
    std::vector<uint8_t> rgba = GenerateQRCode(formatStr, width, height);
    std::vector<engine::Color> colors;
    if (rgba.empty()) return colors;
    colors.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The source rows run from the top, so reading them in reverse puts the bottom row first.
    for (int y = height - 1; y >= 0; --y)  // rows from the bottom, as texture coordinates run
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            colors.push_back(engine::Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f});
        }
    return colors;
}

void Util::AddChild(engine::Transform* parentTrs, engine::Transform* childTrs) {
    if (!childTrs) return;
    childTrs->SetParent(parentTrs, false);
    childTrs->SetLocalPosition(engine::Vector3::Zero());
    childTrs->SetLocalScale(engine::Vector3::One());
    childTrs->SetLocalRotation(engine::Quaternion::Identity());
}

bool Util::CopyToClipboard(const std::string& content) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(content.c_str()) == 0;
}

// The search finishes one child's whole subtree before the next child, so with duplicate names a
// deep match under an earlier child beats a shallower one under a later child.
engine::Node* Util::FindTheChild(engine::Node* goParent, const std::string& childName) {
    if (!goParent) return nullptr;
    if (engine::Node* direct = goParent->Find(childName)) return direct;
    for (const auto& child : goParent->Children())
        if (engine::Node* n = FindTheChild(child.get(), childName)) return n;
    return nullptr;
}

// The new node is put at the world origin first, which is its final placement when there is no
// parent. With a parent, AddChild() resets the local values instead, including the scale, which is
// otherwise left alone.
engine::Node* Util::Clone(engine::Node* obj, engine::Node* parent) {
    if (!obj) return nullptr;
    engine::Node* copy = obj->Instantiate(nullptr);
    if (!copy) return nullptr;
    copy->GetTransform()->SetPosition(engine::Vector3::Zero());
    copy->GetTransform()->SetRotation(engine::Quaternion::Identity());
    copy->SetActive(true);
    if (parent) AddChild(parent->GetTransform(), copy->GetTransform());
    return copy;
}

// IsPhone goes through a lambda because its name is overloaded and its plain address would be
// ambiguous. Scripts get the colour version under the name GenerateQRCode, not the byte version.
void Util::Register(engine::TypeRegistry& r) {
    r.Static("Util")
        .StaticMethod("GetNetworkType", [] { return GetNetworkType(); })
        .StaticMethod("IsPhone", [] { return IsPhone(); })
        .StaticMethod("GetMacAddress", &Util::GetMacAddress)
        .StaticMethod("GetPlatformStr", &Util::GetPlatformStr)
        .StaticMethod("md5", &Util::md5)
        .StaticMethod("md5file", &Util::md5file)
        .StaticMethod("GetQRCode", &Util::GetQRCode)
        .StaticMethod("GenerateQRCode", &Util::GenerateQRCodeColors)
        .StaticMethod("CopyToClipboard", &Util::CopyToClipboard)
        .StaticMethod("FindTheChild", &Util::FindTheChild)
        .StaticMethod("Clone", &Util::Clone);
}
