/*
 * Drives UpdatePart, UpdateEnemy, IsPartFireTime and the part placement helpers on enemies and
 * parts built by the ObjectsTest fixture, then checks the part's fields. The cases cover how a
 * part's state follows its owner and its linked part, and how player shots damage a part or pass
 * it. They also cover when a part fires, and where the placement helpers put a part relative to
 * its owner or link. With the scroll at 0, a view place is the map place less 384 across and 192
 * down, as the tests set and check.
 */
#include <gtest/gtest.h>

#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/part_update.h"
#include "tests/objects_fixture.h"

namespace {

class PartUpdateTest : public ObjectsTest {};

// While the owner is ENEMY_NEW, an active part skips its update and does not age. A part still in
// PART_NEW runs its own frame, so its age goes from 0 to 1.
TEST_F(PartUpdateTest, AnActivePartWaitsWhileItsOwnerIsBeingSetUp)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    owner->state = ENEMY_NEW;
    Part* active = MakePart(10, owner, 0, true, 300, 200);
    Part* fresh = MakePart(11, owner, 1, true, 300, 200);
    fresh->state = PART_NEW;
    UpdatePart(active);
    UpdatePart(fresh);
    EXPECT_EQ(active->age, 0);
    EXPECT_EQ(fresh->age, 1);
}

// When the view jumps (the scroll loop puts it back), a part that keeps its place on the
// screen takes its new map place before it acts, on either axis and either way.
TEST_F(PartUpdateTest, AViewJumpPutsAPartBackWhereItWasOnTheScreen)
{
    const struct {
        double jumpX, jumpY;
    } jumps[] = {{-320.0, 0.0}, {320.0, 0.0}, {0.0, -64.0}, {0.0, 64.0}, {-96.0, 32.0}};
    // The view place is set to match map 300, 200 at scroll 0. After the jump the map place is
    // rebuilt from that view place, so a jump of -320 across moves the part to map 620.
    for (const auto& j : jumps) {
        SCOPED_TRACE(testing::Message() << "jump " << j.jumpX << ", " << j.jumpY);
        gScrollX = gScrollY = 0.0;
        Enemy* owner = MakeEnemy(200, 300, 200);
        Part* p = MakePart(10, owner, 0, true, 300, 200);
        p->viewX = 300 - 384.0;
        p->viewY = 200 - 192.0;
        gScrollX += j.jumpX;
        gScrollY += j.jumpY;
        gViewMoved = 1;
        UpdatePart(p);
        gViewMoved = 0;
        EXPECT_EQ(p->mapX, 300 - j.jumpX);
        EXPECT_EQ(p->mapY, 200 - j.jumpY);
        EXPECT_EQ(p->prevMapX, 300 - j.jumpX) << "the place it starts the frame from";
        EXPECT_EQ(p->prevMapY, 200 - j.jumpY);
    }
}

// One update lowers recoil by 0.5 (1.2 to 0.7), raises fireClock by one, lowers fireCooldown by
// one and copies the owner's flashTimer of 129. Two more updates take recoil to 0.2 and then stop
// it at 0.0 instead of going negative.
TEST_F(PartUpdateTest, CountersRecoilAndTheOwnersFlash)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 300, 200);
    p->recoil = 1.2;
    p->fireClock = -2;
    p->fireCooldown = 1;
    owner->flashTimer = 129;
    UpdatePart(p);
    EXPECT_DOUBLE_EQ(p->recoil, 0.7);
    EXPECT_EQ(p->fireClock, -1);
    EXPECT_EQ(p->fireCooldown, 0);
    EXPECT_EQ(p->flashTimer, 129);
    owner->flashTimer = 128;   // copied only above 128
    p->flashTimer = 0;
    UpdatePart(p);
    UpdatePart(p);
    EXPECT_EQ(p->flashTimer, 0);
    EXPECT_EQ(p->fireClock, 1);
    EXPECT_DOUBLE_EQ(p->recoil, 0.0);
    // With gDeathTimer set, the clock goes from 1 to 0 instead of up to 2.
    gDeathTimer = 1;
    UpdatePart(p);
    EXPECT_EQ(p->fireClock, 0);
}

