// What the video player needs of the media stack, built into the module "velmora_media" so that the
// media libraries are loaded only when a lesson is first played.
#pragma once

#include "platform/module.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    // Loads `path`, drawing its video over the whole of `videoArea` (when given), and waits until the file is
    // read (at most `timeoutMs`); false when it cannot be played. On this thread, `onEnd` is called each time
    // the file has played to its end and `onLength` each time its length changes (a file read slowly tells
    // it after the wait). A file loaded before is closed first.
    virtual bool render(const QString& path, QWidget* videoArea, int timeoutMs, std::function<void()> onEnd,
                        std::function<void()> onLength) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Each is false (and does nothing) without a loaded file; stop keeps the position.
    virtual bool run() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;

    // Milliseconds.
    virtual bool duration(qint64& ms) const = 0;
    virtual bool position(qint64& ms) const = 0;
    virtual bool setPosition(qint64 ms) = 0;
    // Linear, 0 (silent) to 1 (full).
    virtual bool volume(double& v) const = 0;
    virtual bool setVolume(double v) = 0;
};

// The module's entry point: a new backend that the caller owns, or null.
extern "C" {
using MediaBackendFactory = MediaBackend* (*)();
}

// A new backend from the module, or null when the module cannot be loaded.
inline MediaBackend* createMediaBackend() {
    auto create =
        reinterpret_cast<MediaBackendFactory>(module::entry("velmora_media", "velmora_media_backend"));
    return create ? create() : nullptr;
}
