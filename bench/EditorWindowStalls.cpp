// The editor's window while a user opens a 4000 x 3000 LZW TIFF page, zooms it from fitted to
// 8:1 and back, saves it, selects all of it and flips it, undoes and redoes the flip, puts the
// flipped picture down (Deselect) or deletes it, copies the whole picture, and fills a plain
// picture of that size with the fill tool: the longest time its GUI thread stays away from its
// event loop in each (goal at most 50 ms, a frame at 20 Hz). Every step starts from the event
// loop, as a command from a menu does, and each is followed by the paints it brings. Beside them,
// the same probe over an event loop with nothing to do for as long: what the machine's load alone
// makes of the figure.
//
// The same from outside, as the user meets it: the built editor started on the page on a display
// of its own (in a session of its own, as a desktop's display server is), the stall probe
// preloaded, driven with xdotool through the menus and a click of the fill tool, each step given
// until the program has gone quiet. Beside it the empty Qt window, probed for the same stretches:
// what the machine and the display server alone make of the figure. And the time from the
// editor's start to its page painted on the screen, against the smallest viewer built from the
// same libraries (bench/minimal/MinimalViewer.cpp), started the same way, run by run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchTiff.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"
#include "bench/CoreSleepers.h"
#include "bench/StallProbe.h"
#include "bench/StartedProgram.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/MainFrame.h"
#include "editor/app/QivImagerApp.h"
#include "editor/app/QivImagerView.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerCommands.h"
#include "platform/Paths.h"
#include "tests/common/PrivateDisplay.h"

