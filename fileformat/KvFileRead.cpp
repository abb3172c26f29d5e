/*
 * Rebuilds a drawing database from a stream in two phases. Do first reads the sections in stream
 * order, while objects are filed under their file ids and the places that still hold file ids are
 * queued. Once the last section is in, the Relpace passes walk the queues and write database ids
 * into the objects. Both phases share the object map and the queues, which is what lets a record
 * refer to an object that comes later in the stream. Handles are settled as the records arrive,
 * because one pass finds its objects by handle.
 */
#include "fileformat/KvFileRead.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvFileRelpaceIdFilter.h"
#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/KvTbut.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbXrecord.h"
#include "database/curves/VUVAZAComputeViewCenterPoint.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbRegAppTable.h"
#include "database/tables/TbDbRegAppTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "fileformat/KvFileBlockTableRecord.h"
#include "fileformat/KvFileDictionary.h"
#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileResbufObject.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileSymbolTable.h"
#include "fileformat/KvFileSystemVariable.h"
#include "fileformat/KvStream.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>

#include <cstdlib>
#include <list>

namespace {

void releaseExData(KvFileRead::ExDataMap& exData)
{
    // The map holds raw pointers, so the entries are deleted by hand. Clearing it afterwards
    // leaves no dangling pointers, and a second call on the same map does nothing.
    for (auto& entry : exData)
        delete entry.second;
    exData.clear();
}

} // namespace

KvFileRead::KvFileRead(KvStream* stream, TbDbDatabase* database, KvFileProgress* progress, void*)
    : m_progress(progress)
    , m_stream(stream)
    , m_database(database)
{
}

KvFileRead::~KvFileRead()
{
    // This is the one fix-up list whose maps hold raw pointers; the others free themselves through
    // unique_ptr. RelpaceExDataId leaves the entries in place, so they are deleted here whether or
    // not that pass ran.
    for (auto& entry : m_exDataFixUps)
        releaseExData(entry.second);
}

void KvFileRead::SetEntityFileVersion(int version)
{
    if (version == 2)
        version = 1;
    m_entityFileVersion = static_cast<TbDb::TbDbKvEntityFileVersion>(version);
    // The test comes after the mapping above and is strict: 11 is not newer, 12 is.
    m_newerVersion = version > TbDb::kKvEntityFileVersion11;
}

void KvFileRead::AddRecordId(RecordMap map, long long fileId, const TbDbObjectId& id)
{
    // A map outside the enum is ignored. File id 0 is not refused here, but such an entry is never
    // found, since FindRecordId answers 0 with the null id before it looks.
    if (map >= 0 && map < kRecordMapCount)
        m_recordMaps[map].try_emplace(fileId, id);
}

TbDbObjectId KvFileRead::FindRecordId(RecordMap map, long long fileId) const
{
    if (fileId == 0 || map < 0 || map >= kRecordMapCount)
        return TbDbObjectId::kNull;
    const auto found = m_recordMaps[map].find(fileId);
    return found != m_recordMaps[map].end() ? found->second : TbDbObjectId::kNull;
}

void KvFileRead::AddObjectId(long long fileId, const TbDbObjectId& id)
{
    if (fileId != 0)
        m_objects.try_emplace(fileId, id);
}

TbDbObjectId KvFileRead::FindObjectId(long long fileId) const
{
    if (fileId == 0)
        return TbDbObjectId::kNull;
    const auto found = m_objects.find(fileId);
    return found != m_objects.end() ? found->second : TbDbObjectId::kNull;
}

void KvFileRead::AddEntityInfo(long long fileId, unsigned int size)
{
    m_entityInfo.try_emplace(fileId, size);
}

bool KvFileRead::FindEntityInfo(long long fileId, unsigned int& size) const
{
    const auto found = m_entityInfo.find(fileId);
    if (found == m_entityInfo.end())
        return false;
    size = found->second;
    return true;
}

