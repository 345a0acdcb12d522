#!/usr/bin/env python3
"""Writes tools/datagen/demo_replay.cpp from a replay recorded by korvane_autopilot:
the bytes as runs of (byte, count), since a held key repeats for many frames.
    korvane_autopilot GAME_FOLDER mihon.rpy --stages 3
    tools/autopilot/rpy_to_table.py mihon.rpy > tools/datagen/demo_replay.cpp
"""
import sys

data = open(sys.argv[1], 'rb').read()
runs = []
for b in data:
    if runs and runs[-1][0] == b and runs[-1][1] < 65535:
        runs[-1][1] += 1
    else:
        runs.append([b, 1])
out = sys.stdout
out.write('''// The attract demo data/mihon.rpy: stages 1-3 of this set on NORMAL, recorded by
// korvane_autopilot and written here by tools/autopilot/rpy_to_table.py as runs of one
// byte. Regenerate both whenever the maps or the stages' behaviours change, or the demo
// stops short of stage 3's end.
#include <cstdint>
#include <vector>

#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

struct Run {
    uint8_t byte;
    uint16_t count;
};

const Run DEMO_RUNS[] = {
''')
line = '   '
for b, n in runs:
    item = ' {%d, %d},' % (b, n)
    if len(line) + len(item) > 100:
        out.write(line + '\n')
        line = '   '
    line += item
out.write(line + '\n')
out.write('''};

}  // namespace

std::vector<uint8_t> DemoReplayBytes()
{
    std::vector<uint8_t> bytes;
    for (const Run& r : DEMO_RUNS) bytes.insert(bytes.end(), r.count, r.byte);
    return bytes;
}

int WriteDemoReplay(const std::string& root)
{
    return WriteFileBytes(root + "/mihon.rpy", DemoReplayBytes()) ? 1 : -1;
}

}  // namespace datagen
''')
