#pragma once

#include "fileformat/KvFileObject.h"
#include "foundation/KvStringA.h"

class TbDbDictionary;
class TbDbXrecord;

// An xrecord in the web drawing file: its object record, then the result-buffer record of its
// chain (the xrecord has no fields of its own beyond the object's).
class KvFileXrecord : public KvFileObject {
public:
    explicit KvFileXrecord(TbDbXrecord* xrecord);
    ~KvFileXrecord() override;

    virtual int Write();
    // Reads the xrecord into the held one (or a new one) and sets it into the dictionary under
    // name; any failure of its object record gives 360. A chain without ids goes to the xrecord at
    // once, one with ids to the read driver for the fix-up.
    virtual int Read(TbDbDictionary* dictionary, const KvStringA& name);

    TbDbXrecord* GetXrecord() const { return m_pXrecord; }

private:
    TbDbXrecord* m_pXrecord;
};
