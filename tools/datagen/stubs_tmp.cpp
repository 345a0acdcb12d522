/*
 * Both writers here write no file and return zero as their count of files.
 */
#include "tools/datagen/datagen.h"
namespace datagen {
int WriteSounds(const std::string&) { return 0; }
int WriteTexts(const std::string&) { return 0; }
}
