// The shield: it stays at its owner's side, closing on the mount point at a fixed pace, and
// faces away from its owner except while it bashes.
#include "combat/weapons/weapon_shield.hpp"

#include "weapon_fixture.hpp"

using namespace weapon_testing;

namespace {
class WeaponShieldTest : public WeaponTest {
  protected:
    WeaponShieldTest() {
        AddOwnerTemplate("WtShield", "WeaponShield", "wp_dun_bash", R"(, "action": "Attack3")");
    }
};
}  // namespace

TEST_F(WeaponShieldTest, ItFacesAwayFromItsOwnerExceptWhileItBashes) {
    Unit& owner = Place("WtShield", {0, 0}, 0);
    Frames(1);
    Weapon& shield = WeaponOf(owner);
    ASSERT_EQ(owner.currentWeapon.get(), &shield);
    struct Turn {
        bool ownerLeft;
        int shieldFace;
    } const turns[] = {{true, 1}, {false, -1}, {true, 1}};
    for (const Turn& t : turns) {
        owner.SetFaceLeft(t.ownerLeft);
        EXPECT_EQ(shield.faceX, t.shieldFace);
    }
    // A bash toward an enemy on the right: the shield faces it, whichever way the owner turns.
    Place("WtTarget", {2, 0}, 1);
    Frames(1);
    ASSERT_EQ(shield.currentAction, ActionType::Attack3);
    EXPECT_EQ(shield.faceX, 1);
    owner.SetFaceLeft(false);
    EXPECT_EQ(shield.faceX, 1);
    owner.SetFaceLeft(true);
    EXPECT_EQ(shield.faceX, 1);
}

TEST_F(WeaponShieldTest, ItClosesFiveTimesItsGapPerSecondAndNeverFliesAtItsTarget) {
    Unit& owner = Place("WtShield", {0, 0}, 0, 20, 180);  // a fast owner changes nothing
    Frames(1);
    Weapon& shield = WeaponOf(owner);
    const eng::Vec3 home = owner.mountPos->transform().position();
    shield.holder->transform().SetPosition(home + eng::Vec3{10, 0, 0});
    Frames(1);
    EXPECT_NEAR(shield.holder->transform().position().x - home.x, 10 - 10 * 5.0f / 60, 1e-4);
    // Attacking an enemy on the right, it stays where it is.
    shield.holder->transform().SetPosition(home);
    Unit& foe = Place("WtTarget", {3, 0}, 1);
    Frames(1);
    ASSERT_EQ(shield.currentAction, ActionType::Attack3);
    Frames(10);
    EXPECT_NEAR(shield.holder->transform().position().x, home.x, 1e-4);
    FramesUntil([&] { return Hp(foe) < 1000; }, 60);
    EXPECT_EQ(Hp(foe), 1000 - 20);
}
