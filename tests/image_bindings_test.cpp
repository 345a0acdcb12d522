// The image bindings: every row against the written listing of files and cells, no two
// rows of one load into one cell, and the loads and releases of the standard sets, the
// stages and the map chips on fixture files made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/image_tables.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "shell/image_assets.h"
#include "shell/image_bindings.h"
#include "tests/busy_frame_scene.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

namespace {

// The standard-set and stage bindings as the artists' listing gives them, one table row a
// line: E enemies, P parts, B bullets, F effects, Y flyers, L the laser tails.
// Entries: "n file" one image into cell n; "n-m file (WxH, k across)" equal cells;
// "n cut WxH at (x,y)" a rectangle of the sheet held in cell 15.
const char* const kListing = R"(
### Both sets
- P 22: 0-5 "data/enemy/standard1/jet.png" (128x64, 2 across)
- P 23: 0-3 "data/enemy/standard1/dash_eff.png" (160x128, 2 across)
### Set 2
- E 0: 0-3 "data/enemy/standard2/teki00.png" (32x32, 2 across)
- E 1: 0-3 "data/enemy/standard2/teki01.png" (64x80, 4 across)
- E 2: 0-5 "data/enemy/standard2/teki02.png" (192x192, 3 across)
- E 3: 0-3 "data/enemy/standard2/teki03.png" (80x96, 4 across)
- E 4: 0-3 "data/enemy/standard2/teki04.png" (96x64, 2 across); 4-7 "data/enemy/standard2/teki04_2.png" (96x64, 2 across)
- E 5: 0-11 "data/enemy/standard2/teki05.png" (64x64, 4 across)
- E 6: 0-14 "data/enemy/standard2/teki06.png" (48x32, 5 across)
- E 7: 0-5 "data/enemy/standard2/teki07.png" (64x64, 3 across)
- E 8: 0-3 "data/enemy/standard2/teki08.png" (48x48, 2 across)
- E 9: 0 "data/enemy/standard2/teki09.png"
- E 10: 0-5 "data/enemy/standard2/teki10.png" (32x32, 3 across)
- E 11: 0-5 "data/enemy/standard2/teki11.png" (64x32, 2 across)
- E 12: 0-3 "data/enemy/standard2/teki12.png" (48x48, 2 across)
- E 15: 0-3 "data/enemy/standard2/teki15.png" (96x96, 2 across)
- E 16: 0-3 "data/enemy/standard2/teki16.png" (48x48, 4 across)
- E 17: 0-3 "data/enemy/standard2/teki17.png" (48x48, 4 across)
- E 20: 15 "data/jiki/jiki.png"; 0 cut 64x64 at (0,0); 1 cut 64x64 at (64,0); 2 cut 64x64 at (128,0); 3 cut 64x64 at (128,64); 4 cut 64x64 at (0,256); 5 cut 64x64 at (0,192); 6 cut 64x64 at (0,128); 7 cut 64x64 at (64,128); 8 cut 64x64 at (128,128)
- E 21: 0 cut 64x64 at (192,128); 1 cut 64x64 at (256,128); 2 cut 64x64 at (256,64); 3 cut 64x64 at (256,0); 4 cut 64x64 at (128,192); 5 cut 64x64 at (128,256); 6 cut 64x64 at (192,256); 7 cut 64x64 at (256,256); 8 "data/jiki/ude.png"
- E 23: 0 "data/enemy/standard2/kabe13.png"; 1 "data/enemy/standard2/kabe13L.png"
- Y 0: 0-3 "data/enemy/standard2/fly00.png" (48x48, 2 across)
- Y 1: 0-7 "data/enemy/standard2/fly01.png" (48x48, 4 across)
- P 0: 0 "data/enemy/standard2/part00_00.png"; 1 "data/enemy/standard2/part09_00.png"
- P 1: 0 "data/enemy/standard2/part05_00.png"
- P 2: 0-7 "data/enemy/standard2/part01_00.png" (64x64, 4 across)
- P 3: 0 "data/enemy/standard2/part01_01.png"
- P 4: 15 "data/enemy/standard2/part02_00.png"; 0 cut 192x96 at (0,0); 1 cut 192x96 at (0,96); 2 cut 64x192 at (192,0); 3 cut 192x96 at (0,288); 4 cut 192x96 at (0,192); 5 cut 64x192 at (192,192)
- P 5: 0 "data/enemy/standard2/part02_01.png"
- P 6: 0-5 "data/enemy/standard2/part04_00.png" (128x64, 2 across); 6-11 "data/enemy/standard2/part04_2_00.png" (128x64, 2 across)
- P 7: 0-2 "data/enemy/standard2/part04_01.png" (96x32, 1 across); 3-5 "data/enemy/standard2/part04_01.png" (96x32, 1 across)
- P 10: 0 "data/enemy/standard2/part06_00.png"
- P 11: 0-7 "data/enemy/standard2/part03_00.png" (64x64, 4 across); 8-11 "data/enemy/standard2/part03_01.png" (176x48, 1 across)
- P 12: 0-3 "data/enemy/standard2/part12_00.png" (32x48, 2 across)
- P 14: 0-5 "data/enemy/standard2/part16_00.png" (64x16, 2 across); 6 "data/enemy/standard2/part16_17_01.png"
- P 15: 0-5 "data/enemy/standard2/part17_00.png" (64x16, 2 across); 6 "data/enemy/standard2/part16_17_01.png"
- P 16: 0-3 "data/enemy/standard2/part15_00.png" (32x32, 2 across)
- P 17: 0-3 "data/enemy/standard2/part08_00.png" (48x48, 2 across)
- P 18: 0 "data/enemy/standard2/part02_2_01.png"
- B 0: 0-11 "data/bullet/standard2/b0.png" (17x17, 4 across)
- B 1: 0-11 "data/bullet/standard1/b1.png" (16x16, 4 across)
- B 2: 0-11 "data/bullet/standard2/b2.png" (16x16, 4 across)
- B 3: 0-11 "data/bullet/standard1/b3.png" (64x32, 4 across)
- B 4: 0-3 "data/bullet/standard2/laser01zen.png" (64x64, 2 across)
- B 5: 0-11 "data/bullet/standard1/b5.png" (16x16, 4 across)
- B 6: 0-11 "data/bullet/standard2/b6.png" (32x32, 4 across)
- B 7: 0-11 "data/bullet/standard2/b7.png" (32x32, 4 across)
- B 8: 0-3 "data/bullet/standard2/laser01.png" (96x96, 2 across)
- B 9: 0-3 "data/bullet/standard2/laser01maz.png" (96x96, 2 across); 8-11 "data/bullet/standard2/laser01hit.png" (192x96, 2 across)
- B 10: 0-11 "data/bullet/standard2/b10.png" (24x24, 4 across)
- B 11: 0-11 "data/bullet/standard2/b11.png" (17x17, 4 across)
- B 12: 0-11 "data/bullet/standard2/b12.png" (64x32, 4 across)
- B 13: 0-11 "data/bullet/standard2/b13.png" (64x32, 4 across)
### Set 1
- E 0: 0 "data/enemy/standard1/teki00.png"
- E 1: 0-3 "data/enemy/standard1/teki01.png" (64x80, 4 across)
- E 2: 0-5 "data/enemy/standard1/teki02.png" (192x192, 3 across)
- E 3: 0-3 "data/enemy/standard1/teki03.png" (80x96, 4 across)
- E 5: 0-11 "data/enemy/standard1/teki05.png" (64x64, 4 across)
- E 6: 0-14 "data/enemy/standard1/teki06.png" (32x32, 5 across)
- E 7: 0-5 "data/enemy/standard1/teki07.png" (64x64, 3 across)
- E 8: 0-3 "data/enemy/standard1/teki08.png" (96x96, 4 across)
- E 9: 0 "data/enemy/standard1/teki09.png"
- E 10: 0-5 "data/enemy/standard1/teki10.png" (32x32, 3 across)
- E 11: 0-5 "data/enemy/standard1/teki11.png" (64x32, 2 across)
- E 12: 0-11 "data/enemy/standard1/teki12.png" (128x128, 3 across)
- E 13: 0-5 "data/enemy/standard1/teki02_2.png" (192x192, 3 across)
- E 14: 0-5 "data/enemy/standard1/teki14.png" (64x64, 3 across)
- E 15: 0-3 "data/enemy/standard1/teki15.png" (48x48, 4 across)
- E 20: 15 "data/jiki/jiki.png"; 0 cut 64x64 at (0,0); 1 cut 64x64 at (64,0); 2 cut 64x64 at (128,0); 3 cut 64x64 at (128,64); 4 cut 64x64 at (0,256); 5 cut 64x64 at (0,192); 6 cut 64x64 at (0,128); 7 cut 64x64 at (64,128); 8 cut 64x64 at (128,128)
- E 21: 0 cut 64x64 at (192,128); 1 cut 64x64 at (256,128); 2 cut 64x64 at (256,64); 3 cut 64x64 at (256,0); 4 cut 64x64 at (128,192); 5 cut 64x64 at (128,256); 6 cut 64x64 at (192,256); 7 cut 64x64 at (256,256)
- E 23: 0 "data/enemy/standard1/kabe13.png"; 1 "data/enemy/standard1/kabe13L.png"
- Y 0: 0-7 "data/enemy/standard1/fly00.png" (32x32, 4 across)
- P 0: 0 "data/enemy/standard1/part00_00.png"; 1 "data/enemy/standard1/part09_00.png"
- P 1: 0 "data/enemy/standard1/part05_00.png"
- P 2: 0-7 "data/enemy/standard1/part01_00.png" (64x64, 4 across)
- P 3: 0 "data/enemy/standard1/part01_01.png"
- P 4: 15 "data/enemy/standard1/part02_00.png"; 0 cut 192x96 at (0,0); 1 cut 192x96 at (0,96); 2 cut 64x192 at (192,0); 3 cut 192x96 at (0,288); 4 cut 192x96 at (0,192); 5 cut 64x192 at (192,192)
- P 5: 0 "data/enemy/standard1/part02_01.png"
- P 10: 0 "data/enemy/standard1/part06_00.png"
- P 11: 0-7 "data/enemy/standard1/part03_00.png" (64x64, 4 across); 8-11 "data/enemy/standard1/part03_01.png" (176x48, 1 across)
- P 12: 0-7 "data/enemy/standard1/part15_00.png" (48x48, 4 across)
- P 13: 0-7 "data/enemy/standard1/part08_00.png" (96x96, 4 across); 8 "data/enemy/standard1/part08_01.png"
- P 17: 15 "data/enemy/standard1/part02_2_00.png"; 0 cut 128x64 at (0,0); 1 cut 128x64 at (0,64); 2 cut 160x160 at (128,0); 3 cut 128x64 at (0,256); 4 cut 128x64 at (0,192); 5 cut 160x160 at (128,160)
- P 18: 0 "data/enemy/standard1/part02_2_01.png"
- B 0: 0-11 "data/bullet/standard1/b0.png" (16x16, 4 across)
- B 1: 0-11 "data/bullet/standard1/b1.png" (16x16, 4 across)
- B 2: 0-11 "data/bullet/standard1/b2.png" (32x32, 4 across)
- B 3: 0-11 "data/bullet/standard1/b3.png" (64x32, 4 across)
- B 4: 0-11 "data/bullet/standard1/b4.png" (32x32, 4 across)
- B 5: 0-11 "data/bullet/standard1/b5.png" (16x16, 4 across)
- B 6: 0-11 "data/bullet/standard1/b6.png" (48x48, 4 across)
- B 8: 0-3 "data/bullet/standard1/laser01.png" (96x96, 2 across)
- B 9: 0-3 "data/bullet/standard1/laser01maz.png" (96x96, 2 across); 8-11 "data/bullet/standard1/laser01hit.png" (192x96, 2 across)
- B 10: 0-11 "data/bullet/standard1/b10.png" (24x24, 4 across)
- B 11: 0-11 "data/bullet/standard1/b11.png" (64x64, 4 across)
- B 12: 0-11 "data/bullet/standard1/b12.png" (96x64, 4 across)
- B 13: 0-11 "data/bullet/standard1/b13.png" (64x32, 4 across)
- L 0: 0 "data/bullet/standard1/laser1.png"; 9 "data/bullet/standard1/laser2.png"
### Stage 1
- E 24: 0 "data/enemy/stage01/boss.png"
- E 25: 0 "data/enemy/stage01/contena.png"
- E 26: 1-3 "data/enemy/stage01/kabe.png" (64x64, 3 across)
- E 27: 0 "data/enemy/stage01/bg.png"
- E 28: 0 "data/enemy/stage01/teki28.png"
- E 30: 0 "data/enemy/stage01/chuboss.png"
- E 31: 0-1 "data/enemy/stage01/kabe2.png" (128x32, 1 across)
- E 32: 0 "data/enemy/stage01/drilcar.png"; 1 "data/enemy/stage01/drilcar.png"; 2-5 "data/enemy/stage01/ganban.png" (160x160, 2 across)
- P 24: 0-7 "data/enemy/stage01/boss_part01.png" (192x32, 1 across); 8-10 "data/enemy/stage01/boss_part02.png" (128x64, 1 across)
- P 25: 0 "data/enemy/stage01/contena_part00.png"
- P 26: 0-3 "data/enemy/stage01/chuboss_part00.png" (64x64, 2 across); 4-7 "data/enemy/stage01/chuboss_part01.png" (32x32, 2 across); 8 "data/enemy/stage01/chuboss_part02.png"; 9 "data/enemy/stage01/chuboss_part03.png"
- P 27: 0-7 "data/enemy/stage01/boss_part00.png" (64x64, 4 across)
- P 28: 0-5 "data/enemy/stage01/part28_00.png" (128x64, 2 across); 6-11 "data/enemy/stage01/part28_00_2.png" (128x64, 2 across)
- P 29: 0 "data/enemy/stage01/part28_01.png"; 1 "data/enemy/stage01/part28_02.png"
- P 30: 0 "data/enemy/stage01/drillpart2.png"; 1-4 "data/enemy/stage01/drillpart.png" (192x128, 1 across); 5-8 "data/enemy/stage01/drilcar_cata.png" (384x160, 1 across)
### Stage 2
- E 24: 0 "data/enemy/stage02/boss.png"; 1-6 "data/enemy/stage02/kabe.png" (64x64, 3 across); 7-12 "data/enemy/stage02/kabe.png" (64x64, 3 across); 13 "data/enemy/stage02/kabe2.png"
- E 25: 0-5 "data/enemy/stage02/tsuritennjo.png" (64x96, 3 across)
- E 26: 0-3 "data/enemy/stage02/chuboss.png" (96x96, 2 across); 4-5 "data/enemy/stage02/chuboss_houdai.png" (64x32, 1 across)
- E 28: 0-3 "data/enemy/stage02/teki28.png" (32x32, 2 across)
- E 30: 0 "data/enemy/stage02/chuboss2.png"
- E 31: 0-1 "data/enemy/stage02/blade.png" (192x64, 1 across)
- E 32: 0 "data/enemy/stage02/giro.png"
- P 24: 0-1 "data/enemy/stage02/chuboss_part00.png" (384x96, 1 across); 2 "data/enemy/stage02/chuboss_part01.png"; 4-5 "data/enemy/stage02/chuboss_houdai.png" (64x32, 1 across)
- P 25: 0 "data/enemy/stage02/hammer01.png"; 1 "data/enemy/stage02/hammer02.png"
- P 26: 0 "data/enemy/stage02/part28_00.png"; 1-2 "data/enemy/stage02/part28_01.png" (32x32, 2 across)
- P 27: 0-3 "data/enemy/stage02/boss_part00.png" (64x64, 2 across); 4-6 "data/enemy/stage02/boss_part01.png" (448x192, 1 across); 7 "data/enemy/stage02/boss_part02.png"; 8-9 "data/enemy/stage02/boss_part03.png" (640x128, 1 across)
- P 28: 0-3 "data/enemy/stage02/chuboss2_part00.png" (48x32, 2 across); 4 "data/enemy/stage02/chuboss2_part01.png"; 5-8 "data/enemy/stage02/chuboss2_part02.png" (384x64, 1 across)
- P 29: 0-5 "data/enemy/stage02/tsuritennjo.png" (64x96, 3 across)
- P 30: 0 "data/enemy/stage02/giropart.png"
- B 16: 0-7 "data/enemy/stage02/b16.png" (64x32, 2 across)
- F 30: 0-5 "data/enemy/stage02/bak30.PNG" (32x32, 3 across)
- F 31: 0-11 "data/enemy/stage02/bakkaabe3.png" (64x64, 3 across)
- F 32: 0-3 "data/enemy/stage02/houkai1.png" (48x48, 4 across)
### Stage 3
- E 24: 0 "data/enemy/stage03/boss.png"
- E 25: 0 "data/enemy/stage03/zangai02.png"
- E 26: 0 "data/enemy/stage03/teki26_2.png"; 2 "data/enemy/stage03/teki26_2.png"; 4 "data/enemy/stage03/teki26_4.png"; 5 "data/enemy/stage03/teki26_4.png"; 6 "data/enemy/stage03/teki26_4.png"; 7 "data/enemy/stage03/teki26_8.png"; 8 "data/enemy/stage03/teki26_under.png"
- E 27: 0 "data/enemy/stage03/chuboss.png"; 1-2 "data/enemy/stage03/teki27.png" (64x32, 1 across)
- E 28: 0 "data/enemy/stage03/teki28_1.png"; 1 "data/enemy/stage03/teki28_1.png"; 2 "data/enemy/stage03/teki28_2.png"; 3 "data/enemy/stage03/teki28_2v.png"; 4 "data/enemy/stage03/teki28_4.png"; 5 "data/enemy/stage03/teki28_4v.png"
- E 29: 0-1 "data/enemy/stage03/boss.png" (80x160, 2 across)
- E 30: 0 "data/enemy/stage03/ring0_center.png"
- E 31: 0 "data/enemy/stage03/ring1_center.png"
- P 24: 0 "data/enemy/stage03/chubosspart00.png"; 1-6 "data/enemy/stage03/chubosspart01.png" (64x64, 2 across); 7-8 "data/enemy/stage03/teki27.png" (64x32, 1 across)
- P 25: 0 "data/enemy/stage03/bosspart00.png"; 1-4 "data/enemy/stage03/bosspart01.png" (32x32, 2 across); 5-8 "data/enemy/stage03/bosspart02.png" (96x96, 2 across)
- P 26: 0-5 "data/enemy/stage03/boss2_reg.png" (256x64, 2 across); 6-9 "data/enemy/stage03/boss2part00.png" (64x96, 2 across); 10-11 "data/enemy/stage03/boss2part01.png" (64x32, 1 across); 12 "data/enemy/stage03/chuboss_dodai.png"
- P 27: 0-8 "data/enemy/stage03/ring0.png" (64x64, 3 across)
- P 28: 0-8 "data/enemy/stage03/ring2.png" (32x32, 3 across)
- B 16: 0-11 "data/enemy/stage03/b16.png" (48x48, 4 across)
- B 17: 0-11 "data/enemy/stage03/b17.png" (48x48, 4 across)
- B 18: 0-11 "data/bullet/standard1/b3.png" (64x32, 4 across)
- B 19: 0-11 "data/bullet/standard1/b1.png" (16x16, 4 across)
### Stage 4
- E 24: 0-3 "data/enemy/stage04/boss.png" (256x192, 2 across)
- E 25: 0 "data/enemy/stage04/teki25.png"; 1 "data/enemy/stage04/teki25_2.png"
- E 26: 0-3 "data/enemy/stage04/teki26.png" (96x96, 2 across); 4-9 "data/enemy/stage04/teki26_2.png" (64x32, 3 across); 10-13 "data/enemy/stage04/teki26_3.png" (48x48, 2 across)
- E 27: 0-3 "data/enemy/stage04/teki27.png" (96x64, 2 across); 4-7 "data/enemy/stage04/teki27_2.png" (48x32, 2 across)
- E 30: 0-3 "data/enemy/stage04/teki30.png" (48x48, 2 across)
- P 24: 0 "data/enemy/stage04/teki28.png"
- P 25: 0-3 "data/enemy/stage04/part28.png" (128x96, 2 across)
- P 26: 0-5 "data/enemy/stage04/chuboss_part0.png" (384x96, 2 across)
- P 27: 15 "data/enemy/stage04/chuboss_part0_1.png"; 0 cut 384x96 at (0,0); 1 cut 384x96 at (0,288); 2 cut 384x96 at (0,96); 3 cut 384x96 at (0,384); 4 cut 384x96 at (0,192); 5 cut 384x96 at (0,480)
- P 28: 0 "data/enemy/stage04/chuboss.png"; 1 "data/enemy/stage04/chuboss_part1.png"; 2-3 "data/enemy/stage04/chuboss_part2.png" (64x128, 2 across); 4-7 "data/enemy/stage04/chuboss_part3.png" (64x64, 2 across); 8-11 "data/enemy/stage04/chuboss_part4.png" (64x64, 2 across); 12-15 "data/enemy/stage04/chuboss_part5.png" (96x96, 2 across)
- P 29: 0-5 "data/enemy/stage04/chuboss_week.png" (160x160, 2 across)
- P 30: 0 "data/enemy/stage04/bosspart0.png"; 1-2 "data/enemy/stage04/bosspart1.png" (256x128, 1 across); 3-4 "data/enemy/stage04/bosspart2.png" (512x128, 1 across); 5 "data/enemy/stage04/bosspart5.png"
- P 31: 0-1 "data/enemy/stage04/bosspart3.png" (128x64, 1 across); 2-5 "data/enemy/stage04/bosspart4.png" (96x96, 2 across)
- B 16: 0-11 "data/enemy/stage04/b16.png" (17x17, 4 across)
- B 17: 0-11 "data/enemy/stage04/b17.png" (32x32, 4 across)
- B 18: 0-11 "data/enemy/stage04/b18.png" (32x32, 4 across)
- B 19: 0-3 "data/enemy/stage04/b19.png" (128x128, 2 across)
- B 20: 0-11 "data/enemy/stage04/b20.png" (64x32, 4 across)
- F 30: 0-8 "data/enemy/stage04/egg.png" (128x128, 3 across)
- F 31: 0-8 "data/enemy/stage04/egg2.png" (64x64, 3 across)
### Stage 5
- E 24: 0 "data/enemy/stage05/boss.png"
- E 25: 0 "data/enemy/stage05/teki25.png"; 1 "data/enemy/stage05/teki25_2.png"; 3 "data/enemy/stage05/teki25_3.png"; 4 "data/enemy/stage05/teki25a.png"; 5 "data/enemy/stage05/teki25_2a.png"; 7 "data/enemy/stage05/teki25_3a.png"; 8 "data/enemy/stage05/teki25_8.png"
- E 26: 0 "data/enemy/stage05/teki26.png"
- E 27: 0 "data/enemy/stage05/mizu.png"; 1 "data/enemy/stage05/taki.png"; 2 "data/enemy/stage05/taki_part.png"
- E 28: 0 "data/enemy/stage05/chuboss.png"
- E 29: 0-3 "data/enemy/stage05/teki29.png" (64x64, 2 across)
- E 30: 0-3 "data/enemy/stage05/teki30.png" (64x64, 2 across)
- E 31: 0-7 "data/enemy/stage05/teki31.png" (96x96, 4 across)
- E 32: 0-3 "data/enemy/stage05/teki32.png" (80x48, 2 across)
- E 33: 0 "data/enemy/stage05/teki33.png"
- E 34: 0-3 "data/enemy/stage05/teki34.png" (64x96, 2 across)
- P 24: 0-3 "data/enemy/stage05/boss_part00.png" (160x160, 2 across); 4-7 "data/enemy/stage05/boss_part01.png" (64x64, 2 across); 8-9 "data/enemy/stage05/boss_part02.png" (128x64, 1 across)
- P 25: 0-2 "data/enemy/stage05/boss_part03.png" (128x64, 1 across); 4-7 "data/enemy/stage05/boss_part04.png" (64x64, 2 across)
- P 26: 0 "data/enemy/stage05/part26.png"
- P 27: 0-7 "data/enemy/stage05/chuboss_part01.png" (64x128, 4 across); 8 "data/enemy/stage05/chuboss_part02.png"
- P 28: 0-3 "data/enemy/stage05/part29.png" (64x64, 2 across)
- P 29: 0-3 "data/enemy/stage05/suimen.png" (160x96, 2 across)
- P 30: 0-3 "data/enemy/stage05/taki_part2.png" (64x128, 2 across)
- P 31: 0-3 "data/enemy/stage05/part33_00.png" (320x128, 1 across)
- P 32: 0-3 "data/enemy/stage05/part33_01.png" (128x64, 1 across)
- P 33: 0-3 "data/enemy/stage05/part33_02.png" (64x96, 2 across)
- P 34: 0-1 "data/enemy/stage05/part34.png" (64x192, 2 across)
- B 16: 0-11 "data/enemy/stage05/b16.png" (32x32, 3 across)
- B 17: 0-11 "data/enemy/stage05/b17.png" (32x32, 4 across)
- B 18: 0-11 "data/enemy/stage05/b18.png" (32x32, 4 across)
- B 19: 0-7 "data/enemy/stage05/b19.png" (64x32, 2 across)
### Stage 6
- E 24: 0 "data/enemy/stage06/boss.png"; 4 "data/enemy/stage06/boss_part6.png"
- E 27: 0 "data/enemy/stage06/teki27.png"; 1 "data/enemy/stage06/teki27_2.png"
- E 28: 0-3 "data/enemy/stage06/teki28.png" (96x96, 2 across)
- E 29: 0 "data/enemy/stage06/teki26.png"
- E 30: 0-3 "data/enemy/stage06/chuboss.png" (96x96, 2 across)
- E 31: 0-3 "data/enemy/stage06/teki31.png" (64x64, 2 across)
- E 32: 3 "data/enemy/stage06/teki32_3.png"; 4 "data/enemy/stage06/teki32_4.png"; 5 "data/enemy/stage06/teki32_5.png"; 6 "data/enemy/stage06/teki32_6.png"; 7 "data/enemy/stage06/teki32_7.png"; 8 "data/enemy/stage06/teki32_8.png"
- E 34: 0-1 "data/enemy/stage06/teki34.png" (64x32, 1 across)
- P 24: 0-3 "data/enemy/stage06/boss_part0.png" (224x128, 2 across); 4-5 "data/enemy/stage06/boss_part1.png" (320x320, 2 across)
- P 25: 0-5 "data/enemy/stage06/boss_part2.png" (512x128, 2 across); 6-7 "data/enemy/stage06/boss_part3.png" (448x192, 1 across); 8-9 "data/enemy/stage06/boss_part3_2.png" (192x192, 1 across); 11 "data/enemy/stage06/rail_before_0.png"; 12 "data/enemy/stage06/rail_before.png"
- P 26: 0-7 "data/enemy/stage06/saisei_kabe.png" (48x48, 2 across)
- P 27: 0 "data/enemy/stage06/part27_00.png"; 1 "data/enemy/stage06/part27_01.png"; 2 "data/enemy/stage06/part27_02.png"
- P 28: 0-3 "data/enemy/stage06/part28_00.png" (64x64, 2 across)
- P 29: 0-5 "data/enemy/stage06/chuboss_part0.png" (96x96, 3 across); 6 "data/enemy/stage06/chuboss_part1.png"
- P 31: 0-3 "data/enemy/stage06/part31.png" (32x32, 2 across)
- P 32: 0 "data/enemy/stage06/boss_part4.png"
- P 33: 0-5 "data/enemy/stage06/boss_part5.png" (384x96, 2 across); 6 "data/enemy/stage06/boss_part6.png"; 8-9 "data/enemy/stage06/boss_part7.png" (192x192, 1 across); 10-15 "data/enemy/stage06/jet.png" (256x32, 1 across)
- P 34: 0-1 "data/enemy/stage06/teki34.png" (64x32, 1 across); 2 "data/enemy/stage08/tora.png"; 3 "data/enemy/stage06/boss_part6_2.png"
- B 16: 0-7 "data/enemy/stage06/b16.png" (32x16, 2 across)
- B 17: 0-7 "data/enemy/stage06/b17.png" (320x320, 4 across)
- B 18: 0-11 "data/enemy/stage06/b18.png" (32x32, 4 across)
- B 19: 0-11 "data/bullet/standard2/b13.png" (64x32, 4 across)
- B 20: 0-11 "data/enemy/stage06/b20.png" (128x64, 4 across)
- B 21: 0-3 "data/enemy/stage06/b21.png" (64x64, 2 across)
- B 22: 0-7 "data/enemy/stage08/mainShot.png" (96x96, 4 across); 8-11 "data/enemy/stage06/b22.png" (120x60, 4 across)
- F 30: 0-3 "data/enemy/stage06/houkai1.png" (48x48, 4 across)
### Stage 7
- E 25: 0 "data/enemy/stage07/boss4.png"
- E 26: 0-3 "data/enemy/stage07/boss3.png" (96x96, 4 across); 4-9 "data/enemy/stage07/teki26_2.png" (96x64, 3 across); 10-11 "data/enemy/stage07/boss3_death.png" (96x96, 2 across)
- E 27: 0 "data/enemy/stage07/drilcar.png"; 1 "data/enemy/stage07/drilcar_damage.png"
- E 28: 0 "data/enemy/stage07/boss1.png"
- E 29: 0 "data/enemy/stage07/boss1.png"
- E 30: 0 "data/enemy/stage07/boss1.png"
- E 31: 0-3 "data/enemy/stage07/teki31.png" (48x48, 2 across)
- E 32: 0-3 "data/enemy/stage07/teki32.png" (48x48, 2 across)
- P 24: 0 "data/enemy/stage07/boss1.png"; 1-2 "data/enemy/stage07/boss1_part0.png" (384x160, 1 across); 3 "data/enemy/stage07/boss1_part1.png"
- P 25: 0-3 "data/enemy/stage07/boss1_part2.png" (128x64, 1 across)
- P 26: 0-2 "data/enemy/stage07/boss3_part00.png" (64x32, 1 across); 3 "data/enemy/stage07/boss3_part01.png"; 4-7 "data/enemy/stage07/shield.png" (256x128, 2 across)
- P 27: 0-3 "data/enemy/stage01/drillpart.png" (192x128, 1 across); 4-6 "data/enemy/stage07/jet.png" (256x64, 1 across); 7-9 "data/enemy/stage07/jet2.png" (64x128, 1 across); 10-15 "data/enemy/stage07/drilleff.png" (128x128, 3 across)
- P 28: 0-1 "data/enemy/stage07/boss1_part3.png" (128x128, 1 across); 2-5 "data/enemy/stage07/boss1_part4.png" (64x64, 2 across); 6-9 "data/enemy/stage07/boss1_part5.png" (64x64, 2 across)
- P 29: 0-1 "data/enemy/stage07/boss4part0.png" (256x96, 1 across); 2-5 "data/enemy/stage07/boss4part1.png" (384x64, 1 across); 6-7 "data/enemy/stage07/boss4part2.png" (224x160, 1 across); 8-13 "data/enemy/stage07/boss4part3.png" (128x160, 3 across)
- P 30: 0-7 "data/enemy/stage07/boss4part4.png" (64x64, 4 across); 8 "data/enemy/stage07/drilcar_damage.png"; 9-12 "data/enemy/stage01/drillpart.png" (192x128, 1 across)
- P 31: 0-1 "data/enemy/stage07/boss2_part0.png" (192x96, 1 across); 2-3 "data/enemy/stage07/boss2_part1.png" (64x32, 1 across); 4 "data/enemy/stage07/part31.png"; 5 "data/enemy/stage07/part32.png"; 6-9 "data/enemy/stage07/teki31.png" (48x48, 2 across); 10-13 "data/enemy/stage07/teki32.png" (48x48, 2 across)
- P 32: 0-1 "data/enemy/stage07/bossNpart0.png" (320x96, 1 across); 2-9 "data/enemy/stage07/bossNpart1.png" (64x64, 2 across); 10 "data/enemy/stage07/bossNpart2.png"
- P 33: 0-1 "data/enemy/stage07/bossHpart0.png" (160x160, 2 across); 2-5 "data/enemy/stage07/bossHpart1.png" (96x96, 2 across); 6-9 "data/enemy/stage07/bossUpart0.png" (192x64, 1 across)
- P 34: 0-3 "data/enemy/stage07/boss1_shield.png" (256x256, 2 across); 4 "data/enemy/stage07/boss1.png"
- B 16: 0-5 "data/enemy/stage07/bak_0.png" (352x352, 3 across)
- B 17: 0-7 "data/enemy/stage07/bomb_bak2.png" (192x192, 4 across)
- B 18: 0-3 "data/bullet/standard2/laser01.png" (96x96, 2 across)
- B 19: 0-3 "data/bullet/standard2/laser01maz.png" (96x96, 2 across); 8-11 "data/bullet/standard2/laser01hit.png" (192x96, 2 across)
- L 0: 1 "data/bullet/standard2/laser1.png"
- B 20: 0-3 "data/enemy/stage07/b20.png" (128x128, 2 across)
- B 21: 0-11 "data/enemy/stage07/b21.png" (64x64, 4 across)
- B 22: 0-11 "data/bullet/standard2/b2.png" (16x16, 4 across)
- B 23: 0-11 "data/enemy/stage07/b23.png" (64x32, 4 across)
- B 24: 0-11 "data/enemy/stage07/b24.png" (128x64, 4 across)
- B 25: 0-11 "data/bullet/standard2/b10.png" (24x24, 4 across)
### Stage 8
- E 24: 0 "data/enemy/stage08/black.png"
- E 25: 0 "data/enemy/stage08/tora.png"
- E 26: 0-3 "data/enemy/stage08/boss3.png" (96x96, 4 across)
- E 27: 0-7 "data/enemy/stage08/mainShot.png" (96x96, 4 across)
- E 28: 0 "data/enemy/stage08/red.png"
- E 29: 0 "data/enemy/stage08/white.png"
- E 30: 0 "data/enemy/stage08/planet.png"
- E 31: 0-7 "data/enemy/stage08/bakugeki.png" (128x128, 4 across)
- P 24: 0-5 "data/enemy/stage06/jet.png" (256x32, 1 across)
- P 25: 0 "data/enemy/stage08/fire.png"
- P 26: 0-2 "data/enemy/stage08/boss3_part00.png" (64x32, 1 across); 3 "data/enemy/stage08/boss3_part01.png"; 4-7 "data/enemy/stage08/fatal.png" (96x96, 2 across)
- P 27: 0 "data/enemy/stage08/planet_d.png"
- B 16: 0-11 "data/bullet/standard1/b3.png" (64x32, 4 across)
)";

