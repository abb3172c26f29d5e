#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObject.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <functional>
#include <set>
#include <vector>

class KvIdList;
class KvUndo;
class TbApDocument;
class TbDbDatabaseImp;
class TbDbDatabaseReactor;
class TbDbBlockTable;
class TbDbDictionary;
class TbDbDimStyleTable;
class TbDbLayerTable;
class TbDbLinetypeTable;
class TbDbRegAppTable;
class TbDbSymbolTable;
class TbDbTextStyleTable;
class TbDbViewportTable;
class TbDbEntity;
class TbDbExternalReferencesDatabaseManager;
class TbDbIdMapping;
struct sutWriteFileParam;

// One drawing: the root that owns every table, dictionary, block, entity and system variable of
// it. The database is itself an object, the first in its own id list. It is never empty: the
// constructor builds the default drawing. Every operation forwards to its implementation.
class TbDbDatabase : public TbDbObject {
    TB_DECLARE_MEMBERS(TbDbDatabase)

public:
    // Both arguments are ignored.
    explicit TbDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~TbDbDatabase() override;

    // A database is never cloned through the object protocol: null.
    TbRxObject* clone() const override;

    // Empties the drawing and builds the default drawing again; the reactors hear databaseReInit.
    void ReInit();
    void addReactor(TbDbDatabaseReactor* reactor);
    void removeReactor(TbDbDatabaseReactor* reactor);

    TbDbObjectId blockTableId() const;
    TbDbObjectId layerTableId() const;
    TbDbObjectId linetypeTableId() const;
    TbDbObjectId textStyleTableId() const;
    TbDbObjectId namedObjectsDictionaryId() const;
    TbDbObjectId groupDictionaryId() const;
    TbDbObjectId layoutDictionaryId() const;
    TbDbObjectId mLStyleDictionaryId() const;
    TbDbObjectId dimStyleTableId() const;
    // The "*Model_Space" block record.
    TbDbObjectId modelSpace() const;
    // Always the null id.
    TbDbObjectId acitveViewportId() const;
    // The first layout in name order of the layout dictionary that is model space; the null id
    // when the dictionary does not open or holds none.
    TbDbObjectId modelSpaceLayoutId() const;
    // The block record of the current layout, read without opening the layout; the null id
    // without a current layout.
    TbDbObjectId currentSpaceId() const;
    // The view record of the current layout's display component. Asking may make that component
    // (with its view record and two backgrounds) on first use.
    TbDbObjectId getCurrentViewportId() const;

