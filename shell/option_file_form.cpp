#include "shell/option_file_form.h"

#include <fstream>

#include "shell/write_whole_file.h"

bool ReadOptionInteger(const std::string& path, int64_t min, int64_t max, int64_t* value)
{
    std::ifstream in(path);
    if (!in) return false;
    // Read wide, so a number that does not fit the setting is refused rather than
    // squeezed into it.
    long long read = 0;
    if (!(in >> read)) return false;
    if (read < min || read > max) return false;
    *value = read;
    return true;
}

bool WriteOptionInteger(const std::string& path, int64_t value)
{
    return WriteFileWhole(path, std::to_string(value) + "\r\n");
}
