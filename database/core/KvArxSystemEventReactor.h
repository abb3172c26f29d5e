#pragma once

#include "database/core/KvSystemEventReactor.h"

// The drawing runtime's reactor on the system event manager: it follows the start and end of
// commands and drags.
class KvArxSystemEventReactor : public KvSystemEventReactor {
public:
    KvArxSystemEventReactor() = default;
    ~KvArxSystemEventReactor() override;

    void startRunCommand(KvDocBase* document, const TbEdCommandEvent* event) override;
    void endRunCommand(KvDocBase* document, const TbEdCommandEvent* event) override;
    void dragWillEnd(KvDocBase* document) override;
};
