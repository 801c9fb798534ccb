#include "core/services/audio/audio_player_singleton_notification.h"

#include <QSoundEffect>

// A sound effect rather than a media player: it builds no playback pipeline, so a machine
// without an audio device (or without media plugins) is fine.
AudioPlayerSingletonNotification::AudioPlayerSingletonNotification() : player_(std::make_unique<QSoundEffect>()) {}

AudioPlayerSingletonNotification::~AudioPlayerSingletonNotification() = default;

QCoro::Task<> AudioPlayerSingletonNotification::stop() { co_return; }
