/*
 * Plays the title intro once and swings the background layers sideways. Start either hides
 * everything or launches the Intro routine, which wakes the title, brings in the button and sets
 * the text, while Update moves the layers on its own clock.
 */
#include "battle/ui/entry_display.hpp"

#include "core/balance_config.hpp"
#include "core/text_table.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(EntryDisplay);

void EntryDisplay::Start() {
    if (BalanceConfig::introShown) {
        object().SetActive(false);
        if (eng::UiButton* b = btnEnter.get()) b->object().SetActive(false);
        return;
    }
    // Set before the routine runs, so an intro that is cut short still counts as shown.
    BalanceConfig::introShown = true;
    StartRoutine(Intro(eng::Handle<EntryDisplay>(this)));
}

eng::Routine EntryDisplay::Intro(eng::Handle<EntryDisplay> self) {
    co_await eng::WaitSeconds(1);
    // The overlay may be destroyed during a wait, so the handle is checked after each one before
    // any member is used.
    if (!self) co_return;
    if (eng::Animator* a = self->anim.get()) a->SetEnabled(true);
    co_await eng::WaitSeconds(2);
    if (!self) co_return;
    if (eng::UiButton* b = self->btnEnter.get()) {
        b->object().SetActive(true);
        eng::Tweens::ShakeScale(&b->object(), 2, {1.5f, 1.5f, 0}, 10, 90, true);
        b->AddOnClick([self] {
            if (EntryDisplay* d = self.get()) d->Dismiss();
        });
    }
    // Counted from Start, the animator wakes at 1 s, the button appears at 3 s and the text is set
    // at 3.5 s.
    co_await eng::WaitSeconds(0.5);
    if (!self) co_return;
    if (eng::UiText* t = self->text.get()) t->SetText(TextTable::Translate("轻触按钮，踏入江湖"));
}

void EntryDisplay::Dismiss() {
    if (eng::UiButton* b = btnEnter.get()) b->object().SetActive(false);
    object().SetActive(false);
}

void EntryDisplay::Update() {
    float dt = eng::Time::deltaTime;
    driftTimer += dt;
    // The swing turns round about every 10 s; the first layer covers some 20 units at speed 2.0
    // and then goes back.
    if (driftTimer > 10) {
        driftTimer = 0;
        direction = -direction;
    }
    // The opposite sign sends the first layer against the other two.
    static constexpr float kSpeeds[3] = {2.0f, -1.6f, -1.2f};
    for (std::size_t i = 0; i < objs.size() && i < 3; ++i) {
        eng::Object* layer = objs[i].get();
        if (!layer) continue;
        eng::Vec3 p = layer->transform().position();
        p.x += kSpeeds[i] * dt * direction;
        layer->transform().SetPosition(p);
    }
}

void EntryDisplay::Read(eng::FieldReader& f) {
    f.Field("objs", objs);
    f.Field("anim", anim);
    f.Field("btnEnter", btnEnter);
    f.Field("text", text);
}
