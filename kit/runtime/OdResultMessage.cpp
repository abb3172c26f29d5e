#include "kit/runtime/OdResultMessage.h"

#include "kit/ge/OdResult.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

struct NamedMessage {
    OdResult code;
    const char* text;
};

constexpr NamedMessage kNamed[] = {
    { eOk, "No error" },
    { eMakeMeProxy, "Make me proxy" },
    { eInvalidDrawing, "Invalid Drawing" },
    { eNotImplementedYet, "Not implemented yet" },
    { eNotApplicable, "Not applicable" },
    { eInvalidInput, "Invalid input" },
    { eDegenerateGeometry, "Degenerate geometry" },
    { eNotThatKindOfClass, "Object is not of the required class" },
    { eNullPtr, "Null pointer" },
    { eExtendedError, "Extended error" },
    { eFileNotFound, "File not found" },
    { eCantOpenFile, "Cannot open file" },
    { eFileExists, "File already exists" },
    { eFileAccessErr, "File access error" },
    { eEndOfFile, "Unexpected end of file" },
    { eOutOfMemory, "Out of memory" },
    { eKeyNotFound, "Key not found" },
    { eDuplicateKey, "Duplicate key" },
    { eWrongObjectType, "Object of a wrong type" },
    { eWasErased, "Object was erased" },
    { ePermanentlyErased, "Object is permanently erased" },
    { eNoDatabase, "Object is not in a database" },
    { eAlreadyInDb, "Object is already in a database" },
    { eHandleInUse, "Handle is in use" },
    { eInvalidOwnerObject, "Invalid owner object" },
    { eDuplicateRecordName, "Duplicate record name" },
    { eInvalidSymbolTableName, "Invalid symbol table name" },
    { eRegappIdNotFound, "Registered application not found" },
    { eBadDxfSequence, "Bad DXF sequence" },
    { eOutOfRange, "Value out of range" },
    { eInvalidIndex, "Invalid index" },
    { eInvalidKey, "Invalid key" },
    { eWrongDatabase, "Object of another database" },
    { eInvalidLayoutName, "Invalid layout name" },
    { eNotRegistered, "Class is not registered" },
    { eAlreadyRegistered, "Class is already registered" },
    { eNullObjectId, "null object id(s) found" },
};

// The text of a code below the table's end; the last entry of a code named twice wins, as in the table.
std::string textOf(unsigned code)
{
    const char* named = nullptr;
    for (const auto& entry : kNamed)
        if (static_cast<unsigned>(entry.code) == code)
            named = entry.text;
    if (named != nullptr)
        return named;
    char text[48];
    std::snprintf(text, sizeof text, "Reserved result code %u", code);
    return text;
}

const std::array<std::string, kOdResultMessageCount>& table()
{
    static const std::array<std::string, kOdResultMessageCount> texts = [] {
        std::array<std::string, kOdResultMessageCount> t;
        for (unsigned code = 0; code < kOdResultMessageCount; ++code)
            t[code] = textOf(code);
        return t;
    }();
    return texts;
}

} // namespace

const char* odResultMessage(unsigned code)
{
    if (code >= kOdResultMessageCount)
        return nullptr;
    return table()[code].c_str();
}

std::string odResultText(unsigned code)
{
    // One text is made without the whole table: an error message costs no more than its own text.
    if (code < kOdResultMessageCount)
        return textOf(code);
    char text[48];
    std::snprintf(text, sizeof text, "Unknown message (code: %d)", static_cast<int>(code));
    return text;
}
