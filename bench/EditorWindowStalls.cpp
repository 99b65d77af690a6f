// The editor's window while a user opens a 4000 x 3000 LZW TIFF page, zooms it from fitted to
// 8:1 and back, saves it, selects all of it and flips it, undoes and redoes the flip, puts the
// flipped picture down (Deselect) or deletes it, copies the whole picture, and fills a plain
// picture of that size with the fill tool: the longest time its GUI thread stays away from its
// event loop in each (goal at most 50 ms, a frame at 20 Hz). Every step starts from the event
// loop, as a command from a menu does, and each is followed by the paints it brings. Beside them,
// the same probe over an event loop with nothing to do for as long: what the machine's load alone
// makes of the figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchTiff.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"
#include "bench/StallProbe.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/MainFrame.h"
#include "editor/app/QivImagerApp.h"
#include "editor/app/QivImagerView.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerCommands.h"
#include "platform/Paths.h"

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
