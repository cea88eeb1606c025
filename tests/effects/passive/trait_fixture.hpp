#pragma once
// The traits on a battlefield: the field fixture's fighters, with owners that carry a real
// range trigger (the attack range child) so that the blasts hear their enemies the way the
// battle does, and the trait effects in their library slots.
#include <memory>

#include "combat/trigger_entity.hpp"
#include "effects/entities/field_fixture.hpp"
#include "effects/passive/passive_skill.hpp"

namespace trait_testing {

class TraitTest : public field_testing::FieldTest {
  protected:
    static constexpr const char* kBlast = "TraitTestBlast";
    static constexpr const char* kSpark = "TraitTestSpark";
    static constexpr const char* kSwirl = "TraitTestSwirl";
    static constexpr const char* kGust = "TraitTestGust";

    TraitTest() {
        for (const char* n : {kBlast, kSpark, kSwirl, kGust})
            eng::Assets::AddTemplate(
                n, eng::Data::Parse(std::string(R"({"name": ")") + n + "\"}", "trait_fixture"));
        library->effects[9] = kBlast;
        library->effects[13] = kSpark;
        library->effects[14] = kSwirl;
        library->effects[16] = kGust;
    }

    // A fighter with the trait and a range trigger of the size, centred on its body.
    Unit& Owner(int side, eng::Vec2 at, int maxHp, const std::shared_ptr<PassiveSkill>& trait,
                eng::Vec2 range = {6, 3}) {
        Unit& u = Body(side, at, maxHp);
        eng::Object* r = scene.CreateObject(Unit::kAttackChild, &u.object());
        r->SetLayer(eng::Layers::FromName("Trigger"));
        auto& box = r->AddComponent<eng::BoxCollider>();
        box.SetSize(range);
        box.SetOffset({0, 1.2f});
        box.SetTrigger(true);
        r->AddComponent<TriggerEntity>();
        trait->Bind(u);
        return u;
    }

    // Live objects of the name at the scene's top.
    int Count(const char* name) {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name() == name && !o->IsDestroying()) ++n;
        return n;
    }
};

}  // namespace trait_testing