void KvFileRead::AddLastRelpaceId(const TbDbObjectId& id, std::vector<long long>* fileIds)
{
    // Ownership is taken before the tests, so a list that is dropped for a null id is still freed.
    // The other recording methods that take a list pointer do the same.
    std::unique_ptr<std::vector<long long>> owned(fileIds);
    if (!id.isNull() && owned != nullptr)
        (m_pTempFixUps != nullptr ? *m_pTempFixUps : m_idFixUps).emplace_back(id, std::move(owned));
}

CDoKvFileReadTempRelpaceId::CDoKvFileReadTempRelpaceId(KvFileRead* read)
    : m_pRead(read)
{
    // The list of an enclosing scope is remembered, so scopes can nest: the innermost one
    // collects, and its end hands collecting back to the one around it.
    if (m_pRead != nullptr) {
        m_pSaved = m_pRead->m_pTempFixUps;
        m_pRead->m_pTempFixUps = &m_fixUps;
    }
}

CDoKvFileReadTempRelpaceId::~CDoKvFileReadTempRelpaceId()
{
    if (m_pRead == nullptr)
        return;
    // RelpaceObjectId works on m_idFixUps alone, so the scope's list is swapped in for one run and
    // the reader's own list is swapped back. With 5 entries pending in the reader and 2 in the
    // scope, the pass sees just the 2, and the 5 wait for the end of Do.
    m_pRead->m_pTempFixUps = m_pSaved;
    m_fixUps.swap(m_pRead->m_idFixUps);
    m_pRead->RelpaceObjectId();
    m_fixUps.swap(m_pRead->m_idFixUps);
}

void KvFileRead::AddLastRelpaceInnerFileId(const TbDbObjectId& id, std::vector<long long>* fileIds)
{
    std::unique_ptr<std::vector<long long>> owned(fileIds);
    if (!id.isNull() && owned != nullptr)
        m_innerFileIdFixUps.emplace_back(id, std::move(owned));
}

void KvFileRead::ClaimHandle(TbDbObject* object, const TbDbHandle& handle)
{
    TbDbDatabaseImp* imp = m_database != nullptr ? m_database->GetInteriorData() : nullptr;
    TbDbHandleTable* handles = imp != nullptr ? imp->handleTable() : nullptr;
    if (object == nullptr || handles == nullptr || handle.isNull())
        return;
    const TbDbObjectId holder = handles->GetId(handle);
    const TbDbObjectId own = object->objectId();
    // The object already holds the handle its record carries, so nothing has to move.
    if (!holder.isNull() && holder == own)
        return;
    if (!holder.isNull()) {
        // The erase is test and update in one. A result of 0 means that the holder is not a
        // built-in record, so it keeps the handle; otherwise the handle stops counting as a
        // built-in's before its holder is moved away.
        if (m_builtInHandles.erase(uint64_t(handle)) == 0)
            return;
        imp->MoveHandleHolder(handle);
        m_builtInsMoved = true;
    }
    // Only an object already in the database has a valid id; for a new one, freeing the handle is
    // all that is done here. Example: built-in A holds 16 and its record carries 47, held by
    // built-in B. B moves to a fresh handle, 16 leaves the set because A gives it up, and A takes
    // 47.
    if (own.isValid()) {
        TbDbHandle current;
        object->getAcDbHandle(current);
        m_builtInHandles.erase(uint64_t(current));
        imp->GiveHandle(own, handle);
    }
}

void KvFileRead::AddLastRelpaceHandle(const TbDbObjectId& id, std::vector<TbDbHandle>* handles)
{
    std::unique_ptr<std::vector<TbDbHandle>> owned(handles);
    if (!id.isNull() && owned != nullptr)
        m_handleFixUps.emplace_back(id, std::move(owned));
}

