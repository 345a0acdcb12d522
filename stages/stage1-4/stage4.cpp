// Stage 4: the boss, eggs and hatchlings, gunners, the pod and the mid-boss.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage1-4/stage4.h"



