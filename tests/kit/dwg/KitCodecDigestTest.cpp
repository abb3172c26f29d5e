// The kit's codecs against recorded digests: every drawing of the shared drawings and every DWG and
// DXF fixture of tests/data, read by the kit, written as DWG and as DXF in each version the writers
// write, gives the bytes recorded in tests/data/codec/ (a 64-bit FNV-1a digest per output, or the
// outcome of a read or write that fails); and the census of what was read (the header variables,
// then every object by handle: its class and its DXF data list, each value in full) gives the
// recorded digest per object.
// Re-record (after a change that is meant to change outputs) from the programs' folder:
//   cd build-release/bin && KV_RECORD_CODEC_DIGESTS=1 ./kit_dwg_tests --gtest_filter='KitCodecDigestTest.*'
// KV_CODEC_DUMP_DIR=<folder> also writes every output and census text there; a later run with
// KV_CODEC_BASELINE_DIR=<that folder> shows, for each difference, the recorded text beside the new one.
#include "DwgReadSupport.h"
#include "DxfReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDbEntGet.h"
#include "kit/db/OdDbObject.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(std::uint64_t value, int width = 16)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", width, static_cast<unsigned long long>(value));
    return text;
}

bool Recording()
{
    const char* value = std::getenv("KV_RECORD_CODEC_DIGESTS");
    return value != nullptr && std::string(value) == "1";
}

std::string DataDir()
{
    return std::string(KV_TEST_DATA_DIR);
}

std::string RecordPath(const std::string& name)
{
    return DataDir() + "/codec/" + name;
}

// A drawing under test: its name in the recorded files ("corpus/<path>" or "data/<path>") and its path.
struct Drawing {
    std::string name;
    std::string path;
};

std::vector<Drawing> Drawings()
{
    std::vector<Drawing> out;
    const std::string corpus = dxftest::corpusPath("");
    std::vector<std::string> files = dwgtest::corpusDwgFiles();
    const std::vector<std::string> dxf = dxftest::corpusDxfFiles();
    files.insert(files.end(), dxf.begin(), dxf.end());
    for (const std::string& path : files) {
        out.push_back({ "corpus/" + std::filesystem::relative(path, corpus).generic_string(), path });
    }
    std::vector<std::string> own;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir())) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".dwg" || ext == ".dxf")) {
            own.push_back(entry.path().string());
        }
    }
    std::sort(own.begin(), own.end());
    for (const std::string& path : own) {
        out.push_back({ "data/" + std::filesystem::relative(path, DataDir()).generic_string(), path });
    }
    return out;
}

bool CorpusPresent()
{
    const std::string root = dxftest::corpusPath("");
    return !root.empty() && std::filesystem::exists(root);
}

// The kit started for one test: the host services' readFile opens files through it.
class KitStarted {
public:
    KitStarted() { odInitialize(&m_system); }
    ~KitStarted() { odUninitialize(); }

private:
    OdStaticRxObject<RxSystemServicesImpl> m_system;
};

// A drawing read through the host services, or the outcome that stopped the read.
struct Read {
    OdDbDatabasePtr db;
    std::string failure;
};

Read ReadDrawing(const std::string& path, dxftest::LogServices& services)
{
    Read read;
    try {
        read.db = services.readFile(OdString(path.c_str(), CP_UTF_8));
        if (read.db.isNull()) {
            read.failure = "read-failed: no database";
        }
    } catch (const OdError& e) {
        read.failure = "read-failed: " + std::to_string(static_cast<int>(e.code()));
    } catch (const std::exception&) {
        read.failure = "read-failed: exception";
    }
    return read;
}

// A recorded table: key ("<drawing> <what>") to value, in key order.
typedef std::map<std::string, std::string> Table;

Table LoadTable(const std::string& path)
{
    Table table;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) {
            continue;
        }
        table[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return table;
}