    // Open the named-objects, group, layout or multiline-style dictionary, or a table, in mode:
    // 0 with the object, which the caller closes; otherwise the open's status, or 46 (after
    // closing it) for an object of another class, with a null out-pointer.
    Kcad::ErrorStatus getNamedObjectsDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getGroupDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getLayoutDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode = TbDb::kForRead) const;
    Kcad::ErrorStatus getMLStyleDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getRegAppTable(TbDbRegAppTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getSymbolTable(TbDbRegAppTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getBlockTable(TbDbSymbolTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getBlockTable(TbDbBlockTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getSymbolTable(TbDbBlockTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getLayerTable(TbDbSymbolTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getLayerTable(TbDbLayerTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getSymbolTable(TbDbLayerTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getLinetypeTable(TbDbSymbolTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getLinetypeTable(TbDbLinetypeTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getSymbolTable(TbDbLinetypeTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getTextStyleTable(TbDbSymbolTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getSymbolTable(TbDbTextStyleTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getSymbolTable(TbDbDimStyleTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getViewportTable(TbDbSymbolTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    Kcad::ErrorStatus getSymbolTable(TbDbViewportTable*& table, TbDb::OpenMode mode = TbDb::kForRead);
    // Does nothing; 0.
    int syncCustomEntityData(bool, bool);
    // Adds to out the live entity members of every group of the group dictionary (in name order;
    // only the selectable ones with selectableOnly) that holds entityId; whether out holds any id
    // afterwards. False when the group dictionary cannot be opened.
    bool getEntitiesInTheGroup(TbDbObjectId entityId, std::set<TbDbObjectId>& out, bool selectableOnly);

    TbDbDatabaseImp* GetInteriorData() const { return m_pDbImp; }
    KvUndo* undoController() const;
    TbApDocument* GetDocument() const;
    TbDbExternalReferencesDatabaseManager* getTbDbExternalReferencesDatabaseManager() const;

    void setModifyed(bool modified);
    bool isModifyed() const;
    void SetMainDatabase(bool main);
    bool IsMainDatabase() const;
    void setHaveTzEntity(bool have);
    bool isHaveTzEntity() const;
    // The undo controller's recording switch.
    bool IsEnableUndo() const;
    void initCreateBackgroundObject(std::function<TbDbEntity*()> creator);
    TbDbObjectId getBackgroundObjectId() const;

    // The object of a handle: 0, or 13 when no object has it. The flag and xRefId are not used.
    Kcad::ErrorStatus getAcDbObjectId(
        TbDbObjectId& out, bool createIfNotFound, const TbDbHandle& handle, unsigned xRefId = 0) const;
    // Looks nothing up: 13 when out is null, 0 otherwise.
    Kcad::ErrorStatus getAcDbObjectId(TbDbObjectId& out, const unsigned& xRefId) const;

    // Adds obj to the database's id list or to list (see TbDbDatabaseImp::addTbDbObject).
    Kcad::ErrorStatus addTbDbObject(TbDbObject* obj);
    Kcad::ErrorStatus addTbDbObject(TbDbObjectId& idOut, TbDbObject* obj);
    Kcad::ErrorStatus addTbDbObject(TbDbObject* obj, KvIdList* list);
    Kcad::ErrorStatus addTbDbObject(TbDbObjectId& idOut, TbDbObject* obj, KvIdList* list);

    // The user variables USERI1-5, USERR1-5 and USERS1-5 through KrxDbgUtils: setters answer 0 or
    // 3, getters 0, 0.0 or the empty text when the variable cannot be read. Integers are kept to
    // 16 bits. The text setter of USERS4 is named setUserr4.
    short useri1() const;
    short useri2() const;
    short useri3() const;
    short useri4() const;
    short useri5() const;
    int setUseri1(short value);
    int setUseri2(short value);
    int setUseri3(short value);
    int setUseri4(short value);
    int setUseri5(short value);
    double userr1() const;
    double userr2() const;
    double userr3() const;
    double userr4() const;
    double userr5() const;
    int setUserr1(double value);
    int setUserr2(double value);
    int setUserr3(double value);
    int setUserr4(double value);
    int setUserr5(double value);
    KvStringA users1() const;
    KvStringA users2() const;
    KvStringA users3() const;
    KvStringA users4() const;
    KvStringA users5() const;
    int setUsers1(const char* value);
    int setUsers2(const char* value);
    int setUsers3(const char* value);
    int setUserr4(const char* value);
    int setUsers5(const char* value);

    // Header variables. The setters of ids, scales and the lineweight announce the change to the
    // reactors under the variable's name; setClayer refuses a null id with 3.
    TbDbObjectId clayer() const;
    Kcad::ErrorStatus setClayer(TbDbObjectId layer);
    TbDbObjectId celtype() const;
    Kcad::ErrorStatus setCeltype(TbDbObjectId linetype);
    TbDbObjectId textstyle() const;
    Kcad::ErrorStatus setTextstyle(TbDbObjectId style);
    TbCmColor cecolor() const;
    Kcad::ErrorStatus setCecolor(const TbCmColor& colour);
    TbDb::LineWeight celweight() const;
    Kcad::ErrorStatus setCelweight(TbDb::LineWeight weight);
    double ltscale() const;
    Kcad::ErrorStatus setLtscale(double scale);
    double celtscale() const;
    Kcad::ErrorStatus setCeltscale(double scale);
    TbGePoint3d insbase() const;
    // Stores without announcement.
    Kcad::ErrorStatus setInsbase(const TbGePoint3d& base);
    TbDbObjectId dimstyle() const;
    Kcad::ErrorStatus setDimstyle(TbDbObjectId style);
    TbDbObjectId getZeroLayerId() const;
    TbDbObjectId zeroLayerId() const;
    TbDbObjectId currentLayoutId() const;
    int getCodePage() const;
    // Without a system-variable table the identity, and setting does nothing.
    const TbGeMatrix3d& getUcsMatrix() const;
    Kcad::ErrorStatus setUcsMatrix(const TbGeMatrix3d& matrix);

    // Copies the whole source drawing into this one as the block blockName (a GUID when empty,
    // never a redefinition then): the source's model space becomes its content with the source's
    // insertion base as base point, the other source blocks come along (a '*'-name taken here as
    // "*U" and the next number, a plain name taken here keeps this database's definition unless
    // redefine), with the layers, text styles, linetypes and dimension styles. A source block
    // already named blockName is renamed "" in the source first. Undo and redo are cleared. 0
    // with blockId; 3 for the same database, a source block that cannot be renamed or a source
    // without model space (the tables and other blocks are copied all the same); 291 when the
    // layout dictionary does not open. The fourth argument is not used.
    int insert(TbDbObjectId& blockId, const char* blockName, TbDbDatabase* source, bool, bool redefine);
    // Merges the source drawing into this one: its tables and blocks as insert copies them (a
    // '*'-name taken here as "*UKV" and the next number), its model-space entities into this model
    // space, moved by transform when given, with their draw order. With layer names only those
    // layers and, from every block, only the entities on them are copied (other objects always).
    // 0; 3 for the same database or no source; 291 when the layout dictionary does not open.
    int Marge(TbDbDatabase* source, TbGeMatrix3d* transform, std::vector<KvStringA>* layerNames);
    // Deep-clones the entities of ids (other objects skipped) into the model space of target (a
    // new database when null, then owned by the caller) with all they refer to and their draw
    // order; basePoint becomes the target's insertion base. 0; 3 when the target's model space
    // does not open.
    int wblock(TbDbDatabase*& target, const TbArray<TbDbObjectId>& ids, const TbGePoint3d& basePoint,
        TbDbIdMapping* outMapping, bool copyExtensionDictionaries);
    // The entities of one block written out at (0,0,0): 44 when blockId is no block, 3 for an
    // empty block.
    int wblock(TbDbDatabase*& target, TbDbObjectId blockId);

    // Reads a DWG or DXF file into the emptied database through the DWG service.
    int readDwgFile(const char* path, int mode, bool flag, const char* password, int readContent,
        const std::function<KvStringA(const KvStringA&)>& mapName);
    // Reads a web drawing file into the emptied database through the web-file service.
    int readKvFile(const char* path, const char* ext, void* param);
    // Writes a web drawing file through the web-file service with the extents of the current
    // space (none when it has none); on success the document takes the path as its file name and
    // the drawing counts as saved. The version and the integer are not used.
    int writeKvFile(const char* path, TbDb::TbDbKvgVersion version, const char* ext, int unused, long flags,
        bool option, void* param, sutWriteFileParam* writeParam);
    // Saves as DWG or DXF through the DWG service; on success the drawing counts as saved (and the
    // document takes the path as its file name unless both buffer and size are given).
    int saveAs(const char* path, const void* param, const char* ext, TbDb::TbDbDwgVersion version, TbDb::SaveType type,
        unsigned char** buffer = nullptr, long* size = nullptr);

private:
    TbDbDatabaseImp* m_pDbImp;
};
