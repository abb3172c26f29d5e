#pragma once

#include <string>

class KvOcxObject;
struct sutWriteFileParam;

// One conversion for an embedding caller that holds an uploaded drawing under a name of its own.
// It converts as the command line does, and in addition hands the file's cached MD5 text on to the
// converted path, can run the tz processing instead of converting, turns a window cut into a web
// drawing in two steps, exports SVG, records whether the drawing holds tz entities, asks for the
// preloading list of a web drawing and converts the drawing's external references alongside.
// It prints nothing: the outcome stays in the object. The engine and the command-line parameters
// (output folder and name, command, switches, text table) must be set up before Do.
class CKvWebFunction {
public:
    // sourceText is both the source path to resolve and the key of the MD5 cache (null: empty).
    explicit CKvWebFunction(const char* sourceText);

    // Runs the conversion once; the outcome is in the code, the message and the paths. Result
    // codes: 0 success, 1 source (or cut drawing) unreadable, 2 target not written, 60 tz
    // processing failed, 111 PDF not written, and the codes of the window and whole-file
    // operations. A failed conversion of the external references only logs.
    void Do();
    // The window cut into a web drawing: the window is cut into "<output>.cut.dwg" (which stays on
    // disk), that drawing read back and written as the web drawing. Answers whether the request was
    // of this kind ("cut_dwg" with a web drawing target); the outcome is in the code.
    bool BatchCommand();
    // The command line's path resolution, with the configured web drawing extension in place of
    // "kvweb" wherever an extension is appended.
    void GetTheOutputFilePathParameters(std::string sourcePath, std::string exeFolder, std::string outPath,
        std::string outName, std::string& resolvedSource, std::string& resolvedOutput);
    // The tz processing of the drawing at path: code 0 on success, 60 on failure; answers success.
    bool ProcTzFile(std::string path);
    bool WriteFile(const char* path, KvOcxObject* object, bool writePreloading, sutWriteFileParam* write);

    int code() const { return m_code; }
    const std::string& sourceText() const { return m_sourceText; }
    const std::string& message() const { return m_message; }
    bool hasTzEntity() const { return m_hasTzEntity; }
    const std::string& resolvedSource() const { return m_resolvedSource; }
    const std::string& resolvedOutput() const { return m_resolvedOutput; }
    int sourceType() const { return m_sourceType; }
    int targetType() const { return m_targetType; }
    KvOcxObject* object() const { return m_object; }

private:
    void plainConversion();

    int m_code = 0;
    std::string m_sourceText;
    std::string m_message;
    bool m_hasTzEntity = false;
    std::string m_resolvedSource;
    std::string m_resolvedOutput;
    int m_sourceType = 0;
    int m_targetType = 0;
    KvOcxObject* m_object = nullptr;
};
