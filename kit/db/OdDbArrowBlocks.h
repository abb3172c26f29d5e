#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdString.h"

class OdDbDatabase;

// The arrowheads of dimensions and leaders by name. Drawings up to release 14 name the block of an
// arrowhead in their dimension styles, header and dimension overrides (later ones refer to it by
// handle), and may name one of the built-in arrowheads ("_ArchTick" ... "_Small") without holding
// its block.

// Whether the name (with or without its leading underscore, any case) is one of the built-in
// arrowheads.
bool odDbIsBuiltInArrow(const OdString& name);

// The block of an arrowhead named by name once a drawing is read: the drawing's block of that name
// or of the name with a leading underscore ("DOT" finds "_DOT"); when the drawing holds neither, the
// block of a built-in arrowhead of that name, made with the arrowhead's standard shape (unit size,
// the tip at the origin, the dimension line along -x). "" and "." (the closed filled arrow, which
// has no block) and a name that is neither answer the null id.
OdDbObjectId odDbResolveArrowBlock(OdDbDatabase& db, const OdString& name);

// The dimension overrides of the drawing's entities that name their arrow blocks by name (the
// "DSTYLE" list of "ACAD" extended data: 1070 5, 6 or 7 followed by a 1000 name, as release 14 and
// older keep them) refer to them by handle instead (1070 342, 343 or 344 followed by 1005), as
// later files keep them, each block resolved as odDbResolveArrowBlock resolves it. A name that
// gives no block is left as it is, with one line to the database's host services for each name.
void odDbArrowOverridesByHandle(OdDbDatabase& db);
