// The selection calls of the engine API on any input, over a small regenerated drawing (lines, a
// circle, a block reference, two layers of which one is locked). The bytes decode into a bounded
// sequence of calls: selections by mode (the mode text, raw doubles as points and pick size, a
// filter list built from a table of group codes and values), set-table calls with raw or known
// 64-bit name words, the selection manager's point and range selections with raw doubles and its
// grip data of raw 64-bit id indexes (which must be empty or JSON of the fixed shape), and snap
// requests with raw doubles and osmode words. Every answer must be one of the
// service's codes, and every set made is freed at the end; a crash, a sanitizer report or a leak is a finding.
#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "display/KvDocArx.h"
#include "display/select/CKvSSGet.h"
#include "display/select/KorvelOsnapManager.h"
#include "display/select/KvSelectManager.h"
#include "display/view/KvRegen.h"
#include "display/view/KvZoom.h"
#include "foundation/KvKernel.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class FuzzDocument : public KvDocArx {
public:
    void onPaintEvent() override { }
};

struct Drawing {
    FuzzDocument* document = nullptr;
    std::vector<TbDbObjectId> ids;
};

TbDbObjectId addEntity(TbDbDatabase* db, TbDbEntity* entity, TbDbObjectId owner = TbDbObjectId::kNull)
{
    TbDbObjectPointer<TbDbBlockTableRecord> block(owner.isNull() ? db->modelSpace() : owner, TbDb::kForWrite);
    TbDbObjectId id;
    if (block.object() == nullptr || block->appendAcDbEntity(id, entity) != Kcad::eOk) {
        delete entity;
        return TbDbObjectId();
    }
    entity->close();
    return id;
}

TbDbObjectId addLayer(TbDbDatabase* db, const char* name, bool locked)
{
    TbDbSymbolTablePointer<TbDbLayerTable> layers(db, TbDb::kForWrite);
    auto* layer = new TbDbLayerTableRecord();
    layer->setName(name);
    layer->setIsLocked(locked);
    TbDbObjectId id;
    layers->add(id, layer);
    layer->close();
    return id;
}

const Drawing& drawing()
{
    static const Drawing made = [] {
        Kv::InitArx();
        Drawing d;
        d.document = new FuzzDocument();
        d.document->CreateAppServices();
        std::string name;
        d.document->CreateView(1700, 1200, name, nullptr, false, 0, 0, nullptr);
        Kv::SetActiveDoc(d.document);
        TbDbDatabase* db = d.document->DataBase();
        const TbDbObjectId a = addLayer(db, "A", false);
        const TbDbObjectId b = addLayer(db, "B", true);
        for (int i = 0; i < 4; ++i) {
            auto* line = new TbDbLine(TbGePoint3d(10.0 * i, 0, 0), TbGePoint3d(10.0 * i + 8, 8, 0));
            line->setLayer(i % 2 == 0 ? a : b);
            d.ids.push_back(addEntity(db, line));
        }
        d.ids.push_back(addEntity(db, new TbDbCircle(TbGePoint3d(20, 20, 0), TbGeVector3d(0, 0, 1), 5)));
        TbDbObjectId block;
        {
            TbDbSymbolTablePointer<TbDbBlockTable> blocks(db, TbDb::kForWrite);
            auto* record = new TbDbBlockTableRecord();
            record->setName("BK");
            blocks->add(block, record);
            record->close();
        }
        addEntity(db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(3, 3, 0)), block);
        d.ids.push_back(addEntity(db, new TbDbBlockReference(TbGePoint3d(30, 30, 0), block)));
        Kv::ZoomW(-10, -10, 0, 50, 50, 0, d.document->TbApDoc(), nullptr, false);
        Kv::Regen(d.document->TbApDoc(), -1, TbDbObjectId::kNull, true);
        return d;
    }();
    return made;
}

