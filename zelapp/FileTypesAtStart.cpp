/*
 * Runs KeepSuiteMimeTypes on a worker with m_stop as its stop, then hands the result to `told`;
 * destruction stops it first.
 */
#include "zelapp/FileTypesAtStart.h"

#include <utility>

#include "core/files/SuiteMimeTypes.h"

namespace zel {

CFileTypesAtStart::~CFileTypesAtStart() { m_stop.Stop(); }

void CFileTypesAtStart::Start(Told told) {
    m_worker.Ask([this, told = std::move(told)]() -> std::function<void()> {
        const std::string typesUnknown = KeepSuiteMimeTypes({.stop = &m_stop});
        return [told, typesUnknown] { told(typesUnknown); };
    });
}

}  // namespace zel