// Each row gives the owner, link and part states and the part's state after one update. An owner
// in ENEMY_REMOVE or a removed link drops the part to PART_REMOVE. A dying or destroyed owner, or
// a dying or finished link, turns it to PART_DYING, even from PART_NEW. A PART_FINISHED part stays
// as it is.
TEST_F(PartUpdateTest, APartFollowsItsOwnerAndTheLinkItHangsOn)
{
    struct Case {
        uint16_t owner;
        uint16_t link;
        uint16_t part;
        uint16_t after;
    } cases[] = {
        {ENEMY_REMOVE, PART_ACTIVE, PART_ACTIVE, PART_REMOVE},
        {ENEMY_ACTIVE, PART_REMOVE, PART_DYING, PART_REMOVE},
        {ENEMY_DYING, PART_ACTIVE, PART_ACTIVE, PART_DYING},
        {ENEMY_DESTROYED, PART_ACTIVE, PART_NEW, PART_DYING},
        {ENEMY_ACTIVE, PART_DYING, PART_ACTIVE, PART_DYING},
        {ENEMY_ACTIVE, PART_FINISHED, PART_ACTIVE, PART_DYING},
        {ENEMY_ACTIVE, PART_ACTIVE, PART_ACTIVE, PART_ACTIVE},
        {ENEMY_DYING, PART_ACTIVE, PART_FINISHED, PART_FINISHED},
    };
    for (const Case& c : cases) {
        Enemy* owner = MakeEnemy(200, 300, 200);
        Part* link = MakePart(10, owner, 0, true, 300, 200);
        Part* p = MakePart(11, owner, 1, true, 300, 200);
        p->parentPart = link;
        owner->state = c.owner;
        link->state = c.link;
        p->state = c.part;
        UpdatePart(p);
        EXPECT_EQ(p->state, c.after) << c.owner << " " << c.link << " " << c.part;
    }
}

// A typeId of -1 frees the part: its entry 4 in the owner's partsB is set to NO_SLOT, its owner
// pointer is cleared and it is marked PART_REMOVE.
TEST_F(PartUpdateTest, AFreedPartLeavesItsOwnersList)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 4, false, 300, 200);
    p->typeId = -1;
    UpdatePart(p);
    EXPECT_EQ(owner->partsB[4], NO_SLOT);
    EXPECT_EQ(p->owner, nullptr);
    EXPECT_EQ(p->state, PART_REMOVE);
}

// Both shots sit on the part. The first takes its 40 hit points to 0, ends, and scores 1000 once.
// The second is left flying because the dying part is no longer hit.
TEST_F(PartUpdateTest, TwoShotsInOneFrameTheSecondFindsNoPartToHit)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    owner->hitRadius[0] = NO_SLOT;
    Part* p = MakePart(10, owner, 0, true, 300, 200);
    p->hitPoints = 40;
    p->scoreValue = 1000;
    MakeShot(0, 300, 200, 4, 48);
    MakeShot(1, 300, 200, 4, 48);
    UpdateEnemy(owner, 200);
    EXPECT_EQ(p->state, PART_DYING);
    EXPECT_EQ(p->hitPoints, 0);
    EXPECT_EQ(gScore, 1000);
    EXPECT_EQ(gPlayerShots.state[0], SHOT_ENDING);
    EXPECT_EQ(gPlayerShots.state[1], SHOT_FLYING);
}