// Flattens a binding into one comparable line: load, table, row, cell range, kind and path (or "-"
// when there is none), followed by the grid or cut details its kind carries. Tests compare these
// strings, so a mismatch prints both rows readably and not as raw structs.
std::string Describe(const ImageBinding& b)
{
    std::ostringstream out;
    // The casts to int make the uint8_t fields print as numbers; without them the stream would
    // write them as characters.
    out << int(b.load) << ' ' << int(b.table) << ' ' << int(b.row) << ' ' << int(b.firstCell) << '-'
        << int(b.lastCell) << ' ' << int(b.kind) << ' ' << (b.path ? b.path : "-");
    // A grid binding adds its cell size and how many cells sit across, e.g. "(32x32, 2 across)"
    // becomes " 32x32/2".
    if (b.kind == BIND_CELLS) out << ' ' << b.cellWidth << 'x' << b.cellHeight << '/' << b.across;
    // Both kinds of cut add the rectangle's size and corner, plus the row whose sheet they cut
    // from.
    if (b.kind == BIND_CUT || b.kind == BIND_FILE_CUT)
        out << ' ' << b.cellWidth << 'x' << b.cellHeight << '@' << b.cutX << ',' << b.cutY << " sheet "
            << int(b.sheetRow);
    return out.str();
}

