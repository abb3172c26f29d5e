#include "conversion/KvOptDatabase.h"

#include "conversion/DrawingExport.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptBlockTable.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDimStyleTable.h"
#include "conversion/KvOptLastReplaceId.h"
#include "conversion/KvOptLayerTable.h"
#include "conversion/KvOptLineTypeTable.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "conversion/KvOptSysVar.h"
#include "conversion/KvOptTextStyleTable.h"
#include "conversion/KvOptViewportTable.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/CInformationFace.h"
#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvUndo.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObject.h"
#include "database/curves/VUVAZAComputeViewCenterPoint.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "database/text/CMtextMeasureCache.h"
#include "display/KvDocArx.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/KvInIData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbIndexFilterManager.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/ge/OdGeContext.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxSystemServices.h"

#include <string>
#include <utility>

const char* const KvOptDatabase::EXTTMP = ".$$$";
const char* const KvOptDatabase::groupDict = "ACAD_GROUP";
const char* const KvOptDatabase::layoutDict = "ACAD_LAYOUT";
const char* const KvOptDatabase::mlineStyleDict = "ACAD_MLINESTYLE";
const char* const KvOptDatabase::imageDict = "ACAD_IMAGE_DICT";
KvOptDatabase::ProcTzFunction KvOptDatabase::s_procTz;

