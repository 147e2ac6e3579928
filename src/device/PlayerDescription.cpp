/*
 * Rebuilds a player's configuration description in the current language from its type,
 * configuration and mode numbers. A PlayerModel built from those numbers supplies the type and the
 * name, and modeChoice composes the mode part from language strings. Whenever the numbers fall
 * outside the choices handled here, the stored text is returned instead.
 */
#include "device/PlayerDescription.h"

#include "app/Helpers.h"
#include "app/Language.h"
#include "project/PlayerModel.h"

namespace {

// The wizard's choice of a mode: the option's caption and, for an option with a list, its entry.
QString modeChoice(const char* option, const char* firstEntry = nullptr, int entry = 0)
{
    QString text = GetString(option);
    if (firstEntry)
        text += " " + GetString(PadWithZeros(QString::number(QString(firstEntry).toInt() + entry), 7));
    return text;
}

} // namespace

QString playerDescription(int playerType, int config, int mode, const QString& stored)
{
    const PlayerModel player = PlayerModel::fromNumbers(playerType, config, mode);
    QString choice;
    switch (player.type()) {
    case PlayerType::Security: return player.name();
    // Din maps configurations 1 to 4 onto string numbers. Any other configuration keeps the stored
    // text.
    case PlayerType::Din: return config >= 1 && config <= 4 ? GetString("010000" + QString::number(config)) : stored;
    case PlayerType::Replay:
        if (mode == 1)
            choice = modeChoice("0130001");
        else if (mode >= 2 && mode <= 3)
            choice = modeChoice("0130002", "0130007", mode - 2);
        else if (mode >= 4 && mode <= 9)
            choice = modeChoice("0130003", "0130009", mode - 4);
        break;
    case PlayerType::Panel:
        if (mode == 1)
            choice = modeChoice("0160001");
        else if (mode == 2)
            choice = modeChoice("0160002");
        else if (mode >= 4 && mode <= 7)
            choice = modeChoice("0160003", "0160007", mode - 4);
        break;
    case PlayerType::None: break;
    }
    // Security has already returned. An unmatched mode, such as Replay mode 0 or 10, Panel mode 3,
    // or a None type, leaves choice empty and falls back to stored.
    return choice.isEmpty() ? stored : player.name() + " (" + choice + ")";
}
