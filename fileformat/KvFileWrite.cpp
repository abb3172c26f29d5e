/*
 * Writes a drawing database to the stream as a fixed sequence of sections: head, preview image,
 * symbol tables, named objects dictionary, block records, system variables and end. Do resets the
 * state of the previous run, DoSections writes, and the first status other than 0 stops the
 * sequence and is returned. While the sections run, the driver hands out file ids, collects entity
 * sizes and counts the objects left out. The summary of those counts is logged after a successful
 * write.
 */
#include "fileformat/KvFileWrite.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvResourceLists.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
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
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvFileSymbolTable.h"
#include "fileformat/KvFileSystemVariable.h"
#include "fileformat/KvStream.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvLossTally.h"

#include <cmath>
#include <list>
#include <string>

KvFileWrite::KvFileWrite(KvStream* stream, TbDbDatabase* database)
    : m_stream(stream)
    , m_database(database)
{
}

KvFileWrite::~KvFileWrite() = default;

// Numbers objects in the order they are first asked for. 0 is reserved for the null id, so
// numbering starts at 1: the first object gets 1, a second one 2, and asking for the first again
// gives 1. The next number comes from the map's size, so removing an entry during a write would
// hand out a number twice.
long long KvFileWrite::GetFileId(const TbDbObjectId& id)
{
    if (id.isNull())
        return 0;
    const uint64_t number = static_cast<uint64_t>(id.asOldId());
    if (const uint32_t* found = m_fileIds.Find(number))
        return *found;
    const auto next = static_cast<uint32_t>(m_fileIds.Size() + 1);
    m_fileIds.Insert(number, next);
    return next;
}

void KvFileWrite::AddEntityInfo(long long fileId, unsigned int size)
{
    m_entityInfo.push_back({ size, fileId });
}

// Counts by class, keyed by the class name with the DXF name in brackets when there is one, so
// objects of one class share a single log line.
void KvFileWrite::LeaveOut(const TbDbObject* object)
{
    if (object == nullptr)
        return;
    const TbRxClass* cls = object->isA();
    KvStringA name = cls->name();
    if (!cls->DXF0().empty())
        name += " (" + cls->DXF0() + ")";
    ++m_leftOut[name];
}

void KvFileWrite::LogWriteSummary() const
{
    size_t total = 0;
    KvStringA line;
    for (const auto& [name, count] : m_leftOut) {
        total += count;
        // The text tells only one object from several; the number itself goes to the tally as a
        // separate argument. Counts of 1 and 3 for two classes give two lines here and a total of
        // 4 below.
        line.Format("KvFileWrite: %s of class %s left out: a web drawing reader cannot create the class",
            count == 1 ? "an object" : "objects", name.c_str());
        KvLossTally::Line(KvLoss::kRecordsLeftOut, line, count);
    }
    // The sum of the lines above, which count the objects: a line beside them, not a loss of its own.
    line.Format("KvFileWrite: %zu object records written, %zu %s left out", m_recordsWritten, total,
        total == 1 ? "object" : "objects");
    Kv::writeLog(line.c_str(), Kv::kLogAlways);
}

