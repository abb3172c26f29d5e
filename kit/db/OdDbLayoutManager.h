#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdRxObject.h"

class OdDbDatabase;

// Makes and finds layouts of a database.
class OdDbLayoutManager : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbLayoutManager)

public:
    // A new layout of that name with a new paper space block ("*Paper_Space" numbered as the block
    // table numbers it), the next tab order, entered in the layout dictionary. Answers its id and
    // puts the block's id in blockId; the null id when the name is taken or refused.
    virtual OdDbObjectId createLayout(OdDbDatabase* database, const OdString& name, OdDbObjectId* blockId = nullptr);
    // The layout of that name, or null.
    virtual OdDbObjectId findLayoutNamed(OdDbDatabase* database, const OdString& name);
    // The number of layouts.
    virtual int countLayouts(OdDbDatabase* database);

    OdDbLayoutManager() = default;
};

typedef OdSmartPtr<OdDbLayoutManager> OdDbLayoutManagerPtr;
