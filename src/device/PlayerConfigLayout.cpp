#include "device/PlayerConfigLayout.h"

namespace {
constexpr int kSecurity = 1, kDin = 2, kReplay = 3, kPanel = 4;

PlayerPicture pictureFor(int playerType, bool inputs)
{
    switch (playerType) {
    case kSecurity: return PlayerPicture::SecuritySmall;
    case kDin: return inputs ? PlayerPicture::DinSmall : PlayerPicture::DinLarge;
    case kReplay: return inputs ? PlayerPicture::None : PlayerPicture::ReplayLarge;
    case kPanel: return inputs ? PlayerPicture::None : PlayerPicture::PanelLarge;
    default: return PlayerPicture::None;
    }
}
} // namespace

EditorLayout editorLayout(int playerType, int playerConfig, int playerMode)
{
    EditorLayout layout;
    layout.sections = shownSections(playerType, playerConfig, playerMode);
    const bool inputs = layout.sections.inputs;
    if (inputs)
        layout.inputCount = playerType == kSecurity || playerType == kPanel ? 8 : 6;
    layout.analyzer = playerType == kSecurity;
    layout.manualCopy = playerType == kDin && !inputs;
    switch (playerType) {
    case kDin:
        layout.playlistButton = true;
        break;
    case kReplay:
        layout.scheduleButton = playerMode == 2 || playerMode == 3;
        layout.playlistButton = playerMode >= 4;
        break;
    case kPanel:
        layout.scheduleButton = playerMode == 2;
        layout.playlistButton = playerMode >= 4;
        break;
    default:
        break;
    }
    layout.picture = pictureFor(playerType, inputs);
    return layout;
}

int inputWeight(int index) { return index >= 1 && index <= kInputCount ? 1 << (index - 1) : 0; }

int inputCombination(const QList<bool>& ticked)
{
    int combination = 0;
    for (int i = 0; i < ticked.size() && i < kInputCount; ++i)
        if (ticked[i])
            combination += inputWeight(i + 1);
    return combination;
}

QString inputCardName(int combination) { return QString::number(combination) + ".mp3"; }

QString fileFrameCaption(const QString& title, int combination)
{
    const QString head = title + " - ";
    return combination > 0 ? head + inputCardName(combination) : head;
}

QString modeTextPart(const QString& description)
{
    const qsizetype open = description.indexOf('(');
    if (open >= 0) {
        const qsizetype close = description.indexOf(')');
        return close > open ? description.mid(open + 1, close - open - 1).trimmed() : QString();
    }
    const QString din = QStringLiteral("Din Player");
    const qsizetype at = description.indexOf(din);
    return at >= 0 ? description.mid(at + din.size()).trimmed() : QString();
}

bool persistenceBoxAccepts(QChar c) { return c.unicode() < 14 || (c >= '0' && c <= '9'); }

std::optional<bool> persistenceStateOf(const QString& text)
{
    const auto number = wholeNumber(text);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

QString persistenceTextOnLeave(const QString& text)
{
    const auto number = wholeNumber(text);
    if (!number)
        return QStringLiteral("0");
    return *number > kPersistenceMaximum ? QString::number(kPersistenceMaximum) : text;
}
