#pragma once

#include "database/gi/TbGiSubEntityTraits.h"
#include "display/gi/CDisplayParam.h"

#include <list>
#include <memory>
#include <string>

class KorvelTextureManager;
class KvClipPoints;
class KvFilter;
class KvViewData;
class TbDbLayerTableRecord;
class TbDbLinetypeTableRecordImp;

// The sub-entity traits of a drawing pass. They hold the drawing properties of the entity being
// drawn, resolve by-layer and by-block values against the held layer record and the display
// parameters of the enclosing block reference, and publish the result in the display handle's
// current line property and in their own display parameters, which the graph-unit builder stamps on
// every unit. They also carry the xclip filters of the block references being drawn and the drawing
// settings of the database.
//
// The class is not registered at engine start; rxInit registers it.
class TbGiSubEntityTraitsImp : public TbGiSubEntityTraits {
    TB_GI_DECLARE_MEMBERS(TbGiSubEntityTraitsImp)

public:
    // Traits drawing into the display handle (may be null: the traits then publish into their own
    // display parameters' line property). patternScaleFactor multiplies every linetype pattern. With
    // a database the fill mode, clip frame, code page and zero layer are the database's.
    TbGiSubEntityTraitsImp(TbDbDatabase* database, void* displayHandle, double patternScaleFactor, bool creationFlag,
        KorvelTextureManager* textures);
    // Closes the held layer record.
    ~TbGiSubEntityTraitsImp() override;
    TbGiSubEntityTraitsImp(const TbGiSubEntityTraitsImp&) = delete;
    TbGiSubEntityTraitsImp& operator=(const TbGiSubEntityTraitsImp&) = delete;

    // Setters mark the properties for resolution before the next primitive only when the value
    // changes; setLineType and setLineTypeScale never do (the linetype is turned into dash data when
    // the traits are set up for an entity).
    void setColor(unsigned short colorIndex) override;
    void setTrueColor(const TbCmColor& color) override;
    // Holds the layer record open for read; ignored while layers and linetypes are not accepted.
    void setLayer(TbDbObjectId layerId) override;
    void setLineType(TbDbObjectId linetypeId) override;
    void setLineWeight(TbDb::LineWeight lineWeight) override;
    void setLineTypeScale(double scale) override;
    void setVisibility(TbDb::Visibility visibility) override;
    unsigned short color() const override;
    TbCmColor trueColor() const override { return m_color; }
    TbDbObjectId layerId() const override;
    TbDbObjectId lineTypeId() const override { return m_lineTypeId; }
    TbDb::LineWeight lineWeight() const override { return m_lineWeight; }
    double lineTypeScale() const override { return m_dLineTypeScale; }
    TbDb::Visibility visibility() const override { return m_visibility; }
    // Takes the entity's properties through the setters, builds its dash data and its draw depth.
    void setupForEntity(TbDbEntity* entity, TbDbObjectId id) override;
    void updateLinetype() override;
    double getPointSize() const override;
    TbGeMatrix3d getDocToLogicMatrix() const override;
    TbGeMatrix3d getDocToSmallCoordinates() const override;
    int PointMode() const override { return m_iPointMode; }
    int XCLIPFRAME() const override { return m_iClipFrame; }
    void setLinetypeData(const std::vector<double>& pattern) override;
    void setDrawOrderPoroc(int mode) override { m_iDrawOrderProcessing = mode; }
    TbDbDatabase* getDatabase() const override { return m_pDatabase; }
    int getCodePage() const override { return m_iCodePage; }
    bool buildsGraphUnits() const override { return true; }
    int fillMode() const override { return m_iFillMode; }
    std::unique_ptr<TbGiScope> ignoreLayerAndLinetype() override;
    std::unique_ptr<KvBlockDrawScope> beginBlockReference(
        TbGiWorldDraw* draw, TbDbBlockReference& reference, const TbGeMatrix3d& transform, bool dragging) override;

    // Draws every following primitive in a copy of the colour; null drops it. A replace colour
    // already set stays.
    void setReplaceColor(TbCmColor* color) override;
    // One pixel in drawing units (0 without a view): the shortest dash worth drawing.
    virtual double getMinLinetypeLen() const;

    // setupForEntity, building the dash data only when updateLinetype is set.
    void setupForEntityImp(TbDbEntity* entity, bool updateLinetype, TbDbObjectId id);
    // Resolves the properties into the display handle's line property and the display parameters
    // when a setter changed something since the last resolution.
    void UpdateDisplayProperty();
    // The display parameters, resolved.
    CDisplayParam* GetDisplayParam();
    // The display parameters of the enclosing block reference (not owned); answers the previous
    // ones.
    CDisplayParam* SelectBlockDisplayParam(CDisplayParam* param);
    CDisplayParam* GetBlockDisplayParam() const { return m_pBlockDisplayParam; }
    // The draw depth of an entity of that draw order.
    void setDrawOrder(long long order) override;

