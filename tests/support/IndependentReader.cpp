#include "IndependentReader.h"

#include "TestTools.h"

#include <rapidjson/document.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kvtest {

namespace {

namespace fs = std::filesystem;

// The folders are relative to the test programs' folder, where the tests run.
const std::string kTools = testToolsFolder();
const std::string kReader = KV_INDEPENDENT_READER_DIR;
const char* const kPackage = "node_modules/@mlightcad/libredwg-web/package.json";

// Each line of a script's output that answers for one of the files (by its "file" member), with the
// file's place in the list.
template <class Answer>
void ForEachAnswer(const std::string& output, const std::map<std::string, std::size_t>& at, Answer&& answer)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("file") || !doc["file"].IsString()) {
            continue;
        }
        const auto found = at.find(doc["file"].GetString());
        if (found != at.end()) {
            answer(found->second, doc);
        }
    }
}

// Runs a counting script over the files (their list in a file beside them) and reads its lines.
std::vector<EntityCounts> RunCounts(const std::vector<std::string>& files, const std::string& command)
{
    std::vector<EntityCounts> answers(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        answers[i].file = files[i];
        answers[i].failure = "the reader gave no answer";
    }
    if (files.empty()) {
        return answers;
    }
    const fs::path list = fs::temp_directory_path() / ("kv_counts_" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(list);
        for (const std::string& f : files) {
            out << f << '\n';
        }
    }
    std::string output;
    runTool(command + " " + shellQuoted(list.string()) + " 2>/dev/null", output);
    fs::remove(list);
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < files.size(); ++i) {
        at.emplace(files[i], i);
    }
    ForEachAnswer(output, at, [&answers](std::size_t index, const rapidjson::Document& doc) {
        EntityCounts& e = answers[index];
        if (doc.HasMember("failed") && doc["failed"].IsString()) {
            e.failure = doc["failed"].GetString();
            return;
        }
        e.read = true;
        e.failure.clear();
        e.error = doc.HasMember("error") && doc["error"].IsInt() ? doc["error"].GetInt() : 0;
        e.splineEdgesWithoutFitData
            = doc.HasMember("splineEdgesWithoutFitData") && doc["splineEdgesWithoutFitData"].IsInt()
            ? doc["splineEdgesWithoutFitData"].GetInt()
            : 0;
        e.attributes = doc.HasMember("attributes") && doc["attributes"].IsInt() ? doc["attributes"].GetInt() : 0;
        e.proxiesWithGraphics = doc.HasMember("proxiesWithGraphics") && doc["proxiesWithGraphics"].IsInt()
            ? doc["proxiesWithGraphics"].GetInt()
            : 0;
        for (auto [key, into] : { std::pair { "counts", &e.counts }, std::pair { "proxies", &e.proxies } }) {
            if (doc.HasMember(key) && doc[key].IsObject()) {
                for (const auto& m : doc[key].GetObject()) {
                    if (m.value.IsInt()) {
                        (*into)[m.name.GetString()] = m.value.GetInt();
                    }
                }
            }
        }
    });
    return answers;
}

// The DWG reader's error bit for a class it does not handle (it leaves out its objects).
constexpr int kUnhandledClass = 4;

bool Matches(const char* pattern, const std::string& target)
{
    return std::string(pattern) == "*" || target == pattern;
}

} // namespace

std::string dwgReaderMissing()
{
    std::string output;
    if (runTool("node --version 2>/dev/null", output) != 0) {
        return "no node: the independent DWG reader needs Node.js (Debian nodejs)";
    }
    if (!fs::exists(fs::path(kReader) / kPackage)) {
        return "the independent DWG reader is not installed in " + kReader + " (./test.sh installs it)";
    }
    return std::string();
}

std::string dxfReaderMissing()
{
    return ezdxfPython().empty() ? "no Python with ezdxf (Debian python3-ezdxf)" : std::string();
}

std::vector<EntityCounts> dwgCounts(const std::vector<std::string>& files)
{
    return RunCounts(files, "node " + shellQuoted(kTools + "/dwg-entity-counts.mjs") + " " + shellQuoted(kReader));
}

std::vector<EntityCounts> dxfCounts(const std::vector<std::string>& files)
{
    return RunCounts(files, ezdxfPython() + " " + shellQuoted(kTools + "/dxf-entity-counts.py") + " --list");
}

