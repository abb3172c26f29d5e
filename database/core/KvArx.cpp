/*
 * Gives other code free functions for reaching the drawing runtime. They keep no state of their
 * own: class lookups and registrations go to the class tree held by the ArxData singleton, the
 * engine switches read and write that singleton's fields, object opens go to KvIdList, and
 * document and view calls go through IKvDisplay, starting from the kernel's active document. The
 * class functions answer null or false while the singleton has no tree.
 */
#include "database/core/KvArx.h"

#include "database/core/ArxClassHierarchy.h"
#include "database/core/ArxData.h"
#include "database/core/IKvDisplay.h"
#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/text/TbDbMText.h"
#include "foundation/KvKernel.h"

// The tree is fetched at every call and not cached, so no pointer to it can outlive a stop of the
// runtime here.
TbRxClass* Kv::ClassDictionaryAt(short fileId)
{
    const ArxClassHierarchy* tree = ArxData::Instance()->classHierarchy;
    return tree != nullptr ? tree->at(fileId) : nullptr;
}

TbRxClass* Kv::ClassDictionaryAt(const KvStringA& name)
{
    const ArxClassHierarchy* tree = ArxData::Instance()->classHierarchy;
    return tree != nullptr ? tree->at(name) : nullptr;
}

// Without a tree the answer is false, even when a and b are the same class.
bool Kv::ClassDictionaryIsKindOf(const TbRxClass* a, const TbRxClass* b)
{
    const ArxClassHierarchy* tree = ArxData::Instance()->classHierarchy;
    return tree != nullptr && tree->isKindOf(a, b);
}

TbRxClass* Kv::innerNewTbRxClass(const KvStringA& name, const KvStringA& parentName, TbRxCreateFunction create,
    const char* dxfName, bool isSetModifyFlag, short fileId, const char* displayName, bool isDynamicRegen,
    short version)
{
    ArxClassHierarchy* tree = ArxData::Instance()->classHierarchy;
    if (tree == nullptr)
        return nullptr;
    // The three fixed numbers take the places of fileVar, var and proxyFlags in the longer
    // newTbRxClass. The true after displayName marks a system class.
    return tree->newTbRxClass(name, parentName, create, dxfName, 500, 201, 3071, displayName, true, isSetModifyFlag,
        fileId, isDynamicRegen, version);
}

TbRxClass* Kv::newTbRxClass(const KvStringA& name, const KvStringA& parentName, TbRxCreateFunction create,
    const char* dxfName, const char* displayName, bool isDynamicRegen, short version)
{
    // Uses the same three numbers as the core's own classes; a caller that needs others takes the
    // longer overload.
    return newTbRxClass(name, parentName, 500, 201, 3071, create, dxfName, displayName, isDynamicRegen, version);
}

TbRxClass* Kv::newTbRxClass(const KvStringA& name, const KvStringA& parentName, int fileVar, int var, int proxyFlags,
    TbRxCreateFunction create, const char* dxfName, const char* displayName, bool isDynamicRegen, short version)
{
    ArxClassHierarchy* tree = ArxData::Instance()->classHierarchy;
    if (tree == nullptr)
        return nullptr;
    // The modify flag is fixed to true here, so a class that needs it false has to go through
    // innerNewTbRxClass.
    return tree->newTbRxClass(name, parentName, create, dxfName, fileVar, var, proxyFlags, displayName, false, true, -2,
        isDynamicRegen, version);
}

KvDocBase* Kv::ActiveArxDoc()
{
    return Kv::ActiveDoc();
}

TbApDocument* Kv::ActiveDocument()
{
    IKvDisplay& display = IKvDisplay::Instance();
    return display.TbApDoc(display.DocArx(Kv::ActiveDoc()));
}

TbDbHostApplicationServices* Kv::tbdbHostApplicationServices()
{
    IKvDisplay& display = IKvDisplay::Instance();
    return display.AppServices(display.DocArx(Kv::ActiveDoc()));
}

TbApDocManagerImp* Kv::tbDocManager()
{
    return ArxData::Instance()->documentManager;
}

TbApDocManagerImp* Kv::tbDocManagerImp()
{
    return ArxData::Instance()->documentManager;
}

TbRxDictionary* Kv::tbrxSysRegistry()
{
    return ArxData::Instance()->systemRegistry;
}

Kcad::ErrorStatus Kv::tbdbOpenTbDbObject(TbDbObject*& obj, TbDbObjectId id, TbDb::OpenMode mode, bool openErased)
{
    return KvIdList::tbdbOpenTbDbObject(obj, id, mode, openErased);
}

Kcad::ErrorStatus Kv::tbdbOpenObjectOfClass(
    TbDbObject*& obj, TbDbObjectId id, const TbRxClass* cls, TbDb::OpenMode mode, bool openErased)
{
    // Opening into a local keeps the caller's obj untouched on both failure paths.
    TbDbObject* opened = nullptr;
    const Kcad::ErrorStatus status = KvIdList::tbdbOpenTbDbObject(opened, id, mode, openErased);
    if (status != Kcad::eOk)
        return status;
    if (!opened->isKindOf(cls)) {
        // The caller gets no pointer on this path and could not close the object itself, so it
        // would stay open in the requested mode.
        opened->close();
        return Kcad::eNotThatKindOfClass;
    }
    obj = opened;
    return Kcad::eOk;
}

