#pragma once
// The main window's skin at the width it opens at, composed from the very start of the run on a
// worker of its own. Reading the body and the header out of the skin archive and composing them
// takes longer than the program's own set-up before the window needs them; Qt's start, which
// comes first, mostly waits on the display. So the archive is opened and read while Qt starts,
// and only the composing waits for Qt: its painting is set up with the application object. The
// archive, open by then, is handed on to the program.

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "albumview/BookFrameSkin.h"
#include "core/formats/SkinArchive.h"

namespace zel {

class CStartFrameSkin {
public:
    // Starts reading the skin archive of `programFolder` for a window `width` wide. Made before
    // any window and before Qt's application object.
    CStartFrameSkin(std::string programFolder, int width);
    // Waits for the worker; one still waiting for Qt gives up.
    ~CStartFrameSkin();
    CStartFrameSkin(const CStartFrameSkin&) = delete;
    CStartFrameSkin& operator=(const CStartFrameSkin&) = delete;

    // Qt's painting may be used from now on: the application object is made.
    void QtReady();

    // The skin for a window `width` wide, as it is being composed (from the archive as it was at
    // the start; without one, undecorated as the window's own would be): an empty future when it
    // is for another width or was taken before, and the caller composes its own.
    std::future<FrameSkin> Take(int width);

    // Hands the skin archive opened here to `into` (the program's own, of the same folder) once
    // the worker is done reading it; false when it could not be opened: `into` opens its own.
    bool HandOverArchive(CSkinArchive& into);

private:
    void Compose();
    bool WaitForQt();

    const int m_width;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_qtReady = false, m_ending = false, m_archiveRead = false;
    CSkinArchive m_archive;
    std::promise<FrameSkin> m_skin;
    std::future<FrameSkin> m_result;  // empty once taken
    std::thread m_worker;
};

}  // namespace zel
