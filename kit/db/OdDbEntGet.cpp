#include "kit/db/OdDbEntGet.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbResBufDxfFiler.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

OdResBufPtr oddbEntGet(const OdDbObject* object, const OdString& application)
{
    if (object == nullptr)
        throw OdError(eNullPtr);
    OdDbResBufDxfFiler filer(object->database());
    filer.wrObjectId(-1, object->objectId());
    filer.wrString(0, object->isA()->dxfName());
    filer.wrString(5, object->getDbHandle().ascii());
    const OdDbObjectIdArray reactors = object->getPersistentReactors();
    if (!reactors.isEmpty()) {
        filer.wrString(102, L"{ACAD_REACTORS");
        for (const OdDbObjectId& id : reactors)
            filer.wrObjectId(330, id);
        filer.wrString(102, L"}");
    }
    if (!object->extensionDictionary().isNull()) {
        filer.wrString(102, L"{ACAD_XDICTIONARY");
        filer.wrObjectId(360, object->extensionDictionary());
        filer.wrString(102, L"}");
    }
    filer.wrObjectId(330, object->ownerId());
    object->dxfOutFields(&filer);
    if (!application.isEmpty()) {
        OdResBufPtr xdata = object->xData(application == L"*" ? OdString() : application);
        if (!xdata.isNull()) {
            filer.wrString(-3, OdString());
            for (const OdResBuf* node = xdata.get(); node != nullptr; node = node->next().get())
                filer.wrItem(node);
        }
    }
    return filer.chain();
}

OdResult oddbEntMod(OdDbObject* object, const OdResBuf* data)
{
    if (object == nullptr || data == nullptr)
        return eNullPtr;
    // The fields begin at the first subclass marker.
    const OdResBuf* fields = data;
    while (fields != nullptr && fields->restype() != 100)
        fields = fields->next().get();
    const OdResBuf* xdata = data;
    while (xdata != nullptr && xdata->restype() != -3)
        xdata = xdata->next().get();
    try {
        if (fields != nullptr) {
            OdDbResBufDxfFiler filer(object->database(), fields, -3);
            const OdResult res = object->dxfInFields(&filer);
            if (res != eOk)
                return res;
        }
        if (xdata != nullptr && xdata->next() != nullptr)
            object->setXData(xdata->next().get());
    } catch (const OdError& error) {
        return error.code();
    }
    return eOk;
}
