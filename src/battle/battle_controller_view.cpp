// The battle controller's presentation services: the camera (follow, zoom pulse, size
// changes), the two toasts and the status tip row.
#include <algorithm>

#include "battle/battle_controller.hpp"
#include "core/unit.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_text.hpp"

// ---------------------------------------------------------------- camera

void BattleController::SetCameraTarget(eng::Object* entity) {
    // A null entity means "follow the hero": the object of the unit in btlUnit is taken instead.
    // If that unit is gone too, cameraEntity ends up null and FollowCamera leaves the camera where
    // it is.
    if (!entity)
        if (Unit* hero = btlUnit.get()) entity = &hero->object();
    cameraEntity = entity;
}

void BattleController::FollowCamera() {
    eng::Camera* cam = mCamera.get();
    eng::Object* target = cameraEntity.get();
    if (!cam || !target) return;
    eng::Transform& t = cam->object().transform();
    eng::Vec3 pos = t.position();
    eng::Vec3 goal = target->transform().position();
    // The camera covers a share of the remaining gap on each call, so it slows down as it closes
    // in. At a deltaTime of 0.02 the share is 0.08: a gap of 10 shrinks by 0.8.
    float k = eng::Time::deltaTime * 4;
    pos.x += k * (goal.x - pos.x);
    pos.y += k * (goal.y - pos.y);
    // Only x and y were changed; z keeps the camera's own depth.
    t.SetPosition(pos);
}

// The tween counts p from 0 to d, so p / d is the progress and the size is mixed from it. From 5
// to 10 with d = 2, a p of 0.5 gives 0.25 and a size of 6.25.
eng::TweenHandle BattleController::RunCameraSize(float from, float to, float seconds) {
    eng::Camera* cam = mCamera.get();
    if (!cam) return {};
    eng::Handle<eng::Camera> handle(cam);
    // d is a divisor below, so a zero or negative duration becomes a tiny one and the size is
    // reached almost at once.
    float d = seconds > 0 ? seconds : 0.0001f;
    return eng::Tweens::Value(&cam->object(), 0, d, d, [handle, from, to, d](float p) {
        if (eng::Camera* c = handle.get())
            c->SetOrthographicSize(from + std::clamp(p / d, 0.0f, 1.0f) * (to - from));
    });
}

eng::Routine BattleController::OpeningZoom(eng::Handle<BattleController> self) {
    co_await eng::WaitSeconds(1);
    BattleController* bc = self.get();
    // The controller or its camera may have gone during the wait, so both are looked up again
    // after it.
    if (!bc || !bc->mCamera) co_return;
    float start = bc->mCamera->orthographicSize();
    bc->RunCameraSize(start, 3 * start, 7).OnComplete([self] {
        // initSize takes the size the camera really has at the end of the zoom. ZoomBack later
        // returns to this value.
        BattleController* c = self.get();
        if (c && c->mCamera) c->initSize = c->mCamera->orthographicSize();
    });
}

void BattleController::ZoomCamera() {
    eng::Camera* cam = mCamera.get();
    // One pulse at a time: the flag stays set through the growth, the pause and the way back, and
    // calls in between are dropped.
    if (zoomPulse_ || !cam) return;
    zoomPulse_ = true;
    float start = cam->orthographicSize();
    eng::Handle<BattleController> self(this);
    RunCameraSize(start, 2 * start, 2).OnComplete([self] {
        if (BattleController* bc = self.get()) bc->StartRoutine(ZoomBack(self));
    });
}

eng::Routine BattleController::ZoomBack(eng::Handle<BattleController> self) {
    co_await eng::WaitSeconds(1);
    BattleController* bc = self.get();
    if (!bc || !bc->mCamera) co_return;
    float start = bc->mCamera->orthographicSize();
    // The way back aims at initSize, not at the size the pulse started from.
    bc->RunCameraSize(start, bc->initSize, 1).OnComplete([self] {
        BattleController* c = self.get();
        if (!c) return;
        c->zoomPulse_ = false;
        // The tween got initSize by value when it started; this last step applies the value it has
        // now.
        if (eng::Camera* cam = c->mCamera.get()) cam->SetOrthographicSize(c->initSize);
    });
}

void BattleController::TweenCameraSize(float size, float seconds) {
    eng::Camera* cam = mCamera.get();
    if (!cam) return;
    // The earlier tween has to stop first, or both would write the size. The new one starts from
    // the current size, so there is no jump. sizeTween_ knows only the tweens started here, not
    // those of the zooms above.
    if (sizeTween_.IsActive()) sizeTween_.Kill(false);
    sizeTween_ = RunCameraSize(cam->orthographicSize(), size, seconds);
}

// ---------------------------------------------------------------- status tips

void BattleController::SetBuffTip(int index, bool shown) {
    eng::Object* row = bufferTip.get();
    if (!row || index < 0) return;
    const auto& tips = row->children();
    std::size_t slot = std::size_t(index) + 1;  // child 0 is the row's frame
    if (shown) {
        row->SetActive(true);
        if (slot < tips.size()) tips[slot]->SetActive(true);
        return;
    }
    if (slot < tips.size()) tips[slot]->SetActive(false);
    // The search starts after the frame, which would otherwise count as a shown tip. The minimum
    // keeps the start within range when the row has no children.
    bool any = std::any_of(tips.begin() + std::min<std::ptrdiff_t>(1, tips.size()), tips.end(),
                           [](const eng::Object* tip) { return tip->activeSelf(); });
    if (!any) row->SetActive(false);
}

// ---------------------------------------------------------------- toasts

std::string BattleController::ToastMarkup(const std::string& text, ToastColor color) {
    switch (color) {
        case ToastColor::Yellow:
            return "<color=#ffd84a>" + text + "</color>";
        case ToastColor::Red:
            return "<color=#ff4a3d>" + text + "</color>";
        default:
            return text;
    }
}

void BattleController::RunToast(eng::UiText* label) {
    // The label's parent is the toast panel; it grows in, holds, then goes. A later toast
    // restarts the growth but leaves the earlier chain to hide the panel at its own end.
    eng::Object* panel = label->object().parent() ? label->object().parent() : &label->object();
    panel->SetActive(true);
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    eng::Handle<eng::Object> handle(panel);
    eng::Tweens::Scale(panel, 1.0f, 1.0f).OnComplete([handle] {
        eng::Object* p = handle.get();
        if (!p) return;
        // The panel is already at scale 1, so this second tween changes nothing visible and serves
        // as a two second hold. The panel goes three seconds after the toast began.
        eng::Tweens::Scale(p, 1.0f, 2.0f).OnComplete([handle] {
            if (eng::Object* q = handle.get()) q->SetActive(false);
        });
    });
}

void BattleController::ShowToast(const std::string& text, ToastColor color) {
    eng::UiText* label = textToast.get();
    if (!label) {
        eng::Log::Warn("battle", "no toast label in the battle scene; toast '", text,
                       "' not shown");
        return;
    }
    // The colour travels inside the text as markup, while ShowMainToast sets it on the label
    // itself.
    label->SetText(ToastMarkup(text, color));
    RunToast(label);
}

void BattleController::ShowMainToast(const std::string& text, eng::Color color) {
    eng::UiText* label = textToastMain.get();
    if (!label) {
        eng::Log::Warn("battle", "no main toast label in the battle scene; toast '", text,
                       "' not shown");
        return;
    }
    label->SetColor(color);
    label->SetText(text);
    RunToast(label);
}
