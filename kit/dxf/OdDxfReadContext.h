#pragma once

#include "foundation/KvLossKind.h"
#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/dxf/OdDxfGroup.h"
#include "kit/dxf/OdDxfTextDecoder.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"
#include "kit/runtime/OdString.h"

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class OdDbDatabase;
class OdDbObject;
class OdDxfFields;
class OdResBuf;
struct OdDbOpaqueData;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

// What one read of a DXF file shares between its section readers: the database, the file's
// version and text encoding, the classes of the CLASSES section, references by handle and records
// by name, the log, and the work left until the whole file is read.
//
// Handles: before anything is read the reader enters every handle the file gives an object (see
// OdDxfReader), so a reference resolves to the object of that handle wherever in the file it
// comes; a reference to a handle no object has becomes the null id and one log line.
class OdDxfReadContext {
public:
    // Thrown on data that breaks the format; the reader turns it into OdError(eInvalidDrawing).
    struct Malformed {
        std::string text;
    };

    // One class of the CLASSES section.
    struct ClassInfo {
        OdString dxfName;
        OdString className;
        OdString appName;
        OdUInt32 proxyFlags = 0;
        bool isEntity = false;
    };

    OdDxfReadContext(OdDbDatabase& database, bool binary);

    OdDbDatabase& db() const { return m_db; }
    bool isBinary() const { return m_binary; }

    // The file's version ($ACADVER); release 12 until the header says otherwise.
    OdDb::DwgVersion version() const { return m_version; }
    void setVersion(OdDb::DwgVersion version);
    bool isR12() const { return m_version <= OdDb::vAC09; }
    OdDxfTextDecoder& decoder() { return m_decoder; }

