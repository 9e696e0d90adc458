// Item search in an edit window as the user presses its keys, offscreen: a generated motion list of
// 100,000 frames (some 12 MB, MotionListCase 0) and one of 25,000 frames (3 MB), the caret at the top.
//
// Cases, each a real key press on the window's editor, in the thread's CPU time per press:
//   Ctrl+F3  item search for a text that no Pic field holds: every line below the caret is cut into
//            its fields and its Pic field compared;
//   F3       the Find command for a string that the list does not hold (its not-found box answered),
//            the search the item search is weighed against;
//   refresh  Ctrl+F3 with no item search to repeat: the key refreshes the menus' enabling, as every
//            key of a menu-refreshed action does first, and then does nothing. It should not grow
//            with the list, nor with a selection of the whole list ("refresh, all selected").
// After the runs a table gives each case's median per press and its ratio to F3 on the same list.
#include "ItemSearch.h"
#include "EditorExVantor.h"
#include "EditorWidget.h"
#include "EditorWin.h"
#include "ListKinds.h"
#include "MessageBox.h"
#include "MotionLists.h"
#include "QtSettingsStore.h"
#include "RootWin.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

using namespace quillon;

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A root window over a settings file of its own, with one edit window holding a motion list.
struct TScene {
    std::filesystem::path Dir;
    TScriptedMessages Messages;
    TMessageServiceScope Scope{Messages};
    std::unique_ptr<TQtSettingsStore> Store;
    std::unique_ptr<TQuillonRootWin> Root;
    TfrmEditWindow* Window = nullptr;

    explicit TScene(const std::vector<std::string>& Lines) {
        std::string dir = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
        Dir = ::mkdtemp(dir.data());
        Store = std::make_unique<TQtSettingsStore>(QString::fromStdString((Dir / "quillon.ini").string()));
        Root = std::make_unique<TQuillonRootWin>(*Store);
        Root->OpenNewWindow("", &Lines, lkMotion);
        Window = Root->WindowAt(0);
    }
    // Keys act in the active window only.
    void Activate() {
        Window->show();
        Window->activateWindow();
        if (!QTest::qWaitForWindowActive(Window)) std::fprintf(stderr, "the edit window did not become active\n");
        Window->EditorWidget().setFocus();
    }
    ~TScene() {
        Root.reset();
        Store.reset();
        std::filesystem::remove_all(Dir);
    }
};

// One scene at a time, for the list of the benchmark that runs; emptied before Qt ends.
std::unique_ptr<TScene> GScene;
int GSceneFrames = 0;

TScene& SceneOf(int Frames) {
    if (!GScene || GSceneFrames != Frames) {
        GScene.reset();
        GScene = std::make_unique<TScene>(Frames == 100000 ? MotionListCase(0) : MotionFrames(Frames));
        GSceneFrames = Frames;
    }
    return *GScene;
}

enum TPress { prItemSearch, prFind, prRefresh, prRefreshAllSelected };
const char* const kPressNames[] = {"Ctrl+F3", "F3", "refresh", "refresh, all selected"};

std::map<std::pair<int, int>, double> Medians; // by frames and press

// Arguments: frames, press.
void BM_PressMiss(benchmark::State& State) {
    const int frames = static_cast<int>(State.range(0));
    const auto press = static_cast<TPress>(State.range(1));
    TScene& scene = SceneOf(frames);
    scene.Activate();
    TQuillonRootWin& root = *scene.Root;
    TfrmEditWindow& window = *scene.Window;
    const bool refresh = press == prRefresh || press == prRefreshAllSelected;
    root.ItemSearchRequest() = {refresh ? "" : "no such picture", mtPic, 0, idDown};
    root.SearchRequest().FindText = "no such words";
    const Qt::KeyboardModifiers mods = press == prFind ? Qt::NoModifier : Qt::ControlModifier;
    std::vector<double> times;
    for (auto _ : State) {
        window.Editor().SetRowCol(0, 0);
        if (press == prRefreshAllSelected) window.Editor().SelectAll();
        const int row = window.Editor().Row();
        scene.Messages.Shown.clear();
        const double start = ThreadCpuMs();
        QTest::keyClick(&window.EditorWidget(), Qt::Key_F3, mods);
        const double ms = ThreadCpuMs() - start;
        State.SetIterationTime(ms / 1e3);
        times.push_back(ms);
        if (window.Editor().Row() != row || scene.Messages.Shown.size() != (press == prFind ? 1u : 0u) ||
            window.Editor().IsSelected() != (press == prRefreshAllSelected))
            State.SkipWithError("the press did not miss as it should");
    }
    std::sort(times.begin(), times.end());
    Medians[{frames, press}] = times[times.size() / 2];
    State.SetLabel(kPressNames[press]);
    State.counters["text_MB"] = static_cast<double>(window.Editor().GetTextLength()) / (1 << 20);
}

void PrintSummary() {
    std::printf("\nmedian CPU per press, ms (and / F3 on the same list)\n%-9s", "");
    for (const char* name : kPressNames) std::printf("%22s", name);
    for (const int frames : {25000, 100000}) {
        if (!Medians.count({frames, prFind})) continue;
        std::printf("\n%-9d", frames);
        for (int press = prItemSearch; press <= prRefreshAllSelected; ++press) {
            const double ms = Medians[{frames, press}];
            std::printf("%12.3f (%6.2fx)", ms, ms / Medians[{frames, prFind}]);
        }
    }
    std::printf("\n");
}

void PressArgs(benchmark::internal::Benchmark* b) {
    for (const int frames : {25000, 100000})
        for (const int press : {prItemSearch, prFind, prRefresh, prRefreshAllSelected}) b->Args({frames, press});
}

} // namespace

BENCHMARK(BM_PressMiss)->Apply(PressArgs)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    GScene.reset();
    benchmark::Shutdown();
    return 0;
}
