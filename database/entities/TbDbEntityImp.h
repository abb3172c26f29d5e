#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbObjectId.h"
#include "database/entities/KvEntityDisplayDataControl.h"
#include "database/entities/KvODDrawingList.h"
#include "foundation/KvStringA.h"

#include <cstdint>

class TbDbEntity;

// The data every entity has: layer, linetype, text style, normal, linetype scale, draw order,
// lineweight and colour. Visibility is the state bit kInvisible of the object implementation.
// A new entity has null ids, normal (0, 0, 1), scale 1, draw order 0, lineweight -3 and an unset
// colour (method 9 with the RGB of colour index 7, alpha 255). Normal and scale are kept in single
// precision.
class TbDbEntityImp : public KvEntityDisplayDataControl {
public:
    static constexpr uint16_t kInvisible = 0x0100;
    // Pre-generated display data is held in the simplified form (see TbDbEntityImpODDrawing).
    static constexpr uint16_t kSimplifyData2d = 0x0080;

    explicit TbDbEntityImp(TbDbEntity* entity);
    ~TbDbEntityImp() override;

    // Removes the entity on its own (without its block's help): erases it; then 124 without id or
    // database, 3 while the database records undo, 291 when the owner is not null and is not a
    // block record or has an open iterator; otherwise the erase becomes final and the handle
    // leaves the database's handle table: 0.
    virtual Kcad::ErrorStatus clear();
    virtual Kcad::ErrorStatus setColor(const TbCmColor& colour, bool doSubents);
    virtual Kcad::ErrorStatus setColorIndex(unsigned short index, bool doSubents);
    // The record of that name in the layer table of the entity's database; 3 (unchanged) for a
    // null name, no database, no table or no such record.
    virtual Kcad::ErrorStatus setLayer(const char* name, bool doSubents);
    virtual Kcad::ErrorStatus setLayer(TbDbObjectId layer, bool doSubents);
    virtual Kcad::ErrorStatus setLinetype(const char* name, bool doSubents);
    virtual Kcad::ErrorStatus setLinetype(TbDbObjectId linetype, bool doSubents);
    virtual Kcad::ErrorStatus setLinetypeScale(double scale, bool doSubents);
    virtual Kcad::ErrorStatus setVisibility(TbDb::Visibility visibility, bool doSubents);
    virtual Kcad::ErrorStatus setLineWeight(TbDb::LineWeight weight, bool doSubents);
    // Pre-generated display data (see KvODDrawingList.h). A plain implementation cannot hold any:
    // the two setters free the list they are given, the conversion and the release do nothing and
    // both getters answer null. TbDbEntityImpODDrawing holds it.
    virtual void internalSetOpenGLData(KvODDrawingList* list);
    virtual void internalSetOpenSimplifyData2d(KvODDrawingSimplifyList* list);
    virtual void convertToSimplifyData2d();
    virtual void clearODDrawingOpenGLData();
    virtual KvODDrawingList* getInternalOpenGLData() const;
    virtual KvODDrawingSimplifyList* getInternalOpenGLSimplifyData2d() const;

    // The names of the linetype and text style records, read without the open protocol; empty
    // when the id gives no record.
    KvStringA linetypeEx() const;
    KvStringA textStyleEx() const;

    TbDbObjectId m_layer;
    TbDbObjectId m_linetype;
    TbDbObjectId m_textStyle;
    float m_normal[3] = { 0.0f, 0.0f, 1.0f };
    float m_linetypeScale = 1.0f;
    int64_t m_drawOrder = 0;
    int16_t m_lineWeight = TbDb::kLnWtByLwDefault;
    TbCmColor m_color;
};
