#pragma once
// A web page in a UI rectangle (script API OpenWebView). The view (WebView) is made once, in
// the node's rectangle. Local pages are paths inside the read-only content folder; a path that
// leaves it (absolute, "..", backslashes) is refused with an error line and nothing is loaded;
// other pages must be http or https addresses.
#include <memory>
#include <string>

#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "services/WebView.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class WebviewController : public engine::Component {
    SPROUT_OBJECT(WebviewController, engine::Component)
public:
    // cb("OnWebClose") when the page closes the view; cb(path) for each message of the page.
    void LoadUrl(const std::string& url, bool isLocal, ActionEx cb);
    void CreateWebView();
    WebView* View() const { return view_.get(); }
    // The file:// address of a local page, or "" when the path is refused.
    static std::string LocalAddress(const std::string& path);

    static void Reflect(engine::TypeBuilder<WebviewController>& t);

protected:
    void OnStart() override;

private:
    std::unique_ptr<WebView> view_;
    ActionEx cb_;
};
