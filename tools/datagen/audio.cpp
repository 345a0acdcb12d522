// Sound effects (16-bit mono WAV, a short distinct tone or noise burst per slot) and
// music (mono OGG Vorbis, a short loop of notes; intros and the "once" tracks shorter),
// synthesized here. Noise comes from a fixed linear congruential sequence, and the Ogg
// stream's serial number is fixed, so every run writes the same bytes.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

// All effects and tunes are generated at this rate, and the WAV header and the Vorbis encoder are
// both set to it.
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// Both standard sets use these names in this order, so each set contributes 16 files.
const char* const SE_NAMES_STANDARD[16] = {"hit",         "enemy_death0", "enemy_death1", "enemy_death2",
                                           "boss_death",  "enemy_shot0",  "enemy_shot1",  "enemy_shot2",
                                           "missile",     "gre_launch",   "enemy_charge", "enemy_beam0",
                                           "enemy_beam1", "enemy_beam2",  "enemy_walk2",  "enemy_walk3"};

// Writes little-endian, as the RIFF/WAV format requires: 0x1234 becomes 0x34, then 0x12.
void PutU16(std::vector<uint8_t>* out, uint16_t v)
{
    out->push_back(static_cast<uint8_t>(v & 0xFF));
    out->push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>* out, uint32_t v)
{
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

// Builds a 44-byte PCM header followed by one 16-bit sample per input float.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    for (char ch : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<uint8_t>(ch));
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data chunk header (36 in all), plus the samples.
    PutU32(&out, 36 + dataBytes);
    for (char ch : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<uint8_t>(ch));
    PutU32(&out, 16);
    PutU16(&out, 1);          // PCM
    PutU16(&out, 1);          // mono
    PutU32(&out, RATE);
    // Byte rate and block alignment for mono 16-bit: 44100 bytes a second and 2 bytes a frame.
    PutU32(&out, RATE * 2);
    PutU16(&out, 2);
    PutU16(&out, 16);
    for (char ch : {'d', 'a', 't', 'a'}) out.push_back(static_cast<uint8_t>(ch));
    PutU32(&out, dataBytes);
    for (float s : samples) {
        const float clamped = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        // Samples are clamped to [-1, 1] and scaled by 30000, which leaves headroom below 32767; a
        // negative value keeps its two's-complement bits, so -1.0 gives -30000 and is written as
        // 0x8AD0.
        PutU16(&out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 30000.0f))));
    }
    return out;
}

// Matches substrings anywhere in the name, so "kabe_blade" matches "blade" and "napalm_bak"
// matches "bak".
bool HasAny(const std::string& name, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (name.find(w) != std::string::npos) return true;
    return false;
}

// One effect: its shape follows what the name says; the slot number sets the pitch so
// that every slot sounds different.
std::vector<float> SynthesizeEffect(const std::string& name, int slot)
{
    // The noise seed is fixed per slot (slot 0 starts at 12345, slot 1 at 20264), so every run
    // writes identical noise and no two slots share a sequence.
    uint32_t noise = 12345u + static_cast<uint32_t>(slot) * 7919u;
    auto nextNoise = [&noise]() {
        noise = noise * 1103515245u + 12345u;
        // Sixteen bits from the middle of the state, mapped to [-1, 1): 0 gives -1.0 and 0xFFFF
        // gives about 0.99997.
        return static_cast<float>((noise >> 9) & 0xFFFF) / 32768.0f - 1.0f;
    };
    // The burst test comes first, so a name matching both lists, such as "drill_atk" or
    // "mega_crash", gets the noise burst.
    const bool burst = HasAny(name, {"death", "houkai", "bak", "quake", "drill", "crash", "bunretsu", "rakka", "mega"});
    const bool sweep = HasAny(name, {"shot", "beam", "launch", "missile", "charge", "attack", "blade", "tama", "warp"});
    // At 22050 Hz this gives 9922 samples for a burst, 4851 for a sweep and 3087 for a tone.
    const double seconds = burst ? 0.45 : sweep ? 0.22 : 0.14;
    const int count = static_cast<int>(seconds * RATE);
    // The pitch rises one semitone per slot from 220 Hz and wraps every 24 slots: slot 12 is 440
    // Hz, and slot 24 is 220 Hz again.
    const double base = 220.0 * std::pow(2.0, (slot % 24) / 12.0);
    std::vector<float> out(static_cast<size_t>(count));
    double phase = 0;
    float low = 0;
    for (int i = 0; i < count; i++) {
        const double t = static_cast<double>(i) / count;
        // A linear fade to zero, multiplied by a 64-sample attack ramp so the sound does not start
        // with a click.
        const double envelope = (1.0 - t) * (i < 64 ? i / 64.0 : 1.0);
        double v;
        if (burst) {
            // A one-pole low-pass filter on the noise; its coefficient runs from 0.05 (slot % 5 ==
            // 0, a dull rumble) to 0.35 (slot % 5 == 4, brighter), and the 1.6 gain makes up for
            // the lost level, with EncodeWav clamping any overshoot.
            low += (nextNoise() - low) * static_cast<float>(0.05 + 0.3 * (slot % 5) / 4.0);
            v = low * 1.6;
        } else if (sweep) {
            // A square wave that falls from twice the base pitch to 0.8 times it over the effect's
            // length.
            const double f = base * 2.0 * (1.0 - 0.6 * t);
            phase += f / RATE;
            v = (std::fmod(phase, 1.0) < 0.5 ? 0.5 : -0.5);
        } else {
            // A sine wave at twice the base pitch for the first half, then three times it (a fifth
            // higher) for the second half.
            const double f = base * (t < 0.5 ? 2.0 : 3.0);
            phase += f / RATE;
            v = 0.7 * std::sin(2 * PI * phase);
        }
        out[static_cast<size_t>(i)] = static_cast<float>(v * envelope);
    }
    return out;
}

