// The form of every option and record file under "Option": one signed decimal integer
// and a CR LF line end, nothing else.
#pragma once

#include <cstdint>
#include <string>

// Reads the number at the start of the file (white space first is skipped, anything
// after the digits is ignored). False when the file is missing, does not begin with
// a number, or the number lies outside [min, max]; the caller then keeps its value.
bool ReadOptionInteger(const std::string& path, int64_t min, int64_t max, int64_t* value);

// Writes the number and CR LF, whole or not at all.
bool WriteOptionInteger(const std::string& path, int64_t value);
