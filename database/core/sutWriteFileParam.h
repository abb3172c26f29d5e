#pragma once

#include <set>
#include <string>

// The write parameters of a saved drawing, handed unchanged from the engine API through the
// database to the web drawing writer.
struct sutWriteFileParam {
    // 0 stores the web drawing's inner stream uncompressed, 1 LZMA with the fast settings, any other
    // value LZMA with the thorough settings.
    int compression = 1;
    // The MD5 text of the source drawing: the web drawing's "{type:3}" resource entry.
    std::string md5;
    // The external references the caller has converted (may be null; not owned).
    const std::set<std::string>* externalReferences = nullptr;
};
