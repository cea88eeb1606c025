/*
 * Plays one clip at a time on a mixer channel borrowed from Audio. It keeps the channel together
 * with that channel's play count, and acts on the channel only while both still match its own
 * sound.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/fields.hpp"

namespace eng {

void AudioSource::SetVolume(float v) {
    volume_ = v;
    if (isPlaying()) Audio::SetChannelVolume(channel_, v);
}

void AudioSource::Play() {
    if (clip_.empty()) return;
    Stop();
    channel_ = Audio::Play(clip_, volume_, pitch_, loop_);
    // Read right after starting, so it identifies this very sound; on -1 the count is simply 0.
    play_ = Audio::PlayCount(channel_);
}

void AudioSource::Stop() {
    if (isPlaying()) Audio::Stop(channel_);
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    // The channel may have gone to another sound since ours ended.
    return channel_ >= 0 && Audio::PlayCount(channel_) == play_ && Audio::IsPlaying(channel_);
}

void AudioSource::Start() {
    if (playOnAwake_) Play();
}

void AudioSource::Read(FieldReader& f) {
    f.Field("clip", clip_);
    f.Field("volume", volume_);
    f.Field("pitch", pitch_);
    f.Field("loop", loop_);
    f.Field("playOnAwake", playOnAwake_);
}

JIANGHU_COMPONENT(AudioSource);

}  // namespace eng
