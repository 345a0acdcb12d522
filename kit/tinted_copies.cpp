// Tinted copies of loaded cells. An alpha blend cannot take the tint from its mask: the
// ground's share follows the picture's alpha alone, while the colour is multiplied by the
// tint. So a tinted sprite is composed from a copy with the tint in its pixels; the game
// uses few tints per cell (a part's light, an effect's colour), so each copy is made once
// and kept, under a memory budget.
#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace kit {
namespace {

// All copies together stay under this many pixels (4 bytes each); reaching it drops them
// all and they are made again as they are drawn.
constexpr int64_t kCopiesBudget = 4 * 1024 * 1024;

int64_t gCopiedPixels = 0;

void ReleaseEveryTintedCopy()
{
    for (auto& [handle, image] : TheKit().images) {
        ReleaseTintedCopies(image);
    }
}

}  // namespace

pixman_image_t* TintedCopy(Image& image, const uint8_t tint[3])
{
    if (image.picture->isTarget) {
        return nullptr;
    }
    const uint32_t key = (uint32_t{tint[0]} << 16) | (uint32_t{tint[1]} << 8) | tint[2];
    if (auto found = image.tintedCopies.find(key); found != image.tintedCopies.end()) {
        return found->second.get();
    }
    const int64_t pixels = int64_t{image.rect.w} * image.rect.h;
    if (pixels > kCopiesBudget) {
        return nullptr;
    }
    if (gCopiedPixels + pixels > kCopiesBudget) {
        ReleaseEveryTintedCopy();
    }
    PixmanImage copy(pixman_image_create_bits(PIXMAN_a8r8g8b8, image.rect.w, image.rect.h, nullptr, 0));
    if (!copy) {
        return nullptr;
    }
    // A per-channel mask multiplies each colour by its share of the tint and leaves the
    // alpha as it was.
    const pixman_color_t color{static_cast<uint16_t>(tint[0] * 257), static_cast<uint16_t>(tint[1] * 257),
                               static_cast<uint16_t>(tint[2] * 257), 0xFFFF};
    PixmanImage mask(pixman_image_create_solid_fill(&color));
    pixman_image_set_component_alpha(mask.get(), 1);
    pixman_image_composite32(PIXMAN_OP_SRC, image.view.get(), mask.get(), copy.get(), 0, 0, 0, 0, 0, 0, image.rect.w,
                             image.rect.h);
    gCopiedPixels += pixels;
    return image.tintedCopies.emplace(key, std::move(copy)).first->second.get();
}

void ReleaseTintedCopies(Image& image)
{
    if (!image.view) {
        return;   // moved from
    }
    gCopiedPixels -= static_cast<int64_t>(image.tintedCopies.size()) * image.rect.w * image.rect.h;
    image.tintedCopies.clear();
}

}  // namespace kit
