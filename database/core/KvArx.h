#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbObjectId.h"
#include "database/core/TbRxClass.h"
#include "foundation/KvStringA.h"

class KvDocBase;
class KvFreeJsObjectManager;
class TbApDocManagerImp;
class TbApDocument;
class TbDbDatabase;
class TbDbBlockTableRecord;
class TbDbHostApplicationServices;
class TbDbMText;
class TbDbObject;
class TbRxDictionary;
class TbGePoint3d;
class TbGeVector3d;

// Registers the classes of the start-up table, in table order.
void InitClassHierarchy();

namespace Kv {

// Engine start of the drawing runtime: the runtime singleton, then the class registration; the text
// tools then place texts as the graph-unit builder does.
void InitArx();
// Does nothing; the engine stop calls it before the kernel release.
void AdvanceUnInitArx();
// Engine stop of the drawing runtime: releases the runtime singleton's state (class tree, system
// registry, id-record pool ...) and puts the text tools' own placement back. A later InitArx registers
// every class again.
void UnInitArx();

// Gives the class named className its create function. Libraries that implement classes of the
// start-up table call this for their classes before InitArx; a class whose row has no create
// function ignores it. A null function removes the entry.
void SetClassCreateFunction(const char* className, TbRxCreateFunction create);

TbRxClass* ClassDictionaryAt(short fileId);
TbRxClass* ClassDictionaryAt(const KvStringA& name);
// The class tree's kind-of test: a is b or an ancestor of b.
bool ClassDictionaryIsKindOf(const TbRxClass* a, const TbRxClass* b);

// Registers a class of the core (a system class).
TbRxClass* innerNewTbRxClass(const KvStringA& name, const KvStringA& parentName, TbRxCreateFunction create,
    const char* dxfName, bool isSetModifyFlag, short fileId, const char* displayName, bool isDynamicRegen,
    short version);
// Registers a class defined outside the core: not a system class, no file class id (-2).
TbRxClass* newTbRxClass(const KvStringA& name, const KvStringA& parentName, TbRxCreateFunction create,
    const char* dxfName, const char* displayName, bool isDynamicRegen, short version);
TbRxClass* newTbRxClass(const KvStringA& name, const KvStringA& parentName, int fileVar, int var, int proxyFlags,
    TbRxCreateFunction create, const char* dxfName, const char* displayName, bool isDynamicRegen, short version);

// The active document (the kernel's), its database document and the host application services.
KvDocBase* ActiveArxDoc();
TbApDocument* ActiveDocument();
TbDbHostApplicationServices* tbdbHostApplicationServices();
TbApDocManagerImp* tbDocManager();
TbApDocManagerImp* tbDocManagerImp();
TbRxDictionary* tbrxSysRegistry();

Kcad::ErrorStatus tbdbOpenTbDbObject(TbDbObject*& obj, TbDbObjectId id, TbDb::OpenMode mode, bool openErased = false);
// Opens id as an object of class cls (or a class derived from it): 0 with obj; the open's status;
// 46 for an object of another class, which is closed again. obj is written only on 0.
Kcad::ErrorStatus tbdbOpenObjectOfClass(
    TbDbObject*& obj, TbDbObjectId id, const TbRxClass* cls, TbDb::OpenMode mode, bool openErased = false);
// Writes the id's word into name[0]; name[1] is not written. 0.
Kcad::ErrorStatus tbdbGetAdsName(long (&name)[2], TbDbObjectId id);
// The id whose word is name[0]; the null id when name is null or the word names no id record. 0.
Kcad::ErrorStatus tbdbGetObjectId(TbDbObjectId& id, const long* name);
void SeValidGeomExtent(const TbDbObjectId& id, bool valid);
// Sets the database's main-database flag.
void SetMainDatabase(TbDbDatabase* database, bool main);
// Sizes the view of the document (the active one when null) to width c and height d; false when
// there is no document or it has no database.
bool setViewPosition(int a, int b, int c, int d, TbApDocument* document = nullptr);

// A new multiline text with the contents, location, width, text height, rotation, direction,
// attachment, flow direction, line spacing factor and style set in this order; appended to block
// when one is given (the caller closes it then), otherwise unowned (the caller deletes it).
TbDbMText* AddMText(TbDbBlockTableRecord* block, const char* contents, TbGePoint3d location, double width,
    double height, double rotation, TbGeVector3d direction, int attachment, int flowDirection,
    double lineSpacingFactor, TbDb::LineSpacingStyle style);

// Engine switches.
bool IsEnableUndo();
void SetIsEnableUndo(bool enable);
void SetSupportTrueTypeFont(bool support);
// 0 no add or erase events, 1 events for erased or added objects, 2 an event for every write close.
void SetEnableEntityAddOrEraseEvent(int mode);
int GetArxDataFlag();
// Sets (on) or clears the bits of the engine flag word; answers the word as it was.
int SetArxDataFlag(int bits, bool on);
// The runtime's record of ids released by the scripting side.
KvFreeJsObjectManager* GetFreeJsObjectManager();

// Whether the object of id is exactly of class cls (isIdType) or of cls or a class derived from it
// (isIdType_KindOf); false for the null id or an id without object. The object is read directly,
// so objects open elsewhere, also for write, are answered too.
bool isIdType(TbDbObjectId id, const TbRxClass* cls);
bool isIdType_KindOf(TbDbObjectId id, const TbRxClass* cls);

// Graphics-window hooks of the host: there is no window, so they do nothing.
void ReLoadGlBuffer();
void openGLPollEvents();
void openGLSetCallOnPaint();
void openGLWaitEvents();
bool openGLWindowShouldClose();

} // namespace Kv
