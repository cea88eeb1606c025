/*
 * Looks up the line effect once in Start and moves its ends to the two markers every frame. If the
 * effect or a marker is missing, the line is left as it was.
 */
#include "battle/world/line_marker.hpp"

#include "engine/render/line_effect.hpp"

JIANGHU_COMPONENT(LineMarker);

void LineMarker::Start() {
    line = GetComponent<eng::LineEffect>();
    // The colour is applied only here; changing `lineColor` later does not reach the line.
    if (eng::LineEffect* l = line.get()) l->SetColor(lineColor);
}

void LineMarker::Update() {
    eng::LineEffect* l = line.get();
    eng::Object* a = startMarker.get();
    eng::Object* b = endMarker.get();
    if (l && a && b) l->SetPositions(a->transform().position(), b->transform().position());
}

void LineMarker::Read(eng::FieldReader& f) {
    f.Field("startMarker", startMarker);
    f.Field("endMarker", endMarker);
    f.Field("lineColor", lineColor);
}
