#pragma once

#include "kit/db/OdDbHeaderVarKinds.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdBinaryData.h"
#include "kit/runtime/OdRxObject.h"

#include <atomic>
#include <memory>

class OdDbAuditInfo;
class OdDbHostAppServices;
class OdDbObject;
class OdResBuf;
class OdStreamBuf;
struct OdDbDatabaseImpl;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

// The exchange database of one drawing: the objects by handle, the nine symbol tables, the named
// objects dictionary and the header variables. The DWG and DXF codecs read into it and write from it.
//
// Handles: every object has a handle unique in the database; handseed() is the next free one and is
// above every handle in use. Ids are stubs of the handle table and stay valid for the life of the
// database. An object added with addOdDbObject may stay without owner until it is added to a table,
// a dictionary or a block.
//
// Loading: while isDatabaseLoading() is true (a codec reading a file sets it), setters take values as
// they come: names, ranges, registered applications and the classes of ids are not checked, so a
// drawing is read exactly as written.
class OdDbDatabase : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbDatabase)

public:
    ~OdDbDatabase() override;

    void addRef() override { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release() override;
    long numRefs() const override { return m_refs.load(std::memory_order_relaxed); }

    // Builds the default content of a drawing into an empty database (the nine tables with their
    // standard records, model and paper space with their layouts, the named-objects dictionary with
    // its standard dictionaries) and sets every header variable to its English or metric default.
    // OdError eInvalidInput when the database already holds objects.
    void initialize(OdDb::MeasurementValue measurement = OdDb::kEnglish);

    OdDbHostAppServices* appServices() const;
    void setAppServices(OdDbHostAppServices* services);

    // --- Handles and objects -------------------------------------------------------------------
    // The next free handle.
    OdDbHandle handseed() const;
    // Raises the next free handle to at least the value given (a file's HANDSEED); never lowers it
    // below a handle in use.
    void setHandseed(const OdDbHandle& seed);
    // The id of the object with the handle. When there is none: the null id, or with
    // createIfNotFound a new id without object (an object added later under that handle takes it).
    OdDbObjectId getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound = false);
    // Adds an object under the handle asked for, or the next free handle when the handle is null or
    // held by another object. The owner may be null. OdError eAlreadyInDb when the object is in a
    // database.
    OdDbObjectId addOdDbObject(
        OdDbObject* object, OdDbObjectId ownerId = OdDbObjectId::kNull, OdDbHandle handle = OdDbHandle());
    // Exchanges the handles of two objects of this database; their ids stay with the objects.
    void swapHandles(const OdDbObjectId& first, const OdDbObjectId& second);
    // The number of ids (handles in use, including those without object).
    OdUInt64 numObjectIds() const;
    // Makes room at once for about count objects of handles up to largest (a reader that knows its
    // file's objects), so that the table of handles does not grow by doubling.
    void reserveObjectIds(OdUInt64 largest, OdUInt64 count);
    // Every id of the database in ascending handle order.
    OdDbObjectIdArray allObjectIds() const;

    // Lets an object go from memory while its id and handle stay (a reader of the database done
    // with an object it will not ask for again): the database gives up its reference, and the
    // sub-entities the object lists (vertices, attributes, the SEQEND) go with it. Afterwards the id
    // answers as an id without object (openObject fails with ePermanentlyErased), and each time it
    // is asked for its object or class is counted. False, and nothing changes, for an object
    // another holder keeps, an erased object, or an id without object or of another database.
    bool unloadObject(const OdDbObjectId& id);
    // The objects unloaded, and the times an unloaded object was asked for since.
    OdUInt64 unloadedObjects() const;
    OdUInt64 unloadedObjectsAskedFor() const;
    void noteUnloadedAskedFor();

    // --- Tables and dictionaries ---------------------------------------------------------------
    OdDbObjectId getBlockTableId() const;
    OdDbObjectId getLayerTableId() const;
    OdDbObjectId getTextStyleTableId() const;
    OdDbObjectId getLinetypeTableId() const;
    OdDbObjectId getViewTableId() const;
    OdDbObjectId getUCSTableId() const;
    OdDbObjectId getViewportTableId() const;
    OdDbObjectId getRegAppTableId() const;
    OdDbObjectId getDimStyleTableId() const;
    OdDbObjectId getNamedObjectsDictionaryId() const;
    // Sets a table or the named-objects dictionary of a database being read (the codecs); the
    // object must be in this database.
    enum TableKind {
        kBlockTable,
        kLayerTable,
        kTextStyleTable,
        kLinetypeTable,
        kViewTable,
        kUCSTable,
        kViewportTable,
        kRegAppTable,
        kDimStyleTable,
        kNamedObjectsDictionary,
        kTableKindCount
    };
    void setWellKnownId(TableKind kind, OdDbObjectId id);

    OdDbObjectId getModelSpaceId() const;
    OdDbObjectId getPaperSpaceId() const;
    OdDbObjectId getLayerZeroId() const;
    OdDbObjectId getLayerDefpointsId(bool createIfNotFound = false);
    OdDbObjectId getLinetypeByLayerId() const;
    OdDbObjectId getLinetypeByBlockId() const;
    OdDbObjectId getLinetypeContinuousId() const;
    OdDbObjectId getRegAppAcadId() const;

    // Entries of the named-objects dictionary; with create, made when missing (null otherwise).
    OdDbObjectId getGroupDictionaryId(bool createIfNotFound = true);
    OdDbObjectId getLayoutDictionaryId(bool createIfNotFound = true);
    OdDbObjectId getMLStyleDictionaryId(bool createIfNotFound = true);
    OdDbObjectId getPlotSettingsDictionaryId(bool createIfNotFound = true);
    OdDbObjectId getPlotStyleNameDictionaryId(bool createIfNotFound = true);

    // Registers an application (a record of the registered-application table); false when it is
    // registered already. An invalid name throws OdError(eInvalidSymbolTableName).
    bool newRegApp(const OdString& applicationName);
    // The layout of that name (case ignored) in the layout dictionary, or null.
    OdDbObjectId findLayoutNamed(const OdString& layoutName);
    // The layout of the current space: the model layout while TILEMODE is on, else the layout of
    // paper space.
    OdDbObjectId currentLayoutId();

    // --- Header variables ----------------------------------------------------------------------
    // Every variable of OdDbHeaderVars.h as getNAME()/setNAME(); every dimension variable of
    // OdDbDimVars.h by its getter and setter. A setter given a value out of the variable's range
    // throws OdError(eOutOfRange); ids must name a record of the right kind (OdError
    // eWrongObjectType). While the database is loading, values are stored unchecked.
