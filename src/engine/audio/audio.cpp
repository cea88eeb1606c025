/*
 * Plays sounds by name through SDL2_mixer, whether loaded from a recording or synthesized from a
 * JSON description. Play opens the device on first use, gets a cached chunk from Load, starts it
 * on a free channel and then sets that channel's volume. The device settings, the cache and the
 * per-channel volumes and counters sit in one State, which Close puts back to its defaults. With
 * no usable device, Open keeps answering false and Play returns -1.
 */
#include "engine/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"

namespace eng {

namespace {

// Sizes both the mixer's channel pool and the per-channel vectors in State, so a channel number
// below it can index either.
constexpr int kChannels = 32;

// Owns one chunk, and copying is deleted so that it is freed once. A synthesized chunk only points
// into `samples`, so the vector must not be resized after the chunk is made. The destructor body
// frees the chunk before the vector goes away.
struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<Sint16> samples;  // the buffer a synthesized chunk plays from
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

struct State {
    bool tried = false, open = false, paused = false, ownsAudioInit = false;
    int rate = 44100, channels = 2;
    float master = 1;
    std::map<std::string, std::unique_ptr<Sound>> sounds;  // key: name@pitch
    std::vector<float> volume = std::vector<float>(kChannels, 1.0f);
    std::vector<unsigned> plays = std::vector<unsigned>(kChannels, 0u);
};

State& S() {
    static State s;
    return s;
}

// Gives one sample in -1..1 for a phase counted in cycles, of which only the fraction matters. The
// triangle, for example, is -1 at 0, 0 at 0.25, 1 at 0.5 and 0 at 0.75. An unknown kind falls
// through to the sine. `noise` is the caller's generator state, carried from sample to sample.
float Wave(const std::string& kind, double phase, std::uint32_t& noise) {
    double f = phase - std::floor(phase);
    if (kind == "square") return f < 0.5 ? 1.0f : -1.0f;
    if (kind == "triangle") return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    if (kind == "saw") return static_cast<float>(2 * f - 1);
    if (kind == "noise") {
        // A fixed shift-register hiss: the same every time, and no draw from the game's random.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise & 0xFFFF) / 32767.5f - 1.0f;
    }
    return static_cast<float>(std::sin(f * 2.0 * static_cast<double>(mathf::kPi)));
}

// Combines the channel's own volume with the master and scales the product to the mixer's 0..128:
// 0.5 with a master of 0.5 gives 32.
void ApplyVolume(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    float v = S().volume[static_cast<std::size_t>(channel)] * S().master;
    Mix_Volume(channel, static_cast<int>(std::lround(mathf::Clamp01(v) * MIX_MAX_VOLUME)));
}

Sound* Load(std::string_view name, float pitch) {
    State& s = S();
    // Pitch is baked into synthesized sounds; steps of 0.05 keep the cache small.
    float step = std::max(0.05f, std::round(pitch * 20.0f) / 20.0f);
    std::string key = std::string(name) + "@" + std::to_string(step);
    auto it = s.sounds.find(key);
    if (it != s.sounds.end()) return it->second.get();
    auto sound = std::make_unique<Sound>();
    if (Assets::Exists("sounds", name, ".json")) {
        Data d = Assets::ReadData("sounds", name, "Audio");
        std::vector<float> mono = Audio::Synthesize(d, s.rate, step);
        // The mixer plays raw samples in the device's own layout, so each mono sample is repeated
        // once per output channel, interleaved.
        sound->samples.resize(mono.size() * static_cast<std::size_t>(s.channels));
        for (std::size_t i = 0; i < mono.size(); ++i)
            for (int c = 0; c < s.channels; ++c)
                sound->samples[i * static_cast<std::size_t>(s.channels) +
                               static_cast<std::size_t>(c)] =
                    static_cast<Sint16>(std::lround(mathf::Clamp(mono[i], -1, 1) * 32767.0f));
        sound->chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                              static_cast<Uint32>(sound->samples.size() * sizeof(Sint16)));
    } else {
        std::string ext = Assets::Exists("sounds", name, ".wav") ? ".wav" : ".ogg";
        auto path = Assets::Find("sounds", name, ext, "Audio");
        sound->chunk = Mix_LoadWAV(path.string().c_str());
    }
    // A failed load is not cached, so the next request for the sound tries again and warns again.
    if (!sound->chunk) {
        Log::Warn("audio", "sound '", name, "' cannot be played: ", Mix_GetError());
        return nullptr;
    }
    Sound* ref = sound.get();
    s.sounds[key] = std::move(sound);
    return ref;
}

// Whether a sound server or a sound card is there to be opened. Without one, SDL falls through
// to ALSA, whose library prints a page of errors before the open fails; asking first keeps a
// machine without sound to one line. A driver named by the user is always tried.
bool SoundDeviceReachable() {
#ifdef __linux__
    namespace fs = std::filesystem;
    // With an error code passed in, a missing path counts as absent instead of throwing, and a
    // missing /dev/snd gives an empty loop.
    std::error_code ec;
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
    if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt) {
        if (fs::exists(fs::path(rt) / "pulse" / "native", ec) ||
            fs::exists(fs::path(rt) / "pipewire-0", ec))
            return true;
    }
    if (fs::exists("/run/pulse/native", ec)) return true;
    for (const auto& e : fs::directory_iterator("/dev/snd", ec))
        if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

bool Audio::Open() {
    State& s = S();
    if (s.tried) return s.open;
    // Set before anything can fail, so a failed attempt is remembered too and is not repeated on
    // every Play. Only Close clears it.
    s.tried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && !SoundDeviceReachable()) {
        Log::Info("audio", "no sound device found: the game plays without sound");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warn("audio", "no audio (", SDL_GetError(), "): the game stays silent");
            return false;
        }
        // Remembers that the subsystem was started here, so that Close does not shut down audio
        // that something else had already initialized.
        s.ownsAudioInit = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warn("audio", "no audio device (", Mix_GetError(), "): the game stays silent");
        if (s.ownsAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsAudioInit = false;
        return false;
    }
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested. Load and Duration
    // calculate with the values read back here.
    Mix_QuerySpec(&s.rate, &format, &s.channels);
    if (format != AUDIO_S16SYS) Log::Warn("audio", "device format differs; sounds may be off");
    Mix_AllocateChannels(kChannels);
    s.open = true;
    return true;
}