// Turns a written listing into Describe lines in listing order, so they can be compared one to one
// with the table. A "### " heading picks the load for the rows under it; each "- T n:" line gives
// the table and row, and its entries, split at "; ", each become one binding. Defaults to the
// set-and-stage listing.
std::vector<std::string> ParseListing(const char* listing = kListing)
{
    // Listing table names to table ids; at() below throws on a name missing from this map, which
    // fails the test at once.
    const std::map<std::string, int> tables = {
        {"E", IMAGES_ENEMY},          {"P", IMAGES_PART},           {"B", IMAGES_BULLET},
        {"F", IMAGES_EFFECT},         {"Y", IMAGES_FLYER},          {"L", IMAGES_LASER_TAIL},
        {"SHIP", IMAGES_SHIP},        {"AIM", IMAGES_AIM},          {"SHIELD", IMAGES_SHIELD},
        {"TARGET", IMAGES_TARGET},    {"SAVE_SELECT", IMAGES_SAVE_SELECT},
        {"FONT_LARGE", IMAGES_FONT_LARGE}, {"FONT_SMALL", IMAGES_FONT_SMALL},
        {"FONT_LARGE2", IMAGES_FONT_LARGE2}, {"FONT_SMALL2", IMAGES_FONT_SMALL2},
        {"FONT_MINI", IMAGES_FONT_MINI}, {"MEDAL", IMAGES_MEDAL},   {"WEAPON", IMAGES_WEAPON},
        {"ITEM", IMAGES_ITEM},        {"STATUS_FRAME", IMAGES_STATUS_FRAME},
        {"LIVES_ICON", IMAGES_LIVES_ICON}, {"BOSS_GAUGE", IMAGES_BOSS_GAUGE},
        {"PAUSE_WINDOW", IMAGES_PAUSE_WINDOW}};
    // A row line: the table's name, the row number, and the rest holding the entries.
    const std::regex line(R"(^- ([A-Z_0-9]+) (\d+): (.*)$)");
    // A block of equal cells, n to m, cut from one file in the given cell size with k cells to a
    // line.
    const std::regex cells(R"(^(\d+)-(\d+) \"([^\"]+)\" \((\d+)x(\d+), (\d+) across\)$)");
    // One whole file into one cell.
    const std::regex whole(R"(^(\d+) \"([^\"]+)\"$)");
    // A rectangle cut from the row's sheet; the entry names no file.
    const std::regex cut(R"(^(\d+) cut (\d+)x(\d+) at \((\d+),(\d+)\)$)");
    // A rectangle cut from a named file, the form the common listing uses for the ship's cells.
    const std::regex fileCut(R"(^(\d+) \"([^\"]+)\" cut (\d+)x(\d+) at \((\d+),(\d+)\)$)");
    std::vector<std::string> rows;
    std::istringstream in(listing);
    std::string text;
    // Stays -1 until the first heading sets it.
    int load = -1;
    while (std::getline(in, text)) {
        // rfind with position 0 only tests for a prefix, so only headings take this branch.
        if (text.rfind("### ", 0) == 0) {
            const std::string name = text.substr(4);
            // Any other heading is read as "Stage N": substr(6) skips "Stage " and N maps to
            // LOAD_STAGE_1 + N - 1, e.g. "Stage 4" gives LOAD_STAGE_1 + 3, which assumes the stage
            // loads are numbered in a row.
            if (name == "Common") load = LOAD_COMMON;
            else if (name == "Both sets") load = LOAD_BOTH_SETS;
            else if (name == "Set 1") load = LOAD_SET_1;
            else if (name == "Set 2") load = LOAD_SET_2;
            else load = LOAD_STAGE_1 + std::stoi(name.substr(6)) - 1;
            continue;
        }
        std::smatch m;
        // Blank lines and anything else that is not a row line are skipped.
        if (!std::regex_match(text, m, line)) continue;
        const int table = tables.at(m[1].str());
        const int row = std::stoi(m[2]);
        const std::string entries = m[3];
        // A row cut from a sheet it does not hold itself takes the sheet of the row before
        // (the ship's second row of afterimages).
        const bool holdsSheet = entries.find("15 \"") == 0 || entries.find("; 15 \"") != std::string::npos;
        size_t start = 0;
        // The <= lets the last entry, which has no "; " after it, run once; after it start is size
        // + 2 and the loop ends.
        while (start <= entries.size()) {
            size_t end = entries.find("; ", start);
            if (end == std::string::npos) end = entries.size();
            const std::string entry = entries.substr(start, end - start);
            // Skips the two characters of the "; " separator.
            start = end + 2;
            std::smatch e;
            // Starts each entry as a whole-file binding of the current load, table and row, with
            // no path; the matched form below overwrites what it carries.
            ImageBinding b{static_cast<uint8_t>(load), static_cast<uint8_t>(table), static_cast<uint8_t>(row), 0, 0,
                           BIND_WHOLE, nullptr};
            // Owns the path text for this entry only; b.path points into it, so the binding must
            // be described before the string goes out of scope.
            std::string path;
            if (std::regex_match(entry, e, cells)) {
                b.firstCell = static_cast<uint8_t>(std::stoi(e[1]));
                b.lastCell = static_cast<uint8_t>(std::stoi(e[2]));
                b.kind = BIND_CELLS;
                path = e[3];
                b.cellWidth = static_cast<int16_t>(std::stoi(e[4]));
                b.cellHeight = static_cast<int16_t>(std::stoi(e[5]));
                b.across = static_cast<int16_t>(std::stoi(e[6]));
            } else if (std::regex_match(entry, e, whole)) {
                b.firstCell = b.lastCell = static_cast<uint8_t>(std::stoi(e[1]));
                path = e[2];
            } else if (std::regex_match(entry, e, fileCut)) {
                b.firstCell = b.lastCell = static_cast<uint8_t>(std::stoi(e[1]));
                b.kind = BIND_FILE_CUT;
                path = e[2];
                b.cellWidth = static_cast<int16_t>(std::stoi(e[3]));
                b.cellHeight = static_cast<int16_t>(std::stoi(e[4]));
                b.cutX = static_cast<int16_t>(std::stoi(e[5]));
                b.cutY = static_cast<int16_t>(std::stoi(e[6]));
            } else if (std::regex_match(entry, e, cut)) {
                b.firstCell = b.lastCell = static_cast<uint8_t>(std::stoi(e[1]));
                b.kind = BIND_CUT;
                b.cellWidth = static_cast<int16_t>(std::stoi(e[2]));
                b.cellHeight = static_cast<int16_t>(std::stoi(e[3]));
                b.cutX = static_cast<int16_t>(std::stoi(e[4]));
                b.cutY = static_cast<int16_t>(std::stoi(e[5]));
                // The sheet is this row's own when it holds one, otherwise the row just before it.
                b.sheetRow = static_cast<uint8_t>(holdsSheet ? row : row - 1);
            } else {
                // An entry in none of the four forms fails the test and adds no row, so the row
                // counts also stop matching.
                ADD_FAILURE() << "unreadable listing entry: " << entry;
                continue;
            }
            // Cut entries carry no path and are described with "-"; c_str is only valid until the
            // end of this iteration, which is why Describe runs on the next line.
            b.path = path.empty() ? nullptr : path.c_str();
            rows.push_back(Describe(b));
        }
    }
    return rows;
}

