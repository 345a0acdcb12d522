// Read-only data files: opening in any case, bytes, and the Shift-JIS line reader.
#include "kit/kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/file_fixtures.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test writes into its own temporary folder; Write returns the file's full path.
class KitDataFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means no folder was made; stop before writing anywhere.
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.path();
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder_ / name).string();
        PutFile(path, bytes);
        return path;
    }

    TempFolder temp_;
    fs::path folder_;
};

struct LineCase {
    const char* name;
    std::string bytes;
    // Counts the terminating zero, so a piece holds at most bufferSize - 1 bytes: a buffer of 4
    // gives "abc".
    int bufferSize;
    std::vector<std::string> lines;   // every piece up to the end of the file
};

TEST_F(KitDataFiles, LineReaderSplitsAsTheGameExpects)
{
    // A line end, CR LF or LF, is dropped and a lone CR kept; a full buffer ends a piece early,
    // though a line end right after an exact fit is still taken with it; a pair that would
    // straddle the end moves whole to the next piece unless the buffer holds a single byte.
    const LineCase cases[] = {
        {"CR LF", "ab\r\ncd\r\n", 80, {"ab", "cd"}},
        {"bare LF", "ab\ncd\n", 80, {"ab", "cd"}},
        {"no final line end", "ab\r\ncd", 80, {"ab", "cd"}},
        {"empty line", "ab\r\n\r\ncd\r\n", 80, {"ab", "", "cd"}},
        {"only a line end", "\r\n", 80, {""}},
        {"empty file", "", 80, {}},
        {"lone CR is text", "a\rb\r\n", 80, {"a\rb"}},
        {"long line in pieces", "abcdefg\r\nh", 4, {"abc", "def", "g", "h"}},
        {"exact fit keeps its line end", "abc\r\nd", 4, {"abc", "d"}},
        {"pair not split at the edge", "a\x83\x65z\r\n", 3, {"a", "\x83\x65", "z"}},
        {"pair whose trail looks like a backslash", "\x95\x5c\r\n", 80, {"\x95\x5c"}},
        {"pair whose trail looks like a letter", "x\x83\x41y", 3, {"x", "\x83\x41", "y"}},
        {"lead byte before a line end", "\x83\r\nq", 80, {"\x83", "q"}},
        {"a pair never fits a one-byte buffer", "\x83\x65", 2, {"\x83", "\x65"}},
    };
    for (const LineCase& c : cases) {
        // Every case rewrites the same file and closes its handle at the end.
        const int file = OpenDataFile(Write("lines.txt", c.bytes).c_str());
        ASSERT_NE(file, 0) << c.name;
        // Filled with '#' so that a piece left unterminated shows stray characters.
        std::vector<char> buffer(static_cast<size_t>(c.bufferSize), '#');
        for (const std::string& want : c.lines) {
            // Returns the piece's length, with the line end excluded.
            EXPECT_EQ(ReadDataLine(buffer.data(), c.bufferSize, file), static_cast<int>(want.size())) << c.name;
            EXPECT_EQ(std::string(buffer.data()), want) << c.name;
        }
        EXPECT_EQ(ReadDataLine(buffer.data(), c.bufferSize, file), -1) << c.name << ": end of file";
        EXPECT_EQ(ReadDataLine(buffer.data(), c.bufferSize, file), -1) << c.name << ": stays at the end";
        EXPECT_EQ(CloseDataFile(file), 0);
    }
}

TEST_F(KitDataFiles, BytesAreReadInOrderUntilTheEnd)
{
    // The explicit length 7 keeps the zero byte, which would otherwise end the literal.
    const int file = OpenDataFile(Write("map.fmf", std::string("FMF_\x01\x00\x02", 7)).c_str());
    ASSERT_NE(file, 0);
    unsigned char buffer[5];
    ASSERT_EQ(ReadDataFile(buffer, 4, file), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "FMF_");
    // Only 3 bytes remain, and they land at the buffer's start: 1, 0, 2.
    EXPECT_EQ(ReadDataFile(buffer, 5, file), 3);
    EXPECT_EQ(buffer[2], 2);
    // ReadDataFile answers 0 at the end, where ReadDataLine answers -1.
    EXPECT_EQ(ReadDataFile(buffer, 5, file), 0);
    CloseDataFile(file);
}

TEST_F(KitDataFiles, PathsMatchWithoutRegardToCase)
{
    Write("Data/Txt/Skill.TXT", "x\r\n");
    // The file is written in mixed case and opened in lower case.
    const int file = OpenDataFile((folder_ / "data/txt/skill.txt").string().c_str());
    ASSERT_NE(file, 0);
    char line[8];
    EXPECT_EQ(ReadDataLine(line, 8, file), 1);
    CloseDataFile(file);
    EXPECT_NE(OpenDataFile((folder_ / "DATA\\TXT\\SKILL.txt").string().c_str()), 0) << "Windows separators";
}

TEST_F(KitDataFiles, MissingFilesAndFoldersOpenAsZero)
{
    EXPECT_EQ(OpenDataFile((folder_ / "absent.txt").string().c_str()), 0);
    EXPECT_EQ(OpenDataFile((folder_ / "no/such/folder.txt").string().c_str()), 0);
    EXPECT_EQ(OpenDataFile(folder_.string().c_str()), 0) << "a folder is no file";
    // A missing file, a missing folder, a folder and a null path all answer 0, the value the other
    // tests treat as failure.
    EXPECT_EQ(OpenDataFile(nullptr), 0);
}

TEST_F(KitDataFiles, ClosedAndBadHandlesAnswerMinusOne)
{
    const int file = OpenDataFile(Write("a.txt", "abc").c_str());
    ASSERT_EQ(CloseDataFile(file), 0);
    char buffer[8];
    // 0 is what a failed open returns and -1 is no handle; a closed handle must answer like
    // either.
    for (int handle : {file, 0, -1}) {
        EXPECT_EQ(ReadDataLine(buffer, 8, handle), -1);
        EXPECT_EQ(ReadDataFile(buffer, 8, handle), -1);
        EXPECT_EQ(CloseDataFile(handle), -1);
    }
    const int again = OpenDataFile(Write("a.txt", "abc").c_str());
    EXPECT_GT(again, file) << "handles are never reused";
    CloseDataFile(again);
}

}  // namespace