bool Audio::available() {
    return S().open;
}

void Audio::Close() {
    State& s = S();
    if (s.open) {
        // Order matters: playback stops before the chunks it reads are freed, and the chunks are
        // freed while the mixer is still open.
        Mix_HaltChannel(-1);
        s.sounds.clear();
        Mix_CloseAudio();
    }
    if (s.ownsAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s = State{};
}

int Audio::Play(std::string_view sound, float volume, float pitch, bool loop) {
    // Checked before the device is opened, so a misspelled name throws on a silent machine as
    // well.
    if (!Assets::Exists("sounds", sound, ".json") && !Assets::Exists("sounds", sound, ".wav") &&
        !Assets::Exists("sounds", sound, ".ogg"))
        throw AssetError("no sound named '" + std::string(sound) + "' under assets/sounds");
    if (!Open()) return -1;
    Sound* s = Load(sound, pitch);
    if (!s) return -1;
    int ch = Mix_PlayChannel(-1, s->chunk, loop ? -1 : 0);
    if (ch < 0) return -1;  // every channel busy: this sound is dropped
    if (ch < kChannels) {
        S().volume[static_cast<std::size_t>(ch)] = volume;
        // Lets a caller that remembers the count notice when its channel has been reused for
        // another sound.
        ++S().plays[static_cast<std::size_t>(ch)];
    }
    ApplyVolume(ch);
    // A sound started during a pause is held at once and begins with the others on ResumeAll.
    if (S().paused) Mix_Pause(ch);
    return ch;
}

void Audio::Stop(int channel) {
    if (S().open && channel >= 0) Mix_HaltChannel(channel);
}

bool Audio::IsPlaying(int channel) {
    return S().open && channel >= 0 && Mix_Playing(channel) != 0;
}

unsigned Audio::PlayCount(int channel) {
    return channel >= 0 && channel < kChannels ? S().plays[static_cast<std::size_t>(channel)] : 0;
}

void Audio::SetChannelVolume(int channel, float volume) {
    // The volume is stored without the master applied, so a later SetMasterVolume can recompute
    // the channel from it.
    if (channel < 0 || channel >= kChannels) return;
    S().volume[static_cast<std::size_t>(channel)] = volume;
    if (S().open) ApplyVolume(channel);
}

void Audio::PauseAll() {
    S().paused = true;
    if (S().open) Mix_Pause(-1);
}

void Audio::ResumeAll() {
    S().paused = false;
    if (S().open) Mix_Resume(-1);
}

bool Audio::paused() {
    return S().paused;
}

void Audio::SetMasterVolume(float v) {
    S().master = mathf::Clamp01(v);
    if (S().open)
        for (int c = 0; c < kChannels; ++c) ApplyVolume(c);
}

float Audio::masterVolume() {
    return S().master;
}

// Pitch multiplies the frequency and divides the duration: 440 Hz for 0.2 s at pitch 2 becomes 880
// Hz for 0.1 s. Attack and release stay in seconds whatever the pitch. The length is capped at 10
// seconds, and a duration of zero gives an empty result.
std::vector<float> Audio::Synthesize(const Data& d, int rate, float pitch) {
    std::string wave = d["wave"].GetString("sine");
    double freq = d["freq"].GetNumber(440) * pitch;
    double duration = std::clamp(d["duration"].GetNumber(0.2) / std::max(0.05f, pitch), 0.0, 10.0);
    double volume = std::clamp(d["volume"].GetNumber(0.5), 0.0, 1.0);
    double slide = d["slide"].GetNumber(0) * pitch;
    double attack = std::max(0.0, d["attack"].GetNumber(0.005));
    double release = std::max(0.0, d["release"].GetNumber(0.02));
    auto n = static_cast<std::size_t>(duration * rate);
    std::vector<float> out(n);
    double phase = 0;
    std::uint32_t noise = 0x12345678u;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = std::max(20.0, freq + slide * t);
        // Adding up the phase step by step keeps the wave continuous while the slide changes its
        // frequency.
        phase += f / rate;
        double env = 1;
        if (attack > 0 && t < attack) env = t / attack;
        // Where attack and release overlap in a short sound, the lower of the two ramps wins.
        if (release > 0 && duration - t < release) env = std::min(env, (duration - t) / release);
        out[i] = static_cast<float>(Wave(wave, phase, noise) * volume * env);
    }
    return out;
}

// A description is answered from its data without opening the device. A recording has to be
// loaded, so it reports 0 when there is no sound.
float Audio::Duration(std::string_view sound) {
    if (Assets::Exists("sounds", sound, ".json")) {
        Data d = Assets::ReadData("sounds", sound, "Audio");
        return static_cast<float>(d["duration"].GetNumber(0.2));
    }
    Sound* s = Open() ? Load(sound, 1) : nullptr;
    if (!s) return 0;
    // Two bytes per 16-bit sample: at 44100 Hz in stereo that is 176400 bytes per second, so 88200
    // bytes last 0.5 s.
    int bytesPerSecond = S().rate * S().channels * 2;
    return static_cast<float>(s->chunk->alen) / static_cast<float>(bytesPerSecond);
}

}  // namespace eng
