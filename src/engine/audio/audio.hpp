#pragma once
// Sound through SDL2_mixer. Sounds are found by name under assets/sounds/: a recording
// (<name>.wav or .ogg) or a short description that is synthesized (<name>.json):
//   {"wave": "square", "freq": 440, "duration": 0.2, "volume": 0.5, "slide": -300,
//    "attack": 0.01, "release": 0.05}
// wave is sine, square, triangle, saw or noise; slide is the change of frequency per second.
// When the device cannot be opened everything is silent and nothing fails.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.hpp"

namespace eng {

class Audio {
  public:
    // Opens the device once (later calls report the first result). False: silence.
    static bool Open();
    static bool available();
    static void Close();

    // Plays a sound; returns its channel, or -1 when silent. An unknown name is an AssetError.
    static int Play(std::string_view sound, float volume = 1, float pitch = 1, bool loop = false);
    static void Stop(int channel);
    static bool IsPlaying(int channel);
    // Counts the sounds started on a channel: a source can tell its sound from a later one.
    static unsigned PlayCount(int channel);
    static void SetChannelVolume(int channel, float volume);

    static void PauseAll();
    static void ResumeAll();
    static bool paused();
    // Multiplies every channel's volume (0..1).
    static void SetMasterVolume(float v);
    static float masterVolume();

    // The samples of a description at `rate` per second, mono, -1..1 (tests read them).
    static std::vector<float> Synthesize(const Data& description, int rate, float pitch = 1);
    // The length of a sound in seconds at pitch 1.
    static float Duration(std::string_view sound);
};

}  // namespace eng
