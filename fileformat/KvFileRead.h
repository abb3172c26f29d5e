#pragma once

#include "database/core/TbDb.h"
#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObjectId.h"
#include "fileformat/KvFileObject.h"
#include "foundation/KvStringA.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class KvFileProgress;
class KvStream;
class TbDbDatabase;
class TbDbObject;

// Reads the inner stream of a web drawing file into a drawing database. The stream, the database
// and the progress object are borrowed.
//
// While the sections are read, the reader collects what the file ids of the stream stand for (the
// record maps of the tables, the object map, the entity-info sizes) and every place that still
// names objects by file id (the fix-up lists); the ids are put in once every object exists. File
// ids are only ever looked up here: none is taken for an object id.
class KvFileRead {
public:
    // The tables whose records the record maps hold.
    enum RecordMap { kLayerMap, kLinetypeMap, kTextStyleMap, kDimStyleMap, kViewportMap, kBlockRecordMap, kRecordMapCount };

    using ExDataMap = std::map<KvStringA, KvFileObject::stuLastRelpaceIdResbuf*>;

    KvFileRead(KvStream* stream, TbDbDatabase* database, KvFileProgress* progress, void* = nullptr);
    virtual ~KvFileRead();
    KvFileRead(const KvFileRead&) = delete;
    KvFileRead& operator=(const KvFileRead&) = delete;

    // Reads the whole inner stream into the database: head (format version 1 to 6 or 3264, revision
    // 1 to 2 or 3265, largest handle not 0 or 3266), preview, trailer and entity-info table, the
    // seven table sections (3251 to 3257 for a table that cannot be had), the named-objects
    // dictionary (3258), block records and system variables; then the fix-up passes put the
    // database's ids where the records named objects by file id, and the placeholders are erased.
    // 0 or the first error (the codes are KvFileStatus's; kNoDatabase without a database); after an
    // error no pass has run and every id read is still null.
    int Do();

    KvStream* GetStream() const { return m_stream; }
    TbDbDatabase* GetDatabase() const { return m_database; }
    // The entity file version the file's head gives (0 before the head is read).
    TbDb::TbDbKvEntityFileVersion GetEntityFileVersion() const { return m_entityFileVersion; }
    // Takes the head's entity file version (a stored 2 counts as 1) and notes whether it is newer
    // than this reader's own (11).
    void SetEntityFileVersion(int version);
    bool IsNewerVersion() const { return m_newerVersion; }
    // The head's format version (6 until a head is read); it selects the older section forms.
    int GetFormatVersion() const { return m_formatVersion; }
    void SetFormatVersion(int version) { m_formatVersion = version; }
    // The trailer's display-data size (kept, not used).
    void setDisplayDataSize(unsigned int size) { m_displayDataSize = size; }
    unsigned int getDisplayDataSize() const { return m_displayDataSize; }

    // Record maps: the first entry of a file id wins; an unknown or 0 file id finds the null id.
    void AddRecordId(RecordMap map, long long fileId, const TbDbObjectId& id);
    TbDbObjectId FindRecordId(RecordMap map, long long fileId) const;
    // The object map of every object read with a file id (first entry wins).
    void AddObjectId(long long fileId, const TbDbObjectId& id);
    TbDbObjectId FindObjectId(long long fileId) const;
    // The entity-info table: the size of an object's own fields by its file id (first entry wins).
    void AddEntityInfo(long long fileId, unsigned int size);
    bool FindEntityInfo(long long fileId, unsigned int& size) const;
    size_t GetEntityInfoCount() const { return m_entityInfo.size(); }

    // Recording operations of the section and object readers; each takes ownership of what it is
    // given. A list for a null object is dropped.
    void AddLastRelpaceId(const TbDbObjectId& id, std::vector<long long>* fileIds);
    void AddLastRelpaceInnerFileId(const TbDbObjectId& id, std::vector<long long>* fileIds);
    void AddLastRelpaceHandle(const TbDbObjectId& id, std::vector<TbDbHandle>* handles);
    void AddLastRelpaceExDataId(const TbDbObjectId& id, ExDataMap* exData);
    void AddLastRelpaceExRecordId(const TbDbObjectId& id, KvFileObject::stuLastRelpaceIdResbuf* data);
    void AddLastRelpaceSysVarId(const std::vector<long long>& fileIds);
    void AddLastRelpaceSysVarExDataId(KvFileObject::stuLastRelpaceIdResbuf* data);
    // An object read only to be discarded: erased when reading ends.
    void AddErase(const TbDbObjectId& id);
    // Notes a handle a record carried, so that objects made after the read never reuse one.
    void NoteHandle(unsigned long long handle) { m_largestHandleRead = std::max(m_largestHandleRead, handle); }
    // Before a record's object is added (or, for a record reused by name, kept) under the record's
    // handle: an object of the drawing the read began with (the built-in records of a new drawing)
    // that holds the handle moves to a fresh one, and a reused object takes the handle, so that
    // every object of the file keeps its own. A handle an earlier record of the file took stays
    // that record's.
    void ClaimHandle(TbDbObject* object, const TbDbHandle& handle);
    // The index of the next object record among those of this read, counting from 0.
    long long NextRecordIndex() { return m_recordsRead++; }
    // True the first time only: the innermost record of a failed read names itself, the records
    // around it do not repeat the line.
    bool TakeFailureLine() { return !std::exchange(m_failureNamed, true); }
    // Notes a record of a newer writer skipped as of an unknown class; Do logs the count.
    void NoteSkippedRecord() { ++m_skippedRecords; }
    size_t GetSkippedRecords() const { return m_skippedRecords; }

