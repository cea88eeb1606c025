#pragma once
// Text drawing with the CJK font: mark-up, wrapping and pixels.
//
// Mark-up: <color=#rrggbb>…</color> (or #rrggbbaa), <b>…</b>, <size=N>…</size>; tags nest.
// Anything else in angle brackets is shown as written. Lines wrap at spaces between Latin
// words and between any two Chinese characters; a word longer than the line is cut.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

struct TextStyle {
    int size = 24;  // pixels
    Color color = Color::White();
    bool bold = false;
    float outline = 0;  // pixels
    Color outlineColor = Color::Black();
    float maxWidth = 0;  // pixels; 0: no wrapping
    float align = 0;     // 0 left, 0.5 centre, 1 right (lines within the block)
};

struct TextRun {
    std::string text;
    Color color;
    int size = 24;
    bool bold = false;
};

// Rendered text: the pixels and the laid-out lines.
struct TextImage {
    Image image;
    std::vector<float> lineWidths;  // pixels, without the outline
    float width = 0, height = 0;    // pixels, with the outline
};

class Text {
  public:
    static std::vector<TextRun> ParseMarkup(std::string_view text, Color baseColor, int baseSize,
                                            bool baseBold = false);
    static std::string StripMarkup(std::string_view text);
    // Size of the laid-out text in pixels.
    static Vec2 Measure(std::string_view text, const TextStyle& style);
    static TextImage Render(std::string_view text, const TextStyle& style);
    // The laid-out lines as plain text (tests and measuring).
    static std::vector<std::string> Lines(std::string_view text, const TextStyle& style);

    // The font file (the CJK font by default); false when it cannot be opened.
    static bool Available();
    static void SetFontPath(const std::filesystem::path& path);
    static const std::filesystem::path& FontPath();
    // Closes the cached fonts.
    static void Shutdown();
};

}  // namespace eng
