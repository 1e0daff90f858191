#pragma once
// Sound: the device side (AudioBackend; the platform's mixer in the window mode, a recorder
// headless) and the AudioSource component that scene data places on objects.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SoundMix.h"

namespace tb {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays a clip once on a free channel; never stops another sound.
    virtual void playOneShot(const std::string& clip, float volume, float pitch) = 0;
    // Starts a voice that a source controls; returns its id (> 0).
    virtual int startVoice(const std::string& clip, float volume, float pitch, bool loop) = 0;
    virtual void setVoiceVolume(int voice, float volume) = 0;
    virtual void setVoicePitch(int voice, float pitch) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual bool voicePlaying(int voice) const = 0;
    // A screen went: clips kept decoded that are not sounding now may go too (the next screen
    // decodes what it plays), so a long session keeps the sounds of one screen, not of all.
    virtual void forgetIdleClips() {}
};

// Headless audio: opens no device and knows which voices would be sounding. With history (tests)
// it also remembers everything that would have sounded; a long headless run keeps none, or it
// would grow with every cue.
class RecordingAudio : public AudioBackend {
public:
    explicit RecordingAudio(bool keepHistory = true) : keepHistory_(keepHistory) {}
    struct Play {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        bool oneShot;
    };
    struct Voice {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        bool playing;
    };
    void playOneShot(const std::string& clip, float volume, float pitch) override;
    int startVoice(const std::string& clip, float volume, float pitch, bool loop) override;
    void setVoiceVolume(int voice, float volume) override;
    void setVoicePitch(int voice, float pitch) override;
    void stopVoice(int voice) override;
    bool voicePlaying(int voice) const override;

    // With history only: every play in order, and every voice started (index = id - 1).
    std::vector<Play> plays;
    std::vector<Voice> voices;

private:
    std::unordered_map<int, Voice> live_;  // started and not stopped
    int lastId_ = 0;
    bool keepHistory_;
};

// A sound source on an object. Cues play on it as one-shots; music and the water sound are
// looping voices whose volume and pitch can change while they play.
class AudioSource : public Component {
public:
    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Plays `clip` once at this source's volume without stopping anything; nothing when the
    // source's group (or the group given) is switched off.
    void playOneShot(const std::string& clip);
    void playOneShot(const std::string& clip, SoundGroup group);
    // Plays the source's own clip (looping if `loop`), restarting it if it was playing.
    void play();
    void stop();
    bool isPlaying() const;
    // The source's own volume; it sounds at none while its group is switched off.
    float volume() const { return volume_; }
    float pitch() const { return pitch_; }
    SoundGroup group() const { return group_; }
    void setVolume(float v);
    void setPitch(float p);
    const std::string& clip() const { return clip_; }
    // Brings a playing voice to what the sound mix allows now.
    void applyMix();

  private:
    float heardVolume() const;
    std::string clip_;
    SoundGroup group_ = SoundGroup::Effects;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    int voice_ = 0;
};

// Switches a sound group off or on, at once for the sources that are playing; the trace says
// `audio GROUP off` or `audio GROUP on` when it changes.
void muteSoundGroup(World& world, SoundGroup group, bool muted);

}  // namespace tb
