// The user's language, from the locale variables in POSIX order of precedence.
#include <cstdlib>
#include <cstring>

#include "store/steam_api.h"

const char* ISteamApps::AppsGetLanguage()
{
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale != nullptr && std::strncmp(locale, "ja", 2) == 0) return "japanese";
    return "english";
}