namespace {

constexpr int kNoNamedObjects = KvFileStatus::kNamedObjectsDictionary;

// Writes one table section; code when the table cannot be had.
template <class Table, class Section>
int writeTable(TbDbDatabase* database, const TbRxClass* recordClass, int code)
{
    Table* table = nullptr;
    // Without a database or an open table nothing is written, and the caller's code becomes the
    // status, which tells which table was missing.
    if (database == nullptr || database->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return code;
    // The section is a temporary that is destroyed at the end of this statement, so it is gone
    // before the table it was built on is closed.
    const int status = Section(table, recordClass).Write();
    table->close();
    return status;
}

void appendAll(std::list<KvStringA>& resources, const char* prefix, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        resources.emplace_back(std::string(prefix) + name);
}

} // namespace

KvStringA KvFileWrite::GetVersionString()
{
    KvStringA text;
    text.Format("%s.%d.%d", Kv::GetVersionStringForWriteKvWebFile(false).c_str(), 6, 11);
    return text;
}

int KvFileWrite::Do(void* previewData, int previewSize, long hash, TbDbExtents* extents, bool, void*, bool listFonts,
    bool listImages, bool listExternalReferences, const char* extraText)
{
    // The driver can be run again: file ids restart at 1, and no sizes or counts carry over from
    // an earlier run.
    m_displayDataSize = 0;
    m_fileIds.Clear();
    m_entityInfo.clear();
    m_leftOut.clear();
    m_recordsWritten = 0;
    const int status = DoSections(previewData, previewSize, hash, extents, listFonts, listImages,
        listExternalReferences, extraText);
    // A failed write returns its status without logging the counts gathered up to that point.
    if (status == 0)
        LogWriteSummary();
    return status;
}

int KvFileWrite::DoSections(void* previewData, int previewSize, long hash, TbDbExtents* extents, bool listFonts,
    bool listImages, bool listExternalReferences, const char* extraText)
{
    // The three guards last until this function returns, early returns included, so every section
    // is written under them.
    CDisableAssertRead noReadChecks;
    CDisableAssertWrite noWriteChecks;
    CDisableCloseOption noCloseProcessing;
    // The sections below are built without a reference to this driver, so it is registered before
    // the first of them writes.
    KvFileObject::InitWriteStatus(this);
    if (m_database == nullptr)
        return KvFileStatus::kNoDatabase;
    // A stream that lost a write fails the save, whatever the section said.
    auto checked = [this](int status) { return status == 0 && m_stream->IsFailed() ? KvStream::kWriteFailed : status; };

    KvFileHead head;
    head.SetData(6, 2, KvFileHead::kNone, false, GetVersionString(), hash);
    // This is a reference to the head's own list, so every entry has to be appended before
    // head.Write. The prefix marks the kind of entry: a font "a" becomes "{type:0}a".
    std::list<KvStringA>& resources = head.GetResources();
    std::vector<std::string> names;
    if (listFonts) {
        Kv::GetTheFontUsed(m_database, names);
        appendAll(resources, "{type:0}", names);
    }
    if (listImages) {
        // Emptied before each fetch, so that names of the previous group cannot be listed again
        // under the next prefix.
        names.clear();
        Kv::GetTheImageUsed(m_database, names, true);
        appendAll(resources, "{type:1}", names);
        names.clear();
        Kv::GetTheImageBase64Used(m_database, names);
        appendAll(resources, "{type:4}", names);
    }
    if (listExternalReferences) {
        names.clear();
        Kv::GetTheFromExternalReferenceUsed(m_database, names);
        appendAll(resources, "{type:2}", names);
    }
    // Null adds no entry, while an empty text still adds the bare prefix.
    if (extraText != nullptr)
        resources.emplace_back(std::string("{type:3}") + extraText);
    // A section's own error code passes through checked unchanged; only a status of 0 is replaced
    // by kWriteFailed when the stream has failed.
    int status = checked(head.Write(extents, nullptr, nullptr));
    if (status != 0)
        return status;
    KvFilePrvViewImageData preview;
    preview.SetData(previewData, previewSize);
    if ((status = checked(preview.Write1())) != 0)
        return status;

    using Simple = KvFileSymbolTable;
    if ((status = checked(writeTable<TbDbRegAppTable, Simple>(
             m_database, TbDbRegAppTableRecord::desc(), KvFileStatus::kRegAppTable)))
        != 0)
        return status;
    if ((status = checked(writeTable<TbDbTextStyleTable, Simple>(
             m_database, TbDbTextStyleTableRecord::desc(), KvFileStatus::kTextStyleTable)))
        != 0)
        return status;
    if ((status = checked(writeTable<TbDbLinetypeTable, KvFileLinetypeTable>(
             m_database, TbDbLinetypeTableRecord::desc(), KvFileStatus::kLinetypeTable)))
        != 0)
        return status;
    if ((status = checked(writeTable<TbDbLayerTable, KvFileLayerTable>(
             m_database, TbDbLayerTableRecord::desc(), KvFileStatus::kLayerTable)))
        != 0)
        return status;
    if ((status = checked(writeTable<TbDbBlockTable, KvFileBlockTable>(
             m_database, TbDbBlockTableRecord::desc(), KvFileStatus::kBlockTable)))
        != 0)
        return status;
    if ((status = checked(writeTable<TbDbDimStyleTable, KvFileDimStyleTable>(
             m_database, TbDbDimStyleTableRecord::desc(), KvFileStatus::kDimStyleTable)))
        != 0)
        return status;
    // This changes the "*Active" record in the database itself, so it has to come before the
    // viewport table is written. It returns no status: when there is nothing to copy, the save
    // goes on with the record as it stands.
    SynchronizeAcitveViewportTableData();
    if ((status = checked(writeTable<TbDbViewportTable, KvFileViewportTable>(
             m_database, TbDbViewportTableRecord::desc(), KvFileStatus::kViewportTable)))
        != 0)
        return status;

    {
        // The block scope closes the dictionary before the next section starts.
        TbDbObjectPointer<TbDbDictionary> root(m_database->namedObjectsDictionaryId(), TbDb::kForRead);
        if (root.openStatus() != Kcad::eOk)
            return kNoNamedObjects;
        if ((status = checked(KvFileDictionary(root.object()).Write())) != 0)
            return status;
    }
    if ((status = checked(KvFileBlockTableRecord().Write())) != 0)
        return status;
    if ((status = checked(KvFileSystemVariable().Write())) != 0)
        return status;
    // Reached only when every earlier section gave 0 on a working stream, so a write that broke
    // off has no end section.
    return checked(KvFileEnd().Write());
}

// Copies size, centre and twist of the view in use to the "*Active" viewport record. Every test
// comes before the first setter, so the record is either left alone or given all the values.
void KvFileWrite::SynchronizeAcitveViewportTableData()
{
    if (m_database == nullptr)
        return;
    // The active viewport of the model space layout comes first; the database's current viewport
    // serves only when that id is null.
    TbDbObjectId source = TbDbLayoutImp::GetActiveViewportId(m_database->modelSpaceLayoutId());
    if (source.isNull())
        source = m_database->getCurrentViewportId();
    TbDbViewportTable* table = nullptr;
    if (m_database->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return;
    TbDbObjectId activeId;
    const bool found = table->getAt("*Active", activeId) == Kcad::eOk;
    table->close();
    // When "*Active" is itself the source there is nothing to copy, and going on would open one
    // record for write and read at once.
    if (!found || activeId == source)
        return;
    TbDbObjectPointer<TbDbViewportTableRecord> active(activeId, TbDb::kForWrite);
    // Only a record looking straight along +Z is updated; one with any other view direction keeps
    // its own view.
    if (active.openStatus() != Kcad::eOk || active->viewDirection() != TbGeVector3d::kZAxis)
        return;
    TbDbObjectPointer<TbDbViewportTableRecord> view(source, TbDb::kForRead);
    if (view.openStatus() != Kcad::eOk)
        return;
    // Keeps width and height from being written as zero or nearly so: 0 and 0.0004 both become
    // 0.001, while 250 stays 250. The test is on the magnitude, so -0.0004 becomes 0.001 as well.
    auto atLeast = [](double value) { return std::fabs(value) <= 0.001 ? 0.001 : value; };
    active->setWidth(atLeast(view->width()));
    active->setHeight(atLeast(view->height()));
    active->setCenterPoint(view->centerPoint());
    active->setViewTwist(view->viewTwist());
    // The target is set to the origin and not taken from the source view.
    active->setTarget(TbGePoint3d(0, 0, 0));
}