void KvFileRead::AddLastRelpaceExDataId(const TbDbObjectId& id, ExDataMap* exData)
{
    if (exData == nullptr)
        return;
    if (id.isNull()) {
        releaseExData(*exData);
        return;
    }
    // The entries move into the list, but the map object itself stays the caller's. It is cleared
    // because a moved-from map has no guaranteed content.
    m_exDataFixUps.emplace_back(id, std::move(*exData));
    exData->clear();
}

void KvFileRead::AddLastRelpaceExRecordId(const TbDbObjectId& id, KvFileObject::stuLastRelpaceIdResbuf* data)
{
    std::unique_ptr<KvFileObject::stuLastRelpaceIdResbuf> owned(data);
    if (!id.isNull() && owned != nullptr)
        m_xrecordFixUps.emplace_back(id, std::move(owned));
}

void KvFileRead::AddLastRelpaceSysVarId(const std::vector<long long>& fileIds)
{
    // The list is copied, and a later call replaces an earlier one: there is one set of system
    // variables, so no object id goes with it.
    m_sysVarFileIds = fileIds;
}

void KvFileRead::AddLastRelpaceSysVarExDataId(KvFileObject::stuLastRelpaceIdResbuf* data)
{
    m_sysVarData.reset(data);
}

void KvFileRead::AddErase(const TbDbObjectId& id)
{
    if (!id.isNull())
        m_erase.push_back(id);
}

namespace {

// Writes the object into a swapping filer, gives its id items the ids in order and reads it back.
void swapIds(TbDbObject* object, const TbArray<TbDbObjectId>& ids, TbDb::TbDbKvEntityFileVersion version)
{
    if (object == nullptr)
        return;
    KvFileRelpaceIdFilter filer(version);
    object->dwgOut(&filer);
    // The ids are matched by position with the id items dwgOut wrote. Callers therefore keep a
    // null id in the list for each reference they cannot resolve; leaving it out would shift every
    // id after it onto the wrong field.
    filer.replaceId(ids);
    // The filer has to be rewound, as dwgIn must start at the first field that dwgOut wrote.
    filer.seek(0, 0);
    object->dwgIn(&filer);
}

// Replaces each file id of the list by the word of its database id (0 for none).
void mapInPlace(const KvFileRead& read, std::vector<long long>& fileIds)
{
    // The result overwrites its own input, so a list may go through here only once: a second run
    // would look up database words as if they were file ids.
    for (long long& value : fileIds)
        value = read.FindObjectId(value).asOldId();
}

template <class Table, class Section> int readTable(TbDbDatabase* database, const TbRxClass* recordClass, int code)
{
    Table* table = nullptr;
    if (database == nullptr || database->getSymbolTable(table, TbDb::kForWrite) != Kcad::eOk || table == nullptr)
        return code;
    // The section's status is held until the table is closed, so the table does not stay open for
    // write when the section fails.
    const int status = Section(table, recordClass).Read();
    table->close();
    return status;
}

} // namespace

