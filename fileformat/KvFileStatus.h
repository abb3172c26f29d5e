#pragma once

// The status codes the readers and writers of a web drawing answer besides 0 (success), one
// enumeration per meaning. The numbers are kept as they always were: callers, logs and the web
// functions' answers show them. The stream's own results are KvStream's.
namespace KvFileStatus {

// The file as a whole.
enum File : int {
    // No temporary file could be made beside the target or for the decoded data.
    kNoTemporaryFile = 3250,
    // The file to read cannot be opened.
    kCannotOpen = 3262,
    // The hash the head stores cannot be read (no file, or a head cut short).
    kNoHash = 365,
};

// The head: how the file begins and what it says of itself.
enum Head : int {
    // The head cannot be read: the file is cut short or no web drawing.
    kHeadUnreadable = 3290,
    // The file does not begin with the web drawing's mark.
    kHeadMagic = 3291,
    // A format version outside 1 to 6.
    kUnknownVersion = 3264,
    // A revision outside 1 and 2.
    kUnknownRevision = 3265,
    // No largest handle (0).
    kNoLargestHandle = 3266,
};

// A read or write was given no database.
enum Database : int {
    kNoDatabase = 3285,
};

// A table of the drawing (or the named-objects dictionary) that cannot be had, read or written.
enum Table : int {
    kRegAppTable = 3251,
    kTextStyleTable = 3252,
    kLinetypeTable = 3253,
    kLayerTable = 3254,
    kBlockTable = 3255,
    kDimStyleTable = 3256,
    kViewportTable = 3257,
    kNamedObjectsDictionary = 3258,
};

// One record, or a container's walk over its records.
enum Record : int {
    // A table, dictionary or block without an iterator.
    kNoIterator = 3260,
    // A block record without an entity iterator.
    kNoEntityIterator = 3261,
    // A placeholder object, which is never written.
    kProxyPlaceholder = 3269,
    // A custom entity that explodes into a piece of no system class.
    kForeignPiece = 3270,
    kNoExtensionDictionary = 3271,
    // A label of another class where a table's or dictionary's was expected.
    kWrongLabel = 3272,
    // A table record of a class its table does not hold.
    kWrongRecordClass = 3273,
    // A dictionary entry of a class the existing entry does not have.
    kWrongEntryClass = 3275,
    // A block record that names a block the drawing does not have.
    kUnknownBlock = 3277,
    // A system-variable section with a wrong label.
    kBadSystemVariableLabel = 3278,
    // An object of the record's class cannot be created.
    kCannotCreate = 3279,
    kClassNameMismatch = 3280,
    kClassIdMismatch = 3281,
    kCustomSizeMismatch = 3282,
    // An upgrade read past the record's end.
    kUpgradeOverrun = 3283,
    kDictionaryUnreadable = 3284,
    // A dictionary read for an object that has no id yet.
    kDictionaryWithoutId = 3200,
};

// The compressed payload.
enum Compression : int {
    // A compressor or decompressor failure of no known kind.
    kCompressorFailed = 3200,
    // 3201 + n: the compressor's or decompressor's failure n (below 50; 3201 for any other).
    kCompressorFailureBase = 3201,
    // The LZMA form's input or output cannot be opened.
    kLzmaInputUnopened = 3231,
    kLzmaOutputUnopened = 3232,
};

} // namespace KvFileStatus
