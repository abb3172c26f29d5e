#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbArray.h"

class CDisplayParam;
class KorvelTextureManager;
class TbGeMatrix2d;

// Fills the display store of a display handle from the entities of one block record (model space,
// a layout's paper space, or any block record shown as a space). Nothing is kept between calls.
class KvBulidSpaceDataOpt {
public:
    // Empties the handle's store and draws every entity of blockRecordId that is shown, in the
    // record's order, then the extra entities (a layout's drawing background). An entity on a
    // frozen layer and an invisible entity are left out, except viewports. Drawn as seen from
    // another space (spaceRecordId differs), attribute definitions are left out and layer "0" never
    // hides. With linkDisplayData each drawn entity keeps its last graph unit; blockDisplayParam
    // (null for a space) is installed in the traits for the pass; the flag and the number after it
    // are not used. False, with the store untouched, when blockRecordId does not open as a block
    // record; false with an empty store when no iterator is made.
    static bool Do(void* displayHandle, TbDbObjectId& blockRecordId, TbDbObjectId& spaceRecordId,
        bool linkDisplayData, const CDisplayParam* blockDisplayParam, bool unusedFlag, double unusedValue,
        KorvelTextureManager* textures, int drawOrderMode, TbArray<TbDbObjectId>* extraIds);
    // Draws the listed entities instead of the whole block record, which is still opened to check it
    // and to find the database: attribute definitions are left out when seen from another space,
    // entities on a frozen layer always. The linetype scale factor goes to the traits, the viewport
    // linetype scale holds for the pass. False when blockRecordId does not open as a block record.
    static bool DoEntitys(void* displayHandle, TbArray<TbDbObjectId> entityIds, TbDbObjectId& blockRecordId,
        TbDbObjectId& spaceRecordId, bool linkDisplayData, double linetypeScaleFactor, double viewportLinetypeScale);
    // Re-indexes the handle's store under the logic-to-logic matrix; true whatever the store answers.
    static bool DoRebuildSearchSpace(void* displayHandle, const TbGeMatrix2d& matrix);
};
