#pragma once

// Result codes of the platform kit. Zero is success; every code indexes the kit's message table
// (0..907), which the runtime owns. Geometry reports its failures through OdGeContext::gErrorFunc
// with one of these codes and then goes on with a defined result.
enum OdResult : int {
    eOk = 0,
    eMakeMeProxy = 1,
    eInvalidDrawing = 2,
    eNotImplementedYet = 3,
    eNotApplicable = 4,
    eInvalidInput = 5,
    eDegenerateGeometry = 6,
    eNotThatKindOfClass = 20,
    eNullPtr = 21,
    eExtendedError = 22,
    eFileNotFound = 23,
    eCantOpenFile = 24,
    eFileExists = 25,
    eFileAccessErr = 26,
    eEndOfFile = 27,
    eOutOfMemory = 28,
    eKeyNotFound = 29,
    eDuplicateKey = 30,
    eInvalidLayoutName = 0xEC,
    eNotRegistered = 255,
    eAlreadyRegistered = 313,
    eNullObjectId = 907,
};