// Every binding outside the common load is compared in order with the set-and-stage listing, so a
// changed file, cell range, size, cut or row order each shows up as a failing row.
TEST(ImageBindingTable, EverySetAndStageRowIsTheListingsFileCellSizeAndCells)
{
    std::vector<std::string> table;
    for (const ImageBinding& b : AllImageBindings()) {
        // Common rows are left to the next test, which has their own listing.
        if (b.load != LOAD_COMMON) table.push_back(Describe(b));
    }
    const std::vector<std::string> listing = ParseListing();
    // A floor on the parsed count, so a listing that mostly failed to parse stops the test here.
    ASSERT_GT(listing.size(), 350u);
    // Equal counts first, so the indexed loop below stays in range on both sides.
    ASSERT_EQ(table.size(), listing.size());
    for (size_t i = 0; i < listing.size(); ++i) {
        // Rows are matched by position, so the table must keep the listing's order as well as its
        // content.
        EXPECT_EQ(table[i], listing[i]) << "row " << i;
    }
}

// The images loaded once at start-up, as the artists' listing gives them; a weapon row's
// particle cells come from one sheet loaded again for each row.
const char* const kCommonListing = R"(
### Common
- SHIP 0: 0 "data/jiki/jiki.png" cut 64x64 at (0,0); 1 "data/jiki/jiki.png" cut 64x64 at (64,0); 2 "data/jiki/jiki.png" cut 64x64 at (128,0); 3 "data/jiki/jiki.png" cut 64x64 at (128,64); 4 "data/jiki/jiki.png" cut 64x64 at (0,256); 5 "data/jiki/jiki.png" cut 64x64 at (0,192); 6 "data/jiki/jiki.png" cut 64x64 at (0,128); 7 "data/jiki/jiki.png" cut 64x64 at (64,128); 8 "data/jiki/jiki.png" cut 64x64 at (128,128); 9 "data/jiki/jiki.png" cut 64x64 at (192,128); 10 "data/jiki/jiki.png" cut 64x64 at (256,128); 11 "data/jiki/jiki.png" cut 64x64 at (256,64); 12 "data/jiki/jiki.png" cut 64x64 at (256,0); 13 "data/jiki/jiki.png" cut 64x64 at (128,192); 14 "data/jiki/jiki.png" cut 64x64 at (128,256); 15 "data/jiki/jiki.png" cut 64x64 at (192,256); 16 "data/jiki/jiki.png" cut 64x64 at (256,256); 17 "data/jiki/ude.png"; 18 "data/jiki/jiki_.png"
- AIM 0: 0 "data/jiki/cur.png"; 1 "data/jiki/warp0.png"; 2 "data/jiki/warp1.png"
- SHIELD 0: 0-3 "data/jiki/shield.png" (128x64, 2 across)
- TARGET 0: 0 "data/jiki/target.png"; 1 "data/jiki/target2.png"
- SAVE_SELECT 0: 0 "data/save_select.png"
- FONT_LARGE 0: 0-95 "data/font.png" (20x20, 16 across)
- FONT_SMALL 0: 0-95 "data/font_small.png" (16x16, 16 across)
- FONT_LARGE2 0: 0-95 "data/font2.png" (20x20, 16 across)
- FONT_SMALL2 0: 0-95 "data/font_small2.png" (20x20, 16 across)
- FONT_MINI 0: 0-95 "data/font_mini.png" (8x8, 16 across)
- MEDAL 0: 0-6 "data/medal.png" (24x24, 7 across)
- WEAPON 0: 0-7 "data/weapon/mainShot_lv1.png" (96x96, 4 across); 8-11 "data/weapon/parti.png" (40x40, 2 across)
- WEAPON 1: 0-7 "data/weapon/mainShot_lv2.png" (96x96, 4 across); 8-11 "data/weapon/parti.png" (40x40, 2 across)
- WEAPON 2: 0-7 "data/weapon/mainShot_lv3.png" (96x96, 4 across); 8-11 "data/weapon/parti.png" (40x40, 2 across)
- WEAPON 3: 0-7 "data/weapon/subShot_lv1.png" (48x96, 4 across); 8-11 "data/weapon/parti.png" (40x40, 2 across)
- WEAPON 4: 0-7 "data/weapon/subShot_lv2.png" (48x96, 4 across); 8-11 "data/weapon/parti.png" (40x40, 2 across)
- WEAPON 5: 0-7 "data/weapon/subShot_lv3.png" (48x96, 4 across); 8-11 "data/weapon/parti.png" (40x40, 2 across)
- WEAPON 6: 0-3 "data/weapon/bomb.png" (96x96, 2 across)
- WEAPON 7: 0-3 "data/weapon/ZAN1.png" (512x32, 1 across); 4-7 "data/weapon/ZAN2.png" (512x48, 1 across); 8-11 "data/weapon/ZAN3.png" (512x64, 1 across)
- WEAPON 8: 0-11 "data/weapon/reach.png" (160x160, 4 across)
- WEAPON 9: 0-7 "data/weapon/bomb_bak1.png" (128x128, 4 across)
- WEAPON 10: 0-7 "data/weapon/bomb_bak2.png" (192x192, 4 across)
- WEAPON 11: 0-7 "data/weapon/bomb_bak3.png" (256x256, 4 across)
- WEAPON 12: 0-7 "data/weapon/bomb_bak4.png" (320x320, 4 across)
- WEAPON 13: 0-7 "data/weapon/bomb_bak5.png" (384x384, 4 across)
- WEAPON 14: 0-3 "data/weapon/ZAN4.png" (512x80, 1 across); 4-7 "data/weapon/ZAN5.png" (512x96, 1 across)
- WEAPON 15: 0-7 "data/weapon/reach2.png" (160x160, 4 across)
- F 0: 0-11 "data/effect/bak0.png" (200x200, 3 across)
- F 1: 0-11 "data/effect/bak1.png" (96x96, 3 across)
- F 2: 0-11 "data/effect/bak2.png" (48x48, 3 across)
- F 3: 0-11 "data/effect/bak3.png" (37x37, 3 across)
- F 4: 0 "data/effect/boss_death.png"
- F 5: 0-5 "data/effect/bak5.png" (39x39, 1 across)
- F 6: 0-5 "data/effect/bak6.png" (24x24, 1 across)
- F 7: 0-5 "data/effect/bak7.png" (24x24, 1 across)
- F 8: 0-11 "data/effect/bak_jiki.png" (128x128, 3 across)
- F 9: 0-5 "data/effect/ZAN4.png" (208x144, 3 across); 6-11 "data/effect/ZAN5.png" (224x160, 3 across)
- F 10: 0-11 "data/effect/bakkaabe.png" (256x256, 3 across)
- F 11: 0-11 "data/effect/bakkaabe2.png" (128x128, 3 across)
- F 12: 0-11 "data/effect/bakkaabe3.png" (64x64, 3 across)
- F 13: 0-3 "data/effect/standard2/niku.png" (32x32, 2 across)
- F 14: 0-3 "data/effect/standard2/niku.png" (32x32, 2 across)
- F 15: 0-3 "data/effect/standard2/niku.png" (32x32, 2 across)
- F 16: 0-7 "data/effect/standard2/baku7.png" (200x200, 4 across)
- F 17: 0-7 "data/effect/standard2/baku8.png" (96x96, 4 across)
- F 18: 0-5 "data/effect/boss_dead1.png" (960x80, 1 across)
- F 19: 0-5 "data/effect/bak19.png" (64x64, 3 across)
- F 20: 0-5 "data/effect/bak20.png" (48x48, 3 across)
- F 21: 0-5 "data/effect/ZAN1.png" (160x96, 3 across)
- F 22: 0-3 "data/effect/houkai0.png" (64x64, 4 across)
- F 23: 0-3 "data/effect/houkai1.png" (48x48, 4 across)
- F 24: 0-3 "data/effect/houkai2.png" (24x24, 4 across)
- F 25: 0-5 "data/effect/ZAN2.png" (176x112, 3 across); 6-11 "data/effect/ZAN3.png" (192x128, 3 across)
- F 26: 0-7 "data/effect/homing_k.png" (32x32, 4 across)
- F 27: 0-7 "data/effect/standard2/baku9.png" (48x48, 4 across)
- F 28: 0-5 "data/effect/hiteff_b.png" (64x64, 3 across)
- F 29: 0-5 "data/effect/hiteff.png" (64x64, 3 across)
- ITEM 0: 0-3 "data/item/item.png" (32x32, 2 across)
- ITEM 1: 0-3 "data/item/item2.png" (32x32, 2 across)
- STATUS_FRAME 0: 0 "data/waku.png"
- LIVES_ICON 0: 0 "data/jiki/zanki.png"
- BOSS_GAUGE 0: 0 "data/bossgeji.png"; 1 "data/bossgeji_frame.png"
- PAUSE_WINDOW 0: 0 "data/demo/window03.png"
)";

