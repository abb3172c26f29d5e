#include "kit/db/OdDbXrecord.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbXrecord, OdDbObject, L"AcDbXrecord", L"XRECORD", 0, 0, 0)

namespace {

bool isIdCode(int code)
{
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
        return true;
    default:
        return false;
    }
}

} // namespace

OdResBufPtr OdDbXrecord::rbChain(OdResBuf** pLast, OdDbDatabase*) const
{
    OdResBufPtr head;
    OdResBufPtr tail;
    for (const Item& item : m_items) {
        OdResBufPtr node = OdResBuf::newRb(item.value->restype());
        node->copyFrom(item.value);
        if (item.id != nullptr)
            node->setHandle(OdDbHandle(item.id->handle));
        if (tail.isNull())
            head = node;
        else
            tail->setNext(node);
        tail = node;
    }
    if (pLast != nullptr)
        *pLast = tail.get();
    return head;
}

OdResult OdDbXrecord::setFromRbChain(const OdResBuf* chain, OdDbDatabase* database)
{
    OdDbDatabase* db = database != nullptr ? database : this->database();
    std::vector<Item> items;
    for (const OdResBuf* node = chain; node != nullptr; node = node->next().get()) {
        Item item;
        item.value = OdResBuf::newRb(node->restype());
        item.value->copyFrom(node);
        if (db != nullptr && isIdCode(node->restype())) {
            const OdDbHandle handle = node->getHandle();
            if (!handle.isNull())
                item.id = db->getOdDbObjectId(handle, db->isDatabaseLoading());
        }
        items.push_back(std::move(item));
    }
    m_items = std::move(items);
    return eOk;
}

void OdDbXrecord::takeRbChain(OdResBufPtr chain, OdDbDatabase* database)
{
    std::vector<OdResBufPtr> nodes;
    while (!chain.isNull()) {
        OdResBufPtr next = chain->next();
        chain->setNext(nullptr);
        nodes.push_back(std::move(chain));
        chain = std::move(next);
    }
    takeRbNodes(std::move(nodes), database);
}

void OdDbXrecord::takeRbNodes(std::vector<OdResBufPtr>&& nodes, OdDbDatabase* database)
{
    OdDbDatabase* db = database != nullptr ? database : this->database();
    std::vector<Item> items(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Item& item = items[i];
        OdResBuf* node = nodes[i].get();
        if (db != nullptr && isIdCode(node->restype())) {
            const OdDbHandle handle = node->getHandle();
            if (!handle.isNull())
                item.id = db->getOdDbObjectId(handle, db->isDatabaseLoading());
        }
        item.value = std::move(nodes[i]);
    }
    nodes.clear();
    m_items = std::move(items);
}

void OdDbXrecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbXrecord");
    filer->wrInt16(280, m_mergeStyle);
    for (const Item& item : m_items) {
        const int code = item.value->restype();
        if (item.id != nullptr) {
            filer->wrObjectId(code, OdDbObjectId(item.id));
            continue;
        }
        filer->wrResBuf(item.value.get());
    }
}

OdResult OdDbXrecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbXrecord"))
        return eBadDxfSequence;
    m_items.clear();
    bool first = true;
    while (!filer->atEOF()) {
        const int code = filer->nextItem();
        if (first && code == 280) {
            if (const auto style = filer->enumValue<OdDb::DuplicateRecordCloning>(280, filer->rdInt16()))
                m_mergeStyle = static_cast<OdUInt8>(*style);
            first = false;
            continue;
        }
        first = false;
        Item item;
        item.value = OdResBuf::newRb(code);
        switch (OdDxfCode::_getType(code)) {
        case OdDxfCode::Bool:
            item.value->setBool(filer->rdBool());
            break;
        case OdDxfCode::Integer8:
            item.value->setInt8(filer->rdInt8());
            break;
        case OdDxfCode::Integer16:
            item.value->setInt16(filer->rdInt16());
            break;
        case OdDxfCode::Integer32:
            item.value->setInt32(filer->rdInt32());
            break;
        case OdDxfCode::Integer64:
            item.value->setInt64(filer->rdInt64());
            break;
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            item.value->setDouble(filer->rdDouble());
            break;
        case OdDxfCode::Point:
            item.value->setPoint3d(filer->rdPoint3d());
            break;
        case OdDxfCode::BinaryChunk:
            item.value->setBinaryChunk(filer->rdBinaryChunk());
            break;
        default:
            if (isIdCode(code)) {
                const OdDbObjectId id = filer->rdObjectId();
                item.id = id;
                item.value->setHandle(id.getHandle());
            } else {
                item.value->setString(filer->rdString());
            }
            break;
        }
        m_items.push_back(std::move(item));
    }
    return eOk;
}
