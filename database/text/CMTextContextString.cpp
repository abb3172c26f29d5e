#include "database/text/CMTextContextString.h"

#include "foundation/KvIconv.h"

namespace KvNewText {

CMTextContextString::CMTextContextString(const KvStringA& contents, int codePage)
{
    if (contents.empty())
        return;
    KvIconv::multiByteToWideChar(contents, wide, codePage, false);
    data = wide.c_str();
}

CMTextContextString::~CMTextContextString() = default;

} // namespace KvNewText
