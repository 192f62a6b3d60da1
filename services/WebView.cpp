/*
 * Hands addresses to the platform and turns page navigation under the message scheme into
 * onMessage calls.
 */
#include "services/WebView.h"

#include <string_view>

#include "engine/platform/Platform.h"

bool WebView::Load(const std::string& url) {
    address = url;
    visible = true;
    constexpr std::string_view kFile = "file://";
    if (std::string_view(url).substr(0, kFile.size()) == kFile)
        return engine::Platform::Get().OpenLocalFile(url.substr(kFile.size()));
    return engine::Platform::Get().OpenUrl(url);
}

void WebView::PageRequestsClose() {
    visible = false;
    if (onClose) onClose();
}

std::string WebView::MessagePath(const std::string& url) {
    const std::string prefix = std::string(kMessageScheme) + "://";
    if (url.compare(0, prefix.size(), prefix) != 0) return "";
    std::string rest = url.substr(prefix.size());
    // Drops the query and fragment: "show/item?id=1" after the prefix yields "show/item".
    size_t end = rest.find_first_of("?#");
    if (end != std::string::npos) rest.resize(end);
    return rest;
}

bool WebView::PageNavigates(const std::string& url) {
    const std::string prefix = std::string(kMessageScheme) + "://";
    if (url.compare(0, prefix.size(), prefix) != 0) return false;
    // A matching address counts as handled and returns true even when no onMessage is set.
    if (onMessage) onMessage(MessagePath(url));
    return true;
}
