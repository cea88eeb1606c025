/*
 * Turns marked-up text into styled runs, breaks them into lines, and measures or draws those lines
 * with SDL_ttf. ParseMarkup makes the runs, Atoms cuts them into words, spaces and newlines of
 * known width, and WithLayout fills the lines; Measure, Lines and Render share that path, so
 * sizes, breaks and pictures agree. Fonts are opened on demand and kept in one global map until
 * Shutdown closes them. The map has no lock, so text work must stay on one thread at a time. A
 * font that cannot be opened makes layout throw, which Available checks beforehand.
 */
#include "engine/render/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>

#include "engine/core/log.hpp"

namespace eng {

namespace {

std::filesystem::path g_fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Owns the open fonts, keyed by size, bold and outline width. Style and outline are settings of
// the TTF_Font itself, so each combination needs its own handle. Pointers taken from here are dead
// after Shutdown.
std::map<std::tuple<int, bool, int>, TTF_Font*> g_fonts;
// Remembers a failed start, so it is logged once and not for every text. Shutdown does not reset
// it.
bool g_ttfFailed = false;

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (g_ttfFailed) return false;
    if (TTF_Init() != 0) {
        g_ttfFailed = true;
        Log::Error("text", "font library failed to start: ", TTF_GetError());
        return false;
    }
    return true;
}

// The font at a size and weight (outline > 0: its outline). Throws when the font is missing.
TTF_Font* Font(int size, bool bold, int outline = 0) {
    // Clamping comes before the key is built, so sizes 600 and 1000 share the handle for 512.
    size = std::clamp(size, 1, 512);
    auto key = std::make_tuple(size, bold, outline);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    if (!EnsureTtf()) throw std::runtime_error("text: the font library is not available");
    // Index 0 picks the first face when the file is a font collection.
    TTF_Font* f = TTF_OpenFontIndex(g_fontPath.string().c_str(), size, 0);
    // A failed open stores nothing, so the next call tries again, for instance after SetFontPath.
    if (!f)
        throw std::runtime_error("text: cannot open font " + g_fontPath.string() + ": " +
                                 TTF_GetError());
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    g_fonts[key] = f;
    return f;
}

std::uint8_t Byte(float v) {
    // The clamp keeps the conversion within a byte, and adding 0.5 rounds to nearest: 0.5 becomes
    // 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Accepts six or eight hex digits with an optional leading '#', and writes `out` only when all of
// them are valid. "ff8000" gives red 1, green about 0.5, blue 0 and alpha 1.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Checked digit by digit because strtol would also accept a sign or a leading blank.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto part = [&](std::size_t i) {
        return static_cast<float>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16)) /
               255.0f;
    };
    out = {part(0), part(2), part(4), hex.size() == 8 ? part(6) : 1.0f};
    return true;
}

// The size of a "size=N" tag: N when it is a whole number from 1 to 1000 (a text from a file may
// hold anything, and the font is opened at that size), else 0.
int TagSize(std::string_view tag) {
    if (!tag.starts_with("size=")) return 0;
    tag.remove_prefix(5);
    int n = 0;
    auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), n);
    // The number must fill the rest of the tag: "size=20px" gives 0, and ParseMarkup then leaves
    // the tag in the text.
    if (ec != std::errc() || end != tag.data() + tag.size() || n < 1 || n > 1000) return 0;
    return n;
}

// Length in bytes of the UTF-8 sequence starting with `c`.
std::size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    // A stray continuation byte counts as one character, so scanning always moves forward.
    return 1;
}

