#pragma once
// Small look-ups the battle's choice panels share: a view's parts are found by child name, and
// a part the scene left out is simply not filled.
#include <string_view>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace layout_parts {

inline eng::Object* Part(eng::Object* view, std::string_view name) {
    return view ? view->FindChild(name) : nullptr;
}

inline eng::UiText* TextOf(eng::Object* view, std::string_view name) {
    eng::Object* part = Part(view, name);
    return part ? part->GetComponent<eng::UiText>() : nullptr;
}

inline eng::UiImage* ImageOf(eng::Object* view, std::string_view name) {
    eng::Object* part = Part(view, name);
    return part ? part->GetComponent<eng::UiImage>() : nullptr;
}

inline void SetShown(eng::Object* view, std::string_view name, bool shown) {
    if (eng::Object* part = Part(view, name)) part->SetActive(shown);
}

inline void SetText(eng::UiText* label, const std::string& text) {
    if (label) label->SetText(text);
}

inline void SetFontSize(eng::UiText* label, int size) {
    if (label) label->SetFontSize(size);
}

// A sprite by name; an empty name leaves a plain colour. A picture that is not shipped is
// logged and leaves the image plain: a panel is never brought down by one missing icon.
inline void SetSprite(eng::UiImage* image, const std::string& sprite) {
    if (!image) return;
    try {
        image->SetSprite(sprite);
    } catch (const eng::AssetError& e) {
        eng::Log::Error("battle", e.what());
        image->SetSprite("");
    }
}

inline void SetScale(eng::Object* view, float scale) {
    if (view) view->transform().SetLocalScale({scale, scale, 1});
}

}  // namespace layout_parts
