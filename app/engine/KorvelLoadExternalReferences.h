#pragma once

#include "app/engine/KorvelAsyncOperateNew.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Loading the web drawings of a drawing's external references, and the fonts each of them lists,
// as tasks of the asynchronous-operation scheduler. The scheduler is inert (see
// KorvelAsyncOperateNew): Do only prepares the load and hands it over, so unless it answers at once
// the callback is never called, and a host that waits for it waits forever. The task bodies are
// callables of their own so that a host scheduler, and tests, can run them.
class KorvelLoadExternalReferences {
public:
    KorvelLoadExternalReferences(std::vector<std::string> names, std::string pathPrefix, std::string rootPrefix);

    // Loads the web drawings "rootPrefix/pathPrefix/name.kvweb" of the names (the tz drawing's name
    // left out unless keepTzName) through the fetch-file manager, then the fonts each fetched drawing
    // lists, and calls callback(true). With no name left it calls callback(true) at once.
    static void Do(const std::vector<std::string>& names, const std::string& pathPrefix,
        const std::string& rootPrefix, long requestValue, const std::function<void(bool)>& callback, bool keepTzName);
    // Asks the fetch-file manager for the file.
    static void fetchFile(const char* name, const std::function<void(bool)>& callback, long requestValue, bool flag);
    // The web drawing file of a name: name + ".kvweb", below pathPrefix and then rootPrefix when
    // they are not empty.
    static std::string webFileName(
        const std::string& name, const std::string& pathPrefix, const std::string& rootPrefix);

    // The body of the load: one inner task per name, in order, then it reports 0 for itself.
    struct OuterBody {
        std::shared_ptr<KorvelLoadExternalReferences> state;
        long requestValue = 0;
        void operator()(KorvelAsyncOperateNewTask* task) const;
    };
    // The task of one external reference: fetches its web drawing.
    struct InnerBody {
        std::string file;
        int position = 0;
        KorvelAsyncOperateNewTask* outer = nullptr;
        long requestValue = 0;
        void operator()(KorvelAsyncOperateNewTask* task) const;
    };
    // The answer of the fetch of one web drawing: when it was fetched, one font task per font its
    // head lists and the report 0; otherwise the report 1.
    struct FetchDone {
        std::string file;
        KorvelAsyncOperateNewTask* task = nullptr;
        void operator()(bool fetched) const;
    };
    // The completion: releases the load's state and calls callback(true).
    struct Completion {
        std::shared_ptr<KorvelLoadExternalReferences> state;
        std::function<void(bool)> callback;
        void operator()(std::vector<int>& results, void* userData);
    };

    std::vector<std::string> m_names;
    std::string m_pathPrefix;
    std::string m_rootPrefix;
};
