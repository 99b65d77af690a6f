#pragma once
// How a started program of the suite shows itself to the desktop: the desktop entry it named and
// whether it gave its windows an icon, read inside it by the identity probe (common/host), and
// its first window's class and icon as the X server holds them. Header only: more than one test
// program uses it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace testenv {

// What a tool printed on the display, trimmed.
inline std::string OnDisplay(const std::string& display, const QString& tool, const QStringList& arguments) {
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    run.setProcessEnvironment(environment);
    run.start(tool, arguments);
    run.waitForFinished(kEventLimitMs);
    return run.readAllStandardOutput().trimmed().toStdString();
}

struct ShownIdentity {
    std::string probeNote;         // "desktop=<entry name> icon=<1|0>", as the program holds them
    std::string windowProperties;  // xprop's WM_CLASS and _NET_WM_ICON of the first window
    std::string icons;             // its _NET_WM_ICON as numbers: "_NET_WM_ICON 48, 48, <pixels>, ..."
};

// Starts `program` on `display` with the probe at `probePath` loaded, waits for its first window,
// reads both sides and ends it; nothing when it showed no window (`why` says what it printed).
inline std::optional<ShownIdentity> StartAndReadIdentity(const std::string& program,
                                                        const std::vector<std::string>& arguments,
                                                        const std::string& display, const std::string& probePath,
                                                        std::string& why) {
    const std::string notes = MakeTempFolder("identity") + "/notes";
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    ChildProgram child(program, arguments,
                       {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "LD_PRELOAD=" + probePath,
                        "MNEMORA_IDENTITY_PROBE=" + notes,
                        // The probe is loaded ahead of a sanitized program's runtime.
                        std::string("ASAN_OPTIONS=") + (sanitizerOptions ? sanitizerOptions : "") +
                            ":verify_asan_link_order=0"});
    std::optional<ShownIdentity> shown;
    if (child.WaitForFirstWindow(kEventLimitMs)) {
        // A window may be made again while the program settles (a shaped player's is): the
        // properties are read once a visible one holds its class.
        ShownIdentity identity;
        const bool classShown = QTest::qWaitFor(
            [&] {
                const std::string window = OnDisplay(
                    display, "xdotool", {"search", "--onlyvisible", "--pid", QString::number(child.Pid())});
                if (window.empty())
                    return false;
                const QString first = QString::fromStdString(window.substr(0, window.find('\n')));
                identity.windowProperties =
                    OnDisplay(display, "xprop", {"-id", first, "WM_CLASS", "_NET_WM_ICON"}).substr(0, 300);
                identity.icons = OnDisplay(display, "xprop",
                                           {"-id", first, "-notype", "-f", "_NET_WM_ICON", "32c", " $0+", "_NET_WM_ICON"});
                return identity.windowProperties.find("WM_CLASS(STRING)") != std::string::npos;
            },
            kEventLimitMs);
        if (!classShown)
            ADD_FAILURE() << program << ": no visible window held its class\n" << identity.windowProperties;
        if (!QTest::qWaitFor([&] { return !ReadFile(notes).empty(); }, kEventLimitMs))
            ADD_FAILURE() << program << ": the probe wrote no note";
        identity.probeNote = ReadFile(notes);
        if (!identity.probeNote.empty() && identity.probeNote.back() == '\n')
            identity.probeNote.pop_back();
        shown = identity;
    }
    child.Signal(SIGTERM);
    child.WaitForEnd(kEventLimitMs);
    if (!shown)
        why = child.Output();
    return shown;
}

}  // namespace testenv