void SaveTable(const std::string& path, const Table& table, const std::string& about)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "# " << about << "\n# Written by KV_RECORD_CODEC_DIGESTS=1 kit_dwg_tests --gtest_filter='KitCodecDigestTest.*'\n";
    for (const auto& [key, value] : table) {
        out << key << '\t' << value << '\n';
    }
    std::printf("recorded %zu lines in %s\n", table.size(), std::filesystem::absolute(path).c_str());
}

// The folder KV_CODEC_DUMP_DIR names, or empty.
std::string DumpDir()
{
    const char* value = std::getenv("KV_CODEC_DUMP_DIR");
    return value == nullptr ? std::string() : std::string(value);
}

std::string FileNameOf(const std::string& key)
{
    std::string name = key;
    for (char& c : name) {
        if (c == '/' || c == ' ') {
            c = '_';
        }
    }
    return name;
}

void SaveText(const std::string& folder, const std::string& key, const std::string& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + FileNameOf(key), std::ios::binary | std::ios::trunc) << bytes;
}

// Where the bytes of a differing output or census are kept for a look.
std::string KeepForLook(const std::string& key, const std::string& bytes)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "kv-codec-digests").string();
    SaveText(folder, key, bytes);
    return folder + "/" + FileNameOf(key);
}

// The text a build of the recorded code wrote for a key into the folder KV_CODEC_BASELINE_DIR
// names (its KV_CODEC_DUMP_DIR), or empty.
std::string BaselineText(const std::string& key)
{
    const char* folder = std::getenv("KV_CODEC_BASELINE_DIR");
    if (folder == nullptr) {
        return std::string();
    }
    const std::string path = std::string(folder) + "/" + FileNameOf(key);
    return std::filesystem::exists(path) ? dxftest::readFile(path) : std::string();
}

// Where a DXF output first differs from the baseline's: the line, the handle (group 5 or 105) of
// the record it belongs to, and a few lines of each side. For other bytes, the offset.
std::string FirstDifference(const std::string& was, const std::string& now, bool dxf)
{
    std::size_t at = 0;
    while (at < was.size() && at < now.size() && was[at] == now[at]) {
        ++at;
    }
    std::ostringstream out;
    if (!dxf) {
        out << "first differing byte at offset " << at << " (0x" << Hex(at, 1) << ")";
        return out.str();
    }
    const std::size_t lineStart = at == 0 ? 0 : was.rfind('\n', at - 1) + 1;
    const std::size_t line = static_cast<std::size_t>(std::count(was.begin(), was.begin() + lineStart, '\n')) + 1;
    // The record: the value after the last code 0 before the difference, and its handle (5 or 105).
    std::string record = "?";
    std::string handle = "?";
    std::istringstream in(was.substr(0, lineStart));
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value)) {
        for (std::string* text : { &code, &value }) {
            if (!text->empty() && text->back() == '\r') {
                text->pop_back();
            }
        }
        const std::size_t digits = code.find_first_not_of(' ');
        const std::string trimmed = digits == std::string::npos ? code : code.substr(digits);
        if (trimmed == "0") {
            record = value;
            handle = "?";
        } else if (trimmed == "5" || trimmed == "105") {
            handle = value;
        }
    }
    auto around = [lineStart](const std::string& text) {
        std::size_t end = lineStart;
        for (int n = 0; n < 6 && end < text.size(); ++n) {
            const std::size_t next = text.find('\n', end);
            end = next == std::string::npos ? text.size() : next + 1;
        }
        return text.substr(lineStart, end - lineStart);
    };
    out << "first differing line " << line << ", in the " << record << " record of handle " << handle << "\nrecorded:\n"
        << around(was) << "now:\n" << around(now);
    return out.str();
}

