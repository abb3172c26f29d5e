#pragma once

#include "database/core/TbDbDatabaseReactor.h"
#include "foundation/KvStringA.h"

#include <set>

class KvOcxObject;

// The engine object's listener on its drawing database.
class KvOcxObjectDatabaseReactor : public TbDbDatabaseReactor {
public:
    explicit KvOcxObjectDatabaseReactor(KvOcxObject* owner);
    virtual ~KvOcxObjectDatabaseReactor();
    KvOcxObjectDatabaseReactor(const KvOcxObjectDatabaseReactor&) = delete;
    KvOcxObjectDatabaseReactor& operator=(const KvOcxObjectDatabaseReactor&) = delete;

    void headerSysVarChanged(const char* name, bool success) override;
    // The database was emptied and built again: the ids the scripting side released no longer
    // name anything, and neither does what the dynamic drawing holds.
    void databaseReInit() override;

    KvOcxObject* owner() const { return m_owner; }
    // Names of the system variables whose changes the host wants to hear of.
    std::set<KvStringA>& systemVarNamesForEvent() { return m_sysVarNames; }

private:
    KvOcxObject* m_owner;
    std::set<KvStringA> m_sysVarNames;
};
