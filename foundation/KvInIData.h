#pragma once

#include <cstdint>
#include <string>

// The process configuration, read once from "tabrek_ini.json" in the executable's folder. Reached
// through KvSingleton<KvInIData>::getInstance(); released at process exit. Every setting sits in the
// member "dwg" of the file's root object; a missing file or setting keeps the default.
class KvInIData {
public:
    // DWG read-content flags.
    static constexpr uint32_t kReadObjectsDictionary = 0x10;
    static constexpr uint32_t kReadGroupDictionary = 0x20;
    static constexpr uint32_t kReadXrecord = 0x200;
    static constexpr uint32_t kReadExdata = 0x800;
    static constexpr uint32_t kExDrawing = 0x20000;
    static constexpr uint32_t kPartialLoad = 0x100000;
    static constexpr uint32_t kDefaultReadContent = 0x301C2;

    KvInIData();
    virtual ~KvInIData();

    // Reads and applies the configuration file; false when it is missing, empty or not JSON.
    bool readIni();
    // Applies a configuration text. False (after reporting "tabrek_ini.json format error") only
    // when the text is not JSON or is null; a member of the wrong type is skipped.
    bool initSet(const std::string& text);
    uint32_t getDwgReadContent() const { return dwg_read_content; }

    uint32_t dwg_read_content = kDefaultReadContent;
    bool support_tz = false;
    bool ole_base64 = false; // embedded images as Base64
    int32_t ole_image_size = 500;
    bool create_preloading_data = false;
    bool linux_replace_arial_font = true;
    bool file_new_zip = false; // snappy instead of LZMA in web drawing files
    std::string zuzarufile_ext_name = "kvweb"; // web drawing file extension
    // The most points that the blocks of one entity (a block reference with its array, a dimension)
    // may draw on a page of a PDF or SVG export, each entity drawn within them counting one point
    // more; 0: no limit.
    uint64_t block_primitive_budget = kDefaultBlockPrimitiveBudget;
    static constexpr uint64_t kDefaultBlockPrimitiveBudget = 800000;
};