namespace {

// The hexadecimal text of a kit handle as narrow text (it is plain ASCII).
std::string handleText(const OdDbHandle& handle)
{
    const OdString wide = handle.ascii();
    std::string text;
    for (int i = 0; i < wide.getLength(); ++i)
        text.push_back(static_cast<char>(wide.c_str()[i]));
    return text;
}

TbDbHandle toTbHandle(const OdDbHandle& handle)
{
    return TbDbHandle(handleText(handle).c_str());
}

OdDbHandle toOdHandle(const TbDbHandle& handle)
{
    return OdDbHandle(handle.getString().c_str());
}

// What the conversion takes of the engine's "*Active" viewport record.
struct ActiveView {
    TbGePoint2d centre;
    double width = 0.0;
    double height = 0.0;
    double twist = 0.0;
    TbGePoint3d ucsOrigin;
    TbGeVector3d ucsXAxis { 1.0, 0.0, 0.0 };
    TbGeVector3d ucsYAxis { 0.0, 1.0, 0.0 };
};

// A zero side of a view (within 0.001) would make a degenerate view: it becomes 0.001.
double viewSide(double side)
{
    return KvT::IsZero(side, 0.001) ? 0.001 : side;
}

// Reads the "*Active" record of the engine's viewport table; false without the table or record.
bool readActiveView(TbDbDatabase* database, ActiveView& view)
{
    if (database == nullptr)
        return false;
    TbDbViewportTable* table = nullptr;
    if (database->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return false;
    TbDbSymbolTableRecord* found = nullptr;
    const bool opened = table->getAt("*Active", found, TbDb::kForRead) == Kcad::eOk && found != nullptr;
    table->close();
    if (!opened)
        return false;
    auto* record
        = found->isKindOf(TbDbViewportTableRecord::desc()) ? static_cast<TbDbViewportTableRecord*>(found) : nullptr;
    if (record != nullptr) {
        view.width = viewSide(record->width());
        view.height = viewSide(record->height());
        view.twist = record->viewTwist();
        view.centre = Kv::VUVAZAComputeViewCenterPoint_Do(
            record->centerPoint(), record->viewDirection(), record->viewTwist(), record->target(), record->elevation());
        TbGePoint3d origin;
        TbGeVector3d xAxis;
        TbGeVector3d yAxis;
        if (record->getUcs(origin, xAxis, yAxis) == Kcad::eOk) {
            view.ucsOrigin = origin;
            view.ucsXAxis = xAxis;
            view.ucsYAxis = yAxis;
        }
    }
    found->close();
    return record != nullptr;
}

// Sets the system code page of the kit's services for one scope and restores the previous one on
// every exit; does nothing without the services or without a code page to set.
class SystemCodePageScope {
public:
    SystemCodePageScope() = default;
    ~SystemCodePageScope()
    {
        if (m_services != nullptr)
            m_services->setSystemCodePage(m_previous);
    }
    SystemCodePageScope(const SystemCodePageScope&) = delete;
    SystemCodePageScope& operator=(const SystemCodePageScope&) = delete;

    void set(OdCodePageId codePage)
    {
        OdRxSystemServices* services = odSystemServices();
        if (services == nullptr)
            return;
        if (m_services == nullptr) {
            m_services = services;
            m_previous = services->systemCodePage();
        }
        services->setSystemCodePage(codePage);
    }

private:
    OdRxSystemServices* m_services = nullptr;
    OdCodePageId m_previous = CP_UNDEFINED;
};

} // namespace

void kv_default_err_func(OdResult)
{
}

KvOptDatabase::GeometryErrorScope::GeometryErrorScope()
    : m_previous(OdGeContext::gErrorFunc)
{
    OdGeContext::gErrorFunc = kv_default_err_func;
}

KvOptDatabase::GeometryErrorScope::~GeometryErrorScope()
{
    OdGeContext::gErrorFunc = m_previous;
}

void KvOptDatabase::NoteKindChange(const std::string& className, const std::string& one, const std::string& many)
{
    ++m_kindChanges[{ className, one, many }];
}

void KvOptDatabase::LogKindChanges()
{
    for (const auto& [key, count] : m_kindChanges) {
        const auto& [className, one, many] = key;
        KvConversionReport::Failure(
            KvLoss::kKindsChanged, count, className + (count == 1 ? " entity " + one : " entities " + many), "");
    }
    m_kindChanges.clear();
}

bool KvOptDatabase::StoppedIn(const char* pass)
{
    m_errorText.Format("the conversion stopped in the %s pass", pass);
    Kv::writeLog(m_errorText.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    return false;
}

KvOptDatabase::KvOptDatabase(
    OdDbDatabase* odDatabase, TbDbDatabase* database, KvDocArx* document, const KvStringA& fileName)
    : m_pOdDb(odDatabase)
    , m_pTbDb(database)
    , m_pDoc(document)
    , m_lastReplaceId(new KvOptLastReplaceId(this))
    , m_fileName(fileName)
{
    m_supportTz = KvSingleton<KvInIData>::getInstance()->support_tz;
}

KvOptDatabase::~KvOptDatabase()
{
    KvOptDatabase::CloseObjects();
    delete m_lastReplaceId;
}

void KvOptDatabase::SetProcTzFunction(ProcTzFunction function)
{
    s_procTz = std::move(function);
}

bool KvOptDatabase::Od2Tb_ProcTz()
{
    if (!m_supportTz || !s_procTz)
        return false;
    return s_procTz(this);
}

OdDbObjectId KvOptDatabase::SetOdHandle(TbDbObject* own, OdDbObject* od, OdDbObjectId ownerId)
{
    if (own == nullptr || od == nullptr || m_pOdDb == nullptr)
        return OdDbObjectId::kNull;
    TbDbHandle ownHandle;
    own->getAcDbHandle(ownHandle);
    if (ownHandle.isNull())
        return OdDbObjectId::kNull;
    try {
        OdDbHandle handle = toOdHandle(ownHandle);
        const OdDbObjectId earlier = m_pOdDb->getOdDbObjectId(handle, false);
        if (!earlier.isNull()) {
            // Add under a handle free in both databases, then exchange, so the converted object
            // carries its own handle and the earlier holder the fresh one.
            TbDbDatabaseImp* imp = m_pTbDb != nullptr ? m_pTbDb->GetInteriorData() : nullptr;
            OdDbHandle fresh;
            do {
                const uint64_t value = imp != nullptr ? imp->AllocHandle() : 0;
                if (value == 0) {
                    fresh = OdDbHandle();
                    break;
                }
                fresh = toOdHandle(TbDbHandle(value));
            } while (!m_pOdDb->getOdDbObjectId(fresh, false).isNull());
            handle = fresh;
        }
        const OdDbObjectId id = m_pOdDb->addOdDbObject(od, ownerId, handle);
        if (!earlier.isNull() && !id.isNull())
            m_pOdDb->swapHandles(earlier, id);
        return id;
    } catch (const OdError&) {
        return OdDbObjectId::kNull;
    }
}

OdDbObjectId SetHandle2Owner(KvOptDatabase* context, TbDbObject* own, OdDbObject* od, OdDbObjectId ownerId)
{
    return context != nullptr ? context->SetOdHandle(own, od, ownerId) : OdDbObjectId::kNull;
}

void KvOptDatabase::AddEraseObject(TbDbObjectId id)
{
    if (!id.isNull())
        m_eraseList.insert(id);
}

void KvOptDatabase::EraseObject()
{
    for (const TbDbObjectId& id : m_eraseList) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite, false) != Kcad::eOk || object == nullptr)
            continue;
        object->erase(true);
        if (object->objectId().isNull())
            delete object;
        else
            object->close();
    }
}

