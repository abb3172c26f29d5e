#include "database/tables/TbDbLayerTableRecord.h"

#include "database/core/KvIdList.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDwgFiler.h"

TB_DEFINE_MEMBERS(TbDbLayerTableRecord)

namespace {

constexpr uint8_t kStatusBits
    = TbDbLayerTableRecordImp::kFrozen | TbDbLayerTableRecordImp::kOff | TbDbLayerTableRecordImp::kLocked;

} // namespace

TbDbLayerTableRecordImp::TbDbLayerTableRecordImp(TbDbLayerTableRecord* record)
    : TbDbSymbolTableRecordImp(record)
{
    TbCmColor white;
    white.setColorIndex(7);
    setColor(white);
}

TbDbLayerTableRecordImp::~TbDbLayerTableRecordImp() = default;

void TbDbLayerTableRecordImp::setStatus(unsigned status)
{
    m_status = static_cast<uint8_t>((m_status & ~kStatusBits) | (status & kStatusBits));
    m_shown = (m_status & kOff) != 0 ? 0 : 1;
}

void TbDbLayerTableRecordImp::setStatusBit(uint8_t bit, bool on)
{
    setStatus(on ? (m_status | bit) : (m_status & ~bit));
}

void TbDbLayerTableRecordImp::setColor(const TbCmColor& colour)
{
    m_color = colour;
    const uint32_t method = m_color.value >> 24;
    if (method == 1 || method == 2)
        m_color.setColorIndex(7);
    m_displayColor = (static_cast<uint32_t>(m_color.alpha) << 24) | (m_color.value & 0x00FFFFFFu);
}

void TbDbLayerTableRecordImp::setLineWeight(TbDb::LineWeight weight)
{
    m_lineWeight = weight;
    const bool inherited
        = weight == TbDb::kLnWtByLayer || weight == TbDb::kLnWtByBlock || weight == TbDb::kLnWtByLwDefault;
    m_displayLineWeight = inherited ? 0 : weight;
}

Kcad::ErrorStatus TbDbLayerTableRecordImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    filer->writeInt8(static_cast<signed char>(m_status));
    m_color.dwgOut(filer);
    filer->writeInt16(static_cast<short>(m_lineWeight));
    if (filer->filerType() != TbDb::kWebFileFiler)
        filer->writeHardPointerId(m_linetype);
    filer->writeString(m_description);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLayerTableRecordImp::dwgInFields(TbDbDwgFiler* filer)
{
    signed char status = 0;
    filer->readInt8(&status);
    setStatus(static_cast<uint8_t>(status));
    TbCmColor colour;
    colour.dwgIn(filer);
    setColor(colour);
    short weight = 0;
    filer->readInt16(&weight);
    setLineWeight(static_cast<TbDb::LineWeight>(weight));
    if (filer->filerType() != TbDb::kWebFileFiler) {
        TbDbHardPointerId linetype;
        filer->readHardPointerId(&linetype);
        m_linetype = linetype;
    }
    filer->readString(m_description);
    return Kcad::eOk;
}

TbDbLayerTableRecord::TbDbLayerTableRecord()
    : TbDbSymbolTableRecord(new TbDbLayerTableRecordImp(this))
{
}

TbDbLayerTableRecord::~TbDbLayerTableRecord() = default;

TbDbLayerTableRecordImp* TbDbLayerTableRecord::layerImp() const
{
    return static_cast<TbDbLayerTableRecordImp*>(m_pImp);
}

bool TbDbLayerTableRecord::isFrozen() const
{
    assertReadEnabled();
    return layerImp()->getStatusBit(TbDbLayerTableRecordImp::kFrozen);
}

bool TbDbLayerTableRecord::isFrozenWithoutOpen(TbDbObjectId id)
{
    const TbDbObject* object = id.isValid() ? KvIdList::IdToObject(id) : nullptr;
    if (object == nullptr || !object->isKindOf(TbDbLayerTableRecord::desc()))
        return false;
    return static_cast<const TbDbLayerTableRecord*>(object)->layerImp()->getStatusBit(TbDbLayerTableRecordImp::kFrozen);
}

