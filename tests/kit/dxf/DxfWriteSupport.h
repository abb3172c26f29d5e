#pragma once

#include "DxfDatabaseDigest.h"
#include "DxfReadSupport.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/OdStreamBuf.h"
#include "tests/kit/KitTestStreams.h"

#include <string>
#include <string_view>
#include <vector>

namespace dxftest {

// The versions the DXF writer writes, and their names.
struct WrittenVersion {
    OdDb::DwgVersion version;
    const char* name;
};
const std::vector<WrittenVersion>& writtenVersions();

using kittest::MemoryStream;

// 300 characters of text with characters from inside and outside the western code page.
OdString longText();

// One drawing with a bit of everything the converter makes: layers and styles with properties that
// DXF keeps in extended data, a block with an attribute, a hatch with every edge kind, a wide
// polyline, a long multiline text and extended data of an application.
OdDbDatabasePtr madeInCode();
// Checks (gtest expectations) the drawing made in code as read back from a file: the fields the
// formats keep in extended data (layer transparency, TrueType style) and entity data the digests
// do not name (long multiline text, attribute, hatch edges, extended data).
void expectMadeInCodeContent(OdDbDatabase* back);

// The database written as DXF of the version through OdDbDatabase::writeFile (precision 16).
std::string writeDxf(OdDbDatabase* db, OdDb::DwgVersion version, bool saveThumbnail = false);

// A drawing written by a codec and read back by the reader of the format: the database read, the
// lines the reader logged, and the text of the OdError that stopped the write or the read ("" when
// none did).
struct ReadBack {
    OdDbDatabasePtr db;
    std::vector<std::string> log;
    std::string failure;
};
typedef std::string (*WriteOf)(OdDbDatabase* db, OdDb::DwgVersion version);
typedef OdDbDatabasePtr (*ReadOf)(std::string_view bytes, LogServices* services);
ReadBack writeAndReadBack(OdDbDatabase* db, OdDb::DwgVersion version, WriteOf write, ReadOf read);

// Compares the header variables a file of the version carries; references by handle (as the handle
// map of equal databases gives them, left-out objects as null). Answers the first difference or "".
std::string compareHeaders(OdDbDatabase* a, OdDbDatabase* b, OdDb::DwgVersion version, double tolerance,
    RecordNameOf recordName = nullptr);

// Runs a shell command and answers its exit status and what it printed (its errors too).
int runCommand(const std::string& command, std::string& output);

// Python with the ezdxf package: its path, "" when Python is absent. hasEzdxf tells whether the
// package imports.
std::string pythonWithEzdxf(bool& hasEzdxf);
// Opens a DXF file with ezdxf and audits it: "" when it opens and the audit reports no errors, the
// output of the check otherwise.
std::string ezdxfAuditErrors(const std::string& python, const std::string& path);

} // namespace dxftest
