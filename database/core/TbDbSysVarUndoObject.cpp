#include "database/core/TbDbSysVarUndoObject.h"

#include "database/core/CKvSysVar.h"
#include "database/core/KvIdList.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/resbuf.h"

#include <cstdint>
#include <limits>

TB_DEFINE_MEMBERS(TbDbSysVarUndoObject)

namespace {

bool isIdKind(int kind)
{
    return kind >= -8004 && kind <= -8000;
}

bool isTextKind(int kind)
{
    return kind == RTSTR || kind == -4 || kind == RTDXFZERO;
}

bool isNameKind(int kind)
{
    return kind == RTENAME || kind == RTSELSET || kind == -2 || kind == -1;
}

} // namespace

TbDbSysVarUndoObject::TbDbSysVarUndoObject() = default;

TbDbSysVarUndoObject::~TbDbSysVarUndoObject()
{
    Kv::tbutRelRb(m_value);
}

void TbDbSysVarUndoObject::SetVar(KvStringA name, resbuf* value)
{
    // No write declaration here: the undo snapshot taken right after must already hold the value.
    m_name = std::move(name);
    Kv::tbutRelRb(m_value);
    m_value = Kv::DuplicateResBufNode(value);
}

void TbDbSysVarUndoObject::createUndoData()
{
    // Every record takes a snapshot of its own, also several in one undo step: the step the
    // object last saw is forgotten first.
    getImp()->setUndoStep(0);
    assertWriteEnabled(true, true, true, true, true);
    m_applyOnClose = false;
    Kv::tbutRelRb(m_value);
    m_value = nullptr;
    m_name.clear();
}

resbuf* TbDbSysVarUndoObject::TakeVar(KvStringA& name)
{
    name = std::move(m_name);
    m_name.clear();
    resbuf* value = m_value;
    m_value = nullptr;
    return value;
}

void TbDbSysVarUndoObject::objectClose(const TbDbObject* object)
{
    TbDbObject::objectClose(object);
    if (KvIdList::tbdbObjectOpenStatus(objectId()) == KvIdList::kOpenForWrite && m_applyOnClose && !m_name.IsEmpty()
        && m_value != nullptr) {
        // The object's own database, not the working one: the value was recorded there.
        CKvSysVar::tbedSetVar(m_name.c_str(), m_value, database());
        Kv::tbutRelRb(m_value);
        m_value = nullptr;
        m_name.clear();
    }
    m_applyOnClose = true;
}

Kcad::ErrorStatus TbDbSysVarUndoObject::dwgOutFields(TbDbDwgFiler* filer) const
{
    TbDbObject::dwgOutFields(filer);
    filer->writeString(m_name);
    if (m_value == nullptr) {
        filer->writeInt(RTLISTEND);
        return Kcad::eOk;
    }
    filer->writeInt(m_value->restype);
    const int kind = Kv::DXFToType(m_value->restype);
    if (kind == RTSHORT) {
        filer->writeInt(m_value->value.rint);
    } else if (kind == RTREAL) {
        filer->writeDouble(m_value->value.rreal);
    } else if (kind == RTLONG) {
        filer->writeLong(static_cast<long>(m_value->value.rlong));
    } else if (isIdKind(kind)) {
        TbDbObjectId id;
        id.setFromOldId(m_value->value.rlong);
        filer->writeObjectId(id);
    } else if (isTextKind(kind)) {
        filer->writeString(m_value->value.rstring);
    } else if (kind == RT3DPOINT || kind == RTPOINT) {
        for (double coordinate : m_value->value.rpoint)
            filer->writeDouble(coordinate);
    } else if (isNameKind(kind)) {
        filer->writeLong(static_cast<long>(m_value->value.rlname[0]));
        filer->writeLong(static_cast<long>(m_value->value.rlname[1]));
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSysVarUndoObject::dwgInFields(TbDbDwgFiler* filer)
{
    TbDbObject::dwgInFields(filer);
    const char* name = nullptr;
    filer->readString(name);
    if (name != nullptr)
        m_name = name;
    Kv::tbutRelRb(m_value);
    m_value = nullptr;
    int type = RTLISTEND;
    filer->readInt(&type);
    // Stored drawings carry this object too: a code that no node can hold gives no value.
    if (type == RTLISTEND || type < std::numeric_limits<int16_t>::min() || type > std::numeric_limits<int16_t>::max())
        return Kcad::eOk;
    m_value = Kv::tbutNewRb(type);
    const int kind = Kv::DXFToType(type);
    if (kind == RTSHORT) {
        int value = 0;
        filer->readInt(&value);
        m_value->value.rint = static_cast<int16_t>(value);
    } else if (kind == RTREAL) {
        filer->readDouble(&m_value->value.rreal);
    } else if (kind == RTLONG) {
        long value = 0;
        filer->readLong(&value);
        m_value->value.rlong = value;
    } else if (isIdKind(kind)) {
        TbDbObjectId id;
        filer->readObjectId(id);
        m_value->value.rlong = id.asOldId();
    } else if (isTextKind(kind)) {
        const char* text = nullptr;
        filer->readString(text);
        if (text != nullptr)
            Kv::tbutNewString(text, m_value->value.rstring);
    } else if (kind == RT3DPOINT || kind == RTPOINT) {
        for (double& coordinate : m_value->value.rpoint)
            filer->readDouble(&coordinate);
    } else if (isNameKind(kind)) {
        long words[2] = {};
        filer->readLong(&words[0]);
        filer->readLong(&words[1]);
        m_value->value.rlname[0] = words[0];
        m_value->value.rlname[1] = words[1];
    }
    return Kcad::eOk;
}

TbRxObject* makeTbDbSysVarUndoObject()
{
    return new TbDbSysVarUndoObject();
}
