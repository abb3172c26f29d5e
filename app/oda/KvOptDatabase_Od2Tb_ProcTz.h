#pragma once

class KvOptDatabase;

// The tz merge at the end of reading a DWG into the drawing database: adds the external-reference
// block "___kv___tz___" (path "___kv___tz___.dwg"), which the viewer resolves to the tz drawing,
// and one reference to it in every layout whose content leads to a tz entity, tagged with the
// layout's block name ("*Model_Space" for model space). The kit database is only read.
class KvOptDatabase_Od2Tb_ProcTz {
public:
    // The conversion context is not owned.
    explicit KvOptDatabase_Od2Tb_ProcTz(KvOptDatabase* context);

    // False, with the drawing database as the conversion made it, when the drawing database
    // reports no tz entity, the kit database has no tz block record or the block cannot be added
    // (one of that name is there already). A layout without a converted counterpart, that cannot
    // be opened or refuses the reference is passed over.
    bool Do();

    static constexpr const char* kBlockName = "___kv___tz___";
    static constexpr const char* kBlockPath = "___kv___tz___.dwg";
    static constexpr const char* kModelSpaceTag = "*Model_Space";

private:
    KvOptDatabase* m_context;
};
