#include "platform/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Errors.h"
#include "engine/core/Trace.h"
#include "engine/scene/Template.h"
#include "platform/render/Render.h"

namespace tb {
namespace {

// Every clip of the game is mono at 22050 Hz (tools/sounds make them so), and the mixer plays them
// as they are: a clip is kept decoded in the mixer's format, and at 44.1 kHz stereo the music
// alone took 2.3 MiB instead of 0.6, and mixing it four times the work. A buffer of 512 frames
// keeps the latency of a tap's sound where it was (23 ms).
constexpr int kRate = 22050;
constexpr int kChannels = 1;
constexpr int kBufferFrames = 512;
constexpr int kFirstChannels = 16;
// Not owning: open sets it and the destructor clears it, so it is valid only while that mixer
// lives.
MixerAudio* gCurrent = nullptr;

// Starts SDL's audio on the default driver, or on the silent dummy driver, which plays in real
// time into nothing: the mixer then behaves exactly as with a device, and no device is opened.
bool openMixer(bool silent, std::string& error, int bufferFrames = kBufferFrames) {
    shutDownSdlAtExit();
    if (silent) {
        // Above SDL_AUDIODRIVER too: whatever it names (a sound server that is not running, a
        // driver this SDL lacks, nothing at all) has had its chance, and silence was promised.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (rc != 0) {
            error = std::string("cannot start silent audio: ") + SDL_GetError();
            return false;
        }
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, bufferFrames) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void closeMixer() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The audio device SDL_mixer opened: the one device open in the program, since nothing else
// here opens one (0 when more are open).
SDL_AudioDeviceID mixerDevice() {
    constexpr SDL_AudioDeviceID kMostOpen = 32;  // SDL 2 keeps at most 16 open
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id <= kMostOpen; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;  // or not open at all
        if (found) return 0;
        found = id;
    }
    SDL_ClearError();  // what the ids that are not open left behind
    return found;
}

// The mixer the decoding checks use when the game plays none (headless runs, --check): SDL's
// silent driver. Its thread would wake every buffer for nothing, and SDL's close waits for the
// buffer it sleeps in and two more, which was most of a short headless run. So its buffers are
// short and, while it is open, its thread waits on the device lock, which this (main) thread
// holds: SDL's mixer calls here take the same lock again, as it may be taken more than once.
// Closing lets the thread go and takes a few milliseconds.
class CheckMixer {
  public:
    static CheckMixer& get() {
        // SDL_Quit runs at exit after this is destroyed: it would wait for the parked thread.
        shutDownSdlAtExit();
        static CheckMixer instance;
        return instance;
    }
    ~CheckMixer() { close(); }

    // Opens it unless a playing mixer is open; false with the reason when it cannot be.
    bool open(std::string& error) {
        if (!open_ && error_.empty()) {
            constexpr int kShortBuffer = 64;  // frames: 2.9 ms at 22.05 kHz
            open_ = openMixer(true, error_, kShortBuffer);
            if (open_) {
                device_ = mixerDevice();
                if (device_) SDL_LockAudioDevice(device_);
            }
        }
        error = error_;
        return open_;
    }
    // Gives the device up (a playing mixer is about to open one).
    void close() {
        if (!open_) return;
        if (device_) SDL_UnlockAudioDevice(device_);
        device_ = 0;
        closeMixer();
        open_ = false;
    }

  private:
    CheckMixer() = default;
    bool open_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::string error_;  // why it cannot open, once that is known
};

// SDL_mixer gives the length in bytes: 4096 bytes of 16-bit stereo are 4096 / (2 * 2) = 1024
// frames. What the channel put in the stream is overwritten.
void pitchEffect(int, void* stream, int len, void* udata) {
    auto* v = static_cast<PitchedVoice*>(udata);
    const size_t frames =
        static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(v->channels));
    v->render(static_cast<int16_t*>(stream), frames);
}

// Nothing to free here: the Voice owns the PitchedVoice through its unique_ptr.
void pitchEffectDone(int, void*) {}

