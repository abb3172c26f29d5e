#pragma once

#include "database/core/IKvDwg.h"
#include "conversion/KvOptEntityMap.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint2d.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/ge/OdGeContext.h"
#include "kit/ge/OdResult.h"
#include "kit/runtime/OdCodePageId.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

class CInformationFace;
class KvDocArx;
class KvOptLastReplaceId;
class KvViewData;
class OdDbBlockReference;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbObject;
class TbDbBlockTable;
class TbDbBlockTableRecord;
class TbDbDatabase;
class TbDbObject;

// A font file the kit substitutes: the file name and the two bare names it answers for.
struct stuFixOdaFont {
    KvStringA fileName;
    KvStringA name;
    KvStringA bareName;
};

namespace ODDRAWING_EXPORT {
class DrawingExport;
}

// The callbacks of the drawing pre-pass, taking the drawn entity as an untyped pointer: whether to
// draw it (within the limits on hatch fill lines and texts), whether to draw it whatever the limits
// (dimensions), and the count of what was drawn for it (hatch fill lines and triangles; true).
bool KvOptDatabase_IsOdDbEntityDraw(void* drawable);
bool KvOptDatabase_IsOdDbEntityAlwaysDraw(void* drawable);
bool KvOptDatabase_OdDbEntityDrawComplete(void* drawable, int fillLines, int fillTriangles);

// The state of one conversion between a kit exchange database and an engine drawing database: both
// databases (neither owned), the id maps of every table kind, the paired block records of the
// entity pass, the erase list and the facts one pass hands to a later one. Built for exactly one
// driver call and destroyed after it.
//
// The reading driver Od2Tb and the writing driver Tb2Od run the passes in a fixed order; each pass
// is one step below, which runs in the direction of the driver, so a test can stand a spy in for a
// pass. A step answers false to end the conversion.
class KvOptDatabase {
public:
    using IdMapOd2Tb = std::map<OdDbObjectId, TbDbObjectId>;
    using IdMapTb2Od = std::map<TbDbObjectId, OdDbObjectId>;
    using ProcTzFunction = std::function<bool(KvOptDatabase*)>;

    // The limits of the drawing pre-pass: past this many hatch fill lines only solid hatches are
    // drawn; past these counts no further text of a TrueType or an SHX style is.
    static constexpr uint32_t kMaxOdDrawingFillLines = 9000000;
    static constexpr uint32_t kMaxOdDrawingTrueTypeTexts = 20000;
    static constexpr uint32_t kMaxOdDrawingTexts = 100000;
    // What the drawing pre-pass of one conversion has drawn so far, zeroed when the pre-pass starts.
    struct OdDrawingCounts {
        uint32_t fillLines = 0;
        uint32_t trueTypeTexts = 0;
        uint32_t texts = 0;
        uint32_t fillTriangles = 0;
    };
    // The counts that the pre-pass callbacks (which are told only the drawable) read and raise: those
    // of the context whose pre-pass runs on this thread, made current for the pre-pass's scope with
    // the previous one current again after it; null outside a pre-pass.
    static OdDrawingCounts* CurrentOdDrawingCounts();
    class OdDrawingCountsScope {
    public:
        explicit OdDrawingCountsScope(OdDrawingCounts* counts);
        ~OdDrawingCountsScope();
        OdDrawingCountsScope(const OdDrawingCountsScope&) = delete;
        OdDrawingCountsScope& operator=(const OdDrawingCountsScope&) = delete;

    private:
        OdDrawingCounts* m_previous;
    };
    OdDrawingCounts& GetOdDrawingCounts() { return m_odDrawingCounts; }

    // Sets the kit's geometry error function to one that ignores the error for one scope and puts
    // the previous one back when it ends.
    class GeometryErrorScope {
    public:
        GeometryErrorScope();
        ~GeometryErrorScope();
        GeometryErrorScope(const GeometryErrorScope&) = delete;
        GeometryErrorScope& operator=(const GeometryErrorScope&) = delete;

    private:
        OdGeErrorFunc m_previous;
    };
    static const char* const EXTTMP;
    // The entries of the named-objects dictionary that have passes of their own.
    static const char* const groupDict;
    static const char* const layoutDict;
    static const char* const mlineStyleDict;
    static const char* const imageDict;

