#include "display/view/KvBackGroundManage.h"

void KvBackGroundReactor::createCanche(KvViewData* viewData)
{
    (void)viewData;
}

void KvBackGroundReactor::clearCanche()
{
}

void KvBackGroundManage::fireCreateCanche(KvViewData* viewData)
{
    for (KvBackGroundReactor* reactor : m_reactors)
        reactor->createCanche(viewData);
}

void KvBackGroundManage::fireClearCanche()
{
    for (KvBackGroundReactor* reactor : m_reactors)
        reactor->clearCanche();
}
