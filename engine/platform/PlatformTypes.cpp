/*
 * Publishes screen, application, device and clipboard access as static classes in a type registry,
 * plus the key codes as an enumeration. The lambdas capture nothing and ask Platform::Get() on
 * each access, so none of them holds a platform across a restart. An access made while no platform
 * runs starts a headless one.
 */
#include "engine/platform/PlatformTypes.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPlatformTypes(TypeRegistry& r) {
    // Screen is the first class registered below, so finding it stands for the whole set.
    if (r.Find("Screen")) return;
    r.Static("Screen")
        .StaticProperty("width", [] { return Platform::Get().ScreenWidth(); })
        .StaticProperty("height", [] { return Platform::Get().ScreenHeight(); })
        .StaticProperty("dpi", [] { return Platform::Get().Dpi(); })
        .StaticMethod("SetResolution", [](int w, int h) { Platform::Get().SetScreenSize(w, h); });
    r.Static("Application")
        .StaticProperty("platform", [] { return Platform::Get().PlatformName(); })
        .StaticProperty("systemLanguage", [] { return Platform::Get().SystemLocale(); })
        .StaticProperty("isHeadless", [] { return Platform::Get().IsHeadless(); })
        .StaticMethod("OpenURL", [](std::string url) { return Platform::Get().OpenUrl(url); })
        .StaticMethod("Quit", [] { Platform::Get().RequestQuit(); });
    r.Static("SystemInfo")
        .StaticProperty("systemMemorySize", [] { return Platform::Get().SystemMemoryMB(); })
        .StaticProperty("processorCount", [] { return Platform::Get().ProcessorCount(); })
        .StaticProperty("operatingSystem", [] { return Platform::Get().OperatingSystem(); })
        .StaticProperty("deviceModel", [] { return Platform::Get().DeviceModel(); });
    // This property is registered with a second function, the setter, so assigning to it replaces
    // the clipboard text.
    r.Static("GUIUtility")
        .StaticProperty("systemCopyBuffer", [] { return Platform::Get().GetClipboard(); },
                        [](std::string text) { Platform::Get().SetClipboard(text); });
    int count = 0;
    // KeyCodeTable writes the number of entries into count, so the loop may read count only after
    // this call.
    const auto* table = KeyCodeTable(count);
    std::vector<std::pair<std::string, int64_t>> values;
    for (int i = 0; i < count; ++i) values.emplace_back(table[i].first, static_cast<int64_t>(table[i].second));
    r.Enum("KeyCode", std::move(values));
}

}  // namespace engine
