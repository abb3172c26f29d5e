#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class OdDbDatabase;
class OdDbEntity;
class OdDbObject;
class OdResBuf;
class OdRxClass;
struct OdDbOpaqueData;

// What a writer of a drawing file (DXF or DWG) writes of a database, worked out before the first
// byte: the objects it leaves out and why, the records it makes (BLOCK and ENDBLK of block records
// that have none, SEQEND of polylines and block references that have none, and the registered
// applications of the extended data some record fields are kept in), the classes of the objects
// written with the number of objects of each, and the handles the made records get (above the
// database's handle seed).
//
// Left out: erased objects, objects the version has no class for, opaque records the format cannot
// take back (Format::opaqueReason), entities and records no table or block lists (unless the format
// keeps them), and whatever a left-out object owns. An entity of a block that the file cannot hold
// as its own record for one of the first reasons is not left out: a proxy entity stands in for it
// (see standIn).
class OdDbWritePlan {
public:
    // What the file format decides.
    class Format {
    public:
        virtual ~Format() = default;
        // Why an object with opaque data is left out of a file of the version; empty when the
        // format writes the data back.
        virtual OdString opaqueReason(
            const OdDbObject* object, const OdDbOpaqueData& data, OdDb::DwgVersion version) const = 0;
        // Why objects of a class that is not opaque are left out of a file of the version (the
        // format has no form for the class); empty when it writes them.
        virtual OdString classReason(const OdRxClass* written, OdDb::DwgVersion version) const
        {
            (void)written;
            (void)version;
            return OdString();
        }
        // Why a proxy entity or object whose class the format writes is left out of a file of the
        // version (its data may be in a form the file cannot hold); empty when it is written.
        virtual OdString proxyReason(const OdDbObject* object, OdDb::DwgVersion version) const
        {
            (void)object;
            (void)version;
            return OdString();
        }
        // Whether the file keeps an entity or record that no table or block lists (DXF files have
        // no place for one).
        virtual bool keepsUnlisted(const OdDbObject* object) const
        {
            (void)object;
            return false;
        }
        // Whether the file lists a kit class in its class list (others have fixed numbers).
        virtual bool listsClass(const OdString& dxfName, OdDb::DwgVersion version) const = 0;
    };

    // What the writer needs to know of a class, found once per class (casts are not cheap).
    struct Traits {
        OdRxClass* written = nullptr; // the class the version writes objects as (null: left out)
        bool opaque = false; // opaque entity, opaque object or table with opaque data
        bool symbolic = false; // a symbol table or record, or an entity: written by tables or blocks
        bool fieldXData = false; // layers and text styles keep fields in extended data
        bool polyline = false; // an old-style polyline or mesh (its vertices end with SEQEND)
        bool subentities = false; // a polyline or a block reference
        bool proxy = false; // a proxy entity or object
        bool entity = false;
        bool listed = false; // a kit class the class list lists
        bool dimStyle = false;
        OdString classReason; // why the format leaves objects of the class out (empty: written)
    };

    // One class of the class list: the objects of class i are numbered 500 + i.
    struct ClassEntry {
        OdString dxfName;
        OdString className;
        OdString appName;
        OdInt32 proxyFlags = 0;
        bool entity = false;
        OdInt32 count = 0;
    };

    OdDbWritePlan(OdDbDatabase& database, OdDb::DwgVersion version, const Format& format);

    OdDbDatabase& database() const { return m_db; }
    OdDb::DwgVersion version() const { return m_version; }
    const Traits& traits(const OdDbObject* object);

    bool leftOut(OdDbStub* id) const { return m_leftOut.count(id) != 0; }
    const std::unordered_set<OdDbStub*>& leftOutSet() const { return m_leftOut; }
    // Tables, records and entities the file holds (listed by their table or block).
    bool listed(OdDbStub* id) const { return m_listed.count(id) != 0; }

    // The handles of the records the writer makes, by the object they belong to (block records for
    // BLOCK and ENDBLK, polylines and references for SEQEND); none when the object has its own.
    const std::unordered_map<OdDbStub*, OdDbHandle>& freshBegin() const { return m_freshBegin; }
    const std::unordered_map<OdDbStub*, OdDbHandle>& freshEnd() const { return m_freshEnd; }
    const std::unordered_map<OdDbStub*, OdDbHandle>& freshSequenceEnd() const { return m_freshSequenceEnd; }
    // Registered applications the extended data of record fields names that the drawing lacks.
    const std::vector<std::pair<OdString, OdDbHandle>>& freshApps() const { return m_freshApps; }
    // Above every handle of the file, also those the writer gives.
    OdUInt64 nextHandle() const { return m_nextHandle; }

