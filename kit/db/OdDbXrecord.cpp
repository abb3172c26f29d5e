#include "kit/db/OdDbXrecord.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbXrecord, OdDbObject, L"AcDbXrecord", L"XRECORD", 0, 0, 0)

#include <type_traits>

// The groups move when their vector grows, instead of copying their texts and chunks.
static_assert(std::is_nothrow_move_constructible_v<OdStaticRxObject<OdResBuf>>);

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
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const OdResBuf& value = m_values[i];
        OdResBufPtr node = OdResBuf::newRb(value.restype());
        node->copyFrom(&value);
        if (OdDbStub* id = idAt(i))
            node->setHandle(OdDbHandle(id->handle));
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
    RbValues values;
    for (const OdResBuf* node = chain; node != nullptr; node = node->next().get()) {
        values.emplace_back(node->restype()).copyFrom(node);
    }
    takeRbValues(std::move(values), database);
    return eOk;
}

void OdDbXrecord::takeRbChain(OdResBufPtr chain, OdDbDatabase* database)
{
    RbValues values;
    while (!chain.isNull()) {
        OdResBufPtr next = chain->next();
        if (chain->numRefs() == 1) {
            // Nobody else sees this node: unlinked, its successor is held here alone too.
            chain->setNext(nullptr);
            values.emplace_back(std::move(*chain));
        } else {
            values.emplace_back(chain->restype()).copyFrom(chain.get());
        }
        chain = std::move(next);
    }
    takeRbValues(std::move(values), database);
}

void OdDbXrecord::takeRbValues(RbValues&& values, OdDbDatabase* database)
{
    m_values = std::move(values);
    values.clear();
    linkIds(database);
}

void OdDbXrecord::linkIds(OdDbDatabase* database)
{
    m_ids.clear();
    OdDbDatabase* db = database != nullptr ? database : this->database();
    if (db == nullptr)
        return;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const OdResBuf& value = m_values[i];
        if (!isIdCode(value.restype()))
            continue;
        const OdDbHandle handle = value.getHandle();
        if (handle.isNull())
            continue;
        OdDbStub* id = db->getOdDbObjectId(handle, db->isDatabaseLoading());
        if (id == nullptr)
            continue;
        if (m_ids.empty())
            m_ids.resize(m_values.size(), nullptr);
        m_ids[i] = id;
    }
}

void OdDbXrecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbXrecord");
    filer->wrInt16(280, m_mergeStyle);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const OdResBuf& value = m_values[i];
        if (OdDbStub* id = idAt(i)) {
            filer->wrObjectId(value.restype(), OdDbObjectId(id));
            continue;
        }
        filer->wrResBuf(&value);
    }
}

OdResult OdDbXrecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbXrecord"))
        return eBadDxfSequence;
    m_values.clear();
    m_ids.clear();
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
        OdResBuf& value = m_values.emplace_back(code);
        OdDbStub* named = nullptr;
        switch (OdDxfCode::_getType(code)) {
        case OdDxfCode::Bool:
            value.setBool(filer->rdBool());
            break;
        case OdDxfCode::Integer8:
            value.setInt8(filer->rdInt8());
            break;
        case OdDxfCode::Integer16:
            value.setInt16(filer->rdInt16());
            break;
        case OdDxfCode::Integer32:
            value.setInt32(filer->rdInt32());
            break;
        case OdDxfCode::Integer64:
            value.setInt64(filer->rdInt64());
            break;
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            value.setDouble(filer->rdDouble());
            break;
        case OdDxfCode::Point:
            value.setPoint3d(filer->rdPoint3d());
            break;
        case OdDxfCode::BinaryChunk:
            value.setBinaryChunk(filer->rdBinaryChunk());
            break;
        default:
            if (isIdCode(code)) {
                const OdDbObjectId id = filer->rdObjectId();
                named = id;
                value.setHandle(id.getHandle());
            } else {
                value.setString(filer->rdString());
            }
            break;
        }
        if (named != nullptr && m_ids.empty())
            m_ids.resize(m_values.size() - 1, nullptr);
        if (!m_ids.empty())
            m_ids.push_back(named);
    }
    return eOk;
}
