/*
 * Turns one file-manager action into a hand-over. It reads the value name and the selection from
 * its arguments or from the Nautilus variable, loads the menu library from the program folder, and
 * drives its menu object in the order Initialize, QueryContextMenu, InvokeCommand. Each refusal
 * the object reports through Refusal() is put into the loaded language's words and shown by the
 * warn part. Only after a successful hand-over does it start ZELapp, and only when the instance
 * lock can be taken, that is, when no instance holds it.
 */
#include "shellext/FileManagerHelper.h"

#include <dlfcn.h>

#include <cstdlib>
#include <sstream>

#include "core/files/FileManagerActions.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/ProgramNames.h"
#include "shellext/ZELctrlMenu.h"

namespace zelctrl {
namespace {

// The lock ZELapp's running instance holds.
constexpr const char* kZelAppLockName = "Orvandel Photo Organizer";

// Answers the name's position in kHandOverValues, which RunFileManagerHelper passes on as the
// command offset for InvokeCommand; a name not in the list gives -1, which the caller turns into
// exit code 2.
int ValueIndex(const std::string& name) {
    for (size_t i = 0; i < kHandOverValues.size(); ++i) {
        if (name == kHandOverValues[i])
            return static_cast<int>(i);
    }
    return -1;
}

// Reads the selection from the variable, one path per line. Blank lines are dropped, and an unset
// variable gives an empty list, so the helper ends with 0 and nothing is handed over.
std::vector<std::string> NautilusSelection() {
    std::vector<std::string> paths;
    const char* list = std::getenv("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS");
    std::istringstream lines(list ? list : "");
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty())
            paths.push_back(line);
    }
    return paths;
}

// A refusal in the loaded language's words, naming the paths in its way a line each.
std::string RefusalText(const HandOverRefusal& refusal) {
    // Joins the paths with line breaks and no trailing one, so /a and /b become /a\n/b, which is
    // put in place of %s.
    std::string paths;
    for (const std::string& path : refusal.paths)
        paths += (paths.empty() ? "" : "\n") + path;
    switch (refusal.kind) {
        case HandOverRefusal::Kind::None:
            return {};
        case HandOverRefusal::Kind::NameHoldsSeparator:
            return FillPlaceholders(UiString(62570, "A name holding \"|\" cannot be passed to Mnemora:\n\n%s"), {paths});
        case HandOverRefusal::Kind::NotAFullPath:
            return FillPlaceholders(
                UiString(62571, "Only existing files and folders, named by their full path, can be passed to "
                                "Mnemora:\n\n%s"),
                {paths});
        case HandOverRefusal::Kind::Links:
            return FillPlaceholders(UiString(62572, "Links cannot be passed to Mnemora; select the files or folders "
                                                    "they lead to instead:\n\n%s"),
                                    {paths});
        // This kind names no paths, so its text has no placeholder.
        case HandOverRefusal::Kind::StoreNotWritten:
            return UiString(62573, "The selection could not be passed to Mnemora: its settings store cannot be "
                                   "written.");
    }
    return {};
}

// The library and its menu object, released in the right order whatever happens.
class LoadedMenu {
public:
    // RTLD_NOW resolves every symbol at load time, so a library that cannot be resolved fails
    // here. On any failure m_menu stays null, which the caller reports as a library that cannot be
    // loaded.
    explicit LoadedMenu(const std::string& libraryPath) {
        m_library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_library)
            return;
        auto getClassObject =
            reinterpret_cast<DllGetClassObjectFn>(dlsym(m_library, "DllGetClassObject"));
        void* factory = nullptr;
        // CreateInstance leaves the new object with one reference, which the destructor gives
        // back.
        if (getClassObject && getClassObject(CLSID_ZELctrlMenu, &factory) == S_OK && factory)
            static_cast<IZELClassFactory*>(factory)->CreateInstance(&m_menu);
    }
    // The menu is released before the library is asked whether it may go, since its live object
    // count must have dropped to zero by then. When the library answers otherwise, it stays
    // loaded.
    ~LoadedMenu() {
        if (m_menu)
            m_menu->Release();
        if (!m_library)
            return;
        auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(m_library, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK)
            dlclose(m_library);
    }
    LoadedMenu(const LoadedMenu&) = delete;
    LoadedMenu& operator=(const LoadedMenu&) = delete;

    IZELctrlMenu* Menu() const { return m_menu; }

private:
    void* m_library = nullptr;
    IZELctrlMenu* m_menu = nullptr;
};

void StartZelAppWhenNotRunning(const HelperParts& parts) {
    {
        // Taking the lock succeeds only when no running instance holds it. The inner scope lets
        // the lock go again before the start, so the new instance can take it.
        platform::InstanceLock probe(kZelAppLockName);
        if (!probe.Held())
            return;  // the running instance takes the value at its next poll
    }
    parts.startProgram({platform::ProgramFolder() + *platform::OwnFileName("zelapp.exe")});
}

}  // namespace

int RunFileManagerHelper(const std::vector<std::string>& arguments, HelperParts parts) {
    if (!parts.startProgram)
        parts.startProgram = [](const std::vector<std::string>& argv) {
            return platform::RunProcess(argv);
        };
    // The helper runs for the file manager and has no window: its box stands alone.
    if (!parts.warn)
        parts.warn = [](const std::string& text) {
            zel::ZelMessageBox(nullptr, text, LoadResString(57810),
                               MB_OK | MB_ICONWARNING | MB_TOPMOST);
        };

    // With --nautilus the value is the second argument and the paths come from the environment.
    // Otherwise the value comes first and the paths follow it: cpline /a /b gives the selection /a
    // and /b.
    size_t next = 0;
    const bool nautilus = next < arguments.size() && arguments[next] == "--nautilus";
    if (nautilus)
        ++next;
    const int index = next < arguments.size() ? ValueIndex(arguments[next]) : -1;
    // A missing value, or one not in the list, is wrong use.
    if (index < 0)
        return 2;
    const std::vector<std::string> selection =
        nautilus ? NautilusSelection()
                 : std::vector<std::string>(arguments.begin() + static_cast<long>(next) + 1,
                                            arguments.end());
    if (selection.empty())
        return 0;

    const std::string library = platform::ProgramFolder() + *platform::OwnFileName("ZELCtrl.dll");
    LoadedMenu loaded(library);
    IZELctrlMenu* menu = loaded.Menu();
    if (!menu) {
        parts.warn(FillPlaceholders(UiString(62574, "Mnemora's file-manager library cannot be loaded:\n\n%s"),
                                    {library}));
        return 1;
    }
    // Initialize fails for a refused path or an empty selection, and the object's Refusal() then
    // gives the kind and the paths shown.
    if (menu->Initialize(selection) != S_OK) {
        parts.warn(RefusalText(menu->Refusal()));
        return 1;
    }
    if (menu->QueryContextMenu(0) == 0)
        return 0;  // a hidden first item is not offered
    // The index came from kHandOverValues, so it names a command the object knows. A write that
    // fails comes back as the store not written.
    if (menu->InvokeCommand(static_cast<unsigned>(index)) != S_OK) {
        parts.warn(RefusalText(menu->Refusal()));
        return 1;
    }
    // Reached only once the hand-over value was written, so a started instance has something to
    // pick up.
    StartZelAppWhenNotRunning(parts);
    return 0;
}

}  // namespace zelctrl