    const std::vector<ClassEntry>& classes() const { return m_classes; }
    // The class number (500 + index) of a DXF name of the class list; 0 when it is not listed.
    OdInt32 classNumber(const OdString& dxfName) const;
    const std::unordered_map<std::wstring, OdInt32>& classNumbers() const { return m_classNumbers; }

    // The proxy entity written in place of an entity the file cannot hold as its own record (null
    // for others): the same handle, owner, properties, extended data, reactors and extension
    // dictionary, the class of the entity as its class (the class list lists it), the graphics of
    // the entity's world draw for the version and no custom data.
    const OdDbProxyEntity* standIn(OdDbStub* id) const
    {
        const auto it = m_standIns.find(id);
        return it == m_standIns.end() ? nullptr : it->second.get();
    }

    // One line per class left out to the host's log: "<format> <version>: <name> record(s) left
    // out: <reason>", a warning of the group "records left out" for that many records; and one per
    // class written as proxies: "<format> <version>: <name> entities written as proxy entities with
    // their graphics: <reason>" (or "without graphics" when the entities draw nothing; the singular
    // for one), of the group "kinds changed". The host numbers the lines of several.
    void logLeftOut(const char* formatName) const;
    // A value a record of the file holds otherwise than the database (the version has no form for
    // it): counted by what became of it, logged with the lines above as "<format> <version>:
    // <count> <what>".
    void noteChanged(const OdString& what) const { ++m_changedCounts[std::wstring(what.c_str())]; }
    // What noteChanged counts of colours and attributes a version has no form for.
    static const OdChar* const kTrueColorsAsIndex;
    static const OdChar* const kLayerTrueColorsAsIndex;
    static const OdChar* const kMultilineAttributesAsSingleLine;

    // --- Helpers the writers share ------------------------------------------------------------
    // The class an object is written as: its own, or, in a version before its class, the nearest
    // ancestor the version knows that can stand for it. Null when there is none.
    static OdRxClass* writtenClass(const OdDbObject* object, OdDb::DwgVersion version);
    // The opaque data of an object, when it has any the writer can only write back unchanged.
    static const OdDbOpaqueData* opaqueDataOf(const OdDbObject* object);
    // The DXF name of an object's records (an opaque record's own).
    static OdString recordName(const OdDbObject* object, const OdRxClass* written);
    // Why an object is left out of a file of the version; empty when it is not. For an entity the
    // reason is why a proxy stands in for it.
    static OdString leftOutReason(const OdDbObject* object, OdDb::DwgVersion version, const Format& format);
    // Whether a file of the version writes a proxy entity in place of the object (an entity it
    // cannot hold as its own record, see standIn).
    static bool standsIn(const OdDbObject* object, OdDb::DwgVersion version, const Format& format);
    // The proxy entity that stands in for the entity in a file of the version.
    static OdSmartPtr<OdDbProxyEntity> makeStandIn(const OdDbEntity& entity, OdDb::DwgVersion version);
    // The extended data a file gives the object: its own, with the groups the drawing program keeps
    // some fields in made from those fields (a layer's transparency and description, a text
    // style's TrueType font).
    static OdSmartPtr<OdResBuf> fileXData(const OdDbObject* object);

private:
    bool ownerLeftOut(const OdDbObject* object, int depth);
    void planTable(OdDbObjectId tableId);
    void planEntity(OdDbEntity* entity);
    void planClass(const OdDbObject* object);
    OdDbHandle freshHandle() { return OdDbHandle(m_nextHandle++); }

    OdDbDatabase& m_db;
    OdDb::DwgVersion m_version;
    const Format& m_format;
    OdUInt64 m_nextHandle = 0;
    std::unordered_set<OdDbStub*> m_leftOut;
    std::unordered_set<OdDbStub*> m_listed;
    std::map<std::pair<std::wstring, std::wstring>, unsigned> m_leftOutCounts; // (record name, reason)
    mutable std::map<std::wstring, int> m_changedCounts;
    std::unordered_map<OdDbStub*, OdSmartPtr<OdDbProxyEntity>> m_standIns;
    // (class name, reason, with graphics)
    std::map<std::tuple<std::wstring, std::wstring, bool>, unsigned> m_standInCounts;
    std::unordered_map<OdDbStub*, OdDbHandle> m_freshBegin;
    std::unordered_map<OdDbStub*, OdDbHandle> m_freshEnd;
    std::unordered_map<OdDbStub*, OdDbHandle> m_freshSequenceEnd;
    std::vector<std::pair<OdString, OdDbHandle>> m_freshApps;
    std::vector<ClassEntry> m_classes;
    std::unordered_map<std::wstring, OdInt32> m_classNumbers;
    std::unordered_map<const OdRxClass*, Traits> m_traits;
    const OdRxClass* m_lastClass = nullptr;
    const Traits* m_lastTraits = nullptr;
};
