#pragma once
// The title overlay of the hub, shown once a run: the mountain layers swing slowly sideways,
// the title comes alive, and the enter button shakes in; pressing it hides the overlay.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Animator;
class UiButton;
class UiText;
}  // namespace eng

class EntryDisplay : public eng::Component {
  public:
    // The first three drift.
    std::vector<eng::Handle<eng::Object>> objs;
    eng::Handle<eng::Animator> anim;
    eng::Handle<eng::UiButton> btnEnter;
    eng::Handle<eng::UiText> text;
    float driftTimer = 0;
    float direction = 1;

    void Dismiss();

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    eng::Routine Intro(eng::Handle<EntryDisplay> self);
};