// Expects exactly one sequence and never an empty view. It strips the length bits and joins the
// rest: E4 B8 AD gives 0x4E2D.
std::uint32_t Codepoint(std::string_view s) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i]));
    };
    switch (s.size()) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                   (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// Chinese characters and full-width punctuation break anywhere.
bool BreaksAnywhere(std::uint32_t cp) {
    return cp >= 0x2E80;
}

struct Atom {
    std::string text;
    // Points into the run vector given to Atoms, which must stay alive and unchanged while atoms
    // are in use. Render also compares these pointers to tell which atoms belong together.
    const TextRun* run;
    enum Kind { Word, Space, Newline } kind;
    float width = 0;
};

struct Line {
    std::vector<Atom> atoms;
    float width = 0;
    int ascent = 0, height = 0;
};

// Measures without the outline; its margin is added once around the whole text by Text::Measure
// and Text::Render.
float Width(const std::string& text, const TextRun& run) {
    int w = 0, h = 0;
    if (text.empty()) return 0;
    TTF_SizeUTF8(Font(run.size, run.bold), text.c_str(), &w, &h);
    return static_cast<float>(w);
}

std::vector<Atom> Atoms(const std::vector<TextRun>& runs, float maxWidth) {
    std::vector<Atom> out;
    for (const TextRun& run : runs) {
        std::string word;
        // Has to run before another kind of atom is pushed, or the pending word would end up after
        // it. It also runs at the end of each run, so a word whose style changes halfway becomes
        // two atoms and may break there.
        auto flush = [&] {
            if (word.empty()) return;
            Atom a{word, &run, Atom::Word};
            a.width = Width(word, run);
            if (maxWidth > 0 && a.width > maxWidth) {
                // A word wider than the line is cut between characters.
                for (std::size_t i = 0; i < word.size();) {
                    std::size_t n =
                        std::min(Utf8Len(static_cast<unsigned char>(word[i])), word.size() - i);
                    Atom c{word.substr(i, n), &run, Atom::Word};
                    c.width = Width(c.text, run);
                    out.push_back(c);
                    i += n;
                }
            } else {
                out.push_back(a);
            }
            word.clear();
        };
        const std::string& s = run.text;
        for (std::size_t i = 0; i < s.size();) {
            // The limit covers a sequence cut off by the end of the text: a lead byte announcing
            // three bytes with two left takes two.
            std::size_t n = std::min(Utf8Len(static_cast<unsigned char>(s[i])), s.size() - i);
            std::string_view ch(s.data() + i, n);
            std::uint32_t cp = Codepoint(ch);
            if (cp == '\n') {
                flush();
                out.push_back({"", &run, Atom::Newline});
            } else if (cp == ' ' || cp == '\t') {
                flush();
                // A tab becomes a single ordinary space, both in width and in the text given back.
                Atom a{" ", &run, Atom::Space};
                a.width = Width(" ", run);
                out.push_back(a);
            } else if (BreaksAnywhere(cp)) {
                flush();
                Atom a{std::string(ch), &run, Atom::Word};
                a.width = Width(a.text, run);
                out.push_back(a);
            } else if (cp != '\r') {
                // Carriage returns are dropped, so a CR LF pair makes one line break.
                word.append(ch);
            }
            i += n;
        }
        flush();
    }
    return out;
}

void Measure(Line& line, const TextStyle& style) {
    line.width = 0;
    line.ascent = 0;
    line.height = 0;
    for (const Atom& a : line.atoms) {
        TTF_Font* f = Font(a.run->size, a.run->bold);
        // The largest ascent and line skip win, so a line that mixes sizes has room for its
        // tallest font.
        line.ascent = std::max(line.ascent, TTF_FontAscent(f));
        line.height = std::max(line.height, TTF_FontLineSkip(f));
        line.width += a.width;
    }
    // A blank line has no atom to take a font from; the base style gives it a height.
    if (line.atoms.empty()) {
        TTF_Font* f = Font(style.size, style.bold);
        line.ascent = TTF_FontAscent(f);
        line.height = TTF_FontLineSkip(f);
    }
}

}  // namespace

