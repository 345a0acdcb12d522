// The parts of the stage-independent enemies: guns, beam guns and the segments of legs.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "playfield/std_parts.h"

void PartStd_PodGun(Part*) {}
void PartStd_BouncerGun(Part*) {}
void PartStd_WalkerLeg(Part*) {}
void PartStd_WalkerGun(Part*) {}
void PartStd_JumperLeg(Part*) {}
void PartStd_JumperLaser(Part*) {}
void PartStd_HeavyWalkerLeg(Part*) {}
void PartStd_HeavyWalkerJoint(Part*) {}
void PartStd_CannonWalkerPart(Part*) {}
void PartStd_GunWalkerLeg(Part*) {}
void PartStd_SwarmFlyerGun(Part*) {}
void PartStd_MortarWalkerPart(Part*) {}
void PartStd_LegWalkerALeg(Part*) {}
void PartStd_LegWalkerBLeg(Part*) {}
void PartStd_SprayGun(Part*) {}
void PartStd_StriderLeg(Part*) {}
void PartStd_PodAimedGun(Part*) {}
void PartStd_StriderBeamGun(Part*) {}