int KvFileRead::Do()
{
    KvFileObject::InitReadStatus(this);
    if (m_stream == nullptr)
        return KvStream::kReadFailed;
    KvFileHead head;
    int version = 6, revision = 2;
    unsigned long long maxHandle = 0;
    TbDb::TbDbKvEntityFileVersion entityVersion {};
    bool floatReals = false, points2d = true;
    TbDbExtents* extents = nullptr;
    int status
        = head.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, nullptr);
    // Owned from here on, before the status is looked at, so that the early returns below free the
    // extents too.
    std::unique_ptr<TbDbExtents> ownedExtents(extents);
    if (status != 0)
        return status;
    // The stream learns from the head how reals and points are stored, so this has to come before
    // the sections that follow the head.
    m_stream->Init(floatReals, points2d);
    SetEntityFileVersion(entityVersion);
    m_formatVersion = version;
    // Runs a second time now that this reader holds the file's entity and format versions; the
    // first call saw the defaults.
    KvFileObject::InitReadStatus(this);
    if (version < 1 || version > 6)
        return KvFileStatus::kUnknownVersion;
    if (revision < 1 || revision > 2)
        return KvFileStatus::kUnknownRevision;
    if (maxHandle == 0)
        return KvFileStatus::kNoLargestHandle;
    void* image = nullptr;
    unsigned short imageSize = 0;
    // The preview is read to bring the stream to the next section, and its bytes are not kept.
    // They are freed before the status is tested, which covers the error return as well; free
    // accepts null.
    status = KvFilePrvViewImageData().Read1(image, imageSize);
    std::free(image);
    if (status != 0)
        return status;
    if (m_database == nullptr)
        return KvFileStatus::kNoDatabase;
    // The counter starts at the file's largest handle, so that fresh handles given out during the
    // read, such as those of moved built-in records, do not land on handles that records still to
    // come carry.
    m_database->GetInteriorData()->SetCurrentMaxHandle(maxHandle);
    m_builtInHandles.clear();
    m_builtInsMoved = false;
    // The snapshot has to be taken before the first table is read. Later the table would also hold
    // handles of the file's records, and ClaimHandle could no longer tell the two kinds apart.
    if (TbDbHandleTable* handles = m_database->GetInteriorData()->handleTable())
        for (const TbDbHandle& handle : handles->Handles())
            m_builtInHandles.insert(uint64_t(handle));
    KvFileEnd().ReadDisplayDataSize();
    if ((status = KvFileEnd().Read()) != 0)
        return status;

    // These guards are named variables so that they last until Do returns. They cover the fix-up
    // passes as well as the sections, since the passes open and rewrite objects too.
    CNoAutoUpdateGraphicsManager noGraphicsUpdate(m_database);
    CNoRecordUndoManager noUndo(m_database->undoController(), true);
    CTempDisableTbDbAbstractViewTableRecordCloseEvent noViewEvents;
    CDisableAssertWrite noWriteChecks;
    CDisableCloseOption noCloseProcessing;
    CDisableAssertRead noReadChecks;
    CDisableSetDefValForAddObject noDefaults;

    using Simple = KvFileSymbolTable;
    // The chain stops at the first section that fails, with its code in status. The order is that
    // of the stream and also serves the records: linetypes find their text styles already read,
    // and layers find their linetypes.
    if ((status
            = readTable<TbDbRegAppTable, Simple>(m_database, TbDbRegAppTableRecord::desc(), KvFileStatus::kRegAppTable))
            != 0
        || (status = readTable<TbDbTextStyleTable, KvFileTextStyleTable>(
                m_database, TbDbTextStyleTableRecord::desc(), KvFileStatus::kTextStyleTable))
            != 0
        || (status = readTable<TbDbLinetypeTable, KvFileLinetypeTable>(
                m_database, TbDbLinetypeTableRecord::desc(), KvFileStatus::kLinetypeTable))
            != 0
        || (status = readTable<TbDbLayerTable, KvFileLayerTable>(
                m_database, TbDbLayerTableRecord::desc(), KvFileStatus::kLayerTable))
            != 0
        || (status = readTable<TbDbBlockTable, KvFileBlockTable>(
                m_database, TbDbBlockTableRecord::desc(), KvFileStatus::kBlockTable))
            != 0
        || (status = readTable<TbDbDimStyleTable, KvFileDimStyleTable>(
                m_database, TbDbDimStyleTableRecord::desc(), KvFileStatus::kDimStyleTable))
            != 0
        || (status = readTable<TbDbViewportTable, KvFileViewportTable>(
                m_database, TbDbViewportTableRecord::desc(), KvFileStatus::kViewportTable))
            != 0)
        return status;
    {
        // The block around the dictionary closes it before the block records are read.
        TbDbObjectPointer<TbDbDictionary> root(m_database->namedObjectsDictionaryId(), TbDb::kForWrite);
        if (root.openStatus() != Kcad::eOk)
            return KvFileStatus::kNamedObjectsDictionary;
        if ((status = KvFileDictionary(root.object()).Read(nullptr, nullptr)) != 0)
            return status;
    }
    if ((status = KvFileBlockTableRecord().Read()) != 0 || (status = KvFileSystemVariable().Read()) != 0)
        return status;
    // Records keep the handles they had; new objects must come after every one of them.
    uint64_t current = 0;
    m_database->GetInteriorData()->GetCurrentMaxHandle(current);
    // A built-in record moved off a handle of the file and then reused by the file's record of its
    // name gives its fresh handle back: the counter returns to the largest handle held, so that a
    // drawing read again gets the handle seed it was written with.
    if (m_builtInsMoved) {
        // Handles at or above the threshold are left out, so one very large handle does not drag
        // the counter up with it. Example: the head gives 500, moved records pushed the counter to
        // 503, and the largest handle now held is 480; the counter goes back to 500.
        uint64_t held = 0;
        if (TbDbHandleTable* handles = m_database->GetInteriorData()->handleTable())
            for (const TbDbHandle& handle : handles->Handles())
                if (uint64_t(handle) < TbDbHandleTable::kCounterThreshold)
                    held = std::max<uint64_t>(held, uint64_t(handle));
        current = std::max<uint64_t>(maxHandle, held);
    }
    // The largest handle noted from the records counts as well, in case it exceeds the head's
    // value: with a counter of 500 and a record that carried 512, the result is 512.
    m_database->GetInteriorData()->SetCurrentMaxHandle(std::max<uint64_t>(current, m_largestHandleRead));

    // The passes need the complete object map, so they wait for the last section. Erasing comes
    // after them because they still open objects by id, and the view is set up last, from the
    // finished database.
    RelpaceObjectInnerFileId();
    RelpaceObjectId();
    RelpaceObjectHandle();
    RelpaceExDataId();
    RelpaceExRcordId();
    RelpaceSysVarId();
    RelpaceSysVarExDataId();
    EraseTmpObject();
    InitViewport();
    // Each skipped record has its line (counted as an object skipped); the sum is a note beside them.
    if (m_skippedRecords != 0) {
        KvStringA line;
        line.Format("KvFileRead: %zu records of classes this reader does not know skipped", m_skippedRecords);
        Kv::writeLog(line.c_str(), Kv::kLogAlways);
    }

    // If the current space cannot be opened or is not a block table record, the head's extents are
    // simply dropped on return.
    KvIdListDirectWriteObject space(m_database->currentSpaceId());
    if (space.GetObject() != nullptr && space.GetObject()->isKindOf(TbDbBlockTableRecord::desc()))
        static_cast<TbDbBlockTableRecord*>(space.GetObject())->blockImp()->setExtents(ownedExtents.get());
    return 0;
}

