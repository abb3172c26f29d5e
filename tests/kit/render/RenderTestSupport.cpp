#include "tests/kit/render/RenderTestSupport.h"

#include "foundation/KernelData.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace rendertest {

namespace {

// The kit started once for the program.
class Kit : public testing::Environment {
public:
    void SetUp() override { odInitialize(&m_system); }
    void TearDown() override
    {
        odUninitialize();
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    }

private:
    OdStaticRxObject<RxSystemServicesImpl> m_system;
};

const testing::Environment* const g_kit = testing::AddGlobalTestEnvironment(new Kit);

std::string narrow(const OdString& text)
{
    return OdAnsiString(text, CP_UTF_8).c_str();
}

std::string baseName(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

std::string corpus()
{
    const char* env = std::getenv("KV_CORPUS_DIR");
    if (env != nullptr && *env != 0 && std::filesystem::exists(std::string(env) + "/README.md"))
        return env;
    const std::string dir = KV_CORPUS_DIR;
    return !dir.empty() && std::filesystem::exists(dir + "/README.md") ? dir : std::string();
}

std::string dejaVuSans()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

OdString TestHost::findFile(const OdString& fileName, OdRxObject*, FindFileHint)
{
    const std::string name = baseName(narrow(fileName));
    for (const auto& [wanted, path] : files)
        if (wanted == name)
            return OdString(path.c_str(), CP_UTF_8);
    return OdString();
}

bool TestHost::ttfFileNameByDescriptor(const OdTtfDescriptor&, OdString& fileName)
{
    if (trueType.empty())
        return false;
    fileName = OdString(trueType.c_str(), CP_UTF_8);
    return true;
}

OdString TestHost::getSubstituteFont(const OdString&, OdFontType)
{
    return OdString(L"simplex.shx");
}

void TestHost::warning(const OdString& message)
{
    warnings.push_back(narrow(message));
}

int TestHost::count(const std::string& text) const
{
    int n = 0;
    for (const std::string& line : warnings)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

OdDbDatabasePtr readDrawing(const std::string& relative, TestHost& host)
{
    if (corpus().empty())
        return OdDbDatabasePtr();
    const std::string path = corpus() + "/" + relative;
    try {
        return host.readFile(OdString(path.c_str(), CP_UTF_8));
    } catch (const OdError& e) {
        if (e.code() == eNotImplementedYet)
            return OdDbDatabasePtr();
        throw;
    }
}

OdDbDatabasePtr newDrawing(TestHost& host)
{
    return host.createDatabase(true, OdDb::kMetric);
}

OdDbObjectId trueTypeStyle(OdDbDatabase* db)
{
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(L"Sans");
    style->setFont(L"DejaVu Sans", false, false, 0, 34);
    return styles->add(style);
}

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity, OdDbObjectId space)
{
    OdDbBlockTableRecordPtr block = (space.isNull() ? db->getModelSpaceId() : space).safeOpenObject(OdDb::kForWrite);
    entity->setDatabaseDefaults(db);
    return block->appendOdDbEntity(entity);
}

PluggedShx::PluggedShx(IKvShxFilesManage* manager)
{
    KernelData::Instance()->m_pShxFilesManage = manager;
}

PluggedShx::~PluggedShx()
{
    delete KernelData::Instance()->m_pShxFilesManage;
    KernelData::Instance()->m_pShxFilesManage = nullptr;
}

Exported exportPdf(OdDbDatabase* db, const PdfJob& job)
{
    TD_PDF_2D_EXPORT::PDFExportParams params;
    OdStaticRxObject<MemoryStream> stream;
    params.setDatabase(db);
    params.setOutput(&stream);
    params.setExportFlags(job.flags);
    params.setColorPolicy(static_cast<TD_PDF_2D_EXPORT::PDFExportParams::ColorPolicy>(job.colorPolicy));
    params.setVersion(17);
    for (const std::string& layout : job.layouts)
        params.layouts().append(OdString(layout.c_str(), CP_UTF_8));
    for (const auto& [width, height] : job.pages)
        params.pageParams().append(OdGsPageParams(width, height, job.margin, job.margin, job.margin, job.margin));
    Exported result;
    result.code = OdPdfExportModule::createObject()->create()->exportPdf(params);
    result.bytes = stream.bytes();
    return result;
}

std::filesystem::path scratch()
{
    static const std::filesystem::path dir = [] {
        const std::filesystem::path made
            = std::filesystem::temp_directory_path() / ("kv_kit_render_" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

std::string writeScratch(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = scratch() / name;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path.string();
}

int run(const std::string& command, std::string& output)
{
    output.clear();
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tool(const std::string& name)
{
    for (const char* dir : { "/usr/bin/", "/usr/local/bin/", "/bin/" }) {
        const std::string path = dir + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    ADD_FAILURE() << name << " is missing (./test.sh installs it)";
    return name;
}

double Raster::inkShare() const
{
    std::size_t n = 0;
    for (std::uint32_t p : pixels)
        n += (p & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return pixels.empty() ? 0.0 : static_cast<double>(n) / pixels.size();
}

bool Raster::inkBox(int& x0, int& y0, int& x1, int& y1) const
{
    x0 = width;
    y0 = height;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

Raster readPng(const std::string& path)
{
    Raster raster;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        raster.width = cairo_image_surface_get_width(surface);
        raster.height = cairo_image_surface_get_height(surface);
        const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        raster.pixels.resize(static_cast<std::size_t>(raster.width) * raster.height);
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x) {
                std::uint32_t p;
                std::memcpy(&p, data + static_cast<std::size_t>(y) * stride + 4 * x, 4);
                // Premultiplied pixels over white.
                if (alpha) {
                    const std::uint32_t a = p >> 24;
                    const auto over = [&](int shift) { return ((p >> shift) & 0xFF) + (255 - a); };
                    p = (over(16) << 16) | (over(8) << 8) | over(0);
                }
                raster.pixels[static_cast<std::size_t>(y) * raster.width + x] = p & 0xFFFFFF;
            }
    }
    cairo_surface_destroy(surface);
    return raster;
}

Raster renderPdf(const std::string& pdf, int dpi, int page)
{
    static int serial = 0;
    const std::string stem = "render" + std::to_string(++serial);
    const std::string input = writeScratch(stem + ".pdf", pdf);
    const std::string output = (scratch() / stem).string();
    std::string ignored;
    const std::string command = tool("pdftoppm") + " -png -r " + std::to_string(dpi) + " -f " + std::to_string(page)
        + " -l " + std::to_string(page) + " -singlefile " + input + " " + output;
    EXPECT_EQ(run(command, ignored), 0) << command;
    return readPng(output + ".png");
}

// A locale whose decimal point is a comma, made for the test from a definition of its numbers alone.
locale_t commaLocale()
{
    // Made in a folder of its own, which is no longer needed once the locale is loaded.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("kv-comma-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = folder / "comma.def";
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + source.string() + "' -f ANSI_X3.4-1968 '"
        + (folder / "comma").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1) {
        std::filesystem::remove_all(folder);
        return nullptr;
    }
    const char* before = std::getenv("LOCPATH");
    const std::string kept = before != nullptr ? before : "";
    setenv("LOCPATH", folder.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
    // The C library keeps the search path a LOCPATH gave for the rest of the process.
    __lsan_disable();
#endif
    locale_t made = newlocale(LC_NUMERIC_MASK, "comma", nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (before != nullptr)
        setenv("LOCPATH", kept.c_str(), 1);
    else
        unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    return made;
}

} // namespace rendertest