// The text of one object in a census text, by its handle; empty when absent.
std::string ObjectInCensus(const std::string& census, const std::string& handle)
{
    const std::string head = "== " + handle + " ";
    std::size_t at = census.rfind(head, 0) == 0 ? 0 : census.find("\n" + head);
    if (at == std::string::npos) {
        return std::string();
    }
    at = at == 0 ? 0 : at + 1;
    const std::size_t end = census.find("\n== ", at);
    return census.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// The results of one test against its recorded table, or their recording (KV_RECORD_CODEC_DIGESTS=1).
class Recorded {
public:
    explicit Recorded(const std::string& tableName)
        : m_path(RecordPath(tableName))
        , m_recording(Recording())
    {
        if (!m_recording) {
            m_recorded = LoadTable(m_path);
        }
    }
    bool ready() const { return m_recording || !m_recorded.empty(); }
    const std::string& path() const { return m_path; }
    // Keeps a result (and its text in KV_CODEC_DUMP_DIR); answers the recorded value when it differs
    // and is among the first 20 differences told, null otherwise.
    const std::string* add(const std::string& key, const std::string& value, const std::string& text)
    {
        if (!DumpDir().empty()) {
            SaveText(DumpDir(), key, text);
        }
        m_now[key] = value;
        if (m_recording) {
            return nullptr;
        }
        const auto it = m_recorded.find(key);
        if (it == m_recorded.end()) {
            ++m_unrecorded;
            return nullptr;
        }
        if (it->second == value) {
            return nullptr;
        }
        return ++m_differing <= 20 ? &it->second : nullptr;
    }
    // Records the table, or fails for the results that differ or are recorded but no longer made.
    void finish(const std::string& about)
    {
        if (m_recording) {
            SaveTable(m_path, m_now, about);
            return;
        }
        for (const auto& [key, value] : m_recorded) {
            if (m_now.count(key) == 0 && ++m_differing <= 20) {
                ADD_FAILURE() << key << " is recorded but no longer made";
            }
        }
        if (m_unrecorded != 0) {
            // A drawing added after the recording has nothing to be compared with: named, not failed.
            std::printf("%d results have no recorded line in %s; record them to have them checked\n", m_unrecorded,
                m_path.c_str());
        }
        EXPECT_EQ(m_differing, 0) << "results differing from " << m_path
                                  << "\n(a change of the codecs' results that is meant is recorded with "
                                     "KV_RECORD_CODEC_DIGESTS=1, see the test's header)";
    }

private:
    std::string m_path;
    bool m_recording;
    Table m_recorded;
    Table m_now;
    int m_differing = 0;
    int m_unrecorded = 0;
};

// One output per drawing and version of a format: its digest, or the outcome of the read or the
// write. Compares with (or records) the table of the format.
void CheckOutputs(OdDb::SaveType type, const char* format, const std::string& tableName)
{
    if (!CorpusPresent()) {
        GTEST_SKIP() << "the shared drawings are absent";
    }
    const KitStarted kit;
    Recorded table(tableName);
    ASSERT_TRUE(table.ready()) << "no recorded digests in " << table.path();
    for (const Drawing& drawing : Drawings()) {
        OdStaticRxObject<dxftest::LogServices> services;
        const Read read = ReadDrawing(drawing.path, services);
        for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
            const std::string key = drawing.name + " " + format + " " + version.name;
            std::string value = read.failure;
            std::string bytes;
            if (value.empty()) {
                try {
                    OdStaticRxObject<dxftest::MemoryStream> stream;
                    read.db->writeFile(&stream, type, version.version, false, 16);
                    bytes = stream.bytes();
                    value = Hex(Fnv1a(bytes)) + " " + std::to_string(bytes.size());
                } catch (const OdError& e) {
                    value = "write-failed: " + std::to_string(static_cast<int>(e.code()));
                } catch (const std::exception&) {
                    value = "write-failed: exception";
                }
            }
            if (const std::string* was = table.add(key, value, bytes)) {
                const std::string baseline = BaselineText(key);
                ADD_FAILURE() << drawing.name << " written as " << format << " " << version.name << ": " << value
                              << ", recorded " << *was
                              << (bytes.empty() ? std::string() : "; the output is in " + KeepForLook(key, bytes))
                              << (baseline.empty() ? std::string()
                                                   : "\n" + FirstDifference(baseline, bytes, type == OdDb::kDxf));
            }
        }
    }
    table.finish(std::string("Digest (FNV-1a 64) and length of every ") + format + " output, by drawing and version");
}