void KvFileRead::RelpaceObjectInnerFileId()
{
    // The list is handed to the entity as a whole, without a trip through a filer. Ids that find
    // no object stay in it as null ids, so its length and order match the file; objects that are
    // not entities are passed over.
    for (auto& [id, fileIds] : m_innerFileIdFixUps) {
        std::list<TbDbObjectId> ids;
        for (long long fileId : *fileIds)
            ids.push_back(mapFileId(fileId));
        KvIdListDirectWriteObject write(id);
        TbDbObject* object = write.GetObject();
        if (object != nullptr && object->isKindOf(TbDbEntity::desc()))
            static_cast<TbDbEntity*>(object)->SetInnerFileListId(&ids);
    }
}

void KvFileRead::RelpaceObjectId()
{
    // Example: for the file ids 7, 0 and 9, where no record carried 9, the list becomes the id of
    // 7, null, null. An object that cannot be opened is skipped, since swapIds returns on null.
    for (auto& [id, fileIds] : m_idFixUps) {
        TbArray<TbDbObjectId> ids;
        for (long long fileId : *fileIds)
            ids.append(mapFileId(fileId));
        KvIdListDirectWriteObject write(id);
        swapIds(write.GetObject(), ids, m_entityFileVersion);
    }
}

void KvFileRead::RelpaceObjectHandle()
{
    for (auto& [id, handles] : m_handleFixUps) {
        TbArray<TbDbObjectId> ids;
        for (const TbDbHandle& handle : *handles) {
            TbDbObjectId found;
            // These references are looked up in the database and not in the file-id map. A failed
            // lookup resets the id, so that the position holds null and not whatever the call left
            // there.
            if (handle.isNull() || m_database->getAcDbObjectId(found, false, handle) != Kcad::eOk)
                found = TbDbObjectId();
            ids.append(found);
        }
        KvIdListDirectWriteObject write(id);
        swapIds(write.GetObject(), ids, m_entityFileVersion);
    }
}

