#include "core/unit_base.hpp"

bool UnitBase::IsDead() const {
    return !attributes || attributes->GetHp() <= 0;
}
