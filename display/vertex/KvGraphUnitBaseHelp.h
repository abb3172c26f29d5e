#pragma once

#include "display/store/SpaceData.h"

// Operations on the vertex objects of OpenGLObject graph units.
class KvGraphUnitBaseHelp {
public:
    // Releases the unit's vertex objects (the whole chain); the record keeps a null object. Units
    // of other kinds, and null, are left alone.
    static void Clear(SpaceData::stuGraphUnit* unit);
};
