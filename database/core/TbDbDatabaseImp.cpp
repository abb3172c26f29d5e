#include "database/core/TbDbDatabaseImp.h"

#include "database/core/ArxData.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/CKvArxFileImp.h"
#include "database/core/CKvDwgOpt.h"
#include "database/core/CSetEnableRecordUndo.h"
#include "database/core/CSetObjectFixHandle.h"
#include "database/core/IKvDisplay.h"
#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/KvSystemEventManager.h"
#include "database/core/KvUndo.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseReactor.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbExternalReferencesDatabaseManager.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/TbDbSysVarUndoObject.h"
#include "database/curves/KvBulidDefaultLinetype.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/entities/TbDbCurve.h"
#include "database/entities/TbDbCustomEntity.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/KvLayoutViewportComponent.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbRegAppTable.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/text/KvShxFilesManage.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"

#include <cstring>
#include <utility>

namespace {

// Adds the record under name to table (open for write) at the fixed handle and closes it (id set),
// or deletes it when the add fails.
template <class Table, class Record>
void addRecordTo(
    TbDbDatabaseImp* db, Table* table, Record* record, const char* name, const TbDbHandle& handle, TbDbObjectId& id)
{
    record->setName(name);
    Kcad::ErrorStatus status = Kcad::eOk;
    {
        CSetObjectFixHandle fixed(record, handle, db);
        status = table->add(id, record);
    }
    if (status == Kcad::eOk)
        record->close();
    else
        delete record;
}

// The same with the table of tableId opened for write around the add.
template <class Table, class Record>
void addFixedRecord(TbDbDatabaseImp* db, TbDbObjectId tableId, Record* record, const char* name,
    const TbDbHandle& handle, TbDbObjectId& id)
{
    TbDbObject* opened = nullptr;
    if (Kv::tbdbOpenObjectOfClass(opened, tableId, Table::desc(), TbDb::kForWrite) != Kcad::eOk) {
        delete record;
        return;
    }
    addRecordTo(db, static_cast<Table*>(opened), record, name, handle, id);
    opened->close();
}

} // namespace

TbDbDatabaseImp::TbDbDatabaseImp(TbDbDatabase* database)
    : m_database(database)
    , m_redisplay(IKvDisplay::Instance().NewEntityUpDisplayManager(database))
    , m_enableUndo(CSetEnableRecordUndo::isEnableUndo())
{
}

TbDbDatabaseImp::~TbDbDatabaseImp()
{
    ClearOpt();
    IKvDisplay::Instance().DeleteEntityUpDisplayManager(m_redisplay);
    m_redisplay = nullptr;
}

TbDbDatabaseImp* TbDbDatabaseImp::clone() const
{
    return nullptr;
}

void TbDbDatabaseImp::InitOpt()
{
    KvInteriorAssert interior;
    m_stateFlags |= 1;
    m_modelSpaceId.setNull();
    m_sysVars = new KvDabebaseSystemVariable(m_database);
    m_idList = new KvIdList();
    m_undo = new KvUndo(m_enableUndo, this);
    {
        CNoRecordUndoManager noUndo(m_undo, false);
        CDisableCloseOption noCloseEvents;
        m_handleTable = new TbDbHandleTable();
        // The database object lives in its own list without handle; the list never deletes it.
        if (m_idList->acebAddTbDbObject(m_ownId, m_database, nullptr, nullptr, &m_idIndex) == Kcad::eOk) {
            KvIdList::tbdbCloseTbDbObject(m_database, m_database, nullptr);
            KvIdList::SetDatabaseFlag(m_ownId);
        }
        m_continuousLinetypeId.setNull();
        BulidDefaultDatabase();
        BulidDefaultDrawing();
    }
    m_stateFlags &= static_cast<uint16_t>(~1u);
    m_modified = false;
    m_dirtyState = 0;
}