// A slot-4 shot does 48 damage here (100 to 52). A part without ownDamage, or with collisionMode
// 1, lets the shot fly on untouched. Hit points of -1 stop the shot without damage, while -2 lets
// it pass. The owner's basicShotImmune turns away slot 4 but not slot 85, and a part already at 0
// still ends the shot.
TEST_F(PartUpdateTest, WhichPartsTheShotsTest)
{
    struct Case {
        const char* what;
        uint16_t ownDamage;
        uint16_t collisionMode;
        int32_t hitPoints;
        uint8_t ownerImmune;
        int slot;
        int32_t hitPointsAfter;
        uint32_t shotAfter;
    } cases[] = {
        {"own damage", 1, 2, 100, 0, 4, 52, SHOT_ENDING},
        {"counts as the body", 0, 2, 100, 0, 4, 100, SHOT_FLYING},
        {"touches only", 1, 1, 100, 0, 4, 100, SHOT_FLYING},
        {"invulnerable blocks", 1, 2, -1, 0, 4, -1, SHOT_ENDING},
        {"below -1 passes", 1, 2, -2, 0, 4, -2, SHOT_FLYING},
        {"owner immune, basic shot", 1, 2, 100, 1, 4, 100, SHOT_FLYING},
        {"owner immune, shockwave", 1, 2, 100, 1, 85, 52, SHOT_ENDING},
        {"shot down to 0 by an earlier shot", 1, 2, 0, 0, 4, 0, SHOT_ENDING},
    };
    for (const Case& c : cases) {
        InitAllPlayerShots();
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->hitRadius[0] = NO_SLOT;
        owner->hitPoints = 1000;
        owner->basicShotImmune = c.ownerImmune;
        Part* p = MakePart(10, owner, 0, true, 300, 200);
        p->ownDamage = c.ownDamage;
        p->collisionMode = c.collisionMode;
        p->hitPoints = c.hitPoints;
        MakeShot(c.slot, 300, 200);
        UpdatePart(p);
        EXPECT_EQ(p->hitPoints, c.hitPointsAfter) << c.what;
        EXPECT_EQ(gPlayerShots.state[c.slot], c.shotAfter) << c.what;
        // In no row does damage to the part reach the owner's own hit points.
        EXPECT_EQ(owner->hitPoints, 1000) << c.what;
        // A part left at 0, including one that was already there, ends in PART_DYING.
        EXPECT_EQ(p->state, c.hitPointsAfter == 0 ? PART_DYING : PART_ACTIVE) << c.what;
    }
}

// A part is out of the shots' reach on a solid owner that the basic weapon can hurt, on a
// shrunk or grown owner, and while it is not placed.
TEST_F(PartUpdateTest, PartsOfSolidOrScaledOwnersAndUnplacedPartsAreNotShot)
{
    const struct {
        const char* what;
        uint8_t obstacle;
        double scale;
        uint8_t placed;
        int32_t hitPointsAfter;
    } cases[] = {
        {"plain owner", 0, 100.0, 1, 52},
        {"solid owner", 1, 100.0, 1, 100},
        {"shrunk owner", 0, 99.0, 1, 100},
        {"unplaced part", 0, 100.0, 0, 100},
    };
    for (const auto& c : cases) {
        InitAllPlayerShots();
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->hitRadius[0] = NO_SLOT;
        owner->isObstacle = c.obstacle;
        owner->scalePercent = c.scale;
        Part* p = MakePart(10, owner, 0, true, 300, 200);
        p->ownDamage = 1;
        p->hitPoints = 100;
        p->placed = c.placed;
        MakeShot(4, 300, 200);
        UpdatePart(p);
        EXPECT_EQ(p->hitPoints, c.hitPointsAfter) << c.what;
    }
}

TEST_F(PartUpdateTest, PartFireTime)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 300, 200);
    // Equal scaled period and phase fire on the period's last frame; a larger phase never.
    auto firstFire = [&](int16_t period, int16_t phase) {
        // The cooldown is cleared before each search so that every search starts alike, since a
        // firing leaves it at 307.
        p->fireCooldown = 0;
        for (int32_t clock = 0; clock < 1000; ++clock) {
            p->fireClock = clock;
            if (IsPartFireTime(p, period, phase, 0, 0)) return clock;
        }
        return -1;
    };
    const int32_t equal = firstFire(40, 40);
    ASSERT_EQ(equal, 307);
    EXPECT_EQ(p->fireCooldown, equal);
    // Phase 5000 scales past the period, and a period of 0 never fires; phase 0 fires at clock 0.
    EXPECT_EQ(firstFire(40, 5000), -1);
    EXPECT_EQ(firstFire(0, 0), -1);
    EXPECT_EQ(firstFire(40, 0), 0);
    // NORMAL stretches parameter 0 by 7.7: phase 10 is frame 77 of a 308-frame period.
    EXPECT_EQ(firstFire(40, 10), 77);
    // Firing at clock 77 still sets the cooldown to 307, the scaled period less one, not to the
    // clock.
    EXPECT_EQ(p->fireCooldown, 307);
    // Not while the owner is turning.
    owner->turnFrame = 2;
    EXPECT_EQ(firstFire(40, 0), -1);
}

