#include "display/select/KrxDbgSelSetFilter.h"

#include "display/select/CKvLogicTree.h"

KrxDbgSelSetFilter::KrxDbgSelSetFilter()
    : m_tree(new CKvLogicTree())
{
}

KrxDbgSelSetFilter::~KrxDbgSelSetFilter()
{
    delete m_tree;
}

bool KrxDbgSelSetFilter::Init(const resbuf* filter)
{
    return m_tree->Init(filter);
}

bool KrxDbgSelSetFilter::IsTure(TbDbObjectId id) const
{
    return m_tree->IsTure(id);
}
