#pragma once
// Audio preview: a channel plays one MP3 file at a time so the user can listen to it before
// using it; a group ties a screen's channels to their play buttons.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QAudioOutput;
class QMediaPlayer;

class PreviewChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts playing `path` and returns at once. A file that cannot be played fails quietly.
    virtual void Play(const QString& path) = 0;
    // Stops and closes the file; harmless when nothing plays.
    virtual void Stop() = 0;

signals:
    // Playback reached the end of the file (the "successful" notification).
    void Done();
};

// A channel on the desktop's audio stack (Qt Multimedia). On a machine without a sound card it
// still plays to the end, silently, and reports Done.
class MediaPreviewChannel : public PreviewChannel {
    Q_OBJECT
public:
    explicit MediaPreviewChannel(QObject* parent = nullptr);
    ~MediaPreviewChannel() override;
    void Play(const QString& path) override;
    void Stop() override;

private:
    void createPlayer();

    QMediaPlayer* m_player = nullptr; // made on the first Play: starting the audio stack takes time
    QAudioOutput* m_output = nullptr;
};

// Every channel a screen makes comes from here, so tests can hand out fake channels.
using PreviewChannelFactory = std::function<PreviewChannel*(QObject* parent)>;
PreviewChannel* makePreviewChannel(QObject* parent);
void setPreviewChannelFactory(PreviewChannelFactory factory); // empty restores the real channel

// The picture of a play button: "PlayOn" while its channel plays, "PlayOff" otherwise. The name
// is kept in the button's "image" property.
void setPlayImage(QAbstractButton* button, bool on);
QString playImageOf(const QAbstractButton* button);

// A screen's preview channels and play buttons. Playing on one channel first stops them all;
// stopping stops every channel and turns every play button to "PlayOff". With the external player
// a file is handed to the desktop's default application instead, and nothing is stopped.
class PreviewGroup : public QObject {
    Q_OBJECT
public:
    explicit PreviewGroup(QObject* parent = nullptr);

    // A new channel of this group, named like the screen's control ("mci1", "mciPreview").
    PreviewChannel* addChannel(const QString& name);
    // A play button of this group; it starts with "PlayOff".
    void addPlayButton(QAbstractButton* button);

    void setUseExternalPlayer(bool on) { m_external = on; }
    bool usesExternalPlayer() const { return m_external; }
    // Whether Done on any channel stops them all (the manual copy screen does not listen).
    void setStopOnDone(bool on) { m_stopOnDone = on; }

    // Busy pointer while starting; built-in: stop all, `button` "PlayOn", play on `channel`.
    void play(PreviewChannel* channel, QAbstractButton* button, const QString& path);
    void stopAll();

signals:
    void stopped();

private:
    QList<QPointer<PreviewChannel>> m_channels;
    QList<QPointer<QAbstractButton>> m_buttons;
    bool m_external = false;
    bool m_stopOnDone = true;
};