// Colours and sizes are stacks whose first entry is the base value, and bold is a counter, so tags
// may nest. Each recognised tag first flushes the text gathered so far, which must keep the style
// in force before the tag.
std::vector<TextRun> Text::ParseMarkup(std::string_view text, Color baseColor, int baseSize,
                                       bool baseBold) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    std::vector<int> sizes{baseSize};
    int bold = baseBold ? 1 : 0;
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        runs.push_back({cur, colors.back(), sizes.back(), bold > 0});
        cur.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                Color c;
                if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back(c);
                } else if (tag == "/color") {
                    flush();
                    // The base entry is never popped, so surplus closing tags do nothing and
                    // back() stays valid.
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    // Closing tags cannot go below the base, so text that is bold by its style
                    // stays bold.
                    if (bold > (baseBold ? 1 : 0)) --bold;
                } else if (int size = TagSize(tag); size > 0) {
                    flush();
                    sizes.push_back(size);
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    // An unknown tag stays as text: only its opening bracket is copied below, and
                    // scanning resumes right after it.
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string Text::StripMarkup(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseMarkup(text, Color::White(), 1)) out += r.text;
    return out;
}

namespace {

// Lays out with the runs kept alive for the whole of `use`.
template <class F>
auto WithLayout(std::string_view text, const TextStyle& style, F use) {
    std::vector<TextRun> runs = Text::ParseMarkup(text, style.color, style.size, style.bold);
    std::vector<Atom> atoms = Atoms(runs, style.maxWidth);
    // Starting with one line keeps back() valid and gives empty text the height of one line.
    std::vector<Line> lines(1);
    float x = 0;
    for (Atom& a : atoms) {
        if (a.kind == Atom::Newline) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        // With a limit of 100 and 80 used, a word of 20 fits and one of 21 wraps. The check for a
        // non-empty line lets an atom wider than the limit stand alone without leaving a blank
        // line before it.
        if (style.maxWidth > 0 && x + a.width > style.maxWidth + 0.5f &&
            !lines.back().atoms.empty()) {
            if (a.kind == Atom::Space) continue;  // the space at a break is dropped
            lines.emplace_back();
            x = 0;
        }
        lines.back().atoms.push_back(a);
        x += a.width;
    }
    // Trailing spaces go before measuring; otherwise they would widen the line and shift centred
    // or right-aligned text.
    for (Line& l : lines) {
        while (!l.atoms.empty() && l.atoms.back().kind == Atom::Space) l.atoms.pop_back();
        Measure(l, style);
    }
    // The lines and the runs they point to end with this call, so `use` must return values that do
    // not refer to them.
    return use(lines);
}

}  // namespace

Vec2 Text::Measure(std::string_view text, const TextStyle& style) {
    return WithLayout(text, style, [&](const std::vector<Line>& lines) {
        float w = 0, h = 0;
        for (const Line& l : lines) {
            w = std::max(w, l.width);
            h += static_cast<float>(l.height);
        }
        // The outline is rounded up to whole pixels and counted on both sides: 1.5 adds 4 to width
        // and height. Render rounds the same way, so its picture has the measured size.
        float o = 2.0f * std::ceil(style.outline);
        return Vec2{std::ceil(w) + o, h + o};
    });
}

std::vector<std::string> Text::Lines(std::string_view text, const TextStyle& style) {
    return WithLayout(text, style, [&](const std::vector<Line>& lines) {
        std::vector<std::string> out;
        for (const Line& l : lines) {
            std::string s;
            for (const Atom& a : l.atoms) s += a.text;
            out.push_back(s);
        }
        return out;
    });
}

