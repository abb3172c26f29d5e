/*
 * Serves the 2D view state of an engine object as JSON. The window, twist and matrix come from the
 * view data behind the document's display handle, and defaults stand in when there is none. The
 * text is kept in one static string that each call overwrites.
 */
#include "app/engine/Korvel2d.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvViewStateJson.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <string>

namespace Kv3d {

Korvel2d Korvel2d::s_instance;

const char* Korvel2d::getViewDataJsonParam(void* engineObject, bool useSavedBox)
{
    static std::string TbObject_m_strTempReturn = KvViewStateJson::resultText();
    auto* object = static_cast<KvOcxObject*>(engineObject);
    KvViewData* view = object != nullptr && object->getDoc() != nullptr
        ? KvDisplay::GetViewData(object->getDoc()->DisplayHandle())
        : nullptr;
    TbGePoint3d min;
    TbGePoint3d max;
    std::string matrix = KvViewStateJson::matrixText(TbGeMatrix3d());
    double twist = 0.0;
    if (view != nullptr) {
        if (useSavedBox)
            view->GetBakViewDocBound(min, max);
        // A saved box with corners less than 1e-4 apart counts as empty and gives way to the
        // visible window: two corners at (5,5) are 0 apart.
        if (!useSavedBox || min.distanceTo(max) < 1e-4)
            view->GetViewDocBound(min, max);
        min = view->docToSmallCoordinates(min);
        max = view->docToSmallCoordinates(max);
        matrix = KvViewStateJson::matrixText(view->m_matDocToSmall);
        twist = view->m_dViewTwist;
    }

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("pt1x");
    // The corners are ordered per axis only after the conversion, since the matrix may turn or
    // mirror them: (3,1) and (2,4) go out as (2,1) and (3,4).
    writer.Double(std::min(min.x, max.x));
    writer.Key("pt1y");
    writer.Double(std::min(min.y, max.y));
    writer.Key("pt2x");
    writer.Double(std::max(min.x, max.x));
    writer.Key("pt2y");
    writer.Double(std::max(min.y, max.y));
    writer.Key("viewangle");
    writer.Double(twist);
    KvViewStateJson::finish(writer, false, matrix);
    TbObject_m_strTempReturn.assign(buffer.GetString(), buffer.GetSize());
    return TbObject_m_strTempReturn.c_str();
}

} // namespace Kv3d