Kcad::ErrorStatus Kv::tbdbGetAdsName(long (&name)[2], TbDbObjectId id)
{
    name[0] = static_cast<long>(id.asOldId());
    return Kcad::eOk;
}

Kcad::ErrorStatus Kv::tbdbGetObjectId(TbDbObjectId& id, const long* name)
{
    // A null name counts as word 0. The status is eOk in either case, so callers must test the id,
    // not the status.
    id.setFromOldId(name != nullptr ? name[0] : 0);
    return Kcad::eOk;
}

void Kv::SeValidGeomExtent(const TbDbObjectId& id, bool valid)
{
    KvIdList::SeValidGeomExtent(id, valid);
}

bool Kv::IsEnableUndo()
{
    return ArxData::Instance()->undoEnabled;
}

void Kv::SetIsEnableUndo(bool enable)
{
    ArxData::Instance()->undoEnabled = enable;
}

void Kv::SetSupportTrueTypeFont(bool support)
{
    ArxData::Instance()->trueTypeSupported = support;
}

void Kv::SetEnableEntityAddOrEraseEvent(int mode)
{
    // Narrowed to eight bits; the modes 0 to 2 fit.
    ArxData::Instance()->addEraseEventMode = static_cast<int8_t>(mode);
}

int Kv::GetArxDataFlag()
{
    return ArxData::Instance()->flagWord;
}

int Kv::SetArxDataFlag(int bits, bool on)
{
    int& word = ArxData::Instance()->flagWord;
    // Copied before the change, because word refers to the live field. With the word at 5 and bits
    // 6, on gives 7 and off gives 1; both calls return 5.
    const int previous = word;
    if (on)
        word |= bits;
    else
        word &= ~bits;
    return previous;
}

KvFreeJsObjectManager* Kv::GetFreeJsObjectManager()
{
    return ArxData::Instance()->freeJsObjects;
}

bool Kv::isIdType(TbDbObjectId id, const TbRxClass* cls)
{
    if (id.isNull())
        return false;
    KvIdListDirectReadObject reader(id);
    const TbDbObject* object = reader.GetObject();
    // Compares class pointers, so a TbDbLine asked for TbDbCurve gives false here but true in
    // isIdType_KindOf.
    return object != nullptr && object->isA() == cls;
}

bool Kv::isIdType_KindOf(TbDbObjectId id, const TbRxClass* cls)
{
    if (id.isNull())
        return false;
    KvIdListDirectReadObject reader(id);
    const TbDbObject* object = reader.GetObject();
    // The reader stays in scope until the test is done, as the object was obtained through it.
    return object != nullptr && cls != nullptr && object->isKindOf(cls);
}

void Kv::ReLoadGlBuffer()
{
}

void Kv::openGLPollEvents()
{
}

void Kv::openGLSetCallOnPaint()
{
}

void Kv::openGLWaitEvents()
{
}

bool Kv::openGLWindowShouldClose()
{
    // A loop that runs until the window should close therefore ends at its first test.
    return true;
}

void Kv::SetMainDatabase(TbDbDatabase* database, bool main)
{
    if (database != nullptr)
        database->SetMainDatabase(main);
}

TbDbMText* Kv::AddMText(TbDbBlockTableRecord* block, const char* contents, TbGePoint3d location, double width,
    double height, double rotation, TbGeVector3d direction, int attachment, int flowDirection,
    double lineSpacingFactor, TbDb::LineSpacingStyle style)
{
    auto* text = new TbDbMText();
    text->setContents(contents);
    text->setLocation(location);
    text->setWidth(width);
    text->setTextHeight(height);
    text->setRotation(rotation);
    text->setDirection(direction);
    // Attachment and flow direction are cast without a range check, so the caller must pass values
    // of the TbDbMText enums.
    text->setAttachment(static_cast<TbDbMText::AttachmentPoint>(attachment));
    text->setFlowDirection(static_cast<TbDbMText::FlowDirection>(flowDirection));
    text->setLineSpacingFactor(lineSpacingFactor);
    text->setLineSpacingStyle(style);
    // Appended last, so the text enters the block with its properties already set.
    if (block != nullptr)
        block->appendAcDbEntity(text);
    return text;
}

bool Kv::setViewPosition(int a, int b, int c, int d, TbApDocument* document)
{
    if (document == nullptr)
        document = Kv::ActiveDocument();
    if (document == nullptr || document->database() == nullptr)
        return false;
    // The size goes before the other pair: a=10, b=20, c=800, d=600 is passed on as 800, 600, 10,
    // 20.
    return IKvDisplay::Instance().SetViewWindowSize(document->Doc(), c, d, a, b);
}
