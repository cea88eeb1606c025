#include "engine/ui/ui_text.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/ui_canvas.hpp"

namespace eng {

UiText::UiText() : image_(std::make_unique<TextImage>()) {}

UiText::~UiText() {
    // Labels come and go (floating numbers): give their texture back to the renderer that
    // holds it, which is not the current one for a label last drawn into a headless capture.
    if (texture_)
        if (Renderer* r = Renderer::WithSerial(textureRenderer_)) r->DestroyTexture(texture_);
}

void UiText::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetDirty();
}

void UiText::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size > 0 ? size : 1;
    SetDirty();
}

void UiText::SetOutline(float width, Color color) {
    outline_ = width > 0 ? width : 0;
    outlineColor_ = color;
    SetDirty();
}

void UiText::SetWrap(bool wrap) {
    wrap_ = wrap;
    SetDirty();
}

void UiText::SetAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    SetDirty();
}

void UiText::Layout(float scale) {
    UiRect* r = rect();
    float width = r ? r->Box().size().x : 0;
    TextStyle style;
    style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
    // Alpha goes on the vertices (fades are cheap); so does the whole colour when a modifier
    // sets the vertex colours.
    style.color = ColorsReplaced() ? Color::White() : Color{color_.r, color_.g, color_.b, 1};
    style.outline = outline_ * scale;
    style.outlineColor = outlineColor_;
    style.maxWidth = wrap_ ? std::max(1.0f, width * scale) : 0;
    style.align = hAlign_ == HAlign::Left ? 0 : hAlign_ == HAlign::Center ? 0.5f : 1;
    std::ostringstream key;
    key << text_ << '\x1f' << style.size << ' ' << style.color.r << ' ' << style.color.g << ' '
        << style.color.b << ' ' << style.outline << ' ' << outlineColor_.r << ' ' << outlineColor_.g
        << ' ' << outlineColor_.b << ' ' << outlineColor_.a << ' ' << style.maxWidth << ' '
        << style.align << ' ' << scale;
    if (key.str() == imageKey_) return;
    imageKey_ = key.str();
    scale_ = scale;
    if (text_.empty() || !Text::Available()) {
        *image_ = TextImage{};
    } else {
        *image_ = Text::Render(text_, style);
    }
    imageChanged_ = true;
    SetDirty();
}

Vec2 UiText::PreferredSize() {
    UiCanvas* c = rect() ? rect()->canvas() : nullptr;
    float scale = c ? c->scaleFactor() : 1.0f;
    Layout(scale);
    return Vec2{image_->width, image_->height} / scale;
}

void UiText::OnPopulateMesh(UiMeshData& mesh, const UiBox& box) {
    if (image_->image.empty() || scale_ <= 0) return;
    // Placed in whole pixels so that glyphs are not smeared across two.
    Vec2 size =
        Vec2{static_cast<float>(image_->image.width), static_cast<float>(image_->image.height)} /
        scale_;
    float ax = hAlign_ == HAlign::Left ? 0 : hAlign_ == HAlign::Center ? 0.5f : 1;
    float ay = vAlign_ == VAlign::Bottom ? 0 : vAlign_ == VAlign::Middle ? 0.5f : 1;
    Vec2 min{box.min.x + (box.size().x - size.x) * ax, box.min.y + (box.size().y - size.y) * ay};
    min = Vec2{std::round(min.x * scale_), std::round(min.y * scale_)} / scale_;
    mesh.AddQuad(min, min + size, {1, 1, 1, color_.a});
}

void UiText::Draw(Renderer& r, float canvasScale, Color inherited) {
    if (r.IsNull()) return;  // headless: no glyphs to rasterise (sizes still come from Layout)
    Layout(canvasScale);
    if (image_->image.empty()) return;
    if (imageChanged_ || textureRenderer_ != r.serial() || !texture_) {
        if (texture_ && textureRenderer_ == r.serial()) r.DestroyTexture(texture_);
        texture_ = r.CreateTexture(image_->image);
        textureRenderer_ = r.serial();
        imageChanged_ = false;
    }
    DrawMesh(r, canvasScale, texture_, inherited);
}

void UiText::Read(FieldReader& f) {
    UiGraphic::Read(f);
    f.Field("text", text_);
    f.Field("fontSize", fontSize_, {1, 1000});  // the font is opened at this size
    f.Field("outline", outline_, {0, 100});
    f.Field("outlineColor", outlineColor_);
    f.Field("wrap", wrap_);
    if (f.Has("alignment")) {
        // "UpperLeft" … "LowerRight", as a designer names the nine spots.
        std::string a;
        f.Field("alignment", a);
        static const char* kNames[9] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
        int found = -1;
        for (int i = 0; i < 9; ++i)
            if (a == kNames[i]) found = i;
        if (found < 0) f.Fail("alignment", "unknown alignment '" + a + "'");
        vAlign_ = static_cast<VAlign>(found / 3);
        hAlign_ = static_cast<HAlign>(found % 3);
    }
    SetDirty();
}

JIANGHU_COMPONENT(UiText);

}  // namespace eng
