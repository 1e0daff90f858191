/*
 * Plays sounds for scene objects through the world's audio backend, and supplies a backend that
 * only records. A source holds the id of its one voice, 0 meaning none, and passes volume and
 * pitch changes on to it. Muting leaves the voice running at volume 0 while volume_ keeps its
 * value, so unmuting brings the old level back. One-shots leave no id behind, so a mute is checked
 * only as they start.
 */
#include "engine/scene/Audio.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/World.h"

namespace tb {

void RecordingAudio::playOneShot(const std::string& clip, float volume, float pitch) {
    if (keepHistory_) plays.push_back({clip, volume, pitch, false, true});
}

int RecordingAudio::startVoice(const std::string& clip, float volume, float pitch, bool loop) {
    const Voice v{clip, volume, pitch, loop, true};
    // Incrementing first makes the first id 1, which keeps 0 free for AudioSource's "no voice";
    // with history, voice 1 is voices[0].
    live_[++lastId_] = v;
    if (keepHistory_) {
        plays.push_back({clip, volume, pitch, loop, false});
        voices.push_back(v);
    }
    return lastId_;
}

void RecordingAudio::setVoiceVolume(int voice, float volume) {
    if (auto it = live_.find(voice); it != live_.end()) it->second.volume = volume;
    // Without history voices stays empty, so the range check fails and only live_ changes.
    if (voice > 0 && voice <= static_cast<int>(voices.size())) voices[voice - 1].volume = volume;
}

void RecordingAudio::setVoicePitch(int voice, float pitch) {
    if (auto it = live_.find(voice); it != live_.end()) it->second.pitch = pitch;
    if (voice > 0 && voice <= static_cast<int>(voices.size())) voices[voice - 1].pitch = pitch;
}

void RecordingAudio::stopVoice(int voice) {
    live_.erase(voice);
    if (voice > 0 && voice <= static_cast<int>(voices.size())) voices[voice - 1].playing = false;
}

bool RecordingAudio::voicePlaying(int voice) const {
    // A recorded one-off voice never ends by itself; only loops and stops matter headless.
    return live_.count(voice) > 0;
}

void AudioSource::fields(Fields& f) {
    f.asset("clip", clip_, AssetKind::Sound);
    f("volume", volume_);
    f("pitch", pitch_);
    f("loop", loop_);
    f("playOnAwake", playOnAwake_);
    f("group", group_, kSoundGroupNames);
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void AudioSource::playOneShot(const std::string& clip) {
    playOneShot(clip, group_);
}

void AudioSource::playOneShot(const std::string& clip, SoundGroup group) {
    if (clip.empty() || world().soundMix().muted(group)) return;
    world().audio().playOneShot(clip, volume_, pitch_);
}

float AudioSource::heardVolume() const {
    return world().soundMix().muted(group_) ? 0.0f : volume_;
}

void AudioSource::play() {
    if (clip_.empty()) return;
    // The old voice must stop before voice_ is overwritten, or a loop would play on with no id
    // left to stop it.
    stop();
    voice_ = world().audio().startVoice(clip_, heardVolume(), pitch_, loop_);
}

void AudioSource::applyMix() {
    if (voice_) world().audio().setVoiceVolume(voice_, heardVolume());
}

void AudioSource::stop() {
    if (voice_ == 0) return;
    // Teardown can come through here, so the world and its audio are checked first; the id is
    // cleared either way.
    if (World* w = World::currentOrNull(); w && w->platform().audio) w->audio().stopVoice(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && world().audio().voicePlaying(voice_); }

void AudioSource::setVolume(float v) {
    // A volume of 1.5 is stored as 1 and -0.2 as 0; setPitch has no such limits.
    volume_ = std::clamp(v, 0.0f, 1.0f);
    applyMix();
}

void AudioSource::setPitch(float p) {
    pitch_ = p;
    if (voice_) world().audio().setVoicePitch(voice_, pitch_);
}

void muteSoundGroup(World& world, SoundGroup group, bool muted) {
    if (!world.soundMix().setMuted(group, muted)) return;
    // The mix has already been switched above, so applyMix reads the new state through
    // heardVolume.
    world.forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (auto* source = dynamic_cast<AudioSource*>(c.get());
                source && source->group() == group)
                source->applyMix();
    });
    std::string name = "?";
    for (const EnumName& n : kSoundGroupNames)
        if (n.value == static_cast<int>(group)) name = n.name;
    Trace::global().event("audio", name + (muted ? " off" : " on"));
}

}  // namespace tb
