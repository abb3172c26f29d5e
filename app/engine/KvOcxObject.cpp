/*
 * Ties one drawing's document, view, reactor and background tasks together behind a single object.
 * The constructor makes the document and its helpers, Create then adds the view and attaches the
 * reactor to the database, and the display methods work on the view and view data they reach
 * through the document. Matrix updates also check whether the visible range has left the prepared
 * one and then regenerate or tell the caller to. The object-snap and open-file tasks are reference
 * counted, and this object holds one reference to each that is set.
 */
#include "app/engine/KvOcxObject.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/IKorvel.h"
#include "app/engine/Korvel.h"
#include "app/engine/KorvelAsyncOperate.h"
#include "app/engine/KorvelData.h"
#include "app/engine/KvOcxObjectDatabaseReactor.h"
#include "app/engine/KvThreadOsnapTask.h"
#include "database/core/CKvSysVar.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"
#include "foundation/Kv3dBase.h"
#include "foundation/KvKernel.h"
#include "foundation/KvT.h"
#include "foundation/KvThreadDirector.h"
#include "foundation/KvThreadTask.h"

namespace {

// Null when no engine data exists or no host is set; callers then skip the host's extra data.
IKorvel* host()
{
    KorvelData* data = KorvelData::existingInstance();
    return data != nullptr ? data->m_pKorvel : nullptr;
}

bool is3dMode()
{
    const Kv3d::Kv3dBase* provider = Kv3d::Kv3dBase::s_pInstance;
    return provider != nullptr && provider->is3dMode();
}

// Blocks loaded from files arrive through the object's asynchronous operations, which start no
// background insertion in this engine: the request is refused.
bool insertBlockAsync(KvOcxObject* object, const char* file, const char* blockName, bool flag, long value,
    const char* text, long value2, bool flag2)
{
    KorvelAsyncOperate* operate = object->asyncOperate();
    return operate != nullptr && operate->insertBlock(file, blockName, flag, value, text, value2, flag2) != 0;
}

} // namespace

KvOcxObject::KvOcxObject()
{
    m_pDoc = new COcxDoc(this);
    m_pDoc->Init();
    if (IKorvel* korvel = host())
        m_pExData = korvel->NewKvOcxObjectExData(this);
    m_pDbReactor = new KvOcxObjectDatabaseReactor(this);
    m_pAsyncOperate = new KorvelAsyncOperate(this);
}

// Tasks and asynchronous operations go first, while the document still exists. The reactor goes
// after the document because Create registers it with that document's database.
KvOcxObject::~KvOcxObject()
{
    if (m_pOsnapTask != nullptr)
        m_pOsnapTask->release();
    m_pOsnapTask = nullptr;
    if (m_pOpenFileTask != nullptr)
        m_pOpenFileTask->release();
    m_pOpenFileTask = nullptr;
    delete m_pAsyncOperate;
    m_pAsyncOperate = nullptr;
    // The kernel must not keep the document as the active one once it is gone.
    if (Kv::ActiveDoc() == m_pDoc)
        Kv::SetActiveDoc(nullptr);
    delete m_pDoc;
    m_pDoc = nullptr;
    // The host that made the extra data also frees it. If it is already gone, the pointer is only
    // cleared.
    if (IKorvel* korvel = host())
        korvel->FreeKvOcxObjectExData(this);
    else
        m_pExData = nullptr;
    delete m_pDbReactor;
    m_pDbReactor = nullptr;
}

bool KvOcxObject::Create(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param)
{
    m_pDoc->CreateView(width, height, text, window, flag, x, y, param);
    Kv::SetActiveDoc(m_pDoc);
    // Attached after CreateView, and skipped when the document has no database at that point.
    if (TbDbDatabase* database = getDatabase())
        database->addReactor(m_pDbReactor);
    return true;
}

void KvOcxObject::Destroy()
{
    if (KvViewBase* view = m_pDoc->View())
        view->OnDestroy();
}

TbDbDatabase* KvOcxObject::getDatabase() const
{
    return m_pDoc->DataBase();
}

