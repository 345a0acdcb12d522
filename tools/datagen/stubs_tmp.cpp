#include "tools/datagen/datagen.h"
namespace datagen {
int WriteImages(const std::string&) { return 0; }
int WriteSounds(const std::string&) { return 0; }
int WriteTexts(const std::string&) { return 0; }
}
