// Stage 5's objects, on the standard set the stage plays with, the core's curve rate for
// the curving shots (gSavedScrollSpeed) at rest.
#pragma once

#include "core/run_state.h"
#include "playfield/map_scroll.h"

template <class Base>
class OnStage5 : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gSavedScrollSpeed = 0.0;
    }
};