    // "line 12" (ASCII) or "byte offset 345" (binary).
    std::string where(std::size_t position) const;
    [[noreturn]] void malformed(std::size_t position, const char* format, ...) const
        __attribute__((format(printf, 3, 4)));
    // A count group of the record against the items its data holds: a count beyond the data makes
    // the file malformed.
    void checkCount(const OdDxfFields& fields, int code, std::size_t found, const char* items) const;
    // One line to the host's log (its warning channel), prefixed with the place in the file: of a
    // loss of kind, or (without one) a kit warning.
    void warn(const KvLossKind& kind, std::size_t position, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void warn(std::size_t position, const char* format, ...) __attribute__((format(printf, 3, 4)));
    unsigned warnings() const { return m_warnings; }

    // The integer of a group as a value of the enumeration E; none, and one log line naming the
    // group and the number, when the number is no value of E (the field then keeps its value).
    template <typename E> std::optional<E> enumValue(const OdDxfGroup& group)
    {
        if (odEnumInRange<E>(group.integer)) {
            return static_cast<E>(group.integer);
        }
        warnOutOfRange(group);
        return std::nullopt;
    }
    // One log line: the integer of the group is out of the range of its values, and the field
    // keeps its value.
    void warnOutOfRange(const OdDxfGroup& group);

    // The text of a string group, decoded.
    OdString text(const OdDxfGroup& group) const { return m_decoder.toString(group.text); }
    // The names of a colour-book colour ("book$colour", or a colour name alone), decoded.
    void colorNames(const OdDxfGroup& group, OdString& colorName, OdString& bookName) const
    {
        const OdString names = text(group);
        const int dollar = names.find(L'$');
        colorName = dollar > 0 ? names.mid(dollar + 1) : names;
        bookName = dollar > 0 ? names.left(dollar) : OdString();
    }
    // Text for a log line.
    static std::string utf8(const OdString& text);
    // The text with blanks around it removed (names).
    OdString name(const OdDxfGroup& group) const;
    // The value of a handle group; 0 for an empty or malformed handle.
    static OdUInt64 handleValue(const OdDxfGroup& group);
    // The object a handle group refers to; null (and one log line) when no object has that handle.
    OdDbObjectId ref(const OdDxfGroup& group);
    // An extrusion direction from the point groups at index i (see OdDxfFields::point3d); a zero
    // or unusable direction gives the z axis and one log line.
    OdGeVector3d normal(const OdDxfFields& fields, std::size_t& i);
    // Handles at or above the limit are not the file's (they are the fresh handles of objects the
    // reader makes): a reference to one names no object of the file.
    void setFileHandleLimit(OdUInt64 limit) { m_fileHandleLimit = limit; }
    // True when the file gives an object the handle (the object may come later in the file).
    bool handleExists(OdUInt64 handle) const;

    // Adds an object read from the file under its handle (a fresh handle when it has none, or when
    // an object read before took that handle), and sets its reactors and extension dictionary.
    OdDbObjectId addObject(OdDbObject* object, OdDbObjectId ownerId, const OdDxfFields& fields);
    // Sets the extended data of the fields on the object.
    void applyXData(OdDbObject* object, const OdDxfFields& fields);
    // A result-buffer chain of the groups [begin, end): points joined from their coordinate groups
    // (unless joinPoints is false: then every group is a node of its own), handles as handles. With
    // checkHandles, a handle no object has becomes the null handle (and a log line).
    OdResBufPtr resBufChain(const std::vector<OdDxfGroup>& groups, std::size_t begin, std::size_t end,
        bool checkHandles, bool joinPoints = true);
    // Keeps the groups [begin, end) of a record the kit does not model, as read (every group a node
    // of its own, handles as the file has them), with the file's version.
    void keepGroups(OdDbOpaqueData& data, const std::vector<OdDxfGroup>& groups, std::size_t begin, std::size_t end);

    // --- Classes of the CLASSES section ------------------------------------------------------
    void addClass(const ClassInfo& info, const std::string& dxfName);
    const ClassInfo* classByDxfName(const std::string& dxfName) const;
    // The class of a class number (500 and up, in the order of the CLASSES section).
    const ClassInfo* classByNumber(std::int64_t number) const;

    // --- Records by name ----------------------------------------------------------------------
    enum NameKind { kLayerName, kLinetypeName, kTextStyleName, kDimStyleName, kBlockName, kNameKinds };
    // The record of the name in its table; null when there is none. Layers are made when missing
    // (release 12 drawings name layers their LAYER table does not list).
    OdDbObjectId record(NameKind kind, const OdDxfGroup& group);
    OdDbObjectId record(NameKind kind, const OdString& name);

    // --- Work left until the whole file is read -----------------------------------------------
    // An entry of a dictionary, linked when every object exists.
    void deferDictionaryEntry(OdDbObjectId dictionaryId, const OdString& name, const OdDxfGroup& handle);
    void linkDictionaryEntries();
    // A block named by an entity before the block is defined (release 12 blocks may come in any
    // order): set when the whole file is read, or left null with one log line.
    typedef void (*BlockSetter)(OdDbObject* object, OdDbObjectId blockId);
    void deferBlock(OdDbObjectId objectId, const OdDxfGroup& name, BlockSetter setter);
    void resolveDeferredBlocks();
    // Any other work that needs objects the file gives later (run with the deferred blocks).
    void defer(std::function<void()> work) { m_deferred.push_back(std::move(work)); }

private:
    void warnV(const KvLossKind* kind, std::size_t position, const char* format, va_list args);
    OdDbObjectId findOrMakeLayer(const OdString& name);

    struct DictionaryEntry {
        OdDbStub* dictionary;
        OdString name;
        OdUInt64 handle;
        std::size_t position;
    };

    struct DeferredBlock {
        OdDbStub* object;
        OdString name;
        BlockSetter setter;
        std::size_t position;
    };

    OdDbDatabase& m_db;
    bool m_binary;
    OdDb::DwgVersion m_version = OdDb::vAC09;
    OdDxfTextDecoder m_decoder;
    unsigned m_warnings = 0;
    OdUInt64 m_fileHandleLimit = ~OdUInt64(0);
    std::vector<ClassInfo> m_classes;
    std::unordered_map<std::string, std::size_t> m_classByName;
    std::unordered_map<std::string, OdDbStub*> m_names[kNameKinds];
    std::vector<DictionaryEntry> m_dictionaryEntries;
    std::vector<DeferredBlock> m_deferredBlocks;
    std::vector<std::function<void()>> m_deferred;
};
