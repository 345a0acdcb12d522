// Placing a part on its owner or on the part it hangs from: its offset, scaled with the
// owner, mirrored with the owner's (or the link's) facing and turned by its angle, then
// pulled back along the part's aim by its recoil. Only a placed part is shot at.
#pragma once

#include "playfield/object_records.h"

void PlacePartOnOwner(Part* part);
void PlacePartOnOwnerUnmirrored(Part* part);
// Follows the owner an eighth of the way each frame after its first two.
void PlacePartOnOwnerEased(Part* part);
// Nothing until the link is active and placed itself.
void PlacePartOnLinkedPart(Part* part);
void PlacePartOnLinkedPartUnmirrored(Part* part);
void ApplyPartPivot(Part* part);
