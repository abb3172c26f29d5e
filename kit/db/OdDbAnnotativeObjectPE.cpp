#include "kit/db/OdDbAnnotativeObjectPE.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbMText.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

KV_RX_DEFINE_MEMBERS(OdDbAnnotativeObjectPE, OdRxObject, L"OdDbAnnotativeObjectPE", L"", L"", 0, 0, 0, nullptr)

namespace {

const OdChar* const kApplication = L"AcadAnnotative";

OdResBufPtr item(int code)
{
    return OdResBuf::newRb(code);
}

// The extended data of an annotative object: 1001 application, 1000 "AnnotativeData", 1002 "{",
// 1070 data version 1, 1070 annotative switch, 1002 "}".
OdResBufPtr annotativeData(bool annotative)
{
    OdResBufPtr head = item(1001);
    head->setString(kApplication);
    if (!annotative)
        return head; // an application without items removes its data
    OdResBufPtr last = head;
    auto append = [&last](const OdResBufPtr& node) { last = last->setNext(node.get()); };
    OdResBufPtr name = item(1000);
    name->setString(L"AnnotativeData");
    append(name);
    OdResBufPtr open = item(1002);
    open->setString(L"{");
    append(open);
    OdResBufPtr version = item(1070);
    version->setInt16(1);
    append(version);
    OdResBufPtr flag = item(1070);
    flag->setInt16(1);
    append(flag);
    OdResBufPtr close = item(1002);
    close->setString(L"}");
    append(close);
    return head;
}

} // namespace

OdDbAnnotativeObjectPE* OdDbAnnotativeObjectPE::defaultExtension()
{
    // Never destroyed: the class dictionary may hold it until the very end of the process.
    static OdDbAnnotativeObjectPE* const extension = new OdStaticRxObject<OdDbAnnotativeObjectPE>();
    return extension;
}

bool OdDbAnnotativeObjectPE::annotative(const OdDbObject* object) const
{
    if (object == nullptr)
        return false;
    const OdDbMText* mtext = dynamic_cast<const OdDbMText*>(object);
    if (mtext != nullptr && mtext->m_annotativePending != 0)
        return mtext->m_annotativePending > 0;
    const OdResBufPtr data = object->xData(kApplication);
    // The switch is the second 1070 item after "AnnotativeData".
    int shorts = 0;
    for (const OdResBuf* node = data.get(); node != nullptr; node = node->next().get()) {
        if (node->restype() == 1070 && ++shorts == 2)
            return node->getInt16() != 0;
    }
    return false;
}

OdResult OdDbAnnotativeObjectPE::setAnnotative(OdDbObject* object, bool annotative)
{
    if (object == nullptr)
        throw OdError(eNullPtr);
    OdDbDatabase* database = object->database();
    if (database == nullptr) {
        OdDbMText* mtext = dynamic_cast<OdDbMText*>(object);
        if (mtext == nullptr)
            throw OdError(eNoDatabase);
        mtext->m_annotativePending = annotative ? 1 : -1;
        return eOk;
    }
    database->newRegApp(kApplication);
    object->setXData(annotativeData(annotative).get());
    return eOk;
}