TextImage Text::Render(std::string_view text, const TextStyle& style) {
    return WithLayout(text, style, [&](const std::vector<Line>& lines) {
        TextImage out;
        int o = static_cast<int>(std::ceil(style.outline));
        float w = 0, h = 0;
        for (const Line& l : lines) {
            w = std::max(w, l.width);
            h += static_cast<float>(l.height);
            out.lineWidths.push_back(l.width);
        }
        int iw = static_cast<int>(std::ceil(w)) + 2 * o,
            ih = static_cast<int>(std::ceil(h)) + 2 * o;
        out.width = static_cast<float>(iw);
        out.height = static_cast<float>(ih);
        // Text with nothing visible returns here without pixels, but with its size and line widths
        // already filled in.
        if (iw <= 0 || ih <= 0 || w <= 0) return out;
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, iw, ih, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!target) return out;
        SDL_FillRect(target, nullptr, 0);
        int y = o;
        for (const Line& l : lines) {
            // Shares out the free space: align 0 is left, 0.5 centred, 1 right. A line of 120 in a
            // width of 200 at 0.5 starts 40 pixels in, after the outline margin.
            float x = static_cast<float>(o) + (w - l.width) * style.align;
            // Neighbouring atoms of one run are drawn together so that kerning holds.
            for (std::size_t i = 0; i < l.atoms.size();) {
                std::size_t j = i;
                std::string seg;
                float segW = 0;
                while (j < l.atoms.size() && l.atoms[j].run == l.atoms[i].run) {
                    seg += l.atoms[j].text;
                    segW += l.atoms[j].width;
                    ++j;
                }
                const TextRun& run = *l.atoms[i].run;
                TTF_Font* f = Font(run.size, run.bold);
                // Puts all fonts of a line on one baseline: with a line ascent of 30, a font with
                // ascent 18 starts 12 pixels lower.
                int top = y + l.ascent - TTF_FontAscent(f);
                int ix = static_cast<int>(std::lround(x));
                if (o > 0) {
                    // The outline takes on the run's alpha as well, so it fades together with the
                    // letters.
                    SDL_Color oc{Byte(style.outlineColor.r), Byte(style.outlineColor.g),
                                 Byte(style.outlineColor.b),
                                 Byte(style.outlineColor.a * run.color.a)};
                    if (SDL_Surface* s =
                            TTF_RenderUTF8_Blended(Font(run.size, run.bold, o), seg.c_str(), oc)) {
                        // The outlined picture is larger by `o` on each side, so it is moved back
                        // by that much to surround the letters, which are drawn over it next.
                        SDL_Rect dst{ix - o, top - o, s->w, s->h};
                        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                        SDL_BlitSurface(s, nullptr, target, &dst);
                        SDL_FreeSurface(s);
                    }
                }
                SDL_Color c{Byte(run.color.r), Byte(run.color.g), Byte(run.color.b),
                            Byte(run.color.a)};
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, seg.c_str(), c)) {
                    SDL_Rect dst{ix, top, s->w, s->h};
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(s, nullptr, target, &dst);
                    SDL_FreeSurface(s);
                }
                x += segW;
                i = j;
            }
            y += l.height;
        }
        // On little-endian machines this format lies in memory as R, G, B, A, the byte order
        // copied into image.rgba.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(target);
        if (!conv) return out;
        out.image.Resize(iw, ih);
        SDL_LockSurface(conv);
        // Copied row by row because the surface's pitch may be wider than iw × 4 bytes.
        for (int row = 0; row < ih; ++row)
            std::memcpy(
                &out.image.rgba[static_cast<std::size_t>(row) * static_cast<std::size_t>(iw) * 4],
                static_cast<const std::uint8_t*>(conv->pixels) + row * conv->pitch,
                static_cast<std::size_t>(iw) * 4);
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
        return out;
    });
}

bool Text::Available() {
    try {
        // Opens a real font at size 16, which stays in the map for later use; a failure is logged
        // and becomes false.
        return Font(16, false) != nullptr;
    } catch (const std::exception& e) {
        Log::Warn("text", e.what());
        return false;
    }
}

void Text::SetFontPath(const std::filesystem::path& path) {
    // The font keys do not include the path, so fonts of the old file must be closed first or they
    // would go on being used.
    Shutdown();
    g_fontPath = path;
}

const std::filesystem::path& Text::FontPath() {
    return g_fontPath;
}

void Text::Shutdown() {
    // Closes the fonts but leaves SDL_ttf running, so later text simply opens them again. It must
    // come before any TTF_Quit, since fonts cannot be closed after that.
    for (auto& [k, f] : g_fonts) TTF_CloseFont(f);
    g_fonts.clear();
}

}  // namespace eng
