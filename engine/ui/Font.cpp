/*
 * Opens a font file through SDL2_ttf on demand and measures or rasterises single lines with it.
 * Measuring, line spacing and rendering all go through Open, which starts the library and caches
 * faces. When Open yields no face, the two measures fall back to estimates from the size, while
 * rendering returns an empty bitmap. The shared default font is created on first use and lives in
 * a static until it is released or its path changes.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#ifdef SPROUT_HAVE_TTF
#include <SDL_ttf.h>
#endif

namespace engine {
namespace {
constexpr int kMinSize = 1, kMaxSize = 512;
std::string& DefaultPath() {
    static std::string path;
    return path;
}
std::unique_ptr<Font>& DefaultFont() {
    static std::unique_ptr<Font> font;
    return font;
}
const char* const kCandidates[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
}  // namespace

// Owns one SDL2_ttf handle and closes it. Being defined here, it keeps the SDL2_ttf types out of
// the header.
struct Font::Face {
#ifdef SPROUT_HAVE_TTF
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
#endif
};

Font::Font() = default;
Font::Font(std::string path) : path_(std::move(path)) {}

// Defined here because destroying faces_ needs the complete Face type.
Font::~Font() = default;

bool Font::IsUsable() const {
#ifdef SPROUT_HAVE_TTF
    return !failed_ && !path_.empty();
#else
    return false;
#endif
}

Font::Face* Font::Open(int size, FontStyle style) {
#ifdef SPROUT_HAVE_TTF
    if (failed_ || path_.empty()) return nullptr;
    size = std::clamp(size, kMinSize, kMaxSize);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
        // A failure is final for this Font: later calls return at once instead of retrying and
        // logging on each label.
        failed_ = true;
        return nullptr;
    }
    // Styles run from 0 to 3, so four keys per size cannot collide: 16 bold is 65, 17 normal is
    // 68.
    int key = size * 4 + static_cast<int>(style);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    face->font = TTF_OpenFont(path_.c_str(), size);
    if (!face->font) {
        Log::Error("text: cannot open the font '" + path_ + "': " + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    int s = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(face->font, s);
    return faces_.emplace(key, std::move(face)).first->second.get();
#else
    (void)size;
    (void)style;
    return nullptr;
#endif
}

int Font::MeasureWidth(std::string_view text, int size, FontStyle style) {
    if (text.empty()) return 0;
#ifdef SPROUT_HAVE_TTF
    if (Face* f = Open(size, style)) {
        int w = 0, h = 0;
        // A string_view need not end in a zero byte, which the C call relies on, hence the copy.
        std::string s(text);
        if (TTF_SizeUTF8(f->font, s.c_str(), &w, &h) == 0) return w;
    }
#endif
    // The estimate is half the size per byte, not per character: 4 bytes at size 16 give 32.
    return static_cast<int>(text.size()) * std::clamp(size, kMinSize, kMaxSize) / 2;
}

int Font::LineSkip(int size) {
#ifdef SPROUT_HAVE_TTF
    if (Face* f = Open(size, FontStyle::Normal)) return TTF_FontLineSkip(f->font);
#endif
    return std::clamp(size, kMinSize, kMaxSize) * 5 / 4;
}

Bitmap Font::RenderLine(std::string_view text, int size, FontStyle style) {
#ifdef SPROUT_HAVE_TTF
    Face* f = Open(size, style);
    if (!f || text.empty()) return {};
    std::string s(text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f->font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return {};
    // Fixes the byte order to four bytes per pixel, as the row copy below expects. The first
    // surface is freed before the check, so a failed conversion does not leak it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return {};
    Bitmap out(rgba->w, rgba->h);
    if (!out.Empty()) {
        SDL_LockSurface(rgba);
        // Rows are copied one by one because the surface's pitch may be larger than width times 4.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.Row(y), static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return out;
#else
    (void)text;
    (void)size;
    (void)style;
    return {};
#endif
}

void Font::SetDefaultPath(std::string path) {
    DefaultPath() = std::move(path);
    // Dropping the cached font makes the next Default call use the new path; pointers obtained
    // earlier become invalid.
    DefaultFont().reset();
}

Font* Font::Default() {
    auto& f = DefaultFont();
    if (!f) {
        std::string path = DefaultPath();
        // A path that was set wins without an existence check; the candidates are tried in order
        // only when there is none.
        if (path.empty())
            for (const char* c : kCandidates)
                if (std::filesystem::exists(c)) {
                    path = c;
                    break;
                }
        if (path.empty()) Log::Warning("text: no default font found; labels without a font draw nothing");
        // A Font is created even with an empty path, so callers get an object that is not usable
        // rather than null, and the warning is not repeated on each call.
        f = std::make_unique<Font>(path);
        f->SetName("Default");
    }
    return f.get();
}

void Font::ReleaseDefault() { DefaultFont().reset(); }

void Font::Reflect(TypeBuilder<Font>& t) {
    t.Base<Object>().Property("path", [](Font* f) { return f->Path(); });
}

}  // namespace engine
