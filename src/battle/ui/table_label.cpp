#include "battle/ui/table_label.hpp"

#include "core/text_table.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(TableLabel);

void TableLabel::Awake() {
    if (auto* label = object().GetComponent<eng::UiText>())
        TextTable::SetTextFromTable(*label, key, {}, chineseSize, englishSize);
}

void TableLabel::Read(eng::FieldReader& f) {
    f.Field("key", key);
    f.Field("chineseSize", chineseSize);
    f.Field("englishSize", englishSize);
}
