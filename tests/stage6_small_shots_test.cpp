// Stage 6 small and straight shots through the bullet update: set up on the frame they are
// made, with their sound, and flying from the next.
#include <gtest/gtest.h>

#include <vector>

#include "playfield/bullet_update.h"
#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage6SmallShotsTest : public Stage6ObjectsTest {};

TEST_F(Stage6SmallShotsTest, FirstFrameSetsUpOnlyThenTheShotFlies)
{
    // Type -> the sound requested (the second set's copy), its size.
    struct Case { int type; int sound; double size; };
    const Case cases[] = {{16, 23 + 16, 16.0}, {19, 24 + 16, 32.0}};
    for (const Case& c : cases) {
        InitAllBullets();
        SoundRequests sounds;
        Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, 400.0, 200.0, 3.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, 384);
        EXPECT_EQ(b->state, BULLET_ACTIVE) << c.type;
        EXPECT_EQ(b->mapX, 400.0) << c.type << " does not move on its first frame";
        EXPECT_EQ(b->size, c.size);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{c.sound}) << c.type;
        UpdateBulletRange(0, 384);
        EXPECT_EQ(b->mapX, 403.0) << c.type;
        EXPECT_EQ(b->mapY, 200.0) << c.type;
    }
}

}  // namespace
