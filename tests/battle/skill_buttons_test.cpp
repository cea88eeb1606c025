// The held weapon's skill buttons: the plain button's fill, pulse and cast; the charge button's
// hold, release, refusal of a short tap, camera, queued cast in the air and full charge; the
// keys under a layout; and the weapon change choosing the button.
#include <gtest/gtest.h>

#include <memory>

#include "battle/ui/base_layout.hpp"
#include "battle/ui/charge_button.hpp"
#include "battle/ui/skill_button.hpp"
#include "battle/world/map_place.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/equipment_item.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "skills/active_skill.hpp"
#include "waves_fixture.hpp"

namespace {

// A skill whose cast always starts and, when it is a charge skill, charges for as long as the
// game runs after the cast (however often it is ticked in a frame).
class HeldSkill : public ActiveSkill {
  public:
    int casts = 0;
    double castAt = 0;
    // The base call's own result is dropped and true returned, so a refusal there cannot stop the
    // count. A test that finds casts still at 0 therefore knows that the button or the battle
    // never asked for the cast.
    bool BeginCast(Unit* t) override {
        ActiveSkill::BeginCast(t);
        ++casts;
        castAt = eng::Time::time;
        chargeElapsed = 0;
        return true;
    }
    void Tick() override {
        // The elapsed time is taken from the clock instead of being added up tick by tick, so two
        // ticks in one frame give the same value as one. A skill with a chargeTime of 0 keeps
        // chargeElapsed at 0.
        if (chargeTime > 0) chargeElapsed = float(eng::Time::time - castAt);
    }
    // Sets the gauge to exactly what a cast needs, which is 150 for this skill. It changes only
    // the number: the button learns of it when it next runs, which is why most tests call Step()
    // afterwards.
    void Fill() { energy = float(energyNeeded); }
};

// The fixture wires a plain and a charge button into one battle but gives neither a skill. Each
// test picks its button by calling BindSkill on the plain one or ChargeSkill for the other, then
// drives it through key presses and frames.
class SkillButtonsTest : public battle_testing::WavesTest {
  protected:
    SkillButtonsTest() {
        // Must come first, because the lines below use the hero, the canvas and the controller of
        // that battle.
        Battle();
        // No ground in this battle: the hero floats where it stands.
        if (auto* body = hero().object().GetComponent<eng::Rigidbody>()) body->SetGravityScale(0);
        plain = &Holder("SkillButton").AddComponent<SkillButton>();
        plain->object().AddComponent<eng::UiButton>();
        eng::Object& holder = Holder("ChargeButton");
        charge = &holder.AddComponent<ChargeButton>();
        eng::Object* fill = scene.CreateObject("Fill", &holder);
        fill->AddComponent<eng::UiRect>();
        charge->fillImage = &fill->AddComponent<eng::UiImage>();
        bc->btnSkillBtn = plain;
        bc->btnChargeBtn = charge;
        skill = std::make_shared<HeldSkill>();
        skill->Bind(hero());
        // The frame runs only after both buttons, their images and the controller's references are
        // in place, so the components start on a finished setup.
        Frames(1);
    }
    // Builds the shared base of both buttons: an image with two icon children. The icons are named
    // by SkillButton's own constants, and they are of the Filled type so that fillAmount has
    // something to act on.
    eng::Object& Holder(const char* name) {
        eng::Object* o = scene.CreateObject(name, canvas);
        o->AddComponent<eng::UiRect>();
        o->AddComponent<eng::UiImage>();
        for (const char* icon : {SkillButton::kIconOnName, SkillButton::kIconOffName}) {
            eng::Object* i = scene.CreateObject(icon, o);
            i->AddComponent<eng::UiRect>();
            i->AddComponent<eng::UiImage>().SetType(eng::UiImage::Type::Filled);
        }
        return *o;
    }
    // The charge button in charge of a skill held for a game second.
    void ChargeSkill(int zoom = 0) {
        // Both values are set before the skill is bound, so the button never sees it as a skill
        // without a charge.
        skill->chargeTime = 1;
        skill->chargeZoom = zoom;
        // Both buttons answer F and J in these tests, so the plain one is switched off and a press
        // reaches the charge button alone.
        plain->object().SetActive(false);
        charge->BindSkill(skill);
    }
    // The machine can still be in the skill state after the skill itself has ended, so both are
    // asked. The order matters too: mSkillState is read only once the machine is known to be in
    // that state.
    bool Casting() { return machine().IsInSkillState() && !machine().mSkillState->ended; }
    float CameraSize() { return bc->mCamera->orthographicSize(); }

