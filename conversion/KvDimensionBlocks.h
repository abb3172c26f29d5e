#pragma once

#include "kit/db/OdDbObjectId.h"

class OdDbDatabase;

// The engine's dimension generator as the kit's dimension block generator (OdDbDimension::
// setBlockHook), installed while the bridge runs. The drawing's tables cross into a scratch engine
// drawing as a reading conversion takes them (text styles, linetypes, layers, blocks, dimension
// styles, header), the dimensions cross there and are generated, and each generated block, with
// the arrowhead blocks the generator made for it, crosses back into the kit drawing as an
// anonymous dimension block, its entities under handles above the drawing's handle seed. A
// dimension in a plane other than the drawing's gets no block (the kit draws a dimension block in
// world coordinates, the generator in the dimension's plane).
class KvDimensionBlocks {
public:
    // The block hook: the count of dimensions given a block.
    static int Generate(OdDbDatabase& db, const OdDbObjectIdArray& dimensions);
    static void Install();
    static void Remove();
};
