#pragma once
// Sound on SDL_mixer for the window mode. Clips are decoded when first played and kept until a
// screen goes while they are silent. A one-shot takes a
// free mixer channel (more are made when all are busy), so cues overlap and never cut each other
// off. Voices (music, the water sound) loop or play once with a volume and a pitch that can
// change while they play: the voice's channel runs a mixer effect that reads the clip at the
// pitch's speed, so a higher pitch really sounds higher and plays faster.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Audio.h"

struct Mix_Chunk;

namespace tb {

class AssetDelivery;

// A clip read at a changing speed, for one voice. The mixer's audio thread advances it; the
// game sets the pitch and reads whether it ended.
struct PitchedVoice {
    const int16_t* samples = nullptr;  // interleaved, `channels` per frame
    size_t frames = 0;
    int channels = 2;
    bool loop = false;
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> ended{false};
    double position = 0;  // in frames; touched only by the audio thread

    // Fills `out` (interleaved, `count` frames) from the clip at the current pitch, with linear
    // interpolation between frames; silence once a voice that does not loop has ended.
    void render(int16_t* out, size_t count);
};

class MixerAudio : public AudioBackend {
  public:
    // Opens the default audio device, or SDL's silent dummy driver with `silent`. nullptr and a
    // message when neither works.
    static std::unique_ptr<MixerAudio> open(std::filesystem::path assets, bool silent,
                                            std::string& error);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playOneShot(const std::string& clip, float volume, float pitch) override;
    int startVoice(const std::string& clip, float volume, float pitch, bool loop) override;
    void setVoiceVolume(int voice, float volume) override;
    void setVoicePitch(int voice, float pitch) override;
    void stopVoice(int voice) override;
    bool voicePlaying(int voice) const override;
    void forgetIdleClips() override;

    // The clip decoded, loaded on first use (nullptr when it cannot be decoded; no retry).
    Mix_Chunk* clip(const std::string& relativePath);
    int channelsAllocated() const;
    int channelsPlaying() const;
    // The volume a voice's channel plays at now (0..1), or -1 for a voice that is not playing.
    float voiceVolume(int voice) const;
    // Clips decoded so far.
    size_t clipsLoaded() const { return clips_.size(); }

    // Voices started from now on wait (and count as playing) until releaseVoices: decoding the
    // music takes longer than drawing the first frame, which should not wait for it.
    void holdVoices() { holding_ = true; }
    void releaseVoices();

    // Where clips may still be on their way (a web page fetches them after the first frame): a
    // one-shot of such a clip is not played, a voice waits for its clip (and counts as playing),
    // and clipsArrived() starts the voices whose clips are here now.
    void setDelivery(const AssetDelivery* delivery) { delivery_ = delivery; }
    void clipsArrived();

    // The mixer that is open now, if any (the decoding check uses it).
    static MixerAudio* current();

  private:
    MixerAudio() = default;
    struct Voice {
        int channel = -1;
        std::unique_ptr<PitchedVoice> pitched;
        bool finished = false;
        // Held until the first frame is on screen: what to start then.
        bool held = false;
        std::string clip;
        float volume = 1, pitch = 1;
        bool loop = false;
    };
    int freeChannel();
    void begin(Voice& v);
    void reap() const;
    std::filesystem::path assets_;
    std::map<std::string, Mix_Chunk*> clips_;
    mutable std::map<int, Voice> voices_;
    // One-shots played at a pitch other than 1 run as voices the game does not hold.
    mutable std::vector<int> unheld_;
    int nextVoice_ = 1;
    bool silent_ = false;
    bool holding_ = false;
    const AssetDelivery* delivery_ = nullptr;
    bool clipComing(const std::string& relativePath) const;
};

// Whether opening a real audio device has any chance here. On desktop Linux with no sound card
// and no sound server, SDL would spend a tenth of a second probing them at every start before
// failing; the game then goes straight to the silent driver.
bool soundDeviceLikely();

// The mixer the game plays with: the sound device when there is likely one, else SDL's silent
// driver, so the game runs the same with or without sound. Voices are held until the first frame
// (see holdVoices). nullptr only when not even the silent driver opens.
std::unique_ptr<MixerAudio> openMixerForPlay(const std::filesystem::path& assets);

// The decoding check for sound files when templates load: throws LoadError when the file cannot
// be decoded. Uses the open mixer, or (headless) SDL's dummy driver, which opens no device.
void checkSoundFile(const std::filesystem::path& file);

}  // namespace tb
