#pragma once

class TbDbDatabase;
class TbDbExternalReferencesDatabaseManager;
class TbDbLayoutManager;

// The services of one document: its working database, the layout manager that switches the
// database's current layout and the cache of the drawings its external references name. All
// three are owned.
class TbDbHostApplicationServices {
public:
    // Makes the layout manager, then the working database (recording undo when the runtime's undo
    // switch is on) bound to it, then the empty reference cache, which the database is given.
    TbDbHostApplicationServices();
    // Deletes the layout manager, the working database, then the cached reference databases.
    virtual ~TbDbHostApplicationServices();
    TbDbHostApplicationServices(const TbDbHostApplicationServices&) = delete;
    TbDbHostApplicationServices& operator=(const TbDbHostApplicationServices&) = delete;

    TbDbDatabase* workingDatabase() const { return m_workingDatabase; }
    TbDbLayoutManager* layoutManager() const { return m_layouts; }
    TbDbExternalReferencesDatabaseManager* externalReferencesDatabaseManager() const { return m_references; }

private:
    TbDbDatabase* m_workingDatabase = nullptr;
    TbDbLayoutManager* m_layouts = nullptr;
    TbDbExternalReferencesDatabaseManager* m_references = nullptr;
};
