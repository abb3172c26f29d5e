#pragma once

#include "database/core/TbDbObjectId.h"
#include "fileformat/KvFileObject.h"
#include "foundation/KvDenseMap.h"
#include "foundation/KvStringA.h"

#include <deque>
#include <map>

class KvStream;
class TbDbDatabase;
class TbDbExtents;
class TbDbObject;

// Writes one drawing database into the inner stream of a web drawing file. The stream and the
// database are borrowed.
//
// File ids: the stream names objects by numbers of this save, never by anything of the process:
// 0 for no object, and 1, 2, 3 ... given to ids in the order the save first meets them (as an
// object's own id or as a reference), the same number for every later mention. Two saves of one
// drawing therefore name its objects alike.
class KvFileWrite {
public:
    KvFileWrite(KvStream* stream, TbDbDatabase* database);
    virtual ~KvFileWrite();
    KvFileWrite(const KvFileWrite&) = delete;
    KvFileWrite& operator=(const KvFileWrite&) = delete;

    KvStream* GetStream() const { return m_stream; }
    TbDbDatabase* GetDatabase() const { return m_database; }

    // Writes the whole inner stream: head with the resource list (fonts, images and embedded images,
    // external references by the three flags, then the extra text when given), preview, the seven
    // table sections, the named-objects dictionary, the block records, the system variables, the
    // entity-info table and the trailer. Each call numbers the file ids afresh. 0; KvFileStatus::kNoDatabase
    // without a database; a KvFileStatus::Table code (3251 to 3258) for a table or the named-objects
    // dictionary that cannot be had; 3259 when the stream lost a write; or the first error of a section. Objects whose
    // class a reader cannot create are left out of the file (see LeaveOut); after a save that succeeded, one log line
    // per class left out and one line with the count of records written and objects left out go to the day log.
    int Do(void* previewData, int previewSize, long hash, TbDbExtents* extents, bool, void*, bool listFonts,
        bool listImages, bool listExternalReferences, const char* extraText);
    // Copies the current view of the model layout into the viewport record "*Active" when that looks
    // along +Z (widths and heights of at most 0.001 become 0.001); anything missing changes nothing.
    void SynchronizeAcitveViewportTableData();
    // The head's version text of this writer: the build's text with the format version and the
    // entity file version.
    static KvStringA GetVersionString();

    // The file id of id in this save (see above).
    long long GetFileId(const TbDbObjectId& id);

    // Appends one entity-info entry: the object of fileId took size bytes of own fields.
    void AddEntityInfo(long long fileId, unsigned int size);
    const std::deque<KvFileObject::stuEntityTableData>& GetEntityInfo() const { return m_entityInfo; }
    // The trailer's display-data size (0 unless set).
    void setDisplayDataSize(unsigned int size) { m_displayDataSize = size; }
    unsigned int getDisplayDataSize() const { return m_displayDataSize; }

    // Notes one object that the file leaves out (KvFileTbDbObject::IsReadable said no), counted by
    // its class; a null object is ignored.
    void LeaveOut(const TbDbObject* object);
    // The objects left out in this save, by class name (with the DXF name in brackets when the class
    // has one).
    const std::map<KvStringA, size_t>& GetLeftOut() const { return m_leftOut; }
    // Notes one object record written in full.
    void NoteRecordWritten() { ++m_recordsWritten; }
    size_t GetRecordsWritten() const { return m_recordsWritten; }

private:
    int DoSections(void* previewData, int previewSize, long hash, TbDbExtents* extents, bool listFonts,
        bool listImages, bool listExternalReferences, const char* extraText);
    // The day-log lines of the left-out classes and the end line of the save.
    void LogWriteSummary() const;

    KvStream* m_stream;
    TbDbDatabase* m_database;
    // File ids by id number (ids of one database are numbered nearly densely), 4 bytes an id; the
    // entity-info entries in pieces, without the spare room of a growing array.
    KvDenseMap<uint32_t> m_fileIds;
    std::deque<KvFileObject::stuEntityTableData> m_entityInfo;
    unsigned int m_displayDataSize = 0;
    std::map<KvStringA, size_t> m_leftOut;
    size_t m_recordsWritten = 0;
};