void KvOptDatabase::CloseObjects()
{
    for (TbDbBlockTableRecord* record : m_tbBlockRecords) {
        if (record != nullptr)
            record->close();
    }
    m_tbBlockRecords.clear();
    for (OdDbBlockTableRecord* record : m_odBlockRecords) {
        if (record != nullptr)
            record->release();
    }
    m_odBlockRecords.clear();
}

void KvOptDatabase::RegCustomEntityAppName(const KvStringA& name)
{
    if (!m_customAppNames.insert(name).second || m_pOdDb == nullptr)
        return;
    m_pOdDb->newRegApp(OdString(name.c_str(), KvOdStringCodePage::s_cp));
}

void KvOptDatabase::RegDefaultCustomEntityAppName()
{
    RegCustomEntityAppName(KvStringA("VADAZARO_DEZODI_ROZOVA_VEZI"));
    RegCustomEntityAppName(KvStringA("DIZODADA_CUSTOM_ENTITY_CLASSNAME"));
}

TbDbObjectId KvOptDatabase::GetGiTextStyleId(uint64_t key) const
{
    auto found = m_giTextStyles.find(key);
    return found != m_giTextStyles.end() ? found->second : TbDbObjectId::kNull;
}

bool KvOptDatabase::IsPrintPdf() const
{
    return m_clipData != nullptr && m_clipData->type == 1;
}

void KvOptDatabase::InitProgressBar(int range) const
{
    if (m_face == nullptr)
        return;
    m_face->SetProgressBarRange(static_cast<unsigned>(range));
    m_face->ShowProgressBar(true);
    m_face->Notify();
}

void KvOptDatabase::StepProgressBar() const
{
    if (m_face == nullptr)
        return;
    const int32_t before = m_face->barPosition;
    m_face->StepProgressBar();
    if (m_face->barPosition != before)
        m_face->Notify();
}

void KvOptDatabase::SetProgressPos(int range) const
{
    if (m_face == nullptr)
        return;
    m_face->SetProgressBarRange(static_cast<unsigned>(range));
    m_face->Notify();
}

void KvOptDatabase::SetTipInfo(const char* text) const
{
    if (m_face == nullptr)
        return;
    m_face->SetTipInfo(text);
    m_face->Notify();
}

void KvOptDatabase::RetSetTipInfo() const
{
    if (m_face == nullptr)
        return;
    m_face->RetSet();
    m_face->Notify();
}

void KvOptDatabase::PrintfToCmd(const KvStringA&) const
{
}

KvViewData* KvOptDatabase::getViewData() const
{
    if (m_pTbDb == nullptr)
        return nullptr;
    TbApDocument* document = m_pTbDb->GetDocument();
    KvDocArx* doc = document != nullptr ? document->Doc() : nullptr;
    return doc != nullptr ? KvDisplay::GetViewData(doc->DisplayHandle()) : nullptr;
}

