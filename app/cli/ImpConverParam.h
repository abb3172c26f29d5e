#pragma once

#include <map>
#include <string>

class TbGePoint3d;

// The settings of one run of the converter, parsed once from the command text (a JSON object, or a
// bare source path) and kept for the rest of the process.
class ImpConverParam {
public:
    using TextTable = std::map<std::string, std::string>;

    // The one parameter object of the process.
    static ImpConverParam* getInstance();

    ImpConverParam();
    ~ImpConverParam();
    ImpConverParam(const ImpConverParam&) = delete;
    ImpConverParam& operator=(const ImpConverParam&) = delete;

    // Parses the command text (null counts as empty): backslashes become "/", surrounding double
    // quotes go, single quotes become double quotes, then the text is read as JSON. A text that is not
    // JSON becomes the source path. Answers whether the parameters can be used: a source path is set,
    // or "about" or "write_debug_text" ended the parsing. Every call starts from the defaults.
    bool Init(const char* text);

    // Both "width" and "height" of the text table as numbers (strtod): true; otherwise false and
    // both unchanged. These and the window corners may be given as JSON numbers or as texts.
    bool getPaperSize(double& width, double& height) const;
    // The x and y of both window corners from "bd_pt1_x", "bd_pt1_y", "bd_pt2_x" and "bd_pt2_y"
    // (z untouched): true when all four are there; otherwise false and nothing changed.
    bool getBoundRect(TbGePoint3d& corner1, TbGePoint3d& corner2) const;

    const std::string& srcPath() const { return m_srcPath; }
    const std::string& outPath() const { return m_outPath; }
    const std::string& outName() const { return m_outName; }
    const std::string& srcFileMd5() const { return m_srcFileMd5; }
    const std::string& cmd() const { return m_cmd; }
    int compression() const { return m_compression; }
    bool about() const { return m_about; }
    bool debug() const { return m_debug; }
    bool procTzFile() const { return m_procTzFile; }
    double roateAngle() const { return m_roateAngle; }
    // Every string member of the command object under its name, the first of a repeated name, as
    // given (never decoded from hexadecimal); the paper and window keys given as numbers enter it as
    // their text. The printing and PDF operations read their own keys.
    TextTable* textTable() { return &m_textTable; }
    bool isPrintDebugInfo() const { return m_isPrintDebugInfo; }
    bool convertExternalReference() const { return m_convertExternalReference; }
    bool writeDebugText() const { return m_writeDebugText; }
    bool nonUi() const { return m_nonUi; }

private:
    void reset();

    static ImpConverParam s_instance;

    std::string m_srcPath;
    std::string m_outPath;
    std::string m_outName;
    std::string m_srcFileMd5;
    std::string m_cmd;
    int m_compression = 1;
    bool m_about = false;
    bool m_debug = false;
    bool m_procTzFile = false;
    double m_roateAngle = 0.0;
    TextTable m_textTable;
    bool m_isPrintDebugInfo = false;
    bool m_convertExternalReference = false;
    bool m_writeDebugText = false;
    bool m_nonUi = false;
};
