#pragma once

#include <QCoroTask>

class QSoundEffect;

// The one audio player of the notification screens, created at first use. It plays
// nothing; stop() is there for the detail pages to call as they close.
class AudioPlayerSingletonNotification {
public:
    static AudioPlayerSingletonNotification& instance();

    // Completes at once; nothing is playing.
    QCoro::Task<> stop();

    QSoundEffect* player() const { return player_; }

private:
    AudioPlayerSingletonNotification();

    QSoundEffect* player_;  // lives for the run; needs no audio device until something plays
};
