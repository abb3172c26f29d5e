#pragma once

#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <vector>

class TbCmColor;
class TbDbDatabase;
class TbDbEntity;
class TbDbExtents;
class TbDbObject;
struct resbuf;

// Helpers over the drawing database for the engine's callers. A null database means the working
// database of the host application services. Results are 0 for success and 3 for failure.
class KrxDbgUtils {
public:
    // System variables by name. A getter leaves the value untouched when the variable cannot be
    // read. An integer of type 5010 is read as its 32-bit value, any other as its 16-bit value,
    // both sign-extended.
    static int getSysVar(const char* name, long& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, double& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, KvStringA& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, TbGePoint3d& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, TbGePoint2d& value, TbDbDatabase* db = nullptr);
    static int setVar(const char* name, const resbuf* value, TbDbDatabase* db = nullptr);
    // Integers are written as type 5010, reals as 5001, texts as 5005, 3D points as 5009 and 2D
    // points as 5002.
    static int setSysVar(const char* name, long value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, int value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, double value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, const char* value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, const TbGePoint3d& value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, const TbGePoint2d& value, TbDbDatabase* db = nullptr);

    // The user coordinate system is always the world system: p unchanged.
    static TbGePoint3d ucsToWcs(const TbGePoint3d& p, TbDbDatabase* db = nullptr);
    static TbGePoint3d wcsToUcs(const TbGePoint3d& p, TbDbDatabase* db = nullptr);

    // Entity names, handles and integer forms of ids. An integer form is the number of the id's
    // record, so it names the same object back; a number that names no record gives the null id.
    static int objIdToEname(const TbDbObjectId& id, long (&ename)[2]);
    static int enameToObjId(long* ename, TbDbObjectId& id);
    // The handle from hexadecimal text, then its object in db: that lookup's status.
    static int handleStrToObjId(TbDbDatabase* db, const char* text, TbDbObjectId& id);
    static int handleToObjId(TbDbDatabase* db, const TbDbHandle& handle, TbDbObjectId& id);
    // The integer form of the handle's object; 0 when db has none.
    static long long handleToIdIndex(TbDbDatabase* db, const TbDbHandle& handle);
    static TbDbObjectId IdIndexToObjId(long long value);
    // 0 for the null id.
    static long long objIdToIdIndex(const TbDbObjectId& id);
    // The compact form of selection and object-snap answers: the low 32 bits of the integer form,
    // which name the id back while a process makes fewer than 2^32 records. 0 for the null id.
    static int32_t objIdToIdIndex32(const TbDbObjectId& id);
    // The object's handle read without opening it; 0 for the null id or an id without object.
    static TbDbHandle objIdToHandle(const TbDbObjectId& id);
    // The handle as lower-case hexadecimal text; objIdToHandleStr is false when the id does not
    // open for read.
    static bool objToHandleStr(const TbDbObject* obj, KvStringA& text);
    static bool objIdToHandleStr(const TbDbObjectId& id, KvStringA& text);
    // The object's database read without opening it; null for the null id or an id without object.
    static TbDbDatabase* getObjectDatabase(const TbDbObjectId& id);
    static TbDbDatabase* getObjectDatabase(long long value);
    // The name of a symbol-table record; "" for anything else, and for an anonymous record unless
    // withAnonymous.
    static KvStringA getSymbolTableRecordName(TbDbObjectId id, bool withAnonymous);

    // Appends e (left open) to db's current space: 3 for a null entity, no database or a current
    // space that does not open as a block; else the append's status. The AndClose forms close the
    // entity after a successful append.
    static int addToCurrentSpace(TbDbEntity* e, TbDbDatabase* db);
    static int addToCurrentSpace(TbDbEntity* e);
    static int addToCurrentSpaceAndClose(TbDbEntity* e);
    static int addToCurrentSpaceAndClose(TbDbEntity* e, TbDbDatabase* db);
    // Whether the entity's layer is locked; an unreadable entity or layer counts as locked.
    static bool isOnLockedLayer(TbDbEntity* e);
    static bool isOnLockedLayer(TbDbObjectId& id);
    // The entity at point: selected in a pick box of half size tolerance (a negative tolerance is
    // ten pixels of the active document's current display handle) through the filter; with
    // skipLocked the first one in set order whose layer is not locked. The null id when none.
    static TbDbObjectId findEntAtPoint(TbGePoint3d point, resbuf* filter, double tolerance, bool skipLocked);
    // The distance from p to a curve's closest point, or to the centre of another entity's
    // extents; false when neither can be had.
    static bool getNearestDistance(TbDbObjectId id, TbGePoint3d p, double& d);
    // The measured box of a single-line text with its style; false for other classes.
    static bool getTextEntityBox(TbDbEntity* e, bool flag, TbDbExtents& box);
    // The box a single-line text of these properties would measure.
    static bool getTextBox(
        const char* text, double height, double widthFactor, TbDbObjectId style, TbDbExtents& box);
    // Appends the layout names of db in key order behind what names holds; with withModel the
    // model-space layout's name goes first. False when the layout dictionary does not open.
    static bool GetAllLayoutName(TbDbDatabase* db, std::vector<KvStringA>& names, bool withModel);
    // The layer of that name, made (on, thawed, unlocked, with the colour and linetype when
    // given) when missing; an existing layer is left as it is. The null id on failure.
    static TbDbObjectId addLayer(
        const KvStringA& name, TbDbObjectId linetype, TbCmColor* color, TbDbDatabase* db = nullptr);
    // The block of that name (the file name without folders and extension when blockName is
    // empty); when missing, the file is read into a temporary database and inserted as that block.
    // readText is handed to the reader as given (it may be a password: it is never logged).
    static TbDbObjectId addBlockRecord(KvStringA fileName, const char* blockName, TbDbDatabase* db,
        const char* readText, int readContent);
    // The image definition of that name (the file name without folders and extension when name is
    // empty) in the images dictionary, which is made when missing; an erased dictionary or
    // definition is brought back with its id. The null id on failure.
    static TbDbObjectId addImageDefine(KvStringA fileName, const char* name, TbDbDatabase* db = nullptr);
    // A raster image of the file spanning the two corners, rotated by angle about z, added to the
    // working database's current space; the null id on failure.
    static TbDbObjectId drawImage(const char* fileName, TbGePoint3d corner1, TbGePoint3d corner2, double angle);
    // Does nothing: the null id.
    static TbDbObjectId drawImage(const char* fileName, TbGePoint3d position, double width, double height);
};
