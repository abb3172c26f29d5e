#pragma once

// What the export tests share: the kit started once, a host whose fonts and files tests choose, a
// memory stream that can fail, the export call, the independent tools that check the files, and
// reading the pictures they render.

#include "foundation/IKvShxFilesManage.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEntity.h"
#include "kit/render/PdfExporter.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "tests/kit/KitTestStreams.h"

#include <cairo.h>

#include <cstdint>
#include <locale.h>
#include <filesystem>
#include <string>
#include <vector>

namespace rendertest {

// A stream in memory that can be told to fail its writes after some bytes, or its flush.
using kittest::MemoryStream;

// The shared drawings' folder ("" when absent).
std::string corpus();
// DejaVu Sans, which ./test.sh installs.
std::string dejaVuSans();

// A host that finds files only where a test says, names one TrueType file for every typeface, and
// keeps the warnings the kit logs.
class TestHost : public ExHostAppServices {
public:
    // Support files by base name: name -> path.
    std::vector<std::pair<std::string, std::string>> files;
    // The TrueType file named for every typeface ("" names none).
    std::string trueType;
    std::vector<std::string> warnings;
    // The points the blocks may draw on a page (0: no limit).
    OdUInt64 budget = 0;

    OdString findFile(const OdString& fileName, OdRxObject* database, FindFileHint hint) override;
    bool ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName) override;
    OdString getSubstituteFont(const OdString& fontName, OdFontType fontType) override;
    void warning(const OdString& message) override;
    OdUInt64 primitiveBudget() const override { return budget; }
    // The warnings that hold the text.
    int count(const std::string& text) const;

    void addRef() override { }
    void release() override { }
    long numRefs() const override { return 1; }
};

// A database read from a shared drawing (relative to the corpus) with the host, or null.
OdDbDatabasePtr readDrawing(const std::string& relative, TestHost& host);
// A new drawing with default content for the host.
OdDbDatabasePtr newDrawing(TestHost& host);
// Adds the text style "Sans" of the TrueType typeface DejaVu Sans.
OdDbObjectId trueTypeStyle(OdDbDatabase* db);
// Appends the entity, with the drawing's defaults, to the block record (model space when null).
OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity, OdDbObjectId space = OdDbObjectId());

// Plugs an SHX font manager into the kernel for the scope (and deletes it at its end).
class PluggedShx {
public:
    explicit PluggedShx(IKvShxFilesManage* manager);
    ~PluggedShx();
    PluggedShx(const PluggedShx&) = delete;
    PluggedShx& operator=(const PluggedShx&) = delete;
};

// What an export gave.
struct Exported {
    OdUInt32 code = 0;
    std::string bytes;
};

// One PDF export to memory.
struct PdfJob {
    OdUInt32 flags = 0x806;
    int colorPolicy = 0;
    std::vector<std::string> layouts;
    std::vector<std::pair<double, double>> pages; // width, height in millimetres
    double margin = 0.0; // on every side of every page, in millimetres
};
Exported exportPdf(OdDbDatabase* db, const PdfJob& job);

// A folder of the test process's own, made on first use and removed at exit.
std::filesystem::path scratch();
// Writes bytes to a file in the scratch folder and answers its path.
std::string writeScratch(const std::string& name, const std::string& bytes);

// Runs a command line; answers its exit status and its standard output.
int run(const std::string& command, std::string& output);
// The tool's path, failing the test with a message when the tool is missing.
std::string tool(const std::string& name);

// A rendered page as pixels: 0xRRGGBB (white where nothing is drawn).
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool ink(int x, int y) const { return (at(x, y) & 0xFFFFFF) != 0xFFFFFF; }
    // The share of pixels with ink and the box they span (false when there is none).
    double inkShare() const;
    bool inkBox(int& x0, int& y0, int& x1, int& y1) const;
};
// Page `page` (from 1) of PDF bytes rendered by pdftoppm at the resolution.
Raster renderPdf(const std::string& pdf, int dpi, int page = 1);
// A PNG file read by cairo (transparent pixels read as white).
Raster readPng(const std::string& path);

// A locale whose decimal point is a comma, made from a definition of its numbers alone; nullptr when
// localedef could not make it.
locale_t commaLocale();

} // namespace rendertest
