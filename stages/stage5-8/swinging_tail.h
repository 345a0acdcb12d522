// A three-piece limb that trails behind a flying boss and swings with its motion: the
// returning boss's arm in the ending and the third stage 7 boss's tail. Pieces by their
// first image cell: 0 the root (on the owner), 1 and 2 hanging each on the one before.
#pragma once

#include "playfield/object_records.h"

// Places the piece, mirrors it when the owner has turned, and turns it toward its resting
// angle for the owner's horizontal motion and facing.
void StepSwingingTail(Part* p, const Enemy* owner);