std::vector<DxfCensus> dxfCensus(const std::vector<std::string>& files)
{
    std::vector<DxfCensus> answers(files.size());
    std::map<std::string, std::size_t> at;
    std::string command = ezdxfPython() + " " + shellQuoted(kTools + "/dxf-entity-census.py");
    for (std::size_t i = 0; i < files.size(); ++i) {
        answers[i].file = files[i];
        answers[i].failure = "the reader gave no answer";
        at.emplace(files[i], i);
        command += " " + shellQuoted(files[i]);
    }
    if (files.empty()) {
        return answers;
    }
    std::string output;
    runTool(command + " 2>/dev/null", output);
    ForEachAnswer(output, at, [&answers](std::size_t index, const rapidjson::Document& doc) {
        DxfCensus& census = answers[index];
        if (doc.HasMember("failed") && doc["failed"].IsString()) {
            census.failure = doc["failed"].GetString();
            return;
        }
        if (!doc.HasMember("entities") || !doc["entities"].IsObject()) {
            return;
        }
        census.read = true;
        census.failure.clear();
        census.handles = !doc.HasMember("handles") || !doc["handles"].IsBool() || doc["handles"].GetBool();
        for (const auto& m : doc["entities"].GetObject()) {
            const auto& v = m.value;
            if (!v.IsArray() || v.Size() != 6) {
                continue;
            }
            EntityView e;
            e.type = v[0].IsString() ? v[0].GetString() : "";
            e.known = !(v[1].IsString() && std::string(v[1].GetString()) == "?");
            e.layer = v[1].IsString() ? v[1].GetString() : "";
            e.color = v[2].IsInt() ? v[2].GetInt() : 256;
            e.trueColor = v[3].IsInt64() ? v[3].GetInt64() : -1;
            e.linetype = v[4].IsString() ? v[4].GetString() : "";
            e.lineWeight = v[5].IsInt() ? v[5].GetInt() : -1;
            census.entities.emplace(m.name.GetString(), std::move(e));
        }
    });
    return answers;
}

std::vector<EntityCounts> entityCounts(const std::vector<std::string>& files)
{
    std::vector<std::string> dwg;
    std::vector<std::string> dxf;
    for (const std::string& f : files) {
        (fs::path(f).extension() == ".dxf" ? dxf : dwg).push_back(f);
    }
    std::map<std::string, EntityCounts> byFile;
    for (const auto* set : { &dwg, &dxf }) {
        if (set->empty()) {
            continue;
        }
        for (EntityCounts& e : set == &dwg ? dwgCounts(dwg) : dxfCounts(dxf)) {
            byFile[e.file] = std::move(e);
        }
    }
    std::vector<EntityCounts> answers;
    for (const std::string& f : files) {
        answers.push_back(byFile[f]);
    }
    return answers;
}

int dwgReaderOwnErrors(const EntityCounts& written, bool since2010)
{
    constexpr int kOutOfBounds = 64;
    // The attributes it gives anywhere, in blocks too: it reads every record of the file, those of a
    // block nested in another one's contents and never inserted in a layout as well.
    const bool attributeByte = since2010 && written.attributes > 0;
    // From 2010 on a hatch's spline edge holds a count of fit points, and the fit points and the two
    // end tangents only where the count is not zero (as the authoring program writes them; the
    // writer's files with fit data read without an error). The reader stops at an edge whose count
    // is zero.
    const bool splineEdge = since2010 && written.splineEdgesWithoutFitData > 0;
    return written.proxiesWithGraphics > 0 || attributeByte || splineEdge ? kOutOfBounds : 0;
}

