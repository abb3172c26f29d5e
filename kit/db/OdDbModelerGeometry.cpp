#include "kit/db/OdDbModelerGeometry.h"

#include "kit/db/OdDb3dSolid.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdRxClass.h"

#include <atomic>

KV_DB_DEFINE_MEMBERS(OdDbModelerGeometry, OdDbOpaqueEntity, L"AcDbModelerGeometry", L"", 0, 0, 0)

namespace {

std::atomic<OdDbModelerGeometry::SatReader> g_dwgSatReader { nullptr };

// The longest text of one group a DXF line holds.
constexpr std::size_t kGroupText = 255;

// The SAT text of DXF groups of a modeler entity: each group 1 begins a line, each group 3 goes on
// with it. Empty when the groups hold none.
std::string SatOfGroups(const OdResBuf* groups)
{
    std::string coded;
    bool any = false;
    for (const OdResBuf* item = groups; item != nullptr; item = item->next().get()) {
        const int code = item->restype();
        if (code != 1 && code != 3)
            continue;
        if (code == 1 && any)
            coded.push_back('\n');
        coded += OdAnsiString(item->getString(), CP_ANSI_1252).c_str();
        any = true;
    }
    if (any)
        coded.push_back('\n');
    return OdDbModelerGeometry::codeSat(coded);
}

} // namespace

std::string OdDbModelerGeometry::codeSat(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u > 32 && u < 127)
            c = static_cast<char>(159 - u);
    }
    return out;
}

void OdDbModelerGeometry::setDwgSatReader(SatReader reader)
{
    g_dwgSatReader.store(reader);
}

std::string OdDbModelerGeometry::satText() const
{
    const OdDbOpaqueData& data = opaqueData();
    if (data.hasDxfData() && holdsSat(static_cast<OdDb::DwgVersion>(data.dxfVersion)))
        return SatOfGroups(data.dxfGroups.get());
    std::string sat;
    const SatReader reader = g_dwgSatReader.load();
    if (data.hasDwgData() && reader != nullptr && reader(data, sat))
        return sat;
    return std::string();
}

OdString OdDbModelerGeometry::satReason(bool fileKeepsSat) const
{
    if (!fileKeepsSat)
        return L"files of this version keep models in a form the kit does not write";
    if (satText().empty())
        return L"the model read is not SAT text, the one form the kit converts";
    return OdString();
}

void OdDbModelerGeometry::dxfOutFields(OdDbDxfFiler* filer) const
{
    const std::string sat = opaqueData().hasDxfDataOf(filer->dwgVersion()) ? std::string() : satText();
    if (sat.empty()) {
        OdDbOpaqueEntity::dxfOutFields(filer);
        return;
    }
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbModelerGeometry");
    filer->wrInt16(70, 1);
    // Line by line, each in one group 1 and as many groups 3 as its rest needs.
    const std::string coded = codeSat(sat);
    std::size_t start = 0;
    while (start < coded.size()) {
        std::size_t end = coded.find('\n', start);
        if (end == std::string::npos)
            end = coded.size();
        std::string line = coded.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (std::size_t at = 0; at == 0 || at < line.size(); at += kGroupText) {
            const std::string piece = line.substr(at, kGroupText);
            filer->wrString(at == 0 ? 1 : 3, OdString(piece.c_str(), static_cast<int>(piece.size()), CP_ANSI_1252));
        }
        start = end + 1;
    }
    if (filer->holds(OdDb::vAC21) && isKindOf(OdDb3dSolid::desc()))
        filer->wrSubclassMarker(L"AcDb3dSolid");
}
