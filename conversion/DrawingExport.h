#pragma once

#include "database/entities/KvODDrawingList.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdRxObject.h"

class OdDbDatabase;
class OdDbEntity;
class OdRxClass;

namespace ODDRAWING_EXPORT {

// Asked before an entity of a registered class is drawn, with the entity (an OdGiDrawable) as an
// untyped pointer: whether to draw it.
typedef bool (*IsDrawCallback)(void* drawable);
// Told after an entity of a registered class was drawn, with the fill lines and fill triangles
// drawn for it; answers true.
typedef bool (*DrawCompleteCallback)(void* drawable, int fillLines, int fillTriangles);

// The exporter of the drawing module: it draws the layouts it is given of one kit database and
// keeps, per drawn entity, the drawn geometry as display exchange records, which the reading
// conversion hands to the engine entities made from those entities. An exporter of the module in
// the kit's module table under "ODDrawing"; the interface is all the conversion relies on.
class DrawingExport : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(DrawingExport)

public:
    // Entities of these classes are drawn (each asked for through the draw callbacks first).
    virtual void addTypeOfObjectToDraw(OdRxClass* type) = 0;
    // Block records of this class are walked into.
    virtual void addBlockRecordType(OdRxClass* type) = 0;
    virtual void initCallIsDraw(IsDrawCallback callback) = 0;
    virtual void initCallDrawComplete(DrawCompleteCallback callback) = 0;
    // Entities for which this answers true are drawn whatever the draw callback says.
    virtual void initCallIsAlwaysDraw(IsDrawCallback callback) = 0;
    virtual void init(OdDbDatabase* database) = 0;
    // A layout to draw; layouts are drawn in the order they are added.
    virtual void addLayoutId(const OdDbObjectId& layoutId) = 0;
    virtual void drawAll() = 0;
    // Drops every record still held.
    virtual void clear() = 0;
    // Whether records drawn for the entity are held: exactly when releaseEntityGLExchangeData would
    // hand out a non-empty list.
    virtual bool hasEntityGLExchangeData(const OdDbEntity* entity) const = 0;
    // Moves the records drawn for the entity to the end of list (the list owns them from then on).
    virtual void releaseEntityGLExchangeData(const OdDbEntity* entity, KvODDrawingList& list) = 0;
};

typedef OdSmartPtr<DrawingExport> DrawingExportPtr;

} // namespace ODDRAWING_EXPORT
