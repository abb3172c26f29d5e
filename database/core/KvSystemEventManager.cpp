#include "database/core/KvSystemEventManager.h"

KvSystemEventManager* KvSystemEventManager::s_instance = nullptr;

KvSystemEventManager* KvSystemEventManager::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new KvSystemEventManager();
    return s_instance;
}

KvSystemEventManager* KvSystemEventManager::existingInstance()
{
    return s_instance;
}

void KvSystemEventManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Each fire walks a copy of the list, so a reactor that registers or removes reactors while it is
// called does not disturb the walk.
void KvSystemEventManager::fireDatabaseModify(KvDocBase* doc)
{
    for (KvSystemEventReactor* reactor : std::vector<KvSystemEventReactor*>(m_reactors))
        reactor->databaseModify(doc);
}

void KvSystemEventManager::fireObjectModified_Erase_Add(
    KvDocBase* doc, const char* kind, std::vector<std::pair<long long, bool>>* items)
{
    for (KvSystemEventReactor* reactor : std::vector<KvSystemEventReactor*>(m_reactors))
        reactor->objectModified_Erase_Add(doc, kind, items);
}

void KvSystemEventManager::fireStartRunCommand(KvDocBase* doc, const TbEdCommandEvent* event)
{
    for (KvSystemEventReactor* reactor : std::vector<KvSystemEventReactor*>(m_reactors))
        reactor->startRunCommand(doc, event);
}

void KvSystemEventManager::fireEndRunCommand(KvDocBase* doc, const TbEdCommandEvent* event)
{
    for (KvSystemEventReactor* reactor : std::vector<KvSystemEventReactor*>(m_reactors))
        reactor->endRunCommand(doc, event);
}

void KvSystemEventManager::fireDragWillEnd(KvDocBase* doc)
{
    for (KvSystemEventReactor* reactor : std::vector<KvSystemEventReactor*>(m_reactors))
        reactor->dragWillEnd(doc);
}