void AppendText(std::string& out, const OdString& text)
{
    for (const OdChar c : text.str()) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        }
    }
}

void AppendReal(std::string& out, double value)
{
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// One item of a data list, one line: its group code, then a letter for the form of its value and
// the value, exact.
void AppendItem(std::string& out, const OdResBuf* rb)
{
    out += std::to_string(rb->restype());
    out += ' ';
    switch (rb->valueForm()) {
    case OdResBuf::kNoValue:
        out += "-";
        break;
    case OdResBuf::kInteger:
        out += "i" + std::to_string(rb->getInt64());
        break;
    case OdResBuf::kReal:
        out += "r";
        AppendReal(out, rb->getDouble());
        break;
    case OdResBuf::kPoint: {
        const OdGePoint3d p = rb->getPoint3d();
        out += "p";
        AppendReal(out, p.x);
        out += ' ';
        AppendReal(out, p.y);
        out += ' ';
        AppendReal(out, p.z);
        break;
    }
    case OdResBuf::kText:
        out += "s";
        AppendText(out, rb->getString());
        break;
    case OdResBuf::kBinary: {
        const OdBinaryData& data = rb->getBinaryChunk();
        out += "b";
        for (OdUInt32 i = 0; i < data.size(); ++i) {
            out += Hex(data[i], 2);
        }
        break;
    }
    case OdResBuf::kHandle:
        out += "h" + Hex(rb->getHandle().value(), 1);
        break;
    case OdResBuf::kColor: {
        const OdCmColor color = rb->getColor();
        out += "c" + std::to_string(static_cast<int>(color.colorMethod())) + " " + Hex(color.color(), 8);
        break;
    }
    }
    out += '\n';
}

// One object as the census gives it: its handle, class and DXF name, then every item of its DXF
// data list (with the extended data of every application), one a line, each value exact.
std::string ObjectText(const OdDbObject* object)
{
    std::string out = "== " + Hex(object->objectId().getHandle().value(), 1) + " ";
    AppendText(out, object->isA()->name());
    out += " ";
    AppendText(out, object->isA()->dxfName());
    out += object->isErased() ? " erased\n" : "\n";
    OdResBufPtr list;
    try {
        list = oddbEntGet(object, L"*");
    } catch (const OdError& e) {
        return out + "data-list-failed: " + std::to_string(static_cast<int>(e.code())) + "\n";
    }
    for (const OdResBuf* rb = list.get(); rb != nullptr; rb = rb->next().get()) {
        AppendItem(out, rb);
    }
    return out;
}

// The header variables of a database, one a line: the name, then the value as an item.
std::string HeaderText(OdDbDatabase* db)
{
    std::string out = "== header variables\n";
    for (const OdString& name : OdDbDatabase::sysVarNames()) {
        AppendText(out, name);
        out += ' ';
        OdResBufPtr value;
        try {
            value = db->getSysVar(name);
        } catch (const OdError& e) {
            out += "failed: " + std::to_string(static_cast<int>(e.code())) + "\n";
            continue;
        }
        if (value.isNull()) {
            out += "none\n";
        } else {
            AppendItem(out, value.get());
        }
    }
    return out;
}

// The census of a database: its header variables ("header"), then every object by ascending
// handle (the handle in hexadecimal), each with its text.
std::vector<std::pair<std::string, std::string>> Census(OdDbDatabase* db)
{
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back("header", HeaderText(db));
    for (const OdDbObjectId& id : db->allObjectIds()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (!object.isNull()) {
            out.emplace_back(Hex(id.getHandle().value(), 1), ObjectText(object.get()));
        }
    }
    return out;
}

// The short digest of one object in the census table: 32 bits of its FNV-1a digest, enough to
// name the object that differs (the digest of the whole census has all 64).
std::string ShortDigest(const std::string& text)
{
    const std::uint64_t h = Fnv1a(text);
    return Hex((h ^ (h >> 32)) & 0xffffffffu, 8);
}

// The per-object part of a census line ("<handle>:<digest> ..." after " | "), by handle.
std::map<std::string, std::string> ObjectDigests(const std::string& value)
{
    std::map<std::string, std::string> out;
    const std::size_t bar = value.find(" | ");
    if (bar == std::string::npos) {
        return out;
    }
    std::istringstream in(value.substr(bar + 3));
    std::string item;
    while (in >> item) {
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos) {
            out[item.substr(0, colon)] = item.substr(colon + 1);
        }
    }
    return out;
}

