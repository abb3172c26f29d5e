#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdCodePageId.h"
#include "kit/runtime/OdString.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbDatabase;
class OdDbWritePlan;

// What one write of a DWG file shares between its parts: the database, the version, the plan
// (what is left out, what the writer makes, the classes), the drawing's code page and what the
// objects need of each other (the handles references take, the references to each block).
class OdDwgWriteContext {
public:
    OdDwgWriteContext(OdDbDatabase& database, OdDb::DwgVersion version, OdDbWritePlan& plan);

    OdDbDatabase& db() const { return m_db; }

    // The objects entities and tables name most often, found once.
    struct Known {
        OdDbObjectId modelSpace;
        OdDbObjectId paperSpace;
        OdDbObjectId byLayer;
        OdDbObjectId byBlock;
        OdDbObjectId continuous;
        OdDbObjectId layerZero;
    };
    const Known& known() const { return m_known; }
    OdDb::DwgVersion version() const { return m_version; }
    OdDbWritePlan& plan() const { return m_plan; }
    OdCodePageId codePage() const { return m_codePage; }
    // The code page number the file header and the extended data give.
    int codePageNumber() const { return static_cast<int>(m_codePage); }

    // The bytes of a text in the drawing's code page (characters outside it as "\U+XXXX"), and the
    // UTF-16 units of a text (files of 2007 and later).
    std::string text8(const OdString& text) const;
    static std::u16string text16(const OdString& text);

    // The objects the file holds (set by the writer before any object is written).
    void addWritten(const OdDbObjectId& id) { m_written.insert(id); }
    // The handle a reference to the object takes: 0 for the null id and for objects the file does
    // not hold.
    OdUInt64 handleOf(const OdDbObjectId& id) const;
    bool isWritten(const OdDbObjectId& id) const { return m_written.count(id) != 0; }

    // The block references that name a block record (the record lists them from 2000 on).
    const std::vector<OdUInt64>& referencesTo(const OdDbObjectId& block) const;
    void addReference(const OdDbObjectId& block, OdUInt64 reference) { m_references[block].push_back(reference); }

    // The handle of the registered application (or layer) of a name, as extended data name them; 0
    // when the file holds none of that name.
    OdUInt64 appHandle(const OdString& name);
    OdUInt64 layerHandle(const OdString& name);

    // Fails the write for a value of the object the format cannot hold: OdError(eInvalidInput)
    // naming the object's handle. Thrown before any byte of the object reaches the file.
    [[noreturn]] void refuse(OdUInt64 handle, const std::string& what) const;

private:
    OdDbDatabase& m_db;
    OdDb::DwgVersion m_version;
    OdDbWritePlan& m_plan;
    OdCodePageId m_codePage;
    Known m_known;
    std::unordered_set<OdDbStub*> m_written;
    std::unordered_map<std::wstring, OdUInt64> m_apps;
    std::unordered_map<std::wstring, OdUInt64> m_layers;
    bool m_namesKnown = false;
    std::unordered_map<OdDbStub*, std::vector<OdUInt64>> m_references;
};
