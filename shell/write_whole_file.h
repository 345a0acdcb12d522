// Every file the game writes goes through here: the bytes go to a temporary file
// beside the target, which is flushed to disk and then renamed over the old one, so a
// crash or a full disk leaves either the old file or the new one, never a torn one.
// Missing folders on the way are created.
#pragma once

#include <string>
#include <string_view>

// True when the file now holds exactly `bytes`; false when it could not be written,
// and then the old file (if any) is untouched and no temporary file is left behind.
bool WriteFileWhole(const std::string& path, std::string_view bytes);

// Tests: make the next writes stop after `bytes` bytes and fail, as a full disk
// would. A negative value turns the failure off.
void SetWriteFileWholeFailAfterForTesting(long bytes);
