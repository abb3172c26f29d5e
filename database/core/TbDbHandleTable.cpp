#include "database/core/TbDbHandleTable.h"

const TbDbHandle TbDbHandleTable::kTextStyleTableHandle(0x1);
const TbDbHandle TbDbHandleTable::kLinetypeTableHandle(0x2);
const TbDbHandle TbDbHandleTable::kLayerTableHandle(0x3);
const TbDbHandle TbDbHandleTable::kBlockTableHandle(0x4);
const TbDbHandle TbDbHandleTable::kViewportTableHandle(0x5);
const TbDbHandle TbDbHandleTable::kRegAppTableHandle(0x6);
const TbDbHandle TbDbHandleTable::kTBDB_MODEL_SPACEHandle(0x7);
const TbDbHandle TbDbHandleTable::kViewportTabRecActiveHandle(0x8);
const TbDbHandle TbDbHandleTable::kLayoutDictionaryHandle(0x9);
const TbDbHandle TbDbHandleTable::kModelLayoutNameHandle(0xA);
const TbDbHandle TbDbHandleTable::kGroupDictionaryNameHandle(0xB);
const TbDbHandle TbDbHandleTable::kMStyleDictionaryNameHandle(0xC);
const TbDbHandle TbDbHandleTable::kUndoObjectNameHandle(0xD);
const TbDbHandle TbDbHandleTable::kTextStyleTableRecord_StandardNameHandle(0xE);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_RealLineNameHandle(0xF);
const TbDbHandle TbDbHandleTable::kLayerTableRecord_0Handle(0x10);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ByBlockNameHandle(0x11);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO02W100Handle(0x12);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO04W100Handle(0x13);
const TbDbHandle TbDbHandleTable::kDimStyleTableRecord_StandardHandle(0x15);
const TbDbHandle TbDbHandleTable::kDimStyleTableHandle(0x16);
const TbDbHandle TbDbHandleTable::kNamedObjectsDictionaryHandle(0x17);
const TbDbHandle TbDbHandleTable::kMaterialDictionaryHandle(0x18);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ByLayerNameHandle(0x20);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_BORDERHandle(0x32);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_BORDER2Handle(0x33);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_BORDERX2Handle(0x34);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_CENTERHandle(0x35);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_CENTER2Handle(0x36);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_CENTERX2Handle(0x37);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DASHDOTHandle(0x38);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DASHDOT2Handle(0x39);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DASHDOTX2Handle(0x3A);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DASHEDHandle(0x3B);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DASHED2Handle(0x3C);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DASHEDX2Handle(0x3D);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DIVIDEHandle(0x3E);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DIVIDE2Handle(0x3F);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DIVIDEX2Handle(0x40);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DOTHandle(0x41);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DOT2Handle(0x42);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_DOTX2Handle(0x43);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_HIDDENHandle(0x44);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_HIDDEN2Handle(0x45);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_HIDDENX2Handle(0x46);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_PHANTOMHandle(0x47);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_PHANTOM2Handle(0x48);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_PHANTOMX2Handle(0x49);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO03W100Handle(0x4A);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO05W100Handle(0x4B);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO06W100Handle(0x4C);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO07W100Handle(0x4D);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO08W100Handle(0x4E);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO09W100Handle(0x4F);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO10W100Handle(0x50);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO11W100Handle(0x51);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO12W100Handle(0x52);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO13W100Handle(0x53);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO14W100Handle(0x54);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO15W100Handle(0x55);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_HOT_WATER_Handle(0x56);
const TbDbHandle TbDbHandleTable::kLinetypeTableRecord_FENCELINE1Handle(0x57);

TbDbHandleTable::TbDbHandleTable() = default;

TbDbHandleTable::~TbDbHandleTable() = default;

void TbDbHandleTable::DatabaseInit()
{
    m_currentMaxHandle = 300;
}

uint64_t TbDbHandleTable::AllocHandle()
{
    if (!m_resyncPending) {
        ++m_currentMaxHandle;
        if (m_currentMaxHandle <= kCounterThreshold || !m_entries.Contains(m_currentMaxHandle))
            return m_currentMaxHandle;
    }
    // Continue after the largest handle present, skipping taken ones.
    m_resyncPending = false;
    if (!m_entries.Empty())
        m_currentMaxHandle = m_entries.Largest();
    do
        ++m_currentMaxHandle;
    while (m_entries.Contains(m_currentMaxHandle));
    return m_currentMaxHandle;
}

bool TbDbHandleTable::Add(const TbDbHandle& handle, const TbDbObjectId& id)
{
    if (uint64_t(handle) == kReservedHandle) {
        m_reservedGiven = true;
        return true;
    }
    if (handle.isNull())
        return false;
    if (!m_entries.Insert(handle, id))
        return false;
    if (uint64_t(handle) > m_currentMaxHandle && uint64_t(handle) <= kCounterThreshold - 1)
        m_currentMaxHandle = handle;
    return true;
}

TbDbObjectId TbDbHandleTable::GetId(const TbDbHandle& handle) const
{
    const TbDbObjectId* found = m_entries.Find(handle);
    return found != nullptr ? *found : TbDbObjectId::kNull;
}

std::vector<TbDbHandle> TbDbHandleTable::Handles() const
{
    std::vector<TbDbHandle> handles;
    for (const uint64_t key : m_entries.Keys())
        handles.push_back(TbDbHandle(key));
    return handles;
}

void TbDbHandleTable::Erase(const TbDbHandle& handle)
{
    if (uint64_t(handle) == kReservedHandle)
        m_reservedGiven = false;
    if (!handle.isNull())
        m_entries.Erase(handle);
}

TbDbIdIndexTable::~TbDbIdIndexTable() = default;
