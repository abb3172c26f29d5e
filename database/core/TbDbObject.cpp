#include "database/core/TbDbObject.h"

#include "database/core/ArxData.h"
#include "database/core/KvIdList.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDeepCloneFiler.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/core/TbDbIdMapping.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbUndoFiler.h"
#include "database/core/TbRxClass.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "foundation/KvT.h"

#include <atomic>

namespace {

// The runtime whose switches the write check reads, known after the first check: the runtime is
// one object for the life of the process.
constinit std::atomic<ArxData*> s_runtime { nullptr };

} // namespace

TB_DEFINE_MEMBERS(TbDbObject)

TbDbObject::TbDbObject()
    : m_pImp(new TbDbObjectImp(this))
{
}

TbDbObject::TbDbObject(TbDbObjectImp* imp)
    : m_pImp(imp != nullptr ? imp : new TbDbObjectImp(this))
{
    m_pImp->setPublicObject(this);
}

TbDbObject::~TbDbObject()
{
    delete m_pImp;
}

TbRxObject* TbDbObject::clone() const
{
    TbRxClass* cls = isA();
    TbRxObject* instance = cls != nullptr ? cls->create() : nullptr;
    if (instance == nullptr)
        return nullptr;
    if (!instance->isKindOf(TbDbObject::desc())) {
        delete instance;
        return nullptr;
    }
    auto* copy = static_cast<TbDbObject*>(instance);
    TbDbDwgCopyFiler filer;
    dwgOut(&filer);
    filer.seek(0, 0);
    copy->dwgIn(&filer);
    return copy;
}

Kcad::ErrorStatus TbDbObject::erase(bool erasing)
{
    assertWriteEnabled();
    return m_pImp->erase(erasing);
}

Kcad::ErrorStatus TbDbObject::clear()
{
    assertWriteEnabled();
    return Kcad::eNotApplicable;
}

Kcad::ErrorStatus TbDbObject::copyFrom(const TbRxObject* other)
{
    assertWriteEnabled();
    if (other == nullptr || !other->isKindOf(TbDbObject::desc()))
        return Kcad::eInvalidInput;
    TbDbDwgCopyFiler filer;
    static_cast<const TbDbObject*>(other)->dwgOut(&filer);
    filer.seek(0, 0);
    return dwgIn(&filer);
}