void TbDbDatabaseImp::BulidDefaultDatabase()
{
    KvDabebaseSystemVariableNoFireEvent quiet(m_sysVars);

    // The current colour and lineweight are by layer.
    TbCmColor byLayer;
    byLayer.value = 0x03000000;
    byLayer.alpha = 255;
    byLayer.setColorIndex(256);
    m_sysVars->SetCurColor(byLayer);
    m_sysVars->celweight = TbDb::kLnWtByLayer;

    // The tables, each at its fixed handle, the model-space block and the active viewport record.
    addFixed(m_textStyleTableId, new TbDbTextStyleTable(), TbDbHandleTable::kTextStyleTableHandle);
    addFixed(m_linetypeTableId, new TbDbLinetypeTable(), TbDbHandleTable::kLinetypeTableHandle);
    addFixed(m_layerTableId, new TbDbLayerTable(), TbDbHandleTable::kLayerTableHandle);
    addFixed(m_blockTableId, new TbDbBlockTable(), TbDbHandleTable::kBlockTableHandle);
    addFixed(m_viewportTableId, new TbDbViewportTable(), TbDbHandleTable::kViewportTableHandle);
    addFixed(m_regAppTableId, new TbDbRegAppTable(), TbDbHandleTable::kRegAppTableHandle);
    addFixed(m_dimStyleTableId, new TbDbDimStyleTable(), TbDbHandleTable::kDimStyleTableHandle);
    addFixedRecord<TbDbBlockTable>(this, m_blockTableId, new TbDbBlockTableRecord(), "*Model_Space",
        TbDbHandleTable::kTBDB_MODEL_SPACEHandle, m_modelSpaceId);
    TbDbObjectId activeViewport;
    addFixedRecord<TbDbViewportTable>(this, m_viewportTableId, new TbDbViewportTableRecord(), "*Active",
        TbDbHandleTable::kViewportTabRecActiveHandle, activeViewport);

    // The named-objects dictionary with the layout dictionary and the model layout, then the group
    // and multiline-style dictionaries.
    addFixed(m_namedObjectsDictionaryId, new TbDbDictionary(), TbDbHandleTable::kNamedObjectsDictionaryHandle);
    addNamedDictionary(kLayoutDictionaryName, TbDbHandleTable::kLayoutDictionaryHandle, m_layoutDictionaryId);
    addModelLayout();
    addNamedDictionary(kGroupDictionaryName, TbDbHandleTable::kGroupDictionaryNameHandle, m_groupDictionaryId);
    addNamedDictionary(kMLStyleDictionaryName, TbDbHandleTable::kMStyleDictionaryNameHandle, m_mLStyleDictionaryId);

    auto* undoObject = new TbDbSysVarUndoObject();
    TbDbHandle undoHandle = TbDbHandleTable::kUndoObjectNameHandle;
    if (addTbDbObject(m_sysVarUndoObjectId, undoObject, &undoHandle) == Kcad::eOk) {
        undoObject->close();
        KvIdList::SetIsNoAutoEraseSaveUndoData(m_sysVarUndoObjectId);
    } else {
        delete undoObject;
    }

    if (m_backgroundCreator) {
        if (TbDbEntity* background = m_backgroundCreator()) {
            if (addTbDbObject(m_backgroundObjectId, background, nullptr) == Kcad::eOk)
                background->close();
            else
                delete background;
        }
    }
    m_undo->Clear();
}

void TbDbDatabaseImp::addFixed(TbDbObjectId& id, TbDbObject* obj, const TbDbHandle& handle)
{
    TbDbHandle fixed = handle;
    if (addTbDbObject(id, obj, &fixed) == Kcad::eOk)
        obj->close();
    else
        delete obj;
}

void TbDbDatabaseImp::addNamedDictionary(const char* name, const TbDbHandle& handle, TbDbObjectId& id)
{
    TbDbObject* opened = nullptr;
    if (Kv::tbdbOpenTbDbObject(opened, m_namedObjectsDictionaryId, TbDb::kForWrite, false) != Kcad::eOk)
        return;
    auto* namedObjects = static_cast<TbDbDictionary*>(opened);
    auto* dictionary = new TbDbDictionary();
    Kcad::ErrorStatus status = Kcad::eOk;
    {
        CSetObjectFixHandle fixed(dictionary, handle, this);
        status = namedObjects->setAt(name, dictionary, id);
    }
    if (status == Kcad::eOk)
        dictionary->close();
    else
        delete dictionary;
    namedObjects->close();
}

