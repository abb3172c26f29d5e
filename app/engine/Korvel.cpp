#include "app/engine/Korvel.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/IKorvel.h"
#include "app/engine/KorvelAsyncOperateNew.h"
#include "app/engine/KorvelData.h"
#include "app/engine/KorvelPreloading.h"
#include "app/engine/Kv3dInit.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvOcxObjectObjectAlloc.h"
#include "app/engine/sutOpenFileParam.h"
#include "app/oda/KvDwgModule.h"
#include "conversion/KvConversionReport.h"
#include "curvelib/KvCurveLibraryHook.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/CKvDwgOpt.h"
#include "database/core/KvArx.h"
#include "database/core/KvUndo.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/sutWriteFileParam.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTrueTypeFontManager.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"
#include "display/view/KvZoom.h"
#include "foundation/KvInIData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvKernelServices.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>
#include <cmath>

KvDocBase* Kv::ActiveOcxDoc()
{
    return Kv::ActiveDoc();
}

namespace Korvel {

namespace {

// The share mode that denies nothing to other readers and writers.
constexpr int kShareDenyNone = 64;
// Corners of an open window closer than this leave the drawing's own view.
constexpr double kMinZoomWindow = 1e-4;
// The least half size of the window taken from a viewport record.
constexpr double kMinHalfViewSize = 1e-6;
// A paper size below this takes the default size: A4 landscape in tenths of a millimetre.
constexpr double kMinPaperSize = 10.0;
constexpr double kDefaultPaperHeight = 2100.0;
constexpr double kDefaultPaperWidth = 2970.0;

KvOcxObject* resolve(KvOcxObject* object)
{
    return object != nullptr ? object : GetCurOcxHandle();
}

} // namespace

int InitKorvel(IKorvel* host)
{
    KorvelData* data = KorvelData::Instance();
    if (!data->m_bInit) {
        Kv3d::init(false);
        data->Init();
        // The kernel start creates the SHX font registry, which loads the default fonts, and the
        // TrueType font manager, which loads the default TrueType font.
        KvKernelServices services = Kv::GetKernelServices();
        services.createShxFilesManage = []() -> IKvShxFilesManage* { return new KvShxFilesManage(); };
        services.createTrueTypeFontManager = &KvTTF::CreateTrueTypeFontManager;
        services.trueTypeSelfTest = &KvTTF::KvTrueTypeFont2::Init;
        Kv::SetKernelServices(services);
        Kv::InitKernel();
        Kv::InitArx();
        KvDwgModule::Init();
        // Arc lengths along curves and spline fitting come from the curve library.
        InstallCurveLibrary();
    }
    // The engine owns its host: one replaced by another is deleted.
    if (data->m_pKorvel != host)
        delete data->m_pKorvel;
    data->m_pKorvel = host;
    data->m_bInit = true;
    return 1;
}

bool IsKorvelStarted()
{
    const KorvelData* data = KorvelData::existingInstance();
    return data != nullptr && data->m_bInit;
}

int UnInitKorvel()
{
    KorvelData* data = KorvelData::existingInstance();
    if (data == nullptr || !data->m_bInit)
        return 1;
    data->Uninit();
    KorvelData::destroyInstance();
    // The kit stops once the engine objects are gone, while the log still writes.
    KvDwgModule::Uninit();
    Kv::AdvanceUnInitArx();
    Kv::UnInitKernel();
    Kv::UnInitArx();
    UninstallCurveLibrary();
    KorvelAsyncOperateNew::destroyInstance();
    return 1;
}

KvOcxObject* CreateKorvel(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param)
{
    KorvelData* data = KorvelData::existingInstance();
    if (data == nullptr || !data->m_bInit || data->m_pAlloc == nullptr)
        return nullptr;
    KvOcxObject* object = data->m_pAlloc->AllocObject();
    if (!object->Create(width, height, text, window, flag, x, y, param)) {
        data->m_pAlloc->FreeObject(object);
        return nullptr;
    }
    return object;
}

int FreeKorvel(KvOcxObject* object)
{
    if (object == nullptr)
        return 0;
    KorvelData* data = KorvelData::existingInstance();
    KvOcxObjectObjectAlloc* alloc = data != nullptr ? data->m_pAlloc : nullptr;
    if (alloc != nullptr && GetCurOcxHandle() == object) {
        COcxDoc* next = nullptr;
        for (KvOcxObject* other : alloc->objects()) {
            if (other != object) {
                next = other->getDoc();
                break;
            }
        }
        Kv::SetActiveDoc(next);
    }
    object->Destroy();
    if (alloc != nullptr)
        alloc->FreeObject(object);
    return 1;
}

KvOcxObject* GetCurOcxHandle()
{
    auto* document = dynamic_cast<COcxDoc*>(Kv::ActiveDoc());
    return document != nullptr ? document->owner() : nullptr;
}

int SetCurOcxHandle(KvOcxObject* object)
{
    if (object == nullptr)
        return 0;
    Kv::SetActiveDoc(object->getDoc());
    return 1;
}

void Enable3D(bool enable)
{
    Kv3d::_kv_isEnable3D = enable;
}

bool NewFile(KvOcxObject* object)
{
    object = resolve(object);
    if (object == nullptr)
        return false;
    TbDbDatabase* database = object->getDatabase();
    // An empty path reads nothing: the database only clears itself to a new drawing.
    if (database != nullptr)
        database->readDwgFile("", kShareDenyNone, false, nullptr, Kcad::kReadContentStandard, nullptr);
    Kv3d::init(false);
    COcxDoc* document = object->getDoc();
    Kv::Regen(document != nullptr ? document->TbApDoc() : nullptr, -1.0, TbDbObjectId(), true);
    if (database != nullptr)
        database->GetInteriorData()->ClearObjectModifiedData();
    return true;
}

bool ReadFile(const char* path, KvOcxObject* object, int readContent, bool regen, sutOpenFileParam* open, bool unused,
    bool clearFirst)
{
    (void)unused;
    object = resolve(object);
    if (object == nullptr)
        return false;
    Kv3d::init(false);
    TbDbDatabase* db = object->getDatabase();
    if (db == nullptr)
        return false;
    TbApDocument* doc = db->GetDocument();
    TbDbDatabaseImp* imp = db->GetInteriorData();
    // Every read ends with its line of what it lost; the bridge's own report joins this one.
    KvConversionReport report("read", path != nullptr ? path : "");

    if (path == nullptr || path[0] == '\0') {
        Kv::writeLog("Korvel::ReadFile FileName Emtpy", Kv::kLogError, KvLoss::kFailureMessages);
        KvConversionReport::OperationFailed("no file name");
        NewFile(object);
        if (doc != nullptr)
            doc->setFileName("");
        return false;
    }

    int status = Kcad::eNotApplicable;
    const int type = KvT::GetFileType(path, nullptr);
    switch (type) {
    case KvT::kFileBmp:
        KvConversionReport::OperationFailed(std::string(path) + " is an image, not a drawing");
        return false;
    case KvT::kFileDwg:
    case KvT::kFileDxf:
        status = imp->readDwgFile(path, kShareDenyNone, false, nullptr, true,
            static_cast<Kcad::ReadContent>(readContent), clearFirst, nullptr);
        break;
    case KvT::kFileDwf:
        status = imp->readDwfFile(path, true, nullptr, clearFirst);
        break;
    case KvT::kFileWeb:
        status = imp->readKvFile(path, nullptr, clearFirst, nullptr);
        break;
    default:
        break;
    }
    if (doc != nullptr)
        doc->setFileName(path);

    if (status != Kcad::eOk) {
        Kv::writeLog("ReadFile failed", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog(path, Kv::kLogError, KvLoss::kFailureMessages);
        if (type == KvT::kFileDwf)
            KvConversionReport::OperationFailed("DWF drawings are not read");
        else if (type != KvT::kFileDwg && type != KvT::kFileDxf && type != KvT::kFileWeb)
            KvConversionReport::OperationFailed(
                "the file name's extension names no drawing this reader reads (.dwg, .dxf, .kvweb): "
                + std::string(path));
        else
            KvConversionReport::OperationFailed("");
        imp->ClearObjectModifiedData();
        return false;
    }

    Kv3d::initFromDatabase(db);
    {
        // Setting the view is no edit: nothing of it is recorded, and the read leaves no undo.
        CNoRecordUndoManager noUndo(imp->undoController(), true);
        COcxDoc* document = object->getDoc();
        const bool window = open != nullptr && open->zoomWindow
            && std::hypot(open->secondCorner.x - open->firstCorner.x, open->secondCorner.y - open->firstCorner.y)
                > kMinZoomWindow;
        if (window) {
            Kv::ZoomW(open->firstCorner.x, open->firstCorner.y, 0.0, open->secondCorner.x, open->secondCorner.y, 0.0,
                document != nullptr ? document->TbApDoc() : nullptr, nullptr, false);
        } else {
            KorvelRead_UpViewportDataToViewData(document);
        }
        if (regen)
            Kv::Regen(document != nullptr ? document->TbApDoc() : nullptr, -1.0, TbDbObjectId(), true);
    }
    imp->ClearObjectModifiedData();
    return true;
}

bool WriteFile(const char* path, KvOcxObject* object, sutWriteFileParam* write, bool writePreloading, bool saveView)
{
    object = resolve(object);
    if (object == nullptr)
        return false;
    COcxDoc* document = object->getDoc();
    TbDbDatabase* db = object->getDatabase();
    KvViewData* view = document != nullptr ? KvDisplay::GetViewData(document->DisplayHandle()) : nullptr;
    if (saveView && db != nullptr && view != nullptr) {
        TbGePoint3d min;
        TbGePoint3d max;
        view->GetViewDocBound(min, max);
        CNoAutoUpdateGraphicsManager noUpdate(db);
        CForbiddenEntityModifyEvent noModifyEvents;
        TbDbObjectPointerBase<TbDbViewportTableRecord> record(db->getCurrentViewportId(), TbDb::kForWrite);
        if (record.openStatus() == Kcad::eOk) {
            record->setWidth(std::fabs(max.x - min.x));
            record->setHeight(std::fabs(max.y - min.y));
            record->setCenterPoint(TbGePoint2d(min.x + (max.x - min.x) * 0.5, min.y + (max.y - min.y) * 0.5));
            record->viewImp()->setIsUpDisplay(false);
        }
    }
    const bool written = WriteFileImp(path, object, write);
    // The preloading list goes beside a written drawing only; its own failure is not reported.
    if (written && writePreloading) {
        const std::string name = std::string(path) + "_preloading.json";
        WritePreloadingData(name.c_str(), write != nullptr ? write->md5 : std::string(), object,
            write != nullptr ? write->externalReferences : nullptr);
    }
    return written;
}

bool WriteFileImp(const char* path, KvOcxObject* object, sutWriteFileParam* write)
{
    object = resolve(object);
    if (object == nullptr)
        return false;
    TbDbDatabase* db = object->getDatabase();
    if (db == nullptr || path == nullptr)
        return false;
    const KvInIData* settings = KvSingleton<KvInIData>::getInstance();
    const int type = KvT::GetFileType(path, settings->zuzarufile_ext_name.c_str());
    // Every write ends with its line of what it lost; the bridge's own report joins this one.
    KvConversionReport report("write", path);
    int status = Kcad::eNotApplicable;
    switch (type) {
    case KvT::kFileUnknown:
    case KvT::kFileDwg:
    case KvT::kFileDxf:
        status = db->saveAs(path, nullptr, nullptr, static_cast<TbDb::TbDbDwgVersion>(Kv::getDefaultDwgVersion()),
            type == KvT::kFileDxf ? TbDb::kDxf : TbDb::kDwg);
        break;
    case KvT::kFileWeb:
        status = db->writeKvFile(path, static_cast<TbDb::TbDbKvgVersion>(6), nullptr, 1, 0, false, nullptr, write);
        break;
    default:
        // DWF, images, PDF and SVG are other formats: a web drawing under such a name would be a
        // wrong file reported as written.
        KvConversionReport::OperationFailed(
            "the file name's extension names no format this writer writes (.dwg, .dxf, .kvweb): " + std::string(path));
        return false;
    }
    if (status != Kcad::eOk)
        KvConversionReport::OperationFailed("");
    return status == Kcad::eOk;
}

int ExprotPdf(
    KvOcxObject* object, const char* path, double paperHeight, double paperWidth, const char* text, unsigned char flag)
{
    if (object == nullptr)
        return 0;
    if (paperHeight < kMinPaperSize)
        paperHeight = kDefaultPaperHeight;
    if (paperWidth < kMinPaperSize)
        paperWidth = kDefaultPaperWidth;
    KvConversionReport report("pdf", path != nullptr ? path : "");
    return CKvDwgOpt().ExportPdf(object->getDatabase(), path, "", "", "", text != nullptr ? text : "", "", paperHeight,
               paperWidth, flag != 0, nullptr)
        ? 1
        : 0;
}

} // namespace Korvel

void KorvelRead_UpViewportDataToViewData(COcxDoc* document)
{
    TbDbDatabase* db = document != nullptr ? document->DataBase() : nullptr;
    if (db == nullptr)
        return;
    double width = 0.0;
    double height = 0.0;
    TbGePoint2d centre;
    double twist = 0.0;
    bool opened = false;
    {
        // Reading the record changes no display; the zoom below updates it once.
        CNoAutoUpdateGraphicsManager noUpdate(db);
        CTempDisableTbDbAbstractViewTableRecordCloseEvent noCloseEvents;
        TbDbObjectPointerBase<TbDbViewportTableRecord> record(db->getCurrentViewportId(), TbDb::kForRead);
        if (record.openStatus() == Kcad::eOk) {
            opened = true;
            width = record->width();
            height = record->height();
            centre = record->centerPoint();
            twist = record->viewTwist();
        }
    }
    TbApDocument* doc = document->TbApDoc();
    // Without a viewport record or a usable centre the view shows the extents of the current space.
    if (!opened || std::isnan(centre.x) || std::isnan(centre.y)) {
        bool changed = false;
        Kv::ZoomE(doc, changed, true, false);
        return;
    }
    if (KvViewData* view = KvDisplay::GetViewData(document->DisplayHandle()))
        view->m_dViewTwist = twist;
    const double halfWidth = std::max(width * 0.5, Korvel::kMinHalfViewSize);
    const double halfHeight = std::max(height * 0.5, Korvel::kMinHalfViewSize);
    Kv::ZoomW(centre.x - halfWidth, centre.y - halfHeight, 0.0, centre.x + halfWidth, centre.y + halfHeight, 0.0, doc,
        nullptr, false);
}