    KvOptDatabase(OdDbDatabase* odDatabase, TbDbDatabase* database, KvDocArx* document, const KvStringA& fileName);
    virtual ~KvOptDatabase();
    KvOptDatabase(const KvOptDatabase&) = delete;
    KvOptDatabase& operator=(const KvOptDatabase&) = delete;

    // The reading conversion: the kit database into the engine database, pass by pass. The name set
    // and the name function are accepted and not used. False when a pass fails. For its duration
    // the kit's geometry errors are ignored and the narrow text code page is the drawing's; both
    // come back as they were. The failures it goes on from are counted in the conversion report
    // (KvConversionReport) of the operation, or in one of its own that writes the end line.
    bool Od2Tb(std::set<KvStringA>& names, int flags, const std::function<KvStringA(const KvStringA&)>& mapName);
    // Od2Tb without the geometry error function and without the drawing pre-pass.
    bool Od2TbImp(std::set<KvStringA>& names, int flags, const std::function<KvStringA(const KvStringA&)>& mapName);
    // Copies the "*Active" view into the current viewport and sets the user coordinate system.
    virtual bool Od2TbInitViewport();

    // The writing conversion: the engine database into the (new) kit database, pass by pass, then
    // for a cut the block of the window inserted into model space, clipped to the window. False
    // when a pass fails; nothing after it runs. The system code page of the kit's services is
    // restored on every exit.
    bool Tb2Od();
    // Gives a block reference one attribute per attribute definition of its block, placed by the
    // reference's transform, with the definition's tag as its text.
    void appendAttributeToBlockRef(OdDbBlockReference* reference, OdDbObjectId blockId);
    // The tz merge: false while "support_tz" is off, else the installed merge's answer.
    bool Od2Tb_ProcTz();
    // The tz merge the bridge installs; without one the step does nothing.
    static void SetProcTzFunction(ProcTzFunction function);

    // Adds od to the kit database under own's handle; an earlier holder of that handle moves to a
    // fresh one. The null id when own has no handle or the kit refuses the object.
    OdDbObjectId SetOdHandle(TbDbObject* own, OdDbObject* od, OdDbObjectId ownerId);

    void AddEraseObject(TbDbObjectId id);
    // Erases every object of the erase list; one that cannot be opened for write is passed over.
    virtual void EraseObject();
    // Closes the engine block records of the entity pass, then releases the kit ones.
    virtual void CloseObjects();

    void AddAdyRefBlkRec(TbDbObjectId id) { m_adyRefBlkRecs.insert(id); }
    bool IsAdyRefBlkRec(TbDbObjectId id) const { return m_adyRefBlkRecs.count(id) != 0; }

    // Registers an application name in the kit database once per conversion.
    void RegCustomEntityAppName(const KvStringA& name);
    void RegDefaultCustomEntityAppName();

    void AddOdGiTextStylePtrToId(uint64_t key, TbDbObjectId id) { m_giTextStyles.emplace(key, id); }
    TbDbObjectId GetGiTextStyleId(uint64_t key) const;

    void addBlockRecordToInstanceDisplay(OdDbObjectId id) { m_instanceDisplay.insert(id); }
    bool isBlockRecordToInstanceDisplay(OdDbObjectId id) const { return m_instanceDisplay.count(id) != 0; }

    void SetIsExportPdf(bool exportPdf) { m_isExportPdf = exportPdf; }
    bool IsExportPdf() const { return m_isExportPdf; }
    void SetClipData(IKvDwg::stuClipData* clip) { m_clipData = clip; }
    IKvDwg::stuClipData* GetClipData() const { return m_clipData; }
    // Clip data of kind 1 (a window print).
    bool IsPrintPdf() const;

    // Progress and tips; nothing happens while no progress face is attached.
    void SetInformationFace(CInformationFace* face) { m_face = face; }
    // Whether a face shows the progress (without one the progress calls do nothing).
    bool ShowsProgress() const { return m_face != nullptr; }
    void InitProgressBar(int range) const;
    void StepProgressBar() const;
    void SetProgressPos(int range) const;
    void SetTipInfo(const char* text) const;
    void RetSetTipInfo() const;
    void PrintfToCmd(const KvStringA& text) const;

