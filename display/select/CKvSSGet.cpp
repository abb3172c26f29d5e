/*
 * Keeps named selection sets and edits their members. Creating a set makes an id record, flags it
 * as a set and files a member array under the record's word in one process-wide table. The calls
 * that free, measure, read or change a set first turn its name back into that array through
 * GetSSData, so a freed or foreign name is refused before any array is touched. The functions in
 * namespace Kv forward to the class.
 */
#include "display/select/CKvSSGet.h"

#include "database/core/ArxData.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdListDeleteDataManager.h"
#include "database/core/resbuf.h"

#include <memory>
#include <unordered_map>

namespace {

using MemberArray = TbArray<TbDbObjectId>;

// The member arrays of the live sets by the word of their record. Never destroyed: sets live until
// they are freed, which callers may do during the process's end.
std::unordered_map<long long, std::unique_ptr<MemberArray>>& sets()
{
    static auto* table = new std::unordered_map<long long, std::unique_ptr<MemberArray>>();
    return *table;
}

TbDbObjectId idOf(const long* name)
{
    TbDbObjectId id;
    Kv::tbdbGetObjectId(id, name);
    return id;
}

} // namespace

int CKvSSGet::tbedSSCreate(long (&name)[2], TbArray<TbDbObjectId>* members)
{
    KvIdList::stuId* record = KvIdList::NewId();
    const TbDbObjectId id = KvIdList::StuIdToId(record);
    KvIdList::SetSS(id, true);
    // The table's unique_ptr takes over members, so the caller must not delete the array
    // afterwards.
    sets()[id.asOldId()].reset(members != nullptr ? members : new MemberArray(0, 8));
    Kv::tbdbGetAdsName(name, id);
    return 0;
}

int CKvSSGet::GetSSData(const long* name, KvIdList::stuId*& record, TbArray<TbDbObjectId>*& members)
{
    record = nullptr;
    members = nullptr;
    const TbDbObjectId id = idOf(name);
    if (id.isNull())
        return kNoSet;
    record = KvIdList::IdToSutId(id);
    // Both the flag and the table must agree. record may already be set when the answer is kNoSet,
    // so callers go by the answer, not by the pointer.
    if (!KvIdList::IsSS(id))
        return kNoSet;
    auto found = sets().find(id.asOldId());
    if (found == sets().end())
        return kNoSet;
    members = found->second.get();
    return kOk;
}

int CKvSSGet::tbedSSFree(const long* name)
{
    KvIdList::stuId* record = nullptr;
    MemberArray* members = nullptr;
    if (GetSSData(name, record, members) != kOk)
        return kNoSet;
    // The id is taken before the record is given up, as the erase, the flag and the later lookup
    // all go by it. Erasing the table entry deletes the array, which ends the life of pointers
    // obtained from GetSSData.
    const TbDbObjectId id = KvIdList::StuIdToId(record);
    sets().erase(id.asOldId());
    KvIdList::SetSS(id, false);
    // A pooled record's word stops naming it; without the pool the record stays dead and unflagged.
    KvIdList::DeleteIdMem(record);
    if (KvIdListDeleteDataManager* pool = ArxData::Instance()->IdListDelDataMger()) {
        KvIdList::stuId* dead = KvIdList::IdToSutId(id);
        pool->Give(dead);
    }
    return kOk;
}

int CKvSSGet::tbedSSLength(const long* name, long* length)
{
    KvIdList::stuId* record = nullptr;
    MemberArray* members = nullptr;
    if (GetSSData(name, record, members) != kOk)
        return kNoSet;
    if (length != nullptr)
        *length = members->length();
    return kOk;
}

int CKvSSGet::tbedSSName(const long* name, long index, long (&entityName)[2])
{
    KvIdList::stuId* record = nullptr;
    MemberArray* members = nullptr;
    // Indices run from 0 to length - 1; one outside that range gets the same answer as an unknown
    // set.
    if (GetSSData(name, record, members) != kOk || index < 0 || index >= members->length())
        return kNoSet;
    Kv::tbdbGetAdsName(entityName, (*members)[static_cast<int>(index)]);
    return kOk;
}

int CKvSSGet::tbedSSDel(const long* entityName, const long* name)
{
    KvIdList::stuId* record = nullptr;
    MemberArray* members = nullptr;
    if (GetSSData(name, record, members) != kOk)
        return kNoSet;
    const TbDbObjectId entity = idOf(entityName);
    if (entity.isNull())
        return kNoSet;
    // Members may repeat, since the add calls do not look for duplicates: an entity added twice is
    // still in the set after one removal.
    const int at = members->find(entity);
    if (at < 0)
        return kNothing;
    members->removeAt(at);
    return kOk;
}

int CKvSSGet::tbedSSAdd(const long* name, TbArray<TbDbObjectId>* ids)
{
    KvIdList::stuId* record = nullptr;
    MemberArray* members = nullptr;
    if (GetSSData(name, record, members) != kOk)
        return kNoSet;
    if (ids != nullptr)
        members->append(*ids);
    return kOk;
}

int CKvSSGet::tbedSSAdd(const long* entityName, const long* name, long (&result)[2])
{
    // tbedSSCreate answers 0 for success, so its result is translated into the service's own
    // codes.
    if (name == nullptr)
        return tbedSSCreate(result, nullptr) == 0 ? kOk : kFailed;
    const TbDbObjectId entity = idOf(entityName);
    KvIdList::stuId* record = nullptr;
    MemberArray* members = nullptr;
    if (entity.isNull() || GetSSData(name, record, members) != kOk)
        return kNoSet;
    members->append(entity);
    result[0] = name[0];
    result[1] = name[1];
    return kOk;
}

size_t CKvSSGet::LiveSetCount()
{
    return sets().size();
}

namespace Kv {

int tbedSSGet(const char* mode, const void* point1, const void* point2, const resbuf* filter, long (&name)[2])
{
    // Zero words make the selection build a new set, and they are what the caller finds after a
    // failure.
    name[0] = 0;
    name[1] = 0;
    return CKvSSGet::Do(mode, point1, point2, filter, name, nullptr, nullptr, -1.0, false);
}

int tbedSSFree(const long* name)
{
    return CKvSSGet::tbedSSFree(name);
}

int tbedSSLength(const long* name, long* length)
{
    return CKvSSGet::tbedSSLength(name, length);
}

int tbedSSName(const long* name, long index, long (&entityName)[2])
{
    return CKvSSGet::tbedSSName(name, index, entityName);
}

int tbedSSDel(const long* entityName, const long* name)
{
    return CKvSSGet::tbedSSDel(entityName, name);
}

int tbedSSAdd(const long* entityName, const long* name, long (&result)[2])
{
    return CKvSSGet::tbedSSAdd(entityName, name, result);
}

} // namespace Kv
