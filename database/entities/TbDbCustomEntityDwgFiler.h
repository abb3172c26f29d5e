#pragma once

#include "database/core/KcadErrorStatus.h"
#include "foundation/KvStringA.h"

#include <map>
#include <string>

class TbDbDwgFiler;
class TbGePoint3d;
struct resbuf;

// The named values of a custom entity: each name holds a one-element result-buffer chain whose
// type code gives its kind (5001 real, 5010 long, 5005 text, 5009 point). The map is ordered by the
// names' bytes and owns its chains.
using TbDbCustomEntityValueMap = std::map<std::string, resbuf*>;

// Typed access by name to a map of named values, and the map's record in a real filer. Built over a
// map it borrows it; built over null it makes an empty map of its own.
class TbDbCustomEntityDwgFiler {
public:
    explicit TbDbCustomEntityDwgFiler(TbDbCustomEntityValueMap* map);
    ~TbDbCustomEntityDwgFiler();
    TbDbCustomEntityDwgFiler(const TbDbCustomEntityDwgFiler&) = delete;
    TbDbCustomEntityDwgFiler& operator=(const TbDbCustomEntityDwgFiler&) = delete;

    // An owned map is released with its chains; afterwards there is no map.
    void clearData();
    // clearData, then borrows map.
    void setMap(TbDbCustomEntityValueMap* map);
    // Releases every chain and empties the map, owned or borrowed.
    void clearEmptyMap();
    TbDbCustomEntityValueMap* getMap() const { return m_map; }

    // The chain stored under the name, or null.
    resbuf* GetValue(const KvStringA& name) const;
    // True, with value set, when the name holds a chain whose type code is of the kind (group codes
    // are mapped to their value type); value is unchanged otherwise.
    bool GetDouble(const KvStringA& name, double& value) const;
    bool GetLong(const KvStringA& name, long& value) const;
    bool GetPoint(const KvStringA& name, TbGePoint3d& value) const;
    bool GetString(const KvStringA& name, KvStringA& value) const;
    bool readDouble(const char* name, double& value) const;
    bool readLong(const char* name, long& value) const;
    bool readString(const char* name, KvStringA& value) const;
    // Only a value stored exactly as 5009 answers.
    bool readPoint(const char* name, double& x, double& y, double& z) const;

    // Each stores a new one-element chain under the name, releasing the one held before; true.
    bool SetDouble(const KvStringA& name, double value);
    bool SetLong(const KvStringA& name, long value);
    bool SetString(const KvStringA& name, const KvStringA& value);
    bool SetPoint(const KvStringA& name, const TbGePoint3d& value);
    bool writeDouble(const char* name, double value);
    bool writeLong(const char* name, long value);
    bool writeString(const char* name, const char* value);
    // A 5009 value under the name is overwritten in place; anything else is replaced.
    bool writePoint(const char* name, double x, double y, double z);
    // The map takes the chain (releasing one held before under the name); chain becomes null.
    void SetValue(const KvStringA& name, resbuf*& chain);

    // The count, then each entry in name order: name, type code, value by kind (5001 double, 5010
    // and -8000 a 32-bit integer, 5005 text, 5009 point; other kinds nothing). 0.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    // Empties the map and reads it back; a -8000 value comes back as 5010 and a kind not listed is
    // dropped. The count never sizes anything: entries are read one by one, and the first read
    // that fails ends the map with its status. A count of 0 or less reads nothing.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

private:
    TbDbCustomEntityValueMap* m_map;
    bool m_owned;
};
