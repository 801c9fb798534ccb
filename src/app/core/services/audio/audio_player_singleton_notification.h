#pragma once

#include <QCoroTask>
#include <memory>

class QSoundEffect;

// The audio player of the notification screens (the run has one, made by the registry). It
// plays nothing; stop() is there for the detail pages to call as they close.
class AudioPlayerSingletonNotification {
public:
    AudioPlayerSingletonNotification();
    ~AudioPlayerSingletonNotification();
    AudioPlayerSingletonNotification(const AudioPlayerSingletonNotification&) = delete;
    AudioPlayerSingletonNotification& operator=(const AudioPlayerSingletonNotification&) = delete;

    // Completes at once; nothing is playing.
    QCoro::Task<> stop();

    QSoundEffect* player() const { return player_.get(); }

private:
    std::unique_ptr<QSoundEffect> player_;  // needs no audio device until something plays
};