// Joins a clip's path to the assets folder, or returns an empty path when it is empty, absolute or
// climbs out. The test is on the normalised text: "a/../b.wav" becomes "b.wav" and passes, while
// "a/../../b.wav" becomes "../b.wav" and is refused.
std::filesystem::path inside(const std::filesystem::path& assets, const std::string& relative) {
    const std::filesystem::path rel(relative);
    const auto normal = rel.lexically_normal();
    if (relative.empty() || rel.is_absolute() || (!normal.empty() && *normal.begin() == ".."))
        return {};
    return assets / normal;
}

}  // namespace

void PitchedVoice::render(int16_t* out, size_t count) {
    const float p = std::clamp(pitch.load(std::memory_order_relaxed), 0.05f, 8.0f);
    const size_t ch = static_cast<size_t>(channels);
    // At its own pitch, from a whole frame, the clip is copied as it is: the music plays all the
    // time, and interpolating it sample by sample between equal neighbours was most of what the
    // mixer's thread did on a still screen.
    if (p == 1.0f && frames > 0 && position == std::floor(position)) {
        size_t done = 0;
        while (done < count && !ended.load(std::memory_order_relaxed)) {
            if (position >= static_cast<double>(frames)) {
                if (!loop) {
                    ended.store(true, std::memory_order_relaxed);
                    break;
                }
                position = std::fmod(position, static_cast<double>(frames));
            }
            const size_t at = static_cast<size_t>(position);
            const size_t n = std::min(count - done, frames - at);
            std::memcpy(out + done * ch, samples + at * ch, n * ch * sizeof(int16_t));
            done += n;
            position += static_cast<double>(n);
        }
        std::fill(out + done * ch, out + count * ch, int16_t{0});
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        int16_t* frame = out + i * ch;
        if (frames == 0 || ended.load(std::memory_order_relaxed)) {
            std::fill(frame, frame + ch, int16_t{0});
            continue;
        }
        if (position >= static_cast<double>(frames)) {
            if (!loop) {
                ended.store(true, std::memory_order_relaxed);
                std::fill(frame, frame + ch, int16_t{0});
                continue;
            }
            position = std::fmod(position, static_cast<double>(frames));
        }
        const size_t i0 = static_cast<size_t>(position);
        const float frac = static_cast<float>(position - static_cast<double>(i0));
        size_t i1 = i0 + 1;
        if (i1 >= frames) i1 = loop ? 0 : i0;
        for (size_t c = 0; c < ch; ++c) {
            const float a = samples[i0 * ch + c], b = samples[i1 * ch + c];
            frame[c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
        position += p;
    }
}

std::unique_ptr<MixerAudio> MixerAudio::open(std::filesystem::path assets, bool silent,
                                             std::string& error) {
    CheckMixer::get().close();  // SDL_mixer would share its device, parked, with this one
    if (!openMixer(silent, error)) return nullptr;
    auto m = std::unique_ptr<MixerAudio>(new MixerAudio());
    m->assets_ = std::move(assets);
    m->silent_ = silent;
    if (Mix_AllocateChannels(-1) < kFirstChannels) Mix_AllocateChannels(kFirstChannels);
    gCurrent = m.get();
    return m;
}

// The order matters: voices read samples inside the chunks, so the channels halt first, then
// voices and chunks go, and the device closes last.
MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);  // stops the effects before their voices go
    voices_.clear();
    for (auto& [path, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    // A mixer opened later may have taken the slot, and must keep it.
    if (gCurrent == this) gCurrent = nullptr;
    closeMixer();
}

MixerAudio* MixerAudio::current() {
    return gCurrent;
}

bool MixerAudio::clipComing(const std::string& relativePath) const {
    return delivery_ && delivery_->coming(relativePath);
}

Mix_Chunk* MixerAudio::clip(const std::string& relativePath) {
    if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second;
    // Not decoded yet, nor remembered as undecodable: it is decoded once it has arrived.
    if (clipComing(relativePath)) return nullptr;
    Mix_Chunk* chunk = nullptr;
    const auto file = inside(assets_, relativePath);
    if (!file.empty()) chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) log::verbose("cannot decode the sound \"" + relativePath + "\": " + Mix_GetError());
    clips_[relativePath] = chunk;
    return chunk;
}

int MixerAudio::channelsAllocated() const {
    return Mix_AllocateChannels(-1);
}

int MixerAudio::channelsPlaying() const {
    return Mix_Playing(-1);
}

float MixerAudio::voiceVolume(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.finished) return -1;
    if (it->second.held) return it->second.volume;
    // Read back from the mixer's whole steps out of 128, so a volume of 0.3 is set as 38 and
    // returns as about 0.297.
    return static_cast<float>(Mix_Volume(it->second.channel, -1)) / MIX_MAX_VOLUME;
}

