#include "database/curves/KvBulidDefaultLinetype.h"

#include "database/core/CSetObjectFixHandle.h"
#include "database/core/TbDbHandleTable.h"
#include "database/tables/TbDbLinetypeTable.h"

KvBulidDefaultLinetype::KvBulidDefaultLinetype(TbDbLinetypeTable* table, TbDbDatabaseImp* database)
    : m_table(table)
    , m_database(database)
{
}

KvBulidDefaultLinetype::~KvBulidDefaultLinetype() = default;

int KvBulidDefaultLinetype::Bulid(TbDbObjectId id)
{
    (void)id;
    const struct {
        const char* name;
        const TbDbHandle& handle;
        std::vector<double> dashes;
    } linetypes[] = {
        { "ACAD_ISO02W100", TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO02W100Handle, { 12, -3 } },
        { "ACAD_ISO03W100", TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO03W100Handle, { 12, -18 } },
        { "ACAD_ISO04W100", TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO04W100Handle, { 24, -3, 0, -3 } },
        { "ACAD_ISO05W100", TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO05W100Handle,
            { 24, -3, 0, -3, 0, -3 } },
        { "ACAD_ISO06W100", TbDbHandleTable::kLinetypeTableRecord_ACAD_ISO06W100Handle,
            { 24, -3, 0, -3, 0, -3, 0, -3 } },
    };
    std::vector<double> dashes;
    for (const auto& linetype : linetypes) {
        dashes = linetype.dashes;
        Add(linetype.name, nullptr, 0.0, dashes, nullptr, linetype.handle, 1.0);
    }
    return 1;
}

int KvBulidDefaultLinetype::Add(const char* name, const char* comments, double patternLength,
    std::vector<double>& dashes, const char* shapeFile, const TbDbHandle& handle, double scale)
{
    (void)comments;
    (void)patternLength;
    (void)shapeFile;
    if (m_table == nullptr)
        return 1;
    auto* record = new TbDbLinetypeTableRecord();
    record->setName(name);
    const int count = static_cast<int>(dashes.size());
    record->setNumDashes(count);
    for (int i = 0; i < count; ++i)
        record->setDashLengthAt(i, scale * dashes[static_cast<size_t>(i)]);
    Kcad::ErrorStatus status = Kcad::eOk;
    {
        CSetObjectFixHandle fixed(record, handle, m_database);
        status = m_table->add(record);
    }
    if (status == Kcad::eOk)
        record->close();
    else
        delete record;
    return 1;
}
