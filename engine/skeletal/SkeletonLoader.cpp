/*
 * Turns skeleton JSON text into a SkeletonData, or into an error message that names the file and,
 * for bad content, the field. Load parses the text and hands the root to a reader, which fills the
 * data section by section: pages, regions, bones, slots, skins, events, animations. That order
 * matters, because later sections refer by name to entries of earlier ones, and the names are
 * resolved to indices or pointers as they are read. A bad value throws out of the nested calls;
 * Load catches it and returns null, so a partly filled skeleton never gets out.
 */
#include "engine/skeletal/SkeletonLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/reflect/SceneLoader.h"
#include "engine/render/Sprite.h"

namespace engine::skeletal {
namespace {

using Json = nlohmann::json;

// A type of its own lets Load tell these messages, which already carry the file name, from other
// exceptions, to which it has to add that name.
struct SkelLoadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one file, naming the field of the first problem it meets.
class SkelReader {
public:
    // Only a reference to the file name is kept, so the string must outlive the reader; Load's
    // parameter does. The resolver may be null, in which case pages are read without textures.
    SkelReader(const std::string& file, AssetResolver* resolver) : file_(file), resolver_(resolver) {}

    // Missing or null optional lists arrive as the shared null value, whose size is 0, so their
    // readers find no entries. Of the lists, only the bones are required.
    std::shared_ptr<SkeletonData> Read(const Json& root) {
        data_ = std::make_shared<SkeletonData>();
        if (!root.is_object()) Fail("", "the file is not a JSON object");
        if (root.contains("skeleton")) data_->name = String(root["skeleton"], "skeleton");
        ReadPages(Member(root, "pages", "pages", false));
        ReadRegions(Member(root, "regions", "regions", false));
        ReadBones(Member(root, "bones", "bones", true));
        ReadSlots(Member(root, "slots", "slots", false));
        ReadSkins(Member(root, "skins", "skins", false));
        ReadEvents(Member(root, "events", "events", false));
        ReadAnimations(Member(root, "animations", "animations", false));
        // Moving the pointer out leaves the reader without data, so a reader serves for one Read.
        return std::move(data_);
    }

private:
    // Builds messages such as "a.json: bones[2].parent: no bone 'arm' before this one"; with an
    // empty field the middle part is dropped. As it never returns, callers can use a checked value
    // right after the test.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw SkelLoadFailure(file_ + ": " + (field.empty() ? std::string() : field + ": ") + what);
    }