// Reads the input front to back; past the end every value is zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    template <class T> T raw()
    {
        T value {};
        const std::size_t n = m_at < m_size ? std::min(sizeof(T), m_size - m_at) : 0;
        std::memcpy(&value, m_data + m_at, n);
        m_at += n;
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

const char* const kModes[] = { "X", "_A", "I", "W", "_w", "C", "_C", "_POINT", "POINT", "_F", "_CP" };
const char* const kTexts[]
    = { "LINE", "circle", "INSERT", "line,circle", "A", "B", "0", "BK", "<OR", "OR>", "<and", "AND>", "APP1", "" };
const int kCodes[] = { 5020, 8, 2, 62, -3, 1001, -4, 0, 10 };

// A filter list of at most 255 entries (null when the count is 0).
resbuf* filterOf(Input& in)
{
    const int count = in.byte();
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (int i = 0; i < count && !in.empty(); ++i) {
        const int code = kCodes[in.byte() % (sizeof(kCodes) / sizeof(kCodes[0]))];
        resbuf* node = Kv::tbutNewRb(code);
        if (code == 62)
            node->value.rint = in.raw<std::int16_t>();
        else if (code == 10)
            node->value.rpoint[0] = in.raw<double>();
        else if (code != -3)
            Kv::tbutNewString(kTexts[in.byte() % (sizeof(kTexts) / sizeof(kTexts[0]))], node->value.rstring);
        *tail = node;
        tail = &node->next;
    }
    return head;
}

void check(int answer)
{
    if (answer != 5100 && answer != 0 && answer != -5001 && answer != -5002 && answer != -5003)
        std::abort();
}

// The grip answer is "" or {"vecEntityData":[{"lIdIndex":N,"vecGrip":[{"iIndex":i,"ptx":x,...}]}]}.
void checkGrips(const std::string& text)
{
    if (text.empty())
        return;
    rapidjson::Document json;
    if (json.Parse(text.c_str()).HasParseError() || !json.IsObject() || !json.HasMember("vecEntityData"))
        std::abort();
    const rapidjson::Value& entities = json["vecEntityData"];
    if (!entities.IsArray() || entities.Size() != 1)
        std::abort();
    const rapidjson::Value& entity = entities[0];
    if (!entity.HasMember("lIdIndex") || !entity["lIdIndex"].IsUint() || !entity.HasMember("vecGrip")
        || !entity["vecGrip"].IsArray())
        std::abort();
    for (const rapidjson::Value& grip : entity["vecGrip"].GetArray())
        if (!grip["iIndex"].IsInt() || !grip["ptx"].IsNumber() || !grip["pty"].IsNumber() || !grip["ptz"].IsNumber())
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Drawing& d = drawing();
    static KvSelectManager manager(d.document);
    static KorvelOsnapManager snaps(d.document);
    const std::size_t setsBefore = CKvSSGet::LiveSetCount();
    Input in(data, size);
    // Names the calls fill; all of them are freed at the end.
    long names[4][2] = {};
    std::set<long> made;
    auto nameOf = [&](std::uint8_t pick) -> long(&)[2] { return names[pick % 4]; };
    auto wordOf = [&](std::uint8_t pick, long(&scratch)[2]) -> const long* {
        switch (pick % 4) {
        case 0:
            scratch[0] = d.ids[in.byte() % d.ids.size()].asOldId();
            break;
        case 1:
            scratch[0] = in.raw<long>();
            break;
        case 2:
            return names[in.byte() % 4];
        default:
            return nullptr;
        }
        scratch[1] = 0;
        return scratch;
    };

    for (int call = 0; call < 64 && !in.empty(); ++call) {
        const std::uint8_t op = in.byte();
        long scratch[2] = { 0, 0 };
        switch (op % 11) {
        case 0: {
            // The mode from the table, or raw text of up to 15 bytes.
            std::string mode;
            const std::uint8_t pick = in.byte();
            if (pick < 200) {
                mode = kModes[pick % (sizeof(kModes) / sizeof(kModes[0]))];
            } else {
                for (int n = pick % 16; n > 0; --n)
                    mode.push_back(static_cast<char>(in.byte() | 1));
            }
            double p1[3], p2[3];
            for (double& v : p1)
                v = in.raw<double>();
            for (double& v : p2)
                v = in.raw<double>();
            const double half = in.raw<double>();
            const std::uint8_t flags = in.byte();
            resbuf* filter = filterOf(in);
            long(&name)[2] = nameOf(flags >> 4);
            check(CKvSSGet::Do(mode.c_str(), (flags & 1) != 0 ? p1 : nullptr, (flags & 2) != 0 ? p2 : nullptr, filter,
                name, nullptr, nullptr, half, (flags & 4) != 0));
            Kv::tbutRelRb(filter);
            break;
        }
        case 1: {
            long length = 0;
            check(Kv::tbedSSLength(wordOf(in.byte(), scratch), &length));
            break;
        }
        case 2: {
            long entity[2] = { 0, 0 };
            const long* name = wordOf(in.byte(), scratch);
            check(Kv::tbedSSName(name, in.raw<long>(), entity));
            break;
        }
        case 3: {
            long entity[2] = { 0, 0 };
            const long* which = wordOf(in.byte(), entity);
            check(Kv::tbedSSDel(which, wordOf(in.byte(), scratch)));
            break;
        }
        case 4: {
            long entity[2] = { 0, 0 };
            const long* which = wordOf(in.byte(), entity);
            const long* name = wordOf(in.byte(), scratch);
            check(Kv::tbedSSAdd(which, name, nameOf(in.byte())));
            break;
        }
        case 5:
            check(Kv::tbedSSFree(wordOf(in.byte(), scratch)));
            break;
        case 6: {
            TbArray<TbDbObjectId> ids, out;
            for (int n = in.byte() % 8; n > 0; --n) {
                TbDbObjectId id;
                id.setFromOldId(in.raw<long>());
                ids.append(id);
            }
            ids.append(d.ids[in.byte() % d.ids.size()]);
            resbuf* filter = filterOf(in);
            CKvSSGet::getFilterEntity(ids, filter, out);
            Kv::tbutRelRb(filter);
            if (out.length() > ids.length())
                std::abort();
            break;
        }
        case 8: {
            // Grip data of a raw or known id index: the empty text or JSON of the fixed shape.
            const long index
                = (in.byte() & 1) != 0 ? in.raw<long>() : static_cast<long>(d.ids[in.byte() % d.ids.size()].asOldId());
            checkGrips(manager.getGridData(index));
            break;
        }
        case 9: {
            std::vector<long> ids;
            const TbGePoint3d first(in.raw<double>(), in.raw<double>(), in.raw<double>());
            if ((in.byte() & 1) != 0) {
                manager.IntelliSelect_Point(first, ids, in.raw<double>());
            } else {
                const TbGePoint3d second(in.raw<double>(), in.raw<double>(), in.raw<double>());
                manager.IntelliSelect_RangeSelect(first, second, in.raw<long>(), ids);
            }
            break;
        }
        case 10: {
            // A snap request with raw doubles and a raw osmode word.
            const TbGePoint3d cursor(in.raw<double>(), in.raw<double>(), in.raw<double>());
            TbGePoint3d last(in.raw<double>(), in.raw<double>(), in.raw<double>());
            const long osmode = in.raw<long>();
            const double aperture = in.raw<double>();
            const std::uint8_t flags = in.byte();
            int polls = 0;
            TbDbObjectId id;
            TbGePoint3d xy, point;
            TbDb::OsnapMode mode {};
            std::map<TbDbObjectId, TbGePoint3d> centres;
            const bool found = snaps.getGetOsnapData(
                cursor, osmode, (flags & 1) != 0 ? &last : nullptr, aperture,
                [&] { return (flags & 2) != 0 && ++polls > flags; }, id, xy, mode, point, centres);
            if (found && (id.isNull() || mode < 1 || mode > 11))
                std::abort();
            break;
        }
        default: {
            TbArray<TbDbObjectId> ids;
            ids.append(d.ids[in.byte() % d.ids.size()]);
            check(CKvSSGet::tbedSSAdd(wordOf(in.byte(), scratch), &ids));
            break;
        }
        }
        for (const auto& name : names)
            made.insert(name[0]);
    }
    for (long word : made) {
        const long name[2] = { word, 0 };
        CKvSSGet::tbedSSFree(name);
    }
    // A set whose name was overwritten is found through the words recorded after each call.
    if (CKvSSGet::LiveSetCount() != setsBefore)
        std::abort();
    return 0;
}