namespace {

// Time for the paints a step brings before the next step starts.
constexpr int kSettleMs = 60;

// The editor, started once for the run, ended before the application object goes.
std::unique_ptr<CQivImagerApp>& EditorHolder() {
    static std::unique_ptr<CQivImagerApp> app;
    return app;
}

CQivImagerApp& Editor() {
    std::unique_ptr<CQivImagerApp>& app = EditorHolder();
    if (!app) {
        platform::OverrideProgramFolder(bench::RunScratch().Path());
        app = std::make_unique<CQivImagerApp>();
        app->InitInstance({});
    }
    return *app;
}

const std::string& PagePath() {
    static const std::string path = bench::WriteTiffLayout(bench::TiffLayouts()[1]);
    return path;
}

// Runs `steps` one after another from the event loop, each given time for its paints, with the
// probe watching; false when a step failed.
bool RunSteps(bench::StallProbe& probe, const std::vector<std::function<bool()>>& steps) {
    bool ok = true;
    size_t next = 0;
    std::function<void()> step = [&] {
        if (next == steps.size() || !ok) {
            QCoreApplication::exit(0);
            return;
        }
        ok = steps[next++]();
        QTimer::singleShot(kSettleMs, step);
    };
    QTimer::singleShot(0, step);
    probe.Start();
    QCoreApplication::exec();
    probe.Stop();
    return ok;
}

// A white picture of the page's size: the fill tool reaches every pixel of it.
const std::string& PlainPath() {
    static const std::string path = [] {
        const std::string plainPath = bench::RunScratch().Path() + "/plain.bmp";
        CRaster plain(4000, 3000, 24, kImageBmp);
        return plain.SaveImageFile(plainPath, kImageBmp) ? plainPath : std::string();
    }();
    return path;
}

imager::CChildFrame* Child() {
    return Editor().MainFrame() ? Editor().MainFrame()->ActiveChild() : nullptr;
}

bool Open() {
    return Editor().MainFrame()->OpenDocumentFile(PagePath(), false);
}

void CloseAll() {
    if (imager::CChildFrame* child = Child()) {
        child->Document().SetModifiedFlag(false);
        child->CloseDocument();
    }
    QCoreApplication::processEvents();
}

bool OpenPlain() {
    return !PlainPath().empty() && Editor().MainFrame()->OpenDocumentFile(PlainPath(), false);
}

bool Command(int id) {
    if (!Child())
        return false;
    Editor().MainFrame()->Dispatch(id);
    return true;
}

enum Phase { kOpen, kZoom, kSave, kFlip, kUndo, kDeselect, kDelete, kCopy, kFill };

const char* PhaseName(Phase phase) {
    switch (phase) {
        case kOpen:
            return "open";
        case kZoom:
            return "zoom";
        case kSave:
            return "save";
        case kFlip:
            return "flip";
        case kUndo:
            return "undo";
        case kDeselect:
            return "deselect after flip";
        case kDelete:
            return "delete after flip";
        case kCopy:
            return "copy";
        case kFill:
            return "fill (a plain BMP of its size)";
    }
    return "";
}

void BM_EditorTiffStalls(benchmark::State& state) {
    const Phase phase = Phase(state.range(0));
    state.SetLabel(PhaseName(phase));
    if (!Editor().MainFrame() || PagePath().empty())
        return state.SkipWithError("no editor or no page");
    bench::StallProbe probe;
    for (auto _ : state) {
        state.PauseTiming();
        CloseAll();
        std::vector<std::function<bool()>> steps;
        if (phase == kOpen) {
            steps = {Open};
        } else {
            bench::StallProbe unwatched;
            if (!RunSteps(unwatched, {phase == kFill ? OpenPlain : Open}))
                return state.SkipWithError("the page did not open");
            const bool flipped = phase == kUndo || phase == kDeselect || phase == kDelete;
            if (flipped && !RunSteps(unwatched, {[] { return Command(ID_SELECT_ALL); },
                                                 [] { return Command(ID_VERTICAL_FLIP); }}))
                return state.SkipWithError("the page was not flipped");
            if (phase == kZoom) {
                for (int i = 0; i < 5; ++i) steps.push_back([] { return Command(ID_ZOOM_IN_AT); });
                steps.push_back([] { return Command(ID_BEST_FIT); });
                for (int i = 0; i < 2; ++i) steps.push_back([] { return Command(ID_ZOOM_OUT_AT); });
                steps.push_back([] { return Command(ID_ZOOM_NORMAL); });
            } else if (phase == kUndo) {
                // The flip and the lift undone, then the flip done again.
                steps = {[] { return Command(ID_EDIT_UNDO); }, [] { return Command(ID_EDIT_UNDO); },
                         [] { return Command(ID_EDIT_REDO); },
                         [] { return Command(ID_EDIT_REDO); }};
            } else if (phase == kFill) {
                steps = {[] { return Command(ID_FILL_COLOR); },
                         [] {
                             CQivImagerDoc& doc = Child()->Document();
                             doc.CurrentColor = RGB(0, 0, 255);
                             Child()->View().PressAt(QPoint(10, 10), Qt::NoModifier);
                             Child()->View().ReleaseAt(QPoint(10, 10), Qt::NoModifier);
                             return doc.m_workingImage->ReadPixel(3999, 2999).rgbBlue == 255 &&
                                    doc.m_workingImage->ReadPixel(3999, 2999).rgbRed == 0;
                         }};
            } else if (phase == kCopy) {
                steps = {[] { return Command(ID_SELECT_ALL); },
                         [] {
                             Editor().m_paster.reset();
                             return Command(ID_EDIT_COPY) && Editor().m_paster != nullptr;
                         }};
            } else if (phase == kDeselect || phase == kDelete) {
                const int command = phase == kDeselect ? ID_DESELECT : ID_EDIT_DELETE;
                steps = {[command] {
                    return Command(command) && Child()->Document().m_floating == nullptr;
                }};
            } else if (phase == kFlip) {
                steps = {[] { return Command(ID_SELECT_ALL); },
                         [] {
                             if (!Command(ID_VERTICAL_FLIP))
                                 return false;
                             return Child()->Document().m_floating != nullptr;
                         }};
            } else {
                steps = {[] {
                    if (!Child())
                        return false;
                    Child()->Document().SetModifiedFlag(true);
                    Editor().MainFrame()->Dispatch(ID_FILE_SAVE);
                    return !Child()->Document().IsModified();
                }};
            }
        }
        state.ResumeTiming();
        if (!RunSteps(probe, steps))
            return state.SkipWithError("a step failed");
    }
    CloseAll();
    bench::ReportLongestStall(state, probe);
    state.counters["load"] = bench::LoadAverage();
}
// The event loop with nothing to do for about as long as the zoom's steps.
void BM_IdleLoopStalls(benchmark::State& state) {
    bench::StallProbe probe;
    for (auto _ : state) {
        QTimer::singleShot(10 * kSettleMs, [] { QCoreApplication::exit(0); });
        probe.Start();
        QCoreApplication::exec();
        probe.Stop();
    }
    bench::ReportLongestStall(state, probe);
    state.counters["load"] = bench::LoadAverage();
}
BENCHMARK(BM_IdleLoopStalls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK(BM_EditorTiffStalls)
    ->DenseRange(kOpen, kFill)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// ---- From outside: the built programs on a display of their own ----

// The display of the run, in a session of its own; empty name when there is no Xvfb.
const testenv::PrivateDisplay& Display() {
    static const testenv::PrivateDisplay display(true);
    return display;
}

// A home of the run's own for the programs started: their settings, temp and run folders.
const std::string& ChildHome() {
    static const std::string home = [] {
        const std::string made = bench::RunScratch().File("home");
        for (const char* folder : {"", "/.config", "/.local/share", "/.cache", "/tmp", "/run"})
            std::filesystem::create_directories(made + folder);
        ::chmod((made + "/run").c_str(), 0700);
        return made;
    }();
    return home;
}

std::vector<std::string> ChildEnvironment() {
    const std::string& home = ChildHome();
    return bench::WithVariables(bench::OwnEnvironment(),
                                {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                 "XDG_DATA_HOME=" + home + "/.local/share", "XDG_CACHE_HOME=" + home + "/.cache",
                                 "XDG_RUNTIME_DIR=" + home + "/run", "TMPDIR=" + home + "/tmp",
                                 "MNEMORA_REGISTRY=" + home + "/registry.db", "DISPLAY=" + Display().Name(),
                                 "QT_QPA_PLATFORM=xcb"});
}

// Why the programs cannot be started from outside here; empty when they can.
std::string OutsideUnavailable() {
    if (Display().Name().empty())
        return "no Xvfb for a display of the run's own";
    if (bench::RunProgramFolder().empty())
        return "no program folder of the run's own";
    return {};
}

// xdotool on the run's display; what it printed, trimmed.
std::string Xdotool(const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(Display().Name()));
    tool.setProcessEnvironment(environment);
    tool.start("xdotool", arguments);
    tool.waitForFinished(60000);
    return tool.readAllStandardOutput().trimmed().toStdString();
}

// The processor time of the whole process so far, in clock ticks.
long long ProcessTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atoll(field.c_str());
        if (i == 15)
            stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

// Waits until the program has gone quiet after a step (its processor time standing still for
// half a second), at least a second and at most a minute: a step's work may run on its workers
// long after the keys, and the next keys would meet its held input.
void UntilQuiet(pid_t pid) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    long long last = ProcessTicks(pid);
    int quiet = 0;
    while (steady_clock::now() - start < minutes(1)) {
        std::this_thread::sleep_for(milliseconds(250));
        const long long now = ProcessTicks(pid);
        // The probe's own timer costs a tick now and then.
        quiet = now - last <= 1 ? quiet + 1 : 0;
        last = now;
        if (quiet >= 2 && steady_clock::now() - start >= seconds(1))
            return;
    }
}

