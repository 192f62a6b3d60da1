/*
 * Holds the one installed AndroidRuntime in a function-local slot and turns native values into
 * text for logging.
 */
#include "boot/NativeClass.h"

#include "boot/util/StringHelper.h"

namespace {
std::shared_ptr<AndroidRuntime>& RuntimeSlot() {
    static std::shared_ptr<AndroidRuntime> runtime;
    return runtime;
}
}  // namespace

std::shared_ptr<AndroidRuntime> AndroidRuntime::Current() { return RuntimeSlot(); }
void AndroidRuntime::Install(std::shared_ptr<AndroidRuntime> runtime) { RuntimeSlot() = std::move(runtime); }

std::string NativeValueText(const NativeValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            // monostate has no text form, so it becomes "" here and only real values reach
            // StringHelper::Text.
            if constexpr (std::is_same_v<X, std::monostate>)
                return "";
            else
                return StringHelper::Text(x);
        },
        v);
}