void KvFileRead::RelpaceExDataId()
{
    for (auto& [id, exData] : m_exDataFixUps) {
        TbDbXDataMap accepted;
        for (auto& [name, data] : exData) {
            mapInPlace(*this, data->fileIds);
            if (KvFileResbufObject::RelpaceResbufId(data->chain, data->fileIds)) {
                accepted[name] = data->chain;
                // The chain now belongs to the accepted map, and clearing the pointer keeps the
                // entry from holding it too. A chain that RelpaceResbufId turns down stays with
                // its entry.
                data->chain = nullptr;
            }
        }
        KvIdListDirectWriteObject write(id);
        // Without an object to take them, the accepted chains have no owner left, because their
        // entries were cleared above, so they are released here.
        if (write.GetObject() != nullptr)
            write.GetObject()->SetInnerExData(&accepted);
        else
            for (auto& entry : accepted)
                Kv::tbutRelRb(entry.second);
    }
}

void KvFileRead::RelpaceExRcordId()
{
    for (auto& [id, data] : m_xrecordFixUps) {
        mapInPlace(*this, data->fileIds);
        if (!KvFileResbufObject::RelpaceResbufId(data->chain, data->fileIds))
            continue;
        KvIdListDirectWriteObject write(id);
        // The chain changes hands only if the object opens and really is an xrecord; otherwise it
        // stays with the queued data, which the reader owns.
        if (write.GetObject() != nullptr && write.GetObject()->isKindOf(TbDbXrecord::desc())) {
            static_cast<TbDbXrecord*>(write.GetObject())->SetInnerData(data->chain);
            data->chain = nullptr;
        }
    }
}

void KvFileRead::RelpaceSysVarId()
{
    KvDabebaseSystemVariable* variables = m_database->GetInteriorData()->SysVar();
    // An empty list means that no ids were recorded, and the variables are left as they are.
    if (m_sysVarFileIds.empty() || variables == nullptr)
        return;
    TbArray<TbDbObjectId> ids;
    for (long long fileId : m_sysVarFileIds)
        ids.append(mapFileId(fileId));
    // The same exchange as in swapIds, written out because the variables are reached directly
    // instead of being opened by id. The recorded ids must follow the order in which dwgOutFields
    // writes its id items.
    KvFileRelpaceIdFilter filer(m_entityFileVersion);
    variables->dwgOutFields(&filer);
    filer.replaceId(ids);
    filer.seek(0, 0);
    variables->dwgInFields(&filer);
}

void KvFileRead::RelpaceSysVarExDataId()
{
    KvDabebaseSystemVariable* variables = m_database->GetInteriorData()->SysVar();
    if (m_sysVarData == nullptr || variables == nullptr)
        return;
    mapInPlace(*this, m_sysVarData->fileIds);
    if (KvFileResbufObject::RelpaceResbufId(m_sysVarData->chain, m_sysVarData->fileIds))
        variables->SetInnerExData(m_sysVarData->chain);
}

void KvFileRead::EraseTmpObject()
{
    for (const TbDbObjectId& id : m_erase) {
        TbDbObject* object = nullptr;
        // An object that does not open is passed over, and the rest of the list is still erased.
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite) != Kcad::eOk || object == nullptr)
            continue;
        object->erase(true);
        object->close();
    }
}