// The same check for the common load, against its own listing; no row-count floor is applied here.
TEST(ImageBindingTable, EveryCommonRowIsTheListingsFileCellSizeAndCells)
{
    std::vector<std::string> table;
    for (const ImageBinding& b : AllImageBindings()) {
        if (b.load == LOAD_COMMON) table.push_back(Describe(b));
    }
    const std::vector<std::string> listing = ParseListing(kCommonListing);
    // A listing that fails to parse, or a table with a row more or less, stops the test before the
    // row-by-row comparison.
    ASSERT_EQ(table.size(), listing.size());
    for (size_t i = 0; i < listing.size(); ++i) {
        EXPECT_EQ(table[i], listing[i]) << "row " << i;
    }
}

// Drawing reads a cell by a number made from an object's kind and frame: a number outside
// its table reads as no picture, never as a neighbouring table's cell.
class ImageTableEdges : public GameStateTest {};

// Marks every cell of every table with 7, then reads around each table's bounds: inside gives 7,
// outside gives 0 or a null pointer.
TEST_F(ImageTableEdges, ANumberOutsideItsTableReadsAsNoPicture)
{
    for (int t = 0; t < IMAGE_TABLE_COUNT; ++t) {
        const ImageTableShape shape = ImageTableOf(t);
        // 7 tells a real cell apart from the 0 that an out-of-range read must return.
        for (int i = 0; i < shape.rows * shape.cellsPerRow; ++i) shape.cells[i] = 7;
    }
    for (int t = 0; t < IMAGE_TABLE_COUNT; ++t) {
        SCOPED_TRACE(testing::Message() << "table " << t);
        const ImageTableShape shape = ImageTableOf(t);
        const int64_t size = static_cast<int64_t>(shape.rows) * shape.cellsPerRow;
        // The first and last flat cells read the mark; one past the end and -1 read 0.
        EXPECT_EQ(ImageAtFlatIndex(t, 0), 7);
        EXPECT_EQ(ImageAtFlatIndex(t, size - 1), 7);
        EXPECT_EQ(ImageAtFlatIndex(t, size), 0);
        EXPECT_EQ(ImageAtFlatIndex(t, -1), 0);
        // The last row's last cell is the final cell of the table's own storage.
        EXPECT_EQ(ImageCellAt(t, shape.rows - 1, shape.cellsPerRow - 1), shape.cells + size - 1);
        EXPECT_EQ(ImageCellAt(t, shape.rows, 0), nullptr);
        // A cell number equal to the row length would, as a flat index, be the first cell of the
        // next row; it must read null, so the row and cell are each checked against their own
        // bound.
        EXPECT_EQ(ImageCellAt(t, 0, shape.cellsPerRow), nullptr);
        EXPECT_EQ(ImageCellAt(t, -1, 0), nullptr);
        EXPECT_EQ(ImageCellAt(t, 0, -1), nullptr);
    }
    // A table number one past the last is not a table at all.
    EXPECT_EQ(ImageAtFlatIndex(IMAGE_TABLE_COUNT, 0), 0);
    EXPECT_EQ(ImageCellAt(IMAGE_TABLE_COUNT, 0, 0), nullptr);
}