    // A static object, because Member and Array return references that must stay valid after the
    // call.
    static const Json& Null() {
        static const Json n;
        return n;
    }
    // Treats an explicit null like a missing key. `field` is the full path for the message, since
    // a JSON object doesn't know its own place; callers check beforehand that `obj` is an object.
    const Json& Member(const Json& obj, const char* key, const std::string& field, bool required) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) Fail(field, "missing");
            return Null();
        }
        return *it;
    }
    // Lets null through, so an optional list needs no test of its own; a list that must be there
    // is fetched with `required` set or tested for null by the caller.
    const Json& Array(const Json& v, const std::string& field) const {
        if (v.is_null()) return Null();
        if (!v.is_array()) Fail(field, "expected a list");
        if (v.size() > SkeletonLoader::kMaxKeys) Fail(field, "too many entries");
        return v;
    }
    void RequireObject(const Json& v, const std::string& field) const {
        if (!v.is_object()) Fail(field, "expected an object");
    }
    std::string String(const Json& v, const std::string& field) const {
        if (!v.is_string()) Fail(field, "expected a text");
        return v.get<std::string>();
    }
    // Checks the range as a double before narrowing, so the float can't become infinite; 1e9
    // itself passes and 1.1e9 fails.
    float Number(const Json& v, const std::string& field) const {
        if (!v.is_number()) Fail(field, "expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(field, "the number is out of range");
        return static_cast<float>(d);
    }
    // The fallback stands in only for a missing or null key. A value of the wrong type still
    // fails, and StringOr and BoolOr follow the same rule.
    float NumberOr(const Json& obj, const char* key, const std::string& field, float fallback) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return fallback;
        return Number(*it, field + "." + key);
    }
    std::string StringOr(const Json& obj, const char* key, const std::string& field, std::string fallback) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return fallback;
        return String(*it, field + "." + key);
    }
    bool BoolOr(const Json& obj, const char* key, const std::string& field, bool fallback) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return fallback;
        if (!it->is_boolean()) Fail(field + "." + key, "expected true or false");
        return it->get<bool>();
    }
    // Accepts only numbers written as integers: 2 passes, 2.0 doesn't. The bounds are inclusive
    // and must fit an int, because the result is narrowed after the check.
    int Int(const Json& v, const std::string& field, long long lo, long long hi) const {
        if (!v.is_number_integer() && !v.is_number_unsigned()) Fail(field, "expected a whole number");
        // Large unsigned values are capped at 2^40 first, as a direct cast could turn them
        // negative. The cap still lies above any bound that fits an int, so such a value is
        // rejected below.
        long long x = v.is_number_unsigned() ? static_cast<long long>(std::min<uint64_t>(v.get<uint64_t>(), 1ull << 40))
                                             : v.get<long long>();
        if (x < lo || x > hi) Fail(field, "out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return static_cast<int>(x);
    }
    // [a, b] pairs; a single number means both.
    void Pair(const Json& obj, const char* key, const std::string& field, float& a, float& b) const {
        auto it = obj.find(key);
        // Leaves a and b untouched, so the caller's defaults hold, such as a bone's scale of 1 or
        // a region's original size.
        if (it == obj.end() || it->is_null()) return;
        std::string f = field + "." + key;
        if (it->is_number()) {
            a = b = Number(*it, f);
            return;
        }
        if (!it->is_array() || it->size() != 2) Fail(f, "expected two numbers");
        a = Number((*it)[0], f + "[0]");
        b = Number((*it)[1], f + "[1]");
    }
    // The leading # is optional and six digits leave alpha at 1: "#ff8000" gives 255/255, 128/255
    // and 0/255, so about 1, 0.5, 0 and 1.
    Color ColorOf(const Json& v, const std::string& field) const {
        std::string s = String(v, field);
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int hi = Hex(s[2 * i]), lo = Hex(s[2 * i + 1]);
            if (hi < 0 || lo < 0) Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    // Returns -1 for a character that is no hex digit; both letter cases are accepted.
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }
    // A separate limit for lists whose entries are compared by name with all earlier ones; that
    // linear search makes the cost grow with the square of the count.
    void Count(const Json& list, const std::string& field) const {
        if (list.size() > SkeletonLoader::kMaxItems) Fail(field, "too many entries");
    }
    // Rejects empty names; for attachments this matters because a slot uses the empty name for
    // "none".
    std::string Name(const Json& obj, const std::string& field) const {
        std::string n = String(Member(obj, "name", field + ".name", true), field + ".name");
        if (n.empty()) Fail(field + ".name", "empty");
        return n;
    }

    void ReadPages(const Json& pages) {
        Array(pages, "pages");
        Count(pages, "pages");
        for (size_t i = 0; i < pages.size(); ++i) {
            std::string f = At("pages", i);
            const Json& p = pages[i];
            RequireObject(p, f);
            auto page = std::make_shared<AtlasPage>();
            page->name = Name(p, f);
            // Regions find their page by name and take the first match, so a second page of that
            // name could never be reached.
            for (const auto& other : data_->pages)
                if (other->name == page->name) Fail(f + ".name", "a second page '" + page->name + "'");
            std::string tex = String(Member(p, "texture", f + ".texture", true), f + ".texture");
            const Json& size = Member(p, "size", f + ".size", true);
            if (!size.is_array() || size.size() != 2) Fail(f + ".size", "expected [width, height]");
            page->width = Int(size[0], f + ".size[0]", 1, 16384);
            page->height = Int(size[1], f + ".size[1]", 1, 16384);
            std::string filter = StringOr(p, "filter", f, "linear");
            if (filter != "linear" && filter != "point") Fail(f + ".filter", "expected \"linear\" or \"point\"");
            page->linear = filter == "linear";
            page->clampU = page->clampV = BoolOr(p, "clamp", f, true);
            // The asset may be a Texture or a Sprite, whose own texture is then taken. A null
            // object fails both casts and so ends in the error, with the resolver's reason when it
            // gave one.
            if (resolver_) {
                std::string err;
                Object* o = resolver_->ResolveAsset("", tex, err);
                Texture* t = dynamic_cast<Texture*>(o);
                if (!t)
                    if (auto* s = dynamic_cast<Sprite*>(o)) t = s->GetTexture();
                if (!t) Fail(f + ".texture", "no picture '" + tex + "'" + (err.empty() ? "" : " (" + err + ")"));
                page->texture = Ref<Texture>(t);
            }
            data_->pages.push_back(std::move(page));
        }
    }

    std::shared_ptr<AtlasPage> FindPage(const std::string& name) const {
        for (const auto& p : data_->pages)
            if (p->name == name) return p;
        return nullptr;
    }
    std::shared_ptr<AtlasRegion> FindRegion(const std::string& name) const {
        for (const auto& r : data_->regions)
            if (r->name == name) return r;
        return nullptr;
    }

    void ReadRegions(const Json& regions) {
        Array(regions, "regions");
        Count(regions, "regions");
        for (size_t i = 0; i < regions.size(); ++i) {
            std::string f = At("regions", i);
            const Json& r = regions[i];
            RequireObject(r, f);
            auto region = std::make_shared<AtlasRegion>();
            region->name = Name(r, f);
            if (FindRegion(region->name)) Fail(f + ".name", "a second region '" + region->name + "'");
            std::string page = String(Member(r, "page", f + ".page", true), f + ".page");
            region->page = FindPage(page);
            if (!region->page) Fail(f + ".page", "no page '" + page + "'");
            const Json& rect = Member(r, "rect", f + ".rect", true);
            if (!rect.is_array() || rect.size() != 4) Fail(f + ".rect", "expected [x, y, width, height]");
            region->x = Int(rect[0], f + ".rect[0]", 0, 16384);
            region->y = Int(rect[1], f + ".rect[1]", 0, 16384);
            region->width = Int(rect[2], f + ".rect[2]", 1, 16384);
            region->height = Int(rect[3], f + ".rect[3]", 1, 16384);
            region->rotated = BoolOr(r, "rotated", f, false);
            // A rotated region lies turned on the page, so its sides swap for the bounds test: 100
            // by 40 at x 980 takes 40 across and ends at 1020, inside a page 1024 wide.
            int sw = region->rotated ? region->height : region->width, sh = region->rotated ? region->width : region->height;
            if (region->x + sw > region->page->width || region->y + sh > region->page->height)
                Fail(f + ".rect", "reaches outside page '" + page + "'");
            // An untrimmed region is its own original size. With "trim" the packed part must lie
            // inside the original picture: offset 10 and width 50 need an original width of at
            // least 60.
            region->originalWidth = region->width;
            region->originalHeight = region->height;
            if (auto it = r.find("trim"); it != r.end() && !it->is_null()) {
                if (!it->is_array() || it->size() != 4) Fail(f + ".trim", "expected [offsetX, offsetY, width, height]");
                region->offsetX = static_cast<float>(Int((*it)[0], f + ".trim[0]", 0, 16384));
                region->offsetY = static_cast<float>(Int((*it)[1], f + ".trim[1]", 0, 16384));
                region->originalWidth = Int((*it)[2], f + ".trim[2]", 1, 16384);
                region->originalHeight = Int((*it)[3], f + ".trim[3]", 1, 16384);
                if (region->offsetX + region->width > region->originalWidth ||
                    region->offsetY + region->height > region->originalHeight)
                    Fail(f + ".trim", "the picture does not fit its original size");
            }
            // Called after page, rect, rotation and trim are set, so the coordinates derive from
            // final values.
            region->UpdateUVs();
            data_->regions.push_back(std::move(region));
        }
    }

    // Turns a bone name into its index, which is also its position in data_->bones. An unknown
    // name ends the load, so callers never see -1; SlotRef does the same for slots.
    int BoneRef(const Json& v, const std::string& field) const {
        std::string n = String(v, field);
        int i = data_->FindBone(n);
        if (i < 0) Fail(field, "no bone '" + n + "'");
        return i;
    }
    int SlotRef(const Json& v, const std::string& field) const {
        std::string n = String(v, field);
        int i = data_->FindSlot(n);
        if (i < 0) Fail(field, "no slot '" + n + "'");
        return i;
    }

    void ReadBones(const Json& bones) {
        Array(bones, "bones");
        Count(bones, "bones");
        if (bones.empty()) Fail("bones", "a skeleton needs at least one bone");
        for (size_t i = 0; i < bones.size(); ++i) {
            std::string f = At("bones", i);
            const Json& b = bones[i];
            RequireObject(b, f);
            BoneData d;
            d.index = static_cast<int>(i);
            d.name = Name(b, f);
            // FindBone sees only the bones appended so far, which makes this a duplicate test
            // against earlier entries.
            if (data_->FindBone(d.name) >= 0) Fail(f + ".name", "a second bone '" + d.name + "'");
            if (auto it = b.find("parent"); it != b.end() && !it->is_null()) {
                std::string p = String(*it, f + ".parent");
                // The search covers earlier bones only, so a bone can't name itself or a later one
                // as its parent. Cycles therefore can't arise, and one pass in index order meets
                // every parent before its children.
                d.parent = data_->FindBone(p);
                if (d.parent < 0) Fail(f + ".parent", "no bone '" + p + "' before this one");
            }
            d.length = NumberOr(b, "length", f, 0);
            d.x = NumberOr(b, "x", f, 0);
            d.y = NumberOr(b, "y", f, 0);
            d.rotation = NumberOr(b, "rotation", f, 0);
            Pair(b, "scale", f, d.scaleX, d.scaleY);
            Pair(b, "shear", f, d.shearX, d.shearY);
            std::string inherit = StringOr(b, "inherit", f, "normal");
            if (inherit == "normal") d.inherit = Inherit::Normal;
            else if (inherit == "onlyTranslation") d.inherit = Inherit::OnlyTranslation;
            else if (inherit == "noRotation") d.inherit = Inherit::NoRotation;
            else if (inherit == "noScale") d.inherit = Inherit::NoScale;
            else Fail(f + ".inherit", "expected \"normal\", \"onlyTranslation\", \"noRotation\" or \"noScale\"");
            data_->bones.push_back(std::move(d));
        }
    }

    void ReadSlots(const Json& slots) {
        Array(slots, "slots");
        Count(slots, "slots");
        for (size_t i = 0; i < slots.size(); ++i) {
            std::string f = At("slots", i);
            const Json& s = slots[i];
            RequireObject(s, f);
            SlotData d;
            d.index = static_cast<int>(i);
            d.name = Name(s, f);
            if (data_->FindSlot(d.name) >= 0) Fail(f + ".name", "a second slot '" + d.name + "'");
            d.bone = BoneRef(Member(s, "bone", f + ".bone", true), f + ".bone");
            if (auto it = s.find("color"); it != s.end() && !it->is_null()) d.color = ColorOf(*it, f + ".color");
            // Only the name is stored here, as the skins aren't read yet; ReadSkins checks at its
            // end that the attachment exists.
            d.attachment = StringOr(s, "attachment", f, "");
            std::string blend = StringOr(s, "blend", f, "normal");
            if (blend == "normal") d.blend = SlotBlend::Normal;
            else if (blend == "additive") d.blend = SlotBlend::Additive;
            else if (blend == "multiply") d.blend = SlotBlend::Multiply;
            else if (blend == "screen") d.blend = SlotBlend::Screen;
            else Fail(f + ".blend", "expected \"normal\", \"additive\", \"multiply\" or \"screen\"");
            data_->slots.push_back(std::move(d));
        }
    }

    // Within one skin the pair of slot and attachment name must be unique, but the same pair may
    // occur in several skins, so that one name can lead to a different attachment in each.
    void ReadSkins(const Json& skins) {
        Array(skins, "skins");
        Count(skins, "skins");
        for (size_t i = 0; i < skins.size(); ++i) {
            std::string f = At("skins", i);
            const Json& s = skins[i];
            RequireObject(s, f);
            std::string name = Name(s, f);
            if (data_->FindSkin(name)) Fail(f + ".name", "a second skin '" + name + "'");
            auto skin = std::make_unique<Skin>(name);
            const Json& atts = Array(Member(s, "attachments", f + ".attachments", false), f + ".attachments");
            for (size_t k = 0; k < atts.size(); ++k) {
                std::string af = At(f + ".attachments", k);
                const Json& a = atts[k];
                RequireObject(a, af);
                int slot = SlotRef(Member(a, "slot", af + ".slot", true), af + ".slot");
                std::string an = Name(a, af);
                if (skin->Find(slot, an)) Fail(af + ".name", "a second attachment '" + an + "' for this slot");
                skin->SetAttachment(slot, an, ReadAttachment(a, af, an));
            }
            data_->skins.push_back(std::move(skin));
        }
        // Setup attachments must exist in some skin.
        for (const auto& slot : data_->slots) {
            if (slot.attachment.empty()) continue;
            // A match in any skin is enough, not only in the default one, so a slot may name an
            // attachment that the default skin lacks.
            bool found = false;
            for (const auto& skin : data_->skins) found = found || skin->Find(slot.index, slot.attachment);
            if (!found)
                Fail(At("slots", static_cast<size_t>(slot.index)) + ".attachment",
                     "no skin has an attachment '" + slot.attachment + "' for this slot");
        }
    }

    std::shared_ptr<Attachment> ReadAttachment(const Json& a, const std::string& f, const std::string& name) {
        std::string kind = StringOr(a, "kind", f, "region");
        // Without "region" the attachment's own name is looked up, so an attachment "head" cuts
        // from the region "head".
        std::string regionName = StringOr(a, "region", f, name);
        auto region = FindRegion(regionName);
        if (!region) Fail(f + ".region", "no region '" + regionName + "'");
        Color color = Color::White();
        if (auto it = a.find("color"); it != a.end() && !it->is_null()) color = ColorOf(*it, f + ".color");
        if (kind == "region") {
            auto r = std::make_shared<RegionAttachment>();
            r->name = name;
            r->region = region;
            r->color = color;
            r->x = NumberOr(a, "x", f, 0);
            r->y = NumberOr(a, "y", f, 0);
            r->rotation = NumberOr(a, "rotation", f, 0);
            Pair(a, "scale", f, r->scaleX, r->scaleY);
            // The untrimmed size is the default, so trimming a picture in the atlas doesn't change
            // these dimensions. "size" replaces it, with a single number giving a square.
            r->width = static_cast<float>(region->originalWidth);
            r->height = static_cast<float>(region->originalHeight);
            Pair(a, "size", f, r->width, r->height);
            r->UpdateOffsets();
            r->UpdateUVs();
            return r;
        }
        if (kind != "mesh") Fail(f + ".kind", "expected \"region\" or \"mesh\"");
        auto m = std::make_shared<MeshAttachment>();
        m->name = name;
        m->region = region;
        m->color = color;
        // The uv count fixes the vertex count: 8 numbers make 4 vertices, so triangle indices run
        // from 0 to 3, and "vertices" then needs 8 numbers or "weighted" 4 entries.
        const Json& uvs = Array(Member(a, "uvs", f + ".uvs", true), f + ".uvs");
        if (uvs.size() % 2 != 0 || uvs.empty()) Fail(f + ".uvs", "expected u, v pairs");
        size_t n = uvs.size() / 2;
        if (n > SkeletonLoader::kMaxVertices) Fail(f + ".uvs", "too many vertices");
        m->vertexCount = static_cast<int>(n);
        m->regionUVs.resize(uvs.size());
        for (size_t i = 0; i < uvs.size(); ++i) {
            float v = Number(uvs[i], At(f + ".uvs", i));
            if (v < 0 || v > 1) Fail(At(f + ".uvs", i), "outside 0 to 1");
            m->regionUVs[i] = v;
        }
        const Json& tris = Array(Member(a, "triangles", f + ".triangles", true), f + ".triangles");
        if (tris.empty() || tris.size() % 3 != 0) Fail(f + ".triangles", "expected vertex index triples");
        m->triangles.resize(tris.size());
        // The bound keeps each triangle index inside the vertex list. The narrowing to 16 bits
        // also relies on kMaxVertices being at most 65536.
        for (size_t i = 0; i < tris.size(); ++i)
            m->triangles[i] = static_cast<uint16_t>(Int(tris[i], At(f + ".triangles", i), 0, static_cast<long long>(n) - 1));
        // `contains` comes first because a const JSON object must not be indexed by an absent key.
        // Equal flags mean that both forms or neither were given, and both cases fail.
        bool hasPlain = a.contains("vertices") && !a["vertices"].is_null();
        bool hasWeighted = a.contains("weighted") && !a["weighted"].is_null();
        if (hasPlain == hasWeighted) Fail(f, "expected either \"vertices\" or \"weighted\"");
        if (hasPlain) {
            const Json& vs = Array(a["vertices"], f + ".vertices");
            if (vs.size() != 2 * n) Fail(f + ".vertices", "expected " + std::to_string(2 * n) + " numbers (x, y per uv pair)");
            m->vertices.resize(vs.size());
            for (size_t i = 0; i < vs.size(); ++i) m->vertices[i] = Number(vs[i], At(f + ".vertices", i));
        } else {
            // Weighted vertices have variable length: `bones` gets a count followed by that many
            // bone indices, and `vertices` gets an x, y, weight triple for each. A vertex on bones
            // 2 and 5 appends 2, 2, 5 to `bones` and six floats to `vertices`. Plain meshes add
            // nothing to `bones`.
            const Json& ws = Array(a["weighted"], f + ".weighted");
            if (ws.size() != n) Fail(f + ".weighted", "expected " + std::to_string(n) + " vertices (one per uv pair)");
            for (size_t i = 0; i < n; ++i) {
                std::string vf = At(f + ".weighted", i);
                const Json& list = ws[i];
                if (!list.is_array() || list.empty() || list.size() > 8) Fail(vf, "expected 1 to 8 [bone, x, y, weight] entries");
                m->bones.push_back(static_cast<int>(list.size()));
                for (size_t k = 0; k < list.size(); ++k) {
                    std::string ef = At(vf, k);
                    const Json& e = list[k];
                    if (!e.is_array() || e.size() != 4) Fail(ef, "expected [bone, x, y, weight]");
                    m->bones.push_back(BoneRef(e[0], ef + "[0]"));
                    m->vertices.push_back(Number(e[1], ef + "[1]"));
                    m->vertices.push_back(Number(e[2], ef + "[2]"));
                    m->vertices.push_back(Number(e[3], ef + "[3]"));
                }
            }
        }
        m->UpdateUVs();
        return m;
    }

    // The values read here are defaults that an animation's event key may override. The list must
    // be complete before ReadAnimations runs, because event keys keep pointers into this vector,
    // and a later append could invalidate them.
    void ReadEvents(const Json& events) {
        Array(events, "events");
        Count(events, "events");
        for (size_t i = 0; i < events.size(); ++i) {
            std::string f = At("events", i);
            const Json& e = events[i];
            RequireObject(e, f);
            EventData d;
            d.name = Name(e, f);
            if (data_->FindEvent(d.name) >= 0) Fail(f + ".name", "a second event '" + d.name + "'");
            if (auto it = e.find("int"); it != e.end() && !it->is_null()) d.intValue = Int(*it, f + ".int", INT32_MIN, INT32_MAX);
            d.floatValue = NumberOr(e, "float", f, 0);
            d.stringValue = StringOr(e, "string", f, "");
            data_->events.push_back(std::move(d));
        }
    }

    // Keys of one timeline: times ascending, `arity` numbers per key (or colours) and curves.
    void ReadKeys(const Json& keys, const std::string& f, SkelTimeline& t, bool colour) {
        Array(keys, f);
        if (keys.empty()) Fail(f, "expected at least one key");
        // Values lie flat, `arity` numbers to a key: with two, the key at index 3 starts at
        // values[6]. Callers set the timeline's kind before this call.
        int arity = t.Arity();
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kf = At(f, i);
            const Json& k = keys[i];
            RequireObject(k, kf);
            // KeyTime compares with the last stored time, so it has to run before this key's own
            // time is added.
            float time = KeyTime(k, kf, t);
            t.times.push_back(time);
            const Json& v = Member(k, "value", kf + ".value", true);
            if (colour) {
                Color c = ColorOf(v, kf + ".value");
                t.values.insert(t.values.end(), {c.r, c.g, c.b, c.a});
            } else if (arity == 1) {
                t.values.push_back(Number(v, kf + ".value"));
            } else if (v.is_number()) {
                float x = Number(v, kf + ".value");
                // One number serves both axes, so a scale key of 2 stores 2, 2.
                t.values.insert(t.values.end(), {x, x});
            } else {
                if (!v.is_array() || v.size() != 2) Fail(kf + ".value", "expected two numbers");
                t.values.push_back(Number(v[0], kf + ".value[0]"));
                t.values.push_back(Number(v[1], kf + ".value[1]"));
            }
            // The default curve stays in place for "linear" and for a key without a curve. One is
            // pushed for each key, the last included, to keep `curves` level with `times`.
            KeyCurve curve;
            if (auto it = k.find("curve"); it != k.end() && !it->is_null()) {
                if (it->is_string()) {
                    std::string c = it->get<std::string>();
                    if (c == "stepped") curve.type = CurveType::Stepped;
                    else if (c != "linear") Fail(kf + ".curve", "expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
                } else if (it->is_array() && it->size() == 4) {
                    float c[4];
                    for (size_t j = 0; j < 4; ++j) c[j] = Number((*it)[j], At(kf + ".curve", j));
                    // Control times within 0 to 1 keep the curve from running backwards in time,
                    // so each moment has one value. The value controls c[1] and c[3] are free,
                    // which allows overshoot.
                    if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1) Fail(kf + ".curve", "control times must lie in 0 to 1");
                    curve.SetBezier(c[0], c[1], c[2], c[3]);
                } else {
                    Fail(kf + ".curve", "expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
                }
            }
            t.curves.push_back(curve);
        }
    }
    // A missing time counts as 0, so it can be left out only while all earlier keys are at 0.
    // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5 followed by 0.2 isn't.
    float KeyTime(const Json& k, const std::string& kf, const SkelTimeline& t) const {
        float time = NumberOr(k, "time", kf, 0);
        if (time < 0) Fail(kf + ".time", "negative");
        if (!t.times.empty() && time < t.times.back()) Fail(kf + ".time", "keys must be in time order");
        return time;
    }

    void ReadAnimations(const Json& anims) {
        Array(anims, "animations");
        Count(anims, "animations");
        for (size_t i = 0; i < anims.size(); ++i) {
            std::string f = At("animations", i);
            const Json& a = anims[i];
            RequireObject(a, f);
            auto anim = std::make_unique<SkelAnimation>();
            anim->name = Name(a, f);
            if (data_->FindAnimation(anim->name)) Fail(f + ".name", "a second animation '" + anim->name + "'");
            const Json& bones = Array(Member(a, "bones", f + ".bones", false), f + ".bones");
            // The table fixes the order of a bone entry's timelines, whatever the order in the
            // file. A kind that is missing or null makes no timeline, but an empty list goes on to
            // ReadKeys and fails there.
            static const std::pair<const char*, TimelineKind> kBoneKinds[] = {
                {"rotate", TimelineKind::Rotate}, {"translate", TimelineKind::Translate},
                {"scale", TimelineKind::Scale}, {"shear", TimelineKind::Shear}};
            for (size_t k = 0; k < bones.size(); ++k) {
                std::string bf = At(f + ".bones", k);
                RequireObject(bones[k], bf);
                int bone = BoneRef(Member(bones[k], "bone", bf + ".bone", true), bf + ".bone");
                for (const auto& [key, kind] : kBoneKinds) {
                    const Json& keys = Member(bones[k], key, bf + "." + key, false);
                    if (keys.is_null()) continue;
                    SkelTimeline t;
                    t.kind = kind;
                    t.target = bone;
                    ReadKeys(keys, bf + "." + key, t, false);
                    anim->timelines.push_back(std::move(t));
                }
            }
            const Json& slots = Array(Member(a, "slots", f + ".slots", false), f + ".slots");
            for (size_t k = 0; k < slots.size(); ++k) {
                std::string sf = At(f + ".slots", k);
                RequireObject(slots[k], sf);
                int slot = SlotRef(Member(slots[k], "slot", sf + ".slot", true), sf + ".slot");
                if (const Json& keys = Member(slots[k], "color", sf + ".color", false); !keys.is_null()) {
                    SkelTimeline t;
                    t.kind = TimelineKind::Color;
                    t.target = slot;
                    ReadKeys(keys, sf + ".color", t, true);
                    anim->timelines.push_back(std::move(t));
                }
                // Attachment keys hold a name instead of numbers and a curve, so ReadKeys can't
                // read them. `names` and `times` grow together, one entry per key.
                if (const Json& keys = Member(slots[k], "attachment", sf + ".attachment", false); !keys.is_null()) {
                    SkelTimeline t;
                    t.kind = TimelineKind::Attachment;
                    t.target = slot;
                    std::string tf = sf + ".attachment";
                    Array(keys, tf);
                    if (keys.empty()) Fail(tf, "expected at least one key");
                    for (size_t j = 0; j < keys.size(); ++j) {
                        std::string kf = At(tf, j);
                        RequireObject(keys[j], kf);
                        t.times.push_back(KeyTime(keys[j], kf, t));
                        std::string name = StringOr(keys[j], "name", kf, "");
                        // An empty or missing name is stored without a lookup, as "none" is a
                        // valid choice. Other names must exist for this slot in some skin, the
                        // same rule as for setup attachments.
                        if (!name.empty()) {
                            bool found = false;
                            for (const auto& skin : data_->skins) found = found || skin->Find(slot, name);
                            if (!found) Fail(kf + ".name", "no skin has an attachment '" + name + "' for this slot");
                        }
                        t.names.push_back(std::move(name));
                    }
                    anim->timelines.push_back(std::move(t));
                }
            }
            if (const Json& order = Member(a, "drawOrder", f + ".drawOrder", false); !order.is_null()) {
                SkelTimeline t;
                t.kind = TimelineKind::DrawOrder;
                Array(order, f + ".drawOrder");
                for (size_t j = 0; j < order.size(); ++j) {
                    std::string kf = At(f + ".drawOrder", j);
                    RequireObject(order[j], kf);
                    t.times.push_back(KeyTime(order[j], kf, t));
                    // Without "order" the key stores this vector empty, so `times` and `orders`
                    // still match in number.
                    std::vector<int> o;
                    const Json& names = Member(order[j], "order", kf + ".order", false);
                    if (!names.is_null()) {
                        Array(names, kf + ".order");
                        // The right length together with no repeats makes the list a permutation
                        // of the slots: with three slots, [c, a, c] has the right length but fails
                        // at its third entry, so no slot can go missing.
                        if (names.size() != data_->slots.size())
                            Fail(kf + ".order", "expected all " + std::to_string(data_->slots.size()) + " slots");
                        std::vector<char> seen(data_->slots.size());
                        for (size_t s = 0; s < names.size(); ++s) {
                            int idx = SlotRef(names[s], At(kf + ".order", s));
                            if (seen[static_cast<size_t>(idx)]) Fail(At(kf + ".order", s), "slot listed twice");
                            seen[static_cast<size_t>(idx)] = 1;
                            o.push_back(idx);
                        }
                    }
                    t.orders.push_back(std::move(o));
                }
                // Unlike the lists given to ReadKeys, an empty list is accepted here and leaves no
                // timeline behind; the events below follow the same rule.
                if (!t.times.empty()) anim->timelines.push_back(std::move(t));
            }
            if (const Json& evs = Member(a, "events", f + ".events", false); !evs.is_null()) {
                SkelTimeline t;
                t.kind = TimelineKind::Event;
                Array(evs, f + ".events");
                for (size_t j = 0; j < evs.size(); ++j) {
                    std::string kf = At(f + ".events", j);
                    RequireObject(evs[j], kf);
                    float time = KeyTime(evs[j], kf, t);
                    t.times.push_back(time);
                    std::string en = String(Member(evs[j], "name", kf + ".name", true), kf + ".name");
                    int ei = data_->FindEvent(en);
                    if (ei < 0) Fail(kf + ".name", "no event '" + en + "'");
                    const EventData& d = data_->events[static_cast<size_t>(ei)];
                    FiredEvent fe;
                    fe.data = &d;  // events are complete and no longer move
                    fe.time = time;
                    // Starts from the event's defaults and replaces only what the key gives: with
                    // defaults 5 and "hit", a key that has "int": 7 fires with 7 and "hit".
                    fe.intValue = d.intValue;
                    if (auto it = evs[j].find("int"); it != evs[j].end() && !it->is_null())
                        fe.intValue = Int(*it, kf + ".int", INT32_MIN, INT32_MAX);
                    fe.floatValue = NumberOr(evs[j], "float", kf, d.floatValue);
                    fe.stringValue = StringOr(evs[j], "string", kf, d.stringValue);
                    t.events.push_back(std::move(fe));
                }
                if (!t.events.empty()) anim->timelines.push_back(std::move(t));
            }
            // Times ascend within a timeline, so its last key is its latest. Timelines ending at
            // 0.8 and 1.2 give a duration of 1.2, and no timelines give 0. A "duration" in the
            // file replaces the result, even when it is shorter.
            float last = 0;
            for (const auto& t : anim->timelines)
                if (!t.times.empty()) last = std::max(last, t.times.back());
            anim->duration = NumberOr(a, "duration", f, last);
            if (anim->duration < 0) Fail(f + ".duration", "negative");
            // Called once the timelines and the duration are final, before the animation joins the
            // data.
            anim->Finish();
            data_->animations.push_back(std::move(anim));
        }
    }

    const std::string& file_;
    AssetResolver* resolver_;
    std::shared_ptr<SkeletonData> data_;
};

}  // namespace

// Returns null and sets `error` on failure; on success `error` is left as it was, so the returned
// pointer is what tells the two apart.
std::shared_ptr<SkeletonData> SkeletonLoader::Load(std::string_view text, const std::string& file,
                                                   AssetResolver* resolver, std::string& error) {
    // The last argument turns parse exceptions off, so malformed text yields a discarded value,
    // which is tested next.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    try {
        SkelReader reader(file, resolver);
        return reader.Read(root);
    } catch (const SkelLoadFailure& e) {
        // This handler must stand before the general one, since SkelLoadFailure is itself a
        // std::exception; its text already starts with the file name, which would otherwise appear
        // twice.
        error = e.what();
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
    }
    return nullptr;
}

}  // namespace engine::skeletal
