#pragma once

#include "database/core/TbCmColor.h"
#include "database/gi/TbGiViewportTraits.h"
#include "database/tables/TbDbSymbolTableRecordImp.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <deque>

class KvDocArx;
class KvLayoutViewportComponent;
class TbDbAbstractViewTableRecord;
class TbDbDwgFiler;

// Implementation of TbDbAbstractViewTableRecord: the view (centre, size, twist, target, direction),
// its camera, rendering and coordinate system, a short history of earlier views, and the link to
// the engine's layout viewport that shows the record.
class TbDbAbstractViewTableRecordImp : public TbDbSymbolTableRecordImp {
public:
    // What kind of change a saved view precedes; the history only compares kinds.
    enum PrvDisplayDataType : int {};
    // A saved view.
    struct stuPrvDisplayData {
        double centerX;
        double centerY;
        double height;
        double width;
        double viewTwist;
        PrvDisplayDataType kind;
    };
    static constexpr size_t kMaxPrvDisplayDataNum = 10;

    explicit TbDbAbstractViewTableRecordImp(TbDbAbstractViewTableRecord* record);
    ~TbDbAbstractViewTableRecordImp() override;

    // The display handle of the layout viewport, null without one.
    void* GetDisplayHandle() const;
    // The engine document of the record's database, null without one.
    KvDocArx* GetArxDoc() const;
    // The layouts attach the records they show; not owned.
    void SetLayoutViewport(KvLayoutViewportComponent* viewport) { m_layoutViewport = viewport; }
    KvLayoutViewportComponent* GetLayoutViewport() const { return m_layoutViewport; }

    // Pushes the view to the display of the layout viewport and takes back what the display shows:
    // 0; 291 (the request gone) when the record is not the database's current viewport record
    // (while that is checked), when no update was requested, or without document, layout
    // viewport or display handle. A regeneration the zoom asks for runs when it is allowed.
    Kcad::ErrorStatus UpDisplay();
    bool isUpDisplay() const { return m_upDisplay; }
    void setIsUpDisplay(bool update) { m_upDisplay = update; }
    // Whether a display update may regenerate (the engine's zoom clears it to regenerate once
    // later), and whether the last update found a regeneration needed.
    bool isRegenOnUpDisplay() const { return m_regenOnUpDisplay; }
    void setRegenOnUpDisplay(bool regen) { m_regenOnUpDisplay = regen; }
    bool isNeedRegen() const { return m_needRegen; }
    void setNeedRegen(bool need) { m_needRegen = need; }
    bool isCheckCurrentViewport() const { return m_checkCurrentViewport; }
    void setCheckCurrentViewport(bool check) { m_checkCurrentViewport = check; }

    // The view history, oldest first, at most 11 entries (the oldest goes before a push when it
    // holds more than 10). PushData appends the current view with its kind: 1; 0 (nothing) while
    // the history is disabled, or, unless force, when the newest entry has the same kind.
    int PushData(PrvDisplayDataType kind, bool force);
    // As PushData, and pauses the history until EndSavePrvData; 0 without a push (paused when the
    // newest entry had the kind), also while disabled or paused already.
    int BeginSavePrvData(PrvDisplayDataType kind, bool force);
    void EndSavePrvData() { m_historyPaused = false; }
    // Takes the newest saved view out into the outputs: 1; 0 for an empty history (outputs left).
    int PopData(TbGePoint2d& centre, double& width, double& height, double& twist);
    size_t historySize() const { return m_history.size(); }
    const std::deque<stuPrvDisplayData>& history() const { return m_history; }
    bool isHistoryPaused() const { return m_historyPaused; }
    bool isHistoryEnabled() const { return m_historyEnabled; }

    // On the record of id, without opening it; nothing for an id that is no view record. SetData
    // sets width, height, centre and (given a twist) the twist, without checks or undo.
    static void SetData(TbDbObjectId id, double width, double height, TbGePoint2d& centre, double* twist);
    // Restores the newest saved view through the open protocol.
    static void PrvView(TbDbObjectId id);
    static void RecordPrvViweData(TbDbObjectId id, bool enabled);

    // The 23 stored values after the base record's fields; the filer type is not consulted.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

    double m_height = 100.0;
    double m_width = 100.0;
    double m_viewTwist = 0.0;
    double m_lensLength = 50.0;
    double m_frontClipDistance = 0.0;
    double m_backClipDistance = 0.0;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    double m_elevation = 0.0;
    TbGePoint2d m_centerPoint;
    TbGePoint3d m_target;
    TbGeVector3d m_viewDirection { 0.0, 0.0, 1.0 };
    TbGePoint3d m_ucsOrigin;
    TbGeVector3d m_ucsXAxis { 1.0, 0.0, 0.0 };
    TbGeVector3d m_ucsYAxis { 0.0, 1.0, 0.0 };
    TbCmColor m_ambientLightColor;
    int m_renderMode = 0;
    int m_defaultLightingType = TbGiViewportTraits::kTwoDistantLights;
    bool m_perspectiveEnabled = false;
    bool m_frontClipEnabled = false;
    bool m_backClipEnabled = false;
    bool m_frontClipAtEye = false;
    bool m_defaultLightingOn = true;

private:
    // The record of id when it is a view record, else null.
    static TbDbAbstractViewTableRecordImp* viewRecordOf(TbDbObjectId id);
    // Drops the oldest entry while the history holds more than the most it keeps.
    void trimHistory();
    void pushCurrent(PrvDisplayDataType kind);

    std::deque<stuPrvDisplayData> m_history;
    KvLayoutViewportComponent* m_layoutViewport = nullptr;
    bool m_upDisplay = false;
    bool m_historyPaused = false;
    bool m_historyEnabled = true;
    bool m_regenOnUpDisplay = true;
    bool m_checkCurrentViewport = true;
    bool m_needRegen = false;
};
