// The user's language, from the locale variables in POSIX order of precedence.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "store/steam_api.h"

namespace {

// Set only through StoreSetLanguageForTesting. While it holds a value, AppsGetLanguage returns it
// without reading the environment.
std::optional<std::string> gLanguageForTesting;

}  // namespace

void StoreSetLanguageForTesting(const char* language)
{
    if (language != nullptr) gLanguageForTesting = language;
    else gLanguageForTesting.reset();
}

const char* ISteamApps::AppsGetLanguage()
{
    // The pointer points into the held string, so it stays valid until the next
    // StoreSetLanguageForTesting call.
    if (gLanguageForTesting) return gLanguageForTesting->c_str();
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and non-empty wins: an empty LC_ALL falls through to
        // LC_MESSAGES.
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // Only the first two characters count, so "ja_JP.UTF-8" and "ja" both give "japanese".
    if (locale != nullptr && std::strncmp(locale, "ja", 2) == 0) return "japanese";
    return "english";
}