// One of the user's steps in the editor's window: its counters' name, what it is, the keys.
struct WindowStep {
    const char* key;
    const char* what;
    QStringList keys;
    bool clickOnPicture = false;
};

const std::vector<WindowStep>& WindowSteps() {
    static const std::vector<WindowStep> steps = {
        {"zoom", "zoom 1:1 and fitted again", {"alt+v", "n", "alt+v", "b"}},
        {"flip", "Select All and Vertical Flip", {"alt+s", "a", "alt+i", "v"}},
        {"undo", "Undo and Redo of the flip", {"ctrl+z", "ctrl+y"}},
        {"deselect", "Deselect after the flip", {"alt+s", "d"}},
        {"copy", "Select All and Copy", {"alt+s", "a", "ctrl+c", "alt+s", "d"}},
        {"fill", "a click of the fill tool", {"alt+e", "f"}, true},
        {"save", "Save", {"ctrl+s"}},
    };
    return steps;
}

// The editor's window driven through the steps, with the empty window beside it: per step the
// longest GUI stall ("<step>_ms", the median of the runs; the processor and ready-without-a-core
// time of the worst over it), the empty window's over the same stretches ("<step>_idle_ms"), and
// how late a thread that only sleeps on the cores the editor's GUI thread was on woke up over its
// longest gap ("<step>_machine_ms").
// "open_ms": from the editor's loop's first turn to its page painted.
void BM_EditorRealWindow(benchmark::State& state) {
    if (const std::string why = OutsideUnavailable(); !why.empty())
        return state.SkipWithError(why.c_str());
    if (PagePath().empty())
        return state.SkipWithError("no page");
    const std::string probe = bench::BenchFolder() + "libmnemora-stall-probe.so";
    constexpr int kProbeSeconds = 600;  // ended by the benchmark once the steps are done
    std::map<std::string, std::vector<double>> ours, idle, machine;
    std::map<std::string, bench::ProbedStall> worst;
    bench::CoreSleepers sleepers(bench::StallProbe::kProbeMs);
    for (auto _ : state) {
        sleepers.Start();
        bench::StartedProgram empty({bench::BenchFolder() + "minimal-qt-window"}, ChildEnvironment(), probe,
                                    kProbeSeconds);
        bench::StartedProgram editor({bench::RunProgramFolder() + "x9kimager", PagePath()}, ChildEnvironment(), probe,
                                     kProbeSeconds);
        if (!empty.FirstWindowShown())
            return state.SkipWithError(("the empty window did not show: " + empty.Failure()).c_str());
        if (!editor.FirstWindowShown())
            return state.SkipWithError(("the editor showed no page: " + editor.Failure()).c_str());
        std::string window;
        for (int tries = 0; tries < 100 && window.empty(); ++tries) {
            const std::string ids = Xdotool({"search", "--onlyvisible", "--pid", QString::number(editor.Pid())});
            window = ids.substr(0, ids.find('\n'));
        }
        if (window.empty())
            return state.SkipWithError("the editor's window was not found");
        Xdotool({"windowfocus", "--sync", QString::fromStdString(window)});
        UntilQuiet(editor.Pid());
        struct Stretch {
            std::string key;
            std::chrono::steady_clock::time_point from, to;
        };
        std::vector<Stretch> stretches;
        for (const WindowStep& step : WindowSteps()) {
            const auto from = std::chrono::steady_clock::now();
            Xdotool(QStringList{"key", "--delay", "80"} + step.keys);
            if (step.clickOnPicture)
                Xdotool({"mousemove", "640", "480", "click", "1"});
            UntilQuiet(editor.Pid());
            stretches.push_back({step.key, from, std::chrono::steady_clock::now()});
        }
        // Saved: the title no longer marks a change; else a step's keys went astray.
        const std::string title = Xdotool({"getwindowname", QString::fromStdString(window)});
        editor.EndProbe();
        empty.EndProbe();
        sleepers.Stop();
        const std::string report = editor.ProbeReport(), emptyReport = empty.ProbeReport();
        if (report.empty() || emptyReport.empty())
            return state.SkipWithError("no report from a stall probe");
        if (title.find('*') != std::string::npos || title.find("LZW") == std::string::npos)
            return state.SkipWithError(("the steps did not all take; the title is " + title).c_str());
        stretches.insert(stretches.begin(),
                         {"open", bench::FirstTurnOf(report, editor.StartedAt()), editor.ShownAt()});
        for (const Stretch& stretch : stretches) {
            const bench::ProbedStall stall = bench::LongestProbedGap(report, stretch.from, stretch.to);
            ours[stretch.key].push_back(stall.ms);
            if (stall.ms >= worst[stretch.key].ms)
                worst[stretch.key] = stall;
            idle[stretch.key].push_back(bench::LongestProbedGap(emptyReport, stretch.from, stretch.to).ms);
            const int64_t lateUs = sleepers.LatestWakeOver({stall.cores[0], stall.cores[1]}, stall.from, stall.to);
            machine[stretch.key].push_back(static_cast<double>(lateUs) / 1e3);
        }
    }
    for (const auto& [key, runs] : ours) {
        state.counters[key + "_ms"] = bench::Median(runs);
        state.counters[key + "_cpu_ms"] = worst[key].cpuMs;
        state.counters[key + "_ready_ms"] = worst[key].readyMs;
        state.counters[key + "_idle_ms"] = bench::Median(idle[key]);
        state.counters[key + "_machine_ms"] = bench::Median(machine[key]);
    }
    state.counters["load"] = bench::LoadAverage();
}
BENCHMARK(BM_EditorRealWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Start to page on the screen: the editor started on a TIFF page against the minimal viewer
// started on it, both until their first window is told, the editor's once the page is painted.
// Run by run, taking turns at going first; the medians compared ("vs_viewer").
void BM_EditorOpenToPainted(benchmark::State& state) {
    const bench::TiffLayout& layout = bench::TiffLayouts()[size_t(state.range(0))];
    state.SetLabel(layout.name);
    if (const std::string why = OutsideUnavailable(); !why.empty())
        return state.SkipWithError(why.c_str());
    const std::string page = bench::WriteTiffLayout(layout);
    if (page.empty())
        return state.SkipWithError("the page could not be written");
    const auto secondsToPainted = [&page](const std::string& program, std::string& failure) {
        bench::StartedProgram started({program, page}, ChildEnvironment());
        if (started.FirstWindowShown())
            return started.SecondsToFirstWindow();
        failure = started.Failure();
        return -1.0;
    };
    const std::string editor = bench::RunProgramFolder() + "x9kimager";
    const std::string viewer = bench::BenchFolder() + "minimal-picture-viewer";
    std::vector<double> ours, theirs;
    bool oursFirst = true;
    for (auto _ : state) {
        std::string ourFailure, theirFailure;
        double our = -1, their = -1;
        if (oursFirst) {
            our = secondsToPainted(editor, ourFailure);
            their = secondsToPainted(viewer, theirFailure);
        } else {
            their = secondsToPainted(viewer, theirFailure);
            our = secondsToPainted(editor, ourFailure);
        }
        oursFirst = !oursFirst;
        if (our < 0 || their < 0) {
            std::filesystem::remove(page);
            return state.SkipWithError((our < 0 ? "the editor showed no page: " + ourFailure
                                                : "the viewer showed no page: " + theirFailure).c_str());
        }
        ours.push_back(our);
        theirs.push_back(their);
        state.SetIterationTime(our);
    }
    std::filesystem::remove(page);
    state.counters["ours_ms"] = bench::Median(ours) * 1000;
    state.counters["viewer_ms"] = bench::Median(theirs) * 1000;
    state.counters["vs_viewer"] = bench::Median(ours) / bench::Median(theirs);
    state.counters["load"] = bench::LoadAverage();
}
// The plasma LZW page and a Deflate one.
BENCHMARK(BM_EditorOpenToPainted)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int status = bench::Main(argc, argv);
    if (EditorHolder()) {
        CloseAll();
        EditorHolder()->ExitInstance(0);
        EditorHolder().reset();
    }
    std::filesystem::remove(PagePath());
    std::filesystem::remove(PlainPath());
    return status;
}
