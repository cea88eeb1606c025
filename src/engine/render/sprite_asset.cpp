/*
 * Reads the size, slice borders and pivot from the opening svg element of a picture and keeps the
 * result by name, so a file is parsed once until the cache is cleared. Get asks RuntimeSprite
 * first, then the cache, then the disk; Parse works on text alone and needs no SDL. Pixels are
 * made separately by Rasterise, which opens the stored path again or copies what a painted picture
 * already holds. The cache is a static map without a lock, so calls that use it must not overlap
 * between threads.
 */
#include "engine/render/sprite_asset.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/render/runtime_sprite.hpp"
#include "engine/core/storage.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

namespace {

// Each asset has its own allocation, so references handed out by Get survive later insertions.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>> cache;
    return cache;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of attribute `name` on the <svg> element, or empty: the first place where the
// name follows a blank and an `=` and a quoted value follow it (spaces allowed round the `=`).
// A plain scan: this runs for every sprite on its first use, where a pattern would be compiled
// each time.
std::string Attribute(std::string_view svgTag, std::string_view name) {
    const std::size_t n = svgTag.size();
    // The search starts at 1 so that the character before a match exists. Requiring a blank there
    // keeps "width" from matching inside "stroke-width".
    for (std::size_t at = svgTag.find(name, 1); at != std::string_view::npos;
         at = svgTag.find(name, at + 1)) {
        if (!IsSpace(svgTag[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < n && IsSpace(svgTag[i])) ++i;
        if (i == n || svgTag[i] != '=') continue;
        ++i;
        while (i < n && IsSpace(svgTag[i])) ++i;
        if (i == n || (svgTag[i] != '"' && svgTag[i] != '\'')) continue;
        const std::size_t from = ++i;
        while (i < n && svgTag[i] != '"' && svgTag[i] != '\'') ++i;
        if (i == n) continue;
        return std::string(svgTag.substr(from, i - from));
    }
    return {};
}

// A length in pixels: "64", "64px", "64.5"; other units are not used by our pictures.
float Length(const std::string& v) {
    // A percentage gives no pixel size; returning 0 makes Parse turn to the viewBox.
    if (v.empty() || v.find('%') != std::string::npos) return 0;
    return std::strtof(v.c_str(), nullptr);
}

// Reading stops at the first piece that is not a number, so callers check the count before using
// the list. "0,0 64,32" gives four numbers.
std::vector<float> Numbers(const std::string& v) {
    std::string s = v;
    for (char& c : s)
        if (c == ',') c = ' ';
    std::istringstream in(s);
    std::vector<float> out;
    float f;
    while (in >> f) out.push_back(f);
    return out;
}

}  // namespace

SpriteAsset SpriteAsset::Parse(std::string_view svgText, std::string_view source) {
    auto start = svgText.find("<svg");
    if (start == std::string_view::npos)
        throw AssetError("sprite " + std::string(source) + " is not an SVG picture (no <svg>)");
    auto end = svgText.find('>', start);
    // Cutting the text at the end of the opening element keeps attributes of child shapes from
    // being found.
    std::string_view tag =
        svgText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    SpriteAsset s;
    float w = Length(Attribute(tag, "width"));
    float h = Length(Attribute(tag, "height"));
    std::vector<float> box = Numbers(Attribute(tag, "viewBox"));
    // A viewBox is min-x, min-y, width, height. Both sizes are taken from it even when just one is
    // missing: width 50 without a height and a viewBox of "0 0 200 100" give 200×100.
    if ((w <= 0 || h <= 0) && box.size() == 4) {
        w = box[2];
        h = box[3];
    }
    if (w <= 0 || h <= 0)
        throw AssetError("sprite " + std::string(source) + " has no width/height or viewBox");
    s.pixelWidth = static_cast<int>(std::lround(w));
    s.pixelHeight = static_cast<int>(std::lround(h));
    std::vector<float> border = Numbers(Attribute(tag, "data-border"));
    if (border.size() == 4) {
        s.borderLeft = border[0];
        s.borderBottom = border[1];
        s.borderRight = border[2];
        s.borderTop = border[3];
    }
    std::vector<float> pivot = Numbers(Attribute(tag, "data-pivot"));
    if (pivot.size() == 2) s.pivot = {pivot[0], pivot[1]};
    return s;
}

const SpriteAsset& SpriteAsset::Get(std::string_view name, std::string_view askedBy) {
    if (const SpriteAsset* painted = RuntimeSprite::Find(name)) return *painted;
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return *it->second;
    std::filesystem::path path = Assets::Find("sprites", name, ".svg", askedBy);
    auto text = Storage::ReadFile(path);
    if (!text)
        throw AssetError("sprite '" + std::string(name) + "' cannot be read from " + path.string());
    // Parse may throw; nothing has been cached by then, so the next Get tries the file again.
    auto s = std::make_unique<SpriteAsset>(Parse(*text, path.string()));
    s->name = std::string(name);
    s->path = path;
    const SpriteAsset& ref = *s;
    cache.emplace(std::string(name), std::move(s));
    return ref;
}

bool SpriteAsset::Exists(std::string_view name) {
    return RuntimeSprite::Find(name) || Assets::Exists("sprites", name, ".svg");
}

void SpriteAsset::ClearCache() {
    // References that Get returned from this cache dangle afterwards; look sprites up again by
    // name.
    Cache().clear();
}

bool SpriteAsset::Rasterise(Image& out, int w, int h) const {
    if (w <= 0) w = pixelWidth;
    if (h <= 0) h = pixelHeight;
    if (pixels) {
        // Painted pictures are drawn at their own size; the draw stretches them.
        out = *pixels;
        return true;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) {
        Log::Error("render", "cannot open sprite ", path.string(), ": ", SDL_GetError());
        return false;
    }
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    // The SVG loader leaves the stream open, so it is closed here before the result is checked, on
    // failure as well.
    SDL_RWclose(rw);
    if (!raw) {
        Log::Error("render", "cannot rasterise sprite ", path.string(), ": ", IMG_GetError());
        return false;
    }
    return ImageFromSurface(raw, out);
}

}  // namespace eng
