// The media graph of the video player: loads one file, plays it into a video area and reports its events,
// every call and every report on the user-interface thread. The media stack itself is a module loaded on the
// first file; without it no file can be played.
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <memory>

class MediaBackend;
class QWidget;

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // Event codes, as the player's window receives them.
    static constexpr int EC_COMPLETE = 1;
    static constexpr int EC_LENGTH_CHANGED = 31;
    // States: stopped, paused, running.
    enum State { Stopped = 0, Paused = 1, Running = 2 };

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // How long render waits for a file to be read, in milliseconds. A file read later still plays; its
    // length is reported as it becomes known. Tests shorten the wait to play a file read slowly.
    static int s_nLoadWaitMs;

    // Loads `path` and draws its video over the whole of `videoArea`. Waits until the file is read (at
    // most s_nLoadWaitMs); false when it cannot be played. The player stays stopped.
    bool render(const QString& path, QWidget* videoArea);
    // Releases the file and the video drawing; nothing is reported afterwards.
    void close();
    bool isOpen() const;

    bool run();
    bool pause();
    // Stops where the file is; the position is kept.
    bool stop();
    State state() const;

    // Times in 100-nanosecond units.
    bool duration(qint64& t) const;
    bool currentPosition(qint64& t) const;
    bool setPosition(qint64 t);

    // Volume in hundredths of a decibel: -10000 (silent) to 0 (full).
    bool volume(int& v) const;
    bool putVolume(int v);
    static double linearVolume(int hundredthsDb);
    static int hundredthsDb(double linear);

    // Takes the oldest waiting event; false when none waits.
    bool getEvent(int& code);
    // Forgets the ends of the file waiting to be taken: what the file reported before is over. A new
    // length still holds and stays to be taken.
    void discardEnds();

signals:
    // Events wait to be taken; emitted on the user-interface thread.
    void eventsWaiting();

private:
    std::unique_ptr<MediaBackend> m_graph; // from the first file on
    std::deque<int> m_events;
};
