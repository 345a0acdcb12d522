/*
 * Computes a part's view position from its owner or its linked part, then derives its map position
 * from that. The offset is scaled by the owner's scalePercent, its x is mirrored when the base's
 * turnFrame is above 1, and it is turned by the base's angle. Recoil is then pulled back along the
 * part's own angle. Each placement marks the part placed, which linked parts require of their
 * link.
 */
#include "playfield/part_placement.h"

#include "playfield/rotated_offsets.h"
#include "playfield/view_coordinates.h"

namespace {

void DeriveMapPosition(Part* part)
{
    part->mapX = ConvertX(COORD_VIEW_TO_MAP, part->viewX);
    part->mapY = ConvertY(COORD_VIEW_TO_MAP, part->viewY);
}

// The part's offset from a base view position, scaled by the owner and turned by angle.
void PlaceFrom(Part* part, double baseX, double baseY, double angle, double mirror, double scale)
{
    // Only x is mirrored: offset (10, 5) on a mirrored owner at 150% becomes (-15, 7.5) before
    // turning.
    const double dx = (mirror * part->offsetX) * scale;
    const double dy = part->offsetY * scale;
    part->viewX = RotateOffsetX(baseX, dx, dy, angle);
    part->viewY = RotateOffsetY(baseY, dx, dy, angle);
    DeriveMapPosition(part);
    ApplyPartPivot(part);
}

void PlaceOnOwner(Part* part, bool mirrorWithOwner)
{
    const Enemy* owner = part ? part->owner : nullptr;
    if (!owner) return;
    part->placed = 1;
    // turnFrame 3..5 are the mirrored frames, so above 1 flips.
    const double mirror = mirrorWithOwner && owner->turnFrame > 1 ? -1.0 : 1.0;
    PlaceFrom(part, owner->viewX, owner->viewY, owner->angle, mirror, owner->scalePercent / 100.0);
}

void PlaceOnLink(Part* part, bool mirrorWithLink)
{
    const Part* link = part ? part->parentPart : nullptr;
    // A link still new, or not yet placed this way, leaves the part where it was.
    if (!link || !part->owner || link->state < PART_ACTIVE || link->placed != 1) return;
    part->placed = 1;
    const double mirror = mirrorWithLink && link->turnFrame > 1 ? -1.0 : 1.0;
    PlaceFrom(part, link->viewX, link->viewY, link->drawAngle, mirror, part->owner->scalePercent / 100.0);
}

} // namespace

void PlacePartOnOwner(Part* part) { PlaceOnOwner(part, true); }
void PlacePartOnOwnerUnmirrored(Part* part) { PlaceOnOwner(part, false); }
void PlacePartOnLinkedPart(Part* part) { PlaceOnLink(part, true); }
void PlacePartOnLinkedPartUnmirrored(Part* part) { PlaceOnLink(part, false); }

void PlacePartOnOwnerEased(Part* part)
{
    if (!part || !part->owner) return;
    // With no earlier position to ease from, the part snaps on its first frames.
    if (part->age <= 1) {
        PlacePartOnOwner(part);
        return;
    }
    const double oldX = part->viewX;
    const double oldY = part->viewY;
    PlacePartOnOwner(part);
    // From an old x of 0 toward a target of 80, the part moves to 10 this frame.
    part->viewX = oldX + (part->viewX - oldX) * 0.125;
    part->viewY = oldY + (part->viewY - oldY) * 0.125;
    DeriveMapPosition(part);
    // Pulled back a second time: an eased part recoils twice as far.
    ApplyPartPivot(part);
}

void ApplyPartPivot(Part* part)
{
    if (!part) return;
    part->viewX -= RotateOffsetX(0.0, part->recoil, 0.0, part->angle);
    part->viewY -= RotateOffsetY(0.0, part->recoil, 0.0, part->angle);
    DeriveMapPosition(part);
}
