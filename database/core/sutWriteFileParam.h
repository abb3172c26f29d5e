#pragma once

#include "foundation/KvStringA.h"

#include <set>

// What a caller asks of a drawing write beyond the path: the compression choice of the web drawing
// (0 none, 1 LZMA level 0, any other LZMA level 6), the MD5 text of the source drawing (stored in the
// web drawing's resource list and in the preloading list) and the external references the caller has
// converted (may be null; read by the preloading list).
struct sutWriteFileParam {
    int compression = 1;
    KvStringA srcFileMd5;
    const std::set<KvStringA>* convertedXrefNames = nullptr;
};
