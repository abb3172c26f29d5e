#pragma once

#include "database/core/KcadErrorStatus.h"
#include "foundation/KvStringA.h"

class KvFileHead;
class KvFileProgress;
class KvFilePrvViewImageData;

// The snappy form of a web drawing file: the outer head block and preview block, then one block
// in snappy's raw format (its own varint length of the inner stream first) to the end of the file.
// The whole inner stream and its compressed form are held in memory at once.
class KvFileSnappy {
public:
    // Writes outPath from the inner-stream file innerPath: 0; 1 the inner file cannot be opened or
    // read; 2 it is empty; 4 compression fails; 5 the output cannot be created or does not take
    // every byte.
    int Encode(KvStringA innerPath, KvStringA outPath, KvFileProgress* progress, KvFileHead* head,
        KvFilePrvViewImageData* preview);
    // Writes the inner stream of the web file inPath to innerPath: 0; 3262 the file cannot be
    // opened; 2 the outer head or preview cannot be read (its code in status); 4 the payload announces no
    // length, or one beyond what it can plausibly hold; 1 the payload is corrupt; 5 innerPath cannot
    // be written.
    int Decode(KvStringA inPath, KvStringA innerPath, KvFileProgress* progress, Kcad::ErrorStatus& status);
};
