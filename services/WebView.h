#pragma once
// Our own small web view. This machine has no embedded browser, so the desktop form opens web
// addresses (http, https) in the system browser through the platform (no shell is involved)
// and local pages, files inside the read-only content folder, in the system's viewer. It keeps
// the frame it was given, whether it is shown, the address it loaded and the page's two
// messages to the app: "close the view" and "a message with an address", which an embedded
// browser raises (and tests raise by hand).
#include <functional>
#include <string>

#include "engine/core/Math.h"

class WebView {
public:
    // A message address: scheme "sprout" ("sprout://path?query"); the path is what the app gets.
    static constexpr const char* kMessageScheme = "sprout";

    engine::Rect frame;
    bool visible = false;
    std::string address;  // the last address loaded

    // Loads and shows at once. False when the platform refused the address.
    bool Load(const std::string& url);
    void Show() { visible = true; }
    void Hide() { visible = false; }

    std::function<void()> onClose;                     // the page asked to close the view
    std::function<void(const std::string&)> onMessage;  // the path of a message address

    // The page's side: asks to close, or navigates to an address. A message address is handed
    // to onMessage (true); any other address is not a message (false).
    void PageRequestsClose();
    bool PageNavigates(const std::string& url);
    // The path of a message address ("sprout://a/b?x=1" -> "a/b"), or "" for other addresses.
    static std::string MessagePath(const std::string& url);
};
