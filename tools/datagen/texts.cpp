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

std::string ToShiftJis(const std::string& utf8)
{
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no Shift-JIS");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) throw std::runtime_error("a text has no Shift-JIS form: " + utf8);
    out.resize(out.size() - outLeft);
    return out;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, bool shiftJis)
{
    std::string bytes;
    for (const std::string& line : lines) {
        if (line.empty()) throw std::runtime_error("an empty line in " + path);
        bytes += shiftJis ? ToShiftJis(line) : line;
        bytes += "\r\n";
    }
    return WriteFileBytes(path, bytes.data(), bytes.size());
}

std::vector<std::string> BalanceLines()
{
    const char* const names[6] = {"p0 fire period divisor A", "p1 fire period divisor B", "p2 fire period divisor C",
                                  "p3 bullet speed A",        "p4 bullet speed B",        "p5 bullet speed C"};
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
        for (int d = 0; d < 5; d++) lines.push_back(std::to_string(values[p][d]) + " " + difficulty[d]);
    }
    return lines;
}

struct SkillText {
    const char* jp[4];
    const char* en[4];
};
const SkillText SKILLS[7] = {
    {{"SHOT: 前方へ弾を撃つ。", "レベルが上がると弾が太くなる。", "押し続けて連射。", "最初から使える。"},
     {"SHOT: fires forward.", "Higher levels fire wider shots.", "Hold to keep firing.", "Available from the start."}},
    {{"WARP: 照準の位置へ瞬間移動する。", "移動の間は無敵。", "レベルで照準が速くなる。", "最初から使える。"},
     {"WARP: jumps to the aiming mark.", "Invulnerable while warping.", "Levels move the mark faster.", "Available from the start."}},
    {{"SLASH: 近くの敵を斬る。", "弾を消すことができる。", "レベルで刃が長くなる。", "ステージ1をクリアで解放。"},
     {"SLASH: cuts nearby enemies.", "It erases bullets.", "Levels make the blade longer.", "Unlocked by clearing stage 1."}},
    {{"SHOCK: 周りに衝撃波を放つ。", "弾を押し返す。", "レベルで範囲が広がる。", "ステージ2をクリアで解放。"},
     {"SHOCK: a shock wave all around.", "It pushes bullets back.", "Levels widen the wave.", "Unlocked by clearing stage 2."}},
    {{"DECOY: 身代わりを置く。", "敵の狙いを引きつける。", "レベルで長く残る。", "ステージ3をクリアで解放。"},
     {"DECOY: leaves a decoy behind.", "Enemies aim at it.", "Levels make it last longer.", "Unlocked by clearing stage 3."}},
    {{"SHIELD: 弾を防ぐ盾を張る。", "受けた弾でゲージが減る。", "レベルで丈夫になる。", "ステージ4をクリアで解放。"},
     {"SHIELD: a shield against bullets.", "Hits drain its gauge.", "Levels make it stronger.", "Unlocked by clearing stage 4."}},
    {{"OMEGA: 画面全体を攻撃する。", "ハートを使う大技。", "レベルで威力が上がる。", "ステージ5をクリアで解放。"},
     {"OMEGA: strikes the whole screen.", "A great attack paid in hearts.", "Levels raise its power.", "Unlocked by clearing stage 5."}},
};

std::vector<std::string> SkillLines(bool japanese)
{
    std::vector<std::string> lines;
    for (int s = 0; s < 7; s++) {
        if (s > 0) lines.push_back("-");
        for (int i = 0; i < 4; i++) lines.push_back(japanese ? SKILLS[s].jp[i] : SKILLS[s].en[i]);
    }
    return lines;
}

const char* const PAUSE_JP[5][2] = {
    {"ゲームに戻ります。", "ポーズを解除します。"},
    {"ステージを最初からやり直します。", "残機は元に戻ります。"},
    {"現在の状態をセーブします。", "ステージの最初から再開できます。"},
    {"セーブしたデータをロードします。", "今のプレイは失われます。"},
    {"タイトル画面に戻ります。", "今のプレイは失われます。"},
};
const char* const PAUSE_EN[5][2] = {
    {"Back to the game.", "The pause ends."},
    {"Start this stage again from its beginning.", "Your lives are restored."},
    {"Save the game as it stands.", "You can resume from the start of this stage."},
    {"Load a saved game.", "The current play is lost."},
    {"Return to the title screen.", "The current play is lost."},
};

const char* const STAFF[] = {
    "TALVORIN",  "STAND-IN DATA SET", "PROGRAM", "THE KORVANE TEAM", "GRAPHICS", "GENERATED PLACEHOLDERS",
    "SOUND",     "SYNTHESIZED TONES", "MAPS",    "AUTHORED IN SOURCE", "THANK YOU FOR PLAYING",
};

}  // namespace

int WriteTexts(const std::string& root)
{
    int files = 0;
    auto write = [&](const std::string& path, const std::vector<std::string>& lines, bool sjis) {
        if (!WriteLines(root + "/" + path, lines, sjis)) return false;
        files++;
        return true;
    };
    if (!write("balance.txt", BalanceLines(), false)) return -1;
    if (!write("txt/skill.txt", SkillLines(true), true)) return -1;
    if (!write("txt/skill_en.txt", SkillLines(false), false)) return -1;
    for (int i = 0; i < 5; i++) {
        const std::string n = std::to_string(i + 1);
        if (!write("txt/PauseMenu" + n + ".txt", {PAUSE_JP[i][0], PAUSE_JP[i][1]}, true)) return -1;
        if (!write("txt/PauseMenu" + n + "_en.txt", {PAUSE_EN[i][0], PAUSE_EN[i][1]}, false)) return -1;
    }
    if (!write("end/staff.txt", std::vector<std::string>(std::begin(STAFF), std::end(STAFF)), false)) return -1;
    return files;
}

}  // namespace datagen
