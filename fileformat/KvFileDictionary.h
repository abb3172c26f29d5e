#pragma once

#include "fileformat/KvFileObject.h"

class TbDbDictionary;

// A dictionary section: the label ("Diction", a zero byte, the dictionary's class id, two zero
// bytes), the dictionary as an object record, the entry count (int32), then per entry its name
// (int16 length and bytes), the class id of its object and the object: a nested dictionary
// section, an xrecord (from format 3), a layout (from format 2: its block record's file id, then
// its record) or an object record. Nested dictionaries count on the readers' shared nesting depth.
class KvFileDictionary : public KvFileObject {
public:
    explicit KvFileDictionary(TbDbDictionary* dictionary);
    ~KvFileDictionary() override;

    // 3260 without an iterator, 44 for an entry that does not open, 3 for a name the format cannot
    // hold; otherwise the first error of an entry.
    int Write();
    // Reads a section into the held dictionary: in place without parent (the named-objects
    // dictionary, an extension dictionary), else added to parent under name. An entry of a name the
    // dictionary has is read into the existing object (un-erased). 3272 for another label, 3275
    // for an entry whose class differs from the existing object's, 360 for counts and names the
    // stream cannot hold or nesting beyond the limit.
    int Read(TbDbDictionary* parent, const char* name);

private:
    TbDbDictionary* m_pDictionary;
};