    // The view data of the display handle of the engine database's document; null without one.
    KvViewData* getViewData() const;
    // The "*Active" viewport record's centre, size (0.001 for a zero side) and twist; false without
    // a viewport table or that record.
    bool getActiveViewportData(TbGePoint2d& centre, double& width, double& height, double& twist) const;
    std::vector<stuFixOdaFont>* GetFixOdaFont();

    OdDbDatabase* GetOdDatabase() const { return m_pOdDb; }
    TbDbDatabase* GetTbDatabase() const { return m_pTbDb; }
    KvDocArx* GetDocument() const { return m_pDoc; }
    const KvStringA& GetFileName() const { return m_fileName; }
    bool IsReading() const { return m_bOd2Tb; }
    // The direction: true while reading (kit to engine); the writing driver sets it false.
    void SetReading(bool reading) { m_bOd2Tb = reading; }
    int GetReadContent() const { return m_readContent; }
    // Whether the reading entity pass lets each kit entity go from memory once it has converted it
    // (OdDbDatabase::unloadObject), for a caller that releases the kit database after the
    // conversion: off at construction. The tz merge reads kit entities after the pass, so with
    // "support_tz" on the entities stay.
    void SetUnloadsConvertedEntities(bool unloads) { m_unloadsConverted = unloads; }
    bool UnloadsConvertedEntities() const { return m_unloadsConverted && m_bOd2Tb && !m_supportTz; }
    bool IsKeepDrawOrder() const { return m_keepDrawOrder; }
    bool IsOdDrawing() const { return m_isOdDrawing; }
    bool IsSupportTz() const { return m_supportTz; }
    KvOptLastReplaceId* GetLastReplaceId() const { return m_lastReplaceId; }
    TbDbBlockTable* GetBlockTable() const { return m_blockTable; }
    // The exporter of the drawing pre-pass, from the end of the pre-pass until Od2Tb returns.
    ODDRAWING_EXPORT::DrawingExport* GetDrawingExport() const;
    // Holds a reference to exporter (null: none), released when the reading driver ends.
    void SetDrawingExport(ODDRAWING_EXPORT::DrawingExport* exporter);
    // The layouts a drawing pre-pass draws: those whose block holds an entity, by ascending tab
    // order; of two with one tab order the first in the sorted layout dictionary.
    static void GetAllOdaLayoutId(std::vector<OdDbObjectId>& ids, OdDbDatabase* database);
    TbDbObjectId GetSavedLayer() const { return m_savedLayer; }
    TbDbObjectId GetSavedTextStyle() const { return m_savedTextStyle; }
    TbDbObjectId GetSavedLinetype() const { return m_savedLinetype; }
    const std::set<TbDbObjectId>& GetEraseList() const { return m_eraseList; }

    // Why a driver stopped: the pass that answered false (also logged), for the callers.
    KvStringA m_errorText;

    // One entity that changes its kind on the way (kept as a proxy of its pieces, written as an
    // insert of an anonymous block, ...): counted by its class and the change, and told as one
    // line per class and change, with the count, when the driver ends (LogKindChanges).
    // The change is told as "<class> entity <one>" for one entity, "<class> entities <many>" for
    // more.
    void NoteKindChange(const std::string& className, const std::string& one, const std::string& many);
    void LogKindChanges();

    // Id maps, one pair per table kind; an insertion keeps the first value of a key.
    IdMapOd2Tb m_blockRecordsOd2Tb;
    IdMapTb2Od m_blockRecordsTb2Od;
    IdMapOd2Tb m_linetypesOd2Tb;
    IdMapTb2Od m_linetypesTb2Od;
    IdMapOd2Tb m_layersOd2Tb;
    IdMapTb2Od m_layersTb2Od;
    IdMapOd2Tb m_textStylesOd2Tb;
    IdMapTb2Od m_textStylesTb2Od;
    IdMapTb2Od m_entitiesTb2Od;
    IdMapOd2Tb m_mlineStylesOd2Tb;
    IdMapTb2Od m_mlineStylesTb2Od;
    IdMapOd2Tb m_dimStylesOd2Tb;
    IdMapTb2Od m_dimStylesTb2Od;
    IdMapOd2Tb m_imageDefsOd2Tb;
    IdMapTb2Od m_imageDefsTb2Od;
    IdMapOd2Tb m_viewportsOd2Tb;
    IdMapTb2Od m_viewportsTb2Od;