// A short tune: `notes` eighth notes at 150 beats a minute from a minor pentatonic scale
// on a root of its own, a square lead over a sine bass.
std::vector<float> SynthesizeTune(int seed, int notes)
{
    // Semitone offsets of the minor pentatonic scale.
    const int steps[5] = {0, 3, 5, 7, 10};
    // The root rises one semitone per seed from 110 Hz and repeats every 12 seeds.
    const double root = 110.0 * std::pow(2.0, (seed % 12) / 12.0);
    const int noteLength = RATE / 5;   // 0.2 s
    std::vector<float> out(static_cast<size_t>(notes * noteLength));
    double leadPhase = 0, bassPhase = 0;
    for (int n = 0; n < notes; n++) {
        // Walks the scale three degrees at a time, shifted by the seed and by each group of four
        // notes: for seed 0, notes 0, 1 and 4 take degrees 0, 3 and 4.
        const int degree = (n * 3 + seed * 5 + (n / 4) * 2) % 5;
        // The lead's octave switches every five notes.
        const int octave = ((n + seed) / 5) % 2;
        const double lead = root * 2.0 * std::pow(2.0, (steps[degree] + 12 * octave) / 12.0);
        // The bass sits an octave below the root and moves to a new scale step every four notes.
        const double bass = root * std::pow(2.0, steps[(n / 4 + seed) % 5] / 12.0) / 2.0;
        for (int i = 0; i < noteLength; i++) {
            const double t = static_cast<double>(i) / noteLength;
            leadPhase += lead / RATE;
            bassPhase += bass / RATE;
            // A 200-sample attack, then a decay to 0.3 of full level by the end of the note.
            const double envelope = (i < 200 ? i / 200.0 : 1.0) * (1.0 - 0.7 * t);
            // The peak is 0.25 + 0.3 = 0.55, so the mix never needs clamping.
            const double v = 0.25 * (std::fmod(leadPhase, 1.0) < 0.5 ? 1 : -1) * envelope + 0.3 * std::sin(2 * PI * bassPhase);
            out[static_cast<size_t>(n * noteLength + i)] = static_cast<float>(v);
        }
    }
    return out;
}

// Mono VBR at quality 0.1; it returns false only when the encoder refuses that setup, and every
// output page is appended to `out`.
bool EncodeOgg(const std::vector<float>& samples, int serial, std::vector<uint8_t>* out)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, RATE, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codes;
    // The three header packets are flushed onto pages of their own before any audio, so the audio
    // begins on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    auto append = [&]() {
        out->insert(out->end(), page.header, page.header + page.header_len);
        out->insert(out->end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) append();
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // Samples go in 1024 at a time; once all have been fed, a chunk of 0 tells the encoder the
        // input has ended, and the encoder then emits the final packets.
        const size_t chunk = std::min<size_t>(1024, samples.size() - done);
        if (chunk == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            // Mono, so only channel 0 of the analysis buffer is filled.
            std::memcpy(buffer[0], samples.data() + done, chunk * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Page output stops once the end-of-stream page has been appended.
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    append();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // If the end-of-input pass produced no end-of-stream page, what is left is flushed and the
        // loop ends, so the loop cannot run forever.
        if (chunk == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) append();
            eos = true;
        }
    }
    // The encoder state is released in the reverse order of its setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

