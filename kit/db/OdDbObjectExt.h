#pragma once

#include "kit/db/OdDbStub.h"
#include "kit/runtime/OdBinaryData.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

#include <vector>

class OdResBuf;

// Data of an object that most objects do not carry, kept apart so that a plain entity stays small:
// extension dictionary, reactors, extended data and the less common entity properties.
struct OdDbObjectExt {
    struct XDataGroup {
        OdDbStub* regApp = nullptr;
        OdString appName; // the name as given, for applications without a record
        std::vector<OdSmartPtr<OdResBuf>> items; // unlinked copies, in order, after the 1001 item
    };

    OdDbStub* extensionDictionary = nullptr;
    std::vector<OdDbStub*> reactors;
    std::vector<XDataGroup> xdata;

    // Entity properties (see OdDbEntity).
    OdUInt32 transparency = 0;
    OdDbStub* plotStyleName = nullptr;
    OdUInt8 plotStyleType = 0;
    OdUInt8 shadowFlags = 0;
    OdDbStub* material = nullptr;
    OdDbStub* visualStyle[3] = { nullptr, nullptr, nullptr };
    OdString colorName;
    OdString colorBookName;
    OdBinaryData graphics; // proxy graphics stored with the entity, as read
};
