/*
 * Hands out entries of the scene-filled lists by position and turns a bad index or an unfilled
 * slot into an exception. The getters share one checked lookup, while PlayAudio checks for itself
 * because its slots hold handles to audio sources. Read fills the lists, Awake publishes the
 * component as the current library and OnDestroy withdraws it.
 */
#include "core/template_library.hpp"

#include <stdexcept>

#include "engine/audio/audio_source.hpp"

JIANGHU_COMPONENT(TemplateLibrary);

namespace {
// Serves template references and sprite names alike, since both offer empty(). The result refers
// into the list itself, so it must not be kept across a change of that list.
template <class T>
const T& Slot(const std::vector<T>& list, int index, const char* listName) {
    // In a list of 4 entries the positions 0 to 3 pass, while -1 and 4 throw.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range("the template library has no " + std::string(listName) +
                                " entry at position " + std::to_string(index) + " (it holds " +
                                std::to_string(list.size()) + ")");
    const T& entry = list[static_cast<std::size_t>(index)];
    if (entry.empty())
        throw std::out_of_range("the template library's " + std::string(listName) + " slot " +
                                std::to_string(index) + " is empty");
    return entry;
}
}  // namespace

const eng::TemplateRef& TemplateLibrary::GetEffect(int i) const {
    return Slot(effects, i, "effects");
}
const eng::TemplateRef& TemplateLibrary::GetThrow(int i) const {
    return Slot(throws, i, "throws");
}
const eng::TemplateRef& TemplateLibrary::GetSkEntity(int i) const {
    return Slot(skEntitys, i, "skEntitys");
}
const eng::TemplateRef& TemplateLibrary::GetBuffer(int i) const {
    return Slot(buffers, i, "buffers");
}
const eng::TemplateRef& TemplateLibrary::GetUnit(int i) const {
    return Slot(units, i, "units");
}
const eng::TemplateRef& TemplateLibrary::GetBoss(int i) const {
    return Slot(boss, i, "boss");
}
const eng::TemplateRef& TemplateLibrary::GetOther(int i) const {
    return Slot(others, i, "others");
}
const std::string& TemplateLibrary::GetImage(int i) const {
    return Slot(images, i, "images");
}
const std::string& TemplateLibrary::GetBossImage(int i) const {
    return Slot(bossImages, i, "bossImages");
}
const std::string& TemplateLibrary::GetImageHKS(int i) const {
    return Slot(imagesHKS, i, "imagesHKS");
}

void TemplateLibrary::PlayAudio(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= audios.size())
        throw std::out_of_range("the template library has no audio at position " +
                                std::to_string(index) + " (it holds " +
                                std::to_string(audios.size()) + ")");
    // A position inside the list can still hold no source, which gets its own message.
    eng::AudioSource* source = audios[static_cast<std::size_t>(index)].get();
    if (!source)
        throw std::out_of_range("the template library's audio slot " + std::to_string(index) +
                                " holds no audio source");
    source->Play();
}

TemplateLibrary& TemplateLibrary::Get() {
    if (!instance) throw std::logic_error("this scene has no template library");
    return *instance;
}

void TemplateLibrary::Awake() {
    // The library that wakes last wins; an earlier one is simply replaced.
    instance = this;
}

void TemplateLibrary::OnDestroy() {
    // When the next scene's library has already taken over, the old one's destruction must not
    // clear the new pointer.
    if (instance == this) instance = nullptr;
}

// The quoted names are the keys of the scene data, so they must stay as they are even if a member
// is renamed.
void TemplateLibrary::Read(eng::FieldReader& f) {
    f.Field("effects", effects);
    f.Field("throws", throws);
    f.Field("skEntitys", skEntitys);
    f.Field("buffers", buffers);
    f.Field("units", units);
    f.Field("boss", boss);
    f.Field("others", others);
    f.Field("images", images);
    f.Field("bossImages", bossImages);
    f.Field("imagesHKS", imagesHKS);
    f.Field("mainAudio", mainAudio);
    f.Field("audios", audios);
}
