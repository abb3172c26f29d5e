#pragma once

#include "geometry/facade/TbGeMatrix3d.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

// Helpers of the view-state providers' JSON texts.
namespace KvViewStateJson {

// The matrix as "[m00,m10,m20,m30,m01,...,m33]" (column by column, printf "%f"), so the
// translation stands in places 13 to 15 as a graphics library's column-major array wants it.
std::string matrixText(const TbGeMatrix3d& matrix);

// Writes the members both view states end with ("is3d", "DToSMat", "layout") and closes the
// object.
void finish(rapidjson::Writer<rapidjson::StringBuffer>& writer, bool is3d, const std::string& matrix);

// A new result text of a provider, with room for the longest view state: the returned pointer
// then stays the same for the whole run and always shows the provider's newest text.
std::string resultText();

} // namespace KvViewStateJson
