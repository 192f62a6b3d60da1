/*
 * Opens a web page or a local content page for a UI node, passing an address to the view only
 * after it is checked. OnStart and LoadUrl both go through CreateWebView, so whichever runs first
 * makes the one view. What the page asks for comes back through the view's two callbacks to the
 * ActionEx stored by the latest LoadUrl.
 */
#include "services/WebviewController.h"

#include <filesystem>

#include "boot/PathHelper.h"
#include "engine/core/Log.h"
#include "engine/core/PathRules.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

void WebviewController::OnStart() { CreateWebView(); }

void WebviewController::CreateWebView() {
    if (view_) return;
    view_ = std::make_unique<WebView>();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) {
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are opposite ones: (10, 20) and (110, 70) give a frame at 10, 20 that is
        // 100 wide and 50 high.
        view_->frame = engine::Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    // Both callbacks test self and cb_ when they run, so a page event with no callback stored is
    // dropped.
    engine::Ref<WebviewController> self(this);
    view_->onClose = [self] {
        if (self && self->cb_) self->cb_(engine::Value("OnWebClose"));
    };
    view_->onMessage = [self](const std::string& path) {
        if (self && self->cb_) self->cb_(engine::Value(path));
    };
}

std::string WebviewController::LocalAddress(const std::string& path) {
    std::string root = PathHelper::AppResPath();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    auto resolved = engine::ResolveUnder(root, path);
    if (!resolved) return "";
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(*resolved, ec);
    if (ec) return "";
    return "file://" + abs.lexically_normal().string();
}

void WebviewController::LoadUrl(const std::string& url, bool isLocal, ActionEx cb) {
    engine::Log::Info("LoadUrl:" + url);
    CreateWebView();
    cb_ = std::move(cb);
    std::string address = url;
    if (!isLocal && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        engine::Log::Error("WebviewController: refused the address '" + url.substr(0, 200) +
                           "' (web pages are http or https addresses; local pages are paths)");
        return;
    }
    if (isLocal) {
        address = LocalAddress(url);
        if (address.empty()) {
            engine::Log::Error("WebviewController: refused the local page '" + url.substr(0, 200) +
                               "' (only paths inside the content folder are opened)");
            return;
        }
    }
    view_->Load(address);
    view_->Show();
}

void WebviewController::Reflect(engine::TypeBuilder<WebviewController>& t) {
    t.Base<engine::Component>()
        .Method("LoadUrl", &WebviewController::LoadUrl, engine::Optional{2})
        .Method("CreateWebView", &WebviewController::CreateWebView);
}
