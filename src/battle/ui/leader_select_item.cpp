/*
 * Shows a marker when an option button is pressed and hides it from Update once displayTime has
 * run below zero. Buttons are added at run time as children of the item.
 */
#include "battle/ui/leader_select_item.hpp"

#include "core/player_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"

JIANGHU_COMPONENT(LeaderSelectItem);

void LeaderSelectItem::Start() {
    const auto& players = PlayerRegistry::GetInstance().GetPlayers();
    side = players.empty() ? nullptr : players.front().get();
    // For a leader the tagged object replaces the marker read from the scene.
    if (isLeader) marker = scene().FindWithTag(kLeaderTag);
    if (eng::Object* m = marker.get()) m->SetActive(false);
}

void LeaderSelectItem::Update() {
    // From 0 and a frame of 0.02 s, the first Update leaves -0.02 and the next one hides the
    // marker.
    if (displayTime < 0) {
        if (eng::Object* m = marker.get()) m->SetActive(false);
    } else {
        displayTime -= eng::Time::deltaTime;
    }
}

void LeaderSelectItem::AddOptionButton(int value) {
    eng::Object* button = scene().Instantiate(kOptionTemplate, &object());
    button->transform().SetLocalScale({1, 1, 1});
    Option option{button, value};
    eng::Handle<LeaderSelectItem> self(this);
    if (auto* b = button->GetComponent<eng::UiButton>())
        b->AddOnClick([self, option] {
            if (LeaderSelectItem* item = self.get()) item->ShowMarker(option);
        });
}

void LeaderSelectItem::ShowMarker(const Option& /*option*/) {
    if (eng::Object* m = marker.get()) m->SetActive(true);
}

void LeaderSelectItem::Read(eng::FieldReader& f) {
    f.Field("marker", marker);
    f.Field("isLeader", isLeader);
    f.Field("displayTime", displayTime);
}