std::string Head(const std::string& value)
{
    return value.substr(0, value.find(" | "));
}

// The census table holds one line per drawing: "<drawing> census", then the digest of the whole
// census and its object count (or the outcome of the read), then after " | " the short digest of
// each object by handle.
// What a census line tells when it differs: both digests, the first object whose text differs (or
// that is new, or gone) with its text now and, from KV_CODEC_BASELINE_DIR, as recorded.
std::string CensusDifference(const std::string& key, const std::string& was, const std::string& now,
    const std::vector<std::pair<std::string, std::string>>& census)
{
    std::ostringstream why;
    why << key << ": " << Head(now) << ", recorded " << Head(was);
    const std::map<std::string, std::string> wasObjects = ObjectDigests(was);
    bool named = false;
    for (const auto& [handle, text] : census) {
        const auto rec = wasObjects.find(handle);
        if (rec == wasObjects.end() || rec->second != ShortDigest(text)) {
            why << "\nfirst differing object: " << handle << " ("
                << (rec == wasObjects.end() ? std::string("not recorded")
                                            : "recorded digest " + rec->second + ", now " + ShortDigest(text))
                << "), now:\n"
                << text;
            const std::string before = ObjectInCensus(BaselineText(key), handle);
            if (!before.empty()) {
                why << "recorded:\n" << before;
            }
            named = true;
            break;
        }
    }
    if (!named) {
        const std::map<std::string, std::string> nowObjects = ObjectDigests(now);
        for (const auto& [handle, digest] : wasObjects) {
            if (nowObjects.count(handle) == 0) {
                why << "\nrecorded object " << handle << " is no longer read";
                break;
            }
        }
    }
    return why.str();
}

TEST(KitCodecDigestTest, CensusByHandle)
{
    if (!CorpusPresent()) {
        GTEST_SKIP() << "the shared drawings are absent";
    }
    const KitStarted kit;
    Recorded table("census.txt");
    ASSERT_TRUE(table.ready()) << "no recorded census in " << table.path();
    for (const Drawing& drawing : Drawings()) {
        OdStaticRxObject<dxftest::LogServices> services;
        const Read read = ReadDrawing(drawing.path, services);
        const std::string key = drawing.name + " census";
        std::string whole;
        std::string value = read.failure;
        std::vector<std::pair<std::string, std::string>> census;
        if (read.failure.empty()) {
            census = Census(read.db);
            std::string objects;
            for (const auto& [handle, text] : census) {
                whole += text;
                objects += " " + handle + ":" + ShortDigest(text);
            }
            value = Hex(Fnv1a(whole)) + " " + std::to_string(census.size()) + " |" + objects;
        }
        if (const std::string* was = table.add(key, value, whole)) {
            ADD_FAILURE() << CensusDifference(key, *was, value, census)
                          << (whole.empty() ? std::string()
                                            : "\nthe whole census is in " + KeepForLook(key, whole)
                                      + " (a build of the recorded code writes its own with KV_CODEC_DUMP_DIR=<folder>)");
        }
    }
    table.finish("Census per drawing: digest (FNV-1a 64) and object count, then handle:digest (32 bits) of each object");
}

TEST(KitCodecDigestTest, DwgOutputs)
{
    CheckOutputs(OdDb::kDwg, "dwg", "dwg-outputs.txt");
}

TEST(KitCodecDigestTest, DxfOutputs)
{
    CheckOutputs(OdDb::kDxf, "dxf", "dxf-outputs.txt");
}

} // namespace