const std::vector<NotCarried>& notCarried()
{
    static const std::vector<NotCarried> rows = {
        // The DWG reader leaves out regions, those of the authoring program's own 2004 file too;
        // the 2000 and 2004 files hold them as themselves (later ones as proxies, which it shows).
        { "REGION", "DWG AC1015", "the independent reader" },
        { "REGION", "DWG AC1018", "the independent reader" },
        // The engine has no helix: a helix crosses a web drawing as its spline, with a line in the
        // log (the reader shows no helix of the source).
        { "SPLINE", "kvweb DWG", "web drawings carrying helixes as splines" },
        // Web drawings do not file multiline texts yet.
        { "MTEXT", "kvweb DWG", "issue 106" },
        // The engine has no live section: the web road leaves it out, with a line in the log.
        { "SECTION", "kvweb DWG", "web drawings carrying sections" },
        // Entities a web drawing does not carry as themselves come back from it as block references
        // of their graphics (see the README's limits), or not at all where their graphics are empty
        // or their explosion fails (multileaders and leaders read from DWG files).
        { "INSERT", "kvweb DWG", "web drawings carrying these kinds" },
        { "LEADER", "kvweb DWG", "web drawings carrying these kinds" },
        { "MULTILEADER", "kvweb DWG", "web drawings carrying these kinds" },
        { "ACAD_TABLE", "kvweb DWG", "web drawings carrying these kinds" },
        { "TOLERANCE", "kvweb DWG", "web drawings carrying these kinds" },
        { "SHAPE", "kvweb DWG", "web drawings carrying these kinds" },
        { "3DFACE", "kvweb DWG", "web drawings carrying these kinds" },
        { "3DSOLID", "kvweb DWG", "web drawings carrying these kinds" },
        { "REGION", "kvweb DWG", "web drawings carrying these kinds" },
        { "MESH", "kvweb DWG", "web drawings carrying these kinds" },
        { "PDFUNDERLAY", "kvweb DWG", "web drawings carrying these kinds" },
        { "RAY", "kvweb DWG", "web drawings carrying these kinds" },
        { "XLINE", "kvweb DWG", "web drawings carrying these kinds" },
    };
    return rows;
}

namespace {

// Entities a road carries as another kind, counted under that kind in the source.
struct KindChange {
    const char* from;
    const char* to;
    const char* target;
};

const KindChange kKindChanges[] = {
    // The engine holds a plain 2D polyline of the old form as a lightweight one, as the authoring
    // program does with the polylines of drawings of release 12 and older (see the README).
    { "POLYLINE2D", "LWPOLYLINE", "kvweb DWG" },
};

} // namespace

std::string compareCounts(
    const EntityCounts& original, const EntityCounts& written, const std::string& target, const std::set<std::string>* types)
{
    EntityCounts source = original;
    for (const KindChange& change : kKindChanges) {
        const auto from = source.counts.find(change.from);
        if (Matches(change.target, target) && from != source.counts.end()) {
            source.counts[change.to] += from->second;
            source.counts.erase(change.from);
        }
    }
    if (!written.read) {
        return "not read: " + written.failure;
    }
    std::string differences;
    if ((written.error & ~source.error) != 0) {
        differences += "reader error bits " + std::to_string(written.error) + " (the source's: "
            + std::to_string(source.error) + ")";
    }
    std::set<std::string> all;
    for (const auto& c : source.counts) {
        all.insert(c.first);
    }
    for (const auto& c : written.counts) {
        all.insert(c.first);
    }
    for (const std::string& type : all) {
        if (types != nullptr && types->count(type) == 0) {
            continue;
        }
        bool excepted = false;
        for (const NotCarried& row : notCarried()) {
            excepted = excepted || (type == row.type && Matches(row.target, target));
        }
        const auto s = source.counts.find(type);
        const auto w = written.counts.find(type);
        const int sourceCount = s == source.counts.end() ? 0 : s->second;
        const int writtenCount = w == written.counts.end() ? 0 : w->second;
        // A source in which the reader met classes it does not handle counts fewer entities of
        // those classes than the drawing holds: the written file may show more of them.
        const auto proxies = written.proxies.find(type);
        const int proxyCount = proxies == written.proxies.end() ? 0 : proxies->second;
        const bool sourceShort = ((source.error & kUnhandledClass) != 0 && writtenCount > sourceCount)
            || (sourceCount == 0 && writtenCount <= proxyCount);
        if (!excepted && !sourceShort && sourceCount != writtenCount) {
            differences += (differences.empty() ? "" : ", ") + type + " " + std::to_string(sourceCount) + " -> "
                + std::to_string(writtenCount);
        }
    }
    return differences;
}

std::set<std::string> typesFound(const std::vector<EntityCounts>& counts)
{
    std::set<std::string> types;
    for (const EntityCounts& e : counts) {
        for (const auto& c : e.counts) {
            types.insert(c.first);
        }
    }
    return types;
}

} // namespace kvtest
