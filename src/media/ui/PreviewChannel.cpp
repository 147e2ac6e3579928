/*
 * Plays previews of files one at a time. makePreviewChannel builds channels through a replaceable
 * factory, defaulting to MediaPreviewChannel, whose QMediaPlayer is created on the first Play.
 * PreviewGroup owns channels and play buttons. play stops every channel and resets every button
 * before it starts one channel and marks its button. A channel's Done stops the whole group when
 * m_stopOnDone is set, and stopAll always emits stopped.
 */
#include "media/ui/PreviewChannel.h"

#include "app/ui/Icons.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"

#include <QAbstractButton>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

PreviewChannelFactory& channelFactory()
{
    // A function-local static, so the factory exists at first use. It stays empty until
    // setPreviewChannelFactory is called.
    static PreviewChannelFactory factory;
    return factory;
}

// Qt Multimedia's ffmpeg backend crashes on a machine without an audio device; GStreamer plays
// to a null sink there instead.
void chooseMediaBackend()
{
    const QByteArray backend = qgetenv("QT_MEDIA_BACKEND");
    // Only an unset or ffmpeg choice is replaced; any other backend named in the environment is
    // kept. This runs before the player is constructed.
    if (backend.isEmpty() || backend == "ffmpeg")
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

} // namespace

MediaPreviewChannel::MediaPreviewChannel(QObject* parent) : PreviewChannel(parent) {}

MediaPreviewChannel::~MediaPreviewChannel()
{
    if (m_player)
        m_player->stop();
}

void MediaPreviewChannel::createPlayer()
{
    chooseMediaBackend();
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    // Done is reported from the event loop, not from inside the player's own signal, so a
    // listener may stop or replay this channel safely. A Stop or Play in between cancels it.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia)
            return;
        // The finished source is captured now and compared later. A Play or Stop in between
        // changes the source or the status, so no Done is emitted.
        const QUrl finished = m_player->source();
        QTimer::singleShot(0, this, [this, finished] {
            if (m_player->source() == finished && m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
                emit Done();
        });
    });
}

void MediaPreviewChannel::Play(const QString& path)
{
    if (!m_player)
        createPlayer();
    // The previous file is stopped before the new source is set.
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void MediaPreviewChannel::Stop()
{
    if (!m_player)
        return;
    m_player->stop();
    // Clearing the source also makes a pending Done check fail.
    m_player->setSource(QUrl());
}

PreviewChannel* makePreviewChannel(QObject* parent)
{
    // A non-empty factory replaces the default channel.
    if (channelFactory())
        return channelFactory()(parent);
    return new MediaPreviewChannel(parent);
}

void setPreviewChannelFactory(PreviewChannelFactory factory) { channelFactory() = std::move(factory); }

void setPlayImage(QAbstractButton* button, bool on)
{
    if (!button)
        return;
    button->setIcon(appIcon(on ? AppIcon::PlayOn : AppIcon::PlayOff));
    // The property records the state as text, read back by playImageOf. That returns empty text
    // for a null button.
    button->setProperty("image", on ? "PlayOn" : "PlayOff");
}

QString playImageOf(const QAbstractButton* button) { return button ? button->property("image").toString() : QString(); }

PreviewGroup::PreviewGroup(QObject* parent) : QObject(parent) {}

PreviewChannel* PreviewGroup::addChannel(const QString& name)
{
    PreviewChannel* channel = makePreviewChannel(this);
    channel->setObjectName(name);
    connect(channel, &PreviewChannel::Done, this, [this] {
        if (m_stopOnDone)
            stopAll();
    });
    m_channels.append(channel);
    return channel;
}

void PreviewGroup::addPlayButton(QAbstractButton* button)
{
    // Null and repeated buttons are ignored, and a new button starts in the off image.
    if (!button || m_buttons.contains(button))
        return;
    m_buttons.append(button);
    setPlayImage(button, false);
}

void PreviewGroup::play(PreviewChannel* channel, QAbstractButton* button, const QString& path)
{
    BusyCursor busy;
    // An external preview hands the file to the default application and leaves channels and
    // buttons as they are.
    if (m_external) {
        openWithDefaultApplication(path);
        return;
    }
    stopAll();
    // Adding the button lets a later stopAll reset it. A null channel still marks the button.
    addPlayButton(button);
    setPlayImage(button, true);
    if (channel)
        channel->Play(path);
}

void PreviewGroup::stopAll()
{
    // The QPointers skip channels and buttons that were deleted; setPlayImage ignores a null
    // button.
    for (const QPointer<PreviewChannel>& channel : std::as_const(m_channels))
        if (channel)
            channel->Stop();
    for (const QPointer<QAbstractButton>& button : std::as_const(m_buttons))
        setPlayImage(button, false);
    emit stopped();
}
