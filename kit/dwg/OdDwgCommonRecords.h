#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/runtime/OdBinaryData.h"

#include <vector>

class OdDwgObjectIn;
class OdDwgObjectOut;

// The data every object and every entity of a DWG file begins with, after its handle and its
// extended data: described once each in OdDwgCommonRecords.cpp (the data fields with their version
// splits and the references in their order), and read and written through that description. The
// reader moves the values into the object's read state; the writer fills a record from the object
// and its place in the file.
namespace OdDwgCommonRecords {

// The common data of an object that is not an entity.
struct ObjectRecord {
    OdInt32 reactorCount = 0;
    bool noXDictionary = false; // 2004 and later; before, the dictionary reference is always there
    bool dataStore = false; // 2013 and later
    OdUInt64 owner = 0;
    std::vector<OdDbObjectId> reactors;
    OdDbObjectId xDictionary;
};

// The common data of an entity.
struct EntityRecord {
    unsigned entMode = 0; // 0: the owner follows; 1: paper space; 2: model space
    OdInt32 reactorCount = 0;
    bool noXDictionary = false;
    bool dataStore = false;
    bool byLayerLinetype = false; // before 2000
    bool noLinks = false; // up to 2000: the neighbours are not stored
    OdDwgColor color;
    double linetypeScale = 1.0;
    unsigned linetypeFlags = 0; // 0 by layer, 1 by block, 2 continuous, 3 a record follows
    unsigned plotStyleFlags = 0;
    unsigned materialFlags = 0;
    OdUInt8 shadowFlags = 0;
    bool visualStyles[3] = { false, false, false };
    OdInt16 invisible = 0;
    OdUInt8 lineWeight = 29;

    OdUInt64 owner = 0;
    std::vector<OdDbObjectId> reactors;
    OdDbObjectId xDictionary;
    OdDbObjectId layer;
    OdDbObjectId linetype;
    OdUInt64 previous = 0;
    OdUInt64 next = 0;
    OdDbObjectId colorBook;
    OdDbObjectId material;
    OdDbObjectId plotStyle;
    OdDbObjectId visualStyle[3];
};

// The graphics an entity keeps (a proxy's or another program's), before the common data.
void readGraphics(OdDwgObjectIn& in);
void writeGraphics(OdDwgObjectOut& out, OdBinaryData& graphics);

// Reading moves the values into the object's read state (its links, reactors, dictionary, colour,
// layer and the other entity properties).
void readObject(OdDwgObjectIn& in);
void writeObject(OdDwgObjectOut& out, ObjectRecord& record);
void readEntity(OdDwgObjectIn& in);
void writeEntity(OdDwgObjectOut& out, EntityRecord& record);
}