Kcad::ErrorStatus TbDbLayerTableRecord::setIsFrozen(bool frozen)
{
    assertWriteEnabled();
    layerImp()->setStatusBit(TbDbLayerTableRecordImp::kFrozen, frozen);
    return Kcad::eOk;
}

bool TbDbLayerTableRecord::isOff() const
{
    assertReadEnabled();
    return layerImp()->getStatusBit(TbDbLayerTableRecordImp::kOff);
}

void TbDbLayerTableRecord::setIsOff(bool off)
{
    assertWriteEnabled();
    layerImp()->setStatusBit(TbDbLayerTableRecordImp::kOff, off);
}

bool TbDbLayerTableRecord::isLocked() const
{
    assertReadEnabled();
    return layerImp()->getStatusBit(TbDbLayerTableRecordImp::kLocked);
}

void TbDbLayerTableRecord::setIsLocked(bool locked)
{
    assertWriteEnabled();
    layerImp()->setStatusBit(TbDbLayerTableRecordImp::kLocked, locked);
}

TbCmColor TbDbLayerTableRecord::color() const
{
    assertReadEnabled();
    return layerImp()->color();
}

void TbDbLayerTableRecord::setColor(const TbCmColor& colour)
{
    assertWriteEnabled();
    layerImp()->setColor(colour);
}

TbDbObjectId TbDbLayerTableRecord::linetypeObjectId() const
{
    assertReadEnabled();
    return layerImp()->linetypeObjectId();
}

void TbDbLayerTableRecord::setLinetypeObjectId(TbDbObjectId linetype)
{
    assertWriteEnabled();
    layerImp()->setLinetypeObjectId(linetype);
}

TbDb::LineWeight TbDbLayerTableRecord::lineWeight() const
{
    assertReadEnabled();
    return layerImp()->lineWeight();
}

Kcad::ErrorStatus TbDbLayerTableRecord::setLineWeight(TbDb::LineWeight weight)
{
    assertWriteEnabled();
    layerImp()->setLineWeight(weight);
    return Kcad::eOk;
}

bool TbDbLayerTableRecord::isPlottable() const
{
    assertReadEnabled();
    return layerImp()->isPlottable();
}

Kcad::ErrorStatus TbDbLayerTableRecord::setIsPlottable(bool plottable)
{
    assertWriteEnabled();
    layerImp()->setIsPlottable(plottable);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLayerTableRecord::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbSymbolTableRecord::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbLayerTableRecordImp* imp = layerImp();
    long value = 0;
    filer->readLong(&value);
    imp->setStatus(static_cast<unsigned>(value));
    TbCmColor colour;
    colour.value = 0x3000000;
    colour.alpha = 255;
    colour.dwgIn(filer);
    imp->setColor(colour);
    value = 0;
    filer->readLong(&value);
    imp->setLineWeight(static_cast<TbDb::LineWeight>(value));
    if (filer->filerType() != TbDb::kWebFileFiler) {
        TbDbHardPointerId linetype;
        filer->readHardPointerId(&linetype);
        imp->setLinetypeObjectId(linetype);
    }
    int plottable = 1;
    filer->readInt(&plottable);
    imp->setIsPlottable(plottable != 0);
    char* description = nullptr;
    filer->readString(&description);
    imp->setDescription(description);
    Kv::tbutDelString(description);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLayerTableRecord::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbLayerTableRecordImp* imp = layerImp();
    filer->writeLong(static_cast<uint8_t>(imp->getStatus()));
    imp->color().dwgOut(filer);
    filer->writeLong(imp->lineWeight());
    if (filer->filerType() != TbDb::kWebFileFiler)
        filer->writeHardPointerId(imp->linetypeObjectId());
    filer->writeInt(imp->isPlottable() ? 1 : 0);
    filer->writeString(imp->descriptionConst());
    return Kcad::eOk;
}

void TbDbLayerTableRecord::OnObjectCloseEvent()
{
    if (isModifyState({}))
        database()->GetInteriorData()->MarkLayersChanged();
}

TbRxObject* makeTbDbLayerTableRecord()
{
    return new TbDbLayerTableRecord();
}
