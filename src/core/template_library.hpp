#pragma once
// The scene's shelf of templates, pictures and sounds, filled by the scene's author. Code picks
// an entry by its fixed position in a list (the death puff is effect 3, the hurt cry audio 3).
// A slot whose content is not made yet stays empty in the scene file; asking for it, or for a
// position past the end of a list, is an error naming the list and the position.
#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class AudioSource;
}

class TemplateLibrary : public eng::Component {
  public:
    // The library of the running scene; a new scene's library takes over when it is created.
    static inline TemplateLibrary* instance = nullptr;

    // Effect positions the unit code uses. The lightning line holds slot 6, so the strike
    // spark has a slot of its own.
    static constexpr int kDeathEffect = 3;
    static constexpr int kLightningLine = 6;
    static constexpr int kHitEffect = 25;
    // Audio position of the battle unit's hurt cry.
    static constexpr int kHurtAudio = 3;

    std::vector<eng::TemplateRef> effects;
    std::vector<eng::TemplateRef> throws;
    std::vector<eng::TemplateRef> skEntitys;
    std::vector<eng::TemplateRef> buffers;
    std::vector<eng::TemplateRef> units;
    std::vector<eng::TemplateRef> boss;
    std::vector<eng::TemplateRef> others;
    // Sprite names.
    std::vector<std::string> images;
    std::vector<std::string> bossImages;
    std::vector<std::string> imagesHKS;
    eng::Handle<eng::AudioSource> mainAudio;
    std::vector<eng::Handle<eng::AudioSource>> audios;

    // The entry at a position of a list; an empty slot or a position outside it is an error.
    const eng::TemplateRef& GetEffect(int index) const;
    const eng::TemplateRef& GetThrow(int index) const;
    const eng::TemplateRef& GetSkEntity(int index) const;
    const eng::TemplateRef& GetBuffer(int index) const;
    const eng::TemplateRef& GetUnit(int index) const;
    const eng::TemplateRef& GetBoss(int index) const;
    const eng::TemplateRef& GetOther(int index) const;
    const std::string& GetImage(int index) const;
    const std::string& GetBossImage(int index) const;
    const std::string& GetImageHKS(int index) const;

    // Plays the audio source at that position of `audios`.
    void PlayAudio(int index);

    // The running scene's library; an error when the scene has none.
    static TemplateLibrary& Get();

    void Awake() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;
};
