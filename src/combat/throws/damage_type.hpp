#pragma once
// What a thrown object is made of, as the struck unit's traits see it: a physical one can be
// knocked back, a magic one dispelled.
enum class DamageType { WuLi = 0, FaShu = 1 };
