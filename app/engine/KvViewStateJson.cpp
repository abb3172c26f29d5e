#include "app/engine/KvViewStateJson.h"

#include "foundation/KvStringUtils.h"

std::string KvViewStateJson::matrixText(const TbGeMatrix3d& m)
{
    // Measured formatting: an entry near 1e308 prints some 310 digits.
    const double(&e)[4][4] = m.entry;
    return KvStringUtils::Format("[%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f]", e[0][0], e[1][0], e[2][0],
        e[3][0], e[0][1], e[1][1], e[2][1], e[3][1], e[0][2], e[1][2], e[2][2], e[3][2], e[0][3], e[1][3], e[2][3],
        e[3][3]);
}

std::string KvViewStateJson::resultText()
{
    // 16 matrix entries of at most 317 characters and 13 numbers of at most 25 stay far below.
    std::string text;
    text.reserve(8192);
    return text;
}

void KvViewStateJson::finish(rapidjson::Writer<rapidjson::StringBuffer>& writer, bool is3d, const std::string& matrix)
{
    writer.Key("is3d");
    writer.Bool(is3d);
    writer.Key("DToSMat");
    writer.String(matrix.c_str(), static_cast<rapidjson::SizeType>(matrix.size()));
    writer.Key("layout");
    writer.String("[]");
    writer.EndObject();
}