bool KvOcxObject::newFile()
{
    Korvel::NewFile(this);
    // Fetched after NewFile, so that the regeneration uses the handle the document has now.
    void* handle = m_pDoc->DisplayHandle();
    if (KvViewBase* view = KvDisplay::TraitsView(handle))
        view->RegenInDraw(KvDisplay::GetViewData(handle));
    return true;
}

void KvOcxObject::setSize(long width, long height)
{
    m_pDoc->View()->setSize(static_cast<int>(width), static_cast<int>(height), 0, 0);
}

const char* KvOcxObject::getViewDataJsonParam(bool useSavedBox)
{
    Kv3d::Kv3dBase* provider = Kv3d::Kv3dBase::s_pInstance;
    return provider != nullptr ? provider->getViewDataJsonParam(this, useSavedBox) : "";
}

// Does nothing when the database is already in the requested state, so repeated calls do not reach
// the undo controller.
void KvOcxObject::EnableUndo(bool enable)
{
    TbDbDatabase* database = getDatabase();
    if (database == nullptr || database->IsEnableUndo() == enable)
        return;
    if (KvUndo* undo = database->undoController())
        undo->EnableRecordUndo(enable);
}

// A finished task stays referenced until it is replaced or the object dies, so a non-null pointer
// alone does not mean that it is running.
bool KvOcxObject::isRuningOpenFileTask() const
{
    return m_pOpenFileTask != nullptr && !m_pOpenFileTask->isFinished();
}

int KvOcxObject::loadTz(const char* path)
{
    (void)path;
    return 0;
}

int KvOcxObject::openWebFile(const char* path, bool flag, long value, const char* text, long value2, bool flag2)
{
    (void)path;
    (void)flag;
    (void)value;
    (void)text;
    (void)value2;
    (void)flag2;
    return 0;
}

void KvOcxObject::setOpenFileTask(KvThreadTask* task)
{
    // The new task is retained before the old one is released because both may be the same. With
    // one reference left, the count goes 1, 2, 1; in the other order it would reach 0 and the task
    // would be gone before it is stored again. Null just drops the current task.
    if (task != nullptr)
        task->retain();
    if (m_pOpenFileTask != nullptr)
        m_pOpenFileTask->release();
    m_pOpenFileTask = task;
}

// Takes the projection first, whereas the view's methods take the model view first, so the two are
// swapped in the calls. The view is used without a null test and must exist.
void KvOcxObject::updateDisplay(const double* projection, const double* modelView)
{
    KvViewBase* view = m_pDoc->View();
    view->updateDisplayMatrixData(modelView, projection);
    KvViewData* viewData = KvDisplay::GetViewData(m_pDoc->DisplayHandle());
    // Tested after the new matrices are set, since the range depends on them, and before painting,
    // so that the paint sees the regenerated search space. The 3D mode skips this step.
    if (viewData != nullptr && !is3dMode() && viewData->TestOutOfTheScopeRange()) {
        KvT::Bug("KvTip:RegenSearchSapce");
        Kv::RegenSearchSapce(m_pDoc->TbApDoc(), -1.0);
    }
    view->OnPaint(modelView, projection);
}

bool KvOcxObject::updateDisplayMatrixData(const double* projection, const double* modelView, bool* needRegen)
{
    m_pDoc->View()->updateDisplayMatrixData(modelView, projection);
    KvViewData* viewData = KvDisplay::GetViewData(m_pDoc->DisplayHandle());
    if (viewData == nullptr)
        return true;
    // With needRegen the caller decides: one positive test out of three sets it to true and
    // nothing is regenerated here. It is not set to false, so the caller has to initialise it.
    // Without the pointer only the range test applies, outside 3D mode, and the search space is
    // regenerated at once.
    if (needRegen != nullptr) {
        if (viewData->TestOutOfTheScopeRange() || viewData->TestFloatPrecisionOfTheScopeRangeFromAutoRegen()
            || viewData->TestMaxScaleOfTheScopeRange()) {
            KvT::Bug("KvTip:Regen");
            *needRegen = true;
        }
    } else if (!is3dMode() && viewData->TestOutOfTheScopeRange()) {
        KvT::Bug("KvTip:RegenSearchSapce");
        Kv::RegenSearchSapce(m_pDoc->TbApDoc(), -1.0);
    }
    return true;
}

