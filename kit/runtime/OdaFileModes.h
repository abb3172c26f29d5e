#pragma once

// Access, sharing and creation modes of files opened through the system services.
namespace Oda {
enum FileAccessMode : unsigned {
    kFileRead = 0x80000000u,
    kFileWrite = 0x40000000u,
};
// Sharing values as the drawing-file readers pass them (64 = no sharing restriction).
enum FileShareMode : int {
    kShareDenyReadWrite = 0x10,
    kShareDenyWrite = 0x20,
    kShareDenyRead = 0x30,
    kShareDenyNo = 0x40,
};
enum FileCreationDisposition : int {
    kCreateNew = 1, // fails when the file exists
    kCreateAlways = 2, // replaces an existing file
    kOpenExisting = 3, // fails when the file does not exist
    kOpenAlways = 4, // creates the file when it does not exist
    kTruncateExisting = 5, // fails when the file does not exist, else empties it
};
} // namespace Oda