// An owner at map 300, 200 and an offset of 20, 10 put the part at 320, 210. Turn frames 2 and 3
// mirror the offset to 280, scale 50 halves it to 310, 205, and recoil 4 pulls the part 4 back
// toward the owner, to 316.
TEST_F(PartUpdateTest, PlacementOnTheOwnerMirrorsScalesAndRecoils)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 0, 0);
    p->placed = 0;
    p->offsetX = 20;
    p->offsetY = 10;
    struct Case {
        uint16_t turnFrame;
        double scale;
        double recoil;
        double x, y;   // map position
    } cases[] = {
        {0, 100.0, 0.0, 320, 210}, {1, 100.0, 0.0, 320, 210}, {2, 100.0, 0.0, 280, 210},
        {3, 100.0, 0.0, 280, 210}, {0, 50.0, 0.0, 310, 205},  {0, 100.0, 4.0, 316, 210},
    };
    for (const Case& c : cases) {
        owner->turnFrame = c.turnFrame;
        owner->scalePercent = c.scale;
        p->recoil = c.recoil;
        PlacePartOnOwner(p);
        EXPECT_EQ(p->placed, 1);
        EXPECT_NEAR(p->mapX, c.x, 1e-9) << c.turnFrame << " " << c.scale << " " << c.recoil;
        EXPECT_NEAR(p->mapY, c.y, 1e-9);
        EXPECT_NEAR(p->viewX, c.x - 384, 1e-9);
    }
    owner->turnFrame = 3;
    owner->scalePercent = 100.0;
    p->recoil = 0.0;
    // The unmirrored variant ignores turn frame 3 and keeps the offset at +20, giving 320.
    PlacePartOnOwnerUnmirrored(p);
    EXPECT_NEAR(p->mapX, 320, 1e-9);
}

// The part is placed only from a placed link that is not PART_NEW; until then its placed flag and
// its map place of 0 are left as they are. Once placed, the link's own turnFrame decides
// mirroring: 350 + 10 for frame 1, and 350 - 10 for frames 2 and 3.
TEST_F(PartUpdateTest, APartOnAnUnplacedLinkStaysWhereItWasAndUnplaced)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* link = MakePart(10, owner, 0, true, 350, 200);
    Part* p = MakePart(11, owner, 1, true, 0, 0);
    p->parentPart = link;
    p->placed = 0;
    p->offsetX = 10;
    link->placed = 0;
    PlacePartOnLinkedPart(p);
    EXPECT_EQ(p->placed, 0);
    EXPECT_EQ(p->mapX, 0);
    link->placed = 1;
    link->state = PART_NEW;
    PlacePartOnLinkedPart(p);
    EXPECT_EQ(p->placed, 0);
    link->state = PART_ACTIVE;
    for (const int16_t turn : {1, 2, 3}) {
        link->turnFrame = turn;
        PlacePartOnLinkedPart(p);
        EXPECT_EQ(p->placed, 1);
        EXPECT_NEAR(p->mapX, turn >= 2 ? 340 : 360, 1e-9) << "link turn frame " << turn;
    }
}

// At age 0 the part snaps onto the owner. Later it moves an eighth of the gap toward the owner's
// place, which is taken from the owner's view place. Moving the owner's view 80 across and 40 up
// makes a gap of 80, -40, so the part moves to 300 + 10, 200 - 5.
TEST_F(PartUpdateTest, AnEasedPartClosesAnEighthOfTheGapEachFrame)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 0, 0);
    p->offsetX = 0;
    p->age = 0;
    PlacePartOnOwnerEased(p);
    EXPECT_NEAR(p->mapX, 300, 1e-9);
    EXPECT_NEAR(p->mapY, 200, 1e-9);
    p->age = 2;
    // Both axes close in alike, whichever way the owner went.
    owner->viewX += 80;
    owner->viewY -= 40;
    PlacePartOnOwnerEased(p);
    EXPECT_NEAR(p->mapX, 310, 1e-9);
    EXPECT_NEAR(p->mapY, 195, 1e-9);
    owner->viewX -= 160;
    owner->viewY += 120;
    PlacePartOnOwnerEased(p);
    EXPECT_NEAR(p->mapX, 310 + (220 - 310) * 0.125, 1e-9);
    EXPECT_NEAR(p->mapY, 195 + (280 - 195) * 0.125, 1e-9);
}

}  // namespace
