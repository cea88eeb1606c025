/*
 * Fills a label from the text table through Apply, once as the label awakes and again for a whole
 * scene in ApplyAll. An object without a UiText is passed over, so a misplaced component does no
 * harm.
 */
#include "battle/ui/table_label.hpp"

#include <vector>

#include "core/text_table.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(TableLabel);

void TableLabel::Awake() {
    Apply();
}

void TableLabel::Apply() {
    if (auto* label = object().GetComponent<eng::UiText>())
        TextTable::SetTextFromTable(*label, key, {}, chineseSize, englishSize);
}

void TableLabel::ApplyAll(const eng::Scene& scene) {
    std::vector<TableLabel*> labels;
    for (const eng::Object* root : scene.roots()) root->GetComponentsInChildren(labels, true);
    for (TableLabel* l : labels) l->Apply();
}

void TableLabel::Read(eng::FieldReader& f) {
    f.Field("key", key);
    f.Field("chineseSize", chineseSize);
    f.Field("englishSize", englishSize);
}
