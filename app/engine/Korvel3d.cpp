/*
 * Turns the active viewport record of a drawing into a JSON camera: direction, up vector, target,
 * size and clip distances. The three static helpers build on each other, the up vector on the
 * direction and the target on both, so a change to one moves the later ones. The record supplies
 * the camera, while the view data adds only the document-to-small matrix.
 */
#include "app/engine/Korvel3d.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Kv3dInit.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvViewStateJson.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <string>

namespace Kv3d {

Korvel3d Korvel3d::s_instance;

TbGeVector3d Korvel3d::direction(TbDbViewportTableRecord* record)
{
    const TbGeVector3d d = record->viewDirection();
    return d.length() == 0.0 ? TbGeVector3d::kZAxis : d;
}

TbGeVector3d Korvel3d::upVector(TbDbViewportTableRecord* record)
{
    const TbGeVector3d d = direction(record);
    TbGeVector3d up = TbGeVector3d::kYAxis;
    up.transformBy(TbGeMatrix3d::planeToWorld(d));
    const double twist = record->viewTwist();
    // With direction +Z and a twist of 90 degrees, the turn about -Z takes an up vector of +Y to
    // +X.
    if (twist > 1e-10 || twist < -1e-10)
        up.rotateBy(twist, -d);
    return up;
}

TbGePoint3d Korvel3d::getTarget(TbDbViewportTableRecord* record)
{
    const TbGePoint3d target = record->target();
    const TbGePoint2d centre = record->centerPoint();
    if (std::fabs(centre.x) <= 1e-10 && std::fabs(centre.y) <= 1e-10)
        return target;
    const TbGeVector3d up = upVector(record);
    // The stored direction need not have length 1, so the cross product is normalised; otherwise a
    // direction of (0,0,2) would double the sideways shift.
    const TbGeVector3d x = up.crossProduct(direction(record)).normal();
    // The centre is measured along the twisted axes. For target (0,0,0), centre (10,5) and
    // direction +Z, an up vector of +Y gives (10,5,0) and one of +X gives (5,-10,0).
    return target + x * centre.x + up * centre.y;
}

const char* Korvel3d::getViewDataJsonParam(void* engineObject, bool useSavedBox)
{
    (void)useSavedBox;
    static std::string TbObject_m_strTempReturn = KvViewStateJson::resultText();
    auto* object = static_cast<KvOcxObject*>(engineObject);
    TbDbDatabase* db = object != nullptr ? object->getDatabase() : nullptr;
    TbDbObjectPointer<TbDbViewportTableRecord> record(activeViewportRecordId(db), TbDb::kForRead);
    // A null engine object ends here by way of its null database; the code below uses object
    // without testing it again.
    if (record.openStatus() != Kcad::eOk) {
        TbObject_m_strTempReturn.clear();
        return TbObject_m_strTempReturn.c_str();
    }

    const TbGeVector3d d = direction(record);
    const TbGeVector3d up = upVector(record);
    const TbGePoint3d target = getTarget(record);
    // A disabled clip is written as a distance far outside the drawing, so both keys are present
    // in either case.
    const double backClip = record->backClipEnabled() ? record->backClipDistance() : -1e20;
    const double frontClip = record->frontClipEnabled() ? record->frontClipDistance() : 1e20;
    KvViewData* view
        = object->getDoc() != nullptr ? KvDisplay::GetViewData(object->getDoc()->DisplayHandle()) : nullptr;
    const std::string matrix = KvViewStateJson::matrixText(view != nullptr ? view->m_matDocToSmall : TbGeMatrix3d());

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    const auto number = [&writer](const char* key, double value) {
        writer.Key(key);
        writer.Double(value);
    };
    number("vecDirectionx", d.x);
    number("vecDirectiony", d.y);
    number("vecDirectionz", d.z);
    number("vecUpx", up.x);
    number("vecUpy", up.y);
    number("vecUpz", up.z);
    number("targetx", target.x);
    number("targety", target.y);
    number("targetz", target.z);
    number("height", record->height());
    number("width", record->width());
    number("backClip", backClip);
    number("frontClip", frontClip);
    KvViewStateJson::finish(writer, true, matrix);
    TbObject_m_strTempReturn.assign(buffer.GetString(), buffer.GetSize());
    return TbObject_m_strTempReturn.c_str();
}

} // namespace Kv3d
