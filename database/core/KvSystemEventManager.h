#pragma once

#include "database/core/CReactorControl.h"
#include "database/core/KvSystemEventReactor.h"

// The process-wide broadcaster of system events to its reactors, in registration order.
class KvSystemEventManager : public CReactorControl<KvSystemEventReactor> {
public:
    // The manager, made with an empty list on first use.
    static KvSystemEventManager* getInstance();
    // The manager when it exists, else null (nothing is made).
    static KvSystemEventManager* existingInstance();
    // Deletes the manager and forgets it; nothing when there is none. The kernel stop calls it.
    static void destroyInstance();

    void fireDatabaseModify(KvDocBase* doc);
    void fireStartRunCommand(KvDocBase* doc, const TbEdCommandEvent* event);
    void fireEndRunCommand(KvDocBase* doc, const TbEdCommandEvent* event);
    void fireDragWillEnd(KvDocBase* doc);
    void fireObjectModified_Erase_Add(KvDocBase* doc, const char* kind, std::vector<std::pair<long long, bool>>* items);

private:
    KvSystemEventManager() = default;
    ~KvSystemEventManager() override = default;

    static KvSystemEventManager* s_instance;
};