// Marks ended voices as finished and frees their channels. Voices started by the game stay in the
// map, finished, until stopVoice. It is const, over mutable members, so that voicePlaying can call
// it.
void MixerAudio::reap() const {
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        Voice& v = it->second;
        if (v.finished || v.held || v.channel < 0) continue;
        // A pitched voice's channel loops forever, so Mix_Playing would not show its end; the flag
        // set by render does.
        const bool ended = v.pitched ? v.pitched->ended.load() : !Mix_Playing(v.channel);
        if (ended) {
            Mix_HaltChannel(v.channel);
            v.finished = true;
            v.channel = -1;
        }
    }
    // Unheld one-shots are forgotten once they end.
    unheld_.erase(std::remove_if(unheld_.begin(), unheld_.end(),
                                 [&](int id) {
                                     auto it = voices_.find(id);
                                     if (it == voices_.end() || it->second.finished) {
                                         voices_.erase(id);
                                         return true;
                                     }
                                     return false;
                                 }),
                  unheld_.end());
}

int MixerAudio::freeChannel() {
    reap();
    const int n = Mix_AllocateChannels(-1);
    for (int c = 0; c < n; ++c) {
        if (Mix_Playing(c)) continue;
        // A channel assigned to an unfinished voice counts as taken even if the mixer reports it
        // idle. Voices still waiting for release have channel -1 and never match.
        const bool held = std::any_of(voices_.begin(), voices_.end(), [c](const auto& v) {
            return !v.second.finished && v.second.channel == c;
        });
        if (!held) return c;
    }
    // Every channel is busy: make more rather than cut a sound short.
    Mix_AllocateChannels(n * 2);
    // Channels 0 to n-1 keep playing, and n is the first new one: 16 busy channels become 32 and
    // 16 is returned.
    return n;
}

void MixerAudio::playOneShot(const std::string& clip, float volume, float pitch) {
    // A cue is of its moment: one whose clip has not arrived yet is not played late.
    if (clipComing(clip)) return;
    if (std::abs(pitch - 1.0f) > 1e-3f) {
        unheld_.push_back(startVoice(clip, volume, pitch, false));
        return;
    }
    Mix_Chunk* chunk = this->clip(clip);
    if (!chunk) return;
    const int c = freeChannel();
    Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(c, chunk, 0);
}

int MixerAudio::startVoice(const std::string& clip, float volume, float pitch, bool loop) {
    const int id = nextVoice_++;
    Voice v;
    v.clip = clip;
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    v.held = holding_;
    if (!v.held) begin(v);
    // Moving the Voice is fine after begin: the effect points to the heap-allocated PitchedVoice,
    // whose address does not change.
    voices_[id] = std::move(v);
    return id;
}

void MixerAudio::begin(Voice& v) {
    // Waits for its clip as a held voice does for the first frame.
    v.held = clipComing(v.clip);
    if (v.held) return;
    Mix_Chunk* chunk = this->clip(v.clip);
    if (!chunk) {
        v.finished = true;
        return;
    }
    int frequency = kRate, channels = kChannels;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&frequency, &format, &channels);
    v.channel = freeChannel();
    v.pitched = std::make_unique<PitchedVoice>();
    v.pitched->samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    v.pitched->channels = std::max(1, channels);
    v.pitched->frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(v.pitched->channels));
    v.pitched->loop = v.loop;
    v.pitched->pitch = v.pitch;
    Mix_Volume(v.channel,
               static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_RegisterEffect(v.channel, pitchEffect, pitchEffectDone, v.pitched.get());
    // The channel itself always loops; the effect reads the clip at its own speed and decides
    // when a voice that does not loop has ended.
    if (Mix_PlayChannel(v.channel, chunk, -1) < 0) {
        Mix_UnregisterAllEffects(v.channel);
        v.finished = true;
        v.channel = -1;
    }
}

