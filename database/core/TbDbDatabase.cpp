#include "database/core/TbDbDatabase.h"

#include "database/core/CKvDwgOpt.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbHandleTable.h"

TB_DEFINE_MEMBERS(TbDbDatabase)

TbDbDatabase::TbDbDatabase(bool buildDefaultDrawing, bool noDocument)
    : m_pDbImp(new TbDbDatabaseImp(this))
{
    (void)buildDefaultDrawing;
    (void)noDocument;
    m_pDbImp->InitOpt();
}

TbDbDatabase::~TbDbDatabase()
{
    delete m_pDbImp;
}

TbRxObject* TbDbDatabase::clone() const
{
    return nullptr;
}

void TbDbDatabase::ReInit()
{
    m_pDbImp->ReInit();
}

void TbDbDatabase::addReactor(TbDbDatabaseReactor* reactor)
{
    m_pDbImp->addReactor(reactor);
}

void TbDbDatabase::removeReactor(TbDbDatabaseReactor* reactor)
{
    m_pDbImp->removeReactor(reactor);
}

TbDbObjectId TbDbDatabase::blockTableId() const
{
    return m_pDbImp->blockTableId();
}

TbDbObjectId TbDbDatabase::layerTableId() const
{
    return m_pDbImp->layerTableId();
}

TbDbObjectId TbDbDatabase::linetypeTableId() const
{
    return m_pDbImp->linetypeTableId();
}

TbDbObjectId TbDbDatabase::textStyleTableId() const
{
    return m_pDbImp->textStyleTableId();
}

TbDbObjectId TbDbDatabase::namedObjectsDictionaryId() const
{
    return m_pDbImp->namedObjectsDictionaryId();
}

TbDbObjectId TbDbDatabase::groupDictionaryId() const
{
    return m_pDbImp->groupDictionaryId();
}

TbDbObjectId TbDbDatabase::layoutDictionaryId() const
{
    return m_pDbImp->layoutDictionaryId();
}

TbDbObjectId TbDbDatabase::mLStyleDictionaryId() const
{
    return m_pDbImp->mLStyleDictionaryId();
}

TbDbObjectId TbDbDatabase::dimStyleTableId() const
{
    return m_pDbImp->dimStyleTableId();
}

TbDbObjectId TbDbDatabase::modelSpace() const
{
    return m_pDbImp->modelSpaceId();
}

TbDbObjectId TbDbDatabase::acitveViewportId() const
{
    return TbDbObjectId::kNull;
}

int TbDbDatabase::syncCustomEntityData(bool, bool)
{
    return 0;
}

KvUndo* TbDbDatabase::undoController() const
{
    return m_pDbImp->undoController();
}

TbApDocument* TbDbDatabase::GetDocument() const
{
    return m_pDbImp->GetDocument();
}

TbDbExternalReferencesDatabaseManager* TbDbDatabase::getTbDbExternalReferencesDatabaseManager() const
{
    return m_pDbImp->getTbDbExternalReferencesDatabaseManager();
}

void TbDbDatabase::setModifyed(bool modified)
{
    m_pDbImp->setModifyed(modified);
}

bool TbDbDatabase::isModifyed() const
{
    return m_pDbImp->isModifyed();
}

void TbDbDatabase::SetMainDatabase(bool main)
{
    m_pDbImp->SetMainDatabase(main);
}

bool TbDbDatabase::IsMainDatabase() const
{
    return m_pDbImp->IsMainDatabase();
}

void TbDbDatabase::setHaveTzEntity(bool have)
{
    m_pDbImp->setHaveTzEntity(have);
}

bool TbDbDatabase::isHaveTzEntity() const
{
    return m_pDbImp->isHaveTzEntity();
}

bool TbDbDatabase::IsEnableUndo() const
{
    return m_pDbImp->IsEnableUndo();
}

void TbDbDatabase::initCreateBackgroundObject(std::function<TbDbEntity*()> creator)
{
    m_pDbImp->initCreateBackgroundObject(std::move(creator));
}

TbDbObjectId TbDbDatabase::getBackgroundObjectId() const
{
    return m_pDbImp->getBackgroundObjectId();
}

Kcad::ErrorStatus TbDbDatabase::getAcDbObjectId(
    TbDbObjectId& out, bool createIfNotFound, const TbDbHandle& handle, unsigned xRefId) const
{
    (void)createIfNotFound;
    (void)xRefId;
    TbDbHandleTable* table = m_pDbImp->handleTable();
    out = table != nullptr ? table->GetId(handle) : TbDbObjectId::kNull;
    return out.isNull() ? Kcad::eCloseNullOrDeadId : Kcad::eOk;
}

Kcad::ErrorStatus TbDbDatabase::getAcDbObjectId(TbDbObjectId& out, const unsigned& xRefId) const
{
    (void)xRefId;
    return out.isNull() ? Kcad::eCloseNullOrDeadId : Kcad::eOk;
}

Kcad::ErrorStatus TbDbDatabase::addTbDbObject(TbDbObject* obj)
{
    TbDbObjectId id;
    return m_pDbImp->addTbDbObject(id, obj, nullptr, nullptr);
}

Kcad::ErrorStatus TbDbDatabase::addTbDbObject(TbDbObjectId& idOut, TbDbObject* obj)
{
    return m_pDbImp->addTbDbObject(idOut, obj, nullptr, nullptr);
}

Kcad::ErrorStatus TbDbDatabase::addTbDbObject(TbDbObject* obj, KvIdList* list)
{
    TbDbObjectId id;
    return m_pDbImp->addTbDbObject(id, obj, list, nullptr);
}

Kcad::ErrorStatus TbDbDatabase::addTbDbObject(TbDbObjectId& idOut, TbDbObject* obj, KvIdList* list)
{
    return m_pDbImp->addTbDbObject(idOut, obj, list, nullptr);
}

int TbDbDatabase::readDwgFile(const char* path, int mode, bool flag, const char* password, int readContent,
    const std::function<KvStringA(const KvStringA&)>& mapName)
{
    return m_pDbImp->readDwgFile(
        path, mode, flag, password, true, static_cast<Kcad::ReadContent>(readContent), true, mapName);
}

int TbDbDatabase::readKvFile(const char* path, const char* ext, void* param)
{
    return m_pDbImp->readKvFile(path, ext, true, param);
}

int TbDbDatabase::writeKvFile(const char* path, TbDb::TbDbKvgVersion version, const char* ext, int unused, long flags,
    bool option, void* param, sutWriteFileParam* writeParam)
{
    (void)version;
    (void)unused;
    return m_pDbImp->writeKvFile(path, ext, flags, option, param, writeParam);
}

int TbDbDatabase::saveAs(const char* path, const void* param, const char* ext, TbDb::TbDbDwgVersion version,
    TbDb::SaveType type, unsigned char** buffer, long* size)
{
    const int status = CKvDwgOpt().saveAs(this, path, param, ext, version, type);
    if (status != Kcad::eOk)
        return status;
    if ((buffer == nullptr || size == nullptr) && GetDocument() != nullptr)
        GetDocument()->setFileName(path != nullptr ? path : "");
    setModifyed(false);
    m_pDbImp->ClearDirtyState();
    return status;
}
