#pragma once
// A text label on the UI canvas: Chinese and English, size, colour, outline, wrapping inside
// the rectangle's width, and colour mark-up: <color=#rrggbb>…</color>, <b>…</b>, <size=N>…</size>.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace eng {

struct TextImage;

class UiText : public UiGraphic {
  public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    UiText();
    ~UiText() override;

    void SetText(std::string text);
    const std::string& text() const { return text_; }
    void SetFontSize(int size);
    int fontSize() const { return fontSize_; }
    // Inherited SetColor(Color) sets the base colour (mark-up colours override it per run).
    void SetOutline(float width, Color color);
    float outlineWidth() const { return outline_; }
    void SetWrap(bool wrap);
    bool wrap() const { return wrap_; }
    void SetAlignment(HAlign h, VAlign v);
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }

    // The laid-out text's size in canvas units (wrapped to the rectangle's width when wrapping).
    Vec2 PreferredSize();

    std::string TextureSprite() const override { return {}; }
    void Draw(Renderer& r, float canvasScale, Color inherited) override;
    void Read(FieldReader& f) override;

  protected:
    void OnPopulateMesh(UiMeshData& mesh, const UiBox& box) override;

  private:
    void Layout(float canvasScale);
    std::string text_;
    int fontSize_ = 24;
    float outline_ = 0;
    Color outlineColor_ = Color::Black();
    bool wrap_ = true;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Middle;
    // The rendered text in pixels, kept until the text, style, width or scale change.
    std::unique_ptr<TextImage> image_;
    std::string imageKey_;
    float scale_ = 0;
    bool imageChanged_ = false;
    int texture_ = 0;
    std::uint64_t textureRenderer_ = 0;
};

}  // namespace eng