#define KV_HV(NAME, KIND, DXF, ENGLISH, METRIC, CHECK)                                                                 \
    KvHvT_##KIND get##NAME() const;                                                                                    \
    void set##NAME(KvHvA_##KIND value);
#include "kit/db/OdDbHeaderVars.h"
#undef KV_HV
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    KvHvT_##KIND GETTER() const;                                                                                       \
    void SETTER(KvHvA_##KIND value);
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
    // The arrow blocks by name: the block of that name, made when missing ("" and "." clear it).
    void setDimblk(const OdString& name);
    void setDimblk1(const OdString& name);
    void setDimblk2(const OdString& name);
    void setDimldrblk(const OdString& name);

    // A header variable by name (case ignored): bool values as group code 290, 8- and 16-bit
    // integers as 70, 32-bit integers as 90, reals as 40, points and vectors as 10, texts as 1,
    // colours as 62 (index), ids as 340. Null for a name the database does not know.
    OdResBufPtr getSysVar(const OdString& name) const;
    // Sets a header variable by name from a buffer of any group code of a matching kind (ids may also
    // be given by record name). OdError eInvalidInput for an unknown name or a value of another kind,
    // eOutOfRange for a value out of range.
    void setSysVar(const OdString& name, const OdResBuf* value);
    // The names of all header variables, in alphabetical order.
    static OdArray<OdString> sysVarNames();
    // The group code of a header variable's value in the HEADER section of a DXF file (the name
    // without "$"); 0 for a name the database does not know.
    static int sysVarDxfCode(const OdString& name);
    // How the HEADER section of a DXF file gives a variable: the name there (without "$"), the
    // group code, the number of coordinates of a point (2 or 3; 0 for other values) and the first
    // version whose files carry it (0 when DXF files never do). False for a name the database does
    // not know.
    struct SysVarDxfForm {
        OdString name;
        int groupCode = 0;
        int coordinates = 0;
        int since = 0;
    };
    static bool sysVarDxfForm(const OdString& name, SysVarDxfForm& form);
    // The variable a DXF header name stands for (without "$"; case ignored), or "" when the database
    // has none.
    static OdString sysVarNameOfDxfName(const OdString& dxfName);

    // --- Versions, loading, undo, files --------------------------------------------------------
    // The format version of the file the database was read from; the current version for a new one.
    OdDb::DwgVersion version() const;
    OdDb::DwgVersion originalFileVersion() const
    {
        return version();
    }
    void setOriginalFileVersion(OdDb::DwgVersion version);
    // The maintenance release number stored with the version.
    int maintenanceReleaseVersion() const;
    void setMaintenanceReleaseVersion(int release);

    OdString getFilename() const;
    void setFilename(const OdString& fileName);

    // The preview image the drawing file carries (the bytes of a device-independent bitmap as the
    // file holds them); empty when it has none.
    const OdBinaryData& thumbnailBitmap() const;
    void setThumbnailBitmap(const void* data, OdUInt32 size);

    bool isDatabaseLoading() const;
    void setDatabaseLoading(bool loading);
    void disableUndoRecording(bool disable);
    bool isUndoRecordingDisabled() const;

    // Drops what ties the database to the file it was read from. The kit reads a file whole, so
    // nothing remains open; the call only marks it.
    void closeInput();
    bool isInputClosed() const;

    // Writes the database through the writer installed for the save type (the DXF and DWG codecs
    // install theirs with setFileWriter), then flushes the stream (OdStreamBuf::flush), so that it
    // returns only when every byte is stored. OdError eNotImplementedYet when none is installed,
    // eInvalidInput for a null stream; a failed write or flush throws OdError (the writer's errors
    // pass unchanged).
    typedef void (*FileWriter)(OdDbDatabase& database, OdStreamBuf& stream, OdDb::SaveType type,
        OdDb::DwgVersion version, bool saveThumbnailImage, int dxfPrecision);
    static void setFileWriter(OdDb::SaveType type, FileWriter writer);
    void writeFile(OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version, bool saveThumbnailImage = false,
        int dxfPrecision = 16);

    // Reads a drawing file into a new database through the reader installed for its format (the DXF
    // and DWG codecs install theirs with setFileReader): a file that begins with "AC10" is DWG, any
    // other DXF. The database is loading while the reader runs. The host services' readFile comes
    // here. OdError eNotImplementedYet when no reader is installed for the format.
    typedef void (*FileReader)(OdDbDatabase& database, OdStreamBuf& stream, bool partialLoad, const OdString& password);
    static void setFileReader(OdDb::SaveType type, FileReader reader);
    static OdSmartPtr<OdDbDatabase> readFile(OdDbHostAppServices* services, OdStreamBuf& stream,
        const OdString& fileName, bool partialLoad = false, const OdString& password = OdString::kEmpty);

    // Checks the database and, when the audit record asks for it, repairs what it finds (see
    // OdDbAuditInfo).
    void auditDatabase(OdDbAuditInfo* auditInfo);

    OdDbDatabaseImpl& impl() const
    {
        return *m_impl;
    }

protected:
    OdDbDatabase();

private:
    std::atomic<OdInt32> m_refs { 1 };
    std::unique_ptr<OdDbDatabaseImpl> m_impl;
};

typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;

// Header setters the kit offers as free functions.
void odDbSetDWGCODEPAGE(OdDbDatabase& database, int codePage);
void odDbSetPSTYLEMODE(OdDbDatabase& database, bool byName);
void odDbSetPUCSORG(OdDbDatabase& database, const OdGePoint3d& origin);
void odDbSetPUCSXDIR(OdDbDatabase& database, const OdGeVector3d& xDir);
void odDbSetPUCSYDIR(OdDbDatabase& database, const OdGeVector3d& yDir);
void odDbSetUCSORG(OdDbDatabase& database, const OdGePoint3d& origin);
void odDbSetUCSXDIR(OdDbDatabase& database, const OdGeVector3d& xDir);
void odDbSetUCSYDIR(OdDbDatabase& database, const OdGeVector3d& yDir);
void odDbSetTDUCREATE(OdDbDatabase& database, const OdDbDate& date);
void odDbSetTDUUPDATE(OdDbDatabase& database, const OdDbDate& date);
