#pragma once

#include <utility>
#include <vector>

class KvDocBase;
class TbEdCommandEvent;

// Receiver of system events; every operation does nothing unless overridden.
class KvSystemEventReactor {
public:
    virtual ~KvSystemEventReactor();

    virtual void databaseModify(KvDocBase* doc);
    virtual void startRunCommand(KvDocBase* doc, const TbEdCommandEvent* event);
    virtual void endRunCommand(KvDocBase* doc, const TbEdCommandEvent* event);
    virtual void dragWillEnd(KvDocBase* doc);
    // items: (64-bit object id, erased) pairs that stay the caller's.
    virtual void objectModified_Erase_Add(
        KvDocBase* doc, const char* kind, std::vector<std::pair<long long, bool>>* items);
};
