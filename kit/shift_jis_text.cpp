// The game's texts are Shift-JIS with the Windows extensions (CP932); SDL wants UTF-8.
#include "kit/kit_internal.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace kit {

std::string ShiftJisToUtf8(const char* text)
{
    std::string out;
    if (text == nullptr) {
        return out;
    }
    size_t inLeft = std::strlen(text);
    bool plainAscii = true;
    for (size_t i = 0; i < inLeft; ++i) {
        plainAscii = plainAscii && static_cast<unsigned char>(text[i]) < 0x80;
    }
    if (plainAscii) {
        return std::string(text, inLeft);
    }
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter on this system: keep what is plain ASCII, mark the rest.
        for (size_t i = 0; i < inLeft; ++i) {
            out.push_back(static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?');
        }
        return out;
    }
    char* in = const_cast<char*>(text);
    char chunk[256];
    while (inLeft > 0) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        const size_t done = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(chunk, static_cast<size_t>(dst - chunk));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that starts no valid character (or a lead byte cut off at the end).
            out.push_back('?');
            ++in;
            --inLeft;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return out;
}

}  // namespace kit