using CellKey = std::tuple<int, int, int>;   // table, row, cell

// Collects every (table, row, cell) that the bindings of the given loads write, in the order the
// table lists them. Each cell must exist in its table, and a cell written a second time within
// these loads sets *overlap and fails the test. overlap must point at a flag the caller owns.
// Returns the set so callers can compare one load's cells with another's.
std::set<CellKey> CellsOf(std::initializer_list<int> loads, bool* overlap)
{
    std::set<CellKey> cells;
    for (const ImageBinding& b : AllImageBindings()) {
        if (std::find(loads.begin(), loads.end(), b.load) == loads.end()) continue;
        for (int c = b.firstCell; c <= b.lastCell; ++c) {
            EXPECT_NE(ImageCellAt(b.table, b.row, c), nullptr) << Describe(b);
            // insert reports false when the key was already there, i.e. a second binding writes
            // the same cell.
            if (!cells.insert({b.table, b.row, c}).second) {
                *overlap = true;
                ADD_FAILURE() << "cell " << c << " written twice, by " << Describe(b);
            }
        }
    }
    return cells;
}

// Each set's cells are taken together with the cells both sets share, because a stage runs with
// exactly that union loaded. No stage may bind a cell inside either union, so a stage load cannot
// overwrite, and a stage release cannot clear, an image the set filled.
TEST(ImageBindingTable, NoTwoRowsOfOneLoadWriteOneCellAndStagesLeaveTheSetCellsAlone)
{
    bool overlap = false;
    // Common cells are checked only for duplicates among themselves; the result is dropped.
    CellsOf({LOAD_COMMON}, &overlap);
    const std::set<CellKey> set1 = CellsOf({LOAD_BOTH_SETS, LOAD_SET_1}, &overlap);
    const std::set<CellKey> set2 = CellsOf({LOAD_BOTH_SETS, LOAD_SET_2}, &overlap);
    for (int stage = 1; stage <= 8; ++stage) {
        const std::set<CellKey> own = CellsOf({LOAD_STAGE_1 + stage - 1}, &overlap);
        // Each of the eight stages binds at least one cell of its own.
        EXPECT_FALSE(own.empty());
        for (const CellKey& key : own) {
            EXPECT_FALSE(set1.count(key) || set2.count(key))
                << "stage " << stage << " writes a standard-set cell: table " << std::get<0>(key) << " row "
                << std::get<1>(key) << " cell " << std::get<2>(key);
        }
    }
    // Repeats the duplicate check as one result over every call above.
    EXPECT_FALSE(overlap);
}

