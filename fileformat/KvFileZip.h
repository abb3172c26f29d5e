#pragma once

#include "foundation/KvStringA.h"

#include <cstdint>
#include <string>
#include <vector>

class KvFile;
class KvFileHead;
class KvFileProgress;
class KvStream;

// Wraps a finished inner stream into a compressed web drawing file and unwraps it again. The form
// written follows the configuration ("file_new_zip": snappy, else LZMA); reading tells the plain,
// LZMA and snappy forms apart by the head's flags.
//
// Encode results: 0; 3200 a compressor failure of no known kind; 3201 + n the compressor's failure
// n (see KvFile7Z, KvFileSnappy); 3231 and 3232 the LZMA form's input or output cannot be opened.
// Decode results: 0; 3262 the file cannot be opened; the head reader's codes (3290, 3291, 360);
// 3200 an LZMA form whose head sets the option flag; 3201 + n the decompressor's failure n.
class KvFileZip {
public:
    virtual ~KvFileZip();

    // Writes the compressed web file outPath from the inner-stream file innerPath, behind an outer
    // head holding the resource list in the order fonts "{type:0}", images "{type:1}", embedded
    // images "{type:4}", external references "{type:2}" and one "{type:3}" entry of extraText. text
    // is not used.
    int Encode(KvStringA innerPath, KvStringA outPath, KvFileProgress* progress, int compression, int formatVersion,
        int formatRevision, const KvStringA& versionString, const char* text, void* previewData, int previewSize,
        long hash, const std::vector<std::string>& fonts, const std::vector<std::string>& images,
        const std::vector<std::string>& externalReferences, const std::string& extraText,
        const std::vector<std::string>& base64Images);
    // Whether compressed files are written in the snappy form (the configuration's "file_new_zip");
    // otherwise in the LZMA form.
    static bool WritesSnappy();
    // Sets head to the outer head Encode writes in the form asked for.
    static void SetOuterHead(KvFileHead& head, bool snappy, int formatVersion, int formatRevision,
        const KvStringA& versionString, long hash, const std::vector<std::string>& fonts,
        const std::vector<std::string>& images, const std::vector<std::string>& externalReferences,
        const std::string& extraText, const std::vector<std::string>& base64Images);
    // The Encode result of a compressor's result.
    static int EncodeResult(int result);

    // Writes the inner stream of the compressed web file inPath to innerPath (plain false); a plain
    // web file is left where it is and nothing is written (plain true). text is not used.
    int Decode(KvStringA inPath, KvStringA innerPath, KvFileProgress* progress, const char* text, bool& plain);

    // The longest inner stream a payload of payloadBytes is believed to hold: drawing data
    // compresses far below 1 : 1024, so more than 1024 times the payload (plus 64 MiB) is refused as
    // a decompression bomb before anything is allocated or written; never more than a stream can
    // address (4 GiB - 1).
    static uint64_t InnerLengthCeiling(uint64_t payloadBytes);
    // Opens the file a decoder writes the inner stream to, empty. The temporary file of a load
    // exists already and is empty: it is opened as it is, since emptying a file makes some file
    // systems write it out when it is closed. Any other file is created or emptied.
    static bool OpenInnerFile(KvFile& file, const KvStringA& path);
    // Reads the outer head block and the preview block (dropped) of a compressed file from stream,
    // which is left at the payload: 0 or the head reader's status.
    static int ReadOuterBlocks(KvStream* stream);
};
