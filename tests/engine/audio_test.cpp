// Sound: the dummy device plays synthesized sounds to their end; no device means silence.
#include "engine/audio/audio.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/audio/audio_source.hpp"
#include "support/test_scene.hpp"

using namespace eng;

namespace {

// Each test picks its own driver through SDL_AUDIODRIVER and then calls Audio::Open(), so the
// fixture starts with audio closed and puts the variable back afterwards. Otherwise one test's
// driver would leak into the next.
class AudioTest : public testing_support::SceneTest {
  protected:
    AudioTest() {
        Audio::Close();
        const char* d = std::getenv("SDL_AUDIODRIVER");
        // getenv may return null, which a std::string must not be built from. The text is copied
        // because a later setenv can invalidate the pointer.
        driver_ = d ? d : "";
        // Tells a variable that was unset from one set to empty text, so the destructor knows
        // whether to set or unset it.
        hadDriver_ = d != nullptr;
    }
    ~AudioTest() override {
        // The scene is emptied here because the base fixture's own teardown runs after this body,
        // when audio would already be closed.
        scene.Clear();
        Audio::Close();
        if (hadDriver_)
            setenv("SDL_AUDIODRIVER", driver_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // The device plays in real time: wait (briefly) for a channel to fall silent.
    static bool EndsWithin(int channel, int ms) {
        // Polls in 5 ms steps and stops as soon as the channel is silent. The limit counts
        // requested sleep, so 1000 means at most 200 delays and the real wait can run longer.
        for (int t = 0; t < ms && Audio::IsPlaying(channel); t += 5) SDL_Delay(5);
        return !Audio::IsPlaying(channel);
    }
    std::string driver_;
    bool hadDriver_ = false;
};

TEST_F(AudioTest, SynthesizedSoundPlaysToItsEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::Open());
    int ch = Audio::Play("beep");
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(Audio::IsPlaying(ch));
    EXPECT_TRUE(EndsWithin(ch, 1000));
    EXPECT_FLOAT_EQ(Audio::Duration("beep"), 0.08f);
    EXPECT_THROW(Audio::Play("no_such_sound"), AssetError);
}

TEST_F(AudioTest, SourcePlaysStopsAndPausesWithEverything) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::Open());
    auto& src = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    src.SetClip("swing");
    src.SetLoop(true);
    src.SetPitch(1.5f);
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    Audio::PauseAll();
    EXPECT_TRUE(Audio::paused());
    Audio::ResumeAll();
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    scene.Destroy(&src.object());  // a destroyed source falls silent
    Frames(1);
    EXPECT_FALSE(Audio::IsPlaying(0) && Audio::IsPlaying(1));
}

TEST_F(AudioTest, NoDeviceMeansSilenceNotFailure) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(Audio::Open());
    EXPECT_EQ(Audio::Play("beep"), -1);
    auto& src = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    src.SetClip("hit");
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    Audio::PauseAll();
    Audio::SetMasterVolume(0.5f);
    Audio::ResumeAll();
    Frames(3);
}

TEST(AudioSynthesis, DescriptionGivesLengthLoudnessAndPitch) {
    Data d = Data::Parse(R"({"wave": "square", "freq": 100, "duration": 0.5, "volume": 0.25,
                             "attack": 0, "release": 0})",
                         "test");
    auto s = Audio::Synthesize(d, 1000);
    // 1000 samples a second for 0.5 s.
    ASSERT_EQ(s.size(), 500u);
    float peak = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        // Counts sign changes, with zero taken as positive. A square wave changes sign twice a
        // cycle, so 50 cycles give about 100; the tolerance of 2 covers the two ends.
        if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    EXPECT_FLOAT_EQ(peak, 0.25f);
    EXPECT_NEAR(crossings, 100, 2);                         // 100 Hz for half a second
    EXPECT_EQ(Audio::Synthesize(d, 1000, 2).size(), 250u);  // higher pitch, shorter sound
}

}  // namespace
