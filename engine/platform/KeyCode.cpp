/*
 * Converts key codes to names and back by searching one table, which is also handed out whole. A
 * key missing from the table cannot be found by name, and its code is reported as "None".
 */
#include "engine/platform/KeyCode.h"

#include <iterator>

namespace engine {
namespace {
// Builds the text and the enumerator from one token, so the two cannot differ.
#define K(n) {#n, KeyCode::n}
const std::pair<const char*, KeyCode> kKeys[] = {
    K(None), K(Backspace), K(Tab), K(Return), K(Escape), K(Space),
    K(Alpha0), K(Alpha1), K(Alpha2), K(Alpha3), K(Alpha4), K(Alpha5), K(Alpha6), K(Alpha7), K(Alpha8), K(Alpha9),
    K(A), K(B), K(C), K(D), K(E), K(F), K(G), K(H), K(I), K(J), K(K), K(L), K(M), K(N), K(O), K(P), K(Q), K(R),
    K(S), K(T), K(U), K(V), K(W), K(X), K(Y), K(Z), K(Delete),
    K(UpArrow), K(DownArrow), K(RightArrow), K(LeftArrow), K(Home), K(End), K(PageUp), K(PageDown),
    K(F1), K(F2), K(F3), K(F4), K(F5), K(F6), K(F7), K(F8), K(F9), K(F10), K(F11), K(F12),
    K(RightShift), K(LeftShift), K(RightControl), K(LeftControl), K(RightAlt), K(LeftAlt),
    K(Mouse0), K(Mouse1), K(Mouse2),
};
#undef K
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // The match is exact and case-sensitive: "A" is found, "a" is not.
    for (auto& [n, k] : kKeys)
        if (name == n) return k;
    return std::nullopt;
}

const char* KeyCodeName(KeyCode key) {
    for (auto& [n, k] : kKeys)
        if (k == key) return n;
    return "None";
}

const std::pair<const char*, KeyCode>* KeyCodeTable(int& count) {
    count = static_cast<int>(std::size(kKeys));
    // The table is static, so the pointer stays valid and the caller must not free it.
    return kKeys;
}

}  // namespace engine