void TbDbDatabaseImp::addModelLayout()
{
    TbDbObject* opened = nullptr;
    if (Kv::tbdbOpenObjectOfClass(opened, m_layoutDictionaryId, TbDbDictionary::desc(), TbDb::kForWrite) != Kcad::eOk)
        return;
    auto* layouts = static_cast<TbDbDictionary*>(opened);
    auto* model = new TbDbLayout();
    TbDbObjectId modelId;
    Kcad::ErrorStatus status = Kcad::eOk;
    {
        CSetObjectFixHandle fixed(model, TbDbHandleTable::kModelLayoutNameHandle, this);
        status = layouts->setAt(kModelLayoutName, model, modelId);
    }
    if (status != Kcad::eOk) {
        delete model;
        layouts->close();
        return;
    }
    model->setLayoutName(kModelLayoutName);
    model->setBlockTableRecordId(m_modelSpaceId);
    // The model layout's display component, with its view record and backgrounds at the first
    // ordinary handles; its display handle becomes the document's current one.
    KvLayoutViewportComponent* component = model->layoutImp()->CreateDefOneViewport();
    if (m_document != nullptr && component != nullptr) {
        if (KvDocArx* document = m_document->Doc())
            IKvDisplay::Instance().SetCurDisplayData(document, component->DisplayHandle());
    }
    model->close();
    m_sysVars->currentLayoutId = modelId;
    layouts->close();
}

void TbDbDatabaseImp::BulidDefaultDrawing()
{
    KvDabebaseSystemVariableNoFireEvent quiet(m_sysVars);

    // The standard text style with the default fonts.
    auto* standard = new TbDbTextStyleTableRecord();
    standard->setFileName(KvShxFilesManage::GetDefTxtShx());
    standard->setBigFontFileName(KvShxFilesManage::GetDefBigTxtShx());
    addFixedRecord<TbDbTextStyleTable>(this, m_textStyleTableId, standard, "Standard",
        TbDbHandleTable::kTextStyleTableRecord_StandardNameHandle, m_sysVars->textstyle);

    // The three linetypes that carry a kind instead of a pattern, then the built-in ISO ones.
    TbDbObject* opened = nullptr;
    if (Kv::tbdbOpenObjectOfClass(opened, m_linetypeTableId, TbDbLinetypeTable::desc(), TbDb::kForWrite) == Kcad::eOk) {
        auto* linetypes = static_cast<TbDbLinetypeTable*>(opened);
        TbDbObjectId byBlock;
        const struct {
            const char* name;
            const char* comments;
            TbDbLinetypeTableRecordImp::LineTypeType type;
            const TbDbHandle& handle;
            TbDbObjectId& id;
        } kinds[] = {
            { TbDbLinetypeTableRecordImp::c_pszRealLineName, "_______Continuous",
                TbDbLinetypeTableRecordImp::kContinuous, TbDbHandleTable::kLinetypeTableRecord_RealLineNameHandle,
                m_continuousLinetypeId },
            { TbDbLinetypeTableRecordImp::c_pszByLayerName, "_______ByLayer", TbDbLinetypeTableRecordImp::kByLayer,
                TbDbHandleTable::kLinetypeTableRecord_ByLayerNameHandle, m_sysVars->celtype },
            { TbDbLinetypeTableRecordImp::c_pszByBlockName, "_______ByBlock", TbDbLinetypeTableRecordImp::kByBlock,
                TbDbHandleTable::kLinetypeTableRecord_ByBlockNameHandle, byBlock },
        };
        for (const auto& kind : kinds) {
            auto* record = new TbDbLinetypeTableRecord();
            record->setComments(kind.comments);
            record->linetypeImp()->SetType(kind.type);
            addRecordTo(this, linetypes, record, kind.name, kind.handle, kind.id);
        }
        KvBulidDefaultLinetype(linetypes, this).Bulid(TbDbObjectId::kNull);
        linetypes->close();
    }

    // Layer "0", which takes the "Continuous" linetype.
    addFixedRecord<TbDbLayerTable>(this, m_layerTableId, new TbDbLayerTableRecord(), "0",
        TbDbHandleTable::kLayerTableRecord_0Handle, m_sysVars->clayer);
    m_sysVars->zeroLayerId = m_sysVars->clayer;

    // The standard dimension style, from the dimension variables of the system-variable table.
    auto* dimensionStyle = new TbDbDimStyleTableRecord();
    dimensionStyle->dimStyleImp()->ReadSysVar(m_database);
    TbDbObjectId dimensionStyleId;
    addFixedRecord<TbDbDimStyleTable>(this, m_dimStyleTableId, dimensionStyle, "Standard",
        TbDbHandleTable::kDimStyleTableRecord_StandardHandle, dimensionStyleId);
    if (!dimensionStyleId.isNull())
        m_sysVars->SetSysVar(KvDabebaseSystemVariable::kDIMSTYLE, dimensionStyleId);

    // Ordinary handles of the drawing start above 300.
    m_handleTable->DatabaseInit();
    m_undo->Clear();
}

