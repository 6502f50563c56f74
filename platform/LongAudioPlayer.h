#pragma once
// Plays one long or compressed sound file (music) on its own OpenAL source in the
// current OpenAL context: load, play with a loop count (−1 forever), pause, stop,
// rewind through the current time, volume, and a callback when playing has ended.
//
// The file is streamed: about a second of it is decoded ahead while it plays, whatever
// its length. A feeder thread keeps that second filled, notices the end of playback and
// posts the finished callback to the main run loop (RunLoop::main()).
//
// An audio-session interruption (AudioSession) pauses a playing player, as the system
// does to its players; when the interruption ends the player's end-of-interruption
// handler decides whether it plays again.
// Create, control and destroy a player on one thread, with its OpenAL context current.

// STD
#include <functional>
#include <memory>
#include <string>

namespace platform {

class LongAudioPlayer {
public:
    using Task = std::function<void()>;

    /// Opens the file at path for streaming on a new OpenAL source; nullptr when no
    /// OpenAL context is current, or (with one log line) when the file cannot be read.
    static std::unique_ptr<LongAudioPlayer> create(const std::string& path);

    virtual ~LongAudioPlayer() = default;

    /// Starts or resumes; false on an OpenAL error.
    virtual bool play() = 0;
    virtual void pause() = 0;
    /// Stops; the next play starts from the beginning.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    /// Position in seconds within the run being heard; setting it jumps there in the same
    /// run (the loops left are kept), or sets where the next play starts when stopped.
    virtual double currentTime() const = 0;
    virtual void setCurrentTime(double seconds) = 0;
    virtual double duration() const = 0;

    /// Extra runs after the first: 0 plays once, −1 forever. Applies to the next play.
    virtual void setNumberOfLoops(int loops) = 0;
    virtual int numberOfLoops() const = 0;

    /// Gain 0…1 of this player's source.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;

    /// Runs on the main run loop once each time playing reaches its natural end (not after stop or pause).
    virtual void setFinishedHandler(Task handler) = 0;
    /// Runs when an interruption that paused this player ends, with or without the
    /// should-resume option, on the thread that posted the end and with the player's
    /// OpenAL context current (its owner may have none current yet). Observers of the
    /// session registered before the player, such as the audio manager, hear the end first.
    virtual void setEndInterruptionHandler(Task handler) = 0;
};

}  // namespace platform