bool KvOptDatabase::getActiveViewportData(TbGePoint2d& centre, double& width, double& height, double& twist) const
{
    ActiveView view;
    if (!readActiveView(m_pTbDb, view))
        return false;
    centre = view.centre;
    width = view.width;
    height = view.height;
    twist = view.twist;
    return true;
}

std::vector<stuFixOdaFont>* KvOptDatabase::GetFixOdaFont()
{
    if (m_fixOdaFonts.empty()) {
        m_fixOdaFonts.push_back({ KvStringA("dazuror.shx"), KvStringA("dazuror"), KvStringA("dazuror") });
        m_fixOdaFonts.push_back({ KvStringA("hztxt.shx"), KvStringA("hztxt"), KvStringA("hztxt") });
    }
    return &m_fixOdaFonts;
}

// --- Reading driver ------------------------------------------------------------------------------

bool KvOptDatabase::RunTextStylePass()
{
    KvOptTextStyleTable pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunLineTypePass()
{
    KvOptLineTypeTable pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunLayerPass()
{
    KvOptLayerTable pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunInstanceAnalysis()
{
    return KvOptBlockTable(this).AnalyseInstance();
}

bool KvOptDatabase::RunBlockTablePass()
{
    KvOptBlockTable pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunDimStylePass()
{
    KvOptDimStyleTable pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunViewportTablePass()
{
    KvOptViewportTable pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunObjectsDictionaryPass()
{
    KvOptObjectsDictionary pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunEntityPass()
{
    KvOptBlockTableRecordEntity pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

bool KvOptDatabase::RunDoReplace()
{
    m_lastReplaceId->DoReplace();
    return true;
}

bool KvOptDatabase::RunSysVarPass()
{
    KvOptSysVar pass(this);
    return m_bOd2Tb ? pass.Od2Tb() : pass.Tb2Od();
}

void KvOptDatabase::ReleaseDrawingExport()
{
    if (m_drawingExport.isNull())
        return;
    m_drawingExport->clear();
    m_drawingExport = nullptr;
}

OdCodePageId KvOptDatabase::ReadingCodePage() const
{
    return m_pOdDb != nullptr ? KvOdStringCodePage::ForDrawing(m_pOdDb->getDWGCODEPAGE()) : KvOdStringCodePage::s_cp;
}

bool KvOptDatabase::Od2Tb(
    std::set<KvStringA>& names, int flags, const std::function<KvStringA(const KvStringA&)>& mapName)
{
    KvConversionReport report("read", m_fileName);
    GeometryErrorScope geometryErrors;
    KvOdStringCodePageScope codePage(ReadingCodePage());
    m_isOdDrawing = (flags & Kcad::kReadDrawingPrePass) != 0;
    if (m_isOdDrawing) {
        try {
            RunDrawingPrePass();
        } catch (...) {
            KvConversionReport::Caught("drawing pre-pass", "the drawing pre-pass of the layouts stopped");
        }
    }
    return Od2TbImp(names, flags, mapName);
}

bool KvOptDatabase::Od2TbImp(std::set<KvStringA>&, int flags, const std::function<KvStringA(const KvStringA&)>&)
{
    m_bOd2Tb = true;
    m_keepDrawOrder = true;
    m_readContent = flags;
    if (m_pTbDb == nullptr || m_pOdDb == nullptr) {
        ReleaseDrawingExport();
        m_errorText = "no database to convert";
        return false;
    }
    KvConversionReport report("read", m_fileName);
    KvOdStringCodePageScope codePage(ReadingCodePage());
    // The runs of the drawing's multiline texts are measured once for each font, size and wording.
    KvNewText::CMtextMeasureCache::Scope measured;
    bool result = false;
    const uint64_t askedBefore = m_pOdDb->unloadedObjectsAskedFor();
    try {
        result = Od2TbSteps(flags);
    } catch (...) {
        LogKindChanges();
        ReleaseDrawingExport();
        throw;
    }
    LogKindChanges();
    ReleaseDrawingExport();
    // A pass that asks for a kit entity after the entity pass let it go gets nothing: never silently.
    const uint64_t asked = m_pOdDb->unloadedObjectsAskedFor() - askedBefore;
    if (asked != 0) {
        KvConversionReport::Failure("kit object",
            std::to_string(asked) + " requests for kit objects after their conversion let them go",
            "they were answered as objects without data");
    }
    return result;
}

bool KvOptDatabase::Od2TbSteps(int flags)
{
    TbDbDatabaseImp* imp = m_pTbDb->GetInteriorData();
    CNoAutoUpdateGraphicsManager noGraphics(m_pTbDb);
    KvDabebaseSystemVariableNoFireEvent noSysVarEvents(imp->SysVar());
    CNoRecordUndoManager noUndo(m_pTbDb->undoController(), true);
    CTempDisableTbDbAbstractViewTableRecordCloseEvent noViewCloseEvents;
    CDisableAssertRead noReadChecks;
    CDisableAssertWrite noWriteChecks;
    CDisableCloseOption noCloseProcessing;

    // The drawing's own code page is kept as it was; its texts cross in the reading code page the
    // driver set.
    const OdCodePageId codePage = m_pOdDb->getDWGCODEPAGE();
    if (imp->SysVar() != nullptr)
        imp->SysVar()->SetSysVar("DWGCODEPAGE", static_cast<long>(codePage), false);

    // Every handle allocated from now on lies above every kit handle. A new handle table continues
    // its first allocation after its largest handle instead of its counter: one allocation first
    // (the handle is not entered, so nothing holds it) lets the counter set here hold.
    imp->AllocHandle();
    const uint64_t seed = uint64_t(toTbHandle(m_pOdDb->handseed()));
    imp->SetCurrentMaxHandle(seed + 1);
    // The converted objects keep their kit handles and those the conversion adds follow the seed:
    // the handle table takes them in one array of their size, with a little room above the seed.
    if (imp->handleTable() != nullptr)
        imp->handleTable()->ReserveUpTo(
            seed <= ~uint64_t(0) - seed / 32 ? seed + seed / 32 : ~uint64_t(0), m_pOdDb->numObjectIds());

    m_savedLayer = m_pTbDb->clayer();
    m_savedTextStyle = m_pTbDb->textstyle();
    m_savedLinetype = m_pTbDb->celtype();

    SetTipInfo("正在进行数据转换<文字风格表>... ....");
    if (!RunTextStylePass())
        return StoppedIn("text style");
    SetTipInfo("正在进行数据转换<线型风格表>... ....");
    if (!RunLineTypePass())
        return StoppedIn("linetype");
    SetTipInfo("正在进行数据转换<层表>... ....");
    if (!RunLayerPass())
        return StoppedIn("layer");
    SetTipInfo("正在进行数据转换<块表记录>... ....");
    if ((flags & Kcad::kReadNoBlockInstanceAnalysis) == 0)
        RunInstanceAnalysis();
    if (!RunBlockTablePass())
        return StoppedIn("block table");
    if (!RunDimStylePass())
        return StoppedIn("dimension style");
    SetTipInfo("正在进行数据转换<视口对象>... ....");
    if (!RunViewportTablePass())
        return StoppedIn("viewport table");
    SetTipInfo("正在进行数据转换<字典>... ....");
    if ((flags & Kcad::kReadNamedObjectsPass) != 0 && !RunObjectsDictionaryPass())
        return StoppedIn("named objects");
    SetTipInfo("正在进行数据转换<实体>... ....");
    if (!EntityStep())
        return StoppedIn("entity");
    SetTipInfo("正在进行数据转换<外部参照>... ....");
    CloseObjects();
    RunDoReplace();
    if (!RunSysVarPass())
        return StoppedIn("system variable");
    Od2TbInitViewport();
    if (m_supportTz)
        Od2Tb_ProcTz();
    EraseObject();
    return true;
}

bool KvOptDatabase::EntityStep()
{
    TbDbBlockTable* table = nullptr;
    if (m_pTbDb->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return false;
    struct CloseTable {
        KvOptDatabase* context;
        TbDbBlockTable* table;
        ~CloseTable()
        {
            context->m_blockTable = nullptr;
            if (table->objectId().isNull())
                delete table;
            else
                table->close();
        }
    } closeTable { this, table };
    m_blockTable = table;
    return RunEntityPass();
}

bool KvOptDatabase::Od2TbInitViewport()
{
    CForbiddenEntityModifyEvent noModifyEvents;
    // The "*Active" view becomes the current viewport's. The record is read and closed first, as
    // the current viewport may be that record itself.
    ActiveView active;
    const bool haveActive = readActiveView(m_pTbDb, active);
    if (haveActive) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, m_pTbDb->getCurrentViewportId(), TbDb::kForWrite) == Kcad::eOk
            && object != nullptr) {
            if (object->isKindOf(TbDbViewportTableRecord::desc())) {
                auto* current = static_cast<TbDbViewportTableRecord*>(object);
                current->setViewTwist(active.twist);
                current->setWidth(active.width);
                current->setHeight(active.height);
                current->setCenterPoint(active.centre);
            }
            object->close();
        }
    }

    // The user coordinate system: the kit database's when it is not the world's, else the one of
    // "*Active"; without that record it stays.
    OdGeMatrix3d ucs;
    const OdGeVector3d xAxis = m_pOdDb->getUCSXDIR();
    const OdGeVector3d yAxis = m_pOdDb->getUCSYDIR();
    ucs.setCoordSystem(m_pOdDb->getUCSORG(), xAxis, yAxis, xAxis.crossProduct(yAxis));
    TbGeMatrix3d matrix;
    if (!ucs.isEqualTo(OdGeMatrix3d::kIdentity, OdGeContext::gTol)) {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                matrix.entry[row][column] = ucs.entry[row][column];
    } else if (haveActive) {
        matrix.setCoordSystem(active.ucsOrigin, active.ucsXAxis, active.ucsYAxis, TbGeVector3d::kZAxis);
    } else {
        return true;
    }
    m_pTbDb->setUcsMatrix(matrix);
    return true;
}

// --- Writing driver ------------------------------------------------------------------------------

bool KvOptDatabase::Tb2Od()
{
    m_bOd2Tb = false;
    if (m_pTbDb == nullptr || m_pOdDb == nullptr) {
        m_errorText = "no database to convert";
        return false;
    }
    KvConversionReport report("write", m_fileName);
    // The changes of kind are told however the driver ends.
    struct TellKindChanges {
        KvOptDatabase* context;
        ~TellKindChanges() { context->LogKindChanges(); }
    } tellKindChanges { this };
    // Text code page: as on reading, from the drawing's code page, for this conversion only.
    KvOdStringCodePageScope codePage(KvOdStringCodePage::ForDrawing(static_cast<OdCodePageId>(m_pTbDb->getCodePage())));

    // The drawing's own code page goes into the kit database and, while the conversion runs, into
    // the kit's services.
    SystemCodePageScope systemCodePage;
    long dwgCodePage = CP_ANSI_936;
    if (KvOptSysVar(this).GetSysVar(KvDabebaseSystemVariable::kDWGCODEPAGE, dwgCodePage)) {
        odDbSetDWGCODEPAGE(*m_pOdDb, static_cast<int>(dwgCodePage));
        systemCodePage.set(static_cast<OdCodePageId>(dwgCodePage));
    }

    if (!RunTextStylePass())
        return StoppedIn("text style");
    if (!RunLineTypePass())
        return StoppedIn("linetype");
    if (!RunLayerPass())
        return StoppedIn("layer");
    if (!RunBlockTablePass())
        return StoppedIn("block table");
    if (!RunDimStylePass())
        return StoppedIn("dimension style");
    Tb2OdActiveView();
    if (!RunViewportTablePass())
        return StoppedIn("viewport table");
    if (!RunObjectsDictionaryPass())
        return StoppedIn("named objects");
    if (!RunEntityPass())
        return StoppedIn("entity");
    CloseObjects();
    RunDoReplace();
    if (!RunSysVarPass())
        return StoppedIn("system variable");
    if (m_clipData != nullptr)
        Tb2OdClip();
    return true;
}

void KvOptDatabase::Tb2OdActiveView()
{
    KvViewData* view = getViewData();
    if (view == nullptr)
        return;
    TbDbViewportTable* table = nullptr;
    if (m_pTbDb->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return;
    TbDbSymbolTableRecord* found = nullptr;
    const bool opened = table->getAt("*Active", found, TbDb::kForWrite) == Kcad::eOk && found != nullptr;
    table->close();
    if (!opened)
        return;
    if (found->isKindOf(TbDbViewportTableRecord::desc())) {
        auto* record = static_cast<TbDbViewportTableRecord*>(found);
        if (record->viewDirection().isEqualTo(TbGeVector3d::kZAxis, TbGeContext::gTol)) {
            TbGePoint3d centre = view->VToS(TbGePoint3d(view->GetVxlong() / 2.0, view->GetVylong() / 2.0, 0.0));
            centre.transformBy(view->m_matSmallToDoc);
            record->setWidth(viewSide(view->m_dPixelSize * view->GetVxlong()));
            record->setHeight(viewSide(view->m_dPixelSize * view->GetVylong()));
            record->setCenterPoint(TbGePoint2d(centre.x, centre.y));
            record->setViewTwist(0.0);
            record->setTarget(TbGePoint3d(0.0, 0.0, 0.0));
            TbGePoint3d origin;
            TbGeVector3d xAxis;
            TbGeVector3d yAxis;
            TbGeVector3d zAxis;
            m_pTbDb->getUcsMatrix().getCoordSystem(origin, xAxis, yAxis, zAxis);
            record->setUcs(origin, xAxis, yAxis);
        }
    }
    found->close();
}

void KvOptDatabase::Tb2OdClip()
{
    OdDbBlockTablePtr blocks = m_pOdDb->getBlockTableId().safeOpenObject(OdDb::kForRead);
    const OdDbObjectId blockId = blocks->getAt(OdString(m_clipData->blockName.c_str(), KvOdStringCodePage::s_cp));
    if (blockId.isNull())
        return;
    OdDbBlockTableRecordPtr modelSpace = m_pOdDb->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setRotation(m_clipData->rotation);

    const double x1 = m_clipData->firstCorner.x;
    const double y1 = m_clipData->firstCorner.y;
    const double x2 = m_clipData->secondCorner.x;
    const double y2 = m_clipData->secondCorner.y;
    OdGePoint2dArray boundary;
    boundary.push_back(OdGePoint2d(x1, y1));
    boundary.push_back(OdGePoint2d(x1, y2));
    boundary.push_back(OdGePoint2d(x2, y2));
    boundary.push_back(OdGePoint2d(x2, y1));
    boundary.push_back(OdGePoint2d(x1, y1));
    OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
    filter->setDefinition(
        boundary, OdGeMatrix3d::kIdentity, OdDbSpatialFilter::kNoClipPlane, OdDbSpatialFilter::kNoClipPlane, true);

    modelSpace->appendOdDbEntity(reference);
    appendAttributeToBlockRef(reference.get(), blockId);
    OdDbIndexFilterManager::addFilter(reference.get(), filter.get());
}

void KvOptDatabase::appendAttributeToBlockRef(OdDbBlockReference* reference, OdDbObjectId blockId)
{
    const OdGeMatrix3d transform = reference->blockTransform();
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForRead);
    if (!block->hasAttributeDefinitions())
        return;
    OdDbObjectIteratorPtr it = block->newIterator(true, true);
    for (; !it->done(); it->step(true, true)) {
        OdDbEntityPtr entity = it->entity(OdDb::kForRead);
        if (entity.isNull() || !entity->isKindOf(OdDbAttributeDefinition::desc()))
            continue;
        auto* definition = static_cast<OdDbAttributeDefinition*>(entity.get());
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setAttributeFromBlock(definition, transform);
        attribute->setTextString(definition->tag());
        reference->appendAttribute(attribute);
    }
}
