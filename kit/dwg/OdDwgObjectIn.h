#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/db/OdDbOpaqueData.h"
#include "kit/dwg/OdDwgStreams.h"
#include "kit/ge/OdCmColor.h"
#include "kit/runtime/OdBinaryData.h"

#include <utility>
#include <vector>

class OdDbEntity;
class OdDbObject;

// Extended data of one application as stored: the application's record and the raw items.
struct OdDwgEed {
    OdUInt64 application = 0;
    std::vector<std::uint8_t> bytes;
};

// How the objects of the file hang together, as one object states it: its owner and the objects
// it owns or chains. The reader links them when every object is read.
struct OdDwgLinks {
    OdUInt64 owner = 0;
    // Entities of files before 2004 chain to the previous and the next entity of their block.
    bool chained = false;
    OdUInt64 previous = 0;
    OdUInt64 next = 0;
    // Owned sub-objects: the first and last (chains of files before 2004) or the whole list.
    OdUInt64 first = 0;
    OdUInt64 last = 0;
    std::vector<OdUInt64> owned;
    bool ownsList = false;
    OdUInt64 sequenceEnd = 0;
    // Blocks: their BLOCK and ENDBLK; a BLOCK: the block's name as it gives it.
    OdUInt64 blockBegin = 0;
    OdUInt64 blockEnd = 0;
    OdString blockName;
    // Dictionaries: entries by name.
    std::vector<std::pair<OdString, OdUInt64>> entries;

    // Whether the links name more than the owner and the neighbours: owned objects, a SEQEND, the
    // BLOCK and ENDBLK of a block, a block name or dictionary entries.
    bool namesOthers() const
    {
        return first != 0 || last != 0 || ownsList || !owned.empty() || sequenceEnd != 0 || blockBegin != 0
            || blockEnd != 0 || !blockName.isEmpty() || !entries.empty();
    }
};

// One object being read: its streams (data, texts, references), what the common part of every
// object gives (handle, extended data, reactors, extension dictionary) and, for entities, the
// common entity data. The readers of each type read their own fields from here.
class OdDwgObjectIn : public OdDwgStreams {
public:
    OdDwgObjectIn(OdDwgReadContext& ctx, OdDb::DwgVersion version)
        : OdDwgStreams(ctx, version)
    {
        setSeparateHandles(true);
    }

    OdUInt64 handle = 0;
    int type = 0;
    std::size_t fileOffset = 0;
    // The end of the object's data in bits (where the handles, or in 2007 and later the strings,
    // begin), and where the object's own data begin after the common part.
    std::uint64_t dataEnd = 0;
    std::uint64_t ownDataStart = 0;
    std::uint64_t ownHandlesStart = 0;

    // --- References ---------------------------------------------------------------------------
    // The next reference of the handle stream, resolved against this object's handle.
    OdDwgHandleRef h() { return handles.h(handle); }
    // The object the next reference names (null for none or a missing object, see the context).
    OdDbObjectId ref();

    // --- Common object data -------------------------------------------------------------------
    std::vector<OdDwgEed> eed;
    OdUInt32 reactorCount = 0;
    bool hasXDictionary = true;
    std::vector<OdDbObjectId> reactors;
    OdDbObjectId xDictionary;
    OdDwgLinks links;

    // --- Common entity data -------------------------------------------------------------------
    bool isEntity = false;
    OdBinaryData graphics;
    unsigned entMode = 0;
    OdDwgColor color;
    double linetypeScale = 1.0;
    unsigned linetypeFlags = 0;
    unsigned plotStyleFlags = 0;
    unsigned materialFlags = 0;
    OdUInt8 shadowFlags = 0;
    bool visualStyles[3] = { false, false, false };
    OdInt16 invisible = 0;
    OdUInt8 lineWeight = 29;
    bool isByLayerLinetype = false; // files before 2000
    OdDbObjectId layer;
    OdDbObjectId linetype;
    OdDbObjectId plotStyle;
    OdDbObjectId material;
    OdDbObjectId colorBook;

    // --- Helpers for the type readers ----------------------------------------------------------
    // An extrusion direction; a zero or unusable one gives the z axis.
    static OdGeVector3d normal(const OdGeVector3d& v);
    // A colour in the kit's form.
    static OdCmColor kitColor(const OdDwgColor& c);
    // A count of items, each at least minBits long, checked against the data left.
    OdUInt32 count(OdInt32 value, std::uint64_t minBits);
    // A count of texts, checked against the texts left.
    OdUInt32 textCount(OdInt32 value);
    // A count of references, checked against the references left.
    OdUInt32 refCount(OdInt32 value);
    // The list of sub-objects an object of 2004 and later owns (count given by its data).
    void readOwnedList(OdUInt32 count);
    // The rest of the data as bits (from the current position), and the rest of the references
    // with their reference codes: what the kit keeps of data it does not model.
    void takeRestOfData(OdBinaryData& bits, OdUInt64& bitCount);
    void takeRestOfReferences(OdArray<OdDbOpaqueData::Reference>& references);
};
