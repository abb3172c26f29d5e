#pragma once

#include "database/core/KcadErrorStatus.h"
#include "foundation/KvStringA.h"

#include <cstddef>
#include <memory>

class KvFileHead;
class KvFileProgress;
class KvFilePrvViewImageData;

// The LZMA form of a web drawing file: the outer head block and preview block, then the 13-byte
// header (the property byte (pb * 5 + lp) * 9 + lc, the dictionary size as 32 bits and the inner
// stream's length as 64 bits, little-endian) and a raw LZMA stream of the inner stream without an
// end marker. A length of all one bits, which this encoder never writes, means the stream ends at
// its end marker.
//
// Results: 0; 30 the input cannot be opened; 31 the output cannot be created; otherwise the
// compression library's failure in the numbering the callers map: 1 corrupt or truncated data, 2
// out of memory, 4 properties that cannot be used, 6 the header cut short, 8 the inner file reads
// short, 9 the output does not take every byte.
class KvFile7Z {
public:
    virtual ~KvFile7Z();

    KvFile7Z();
    KvFile7Z(const KvFile7Z&) = delete;
    KvFile7Z& operator=(const KvFile7Z&) = delete;

    // Writes outPath from the inner-stream file innerPath. compression 1 takes the fast settings
    // (16 KiB dictionary), any other value the thorough ones (32 MiB dictionary).
    int Encode(KvStringA innerPath, KvStringA outPath, int compression, KvFileProgress* progress, KvFileHead* head,
        KvFilePrvViewImageData* preview);

    // The same file from an inner stream handed over in pieces while it is written, never held
    // whole: Begin creates outPath and writes the outer blocks and the header (the encoder itself
    // is set up by Prepare, or else at the first Feed or Compress, or at End); Feed compresses the
    // next count bytes; End finishes the stream, puts the length fed into the header and closes the
    // file. The encoder's output does not depend on how the stream is cut into pieces, so the file
    // is the one Encode writes from the same bytes. Each step answers 0 or a result above; after a
    // failure the later steps do nothing and answer it again, and the output is incomplete (the
    // caller removes it).
    int Begin(const KvStringA& outPath, int compression, KvFileProgress* progress, KvFileHead* head,
        KvFilePrvViewImageData* preview);
    int Feed(const void* data, size_t count);
    int End();
    // Feed without the progress report, for a caller that compresses on a thread of its own and
    // reports from its own (ReportFed). Calls of one encode must not overlap.
    int Compress(const void* data, size_t count);
    // Sets up the library's encoder of the running encode, which Feed, Compress and End otherwise do
    // at their first call; 0 or the failure, which the later steps answer too.
    int Prepare();
    // Sets up the library's encoder of the settings of compression on a thread of its own, while
    // the caller goes on (reads and converts a drawing); the next encode of those settings in this
    // process takes it over at its set-up instead of making its own. The bytes written are the same.
    static void Warm(int compression);
    // Hands the bytes fed so far to the running encode's progress object.
    static void ReportFed(unsigned long long fed);
    // Writes the inner stream of the web file inPath to innerPath. -1 with the head reader's code in
    // status when the outer head or preview block cannot be read. The length the header announces is
    // checked against what the payload can plausibly hold before anything is allocated, and never
    // more than that length (or, when unknown, that ceiling) is written.
    int Decode(KvStringA inPath, KvStringA innerPath, KvFileProgress* progress, Kcad::ErrorStatus& status);

    // Kept for the callers of the compression library's error report: does nothing, 1.
    int PrintError(char* buffer, const char* message);

private:
    struct Encoder;
    // The running encode between Begin and End.
    std::unique_ptr<Encoder> m_encoder;
    // The first failure of Begin, Feed or End.
    int m_result = 0;
};

// The progress object of the LZMA encode that is running (null otherwise).
extern KvFileProgress* pGlobProgress;
// Progress of the LZMA encode: hands the input bytes consumed to the running encode's progress
// object; 0 (go on).
int CompressProgressFun(void* context, unsigned long long inSize, unsigned long long outSize);
