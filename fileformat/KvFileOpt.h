#pragma once

#include "foundation/KvStringA.h"

#include <string>
#include <vector>

class TbDbDatabase;
class TbDbExtents;
struct sutWriteFileParam;

// The entry points of the web drawing file: save a database as a ".kvweb" file, load one, and read
// only the head of one (its resource list or its hash).
//
// A save never leaves a partial output: the file is written beside the output under a new name and
// put in place only once it is complete, so a failed save leaves whatever was at the path before.
// The inner stream of a compressed save or load lives in a temporary file that is removed however
// the call ends.
class KvFileOpt {
public:
    // Writes db to path. param, when given, supplies the compression (replacing the argument) and the
    // "{type:3}" resource text. Compression 0 writes the inner stream plainly (with the full resource
    // list), unless text is given and not empty; any other compression writes the LZMA or snappy
    // form. points2d stores points as x and y only. 0, 3250 no temporary file, 3259 the output
    // cannot be created or written, or the write driver's or encoder's code.
    static int saveAs(TbDbDatabase* db, const char* path, const char* text, int compression, bool points2d, long hash,
        TbDbExtents* extents, bool option, void* context, sutWriteFileParam* param);
    // Reads the web file at path into db (context goes to the read driver). 0, 3250 no temporary
    // file, 3262 the file to read cannot be opened, or the decoder's or read driver's code.
    static int readFile(const char* path, TbDbDatabase* db, void* context);

    // The head-only readers: the resource list of the file's first head (the outer head of a
    // compressed file, the inner head of a plain one) appended to the outputs by kind; extraText
    // takes the last "{type:3}" entry. 0, 3262 the file cannot be opened, or the head reader's code.
    static int readPreloading(const char* path, std::vector<std::string>& fonts, std::vector<std::string>& images,
        std::vector<std::string>& externalReferences, std::string& extraText, std::vector<std::string>& base64Images);
    static int readTheFontsUse(const char* path, std::vector<std::string>& fonts);
    static int readTheImagesUse(const char* path, std::vector<std::string>& images);
    // The hash of the fixed head (its magic is not looked at): 0, or 365 with hash 0 when the file
    // cannot be opened or is shorter than the fixed head.
    static int readRabinHash(const char* path, long& hash);

    // Removes the file: true when that succeeded.
    static bool DeleteFile(const char* path);
    // The inner head's version text.
    static KvStringA GetVersionString();
};
