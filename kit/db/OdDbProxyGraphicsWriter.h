#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/runtime/OdBinaryData.h"

class OdDbEntity;

// Draws an entity into a proxy graphics stream, the form OdDbProxyGraphics replays and drawing files
// store for entities a program cannot draw itself: the extents first, then every primitive of the
// entity's world draw with the traits in force before it (colour, layer and linetype by their place
// in their table, fill, line weight, linetype scale, thickness), model transforms and clip
// boundaries as pushes and pops. Within what the entity draws of other drawables (the entities of a
// block), ByBlock properties and layer 0 are resolved against the drawable that draws them, as a
// drawing session resolves them.
//
// Primitives the stream has no opcode for are drawn by those it has: elliptical arcs as circular
// arcs under a scaling transform, splines and the curves of 2D boundaries as polylines no further
// than a small part of their size off the curve, lightweight polylines as their straight runs and
// arcs (wide straight segments as filled quadrilaterals). Images are left out, and so is every
// primitive holding a value that is not a finite number (the stream cannot hold it).
class OdDbProxyGraphicsWriter {
public:
    // The graphics of the entity for a file of the version: texts in the 8-bit form of the
    // drawing's code page before 2007 and in Unicode from then on, true colours from 2004 on (the
    // nearest colour index before). Empty when the entity draws nothing.
    static OdBinaryData record(const OdDbEntity& entity, OdDb::DwgVersion version);
};
