#pragma once

#include "fileformat/KvFileObject.h"

// The system-variable section: "SysVar" and three zero bytes, the member-held variables of the
// database's store through the web filer, then the store's chain of further variables as a
// result-buffer record. Ids in either part wait for the fix-up; a chain without ids is applied at
// once.
class KvFileSystemVariable : public KvFileObject {
public:
    KvFileSystemVariable();
    ~KvFileSystemVariable() override;

    int Write();
    // 3278 for another label; 360 for a section cut short; the chain record's errors.
    int Read();
};
