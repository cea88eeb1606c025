#pragma once
// A sound source on an object: a clip by name, volume, pitch, loop. Play restarts it.
// Silent (and never failing) when there is no audio device.
#include <string>

#include "engine/core/object.hpp"

namespace eng {

class AudioSource : public Component {
  public:
    void SetClip(const std::string& name) { clip_ = name; }
    const std::string& clip() const { return clip_; }
    void SetVolume(float v);
    float volume() const { return volume_; }
    void SetPitch(float p) { pitch_ = p; }
    float pitch() const { return pitch_; }
    void SetLoop(bool l) { loop_ = l; }
    bool loop() const { return loop_; }

    void Play();
    void Stop();
    bool isPlaying() const;

    void Start() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    void Read(FieldReader& f) override;

  private:
    std::string clip_;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false, playOnAwake_ = false;
    int channel_ = -1;
    unsigned play_ = 0;
};

}  // namespace eng
