// The text files: balance.txt with the built-in values, the skill texts and pause-menu
// texts in Japanese (Shift-JIS) and English, and
// the ending's staff roll. Every line ends in CR LF, the last one too, and none is empty
// (an empty line ends reading).
#include <iconv.h>

#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

// Converts one UTF-8 text to Shift-JIS with a single iconv call into a buffer sized up front. It
// throws instead of returning part of the text when iconv cannot open the conversion or meets a
// character Shift-JIS lacks.
std::string ToShiftJis(const std::string& utf8)
{
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no Shift-JIS");
    // Each character Shift-JIS has takes at most two bytes there and at least one byte in UTF-8,
    // so twice the input size is enough and iconv never stops for lack of room.
    std::string out(utf8.size() * 2 + 4, '\0');
    // iconv takes its input as a non-const char pointer but only reads through it.
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    // iconv moves in and to forward and counts inLeft and outLeft down as it converts.
    const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) throw std::runtime_error("a text has no Shift-JIS form: " + utf8);
    // Keeps only the bytes written. For four kana, 12 bytes of UTF-8, the buffer is 28 bytes,
    // outLeft ends at 20, and 8 bytes remain.
    out.resize(out.size() - outLeft);
    return out;
}

// maxBytes: the longest line the game's reader of the file keeps whole.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, bool shiftJis, size_t maxBytes)
{
    // The whole file is built in memory and written in one call. A faulty line throws before
    // anything is written, and false can come only from WriteFileBytes.
    std::string bytes;
    for (const std::string& line : lines) {
        // An empty line would end the game's reading of the file early, so it is refused.
        if (line.empty()) throw std::runtime_error("an empty line in " + path);
        const std::string text = shiftJis ? ToShiftJis(line) : line;
        // The limit is checked on the encoded bytes, so each kana or kanji of a Japanese line
        // counts two bytes. The CR LF is not counted.
        if (text.size() > maxBytes) throw std::runtime_error("a line too long for its reader in " + path + ": " + line);
        bytes += text;
        bytes += "\r\n";
    }
    return WriteFileBytes(path, bytes.data(), bytes.size());
}

// Builds the table as 41 lines. The title has p0's name appended and is followed by p0's five
// values. Each of p1 to p5 then adds a "#" line, a "# name" line and its five values.
std::vector<std::string> BalanceLines()
{
    const char* const names[6] = {"p0 fire period divisor A", "p1 fire period divisor B", "p2 fire period divisor C",
                                  "p3 bullet speed A",        "p4 bullet speed B",        "p5 bullet speed C"};
    // Rows follow names and columns follow difficulty, so values[1][3] with difficulty[3] gives
    // the line "2550 INSANE".
    const int values[6][5] = {{9900, 7700, 5500, 3300, 2450}, {7200, 5650, 4100, 2550, 1950},
                              {4600, 3700, 2800, 1900, 1500}, {540, 655, 770, 885, 1000},
                              {700, 775, 850, 925, 1000},     {840, 880, 920, 960, 1000}};
    const char* const difficulty[5] = {"EASY", "NORMAL", "HARD", "INSANE", "ULTRA"};
    std::vector<std::string> lines = {"balance: the built-in values (stand-in data set)"};
    for (int p = 0; p < 6; p++) {
        if (p > 0) {
            lines.push_back("#");
            lines.push_back(std::string("# ") + names[p]);
        } else {
            // Line 1 is the title; p0 starts on line 2.
            lines.back() += std::string(" - ") + names[0];
        }
        // Each value line is the number, one space and the difficulty, in order from EASY to
        // ULTRA.
        for (int d = 0; d < 5; d++) lines.push_back(std::to_string(values[p][d]) + " " + difficulty[d]);
    }
    return lines;
}

// What each skill does, as the game plays it, in SkillId order. The fourth line is shown
// only while the skill is not offered, so it says what opens it.
struct SkillText {
    const char* jp[4];
    const char* en[4];
};
const SkillText SKILLS[7] = {
    {{"SHOT POWER: SHOTを押し続けて前方へ連射する。", "レベル2でメインショットが速く強くなる。",
      "レベル3で左右の弾が一対、レベル6でもう一対加わる。", "最初から選べる。"},
     {"SHOT POWER: hold SHOT to fire volleys ahead of the ship.", "Level 2 makes the main shot faster and stronger.",
      "Level 3 adds a pair of side shots, level 6 a second pair.", "Offered from the start."}},
    {{"Warp Recovery: ワープゲージの回復の速さ。", "WARPを押す間は時間が止まり、照準を動かせる。",
      "離すとそこへワープする。撃たない間は回復が2倍速い。", "最初から選べる。"},
     {"Warp Recovery: how fast the warp gauge refills.", "Hold WARP: time stands still while you move the aim.",
      "Let go to jump there. Not firing refills it twice as fast.", "Offered from the start."}},
    {{"Slash Power: 3タイル以上のワープで、その道筋を斬る。", "道筋の上のものすべてに一度に当たる。",
      "レベルで威力が上がり、レベル4と5では幅広く斬る。", "最初から選べる。"},
     {"Slash Power: a warp of 3 tiles or more slashes its path,", "hitting everything along it at once.",
      "Levels hit harder; levels 4 and 5 slash wide.", "Offered from the start."}},
    {{"Shockwave: ワープの終わりに自機のまわりへ衝撃波を放つ。", "中にあるものすべてに一度当たる。",
      "レベルで広く、強くなる。", "Warp Recoveryがレベル3になると選べる。"},
     {"Shockwave: every warp ends in a shock wave round the ship.", "It strikes everything inside it once.",
      "Levels make it wider and stronger.", "Opens when Warp Recovery reaches level 3."}},
    {{"Decoy Stay: ワープすると元の場所に身代わりを残す。", "身代わりがいる間、敵はそれを狙う。",
      "レベル1につき1秒残る。レベル0では出ない。", "最初から選べる。"},
     {"Decoy Stay: a warp leaves a decoy where the ship was.", "Enemies aim at the decoy while it stays.",
      "It stays a second per level; at level 0 there is none.", "Offered from the start."}},
    {{"Shield Recovery: シールドゲージの回復の速さ。", "満タンのシールドは自機の代わりに一度被弾し、",
      "弾を防ぐ爆風を出して空になる。レベル0では回復しない。", "最初から選べる。"},
     {"Shield Recovery: how fast the shield gauge refills.", "A full shield takes one hit for the ship, then bursts,",
      "stopping bullets, and empties. At level 0 it never refills.", "Offered from the start."}},
    {{"Omega Crash: 満タンのシールドが破れると大爆発が起こる。", "爆発は自機のまわりに広がり、敵を傷つけ弾を防ぐ。",
      "レベルで広く、強くなる。", "Shield Recoveryがレベル1になると選べる。"},
     {"Omega Crash: a full shield that breaks sets off a great blast", "that grows round the ship, hurting enemies, stopping bullets.",
      "Levels make it wider and stronger.", "Opens when Shield Recovery reaches level 1."}},
};

