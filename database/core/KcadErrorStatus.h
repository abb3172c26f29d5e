#pragma once

// Status codes of the drawing database. Operations return them as plain integers by value; 0 is
// success. The type has int as its underlying type, so a status passed on from elsewhere keeps its
// value.
namespace Kcad {

enum ErrorStatus : int {
    eOk = 0,
    eInvalidInput = 3,
    eCreateFailed = 6,
    eCloseNullOrDeadId = 13,
    eNothingOpened = 15,
    eOpenNullOrDeadId = 16,
    eKeyNotFound = 22,
    eInvalidIndex = 24,
    eDuplicateName = 26,
    eNotBlockRecord = 44,
    eNotThatKindOfClass = 46,
    eWasErased = 80,
    eNotOpenForWrite = 82,
    eWasOpenForWrite = 83,
    eMemberNotOpenable = 93,
    eNotInDatabase = 124,
    eIteratorDone = 129,
    eDegenerateGeometry = 157,
    eNotApplicable = 291,
    // Stored data came up short or is malformed.
    eBadStoredData = 360,
    eAlreadyCloned = 3001,
    eNotSupported = 20017,
    eNotAvailable = 20050,
    eTableBeingIterated = 20051,
};

// What a drawing read brings in, as a set of bits (the configuration's read-content flags).
enum ReadContent : unsigned {
    kReadExtensionDictionaries = 0x10,
    kReadGroupDictionary = 0x20,
    kReadLayoutDictionary = 0x40,
    kReadMLineStyleDictionary = 0x80,
    kReadImageDictionary = 0x100,
    kReadXrecords = 0x200,
    kReadEntityXData = 0x800,
    kReadNamedObjectsPass = 0x10000,
    kReadDrawingPrePass = 0x20000,
    kReadPartialLoad = 0x100000,
    kReadNoBlockInstanceAnalysis = 0x200000,
    // What the converter and the engine read when nothing else is asked: layouts, multiline styles
    // and images, with the named-objects pass and the drawing pre-pass.
    kReadContentStandard = kReadLayoutDictionary | kReadMLineStyleDictionary | kReadImageDictionary
        | kReadNamedObjectsPass | kReadDrawingPrePass,
    kReadContentDefault = 0x301C2,
};

} // namespace Kcad