// Every file the bindings and the map chips name, written once for the whole suite, large
// enough for every use of it.
class ImageLoading : public GameStateTest {
protected:
    // Writes each file named by a binding, and each map file, once into a temporary folder for the
    // whole suite. A file named by several bindings is made as large as its largest use needs: a
    // whole-file binding needs at least 8x8, a grid needs cells-across times cell width by its
    // line count times cell height, and a cut needs its right and bottom edges.
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder();
        std::map<std::string, std::pair<int, int>> sizes;
        // Raises a path's recorded size to at least w by h, and adds the path the first time it is
        // seen.
        auto grow = [&](const std::string& path, int w, int h) {
            auto& s = sizes[path];
            s.first = std::max(s.first, w);
            s.second = std::max(s.second, h);
        };
        // The sheet file of each row that holds one, keyed by load * 64 + table and by row; the
        // combined number stays unique while table numbers stay below 64.
        std::map<std::tuple<int, int>, std::string> sheetOfRow;
        for (const ImageBinding& b : AllImageBindings()) {
            if (b.kind == BIND_WHOLE) {
                grow(b.path, 8, 8);
                // A whole file bound to the sheet cell is that row's sheet, which the row's own
                // cuts, or the next row's, cut from.
                if (b.firstCell == SHEET_CELL) sheetOfRow[{b.load * 64 + b.table, b.row}] = b.path;
            } else if (b.kind == BIND_CELLS) {
                const int count = BindingCellCount(b);
                // Lines are rounded up: "0-5 ... (192x192, 3 across)" gives 6 cells, so 3 across
                // by 2 lines, 576x384.
                grow(b.path, b.across * b.cellWidth, (count + b.across - 1) / b.across * b.cellHeight);
            } else if (b.kind == BIND_FILE_CUT) {
                // A cut from a named file needs the file to reach the rectangle's right and bottom
                // edges.
                grow(b.path, b.cutX + b.cellWidth, b.cutY + b.cellHeight);
            }
        }
        // A second pass, because every sheet must be recorded before any cut can be traced back to
        // one.
        for (const ImageBinding& b : AllImageBindings()) {
            if (b.kind == BIND_CUT)
                grow(sheetOfRow.at({b.load * 64 + b.table, b.sheetRow}), b.cutX + b.cellWidth, b.cutY + b.cellHeight);
        }
        // Each stage's map files: two 512-pixel sheets and two 1024-pixel sheets.
        for (int stage = 1; stage <= 8; ++stage) {
            char path[64];
            for (const char* name : {"haikei", "chikei"}) {
                // %02d pads the stage number to two digits, e.g. "data/map/stage03/haikei.png".
                std::snprintf(path, sizeof path, "data/map/stage%02d/%s.png", stage, name);
                grow(path, 512, 512);
            }
            for (const char* name : {"mapb", "mapb2"}) {
                std::snprintf(path, sizeof path, "data/map/stage%02d/%s.png", stage, name);
                grow(path, 1024, 1024);
            }
        }
        // Every file gets its own solid colour: n fills the red byte and n >> 8 the green, with
        // blue fixed at 7. The map visits paths in sorted order, so the numbering is the same on
        // every run, and a drawn pixel shows which file it came from.
        int n = 0;
        for (const auto& [path, size] : sizes) {
            ++n;
            WriteSolidPng((folder_->path() / path).string(), size.first, size.second,
                          Rgba{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 7, 255});
        }
    }
    // Drops the shared folder once the whole suite is done.
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    // Makes the folder the working directory so the bindings' relative "data/..." paths open the
    // fixture files, and calls ForgetLoadedImages before any test loads.
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_->path());
        ForgetLoadedImages();
    }
    // Releases the stage, map and common images a test may have left loaded, then moves back to
    // the original directory.
    void TearDown() override
    {
        ReleaseStageImages();
        ReleaseMapImages();
        ReleaseCommonImages();
        std::filesystem::current_path(previous_);
    }

    // Every non-empty cell of every table with its handle.
    static std::map<CellKey, int32_t> Loaded()
    {
        // Cells holding -1 are kept as well, since only 0 is treated as empty; two snapshots
        // compare equal only when every handle matches.
        std::map<CellKey, int32_t> cells;
        for (int t = 0; t < IMAGE_TABLE_COUNT; ++t) {
            const ImageTableShape shape = ImageTableOf(t);
            for (int r = 0; r < shape.rows; ++r)
                for (int c = 0; c < shape.cellsPerRow; ++c)
                    if (shape.cells[r * shape.cellsPerRow + c] != 0)
                        cells[{t, r, c}] = shape.cells[r * shape.cellsPerRow + c];
        }
        return cells;
    }

    // Every cell of every binding of the load must hold a positive handle, so neither an empty 0
    // nor a failed -1 passes.
    static void ExpectAllLoaded(int load)
    {
        for (const ImageBinding& b : AllImageBindings()) {
            if (b.load != load) continue;
            for (int c = b.firstCell; c <= b.lastCell; ++c) {
                EXPECT_GT(*ImageCellAt(b.table, b.row, c), 0) << Describe(b) << " cell " << c;
            }
        }
    }

    // Shared by all tests of the suite; created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static TempFolder* folder_;
    std::filesystem::path previous_;
    // As a member it is constructed before SetUp and destroyed after TearDown, so it is in place
    // for both the loads and the releases.
    KitSession kit_;
};

// The static member's definition; it is null until the suite starts.
TempFolder* ImageLoading::folder_ = nullptr;

// Common images are loaded once; each stage then loads its standard set and its own images, and
// its release must give back exactly the snapshot taken before them.
TEST_F(ImageLoading, AStageLoadAndItsReleaseLeaveExactlyTheCommonAndSetCells)
{
    LoadCommonImages();
    ExpectAllLoaded(LOAD_COMMON);
    for (int stage = 1; stage <= 8; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        LoadStandardSetImages(stage);
        ExpectAllLoaded(LOAD_BOTH_SETS);
        // Stages 4 to 6 use set 2 and every other stage set 1.
        ExpectAllLoaded(stage >= 4 && stage <= 6 ? LOAD_SET_2 : LOAD_SET_1);
        // The snapshot is taken after the set load, so only the stage's own cells differ.
        const auto before = Loaded();
        LoadStageImages(stage);
        ExpectAllLoaded(LOAD_STAGE_1 + stage - 1);
        // The stage adds cells, and the disjointness test above means none of them replaces a set
        // cell.
        EXPECT_GT(Loaded().size(), before.size());
        ReleaseStageImages();
        // Equal maps mean no set or common handle changed and no stage cell was left filled.
        EXPECT_EQ(Loaded(), before);
    }
    // Set 1 keeps its sight-line tail through stage 7, which fills another tail cell.
    LoadStandardSetImages(7);
    // Set 1 fills laser-tail cell 9 and stage 7 fills cell 1, so the two share a table without
    // sharing a cell.
    const int32_t sightLine = gLaserTailImages[9];
    ASSERT_GT(sightLine, 0);
    LoadStageImages(7);
    EXPECT_GT(gLaserTailImages[1], 0);
    ReleaseStageImages();
    // The stage's tail cell is emptied while set 1's cell keeps the same handle.
    EXPECT_EQ(gLaserTailImages[1], 0);
    EXPECT_EQ(gLaserTailImages[9], sightLine);
    int w = 0, h = 0;
    // 0 from GetImageSize shows that the kept handle still names a live image.
    EXPECT_EQ(GetImageSize(sightLine, &w, &h), 0);
}

// Drawing reads the image tables as the arrays they are, not through the loader's table
// shapes: every bound cell must land at its own row and cell of its array, and a release
// must empty the arrays, not something beside them.
TEST_F(ImageLoading, EveryBoundCellLandsInTheArrayThatDrawingReads)
{
    // A global image array as drawing reads it: its table id, its first cell, and its declared
    // rows and cells per row.
    struct Array {
        int table;
        int32_t* first;
        int rows, cellsPerRow;
    };
    // Each table's array with its declared sizes; single images and flat arrays count as one row.
    const Array arrays[] = {
        {IMAGES_ENEMY, &gEnemyImages[0][0], OBJECT_IMAGE_ROWS, OBJECT_IMAGE_CELLS},
        {IMAGES_PART, &gPartImages[0][0], OBJECT_IMAGE_ROWS, OBJECT_IMAGE_CELLS},
        {IMAGES_BULLET, &gBulletImages[0][0], BULLET_IMAGE_ROWS, ANIM_IMAGE_CELLS},
        {IMAGES_EFFECT, &gEffectImages[0][0], EFFECT_IMAGE_ROWS, ANIM_IMAGE_CELLS},
        {IMAGES_FLYER, &gFlyerImages[0][0], FLYER_IMAGE_ROWS, OBJECT_IMAGE_CELLS},
        {IMAGES_LASER_TAIL, gLaserTailImages, 1, LASER_TAIL_IMAGES},
        {IMAGES_WEAPON, &gWeaponImages[0][0], WEAPON_IMAGE_ROWS, ANIM_IMAGE_CELLS},
        {IMAGES_SHIP, gShipImages, 1, SHIP_IMAGES},
        {IMAGES_AIM, gAimImages, 1, 3},
        {IMAGES_SHIELD, gShieldImages, 1, 4},
        {IMAGES_TARGET, gTargetImages, 1, 2},
        {IMAGES_FONT_LARGE, gFontLarge, 1, FONT_CELLS},
        {IMAGES_FONT_SMALL, gFontSmall, 1, FONT_CELLS},
        {IMAGES_FONT_LARGE2, gFontLarge2, 1, FONT_CELLS},
        {IMAGES_FONT_SMALL2, gFontSmall2, 1, FONT_CELLS},
        {IMAGES_FONT_MINI, gFontMini, 1, FONT_CELLS},
        {IMAGES_MEDAL, gMedalImages, 1, MEDAL_IMAGES},
        {IMAGES_ITEM, &gItemImages[0][0], 2, 4},
        {IMAGES_STATUS_FRAME, &gStatusFrameImage, 1, 1},
        {IMAGES_LIVES_ICON, &gLivesIcon, 1, 1},
        {IMAGES_SAVE_SELECT, &gSaveSelectImage, 1, 1},
        {IMAGES_PAUSE_WINDOW, &gPauseWindowImage, 1, 1},
        {IMAGES_BOSS_GAUGE, gBossGaugeImages, 1, 2},
        {IMAGES_MAP_CHIPS, &gMapChipImages[0][0], 4, MAP_CHIP_IMAGES},
    };
    // Every cell of every array, by table, row and cell.
    auto inArrays = [&] {
        // Reads the arrays themselves, not the loader's shapes, so a handle written outside them
        // never appears here.
        std::map<CellKey, int32_t> cells;
        for (const Array& a : arrays)
            for (int r = 0; r < a.rows; ++r)
                for (int c = 0; c < a.cellsPerRow; ++c)
                    if (a.first[r * a.cellsPerRow + c] != 0) cells[{a.table, r, c}] = a.first[r * a.cellsPerRow + c];
        return cells;
    };
    // For each binding of the load, finds its table's array and checks the cell at row *
    // cellsPerRow + c: it must hold a handle, and the loader's view of the same cell must hold
    // that very handle.
    auto expectBound = [&](int load) {
        for (const ImageBinding& b : AllImageBindings()) {
            if (b.load != load) continue;
            for (const Array& a : arrays) {
                if (a.table != b.table) continue;
                for (int c = b.firstCell; c <= b.lastCell; ++c) {
                    const int32_t handle = a.first[b.row * a.cellsPerRow + c];
                    EXPECT_GT(handle, 0) << Describe(b) << " cell " << c;
                    const int32_t* loaderCell = ImageCellAt(b.table, b.row, c);
                    ASSERT_NE(loaderCell, nullptr) << Describe(b) << " cell " << c;
                    EXPECT_EQ(*loaderCell, handle) << Describe(b) << " cell " << c;
                }
            }
        }
    };
    // A release walks the loader's shape: one cell more than the array holds frees and
    // clears whatever lies beside it.
    for (const Array& a : arrays) {
        // The loader's shape must start at the array and cover the same number of cells; otherwise
        // loads or releases would address cells other than the ones drawing reads.
        const ImageTableShape shape = ImageTableOf(a.table);
        EXPECT_EQ(shape.cells, a.first) << "table " << a.table;
        EXPECT_EQ(shape.rows * shape.cellsPerRow, a.rows * a.cellsPerRow) << "table " << a.table;
    }
    // The state before any load; after every release the arrays must match it again.
    const auto nothing = inArrays();
    LoadCommonImages();
    expectBound(LOAD_COMMON);
    // Stage 3 runs with set 1 and stage 4 with set 2, so both sets' rows are checked against the
    // arrays.
    for (const int stage : {3, 4}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        LoadStandardSetImages(stage);
        LoadStageImages(stage);
        LoadMapImages(stage);
        expectBound(LOAD_BOTH_SETS);
        expectBound(stage == 4 ? LOAD_SET_2 : LOAD_SET_1);
        expectBound(LOAD_STAGE_1 + stage - 1);
        // All 256 cells of each of the four chip sets must be filled after a map load.
        for (int set = 0; set < 4; ++set)
            for (int cell = 0; cell < 256; ++cell) EXPECT_GT(gMapChipImages[set][cell], 0) << set << "," << cell;
        // Only the stage and map images are released between the two stages; the common images
        // stay.
        ReleaseStageImages();
        ReleaseMapImages();
    }
    ReleaseCommonImages();
    // All loads released, the arrays hold nothing beyond what they held before the test.
    EXPECT_EQ(inArrays(), nothing);
}