void TbDbDatabaseImp::ClearOpt()
{
    if (m_redisplay != nullptr)
        IKvDisplay::Instance().ClearEntityUpDisplayManager(m_redisplay, false);
    m_idIndex = 0;
    // The display keeps pointers into records of the drawing (layer colours and lineweights):
    // it lets go of them before the records are deleted.
    if (m_document != nullptr) {
        if (KvDocArx* document = m_document->Doc()) {
            IKvDisplay::Instance().ClearOpenGL(document);
            IKvDisplay::Instance().ClearDisplayTable(document);
        }
    }
    delete m_idList;
    m_idList = nullptr;
    delete m_sysVars;
    m_sysVars = nullptr;
    delete m_handleTable;
    m_handleTable = nullptr;
    m_ownId.setNull();
    m_idIndex = 0;
    delete m_undo;
    m_undo = nullptr;
    delete m_pendingAddErase;
    m_pendingAddErase = nullptr;
}

void TbDbDatabaseImp::ReInit()
{
    ClearOpt();
    if (m_xrefManager != nullptr)
        m_xrefManager->clear();
    InitOpt();
    FireReInit();
    m_modified = false;
    m_dirtyState = 0;
}

Kcad::ErrorStatus TbDbDatabaseImp::addTbDbObject(
    TbDbObjectId& idOut, TbDbObject* obj, KvIdList* list, TbDbHandle* handle)
{
    if (obj == nullptr || obj->objectId().isValid())
        return Kcad::eInvalidInput;
    if (list == nullptr)
        list = m_idList;
    if (list == nullptr)
        return Kcad::eInvalidInput;
    if (ArxData::Instance()->addDefaults && obj->isKindOf(TbDbEntity::desc())) {
        auto* entity = static_cast<TbDbEntity*>(obj);
        if (entity->layerId().isNull())
            entity->setLayer(m_sysVars->clayer, true);
        if (entity->linetypeId().isNull() && m_sysVars->celtype != m_continuousLinetypeId
            && entity->isKindOf(TbDbCurve::desc()))
            entity->setLinetype(m_sysVars->celtype, true);
        if (entity->textStyle().isNull())
            entity->setTextStyle(m_sysVars->textstyle);
        if ((entity->color().value >> 24) == 9)
            entity->setColor(m_sysVars->cecolor, true);
        if (entity->lineWeight() == TbDb::kLnWtByLwDefault)
            entity->setLineWeight(static_cast<TbDb::LineWeight>(m_sysVars->celweight), true);
    }
    if (obj->ownerId().isNull())
        obj->setOwnerId(m_ownId, m_database);
    TbDbHandle local;
    if (handle == nullptr)
        handle = &local;
    if (m_addObjectProc != nullptr)
        m_addObjectProc(obj, handle);
    long long scratch = 0;
    const Kcad::ErrorStatus status = list->acebAddTbDbObject(idOut, obj, m_handleTable, handle, &scratch);
    if (status != Kcad::eOk)
        return status;
    obj->getImp()->setAcDbHandle(*handle);
    TbRxClass* customEntity = TbDbCustomEntity::desc();
    if (customEntity != nullptr && obj->isA() == customEntity) {
        m_haveCustomEntity = true;
        if (auto* custom = dynamic_cast<TbDbCustomEntity*>(obj))
            custom->relationJsObject();
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDatabaseImp::addTbDbObject(TbDbObjectId& idOut, TbDbObject* obj, TbDbHandle* handle)
{
    return addTbDbObject(idOut, obj, m_idList, handle);
}

Kcad::ErrorStatus TbDbDatabaseImp::addTbDbObject(TbDbObject* obj, TbDbHandle* handle)
{
    TbDbObjectId id;
    return addTbDbObject(id, obj, m_idList, handle);
}

Kcad::ErrorStatus TbDbDatabaseImp::addTbDbObject(TbDbObject* obj, KvIdList* list, TbDbHandle* handle)
{
    TbDbObjectId id;
    return addTbDbObject(id, obj, list, handle);
}

void TbDbDatabaseImp::prepareRead(bool reinit)
{
    if (!reinit)
        return;
    ReInit();
}

void TbDbDatabaseImp::setFileName(const char* path)
{
    if (m_document != nullptr)
        m_document->setFileName(path != nullptr ? path : "");
}

int TbDbDatabaseImp::readDwgFile(const char* path, int mode, bool flag, const char* password, bool unused,
    Kcad::ReadContent readContent, bool reinit, const std::function<KvStringA(const KvStringA&)>& mapName)
{
    (void)unused;
    KvInteriorAssert interior;
    prepareRead(reinit);
    int status = Kcad::eOk;
    if (path == nullptr || path[0] == '\0') {
        setFileName(path);
    } else {
        status = CKvDwgOpt().readDwgFile(m_database, path, mode, flag, password, readContent, mapName);
        if (status == Kcad::eOk) {
            setFileName(path);
        } else {
            // Status and path only: the password is never written anywhere.
            KvStringA line;
            line.Format("readDwgFile error:%d,%s", status, path);
            Kv::writeLog(line.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
            setFileName("");
        }
    }
    m_modified = false;
    m_dirtyState = 0;
    return status;
}

int TbDbDatabaseImp::readKvFile(const char* path, const char* ext, bool reinit, void* param)
{
    prepareRead(reinit);
    const int status = CKvArxFileImp().ReadM3dFile(m_database, path, ext, param);
    if (m_document != nullptr) {
        setFileName(path);
        if (status != Kcad::eOk) {
            KvStringA line;
            line.Format("readKvFile error:%d,%s", status, path != nullptr ? path : "");
            KvT::Bug(line.c_str());
        }
    }
    m_modified = false;
    m_dirtyState = 0;
    return status;
}

int TbDbDatabaseImp::writeKvFile(
    const char* path, const char* ext, long flags, bool option, void* param, sutWriteFileParam* writeParam)
{
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double maxZ = 0.0;
    TbDbExtents box;
    TbDbExtents* extents = nullptr;
    if (Kv::GetTbDbDatabaseBound(m_database, minX, minY, minZ, maxX, maxY, maxZ, TbDbObjectId::kNull)) {
        box.set(TbGePoint3d(minX, minY, minZ), TbGePoint3d(maxX, maxY, maxZ));
        extents = &box;
    }
    const int status = CKvArxFileImp().saveAs(m_database, path, ext, flags, extents, option, param, writeParam);
    if (status != Kcad::eOk)
        return status;
    setFileName(path);
    m_modified = false;
    m_dirtyState = 0;
    return status;
}

int TbDbDatabaseImp::readDwfFile(const char* path, bool flag, unsigned* flags, bool reinit)
{
    (void)path;
    (void)flag;
    (void)flags;
    prepareRead(reinit);
    m_modified = false;
    m_dirtyState = 0;
    return Kcad::eNotApplicable;
}

void TbDbDatabaseImp::addReactor(TbDbDatabaseReactor* reactor)
{
    if (reactor != nullptr)
        m_reactors.insert(reactor);
}

void TbDbDatabaseImp::removeReactor(TbDbDatabaseReactor* reactor)
{
    m_reactors.erase(reactor);
}

std::vector<TbDbDatabaseReactor*> TbDbDatabaseImp::reactorsToTell() const
{
    if (m_reactorsForbidden)
        return {};
    return std::vector<TbDbDatabaseReactor*>(m_reactors.begin(), m_reactors.end());
}

bool TbDbDatabaseImp::FireHeaderSysVarWillChange(const char* name)
{
    for (TbDbDatabaseReactor* reactor : reactorsToTell()) {
        if (m_reactors.count(reactor) != 0)
            reactor->headerSysVarWillChange(name);
    }
    return true;
}

bool TbDbDatabaseImp::FireHeaderSysVarChanged(const char* name, bool success)
{
    for (TbDbDatabaseReactor* reactor : reactorsToTell()) {
        if (m_reactors.count(reactor) != 0)
            reactor->headerSysVarChanged(name, success);
    }
    return true;
}

bool TbDbDatabaseImp::FireReInit()
{
    for (TbDbDatabaseReactor* reactor : reactorsToTell()) {
        if (m_reactors.count(reactor) != 0)
            reactor->databaseReInit();
    }
    return true;
}

bool TbDbDatabaseImp::AddFireobjectAddOrErase(TbDbObjectId id, int kind)
{
    (void)kind;
    if (m_document == nullptr)
        return false;
    if (m_pendingAddErase == nullptr)
        m_pendingAddErase = new PendingAddErase();
    if (m_pendingAddErase->ids.insert(id).second)
        m_pendingAddErase->order.push_back(id);
    return true;
}

bool TbDbDatabaseImp::FireobjectAddOrErase(const char* commandName)
{
    if (m_pendingAddErase == nullptr)
        return false;
    if (ArxData::Instance()->addEraseEventMode == 0 || m_document == nullptr || m_reactorsForbidden) {
        ClearObjectModifiedData();
        return false;
    }
    if (m_pendingAddErase->order.empty())
        return false;
    const char* name = commandName != nullptr ? commandName : "";
    if (std::strcmp(name, "Kv_New") == 0 || std::strcmp(name, "OpenDwg") == 0) {
        ClearObjectModifiedData();
        return false;
    }
    m_reactorsForbidden = true;
    std::vector<std::pair<long long, bool>> items;
    items.reserve(m_pendingAddErase->order.size());
    for (const TbDbObjectId& id : m_pendingAddErase->order)
        items.emplace_back(id.asOldId(), KvIdList::IsEraseFlag(id));
    ClearObjectModifiedData();
    KvSystemEventManager::getInstance()->fireObjectModified_Erase_Add(
        IKvDisplay::Instance().DocBase(m_document->Doc()), name, &items);
    m_reactorsForbidden = false;
    return true;
}

void TbDbDatabaseImp::ClearObjectModifiedData()
{
    if (m_pendingAddErase != nullptr) {
        m_pendingAddErase->ids.clear();
        m_pendingAddErase->order.clear();
    }
}

void TbDbDatabaseImp::setModifyed(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    if (modified && m_document != nullptr)
        KvSystemEventManager::getInstance()->fireDatabaseModify(IKvDisplay::Instance().DocBase(m_document->Doc()));
}

void TbDbDatabaseImp::GetCurrentMaxHandle(uint64_t& out) const
{
    out = 0;
    if (m_handleTable != nullptr)
        m_handleTable->GetCurrentMaxHandle(out);
}

void TbDbDatabaseImp::SetCurrentMaxHandle(uint64_t value)
{
    if (m_handleTable != nullptr)
        m_handleTable->SetCurrentMaxHandle(value);
}

uint64_t TbDbDatabaseImp::AllocHandle()
{
    return m_handleTable != nullptr ? m_handleTable->AllocHandle() : 0;
}

void TbDbDatabaseImp::EraseHandle(const TbDbHandle& handle)
{
    if (m_handleTable != nullptr)
        m_handleTable->Erase(handle);
}

TbDbHandle TbDbDatabaseImp::MoveHandleHolder(const TbDbHandle& handle)
{
    if (m_handleTable == nullptr || handle.isNull())
        return TbDbHandle();
    const TbDbObjectId holder = m_handleTable->GetId(handle);
    if (holder.isNull())
        return TbDbHandle();
    m_handleTable->Erase(handle);
    uint64_t fresh = 0;
    do
        fresh = m_handleTable->AllocHandle();
    while (fresh != 0 && !m_handleTable->Add(TbDbHandle(fresh), holder));
    TbDbHandle moved(fresh);
    KvIdListDirectWriteObject object(holder);
    if (object.GetObject() != nullptr)
        object.GetObject()->getImp()->setAcDbHandle(moved);
    return moved;
}

bool TbDbDatabaseImp::GiveHandle(const TbDbObjectId& id, const TbDbHandle& handle)
{
    if (m_handleTable == nullptr || handle.isNull() || id.isNull())
        return false;
    KvIdListDirectWriteObject object(id);
    if (object.GetObject() == nullptr)
        return false;
    TbDbHandle current;
    object.GetObject()->getAcDbHandle(current);
    if (current == handle)
        return true;
    if (m_handleTable->GetId(current) != id)
        return false;
    MoveHandleHolder(handle);
    m_handleTable->Erase(current);
    if (!m_handleTable->Add(handle, id)) {
        m_handleTable->Add(current, id);
        return false;
    }
    TbDbHandle taken(handle);
    object.GetObject()->getImp()->setAcDbHandle(taken);
    return true;
}

void TbDbDatabaseImp::MarkLayersChanged()
{
    if ((m_dirtyState & 0x00FF) == 0)
        m_dirtyState |= 0x0001;
}

void TbDbDatabaseImp::MarkLinetypesChanged()
{
    if ((m_dirtyState & 0xFF00) == 0)
        m_dirtyState |= 0x0100;
}

bool TbDbDatabaseImp::IsEnableUndo() const
{
    return m_undo != nullptr && m_undo->isRecording();
}

void TbDbDatabaseImp::initCreateBackgroundObject(std::function<TbDbEntity*()> creator)
{
    m_backgroundCreator = std::move(creator);
}

TbDbAddObjectProc TbDbDatabaseImp::SetAddOBjectProc(TbDbAddObjectProc proc)
{
    return std::exchange(m_addObjectProc, proc);
}

bool TbDbDatabaseImp::freeJsObject()
{
    m_idIndex = 0;
    return true;
}
