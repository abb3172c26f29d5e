/*
 * Reads the header in two steps. read() sorts the groups into named variables and at once applies
 * those that govern how the rest is read; apply(), called later, lays down defaults and then sets
 * the remaining variables on the database. The two share the stored variable list, so read() has
 * to come first, and the storage behind the group texts must last until apply() is done.
 */
#include "kit/dxf/OdDxfHeaderReader.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/db/OdDbVersionNames.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"
#include "kit/dxf/OdDxfRecord.h"
#include "kit/runtime/OdCodePageNames.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// Returns an owned copy; a text of nothing but blanks gives an empty string.
std::string Trimmed(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
        t.remove_suffix(1);
    }
    return std::string(t);
}

// Variables the reader takes itself rather than through the database's variables by name.
bool IsReaderVariable(const std::string& name)
{
    return name == "ACADVER" || name == "ACADMAINTVER" || name == "DWGCODEPAGE" || name == "HANDSEED";
}

} // namespace

void OdDxfHeaderReader::read(const OdDxfRecord& section, OdDxfReadContext& context)
{
    m_variables.clear();
    // Points into m_variables, which may move its elements when it grows. It is set anew at each 9
    // group, right after the growth, so it is not used stale.
    Variable* current = nullptr;
    for (const OdDxfGroup& g : section.groups()) {
        if (g.code == 9) {
            std::string name = Trimmed(g.text);
            if (!name.empty() && name.front() == '$') {
                name.erase(0, 1);
            }
            for (char& c : name) {
                // Names are stored without the dollar sign and in capitals, since find() compares
                // exactly: "$AcadVer" becomes "ACADVER".
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            current = &m_variables.emplace_back();
            current->name = std::move(name);
            current->position = g.position;
            continue;
        }
        // Groups before the first 9 group belong to no variable and are skipped.
        if (current != nullptr) {
            current->groups.push_back(g);
        }
    }

    if (const Variable* v = find("ACADVER"); v != nullptr && !v->groups.empty()) {
        const std::string text = Trimmed(v->groups.front().text);
        OdDb::DwgVersion version = OdDb::vAC09;
        const bool known = odDbVersionOfName(text, version);
        if (known) {
            context.setVersion(version);
        } else {
            // Later versions keep the layout of the last one known; anything else is read as the
            // oldest.
            const bool later = text.size() == 6 && text.compare(0, 2, "AC") == 0 && text > "AC1032";
            // "AC1040" has six characters and sorts after "AC1032", so it counts as later; "AC12"
            // is too short and is read as the oldest.
            context.setVersion(later ? OdDb::kDHL_CURRENT : OdDb::vAC09);
            context.warn(KvLoss::kValuesReplaced, v->position, "unknown version \"%.16s\" is read as %s", text.c_str(),
                later ? "AC1032" : "AC1009");
        }
        m_hasVersion = true;
    }
    if (const Variable* v = find("DWGCODEPAGE"); v != nullptr && !v->groups.empty()) {
        const std::string text = Trimmed(v->groups.front().text);
        bool known = false;
        for (const OdCodePageName& cp : kOdCodePageNames) {
            // Names match regardless of case. When none does, the decoder's code page is left as
            // it was.
            if (strcasecmp(text.c_str(), cp.name) == 0) {
                context.decoder().setCodePage(static_cast<OdCodePageId>(cp.id));
                known = true;
                break;
            }
        }
        if (!known) {
            context.warn(KvLoss::kValuesReplaced, v->position,
                "unknown code page \"%.32s\"; texts are read as ANSI_1252", text.c_str());
        }
    }
    if (const Variable* v = find("HANDSEED"); v != nullptr && !v->groups.empty()) {
        const OdUInt64 seed = OdDxfReadContext::handleValue(v->groups.front());
        // A zero seed is ignored, and the database keeps the one it has.
        if (seed != 0) {
            context.db().setHandseed(OdDbHandle(seed));
        }
    }
    if (const Variable* v = find("ACADMAINTVER"); v != nullptr && !v->groups.empty()) {
        context.db().setMaintenanceReleaseVersion(static_cast<int>(v->groups.front().integer));
    }
}

// Gives the first variable of that name, or null. The pointer is valid until the next read(),
// which clears the list.
const OdDxfHeaderReader::Variable* OdDxfHeaderReader::find(const char* name) const
{
    for (const Variable& v : m_variables) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

void OdDxfHeaderReader::apply(OdDxfReadContext& context) const
{
    OdDbDatabase& db = context.db();
    OdDb::MeasurementValue measurement = OdDb::kEnglish;
    // Needed before the defaults are laid down, since they depend on it. Any value but 1, or no
    // value, means English units.
    if (const Variable* v = find("MEASUREMENT"); v != nullptr && !v->groups.empty() && v->groups.front().integer == 1) {
        measurement = OdDb::kMetric;
    }
    odDbSetHeaderDefaults(db.impl().header, measurement);
    // The loop below skips DWGCODEPAGE, so the code page is taken from the decoder that read() set
    // up.
    db.setDWGCODEPAGE(context.decoder().codePage());

    for (const Variable& v : m_variables) {
        if (v.groups.empty() || IsReaderVariable(v.name)) {
            continue;
        }
        // Some variables have another name in DXF files ($OBSCOLOR is OBSCUREDCOLOR).
        const OdString name = OdDbDatabase::sysVarNameOfDxfName(OdString(v.name.c_str(), CP_ASCII));
        if (name.isEmpty()) {
            continue;
        }
        const OdDxfGroup& first = v.groups.front();
        OdResBufPtr value;
        // A point spans several groups (10, 20, 30), which point3d() joins from index 0. The type
        // is tested as well as the code, because a group with a point code need not hold a real.
        if (OdDxfCode::_getType(first.code) == OdDxfCode::Point && first.type == OdDxfValueType::kReal) {
            std::size_t i = 0;
            value = OdResBuf::newRb(first.code);
            value->setPoint3d(OdDxfFields::point3d(v.groups, i));
        } else {
            value = context.resBufChain(v.groups, 0, 1, true);
        }
        if (value.isNull()) {
            continue;
        }
        // Caught for each variable, so that one refused value does not stop those after it.
        try {
            db.setSysVar(name, value.get());
        } catch (const OdError& e) {
            context.warn(KvLoss::kValuesDropped, v.position, "$%s: value not taken (%s)", v.name.c_str(),
                OdDxfReadContext::utf8(e.description()).c_str());
        }
    }
}
