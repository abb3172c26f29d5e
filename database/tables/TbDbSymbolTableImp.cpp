#include "database/tables/TbDbSymbolTableImp.h"

#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "database/tables/TbDbSymbolTableRecordImp.h"

#include <cassert>
#include <cstring>

TbDbSymbolTableImp::TbDbSymbolTableImp(TbDbSymbolTable* table)
    : TbDbObjectImp(table)
{
}

TbDbSymbolTableImp::~TbDbSymbolTableImp()
{
    if (m_liveIterator != nullptr) {
        assert(!"a symbol table was destroyed before its iterator");
        m_liveIterator->tableDestroyed();
    }
}

Kcad::ErrorStatus TbDbSymbolTableImp::getAt(const char* name, TbDbObjectId& id, bool openErased) const
{
    auto found = m_records.find(Kv::MakeNameKey(name));
    if (found == m_records.end())
        return Kcad::eKeyNotFound;
    if (!openErased && KvIdList::IsEraseFlag(found->second))
        return Kcad::eWasErased;
    id = found->second;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSymbolTableImp::getAt(
    const char* name, TbDbSymbolTableRecord*& record, TbDb::OpenMode mode, bool openErased) const
{
    auto found = m_records.find(Kv::MakeNameKey(name));
    if (found == m_records.end())
        return Kcad::eKeyNotFound;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenObjectOfClass(object, found->second, TbDbSymbolTableRecord::desc(), mode, openErased) != Kcad::eOk)
        return Kcad::eKeyNotFound;
    record = static_cast<TbDbSymbolTableRecord*>(object);
    return Kcad::eOk;
}

bool TbDbSymbolTableImp::has(const char* name) const
{
    return m_records.count(Kv::MakeNameKey(name)) != 0;
}

bool TbDbSymbolTableImp::has(TbDbObjectId id) const
{
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, true) != Kcad::eOk)
        return false;
    bool found = false;
    if (object->isKindOf(TbDbSymbolTableRecord::desc())) {
        KvStringA name;
        static_cast<TbDbSymbolTableRecord*>(object)->getName(name);
        found = has(name.c_str());
    }
    object->close();
    return found;
}

int TbDbSymbolTableImp::getSize() const
{
    return Kv::CountNotErased(m_records);
}

Kcad::ErrorStatus TbDbSymbolTableImp::newIterator(
    TbDbSymbolTableIteratorImp*& imp, bool atBeginning, bool skipErased) const
{
    if (!m_iteratorFree)
        return Kcad::eTableBeingIterated;
    imp = new TbDbSymbolTableIteratorImp(const_cast<TbDbSymbolTableImp*>(this));
    imp->start(atBeginning, skipErased);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSymbolTableImp::add(TbDbObjectId& id, TbDbSymbolTableRecord* record)
{
    if (record == nullptr)
        return Kcad::eInvalidInput;
    KvStringA name;
    record->getRecordImp()->getName(name);
    if (name.empty() || name == "*U" || name == "*u") {
        name = CreateAnonymity(nullptr, nullptr);
        record->setName(name.c_str());
    }
    TbDbDatabase* db = database();
    if (db == nullptr)
        return Kcad::eNotInDatabase;
    KvStringA key = Kv::MakeNameKey(name.c_str());
    // One search: the place found is where the key goes (adding the object touches no names).
    const auto place = m_records.lower_bound(key);
    if (place != m_records.end() && place->first == key)
        return Kcad::eDuplicateName;
    TbDbObjectId added;
    const Kcad::ErrorStatus status = db->addTbDbObject(added, record);
    if (status != Kcad::eOk)
        return status;
    m_records.emplace_hint(place, std::move(key), added);
    record->getRecordImp()->SetSymbolTable(this);
    record->setOwnerId(objectId(), db);
    id = added;
    return Kcad::eOk;
}

bool TbDbSymbolTableImp::ModifyRecordName(KvStringA oldName, KvStringA& newName)
{
    if (!oldName.empty() && Kv::IsSameNameKey(oldName.c_str(), newName.c_str()))
        return true;
    if (!m_iteratorFree)
        return false;
    KvStringA newKey = Kv::MakeNameKey(newName.c_str());
    if (newKey.empty()) {
        newName = CreateAnonymity(nullptr, nullptr);
        newKey = newName;
    }
    auto old = m_records.find(Kv::MakeNameKey(oldName.c_str()));
    if (old == m_records.end() || m_records.count(newKey) != 0)
        return false;
    const TbDbObjectId id = old->second;
    m_records.erase(old);
    m_records.emplace(std::move(newKey), id);
    return true;
}

KvStringA TbDbSymbolTableImp::CreateAnonymity(const char* prefix, int* counter) const
{
    return Kv::CreateAnonymity(m_records, prefix, counter);
}

int TbDbSymbolTableImp::GetAnonymityMaxNum(const char* prefix) const
{
    return Kv::GetAnonymityMaxNum(m_records, prefix);
}

bool TbDbSymbolTableImp::IsAnonymity(const char* name)
{
    return name != nullptr && name[0] == '*';
}
