/*
 * Works out what would be heard from a log of plays and a frame counter, without opening a device.
 * play() appends an entry to the log and keeps its index for the channel; questions about what is
 * playing follow that index and compare the entry's length with the frames passed. Time moves only
 * in update(), so a sound ends without any call marking it, and its channel keeps the old index
 * until the next play or stop.
 */
#include "engine/audio/recording_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// How long a sound plays is read from its file when a play first needs it (one that
// ends): a headless run loads every sound of a scene and plays few, and its music loops.
class RecordingSound : public Sound {
public:
    RecordingSound(std::string path, bool stream, std::string file) : Sound(std::move(path), stream), file_(std::move(file)) {}
    // A failed read is cached as well, so the file is read at most once.
    double seconds() const {  // < 0: unknown
        if (!read_) {
            read_ = true;
            seconds_ = soundFileSeconds(file_);
        }
        return seconds_;
    }

private:
    std::string file_;
    mutable bool read_ = false;
    mutable double seconds_ = -1;
};

// std::clamp would hand a NaN through, so it is turned into silence first.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

} // namespace

SoundPtr RecordingAudio::load(const std::string& path, bool stream) {
    const std::string full = soundFilePath(resourceDir_, path, reported_);
    if (full.empty()) return nullptr;
    return std::make_shared<RecordingSound>(path, stream, full);
}

bool RecordingAudio::live(const Play& p) const {
    if (p.stopFrame) return false;
    // A play of 60 frames started at frame 100 is live up to frame 159 and over at 160. The start
    // is copied from frames_, which only grows, so the unsigned difference cannot wrap.
    return p.lengthFrames < 0 || frames_ - p.startFrame < static_cast<std::uint64_t>(p.lengthFrames);
}

int RecordingAudio::play(const SoundPtr& sound, PlayOptions options) {
    // Null, or a sound of another backend, fails the cast and is answered with 0.
    const auto* s = dynamic_cast<const RecordingSound*>(sound.get());
    if (!s || options.channel < 0 || options.channel > kChannels) return 0;
    int channel = options.channel;
    if (channel == 0) {
        // Reserved channels are skipped in this search alone; a caller may still name one.
        for (int c = reserved_ + 1; c <= kChannels && channel == 0; ++c)
            if (!isChannelPlaying(c)) channel = c;
        if (channel == 0) return 0;  // every free channel is busy
    }
    if (current_[channel] >= 0) {
        Play& old = log_[current_[channel]];
        // An entry that ran out by itself gets no stop frame, so the log tells a cut sound from a
        // finished one.
        if (live(old)) old.stopFrame = frames_;
    }
    Play p;
    p.path = s->path();
    p.stream = s->isStream();
    p.channel = channel;
    p.loops = options.loops;
    p.startFrame = frames_;
    if (options.loops >= 0) {
        const double seconds = s->seconds();
        // Rounded up to whole frames, at least one: 0.51 s is 30.6, so 31 frames, and with 2 extra
        // repeats 93.
        const long once = seconds >= 0 ? std::max(1L, std::lround(std::ceil(seconds * 60.0))) : 1;
        p.lengthFrames = once * (options.loops + 1);
    }
    // Taken before the push, the size is the index of the new entry.
    current_[channel] = static_cast<int>(log_.size());
    log_.push_back(std::move(p));
    return channel;
}

void RecordingAudio::stop(int channel) {
    if (channel < 0 || channel > kChannels) return;
    for (int c = 1; c <= kChannels; ++c) {
        if ((channel != 0 && c != channel) || current_[c] < 0) continue;
        Play& p = log_[current_[c]];
        if (live(p)) p.stopFrame = frames_;
        current_[c] = -1;
    }
}

bool RecordingAudio::isChannelPlaying(int channel) const {
    if (channel < 1 || channel > kChannels || current_[channel] < 0) return false;
    return live(log_[current_[channel]]);
}

const RecordingAudio::Play* RecordingAudio::playing(int channel) const {
    // Points into log_, so it may dangle after the next play().
    return isChannelPlaying(channel) ? &log_[current_[channel]] : nullptr;
}

std::vector<int> RecordingAudio::playingChannels() const {
    std::vector<int> out;
    for (int c = 1; c <= kChannels; ++c)
        if (isChannelPlaying(c)) out.push_back(c);
    return out;
}

// With all 32 reserved, a play that names no channel finds none and returns 0.
void RecordingAudio::reserveChannels(int count) { reserved_ = std::clamp(count, 0, kChannels); }

void RecordingAudio::setMasterVolume(double volume) { master_ = clamp01(volume); }

void RecordingAudio::setVolume(double volume, int channel) {
    if (channel == 0) setMasterVolume(volume);
    else if (channel >= 1 && channel <= kChannels) volume_[channel] = clamp01(volume);
}

double RecordingAudio::volume(int channel) const {
    if (channel == 0) return master_;
    return channel >= 1 && channel <= kChannels ? volume_[channel] : 0;
}

double RecordingAudio::audibleVolume(int channel) const {
    const Play* p = playing(channel);
    if (p == nullptr) return 0;
    return p->stream ? volume_[channel] : master_ * volume_[channel];
}

std::unique_ptr<Audio> makeRecordingAudio(const std::string& resourceDir) { return std::make_unique<RecordingAudio>(resourceDir); }

} // namespace engine
