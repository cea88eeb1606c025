#pragma once
// The base of the modal panels of the battle and the hub (level-up, skill list, result, tips,
// settings...). Showing a layout pauses the game and puts it on top of the stack of shown
// layouts; Escape closes only the layout on top, and the game runs again at the battle's speed
// once the last shown layout is gone.
#include <cstdint>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiButton;
}
class BattleController;

class BaseLayout : public eng::Component {
  public:
    // The scene's battle controller; layouts reach the battle unit through it.
    eng::Handle<BattleController> gameCtl;
    // The close button; a layout without one ignores Escape.
    eng::Handle<eng::UiButton> btnClose;
    // The shown-layout count right after this layout was last shown: its place in the stack.
    int openIndex = 0;
    bool firstOpen = true;

    // Shows the layout, pausing the game when asked (every caller asks).
    void Open(bool pause);
    // Hides the layout; the game speed comes back when no other layout is shown.
    void Close();
    virtual void Hide();
    virtual void Show();
    // The close button's handler.
    void OnCloseClicked();

    // Whether this layout is the one shown last, which alone reads Escape and the number keys.
    bool IsTop() const;

    // Whether an Escape press of this frame already closed a layout, so nothing under it
    // (another layout, the battle) takes the same press.
    static bool EscapeTakenThisFrame();
    // Marks this frame's Escape press as used by something outside the layouts (the hub's own
    // Escape step), so a layout it opens in answer does not close on the same press.
    static void TakeEscape();
    // Forgets which frame's press was taken: a new battle starts with none.
    static void ResetEscape() {
        escapeFrame_ = -1;
        numberFrame_ = -1;
    }
    // The number key (1 to count) that went down this frame, for the top layout only, and only
    // once a frame: a layout that closes on the press does not hand it to the one under it.
    // 0 when there is none for this layout.
    int TakeNumberKey(int count);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  protected:
    // The Escape step of a plain layout; layouts with their own per-frame step skip it.
    void HandleEscape();

  private:
    void BindCloseButton();

    const eng::UiButton* boundButton_ = nullptr;
    static inline std::int64_t escapeFrame_ = -1;
    static inline std::int64_t numberFrame_ = -1;
};