// The set is reloaded only when the stage needs the other set, and a repeated load of the same
// stage, set or map keeps the handles it has.
TEST_F(ImageLoading, TheSetSwapsFromStage3To4ButNotFrom4To5AndARetryLoadsNothing)
{
    LoadCommonImages();
    LoadMapImages(3);
    LoadStandardSetImages(3);
    LoadStageImages(3);
    // Stage 3 runs with set 1.
    EXPECT_EQ(gStandardSet, STDSET_1);
    const auto atStage3 = Loaded();
    // A retry of the stage: every load finds its images in place.
    LoadMapImages(3);
    // Each load is repeated with the images it would load already in place.
    LoadStandardSetImages(3);
    LoadStageImages(3);
    // Same handles: nothing was reloaded, since a reload releases the older image and stores a new
    // handle, as ACellLoadedTwiceLetsTheOlderImageGo shows.
    EXPECT_EQ(Loaded(), atStage3);

    // A set-1 enemy handle kept to check below that it is freed.
    const int32_t set1Enemy = gEnemyImages[1][0];
    ReleaseStageImages();
    // Stage 4 needs set 2, so set 1 is let go and set 2 is loaded.
    LoadStandardSetImages(4);
    EXPECT_EQ(gStandardSet, STDSET_2);
    ExpectAllLoaded(LOAD_COMMON);   // letting set 1 go touches nothing else
    LoadMapImages(4);
    ExpectAllLoaded(LOAD_COMMON);   // nor does letting stage 3's map chips go
    EXPECT_NE(gEnemyImages[1][0], set1Enemy);
    int w = 0, h = 0;
    // -1 from GetImageSize shows that the old handle no longer names an image.
    EXPECT_EQ(GetImageSize(set1Enemy, &w, &h), -1) << "set 1 was let go";
    // Enemy row 13 is in set 1's listing and not in set 2's, so nothing refills it.
    EXPECT_EQ(gEnemyImages[13][0], 0) << "a set-1-only row is empty in set 2";
    LoadStageImages(4);
    ReleaseStageImages();

    // Taken after the stage release, so it holds only common, set and map images.
    const auto set2 = Loaded();
    // Stage 5 also uses set 2, so nothing changes.
    LoadStandardSetImages(5);
    EXPECT_EQ(gStandardSet, STDSET_2);
    EXPECT_EQ(Loaded(), set2);
}

// Stage 8 draws with stage 7's tile files but its own background, proved by comparing drawn
// colours.
TEST_F(ImageLoading, MapChipsOfStage8AreStage7sTilesAndItsOwnBackground)
{
    LoadMapImages(8);
    // The stage number recorded for the map images is 8, not the 7 whose tiles it reuses.
    EXPECT_EQ(gMapImagesStage, 8);
    int w = 0, h = 0;
    for (int set = 0; set < 4; ++set) {
        ASSERT_GT(gMapChipImages[set][255], 0);
        ASSERT_EQ(GetImageSize(gMapChipImages[set][255], &w, &h), 0);
        // The last chip of sets 0 and 1 is 32 pixels wide and that of sets 2 and 3 is 64.
        EXPECT_EQ(w, set < 2 ? 32 : 64);
    }
    // The fixture colours each file on its own: stage 8's tiles show stage 7's colour.
    const int target = CreateOffscreenImage(64, 64, 0);
    SelectDrawTarget(target);
    DrawImageAt(0, 0, gMapChipImages[MAPCHIP_REAR_TILES][0], 0);
    // The pixel drawn from stage 8's rear tiles.
    const Rgba rear8 = ReadPixel(target, 1, 1);
    ReleaseMapImages();
    LoadMapImages(7);
    DrawImageAt(0, 0, gMapChipImages[MAPCHIP_REAR_TILES][0], 0);
    // Stage 7's rear tiles draw the same colour, so both stages loaded the same file.
    EXPECT_EQ(ReadPixel(target, 1, 1), rear8);
    const int32_t first = gMapChipImages[0][0];
    // Loading another stage over stage 7 frees its chips, as the freed first handle shows.
    LoadMapImages(6);    // another stage's chips replace them
    EXPECT_EQ(gMapImagesStage, 6);
    EXPECT_EQ(GetImageSize(first, &w, &h), -1);
    // Drawing goes back to the back buffer before the target is released.
    SelectDrawTarget(KIT_BACK_BUFFER);
    ReleaseImage(target);
}

TEST_F(ImageLoading, ACellLoadedTwiceLetsTheOlderImageGo)
{
    // The last binding in the table is used for this test.
    const ImageBinding& row = AllImageBindings()[AllImageBindings().size() - 1];
    LoadImageBinding(row);
    // The first cell's handle after the first load.
    const int32_t older = *ImageCellAt(row.table, row.row, row.firstCell);
    ASSERT_GT(older, 0);
    LoadImageBinding(row);
    // The second load stores a new handle in the same cell.
    EXPECT_NE(*ImageCellAt(row.table, row.row, row.firstCell), older);
    int w = 0, h = 0;
    // The older handle no longer names an image, so it was released and not leaked.
    EXPECT_EQ(GetImageSize(older, &w, &h), -1);
    // Releases this row's cells by hand and zeroes them so they hold no handle.
    for (int c = row.firstCell; c <= row.lastCell; ++c) {
        int32_t* cell = ImageCellAt(row.table, row.row, c);
        ReleaseImage(*cell);
        *cell = 0;
    }
}

using ImageLoadingWithoutFiles = GameStateTest;

// Every load runs against a folder without the image files: each cell it binds ends up holding -1
// and nothing crashes. Drawing a busy frame over those cells draws no image, and releasing clears
// them to 0.
TEST_F(ImageLoadingWithoutFiles, MissingFilesLeaveFailedCellsAndNothingCrashes)
{
    TempFolder empty(true);
    // Declared after the folder, so it is destroyed before the folder is.
    KitSession kit;
    // Starting with no set recorded makes the set-1 load run, not find set 1 in place.
    gStandardSet = STDSET_NONE;
    LoadCommonImages();
    LoadMapImages(1);
    LoadStandardSetImages(1);
    LoadStageImages(1);
    for (const ImageBinding& b : AllImageBindings()) {
        // Only the loads used for stage 1 are checked: common, both sets, set 1 and stage 1.
        if (b.load != LOAD_COMMON && b.load != LOAD_BOTH_SETS && b.load != LOAD_SET_1 && b.load != LOAD_STAGE_1)
            continue;
        for (int c = b.firstCell; c <= b.lastCell; ++c) EXPECT_EQ(*ImageCellAt(b.table, b.row, c), -1) << Describe(b);
    }
    // Map chips also take -1 when their files are missing.
    EXPECT_EQ(gMapChipImages[MAPCHIP_TERRAIN][17], -1);
    // A busy frame over failed cells draws no picture at all: only the plain boxes.
    busy_frame::BuildState();
    const int screen = CreateOffscreenImage(768, 432, 0);
    busy_frame::Draw(screen);
    // Samples a grid every 41 pixels across and 37 down; every sample must be opaque black.
    for (int y = 20; y < 380; y += 37)
        for (int x = 0; x < 768; x += 41) EXPECT_EQ(ReadPixel(screen, x, y), (Rgba{0, 0, 0, 255})) << x << "," << y;
    // Drawing goes back to the back buffer before the screen image is released.
    SelectDrawTarget(KIT_BACK_BUFFER);
    ReleaseImage(screen);
    // The releases must cope with cells holding -1.
    ReleaseStageImages();
    ReleaseMapImages();
    ReleaseCommonImages();
    // A failed cell is cleared back to 0 by its release, like a loaded one.
    EXPECT_EQ(gEnemyImages[24][0], 0);
    EXPECT_EQ(gFontLarge[65], 0);
    // The test ends with no standard set recorded.
    EXPECT_EQ(gStandardSet, STDSET_NONE);
}

}  // namespace