void MixerAudio::releaseVoices() {
    holding_ = false;
    // Ids are collected first because begin can reach reap, which erases voices from the map; each
    // id is then looked up again for the same reason.
    std::vector<int> held;
    for (auto& [id, v] : voices_)
        if (v.held) held.push_back(id);
    for (int id : held)
        if (auto it = voices_.find(id); it != voices_.end()) begin(it->second);
}

void MixerAudio::clipsArrived() {
    if (!holding_) releaseVoices();
}

void MixerAudio::setVoiceVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.finished) return;
    it->second.volume = volume;
    // A held voice has no channel yet; begin applies the stored volume.
    if (it->second.held) return;
    Mix_Volume(it->second.channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudio::setVoicePitch(int voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.pitch = pitch;
    if (!it->second.pitched) return;
    it->second.pitched->pitch = pitch;
}

void MixerAudio::stopVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The test is essential: finished and held voices have channel -1, and halting -1 would stop
    // every channel.
    if (!it->second.finished && !it->second.held) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);  // the effect is gone with the halt, so its state may go too
}

void MixerAudio::forgetIdleClips() {
    reap();
    std::vector<Mix_Chunk*> sounding;
    for (const auto& [id, v] : voices_)
        if (!v.finished) sounding.push_back(clips_.count(v.clip) ? clips_[v.clip] : nullptr);
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) sounding.push_back(Mix_GetChunk(c));
    for (auto it = clips_.begin(); it != clips_.end();) {
        Mix_Chunk* chunk = it->second;
        const bool keep =
            chunk && std::find(sounding.begin(), sounding.end(), chunk) != sounding.end();
        if (keep) {
            ++it;
            continue;
        }
        if (chunk) Mix_FreeChunk(chunk);
        it = clips_.erase(it);  // a clip that could not be decoded is tried again next time
    }
}

bool MixerAudio::voicePlaying(int voice) const {
    // Turns an end reported by the audio thread into the finished mark read below.
    reap();
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.finished;
}

std::unique_ptr<MixerAudio> openMixerForPlay(const std::filesystem::path& assets) {
    std::string error;
    std::unique_ptr<MixerAudio> audio;
    if (!soundDeviceLikely()) {
        log::verbose("no sound card or sound server: playing without sound");
    } else if (!(audio = MixerAudio::open(assets, false, error))) {
        log::warning(error + "; the game plays without sound");
    }
    // Silently, the mixer still runs (same timing, same code), into SDL's dummy driver.
    if (!audio) audio = MixerAudio::open(assets, true, error);
    if (audio) audio->holdVoices();  // the music starts with the first frame, not before it
    return audio;
}

bool soundDeviceLikely() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* named : {"SDL_AUDIODRIVER", "PULSE_SERVER"})
        if (const char* v = std::getenv(named); v && *v) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(run);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(dir / socket, ec)) return true;
    }
    return false;
#else
    return true;
#endif
}

void checkSoundFile(const std::filesystem::path& file) {
    struct Seen {
        uintmax_t size;
        std::filesystem::file_time_type time;
        std::string error;
    };
    static std::map<std::string, Seen> seen;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw LoadError("the sound \"" + file.string() + "\" is missing");
    const auto time = std::filesystem::last_write_time(file, ec);
    const std::string key = file.lexically_normal().string();
    auto it = seen.find(key);
    if (it == seen.end() || it->second.size != size || it->second.time != time) {
        std::string error, why;
        if (!MixerAudio::current() && !CheckMixer::get().open(why)) {
            error = "cannot check the sound \"" + file.string() + "\": " + why;
        } else if (Mix_Music* m = Mix_LoadMUS(file.string().c_str())) {
            Mix_FreeMusic(m);
        } else {
            error = "cannot decode the sound \"" + file.string() + "\" (" + Mix_GetError() + ")";
        }
        it = seen.insert_or_assign(key, Seen{size, time, error}).first;
    }
    if (!it->second.error.empty()) throw LoadError(it->second.error);
}

}  // namespace tb
