#include "combat/weapons/weapon.hpp"

#include "core/unit.hpp"

JIANGHU_COMPONENT(Weapon);

void Weapon::BindUnit(Unit* unit) {
    mUnit = unit;
    if (isWeapon && unit) unit->currentWeapon = this;
}

void Weapon::Read(eng::FieldReader& f) {
    BaseEntity::Read(f);
    f.Field("isWeapon", isWeapon);
    f.Field("lv", lv);
}