void KvFileRead::InitViewport()
{
    // Stays null when the current layout cannot be opened, and is passed on like that to the
    // bounds calculation. The inner block closes the layout before anything else is opened.
    TbDbObjectId layoutBlock;
    {
        TbDbObjectPointer<TbDbLayout> layout(m_database->currentLayoutId(), TbDb::kForRead);
        if (layout.openStatus() == Kcad::eOk)
            layoutBlock = layout->getBlockTableRecordId();
    }
    // Keeps the view from having no size: 0 and 0.0004 both become 0.001, while 25 passes through.
    // Only the magnitude is tested, so -5 would stay -5.
    auto atLeast = [](double value) { return std::fabs(value) <= 0.001 ? 0.001 : value; };
    TbDbObjectId activeId;
    {
        TbDbViewportTable* table = nullptr;
        if (m_database->getSymbolTable(table, TbDb::kForRead) == Kcad::eOk && table != nullptr) {
            // The result is not checked here: activeId keeps its null value when there is no such
            // record, and the test below catches that.
            table->getAt("*Active", activeId);
            table->close();
        }
    }
    TbDbObjectPointer<TbDbViewportTableRecord> active(activeId, TbDb::kForRead);
    if (activeId.isNull() || active.openStatus() != Kcad::eOk) {
        double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
        // With no bounds to frame, the current view stays as it was.
        if (!Kv::GetTbDbDatabaseBound(m_database, minX, minY, minZ, maxX, maxY, maxZ, layoutBlock))
            return;
        TbDbObjectPointer<TbDbViewportTableRecord> current(m_database->getCurrentViewportId(), TbDb::kForWrite);
        if (current.openStatus() != Kcad::eOk)
            return;
        // Example: bounds from (10, 20) to (50, 40) give width 40, height 20 and centre (30, 30).
        // A drawing that is a single point still gets a view of 0.001 by 0.001.
        current->setWidth(atLeast(std::fabs(maxX - minX)));
        current->setHeight(atLeast(std::fabs(maxY - minY)));
        current->setCenterPoint(TbGePoint2d(minX + (maxX - minX) * 0.5, minY + (maxY - minY) * 0.5));
        return;
    }
    // The values are copied out because the record may have to be closed before they are written
    // to the current viewport.
    const double width = atLeast(active->width());
    const double height = atLeast(active->height());
    const double twist = active->viewTwist();
    TbGePoint2d centre = active->centerPoint();
    // Looking along +Z the target moves the centre, turned back by the view's twist. Any other
    // direction projects the stored centre into the drawing's plane at the view's elevation.
    if (active->viewDirection() == TbGeVector3d::kZAxis) {
        // Example: with a twist of 90 degrees c is 0 and s is -1, so a target of (10, 0) adds (0,
        // -10), and a centre of (5, 5) becomes (5, -5).
        const TbGePoint3d target = active->target();
        const double c = std::cos(-twist), s = std::sin(-twist);
        centre.set(centre.x + target.x * c - target.y * s, centre.y + target.x * s + target.y * c);
    } else {
        centre = Kv::VUVAZAComputeViewCenterPoint_Do(
            centre, active->viewDirection(), twist, active->target(), active->elevation());
    }
    // When the current viewport is the active record itself, it is still open for read, which
    // would make the open for write below fail.
    if (m_database->getCurrentViewportId() == activeId)
        active.close();
    TbDbObjectPointer<TbDbViewportTableRecord> current(m_database->getCurrentViewportId(), TbDb::kForWrite);
    if (current.openStatus() != Kcad::eOk)
        return;
    // Direction and target are not copied over, since their effect is already worked into the
    // centre.
    current->setViewTwist(twist);
    current->setWidth(width);
    current->setHeight(height);
    current->setCenterPoint(centre);
}
