#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDbObjectId.h"
#include "database/core/TbRxObject.h"

class TbDbDatabase;

// Implementation of TbDbLayoutManager: the database it switches layouts of (not owned). The
// current layout itself is kept by the database's system-variable table.
class TbDbLayoutManagerImp {
public:
    TbDbLayoutManagerImp() = default;
    virtual ~TbDbLayoutManagerImp();
    TbDbLayoutManagerImp(const TbDbLayoutManagerImp&) = delete;
    TbDbLayoutManagerImp& operator=(const TbDbLayoutManagerImp&) = delete;

    void SetDatabase(TbDbDatabase* database) { m_database = database; }
    TbDbDatabase* database() const { return m_database; }

    // Makes layoutId the current layout: 0 when it is already current (nothing else happens); 3
    // without a database, and 3 while the database builds its default contents (the id is stored
    // all the same). Otherwise the id is stored and, when the database has a document, the
    // layout's display handle becomes the document's current one, its view data takes the view's
    // size (the current viewport record taking the resulting view) and the document regenerates;
    // 0.
    Kcad::ErrorStatus setCurrentLayoutId(TbDbObjectId layoutId);
    // The database's current layout; null without a database.
    TbDbObjectId currentLayoutId() const;
    // The layout of that name in the layout dictionary: setCurrentLayoutId's status; 291 when the
    // dictionary does not open as one, 3 for a name it does not hold.
    Kcad::ErrorStatus setCurrentLayout(const char* name);

private:
    TbDbDatabase* m_database = nullptr;
};

// Switches the current layout of one database; the host application services own one.
class TbDbLayoutManager : public TbRxObject {
public:
    TbDbLayoutManager();
    ~TbDbLayoutManager() override;
    TbDbLayoutManager(const TbDbLayoutManager&) = delete;
    TbDbLayoutManager& operator=(const TbDbLayoutManager&) = delete;

    Kcad::ErrorStatus setCurrentLayoutId(TbDbObjectId layoutId);
    TbDbObjectId currentLayoutId() const;
    Kcad::ErrorStatus setCurrentLayout(const char* name);

    TbDbLayoutManagerImp* layoutManagerImp() const { return m_pImp; }

private:
    TbDbLayoutManagerImp* m_pImp;
};