    SkillButton* plain = nullptr;
    ChargeButton* charge = nullptr;
    // The tests compare it with skill.lock() and openSkill.lock(), which are weak references, so
    // this pointer keeps the skill alive for the whole test.
    std::shared_ptr<HeldSkill> skill;
};

TEST_F(SkillButtonsTest, FBeforeTheSkillIsFullDoesNothing) {
    plain->BindSkill(skill);
    // 100 of the needed 150 is a fill of two thirds, so the button must show progress and still
    // refuse the key.
    skill->energy = 100;
    Press(eng::Key::F, true);
    EXPECT_FALSE(plain->ready);
    EXPECT_NEAR(plain->skBgOn->fillAmount(), 100.0f / 150.0f, 1e-5);
    EXPECT_EQ(skill->casts, 0);
}

TEST_F(SkillButtonsTest, ThePulseStartsOnceAtFullAndStopsAtTheCast) {
    plain->BindSkill(skill);
    skill->Fill();
    Step();
    ASSERT_TRUE(plain->ready);
    EXPECT_TRUE(plain->pulse.IsActive());
    // Ten frames are about 0.167 seconds, above the 9/60 = 0.15 asked for below. A pulse started
    // anew in each frame would have run for only about one frame.
    Step(10);
    EXPECT_GT(plain->skBgOn->object().transform().localScale().x, 1.0f);
    EXPECT_GT(plain->pulse.Elapsed(), 9 / 60.0f);  // the same pulse, not restarted
    Press(eng::Key::J, true);
    EXPECT_EQ(skill->casts, 1);
    EXPECT_TRUE(Casting());
    EXPECT_FALSE(plain->ready);
    EXPECT_FALSE(plain->pulse.IsActive());
    // The cast interrupts the pulse while the icon is enlarged, so stopping it must also put the
    // scale back to exactly 1.
    EXPECT_EQ(plain->skBgOn->object().transform().localScale().x, 1.0f);
    EXPECT_EQ(plain->skBgOn->fillAmount(), 0.0f);  // the cast spent the energy
}

TEST_F(SkillButtonsTest, AClickCastsLikeTheKeys) {
    plain->BindSkill(skill);
    skill->Fill();
    Step();
    plain->object().GetComponent<eng::UiButton>()->Click();
    EXPECT_EQ(skill->casts, 1);
}

TEST_F(SkillButtonsTest, JHeldToAFullChargeReleasesAndTheLaterKeyUpDoesNothing) {
    ChargeSkill();
    skill->Fill();
    Step();
    EXPECT_TRUE(charge->ready);
    Press(eng::Key::J, true);
    EXPECT_TRUE(charge->started);
    EXPECT_TRUE(charge->charging);
    EXPECT_FALSE(charge->ready);
    EXPECT_TRUE(Casting());
    EXPECT_EQ(charge->chargeRate, 1.0f);
    // The key stays down throughout, so only the full charge can end the charging here.
    const int frames = FramesUntil([&] { return !charge->charging; });
    // Frames over 60 are real seconds, and the game speed turns them into game seconds. At a speed
    // of 1.5, for example, 40 frames would be 40 / 60 * 1.5 = 1, the chargeTime.
    EXPECT_NEAR(frames / 60.0f * BalanceConfig::gameSpeed, 1.0f, 0.05f);  // a game second
    EXPECT_FALSE(Casting());                                              // released
    EXPECT_EQ(charge->ChargeFill(), 0.0f);
    EXPECT_FALSE(charge->started);
    // Clearing the text first lets the check below catch a key-up wrongly handled as a short tap,
    // which would write its message here.
    mainToast->SetText("");
    Press(eng::Key::J, false);
    EXPECT_EQ(mainToast->text(), "");
    EXPECT_EQ(skill->casts, 1);
}

TEST_F(SkillButtonsTest, ATapUnderATenthGivesTheEnergyBackWithARedToast) {
    ChargeSkill();
    skill->Fill();
    Step();
    Press(eng::Key::F, true);
    // The whole gauge is spent when the cast starts, not at the release, so a short tap has to
    // give it back.
    EXPECT_EQ(skill->energy, 0);
    Press(eng::Key::F, false);
    EXPECT_LT(charge->ChargeFill(), ChargeButton::kShortestCharge);
    EXPECT_EQ(skill->energy, float(skill->energyNeeded));
    EXPECT_FALSE(machine().IsInSkillState() && !machine().mSkillState->ended);
    EXPECT_FALSE(charge->charging);
    EXPECT_EQ(mainToast->text(), "Charge too short");
    EXPECT_EQ(mainToast->color().r, 1.0f);
    // Colours run from 0 to 1, so a green of 60 out of 255 is about 0.235.
    EXPECT_NEAR(mainToast->color().g, 60 / 255.0f, 1e-5);
}

TEST_F(SkillButtonsTest, TheCameraWidensByTheZoomWhileHeldAndAZoomOfZeroLeavesIt) {
    ChargeSkill(0);
    const float rest = CameraSize();
    skill->Fill();
    Press(eng::Key::J, true);
    FramesUntil([&] { return !charge->charging; });
    Press(eng::Key::J, false);
    // Enough frames for a camera movement to show and finish. The size is then compared exactly,
    // since a zoom of 0 must not touch it at all.
    Step(80);
    EXPECT_EQ(CameraSize(), rest);

    // The zoom changes on the skill already bound, with no new BindSkill, so the button has to
    // read it from the skill when the charge starts.
    skill->chargeZoom = 2;
    skill->Fill();
    Step();
    Press(eng::Key::J, true);
    Step(20);
    EXPECT_GT(CameraSize(), rest);
    Press(eng::Key::J, false);
    Step(70);
    EXPECT_NEAR(CameraSize(), bc->initSize, 1e-4);
}

TEST_F(SkillButtonsTest, APressInTheAirQueuesTheSkillAndTheLandingCastStartsTheFill) {
    ChargeSkill();
    skill->Fill();
    Step();
    // The battle has no ground, so the jump gets a strip of its own to land on. It is a local
    // handed over by address and has to outlive the flight, and its bounds are computed after its
    // points are set.
    MapPlace ground;
    ground.points = {{-20, 0}, {20, 0}};
    ground.ComputeBounds();
    machine().Jump(&ground, true);
    ASSERT_TRUE(machine().IsInFlyState());
    Press(eng::Key::J, true);
    EXPECT_FALSE(charge->started);
    // The press is kept as a queued skill on the controller, while the button itself notes no
    // press and shows no charge.
    EXPECT_EQ(bc->openSkill.lock(), skill);
    EXPECT_FALSE(charge->charging);
    FramesUntil([&] { return !machine().IsInFlyState(); }, 200);
    // One more frame after the landing gives the queued skill its turn to be cast.
    Step();
    EXPECT_EQ(skill->casts, 1);
    EXPECT_TRUE(charge->charging);
    EXPECT_GT(charge->ChargeFill(), 0.0f);
    // The full charge goes off by itself, though the press started nothing.
    FramesUntil([&] { return !charge->charging; });
    EXPECT_FALSE(Casting());
}

TEST_F(SkillButtonsTest, KeysUnderALayoutDoNothing) {
    plain->BindSkill(skill);
    skill->Fill();
    Step();
    bc->lvUpLayout->Open(true);
    Press(eng::Key::F, true);
    EXPECT_EQ(skill->casts, 0);
    // The layout is still open and the refused press left the gauge full, so the charge button is
    // held back by the layout and not by missing energy.
    ChargeSkill();
    Press(eng::Key::J, true);
    EXPECT_EQ(skill->casts, 0);
    EXPECT_FALSE(charge->started);
}

TEST_F(SkillButtonsTest, WithoutControlPressesAreIgnored) {
    plain->BindSkill(skill);
    skill->Fill();
    Step();
    bc->canControl = false;
    Press(eng::Key::F, true);
    EXPECT_EQ(skill->casts, 0);
}

TEST_F(SkillButtonsTest, ALetGoWhileControlIsOffIsForgottenButTheFullChargeStillReleases) {
    ChargeSkill();
    skill->Fill();
    Step();
    Press(eng::Key::J, true);
    // Control goes off between the key-down and the key-up. The key-up then clears started but
    // does not release the skill, which leaves the ending to the full charge.
    bc->canControl = false;
    Press(eng::Key::J, false);
    EXPECT_FALSE(charge->started);
    EXPECT_TRUE(charge->charging);  // the display runs on
    EXPECT_TRUE(Casting());
    FramesUntil([&] { return !charge->charging; });
    EXPECT_FALSE(Casting());
    // A refund would have set the energy back to 150, so 0 shows that the skill really went off.
    EXPECT_EQ(skill->energy, 0);  // released, not refunded
}

TEST_F(SkillButtonsTest, ResetChargeEndsTheDisplay) {
    ChargeSkill();
    skill->Fill();
    Step();
    Press(eng::Key::J, true);
    // A few frames of charging give the reset a fill to take back to 0.
    Step(5);
    charge->ResetCharge();
    EXPECT_FALSE(charge->charging);
    EXPECT_EQ(charge->ChargeFill(), 0.0f);
    EXPECT_FALSE(charge->fillImage->object().activeSelf());  // never shown
}

// ---------------------------------------------------------------- the weapon change

class WeaponButtonsTest : public battle_testing::HeroBattleTest {};

TEST_F(WeaponButtonsTest, AfterAWeaponChangeTheButtonsSwapByTheSkillsChargeTime) {
    auto data = PlayerData::GetInstance();
    // Both items are stored in the player's data before Build makes the battle with the matching
    // two weapons.
    data->mainWeapon = data->CreateItem(1, EquipmentKind::jian);
    data->secondWeapon = data->CreateItem(1, EquipmentKind::dun);
    Build({.weapons = {"wp_jian", "wp_dun"}});
    auto button = [&](const char* name) -> eng::Object* {
        eng::Object* o = scene.CreateObject(name, canvas);
        o->AddComponent<eng::UiRect>();
        return o;
    };
    eng::Object* plainObject = button("Skill");
    eng::Object* chargeObject = button("Charge");
    bc->btnSkillBtn = &plainObject->AddComponent<SkillButton>();
    bc->btnChargeBtn = &chargeObject->AddComponent<ChargeButton>();
    Frames(1);
    Weapon* held = bc->mainWeapon.get();
    Weapon* reserve = hero().weapon2.get();
    ASSERT_TRUE(held && reserve);
    auto quick = std::make_shared<HeldSkill>();
    auto slow = std::make_shared<HeldSkill>();
    slow->chargeTime = 2;
    // The skills are swapped in after the build and bound by hand to neither button, so what the
    // buttons hold below comes from ChangeWeapon.
    held->actSk = slow;
    reserve->actSk = quick;
    machine().ClearStates();
    bc->ChangeWeapon();  // the quick skill comes to hand
    EXPECT_TRUE(plainObject->activeSelf());
    EXPECT_FALSE(chargeObject->activeSelf());
    EXPECT_EQ(bc->btnSkillBtn->skill.lock(), quick);
    bc->ChangeWeapon();
    EXPECT_FALSE(plainObject->activeSelf());
    EXPECT_TRUE(chargeObject->activeSelf());
    EXPECT_EQ(bc->btnChargeBtn->skill.lock(), slow);
    // The binding goes both ways: the button holds the skill and the skill knows its button.
    EXPECT_EQ(slow->chargeButton.get(), bc->btnChargeBtn.get());
    // A weapon without an active skill leaves both as they were.
    reserve->actSk = nullptr;
    // The weapons alternate, so this third change brings the reserve to hand again, now without a
    // skill. The charge button from the second change stays visible.
    bc->ChangeWeapon();
    EXPECT_FALSE(plainObject->activeSelf());
    EXPECT_TRUE(chargeObject->activeSelf());
}

}  // namespace
