// The converter's command-line parameters (ImpConverParam) on any text, with the paper and window
// readers that run on what it kept.
#include "app/cli/ImpConverParam.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The command text reaches the parser as a C text: it ends at the first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ImpConverParam* param = ImpConverParam::getInstance();
    param->Init(text.c_str());
    double width = 2048.0;
    double height = 2048.0;
    param->getPaperSize(width, height);
    TbGePoint3d corner1;
    TbGePoint3d corner2;
    param->getBoundRect(corner1, corner2);
    return 0;
}
