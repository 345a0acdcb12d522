/*
 * Writes a file in one step. mkstemp makes a unique temporary file beside the target, WriteAll
 * fills it, then fsync and close run before rename puts it in place, and SyncFolder flushes the
 * folder. If any step fails, the temporary file is removed. A test hook caps how many bytes
 * WriteAll writes.
 */
#include "shell/write_whole_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long gFailAfterBytes = -1;

// Picks up again after short writes and retries after EINTR. With the cap below the size, it
// writes only the cap and then reports failure: a cap of 10 on 25 bytes writes 10 and returns
// false.
bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t limit = bytes.size();
    bool injectedFailure = false;
    if (gFailAfterBytes >= 0 && static_cast<std::size_t>(gFailAfterBytes) < limit) {
        limit = static_cast<std::size_t>(gFailAfterBytes);
        injectedFailure = true;
    }
    std::size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return !injectedFailure;
}

void SyncFolder(const std::filesystem::path& folder)
{
    // Makes the rename itself survive a power cut; a failure here loses nothing.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void SetWriteFileWholeFailAfterForTesting(long bytes)
{
    gFailAfterBytes = bytes;
}

bool WriteFileWhole(const std::string& path, std::string_view bytes)
{
    if (path.empty()) return false;
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates the file readable only by its owner; 0644 gives the new file the usual
    // permissions.
    bool ok = ::fchmod(fd, 0644) == 0;
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close always runs, and its failure counts too, because a write error may only show up when
    // the file is closed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}
