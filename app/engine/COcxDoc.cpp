#include "app/engine/COcxDoc.h"

COcxDoc::COcxDoc(KvOcxObject* owner)
    : m_owner(owner)
{
    CreateAppServices();
}

COcxDoc::~COcxDoc() = default;

void COcxDoc::Init()
{
}

void COcxDoc::onPaintEvent()
{
}
