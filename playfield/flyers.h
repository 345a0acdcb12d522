// The small homing flyers some stage objects launch.
#pragma once

void UpdateFlyers();
