#pragma once

#include "geometry/facade/ODDrawingRecords.h"

#include <vector>

// Pre-generated display data of an entity: the triangles and line segments the drawing pass of a
// conversion captured for it, in the full form (points of three doubles) or the simplified 2D form
// (float offsets from a base point). A list is allocated with new and never holds a null record;
// its records and their arrays are C heap blocks (see ODDrawingRecords.h).
using KvODDrawingList = std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>;
using KvODDrawingSimplifyList = std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>;

// Frees a record with its arrays; null is allowed.
void KvFreeODDrawingItem(ODDRAWING::stuODDrawingEntityGLExchangeData* item);
void KvFreeODDrawingItem(ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d* item);
// Frees every record of the list and the list itself; null is allowed.
void KvFreeODDrawingList(KvODDrawingList* list);
void KvFreeODDrawingList(KvODDrawingSimplifyList* list);
