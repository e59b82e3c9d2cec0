/*
 * Compares the show command with the platform's normal value and checks the first character.
 */
#include "app/HiddenStart.h"

#include "platform/StartupInfo.h"

bool IsHiddenStart(const QString& argumentText, int showCommand) {
    return showCommand > platform::ShowCommandNormal && argumentText.startsWith(u'1');
}
