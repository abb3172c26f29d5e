#pragma once

#include "foundation/KvLossKind.h"
#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgHandleSet.h"
#include "kit/dxf/OdDxfTextDecoder.h"
#include "kit/runtime/OdString.h"

#include <cstdarg>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbDatabase;

// What one read of a DWG file shares between its parts: the database, the version and code page,
// the class list, the handles of the object map, the log, and the work left until every object is
// read.
class OdDwgReadContext {
public:
    // One class of the class list; objects of type 500 + i are of class i.
    struct ClassInfo {
        int number = 0;
        OdUInt16 proxyFlags = 0;
        OdString appName;
        OdString className;
        OdString dxfName;
        std::string dxfNameAscii;
        bool wasZombie = false;
        bool isEntity = false;
    };

    explicit OdDwgReadContext(OdDbDatabase& database);

    OdDbDatabase& db() const { return m_db; }
    OdDb::DwgVersion version() const { return m_version; }
    void setVersion(OdDb::DwgVersion version) { m_version = version; }
    int maintenanceVersion() const { return m_maintenance; }
    void setMaintenanceVersion(int maintenance) { m_maintenance = maintenance; }
    void setCodePage(OdCodePageId codePage) { m_decoder.setCodePage(codePage); }
    OdCodePageId codePage() const { return m_decoder.codePage(); }

    // Texts of the file: 8-bit texts in the drawing's code page (with its \U+ escapes), or UTF-16.
    OdString text(const std::string& bytes) const;
    static OdString text(const std::u16string& units);
    // That many UTF-16 units read from a stream, taken as text as above, without a copy of the
    // units on the way.
    static OdString text(OdDwgBitReader& reader, unsigned length);
    // Text for a log line.
    static std::string utf8(const OdString& text);

    // One line to the host's log (its warning channel): of a loss of kind, or (without one) a kit
    // warning.
    void warn(const KvLossKind& kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One line for objects the read leaves out (count of them), counted as objects skipped.
    void skipObjects(std::size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
    unsigned warnings() const { return m_warnings; }
    [[noreturn]] static void structure(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A check value or sentinel of the file's structure (file header, maps, pages, sections) that
    // does not match: the structure is damaged, OdDwgStructureError naming what and where.
    [[noreturn]] static void checkFailed(const char* section, std::size_t offset, const char* what);
    // A check value of data the read leaves out (an object, the preview) that does not match: one
    // line naming what and where, counted as a failed check value; the caller logs what it leaves
    // out.
    void checkValueFailed(const char* what, std::size_t offset);
    std::size_t skippedObjects() const { return m_skippedObjects; }
    // A drawing whose data are encrypted with a password: OdError(eNotApplicable) saying so.
    [[noreturn]] static void passwordProtected();

    // --- Objects of the file ---------------------------------------------------------------------
    // Handles of the objects the object map lists and whose frame is sound.
    void addFileObject(OdUInt64 handle) { m_fileObjects.insert(handle); }
    // Room for the handles of that many objects, the largest of them given.
    void reserveFileObjects(std::size_t count, OdUInt64 largestHandle) { m_fileObjects.reserve(count, largestHandle); }
    bool isFileObject(OdUInt64 handle) const { return m_fileObjects.contains(handle); }
    // The file objects as a set, whose bound other sets of handles of the file take.
    const OdDwgHandleSet& fileObjects() const { return m_fileObjects; }
    // The object a reference names: null for the null handle, and null with one log line when no
    // object of the file has the handle.
    OdDbObjectId ref(const OdDwgHandleRef& reference, OdUInt64 referrer);
    // A reference to a handle no object of the file has, dropped: one line, counted (the host
    // merges the lines of many).
    void dropReference(OdUInt64 referrer, OdUInt64 handle);
    OdDbObjectId idOf(OdUInt64 handle) const;

    // --- Classes ------------------------------------------------------------------------------
    std::vector<ClassInfo>& classes() { return m_classes; }
    const ClassInfo* classByType(int type) const;

    // --- Work left until every object is read ----------------------------------------------------
    void defer(std::function<void()> work) { m_deferred.push_back(std::move(work)); }
    void runDeferred();

private:
    void warnV(const KvLossKind* kind, std::size_t count, const char* format, va_list args);

    OdDbDatabase& m_db;
    OdDb::DwgVersion m_version = OdDb::vAC15;
    int m_maintenance = 0;
    OdDxfTextDecoder m_decoder;
    unsigned m_warnings = 0;
    std::size_t m_skippedObjects = 0;
    OdDwgHandleSet m_fileObjects;
    std::vector<ClassInfo> m_classes;
    std::vector<std::function<void()>> m_deferred;
};