    // The xclip filters of the block references being drawn, most recent first (not owned).
    void PushFilter(KvFilter* filter);
    void PopFilter();
    // Whether every filter keeps the entity carried by the matrix into block coordinates.
    bool IsOverlap(TbDbEntity* entity, TbGeMatrix3d& matrix);
    // A copy of the current clip-point set's box and clips with its box mapped by the matrix, for
    // IsOverlap_FromClipPoint; null without a current set. The caller owns it.
    KvClipPoints* CreeateOverlapClipPoint(const TbGeMatrix3d& matrix);
    // Whether the entity can be visible through the clip-point set; needsClip tells whether what it
    // draws must still be clipped.
    bool IsOverlap_FromClipPoint(KvClipPoints* clip, TbDbEntity* entity, bool& needsClip);

    // The held layer record's name; null without one.
    void layerName(const char*& name) const override;
    // The texture handle of an image name (0 without a texture manager).
    unsigned getTextrueHandle(std::string name);
    // Turns the maximum-space rule of the linetype data on; true.
    bool SetXzLinetypeMaxSpace(double maxSpace);
    void SetBlockInstanceRegen(bool regen) { m_bBlockInstanceRegen = regen; }
    void SetPointMode(int mode) override { m_iPointMode = mode; }
    // The colour's word as it stands.
    static uint32_t TbCmColorToKvPixel(const TbCmColor& color) { return color.value; }

    // Rebuilds the dash data of the display parameters from the linetype.
    void UpdateLinetypeData();

    // The colour wipeouts are filled with: one step off the view's background.
    const TbCmColor& nearBackgroundColor() const { return m_nearBackgroundColor; }
    TbDbObjectId zeroLayerId() const { return m_zeroLayerId; }

    // Set by those who draw with the traits for their own use; the traits only keep them.
    bool m_bCreationFlag;
    TbDbObjectId m_firstId;
    TbDbObjectId m_secondId;
    // Stored by the display-data builder of a space before a block's contents draw.
    double m_dSpaceBuildValue = -1.0;

private:
    friend class KvSetClipPoints;
    friend class KvSetSubEntitys;
    friend class KvSubEntityIdPush;
    friend class KvSetViewPortLinetypeSclae;
    friend class TbGiSubEntityTraitsImpNoTratisDatabase;

    // The view data of the display handle, or null.
    KvViewData* viewData() const;
    // The line property the resolution publishes into.
    Kv::stuLineGraphProperty* currentLineProperty();
    void resolveColor(Kv::stuLineGraphProperty& property);
    void resolveLineWeight(Kv::stuLineGraphProperty& property);
    // The colour of the block reference (block display parameters) taken over by a nested entity.
    void takeBlockColor(Kv::stuLineGraphProperty& property);
    // The dash data of the linetype's pattern scaled by h.
    void buildDashData(TbDbLinetypeTableRecordImp* linetype, double h);
    // The longest-gap rules shared by both builders of dash data.
    void finishGaps(double gapAccumulator, double textGapAccumulator, bool scaleForBlockInstances);

    double m_dLineTypeScale = 1.0;
    TbDbObjectId m_lineTypeId;
    TbCmColor m_color;
    TbDb::LineWeight m_lineWeight = TbDb::kLnWt000;
    TbDb::Visibility m_visibility = TbDb::kVisible;
    TbDbLayerTableRecord* m_pLayerRecord = nullptr;
    void* m_pDisplayHandle;
    TbCmColor m_nearBackgroundColor;
    int m_iClipFrame = 0;
    int m_iPointMode = 0;
    bool m_bDirty = true;
    CDisplayParam* m_pBlockDisplayParam = nullptr;
    bool m_bMaxSpace = false;
    double m_dMaxSpace = 999999999.0;
    double m_dReplaceGap = 99.0;
    bool m_bAcceptLayerAndLinetype = true;
    double m_dPatternScaleFactor;
    // Red in bits 0-7, green 8-15, blue 16-23.
    uint32_t m_dwBackgroundColor = 0;
    std::list<KvFilter*> m_filters;
    TbDbDatabase* m_pDatabase;
    int m_iFillMode = 1;
    double m_dViewportLinetypeScale = -1.0;
    bool m_bBlockInstanceRegen = false;
    int m_iDrawOrderProcessing = 1;
    std::unique_ptr<TbCmColor> m_pReplaceColor;
    CDisplayParam m_displayParam;
    KorvelTextureManager* m_pTextures;
    int m_iCodePage;
    TbDbObjectId m_zeroLayerId;
};