// Returns the previous setting, so a caller can restore it later; without view data the result is
// false as well.
bool KvOcxObject::showLineWeight(bool show)
{
    void* handle = m_pDoc->DisplayHandle();
    KvViewData* viewData = KvDisplay::GetViewData(handle);
    if (viewData == nullptr)
        return false;
    const bool old = viewData->m_bShowLineWeight;
    if (show != old) {
        viewData->m_bShowLineWeight = show;
        // The flag is kept in the view data and in the view that owns the handle, and both have to
        // change together. The document's view is then marked for regeneration, which is left out
        // when nothing changed.
        if (KvViewBase* owner = KvDisplay::TraitsView(handle))
            owner->setShowLineWeight(show);
        if (KvViewBase* view = m_pDoc->View())
            view->setNeedRegen(true);
    }
    return old;
}

void KvOcxObject::addSystemVarNameForEvent(const char* name)
{
    // A null name is stored as an empty one.
    m_pDbReactor->systemVarNamesForEvent().insert(KvStringA(name != nullptr ? name : ""));
}

TbDbObjectId KvOcxObject::addImageDefine(const char* path, const char* name)
{
    return KrxDbgUtils::addImageDefine(
        KvStringA(path != nullptr ? path : ""), name != nullptr ? name : "", getDatabase());
}

// Looks for the definition in the drawing first and asks the asynchronous operations only when it
// is not there. forceLoad or a missing block name skips the search.
bool KvOcxObject::insertBlock(const char* file, const char* blockName, bool flag, long value, const char* text,
    long value2, bool forceLoad, bool flag2)
{
    if (forceLoad || blockName == nullptr || blockName[0] == '\0')
        return insertBlockAsync(this, file, blockName, flag, value, text, value2, flag2);
    TbDbDatabase* database = getDatabase();
    if (database == nullptr)
        database = Kv::tbdbCurDwg();
    // Stays invalid when there is no database, the table does not open or the name is not found;
    // all three lead to the asynchronous request below.
    TbDbObjectId id;
    TbDbBlockTable* table = nullptr;
    if (database != nullptr && database->getBlockTable(table, TbDb::kForRead) == Kcad::eOk) {
        // The last argument lets erased records be found too, which the erase test below relies
        // on. The table is closed before the record is opened for write.
        table->getAt(blockName, id, true);
        table->close();
    }
    if (!id.isValid())
        return insertBlockAsync(this, file, blockName, flag, value, text, value2, flag2);
    // The definition is already in the drawing; an erased one comes back. A record that cannot be
    // opened for write, or is no block record, stays as it is.
    if (id.isObjectEraseSataus()) {
        TbDbObjectPointer<TbDbBlockTableRecord> record(id, TbDb::kForWrite, true);
        if (record.openStatus() == Kcad::eOk)
            record->erase(false);
    }
    return true;
}

void KvOcxObject::Osnap_NotifyOsnap(
    TbGePoint3d point, bool useLastPoint, TbGePoint3d lastPoint, long snapModes, double distance, long callId)
{
    // Only the latest request matters, so the earlier task is cancelled. The release gives up this
    // object's reference alone; the director may still hold its own until that run ends.
    if (m_pOsnapTask != nullptr) {
        m_pOsnapTask->cancel();
        m_pOsnapTask->release();
    }
    m_pOsnapTask = new KvThreadOsnapTask(this, point, useLastPoint, lastPoint, snapModes, distance, callId);
    // One reference stays with this object, the other goes to the director, which drops it when
    // the run ends.
    m_pOsnapTask->retain();
    // The extra reference has to exist before this call: a run that ended quickly would otherwise
    // drop the only one and leave m_pOsnapTask pointing to a deleted task.
    KvThreadDirector::getInstance()->RunTask(m_pOsnapTask);
}
