#include "app/engine/COcxDoc.h"

#include "app/engine/KorvelEntityDynmicDraw.h"
#include "display/select/KorvelOsnapManager.h"
#include "display/select/KvSelectManager.h"

COcxDoc::COcxDoc(KvOcxObject* owner)
    : m_owner(owner)
    , m_pSelectManager(new KvSelectManager(this))
    , m_pOsnapManager(new KorvelOsnapManager(this))
{
    CreateAppServices();
    m_dynmicDraw = new KorvelEntityDynmicDraw(this);
}

COcxDoc::~COcxDoc()
{
    delete m_pOsnapManager;
    delete m_pSelectManager;
    delete m_dynmicDraw;
}

void COcxDoc::setOsnapManager(KorvelOsnapManager* manager)
{
    if (manager == nullptr || manager == m_pOsnapManager)
        return;
    delete m_pOsnapManager;
    m_pOsnapManager = manager;
}

void COcxDoc::Init()
{
}

void COcxDoc::onPaintEvent()
{
    m_dynmicDraw->updateDisplay();
}