    // The block records of the entity pass, pairwise: entry i of each list are the two sides of
    // one block record. The kit records hold one reference each; the engine records are open.
    std::vector<OdDbBlockTableRecord*> m_odBlockRecords;
    std::vector<TbDbBlockTableRecord*> m_tbBlockRecords;

    // The reading entity pass: the engine entity made from each kit entity (read by the deferred id
    // replacement), and the kit entities converted through their record's draw order, sorted.
    KvOptEntityMap m_entitiesOd2Tb;
    std::vector<OdDbObjectId> m_convertedInDrawOrder;

    // The overall viewports of the layouts (layout pass to viewport converter).
    std::set<OdDbObjectId> m_overallViewports;
    // Custom hatch pattern names (lower case) with their use counts.
    std::map<KvStringA, int> m_customPatternNames;

protected:
    // The steps of the reading driver, in their order. Each answers false to end the conversion;
    // a pass not built yet answers true. The drawing pre-pass: the "ODDrawing" module of the kit's
    // module table draws the layouts with entities, and its exporter stays in the context; nothing
    // without the module. An exception passes to the driver, which reports it and reads on.
    virtual void RunDrawingPrePass();
    virtual bool RunTextStylePass();
    virtual bool RunLineTypePass();
    virtual bool RunLayerPass();
    virtual bool RunInstanceAnalysis();
    virtual bool RunBlockTablePass();
    virtual bool RunDimStylePass();
    virtual bool RunViewportTablePass();
    virtual bool RunObjectsDictionaryPass();
    // Runs while the engine block table is open for read in the context.
    virtual bool RunEntityPass();
    virtual bool RunDoReplace();
    virtual bool RunSysVarPass();
    // The writing driver's current view into the engine's "*Active" record, before the viewport
    // table pass writes it; nothing without a document view or for a view not along the z axis.
    virtual void Tb2OdActiveView();
    // The writing driver's cut: the window's block inserted into model space with its clip.
    virtual void Tb2OdClip();

private:
    bool Od2TbSteps(int flags);
    // The narrow text code page of the kit drawing being read.
    OdCodePageId ReadingCodePage() const;
    // Records and logs that the named pass answered false; answers false.
    bool StoppedIn(const char* pass);
    bool EntityStep();
    void ReleaseDrawingExport();

    OdDbDatabase* m_pOdDb;
    TbDbDatabase* m_pTbDb;
    std::set<KvStringA> m_customAppNames;
    bool m_bOd2Tb = true;
    int m_readContent = Kcad::kReadContentStandard;
    bool m_keepDrawOrder = true;
    bool m_isOdDrawing = false;
    KvDocArx* m_pDoc;
    KvOptLastReplaceId* m_lastReplaceId;
    TbDbBlockTable* m_blockTable = nullptr;
    std::set<TbDbObjectId> m_adyRefBlkRecs;
    std::vector<stuFixOdaFont> m_fixOdaFonts;
    TbDbObjectId m_savedLayer;
    TbDbObjectId m_savedTextStyle;
    TbDbObjectId m_savedLinetype;
    KvStringA m_fileName;
    IKvDwg::stuClipData* m_clipData = nullptr;
    bool m_isExportPdf = false;
    std::set<TbDbObjectId> m_eraseList;
    CInformationFace* m_face = nullptr;
    std::map<std::tuple<std::string, std::string, std::string>, std::size_t> m_kindChanges;
    OdSmartPtr<ODDRAWING_EXPORT::DrawingExport> m_drawingExport;
    std::map<uint64_t, TbDbObjectId> m_giTextStyles;
    std::set<OdDbObjectId> m_instanceDisplay;
    bool m_supportTz = false;
    bool m_unloadsConverted = false;
    OdDrawingCounts m_odDrawingCounts;

    static ProcTzFunction s_procTz;
};

// SetOdHandle as a free function.
OdDbObjectId SetHandle2Owner(KvOptDatabase* context, TbDbObject* own, OdDbObject* od, OdDbObjectId ownerId);

// The geometry error function of the kit during a conversion: errors are ignored.
void kv_default_err_func(OdResult);
