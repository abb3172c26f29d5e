#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/ge/OdArray.h"
#include "kit/runtime/OdBinaryData.h"
#include "kit/runtime/OdResBuf.h"

// The data of an object that the kit keeps without modelling it, exactly as a codec read it, so that
// the codec of the same format writes it back unchanged.
//   DXF: the groups of the object's own data (after the common object and entity groups), in file
//        order, as a result-buffer chain (references by handle, as the file has them).
//   DWG: the object's own data in the bit layout of the version it was read from, its text stream
//        (files of 2007 and later keep texts apart) and the objects it refers to, in order, each
//        with its reference code.
struct OdDbOpaqueData {
    struct Reference {
        OdInt16 code = 0;
        OdDbObjectId id;
    };

    OdResBufPtr dxfGroups;

    int dwgVersion = 0;
    OdBinaryData dwgData;
    OdUInt64 dwgDataBits = 0;
    OdBinaryData dwgStrings;
    OdUInt64 dwgStringBits = 0;
    OdArray<Reference> dwgReferences;

    bool hasDxfData() const { return !dxfGroups.isNull(); }
    bool hasDwgData() const { return dwgDataBits != 0 || !dwgData.isEmpty(); }
};