    template <class T> using FixUps = std::vector<std::pair<TbDbObjectId, std::unique_ptr<T>>>;
    const FixUps<std::vector<long long>>& GetIdFixUps() const { return m_idFixUps; }
    const FixUps<std::vector<long long>>& GetInnerFileIdFixUps() const { return m_innerFileIdFixUps; }
    const FixUps<std::vector<TbDbHandle>>& GetHandleFixUps() const { return m_handleFixUps; }
    const std::vector<std::pair<TbDbObjectId, ExDataMap>>& GetExDataFixUps() const { return m_exDataFixUps; }
    const FixUps<KvFileObject::stuLastRelpaceIdResbuf>& GetXrecordFixUps() const { return m_xrecordFixUps; }
    const std::vector<long long>& GetSysVarFileIds() const { return m_sysVarFileIds; }
    const KvFileObject::stuLastRelpaceIdResbuf* GetSysVarData() const { return m_sysVarData.get(); }
    const std::vector<TbDbObjectId>& GetEraseList() const { return m_erase; }

private:
    friend class CDoKvFileReadTempRelpaceId;

    // The database's id of a file id: the null id for 0 and for ids no record carried.
    TbDbObjectId mapFileId(long long fileId) const { return FindObjectId(fileId); }
    void RelpaceObjectInnerFileId();
    void RelpaceObjectId();
    void RelpaceObjectHandle();
    void RelpaceExDataId();
    void RelpaceExRcordId();
    void RelpaceSysVarId();
    void RelpaceSysVarExDataId();
    void EraseTmpObject();
    // Sets the current view up from "*Active", or to frame the current layout's extents without it.
    void InitViewport();

    KvFileProgress* m_progress;
    KvStream* m_stream;
    TbDbDatabase* m_database;
    TbDb::TbDbKvEntityFileVersion m_entityFileVersion = static_cast<TbDb::TbDbKvEntityFileVersion>(0);
    bool m_newerVersion = false;
    int m_formatVersion = 6;
    unsigned int m_displayDataSize = 0;
    std::map<long long, TbDbObjectId> m_recordMaps[kRecordMapCount];
    std::map<long long, TbDbObjectId> m_objects;
    std::map<long long, unsigned int> m_entityInfo;
    FixUps<std::vector<long long>> m_idFixUps;
    FixUps<std::vector<long long>> m_innerFileIdFixUps;
    FixUps<std::vector<TbDbHandle>> m_handleFixUps;
    std::vector<std::pair<TbDbObjectId, ExDataMap>> m_exDataFixUps;
    FixUps<KvFileObject::stuLastRelpaceIdResbuf> m_xrecordFixUps;
    std::vector<long long> m_sysVarFileIds;
    std::unique_ptr<KvFileObject::stuLastRelpaceIdResbuf> m_sysVarData;
    std::vector<TbDbObjectId> m_erase;
    unsigned long long m_largestHandleRead = 0;
    // The handles of the objects the database held before the read.
    std::unordered_set<uint64_t> m_builtInHandles;
    bool m_builtInsMoved = false;
    long long m_recordsRead = 0;
    bool m_failureNamed = false;
    size_t m_skippedRecords = 0;
    // While a temporary replacement scope is open, the id fix-ups recorded go here instead.
    FixUps<std::vector<long long>>* m_pTempFixUps = nullptr;
};

// A scope in which the objects read have their ids put in as soon as the scope ends, against the
// object map as it is then (ids it lacks then stay null): linetype records, whose text styles are
// already read, are complete before the layers that use them.
class CDoKvFileReadTempRelpaceId {
public:
    explicit CDoKvFileReadTempRelpaceId(KvFileRead* read);
    virtual ~CDoKvFileReadTempRelpaceId();
    CDoKvFileReadTempRelpaceId(const CDoKvFileReadTempRelpaceId&) = delete;
    CDoKvFileReadTempRelpaceId& operator=(const CDoKvFileReadTempRelpaceId&) = delete;

private:
    KvFileRead* m_pRead;
    KvFileRead::FixUps<std::vector<long long>> m_fixUps;
    KvFileRead::FixUps<std::vector<long long>>* m_pSaved = nullptr;
};
