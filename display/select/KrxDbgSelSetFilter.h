#pragma once

#include "database/core/TbDbObjectId.h"

class CKvLogicTree;
struct resbuf;

// A filter list for callers that test single ids.
class KrxDbgSelSetFilter {
public:
    KrxDbgSelSetFilter();
    virtual ~KrxDbgSelSetFilter();
    KrxDbgSelSetFilter(const KrxDbgSelSetFilter&) = delete;
    KrxDbgSelSetFilter& operator=(const KrxDbgSelSetFilter&) = delete;

    // Parses the list, which must outlive this object; false when it does not parse.
    bool Init(const resbuf* filter);
    bool IsTure(TbDbObjectId id) const;

private:
    CKvLogicTree* m_tree;
};