// Gives 34 lines: the four lines of each of the seven skills in table order. A "-" line separates
// each skill from the next, with none before the first or after the last.
std::vector<std::string> SkillLines(bool japanese)
{
    std::vector<std::string> lines;
    for (int s = 0; s < 7; s++) {
        if (s > 0) lines.push_back("-");
        for (int i = 0; i < 4; i++) lines.push_back(japanese ? SKILLS[s].jp[i] : SKILLS[s].en[i]);
    }
    return lines;
}

// The help under each pause item (RESUME, RESTART, SAVE, LOAD, RETURN), up to four lines.
const std::vector<std::vector<const char*>> PAUSE_JP = {
    {"メニューを閉じてゲームに戻ります。"},
    {"このステージを最初からやり直します。", "スコア・残機・シールドはステージ開始時に戻り、", "強化ポイントも振り直せます。"},
    {"ゲームを60個のスロットのどれかにセーブします。", "スロットにはこのステージ開始時の状態が残り、",
     "ロードするとこのステージを最初から遊べます。"},
    {"セーブしたゲームを今のゲームの代わりにロードします。", "キャンセルするとこのメニューに戻ります。"},
    {"ゲームをやめてタイトル画面に戻ります。", "今のゲームは失われます。"},
};
// Entry i, counted from zero, becomes the file PauseMenu(i+1)_en.txt, with one line per text.
const std::vector<std::vector<const char*>> PAUSE_EN = {
    {"Close this menu and play on."},
    {"Play this stage again from its beginning.", "Score, lives and shield go back to how the stage began,",
     "and its upgrade points can be spent again."},
    {"Save the game in one of 60 slots.", "A slot keeps the game as it stood when this stage began;",
     "loading it plays this stage again from its beginning."},
    {"Load a saved game in place of this one.", "Cancel to come back to this menu."},
    {"Leave this game for the title screen.", "The game in play is lost."},
};

// Written one entry per line, in this order, as plain bytes without conversion.
const char* const STAFF[] = {
    "TALVORIN",  "STAND-IN DATA SET", "PROGRAM", "THE KORVANE TEAM", "GRAPHICS", "GENERATED PLACEHOLDERS",
    "SOUND",     "SYNTHESIZED TONES", "MAPS",    "AUTHORED IN SOURCE", "THANK YOU FOR PLAYING",
};

}  // namespace

// Writes the 14 text files under root and returns that count. It returns -1 at the first file
// WriteFileBytes fails on, and the files written before it stay in place. A text that is too long,
// empty or without a Shift-JIS form throws out of here instead.
int WriteTexts(const std::string& root)
{
    int files = 0;
    // The longest line each reader keeps: the balance table's and the pause texts' 79
    // characters, the skill texts' 127, the staff roll's 63.
    auto write = [&](const std::string& path, const std::vector<std::string>& lines, bool sjis, size_t maxBytes) {
        // files counts only the writes that succeeded.
        if (!WriteLines(root + "/" + path, lines, sjis, maxBytes)) return false;
        files++;
        return true;
    };
    if (!write("balance.txt", BalanceLines(), false, 79)) return -1;
    if (!write("txt/skill.txt", SkillLines(true), true, 127)) return -1;
    if (!write("txt/skill_en.txt", SkillLines(false), false, 127)) return -1;
    for (int i = 0; i < 5; i++) {
        // File numbers start at 1, while the tables start at 0.
        const std::string n = std::to_string(i + 1);
        // Turns a table entry into the strings WriteLines takes.
        const auto lines = [](const std::vector<const char*>& texts) { return std::vector<std::string>(texts.begin(), texts.end()); };
        if (!write("txt/PauseMenu" + n + ".txt", lines(PAUSE_JP[static_cast<size_t>(i)]), true, 79)) return -1;
        if (!write("txt/PauseMenu" + n + "_en.txt", lines(PAUSE_EN[static_cast<size_t>(i)]), false, 79)) return -1;
    }
    if (!write("end/staff.txt", std::vector<std::string>(std::begin(STAFF), std::end(STAFF)), false, 63)) return -1;
    return files;
}

}  // namespace datagen
