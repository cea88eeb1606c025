#pragma once
// A label of a scene whose text comes from the text table by key, in the player's language,
// so scenes name their words once and both languages stay in the text files.
#include <string>

#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"

class TableLabel : public eng::Component {
  public:
    std::string key;
    // Font sizes for Chinese and English; 0 keeps the label's own.
    int chineseSize = 0;
    int englishSize = 0;

    // Puts the key's text in the current language on the label.
    void Apply();
    // Applies every table label of the scene, shown or not (after a language change).
    static void ApplyAll(const eng::Scene& scene);

    void Awake() override;
    void Read(eng::FieldReader& f) override;
};
