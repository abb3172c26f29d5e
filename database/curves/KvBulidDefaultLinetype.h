#pragma once

#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObjectId.h"

#include <vector>

class TbDbDatabaseImp;
class TbDbLinetypeTable;

// Adds the built-in ISO linetypes of a new drawing to its linetype table, which the caller holds
// open for write.
class KvBulidDefaultLinetype {
public:
    KvBulidDefaultLinetype(TbDbLinetypeTable* table, TbDbDatabaseImp* database);
    virtual ~KvBulidDefaultLinetype();
    KvBulidDefaultLinetype(const KvBulidDefaultLinetype&) = delete;
    KvBulidDefaultLinetype& operator=(const KvBulidDefaultLinetype&) = delete;

    // Adds, in this order, "ACAD_ISO02W100" (12, -3) at handle 0x12, "ACAD_ISO03W100" (12, -18) at
    // 0x4A, "ACAD_ISO04W100" (24, -3, 0, -3) at 0x13, "ACAD_ISO05W100" (24, -3, 0, -3, 0, -3) at 0x4B
    // and "ACAD_ISO06W100" (24, -3, 0, -3, 0, -3, 0, -3) at 0x4C. The id plays no part. 1.
    int Bulid(TbDbObjectId id);
    // Adds one dash linetype named name at the fixed handle, its dashes the given lengths times
    // scale (a dot is stored as 1e-10). Its comments stay empty and its pattern length 1; the second,
    // third and fifth arguments are not used. A record the table refuses (its name or handle taken)
    // is deleted. 1.
    int Add(const char* name, const char* comments, double patternLength, std::vector<double>& dashes,
        const char* shapeFile, const TbDbHandle& handle, double scale);

private:
    TbDbLinetypeTable* m_table;
    TbDbDatabaseImp* m_database;
};
