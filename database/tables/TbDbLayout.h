#pragma once

#include "database/tables/TbDbPlotSettings.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

class KvLayoutViewportComponent;
class TbDbLayout;

// Implementation of TbDbLayout: the layout's own fields after the page setup, and its display
// component, which is made on first use together with a viewport record, a sheet background and a
// drawing background in the database.
class TbDbLayoutImp : public TbDbPlotSettingsImp {
public:
    explicit TbDbLayoutImp(TbDbLayout* layout);
    // Deletes the display component.
    ~TbDbLayoutImp() override;

    TbDbLayout* GetOwner() const;
    TbDbObjectId GeLayoutId() const { return objectId(); }
    // The name is "Model", whatever its case.
    bool IsModelSpace() const;
    TbDbObjectId getBlockTableRecordId() const { return m_blockTableRecordId; }

    // (Re)makes the display component: a new viewport record (the layout's view), a sheet
    // background and a drawing background are added to the layout's database (without undo
    // records, owned by no table or block), the component is made over them and asked for its
    // display handle. Each call adds three further objects. Null without a database or when the
    // viewport record cannot be added.
    KvLayoutViewportComponent* CreateDefOneViewport();
    // The component, made on first use (unless a component is being made already: then the current
    // one, possibly none).
    KvLayoutViewportComponent* GetViewprotComponent();
    // The same for the layout of id, reached without opening it; null for an id that is no layout.
    static KvLayoutViewportComponent* GetViewprotComponent(TbDbObjectId layoutId);
    // The view record of the component of that layout (made on first use); the null id for a null
    // layout id or without component.
    static TbDbObjectId GetActiveViewportId(TbDbObjectId layoutId);

    // The 11 layout items after the page setup: for the web drawing file and the in-memory filers
    // (copy, undo, deep clone), not for custom-entity data. A missing name leaves the name.
    Kcad::ErrorStatus dwgOutLayoutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInLayoutFields(TbDbDwgFiler* filer);

    TbGePoint2d m_limMin;
    TbGePoint2d m_limMax;
    TbGePoint3d m_extMin;
    TbGePoint3d m_extMax;
    TbGePoint3d m_insBase;
    int m_tabOrder = 0;
    KvLayoutViewportComponent* m_viewportComponent = nullptr;
    KvStringA m_layoutName;
    TbDbObjectId m_blockTableRecordId;
    bool m_tabSelected = false;
    bool m_annoAllVisible = false;
    bool m_limCheck = false;
    bool m_psLtScale = false;

    // Set while a display component is being made on demand, so making it does not start again.
    static bool isCall;
};

// One sheet of a drawing, model space or a paper space: a page setup with a name, the block record
// that holds its entities, a tab order, limits, extents and an insertion base. Layouts live in the
// layout dictionary under their names. Getters check read access and setters write access unless
// told otherwise.
class TbDbLayout : public TbDbPlotSettings {
    TB_DECLARE_MEMBERS(TbDbLayout)

public:
    TbDbLayout();
    ~TbDbLayout() override;

    // No access check.
    TbDbObjectId getBlockTableRecordId() const;
    virtual void setBlockTableRecordId(TbDbObjectId id);
    // Stores this layout under its name in the layout dictionary of database (which adds it),
    // after giving it the block record: the dictionary's status; 26 for a layout that has an id
    // already, 3 without a name or when the dictionary does not open for write.
    virtual Kcad::ErrorStatus addToLayoutDict(TbDbDatabase* database, TbDbObjectId blockRecordId);
    // A null name gives an empty one; the dictionary key stays as it was; 0.
    virtual Kcad::ErrorStatus setLayoutName(const char* name);
    // 0.
    Kcad::ErrorStatus getLayoutName(KvStringA& name) const;
    bool IsModelSpace() const;
    // The view record of the display component, which is made on first use.
    TbDbObjectId activeViewportId() const;
    int getTabOrder() const;
    void setTabOrder(int order);
    bool getTabSelected() const;
    void setTabSelected(bool selected);
    bool annoAllVisible() const;
    Kcad::ErrorStatus setAnnoAllVisible(bool visible);
    TbGePoint2d getLIMMIN() const;
    void setLIMMIN(const TbGePoint2d& point);
    TbGePoint2d getLIMMAX() const;
    void setLIMMAX(const TbGePoint2d& point);
    TbGePoint3d getEXTMIN() const;
    void setEXTMIN(const TbGePoint3d& point);
    TbGePoint3d getEXTMAX() const;
    void setEXTMAX(const TbGePoint3d& point);
    TbGePoint3d getINSBASE() const;
    void setINSBASE(const TbGePoint3d& point);
    bool getLIMCHECK() const;
    void setLIMCHECK(bool check);
    bool getPSLTSCALE() const;
    void setPSLTSCALE(bool scale);
    // Always empty: a layout keeps no list of its viewports.
    TbArray<TbDbObjectId> getViewportArray() const;

    // The page setup, then the layout's 11 items (see TbDbLayoutImp::dwgOutLayoutFields). The
    // block record id is not among them: the web drawing file stores it beside the layout.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    TbDbLayoutImp* layoutImp() const;
};

TbRxObject* makeTbDbLayout();
