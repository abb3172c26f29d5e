/*
 * Turns a list of drawing names into scheduled fetches of web drawings, followed by loads of the
 * fonts those drawings list. Do filters the names and hands OuterBody and Completion to the
 * scheduler; OuterBody starts one InnerBody per name, and InnerBody asks the fetch-file manager
 * for the file with FetchDone as its callback. FetchDone reads the head of the fetched file and
 * starts the font tasks. OuterBody and Completion share one state object that holds the names and
 * both prefixes.
 */
#include "app/engine/KorvelLoadExternalReferences.h"

#include "app/engine/KorvelAsyncOperateTools.h"
#include "app/engine/KorvelPreloading.h"
#include "foundation/KvFetchFileManager.h"

#include <algorithm>

namespace {

constexpr const char* kTzDrawingName = "___kv___tz___.dwg";
constexpr int kFetched = 0;
constexpr int kNotFetched = 1;

} // namespace

KorvelLoadExternalReferences::KorvelLoadExternalReferences(
    std::vector<std::string> names, std::string pathPrefix, std::string rootPrefix)
    : m_names(std::move(names))
    , m_pathPrefix(std::move(pathPrefix))
    , m_rootPrefix(std::move(rootPrefix))
{
}

void KorvelLoadExternalReferences::Do(const std::vector<std::string>& names, const std::string& pathPrefix,
    const std::string& rootPrefix, long requestValue, const std::function<void(bool)>& callback, bool keepTzName)
{
    std::vector<std::string> list = names;
    // The match is exact: a tz name with a folder in front or in other case stays in the list.
    // Only the local copy is filtered, not the caller's vector.
    if (!keepTzName)
        list.erase(std::remove(list.begin(), list.end(), std::string(kTzDrawingName)), list.end());
    if (list.empty()) {
        if (callback)
            callback(true);
        return;
    }
    // The body and the completion share the state: a scheduler that never runs them frees it with
    // them.
    auto state = std::make_shared<KorvelLoadExternalReferences>(std::move(list), pathPrefix, rootPrefix);
    KorvelAsyncOperateNew* scheduler = KorvelAsyncOperateNew::getInstance();
    scheduler->Run(OuterBody { state, requestValue }, state.get(), Completion { state, callback }, nullptr);
}

void KorvelLoadExternalReferences::fetchFile(
    const char* name, const std::function<void(bool)>& callback, long requestValue, bool flag)
{
    KvFetchFileManager::getInstance()->fetchFile(name, callback, requestValue, flag, nullptr);
}

// With name "a.dwg", pathPrefix "p" and rootPrefix "r" the result grows from "a.dwg.kvweb" to
// "p/a.dwg.kvweb" to "r/p/a.dwg.kvweb". The name keeps its own extension, and a prefix that
// already ends in a slash would give two in a row.
std::string KorvelLoadExternalReferences::webFileName(
    const std::string& name, const std::string& pathPrefix, const std::string& rootPrefix)
{
    std::string file = name + ".kvweb";
    if (!pathPrefix.empty())
        file = pathPrefix + "/" + file;
    if (!rootPrefix.empty())
        file = rootPrefix + "/" + file;
    return file;
}

void KorvelLoadExternalReferences::OuterBody::operator()(KorvelAsyncOperateNewTask* task) const
{
    KorvelAsyncOperateNew* scheduler = KorvelAsyncOperateNew::getInstance();
    if (state != nullptr) {
        for (size_t i = 0; i < state->m_names.size(); ++i) {
            const std::string file = webFileName(state->m_names[i], state->m_pathPrefix, state->m_rootPrefix);
            scheduler->Run(InnerBody { file, static_cast<int>(i), task, requestValue }, nullptr, {}, task);
        }
    }
    // Reported only after the loop, so the inner tasks have been handed over with this task before
    // it ends.
    if (task != nullptr)
        task->TaskEndExecution(0);
}

void KorvelLoadExternalReferences::InnerBody::operator()(KorvelAsyncOperateNewTask* task) const
{
    KvFetchFileManager::getInstance()->fetchFile(file.c_str(), FetchDone { file, task }, requestValue, true, nullptr);
}

void KorvelLoadExternalReferences::FetchDone::operator()(bool fetched) const
{
    // A failed fetch also has to end the task; without this report it would stay open.
    if (!fetched) {
        if (task != nullptr)
            task->TaskEndExecution(kNotFetched);
        return;
    }
    const std::string temp = KvFetchFileManager::getInstance()->getTempFile(file.c_str());
    std::vector<std::string> fonts;
    std::vector<std::string> images;
    std::vector<std::string> references;
    std::string md5;
    std::vector<std::string> embedded;
    // Of the five outputs only fonts is used below, so references listed inside a fetched drawing
    // are not followed from here.
    Korvel::GetPreloading(temp.c_str(), fonts, images, references, md5, embedded);
    KorvelAsyncOperateNew* scheduler = KorvelAsyncOperateNew::getInstance();
    for (const std::string& font : fonts)
        scheduler->Run(KorvelAsyncOperateTools::LoadFontTask { font }, nullptr, {}, task);
    if (task != nullptr)
        task->TaskEndExecution(kFetched);
}

void KorvelLoadExternalReferences::Completion::operator()(std::vector<int>& results, void* userData)
{
    (void)results;
    (void)userData;
    state.reset();
    if (callback)
        callback(true);
}
