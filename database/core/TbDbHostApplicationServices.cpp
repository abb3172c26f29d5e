#include "database/core/TbDbHostApplicationServices.h"

#include "database/core/CSetEnableRecordUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbExternalReferencesDatabaseManager.h"
#include "database/tables/TbDbLayoutManager.h"

TbDbHostApplicationServices::TbDbHostApplicationServices()
    : m_layouts(new TbDbLayoutManager())
{
    {
        CSetEnableRecordUndo undo;
        m_workingDatabase = new TbDbDatabase(true, false);
        m_layouts->layoutManagerImp()->SetDatabase(m_workingDatabase);
    }
    m_references = new TbDbExternalReferencesDatabaseManager();
    m_workingDatabase->GetInteriorData()->SetExternalReferencesDatabaseManager(m_references);
}

TbDbHostApplicationServices::~TbDbHostApplicationServices()
{
    delete m_layouts;
    m_layouts = nullptr;
    delete m_workingDatabase;
    m_workingDatabase = nullptr;
    delete m_references;
    m_references = nullptr;
}