struct Track {
    const char* name;
    int notes;   // loops 32 notes (6.4 s); intros and "once" tracks fewer
};
// A track's position here is its seed, which sets its root pitch, its melody and its Ogg serial
// number, so reordering the table changes every later file's bytes.
const Track TRACKS[] = {
    {"titl", 24},    {"stage01", 32}, {"stage02", 32}, {"stage03", 32}, {"stage04", 32},  {"stage05", 32},
    {"stage06", 32}, {"stage07", 32}, {"boss", 32},    {"lastboss", 32}, {"boss_intro", 8}, {"clear", 12},
    {"badend", 24},  {"goodend", 24}, {"gameover", 12},
};

}  // namespace

// A file's position in this list is its slot, which WriteSounds turns into its pitch and noise
// seed, so inserting a name shifts the sound of every file after it.
std::vector<std::string> SoundEffectFiles()
{
    std::vector<std::string> files = {"se/menu/cursor.wav", "se/menu/ok.wav", "se/menu/cancel.wav"};
    for (const char* n : {"warp", "item", "shield", "shield_damage", "death", "shot", "slash_attack", "round_attack",
                          "mega_crash", "extend", "blade"})
        files.push_back(std::string("se/jiki/") + n + ".wav");
    for (int i = 0; i < 3; i++) files.push_back("se/kabehoukai" + std::to_string(i) + ".wav");
    // The two standard sets share names but not slots, so their files still differ.
    for (const char* set : {"standard1", "standard2"})
        for (const char* n : SE_NAMES_STANDARD) files.push_back(std::string("se/") + set + "/" + n + ".wav");
    const char* const stageFiles[] = {
        "stage1/tenjou_rakka", "stage1/drill",           "stage2/kabe_blade",     "stage2/kabe_girotin",
        "stage2/tsuritenjou",  "stage2/chuboss_tosshin", "stage2/boss_bite",      "stage2/boss_tama",
        "stage2/hammer",       "stage2/tsuritenjou_f",   "stage3/boss_bunretsu",  "stage4/egg",
        "stage4/drevast",      "stage4/boss_arm",        "stage4/boss_charge",    "stage4/boss_charge_shot",
        "stage5/grav",         "stage5/quake",           "stage6/napalm_sht",     "stage6/napalm_bak",
        "stage6/wall",         "stage6/pipe",            "stage7/drill_go",       "stage7/drill_atk",
        "stage7/boss_doking",  "stage7/boss_drevast",    "stage7/boss_shield",    "stage7/boss_shield_bak",
    };
    for (const char* f : stageFiles) files.push_back(std::string("se/") + f + ".wav");
    return files;
}

std::vector<std::string> MusicFiles()
{
    std::vector<std::string> files;
    for (const Track& t : TRACKS) files.push_back(std::string("music/") + t.name + ".ogg");
    return files;
}

// Returns the number of files written, or -1 at the first failure; files written before the
// failure stay in place.
int WriteSounds(const std::string& root)
{
    int files = 0;
    int slot = 0;
    for (const std::string& f : SoundEffectFiles()) {
        // Only the last path component (with ".wav") is used, since SynthesizeEffect matches
        // substrings.
        const std::string name = f.substr(f.find_last_of('/') + 1);
        if (!WriteFileBytes(root + "/" + f, EncodeWav(SynthesizeEffect(name, slot++)))) return -1;
        files++;
    }
    int seed = 0;
    for (const Track& t : TRACKS) {
        std::vector<uint8_t> bytes;
        // Each track gets a fixed Ogg serial number offset by its index, so the streams differ
        // from each other but not between runs.
        if (!EncodeOgg(SynthesizeTune(seed, t.notes), 0x4B4F5256 + seed, &bytes)) {
            std::fprintf(stderr, "datagen: the Vorbis encoder refused %s\n", t.name);
            return -1;
        }
        seed++;
        if (!WriteFileBytes(root + "/music/" + t.name + ".ogg", bytes)) return -1;
        files++;
    }
    return files;
}

}  // namespace datagen
