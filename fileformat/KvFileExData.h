#pragma once

#include "fileformat/KvFileRead.h"

class TbDbObject;

// The extended data of one object inside its record: the number of applications (uint16), then
// per application its name and the result-buffer record of its chain, in the order of the
// object's map.
class KvFileExData : public KvFileObject {
public:
    // An object without id writes the count 0. More applications than the count can hold fail
    // with 3 before anything is written.
    static int Write(const TbDbObject* object);
    // Reads one block into pending (application name to chain and its file ids; the first entry of
    // a name wins, a chain without items is dropped). Chains without ids go straight to object;
    // with ids the pending map is left to the caller for the fix-up. Without an object every
    // chain is released. A count the bytes cannot back, or a failed record, releases everything
    // pending and gives 360.
    static int Read(TbDbObject* object, KvFileRead::ExDataMap* pending);
    // The applications an object has (0 without id or map).
    static size_t ApplicationCount(const TbDbObject* object);
};
