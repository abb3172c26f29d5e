#include "database/core/KvSystemEventReactor.h"

KvSystemEventReactor::~KvSystemEventReactor() = default;

void KvSystemEventReactor::databaseModify(KvDocBase* doc)
{
    (void)doc;
}

void KvSystemEventReactor::startRunCommand(KvDocBase* doc, const TbEdCommandEvent* event)
{
    (void)doc;
    (void)event;
}

void KvSystemEventReactor::endRunCommand(KvDocBase* doc, const TbEdCommandEvent* event)
{
    (void)doc;
    (void)event;
}

void KvSystemEventReactor::dragWillEnd(KvDocBase* doc)
{
    (void)doc;
}

void KvSystemEventReactor::objectModified_Erase_Add(
    KvDocBase* doc, const char* kind, std::vector<std::pair<long long, bool>>* items)
{
    (void)doc;
    (void)kind;
    (void)items;
}