Kcad::ErrorStatus TbDbObject::dwgInFields(TbDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (filer == nullptr || filer->filerType() == TbDb::kCustomEntityFiler)
        return Kcad::eOk;
    if (filer->filerType() != TbDb::kWebFileFiler) {
        signed char erased = 0;
        filer->readInt8(&erased);
        erase(erased != 0);
        m_pImp->FreeXdata();
        TbDbXDataMap xData;
        filer->readXdata(xData);
        m_pImp->setMapExData(xData);
    }
    if (filer->getEntityFileVersion() > TbDb::kKvEntityFileVersion10)
        skipExtensionBlocks(filer);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbObject::skipExtensionBlocks(TbDbDwgFiler* filer)
{
    return readExtensionBlocks(filer, [](const unsigned char*, unsigned char) { });
}

Kcad::ErrorStatus TbDbObject::readExtensionBlocks(
    TbDbDwgFiler* filer, const std::function<void(const unsigned char* bytes, unsigned char length)>& take)
{
    Kcad::ErrorStatus first = Kcad::eOk;
    auto readByte = [&](unsigned char& byte) {
        const Kcad::ErrorStatus status = filer->readUInt8(&byte);
        if (first == Kcad::eOk)
            first = status;
    };
    unsigned char length = 0;
    readByte(length);
    for (int blocks = 0; length >= 1 && length <= 31 && blocks < 100; ++blocks) {
        unsigned char bytes[31] = {};
        for (unsigned char byte = 0; byte < length; ++byte)
            readByte(bytes[byte]);
        if (first == Kcad::eOk)
            take(bytes, length);
        readByte(length);
    }
    return first;
}

Kcad::ErrorStatus TbDbObject::dwgOutFields(TbDbDwgFiler* filer) const
{
    if (filer == nullptr || filer->filerType() == TbDb::kCustomEntityFiler)
        return Kcad::eOk;
    if (filer->filerType() != TbDb::kWebFileFiler) {
        filer->writeInt8(isErased() ? 1 : 0);
        static const TbDbXDataMap kNoXData;
        const TbDbXDataMap* xData = m_pImp->getMapExData();
        filer->writeXdata(xData != nullptr ? *xData : kNoXData);
    }
    if (filer->getEntityFileVersion() > TbDb::kKvEntityFileVersion10)
        filer->writeUInt8(0);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbObject::dwgOut(TbDbDwgFiler* filer) const
{
    if (filer == nullptr)
        return Kcad::eInvalidInput;
    filer->setCurrentObject(const_cast<TbDbObject*>(this));
    const Kcad::ErrorStatus status = dwgOutFields(filer);
    filer->setCurrentObject(nullptr);
    return status;
}

Kcad::ErrorStatus TbDbObject::dwgIn(TbDbDwgFiler* filer)
{
    if (filer == nullptr)
        return Kcad::eInvalidInput;
    filer->setCurrentObject(this);
    const Kcad::ErrorStatus status = dwgInFields(filer);
    filer->setCurrentObject(nullptr);
    return status;
}

Kcad::ErrorStatus TbDbObject::deepClone(
    TbDbObject* owner, TbDbObject*& clone, TbDbIdMapping& mapping, bool isPrimary) const
{
    clone = nullptr;
    // Without an owner the destination database is unknown: nothing is cloned.
    if (owner == nullptr)
        return Kcad::eInvalidInput;
    TbDbIdPair pair(objectId(), TbDbObjectId::kNull, false, isPrimary, true);
    if (mapping.compute(pair) && !pair.value.isNull())
        return Kcad::eAlreadyCloned;
    TbDbDeepCloneFiler filer;
    TbDbObject* copy = nullptr;
    const Kcad::ErrorStatus made = newDeepCloneCopy(filer, TbDbObject::desc(), copy);
    if (made != Kcad::eOk)
        return made;

    // An entity cloned with a block as owner joins that block; anything else the owner's database.
    TbDbObjectId cloneId;
    Kcad::ErrorStatus status = Kcad::eOk;
    if (owner->isKindOf(TbDbBlockTableRecord::desc()) && copy->isKindOf(TbDbEntity::desc())) {
        status = static_cast<TbDbBlockTableRecord*>(owner)->appendAcDbEntity(cloneId, static_cast<TbDbEntity*>(copy));
    } else {
        TbDbDatabase* destination
            = owner->isKindOf(TbDbDatabase::desc()) ? static_cast<TbDbDatabase*>(owner) : owner->database();
        if (destination == nullptr) {
            delete copy;
            return Kcad::eNotInDatabase;
        }
        status = destination->addTbDbObject(cloneId, copy);
    }
    if (status != Kcad::eOk) {
        delete copy;
        return status;
    }
    clone = copy;
    mapping.assign(TbDbIdPair(objectId(), cloneId, true, isPrimary, false));
    deepCloneReferences(filer, clone, mapping);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbObject::newDeepCloneCopy(
    TbDbDwgFilerImplement& filer, const TbRxClass* kind, TbDbObject*& copy) const
{
    TbRxClass* cls = isA();
    TbRxObject* instance = cls != nullptr ? cls->create() : nullptr;
    if (instance == nullptr)
        return Kcad::eCreateFailed;
    if (!instance->isKindOf(kind)) {
        delete instance;
        return Kcad::eInvalidInput;
    }
    copy = static_cast<TbDbObject*>(instance);
    dwgOut(&filer);
    filer.seek(0, 0);
    copy->dwgIn(&filer);
    return Kcad::eOk;
}

void TbDbObject::deepCloneReferences(TbDbDwgFilerImplement& filer, TbDbObject* clone, TbDbIdMapping& mapping) const
{
    TbDbObjectId id;
    while (filer.getNextDeepCloneObject(id)) {
        if (id.isNull())
            continue;
        TbDbObjectPointer<TbDbObject> source(id, TbDb::kForRead);
        if (source.object() == nullptr)
            continue;
        TbDbObject* subClone = nullptr;
        source->deepClone(clone, subClone, mapping, false);
        if (subClone != nullptr)
            subClone->close();
    }
}

Kcad::ErrorStatus TbDbObject::createExtensionDictionary()
{
    assertWriteEnabled();
    return m_pImp->createExtensionDictionary(nullptr);
}

TbDbObjectId TbDbObject::extensionDictionary() const
{
    return m_pImp->extensionDictionary();
}

KvInnerBinBlocks* TbDbObject::GetInnerAryBinData() const
{
    return nullptr;
}

void TbDbObject::SetInnerAryBinData(KvInnerBinBlocks* blocks)
{
    if (blocks == nullptr)
        return;
    for (KvInnerBinBlock& block : *blocks) {
        delete[] block.data;
        block.data = nullptr;
        block.size = 0;
    }
}

Kcad::ErrorStatus TbDbObject::applyPartialUndo(TbDbDwgFiler* filer, TbRxClass* cls)
{
    (void)filer;
    (void)cls;
    assertWriteEnabled(false, false, true, true, true);
    return Kcad::eOk;
}

bool TbDbObject::worldDraw(TbGiWorldDraw* draw)
{
    (void)draw;
    return true;
}

void TbDbObject::OnObjectCloseEvent()
{
}

void TbDbObject::OnObjectAttributeModiftEvent(unsigned flags)
{
    (void)flags;
}

void TbDbObject::objectClose(const TbDbObject* object)
{
    (void)object;
}

void TbDbObject::erased(const TbDbObject* object, bool erasing)
{
    (void)object;
    (void)erasing;
}

void TbDbObject::goodbye(const TbDbObject* object)
{
    (void)object;
}

void TbDbObject::modified(const TbDbObject* object)
{
    (void)object;
}

Kcad::ErrorStatus TbDbObject::setXData(const resbuf* rb)
{
    assertWriteEnabled();
    return m_pImp->setXData(rb);
}

resbuf* TbDbObject::xData(const char* appName) const
{
    return m_pImp->xData(appName);
}

resbuf* TbDbObject::getConstXData(const char* appName) const
{
    return m_pImp->getConstXData(appName);
}

bool TbDbObject::isHaveExData(const char* appName) const
{
    return m_pImp->isHaveExData(appName);
}

Kcad::ErrorStatus TbDbObject::delXData(const KvStringA& appName)
{
    assertWriteEnabled();
    return m_pImp->delXData(appName);
}

bool TbDbObject::SegmentedWritingStringxData(const char* appName, const char* text)
{
    if (appName == nullptr || appName[0] == '\0' || text == nullptr)
        return false;
    assertWriteEnabled();
    return m_pImp->SegmentedWritingStringxData(appName, text);
}

bool TbDbObject::SegmentedReadStringxData(const char* appName, KvStringA& text) const
{
    return m_pImp->SegmentedReadStringxData(appName, text);
}

TbDbXDataMap* TbDbObject::GetInnerExData() const
{
    return m_pImp->getMapExData();
}

void TbDbObject::SetInnerExData(TbDbXDataMap* map)
{
    m_pImp->FreeXdata();
    if (map != nullptr && !map->empty())
        m_pImp->setMapExData(*map);
}

bool TbDbObject::isAnnotativeByXdata() const
{
    return m_pImp->isAnnotativeByXdata();
}

TbDbObjectId TbDbObject::objectId() const
{
    return m_pImp->objectId();
}

TbDbObjectId TbDbObject::getIndexId() const
{
    return m_pImp->objectId();
}

TbDbObjectId TbDbObject::ownerId() const
{
    return m_pImp->ownerId();
}

void TbDbObject::setOwnerId(TbDbObjectId owner, TbDbDatabase* db)
{
    assertWriteEnabled();
    m_pImp->setOwnerId(owner, db);
}

TbDbDatabase* TbDbObject::database() const
{
    return m_pImp->database();
}

void TbDbObject::getAcDbHandle(TbDbHandle& handle) const
{
    m_pImp->getAcDbHandle(handle);
}

bool TbDbObject::isErased() const
{
    return KvIdList::IsEraseFlag(m_pImp->objectId());
}

bool TbDbObject::isNewObject() const
{
    return m_pImp->objectId().isNull();
}

bool TbDbObject::isReadEnabled() const
{
    const TbDbObjectId id = m_pImp->objectId();
    return id.isNull() || KvIdList::tbdbObjectOpenStatus(id) != KvIdList::kClosed;
}

bool TbDbObject::isWriteEnabled() const
{
    const TbDbObjectId id = m_pImp->objectId();
    return !id.isNull() && KvIdList::tbdbObjectOpenStatus(id) == KvIdList::kOpenForWrite;
}

bool TbDbObject::isClose() const
{
    const TbDbObjectId id = m_pImp->objectId();
    return id.isNull() || KvIdList::tbdbObjectOpenStatus(id) == KvIdList::kClosed;
}

Kcad::ErrorStatus TbDbObject::close()
{
    return m_pImp->close(nullptr);
}

Kcad::ErrorStatus TbDbObject::upgradeOpen()
{
    return KvIdList::tbdbUpgradeOpen(this);
}

const TbDbObject* TbDbObject::assertReadEnabled() const
{
    return this;
}

void TbDbObject::assertWriteEnabled(
    bool autoUndo, bool updateDisplay, bool recordModified, bool geometryChanged, bool notifyModified)
{
    // Every setter comes here, and a conversion runs with the checks off: that answer stays short.
    const ArxData* arx = s_runtime.load(std::memory_order_relaxed);
    if (arx == nullptr || arx->writeChecks)
        checkWriteEnabled(autoUndo, updateDisplay, recordModified, geometryChanged, notifyModified);
}

void TbDbObject::checkWriteEnabled(
    bool autoUndo, bool updateDisplay, bool recordModified, bool geometryChanged, bool notifyModified)
{
    ArxData* arx = ArxData::Instance();
    s_runtime.store(arx, std::memory_order_relaxed);
    if (!arx->writeChecks)
        return;
    const TbDbObjectId id = m_pImp->objectId();
    if (id.isValid()) {
        if (KvIdList::GetFlag(id, KvIdList::kDirectWrite))
            return;
        unsigned flags = 0;
        if (autoUndo)
            flags |= 4;
        if (!recordModified)
            flags |= 8;
        if (updateDisplay)
            flags |= geometryChanged ? 2 : 1;
        if (KvIdList::tbdbObjectOpenStatus(id) != KvIdList::kOpenForWrite) {
            KvT::Bug("assertWriteEnabled assert error");
        } else {
            if ((flags & 4) != 0)
                takeUndoSnapshot(id);
            OnObjectAttributeModiftEvent(flags);
            if ((flags & 8) == 0)
                KvIdList::SetFlag(id, KvIdList::kModified, true);
        }
    }
    if (notifyModified)
        m_pImp->Notifymodified();
}

void TbDbObject::takeUndoSnapshot(const TbDbObjectId& id)
{
    TbDbDatabase* db = m_pImp->database();
    KvUndo* undo = db != nullptr ? db->undoController() : nullptr;
    if (undo == nullptr || !undo->isRecording() || m_pImp->undoStep() == undo->undoStep())
        return;
    TbDbUndoFiler* filer = KvIdList::UndoDwgFiler(id);
    if (filer == nullptr || filer->IsHaveUndoData())
        return;
    m_pImp->setUndoStep(undo->undoStep());
    dwgOut(filer);
}

bool TbDbObject::isModifyState(const std::function<bool(TbDbDatabase*)>& skip) const
{
    if (ArxData::Instance()->modifiedFlagForbidden)
        return false;
    TbDbDatabase* db = m_pImp->database();
    const TbDbObjectId id = m_pImp->objectId();
    if (db == nullptr || id.isNull())
        return false;
    if (skip && skip(db))
        return false;
    return KvIdList::tbdbObjectOpenStatus(id) == KvIdList::kOpenForWrite && KvIdList::GetFlag(id, KvIdList::kModified);
}
