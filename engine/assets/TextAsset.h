#pragma once
// A text asset: scripts, JSON and plain text. Its name is the file name without extension.
#include <string>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class TypeBuilder;

class TextAsset : public Object {
    SPROUT_OBJECT(TextAsset, Object)
public:
    TextAsset() = default;
    TextAsset(std::string name, std::string text) : text_(std::move(text)) { SetName(std::move(name)); }
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    static void Reflect(TypeBuilder<TextAsset>& t);

private:
    std::string text_;
};

}  // namespace engine
