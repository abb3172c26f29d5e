#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/ge/OdArray.h"
#include "kit/runtime/OdBinaryData.h"
#include "kit/runtime/OdResBuf.h"

class OdDbDxfFiler;

// The data of an object that the kit keeps without modelling it, exactly as a codec read it, so that
// the codec of the same format writes it back unchanged.
//   DXF: the groups of the object's own data (after the common object and entity groups), in file
//        order, as a result-buffer chain: every group an item as the file has it (coordinates of a
//        point each an item of their own, references by handle).
//   DWG: the object's own data in the bit layout of the version it was read from, its text stream
//        (files of 2007 and later keep texts apart) and the objects it refers to, in order, each
//        with its reference code.
struct OdDbOpaqueData {
    struct Reference {
        OdInt16 code = 0;
        OdDbObjectId id;
    };

    OdResBufPtr dxfGroups;
    // The version of the DXF file the groups were read from (0 when none).
    int dxfVersion = 0;

    int dwgVersion = 0;
    // The object type number the DWG file gave the record (0 when none): the writer needs it for
    // types of fixed number the kit does not model.
    int dwgType = 0;
    OdBinaryData dwgData;
    OdUInt64 dwgDataBits = 0;
    OdBinaryData dwgStrings;
    OdUInt64 dwgStringBits = 0;
    OdArray<Reference> dwgReferences;

    bool hasDxfData() const { return !dxfGroups.isNull(); }
    // True when the groups came from a DXF file of that version: only such a file can take them back.
    bool hasDxfDataOf(int version) const { return hasDxfData() && dxfVersion == version; }
    // Writes the groups as they were read.
    void dxfOutGroups(OdDbDxfFiler* filer) const;
    // The groups with the coordinate groups of each point (x, then y and z under the codes 10 and
    // 20 above) joined into one point item under the x group's code, for code that reads points.
    OdResBufPtr dxfGroupsWithPoints() const;
    bool hasDwgData() const { return dwgDataBits != 0 || !dwgData.isEmpty(); }
};
