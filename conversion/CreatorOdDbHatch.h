#pragma once

#include "conversion/EntityCreator.h"
#include "kit/db/OdHatchPattern.h"

// The hatch converter. Reading keeps loops, pattern, gradient and definition lines (as the kit
// hatch stores them, with scale and angle applied). Writing turns the definition lines back into
// lines at scale 1 and angle 0 and lets the kit hatch apply scale and angle again; edge loops the
// kit hatch refuses are written as sampled polyline loops, and a hatch whose pattern cannot be set
// is written a second time with every edge loop sampled.
class CreatorOdDbHatch : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    // GetOdEntityHelp without sampling, else with every edge loop sampled.
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
    // Turns lines carrying scale and angle into lines at scale 1 and angle 0 with each offset given
    // along its line. A scale that is not finite or not above 1e-10 is taken as 1 (reported).
    virtual void RemoveScaleAndRotation(OdHatchPattern& lines, double scale, double angle);

    // The kit hatch of an engine hatch, or null when its pattern could not be set and no loop was
    // sampled. With sampleEdgeLoops every edge loop is written as a sampled polyline loop.
    OdDbEntityPtr GetOdEntityHelp(TbDbEntity* source, OdDbBlockTableRecord* target, bool sampleEdgeLoops);
};
